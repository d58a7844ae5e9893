#include "shell/widgets/LayerControl.h"

#include "shell/widgets/DrawByRectangles.h"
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

void LayerControl::paintEvent(QPaintEvent* event)
{
    if (!layer_)
        return;
    // Scaled (a dense screen, the projector mode), each pixel of the layer becomes a block of
    // one colour, so that the diagram's colours stay exact.
    QPainter painter(this);
    drawByRectangles(painter, event->region(), layer_->shownImage());
}

} // namespace teplobeh
