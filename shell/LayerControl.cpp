#include "LayerControl.h"

#include "DiagramLayer.h"
#include "DrawByRectangles.h"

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

void LayerControl::paintEvent(QPaintEvent* event)
{
    if (!layer_)
        return;
    QPainter painter(this);
    drawImageByRectangles(painter, event->region(), layer_->shownImage());
}
