#include "LayerControl.h"

#include <QPaintEvent>
#include <QPainter>

LayerControl::LayerControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void LayerControl::setSource(std::function<const QImage&()> source)
{
    source_ = std::move(source);
    update();
}

void LayerControl::paintEvent(QPaintEvent* event)
{
    if (!source_)
        return;
    const QImage& image = source_();
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area.topLeft(), image, area);
}
