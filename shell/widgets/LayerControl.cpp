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
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        // Qt paints nothing below this control: it draws the picture beneath as that picture
        // draws itself, and the window's colour where the picture shows nothing or is gone.
        if (const QImage* below = underlay_ ? underlay_->imageToDraw() : nullptr) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            drawByRectangles(painter, event->region(), *below);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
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
