#include "LayerControl.h"

#include "DiagramLayer.h"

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
    const QImage& image = layer_->shownImage();
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area.topLeft(), image, area);
}
