// The commentary buttons: a ring around a loudspeaker, then the word "Komentář" (play), or
// the ring crossed by a diagonal bar (stop). The highlighted versions turn the ring, the
// word and the bar red and are one row shorter; the loudspeaker stays black.
#include "Pictures.h"

#include <QPainter>

namespace {

constexpr int kPlayWidth = 94, kStopWidth = 25;
constexpr int kNormalHeight = 27, kHighlightedHeight = 26;

// The ring: outer diameter 25 (columns 0-24, rows 1-25), stroke 3.
const QPointF kRingCentre(12.5, 13.5);
constexpr double kRingOuterRadius = 12.5, kRingStroke = 3.0;

// The word: capitals from row 8 down to the baseline under row 18, from column 30.
constexpr double kWordLeft = 30, kWordRight = 91, kWordTop = 8, kWordBottom = 19;

const QColor kBlack(0, 0, 0);
const QColor kHighlightRed(200, 50, 10);

void drawLoudspeaker(QPainter& p)
{
    const double cx = kRingCentre.x() - 1.5, cy = kRingCentre.y();
    QPainterPath body;
    body.addRect(QRectF(cx - 4.5, cy - 2.5, 3.2, 5.0));
    QPainterPath cone;
    cone.addPolygon(QPolygonF({QPointF(cx - 1.5, cy - 2.5), QPointF(cx + 2.0, cy - 6.0),
                               QPointF(cx + 2.0, cy + 6.0), QPointF(cx - 1.5, cy + 2.5)}));
    cone.closeSubpath();
    p.fillPath(body.united(cone), kBlack);

    p.setPen(QPen(kBlack, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (double radius : {3.5, 6.3}) {
        const QRectF bounds(cx + 2.0 - radius, cy - radius, 2 * radius, 2 * radius);
        p.drawArc(bounds, -45 * 16, 90 * 16);
    }
}

void drawRing(QPainter& p, const QColor& colour)
{
    const double radius = kRingOuterRadius - kRingStroke / 2;
    p.setPen(QPen(colour, kRingStroke));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kRingCentre, radius, radius);
}

void drawStopBar(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour, 3.0, Qt::SolidLine, Qt::FlatCap));
    const double reach = kRingOuterRadius - kRingStroke / 2;
    const double d = reach * 0.7071;
    p.drawLine(QPointF(kRingCentre.x() + d, kRingCentre.y() - d),
               QPointF(kRingCentre.x() - d, kRingCentre.y() + d));
}

void drawWord(QPainter& p, const PictureFonts& fonts, const QColor& colour)
{
    const QPainterPath capital = textOutline(fonts.sansFamily, QFont::Normal, "K");
    const QPainterPath word = scaledToRows(
        textOutline(fonts.sansFamily, QFont::Normal, QString::fromUtf8("Komentář")),
        capital.boundingRect(), kWordTop, kWordBottom);
    // Capital height fixes the size; a slight horizontal fit makes the word end where the
    // picture's free space ends.
    const QRectF box = word.boundingRect();
    QTransform fit;
    fit.translate(kWordLeft, 0);
    fit.scale((kWordRight - kWordLeft) / box.width(), 1.0);
    fit.translate(-box.left(), 0);
    p.fillPath(fit.map(word), colour);
}

} // namespace

QImage drawCommentaryButton(const PictureFonts& fonts, bool highlighted, bool stop, int scale)
{
    const QColor accent = highlighted ? kHighlightRed : kBlack;
    QImage canvas = newCanvas((stop ? kStopWidth : kPlayWidth) * scale,
                              (highlighted ? kHighlightedHeight : kNormalHeight) * scale);
    QPainter p(&canvas);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    drawRing(p, accent);
    drawLoudspeaker(p);
    if (stop)
        drawStopBar(p, accent);
    else
        drawWord(p, fonts, accent);
    return canvas;
}
