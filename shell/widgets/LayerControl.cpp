#include "shell/widgets/LayerControl.h"

#include "shell/widgets/DrawByRectangles.h"
#include "shell/widgets/PictureControl.h"
#include "views/DiagramLayer.h"

#include <QPaintEvent>
#include <QPainter>

namespace teplobeh {

LayerControl::LayerControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void LayerControl::setLayer(DiagramLayer* layer)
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
    if (underlay_ && testAttribute(Qt::WA_OpaquePaintEvent)) {
        // Exactly as the picture draws itself; where it has nothing to show, the window's colour.
        if (const QImage* below = underlay_->imageToDraw()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            drawByRectangles(painter, event->region(), *below);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.setClipping(false);
        } else {
            const QWidget* window = parentWidget();
            for (const QRect& part : event->region())
                painter.fillRect(part, window->palette().brush(window->backgroundRole()));
        }
    }
    if (!layer_)
        return;
    // Scaled (a dense screen, the projector mode), each pixel of the layer becomes a block of
    // one colour, so that the diagram's colours stay exact.
    drawByRectangles(painter, event->region(), layer_->shownImage());
}

} // namespace teplobeh
