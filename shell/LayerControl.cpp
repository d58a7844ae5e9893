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
    // Rectangle by rectangle, each as the only clip, so Qt blends the layer straight into the
    // window (see PictureControl::paintEvent).
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        painter.drawImage(part.topLeft(), image, part);
    }
}
