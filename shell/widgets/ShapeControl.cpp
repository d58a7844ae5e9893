#include "shell/widgets/ShapeControl.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>

namespace {
// The system's dashed pen: 18 pixels drawn, 6 left out.
constexpr qreal kDashOn = 18;
constexpr qreal kDashOff = 6;
} // namespace

namespace teplobeh {

ShapeControl::ShapeControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void ShapeControl::setFill(std::optional<QColor> colour)
{
    fill_ = colour;
    updateStaticContents();
    update();
}

void ShapeControl::setPen(Pen pen, QColor colour)
{
    pen_ = pen;
    penColour_ = colour;
    updateStaticContents();
    update();
}

void ShapeControl::updateStaticContents()
{
    // A filled shape without an outline looks the same at every pixel, whatever its size, so
    // when it grows only the new part needs painting. The moving gas grows or shrinks by a
    // sliver every tick; without this its whole rectangle, up to 246 x 78 pixels, and the
    // diagram layer under it were repainted each time.
    setAttribute(Qt::WA_StaticContents, fill_.has_value() && pen_ == Pen::None);
    // Filled with an opaque colour, the shape hides what lies below it.
    setAttribute(Qt::WA_OpaquePaintEvent, fill_ && fill_->alpha() == 255);
}

void ShapeControl::paintEvent(QPaintEvent*)
{
    // The whole shape; Qt clips it to the area to repaint.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect area = rect();
    if (fill_)
        painter.fillRect(area, *fill_);
    if (pen_ == Pen::None)
        return;
    QPen outline(penColour_);
    outline.setWidth(1);
    outline.setCapStyle(Qt::FlatCap);
    if (pen_ == Pen::Dashed)
        outline.setDashPattern({kDashOn, kDashOff});
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel-wide shape is a line; drawRect would draw it twice and spoil the dashes.
    // A flat-capped line leaves out its end point, so it runs one pixel past the last one.
    if (area.width() == 1)
        painter.drawLine(QPoint(0, 0), QPoint(0, area.height()));
    else if (area.height() == 1)
        painter.drawLine(QPoint(0, 0), QPoint(area.width(), 0));
    else
        painter.drawRect(area.adjusted(0, 0, -1, -1));
}

} // namespace teplobeh
