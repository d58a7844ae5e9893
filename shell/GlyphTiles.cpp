/*
 * Draws runs of glyphs by blending cached pictures of single glyphs into an image. draw() accepts
 * or refuses a painter, turns its coordinates into the image's pixels and hands over to
 * drawPixels(); blendRun() then gets each glyph's picture from tileFor() and lays it down with
 * blend(). tileFor() fills the cache on demand, so drawing, coverage() and the comparison with Qt
 * share the same pictures. That comparison runs once per object, through usable(); drawPixels()
 * and coverage() do not ask for it themselves.
 */
#include "GlyphTiles.h"

#include "PixelPainting.h"
#include "WindowColour.h"

#include <QPainter>
#include <QPaintDevice>
#include <QRawFont>
#include <QtMath>

#include <algorithm>

namespace {

// What the glyph pictures are drawn at and checked against before first use: the characters of
// numbers in every read-out, at a fraction of a pixel that changes from glyph to glyph.
constexpr char16_t kCheckedCharacters[] = u"0123456789,.-+% ";
constexpr qreal kCheckedStart = 0.3;
// Around a glyph's bounding box: hinting may reach a pixel or two beyond it.
constexpr int kTileMargin = 3;
constexpr int kSixtyFourths = 64;

// The result runs from 0 to 64 inclusive: 0.995 rounds up to 64, not back to 0.
int sixtyFourths(qreal fraction)
{
    return qRound(fraction * kSixtyFourths);
}

} // namespace

GlyphTiles::GlyphTiles(const QRawFont& font, QColor colour) : font_(font), colour_(colour)
{
}

// The reference points into tiles_, where a later insertion may move the entries, so it must be
// used before the next call.
const GlyphTiles::Tile& GlyphTiles::tileFor(quint32 glyph, QPointF at)
{
    // Floor, unlike truncation, keeps the fraction non-negative left of or above the origin too:
    // -0.25 gives pixel -1 and fraction 0.75.
    const QPointF fraction(at.x() - qFloor(at.x()), at.y() - qFloor(at.y()));
    // Eight bits for each fraction hold even 64 without reaching the next field. Glyph 20 at
    // (10.3, 5.25) gives 19 and 16, so the key is 20 * 65536 + 19 * 256 + 16 = 1315600. Positions
    // that round to the same 64ths share one tile.
    const quint64 key = (quint64(glyph) << 16) | (quint64(sixtyFourths(fraction.x())) << 8) |
                        quint64(sixtyFourths(fraction.y()));
    auto known = tiles_.constFind(key);
    if (known != tiles_.constEnd())
        return *known;

    const QRectF box = font_.boundingRect(glyph);
    // The box is relative to the glyph's origin, so left and top can be negative; the extra pixel
    // leaves room for the shift by the fraction.
    const QRect area(qFloor(box.left()) - kTileMargin, qFloor(box.top()) - kTileMargin,
                     qCeil(box.width()) + 2 * kTileMargin + 1, qCeil(box.height()) + 2 * kTileMargin + 1);
    QImage pixels(area.size(), QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    {
        QPainter painter(&pixels);
        painter.setPen(colour_);
        QGlyphRun one;
        one.setRawFont(font_);
        one.setGlyphIndexes({glyph});
        one.setPositions({QPointF(0, 0)});
        painter.drawGlyphRun(QPointF(-area.left() + fraction.x(), -area.top() + fraction.y()), one);
    }
    // Only the pixels the glyph covers are kept.
    const int width = pixels.width();
    const int height = pixels.height();
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (row[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // A glyph without pixels, such as a space, leaves right at -1; QImage::copy() takes the null
    // rectangle as the whole picture, and blend() then skips its transparent pixels.
    const QRect covered = right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    Tile tile{pixels.copy(covered), area.topLeft() + covered.topLeft()};
    return *tiles_.insert(key, tile);
}

void GlyphTiles::blend(QImage& target, const Tile& tile, QPoint at, const QRect& clip)
{
    const QRect placed = QRect(at, tile.pixels.size()) & clip;
    if (placed.isEmpty())
        return;
    const pixels::ConstRows tileRows(tile.pixels);
    const pixels::Rows rows(target);
    for (int y = placed.top(); y <= placed.bottom(); ++y) {
        // Shifted back by at.x() so that the target's x indexes both rows: with the tile at 40,
        // from[40] is its first pixel.
        const QRgb* from = tileRows[y - at.y()] - at.x();
        QRgb* to = rows[y];
        for (int x = placed.left(); x <= placed.right(); ++x) {
            if (const QRgb s = from[x])
                to[x] = pixels::sourceOver(s, to[x]);
        }
    }
}

void GlyphTiles::blendRun(QImage& target, QPointF origin, const QList<quint32>& glyphs,
                          const QList<QPointF>& positions, const QRect& clip)
{
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QPointF at = origin + positions[i];
        const Tile& tile = tileFor(glyphs[i], at);
        blend(target, tile, QPoint(qFloor(at.x()), qFloor(at.y())) + tile.offset, clip);
    }
}

bool GlyphTiles::blendsAsQt()
{
    const QString text = QString::fromUtf16(kCheckedCharacters);
    const QList<quint32> glyphs = font_.glyphIndexesForString(text);
    const QList<QPointF> advances = font_.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    qreal x = kCheckedStart;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        positions.append(QPointF(x, font_.ascent() + 0.25 * (i % 3)));
        x += advances[i].x() + 0.37;
    }
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);

    const QSize size(qCeil(x) + 2 * kTileMargin, qCeil(font_.ascent() + font_.descent()) + 2 * kTileMargin + 1);
    QImage byQt(size, QImage::Format_RGB32);
    byQt.fill(teplobeh::kWindowColour);
    QImage byTiles = byQt;
    {
        QPainter painter(&byQt);
        painter.setPen(colour_);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    // Goes straight to blendRun(), since draw() would ask usable() and end up here again.
    blendRun(byTiles, QPointF(0, 0), glyphs, positions, byTiles.rect());
    return byQt == byTiles;
}

bool GlyphTiles::draw(QPainter& painter, QPointF origin, const QGlyphRun& run, const QRect& clip)
{
    QPaintDevice* const device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto* const target = static_cast<QImage*>(device);
    const QTransform transform = painter.deviceTransform();
    // Tiles fit only unscaled, unrotated drawing at a whole-pixel shift, and glyph indexes mean
    // something only in their own font. usable() comes last, so a refused painter never costs the
    // comparison.
    if (!pixels::paintable(*target) || transform.type() > QTransform::TxTranslate ||
        transform.dx() != qRound(transform.dx()) || transform.dy() != qRound(transform.dy()) ||
        run.rawFont() != font_ || !usable())
        return false;
    const QPoint shift(qRound(transform.dx()), qRound(transform.dy()));
    drawPixels(*target, origin + shift, run, clip.translated(shift));
    return true;
}

bool GlyphTiles::usable()
{
    if (checked_ == 0)
        checked_ = blendsAsQt() ? 1 : -1;
    return checked_ > 0;
}

QRect GlyphTiles::coverage(quint32 glyph, QPointF at)
{
    const Tile& tile = tileFor(glyph, at);
    return QRect(QPoint(qFloor(at.x()), qFloor(at.y())) + tile.offset, tile.pixels.size());
}

void GlyphTiles::drawPixels(QImage& target, QPointF origin, const QGlyphRun& run, const QRect& clip)
{
    // blend() checks against the clip alone, so this intersection is what keeps its writes inside
    // the image.
    blendRun(target, origin, run.glyphIndexes(), run.positions(), clip & target.rect());
}
