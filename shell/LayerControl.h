#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

// Shows an image that the program paints at run time (the diagram layer). Transparent pixels
// of the image let the controls below show through. Repaints only the area asked for.
class LayerControl : public QWidget {
    Q_OBJECT
public:
    explicit LayerControl(QWidget* parent = nullptr);

    // Called on every repaint; the image may change between repaints but is never copied.
    void setSource(std::function<const QImage&()> source);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<const QImage&()> source_;
};
