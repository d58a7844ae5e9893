#pragma once

#include <QWidget>

namespace teplobeh {

class DiagramLayer;

// Shows the diagram layer that the program draws on at run time. Transparent pixels of the
// layer let the controls below show through. Repaints only the area asked for.
class LayerControl : public QWidget {
    Q_OBJECT
public:
    explicit LayerControl(QWidget* parent = nullptr);

    // The layer shown from now on; it must outlive this control or be replaced first.
    void setLayer(DiagramLayer* layer);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DiagramLayer* layer_ = nullptr;
};

} // namespace teplobeh
