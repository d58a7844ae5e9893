// The piston and the two heat-flow arrows. They are drawn transparent, keyed on their
// bottom-left pixel (the window colour), so nothing of the drawing itself may come out
// exactly in the window colour.
#include "Pictures.h"

#include <QPainter>

namespace {

const QColor kBlack(0, 0, 0);

// Piston head: columns 0-24 over all rows, a black frame 5 pixels wide around a grey face;
// the four corners of the head are left as background to soften it.
constexpr int kPistonWidth = 72, kPistonHeight = 81;
constexpr int kHeadRight = 24, kFrame = 5;
const QColor kFaceGrey(160, 160, 160);
// Rod: black on rows 39-42 from the head to column 70, with a half-blended edge around it.
constexpr int kRodTop = 39, kRodBottom = 42, kRodFirst = kHeadRight + 1, kRodLast = 70;
const QColor kRodEdge(124, 124, 120);      // black half over the window colour
const QColor kRodEdgeCorner(186, 186, 180); // a quarter

// Arrows: 20 x 10, shaft 3 rows high (solid in the middle row), head 3 columns long.
constexpr int kArrowWidth = 20, kArrowHeight = 10;
const QColor kArrowRed(247, 0, 0);
const QColor kArrowBlue(0, 0, 255);
// Below this coverage an edge pixel would come out within a few units of the background.
constexpr int kMinimumEdgeCoverage = 16;

QImage drawArrowPointingRight(const QColor& colour)
{
    QPainterPath shaft;
    shaft.addRect(QRectF(1.0, 4.5, 15.5, 2.0));
    QPainterPath head;
    head.addPolygon(QPolygonF({QPointF(15.6, 0.0), QPointF(19.0, 4.0), QPointF(19.0, 6.0), QPointF(15.6, 10.0)}));
    head.closeSubpath();
    const QPainterPath arrow = shaft.united(head);

    QImage canvas = newCanvas(kArrowWidth, kArrowHeight);
    paintByCoverage(canvas, coverageOf(arrow, canvas.size()), colour.rgb(), kMinimumEdgeCoverage);
    return canvas;
}

} // namespace

QImage drawPiston()
{
    QImage canvas = newCanvas(kPistonWidth, kPistonHeight);
    QPainter p(&canvas);
    const int bottom = kPistonHeight - 1;
    p.fillRect(QRect(QPoint(0, 0), QPoint(kHeadRight, bottom)), kBlack);
    p.fillRect(QRect(QPoint(kFrame, kFrame), QPoint(kHeadRight - kFrame, bottom - kFrame)), kFaceGrey);
    for (QPoint corner : {QPoint(0, 0), QPoint(kHeadRight, 0), QPoint(0, bottom), QPoint(kHeadRight, bottom)})
        p.fillRect(QRect(corner, QSize(1, 1)), QColor(kWindowColour));

    p.fillRect(QRect(QPoint(kRodFirst, kRodTop), QPoint(kRodLast, kRodBottom)), kBlack);
    p.fillRect(QRect(QPoint(kRodFirst, kRodTop - 1), QPoint(kRodLast, kRodTop - 1)), kRodEdge);
    p.fillRect(QRect(QPoint(kRodFirst, kRodBottom + 1), QPoint(kRodLast, kRodBottom + 1)), kRodEdge);
    p.fillRect(QRect(QPoint(kRodLast + 1, kRodTop), QPoint(kRodLast + 1, kRodBottom)), kRodEdge);
    p.fillRect(QRect(kRodLast + 1, kRodTop - 1, 1, 1), kRodEdgeCorner);
    p.fillRect(QRect(kRodLast + 1, kRodBottom + 1, 1, 1), kRodEdgeCorner);
    return canvas;
}

QImage drawRightArrow()
{
    return drawArrowPointingRight(kArrowRed);
}

QImage drawLeftArrow()
{
    // The left arrow is the right one turned half round: shaft on rows 3-5, head at 1-3.
    return drawArrowPointingRight(kArrowBlue).transformed(QTransform().rotate(180));
}
