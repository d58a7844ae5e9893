#pragma once

#include <QPointer>
#include <QWidget>

namespace teplobeh {

class DiagramLayer;
class PictureControl;

// Shows the diagram layer that the program draws on at run time. Transparent pixels of the
// layer let the controls below show through. Repaints only the area asked for.
//
// An opaque picture lying exactly beneath it (the diagram's background) it draws itself under
// the layer, as that picture would draw itself: a tick then repaints one control, not two.
class LayerControl : public QWidget {
    Q_OBJECT
public:
    explicit LayerControl(QWidget* parent = nullptr);

    // The layer shown from now on; it must outlive this control or be replaced first.
    void setLayer(DiagramLayer* layer);
    // The opaque picture of the same place and size beneath the layer; with none, or one that
    // does not cover it so, the layer is drawn over whatever lies below.
    void setUnderlay(PictureControl* picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DiagramLayer* layer_ = nullptr;
    QPointer<PictureControl> underlay_;
};

} // namespace teplobeh
