#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;

// Draws runs of glyphs of one font in one colour by copying pictures of the glyphs made once,
// where Qt would rasterise and blend every glyph of every run on its own: a read-out's number is
// drawn a hundred times a second. Each glyph is pictured by Qt itself, on transparent pixels, at
// the fraction of a pixel it is drawn at, and laid on the target with the same arithmetic as
// Qt's own blending of a glyph; before the first use the two are compared on a line of the
// characters read-outs show, and where they differ the glyphs go on being drawn by Qt.
class GlyphTiles {
public:
    GlyphTiles(const QRawFont& font, QColor colour);

    // Draws `run` at `origin` (the painter's coordinates) if the painter paints straight into an
    // image without scaling; false where it does not, and the caller draws it with the painter.
    // Nothing is drawn outside `clip` (the painter's coordinates).
    bool draw(QPainter& painter, QPointF origin, const QGlyphRun& run, const QRect& clip);
    // Whether the pictures blend as Qt's own glyphs (checked on first use); where they do not,
    // the glyphs are left to Qt.
    bool usable();
    // Draws `run` at `origin` straight into `target` (pixels::paintable()), nothing outside
    // `clip`; the target's pixels both. Only where usable().
    void drawPixels(QImage& target, QPointF origin, const QGlyphRun& run, const QRect& clip);
    // The pixels `glyph` drawn at `at` sets (the target's pixels); only where usable().
    QRect coverage(quint32 glyph, QPointF at);

private:
    struct Tile {
        QImage pixels;   // premultiplied, the glyph in its colour over transparent
        QPoint offset;   // of its top-left pixel from the pixel the glyph is drawn at
    };
    const Tile& tileFor(quint32 glyph, QPointF at);
    // Each glyph at `origin` + its position (the target's pixels), nothing outside `clip`.
    void blendRun(QImage& target, QPointF origin, const QList<quint32>& glyphs, const QList<QPointF>& positions,
                  const QRect& clip);
    bool blendsAsQt();
    static void blend(QImage& target, const Tile& tile, QPoint at, const QRect& clip);

    QRawFont font_;
    QColor colour_;
    QHash<quint64, Tile> tiles_;  // by glyph and the 64ths of a pixel it is drawn at
    int checked_ = 0;             // 0: not yet, 1: blends as Qt does, -1: does not
};
