#include "LayerControl.h"

#include "DiagramLayer.h"
#include "DrawByRectangles.h"
#include "PictureControl.h"
#include "PixelPainting.h"

#include <QPaintEvent>
#include <QPainter>

LayerControl::LayerControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void LayerControl::setLayer(teplobeh::DiagramLayer* layer)
{
    layer_ = layer;
    update();
}

void LayerControl::setUnderlay(PictureControl* picture)
{
    const bool covers = picture && !picture->transparent() && picture->parentWidget() == parentWidget() &&
                        picture->geometry() == geometry();
    underlay_ = covers ? picture : nullptr;
    // Opaque, Qt no longer paints the picture below: this control does.
    setAttribute(Qt::WA_OpaquePaintEvent, underlay_ != nullptr);
    update();
}

void LayerControl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paint(painter, event->region());
}

void LayerControl::paint(QPainter& painter, const QRegion& area)
{
    if (underlay_) {
        // Exactly as the picture draws itself; where it has nothing to show, the window's colour.
        if (const QImage* below = underlay_->imageToDraw()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            drawImageByRectangles(painter, area, *below);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        } else {
            for (const QRect& part : area)
                painter.fillRect(part, parentWidget()->palette().brush(parentWidget()->backgroundRole()));
        }
    }
    if (!layer_)
        return;
    painter.setClipping(false);
    if (devicePixelRatioF() == 1.0) {
        // Unscaled, the layer is drawn from its raster without a shown copy of its own.
        for (const QRect& part : area)
            layer_->drawShown(painter, part);
    } else {
        // Scaled, one image of the whole layer enlarged as blocks of one colour.
        drawImageByRectangles(painter, area, layer_->shownImage());
    }
}

bool LayerControl::paintPixels(QImage& target, QPoint origin, const QRect& part)
{
    if (devicePixelRatioF() != 1.0)
        return false;
    const QRect area = part.translated(origin);
    if (underlay_) {
        const QImage* below = underlay_->imageToDraw();
        const QBrush& window = parentWidget()->palette().brush(parentWidget()->backgroundRole());
        if (below ? !pixels::drawable(*below) : (window.style() != Qt::SolidPattern || !window.isOpaque()))
            return false;
        if (below)
            pixels::draw(target, origin, *below, area);
        else
            pixels::fill(target, area, window.color().rgba());
    }
    if (layer_)
        layer_->drawShown(target, origin, part);
    return true;
}
