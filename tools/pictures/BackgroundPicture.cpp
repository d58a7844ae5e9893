// The background of the p-V diagram and the cylinder. Every coordinate below is a pixel of
// the picture (x to the right, y down); ranges are inclusive. The diagram layer maps
// V [dm3] to x = 820 V + 41 and p [MPa] to y = 379 - 82 p, so the grid and the axes have to
// sit exactly where that mapping puts them.
#include "Pictures.h"

#include <QPainter>

namespace {

constexpr int kWidth = 450, kHeight = 550;
const QColor kInk(0, 0, 0);
const QColor kGridGrey(185, 184, 179);

struct Span {
    int first, last;
};

void fillCells(QPainter& p, Span columns, Span rows, const QColor& colour)
{
    p.fillRect(QRect(QPoint(columns.first, rows.first), QPoint(columns.last, rows.last)), colour);
}

// Grid lines at V = 0.1 .. 0.4 dm3 and p = 4 .. 1 MPa; 3 to 4 pixels wide around the
// mapped position, as the truncating mapping lands them.
constexpr Span kGridColumns[] = {{123, 126}, {202, 205}, {286, 288}, {368, 370}};
constexpr Span kGridRows[] = {{51, 54}, {131, 134}, {217, 219}, {296, 299}};
constexpr Span kGridColumnRows = {35, 379};
constexpr Span kGridRowColumns = {43, 439};

constexpr Span kPressureAxisColumns = {38, 42}, kPressureAxisRows = {35, 384};
constexpr Span kVolumeAxisRows = {380, 384}, kVolumeAxisColumns = {38, 439};

struct TickLabel {
    const char* text;
    Span columns; // where the digits lie; the pressure labels are right-aligned instead
    Span rows;
};
constexpr int kPressureLabelRightColumn = 25;
constexpr TickLabel kPressureLabels[] = {
    {"4", {}, {46, 58}}, {"3", {}, {126, 138}}, {"2", {}, {212, 224}}, {"1", {}, {291, 303}}};
constexpr TickLabel kVolumeLabels[] = {{"0,1", {117, 133}, {391, 403}},
                                       {"0,2", {195, 213}, {391, 403}},
                                       {"0,3", {278, 296}, {391, 403}},
                                       {"0,4", {360, 378}, {391, 403}}};

// The cylinder: two walls, open to the right, and a left end wall shaped like "]" whose
// arms leave the gaps where the heater pipe (above) and the cooler pipe (below) enter.
constexpr Span kWallColumns = {22, 439};
constexpr Span kUpperWallRows = {456, 460}, kLowerWallRows = {538, 542};
constexpr Span kEndBarColumns = {38, 42}, kEndBarRows = {474, 524};
constexpr Span kUpperArmRows = {474, 478}, kLowerArmRows = {520, 524};
constexpr Span kArmColumns = {22, 42};

void drawTickLabel(QPainter& p, const PictureFonts& fonts, const TickLabel& label, bool rightAligned)
{
    // Every digit is 13 rows high; the size comes from the flat top and bottom of a "4".
    const QPainterPath four = textOutline(fonts.narrowFamily, QFont::Bold, "4");
    const QPainterPath outline = scaledToRows(textOutline(fonts.narrowFamily, QFont::Bold, label.text),
                                              four.boundingRect(), label.rows.first,
                                              label.rows.last + 1);
    const QRectF box = outline.boundingRect();
    const double left = rightAligned
        ? kPressureLabelRightColumn + 1 - box.width()
        : (label.columns.first + label.columns.last + 1) / 2.0 - box.width() / 2;
    p.fillPath(outline.translated(left - box.left(), 0), kInk);
}

} // namespace

QImage drawBackground(const PictureFonts& fonts, int scale)
{
    QImage canvas = newCanvas(kWidth * scale, kHeight * scale);
    QPainter p(&canvas);
    p.scale(scale, scale);

    for (Span columns : kGridColumns)
        fillCells(p, columns, kGridColumnRows, kGridGrey);
    for (Span rows : kGridRows)
        fillCells(p, kGridRowColumns, rows, kGridGrey);
    fillCells(p, kPressureAxisColumns, kPressureAxisRows, kInk);
    fillCells(p, kVolumeAxisColumns, kVolumeAxisRows, kInk);

    fillCells(p, kWallColumns, kUpperWallRows, kInk);
    fillCells(p, kWallColumns, kLowerWallRows, kInk);
    fillCells(p, kEndBarColumns, kEndBarRows, kInk);
    fillCells(p, kArmColumns, kUpperArmRows, kInk);
    fillCells(p, kArmColumns, kLowerArmRows, kInk);

    p.setRenderHint(QPainter::Antialiasing);
    for (const TickLabel& label : kPressureLabels)
        drawTickLabel(p, fonts, label, true);
    for (const TickLabel& label : kVolumeLabels)
        drawTickLabel(p, fonts, label, false);
    return canvas;
}
