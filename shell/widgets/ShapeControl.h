#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace teplobeh {

// A rectangle with an optional fill and an outline pen that is solid, dashed or off, one pixel
// wide. Drawn over whatever lies below where it has no fill.
class ShapeControl : public QWidget {
    Q_OBJECT
public:
    enum class Pen { Solid, Dashed, None };

    explicit ShapeControl(QWidget* parent = nullptr);

    void setFill(std::optional<QColor> colour);
    void setPen(Pen pen, QColor colour = Qt::black);

    std::optional<QColor> fill() const { return fill_; }
    Pen pen() const { return pen_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateStaticContents();

    std::optional<QColor> fill_;
    Pen pen_ = Pen::Solid;
    QColor penColour_ = Qt::black;
};

} // namespace teplobeh
