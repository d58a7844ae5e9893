#pragma once

#include "PixelPainting.h"
#include "SelfPainting.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

// A rectangle with an optional fill and an outline pen that is solid, dashed or off, one pixel
// wide. Drawn over whatever lies below where it has no fill.
class ShapeControl : public QWidget, public SelfPainting {
    Q_OBJECT
public:
    enum class Pen { Solid, Dashed, None };

    explicit ShapeControl(QWidget* parent = nullptr);

    void setFill(std::optional<QColor> colour);
    void setPen(Pen pen, QColor colour = Qt::black);

    std::optional<QColor> fill() const { return fill_; }
    Pen pen() const { return pen_; }

    bool canPaintPart() override { return true; }
    bool paintsOpaque() const override { return false; }
    void paintPart(QPainter& painter, const QRect& part) override;
    bool paintPixels(QImage& target, QPoint origin, const QRect& part) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateStaticContents();

    std::optional<QColor> fill_;
    Pen pen_ = Pen::Solid;
    QColor penColour_ = Qt::black;
    // An outlined shape as paintPart draws it, on transparent pixels, for drawing it without a
    // painter; made when first needed, for the size it has then.
    QImage drawn_;
    pixels::OpaqueRuns drawnRuns_;
};
