#pragma once

#include "SelfPainting.h"

#include <QWidget>

class PictureControl;

namespace teplobeh {
class DiagramLayer;
}

// Shows the diagram layer that the program draws on at run time. Transparent pixels of the
// layer let the controls below show through. Repaints only the area asked for.
//
// A picture lying exactly beneath it (the diagram's background) it draws itself under the
// layer, as that picture would draw itself: a tick then repaints one control, not two.
class LayerControl : public QWidget, public SelfPainting {
    Q_OBJECT
public:
    explicit LayerControl(QWidget* parent = nullptr);

    // The layer shown from now on; it must outlive this control or be replaced first.
    void setLayer(teplobeh::DiagramLayer* layer);
    // The opaque picture with the same place and size beneath the layer; none: the layer is
    // drawn over whatever lies below.
    void setUnderlay(PictureControl* picture);

    bool canPaintPart() override { return true; }
    bool paintsOpaque() const override { return underlay_ != nullptr; }
    void paintPart(QPainter& painter, const QRect& part) override { paint(painter, QRegion(part)); }
    bool paintPixels(QImage& target, QPoint origin, const QRect& part) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paint(QPainter& painter, const QRegion& area);

    teplobeh::DiagramLayer* layer_ = nullptr;
    PictureControl* underlay_ = nullptr;
};
