#include "ReadoutLabel.h"

#include "GlyphTiles.h"
#include "PixelPainting.h"
#include "UpdatesHeld.h"

#include "BenchWithout.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <unordered_map>

namespace {

// Wider than any label, so a line never breaks.
constexpr qreal kUnbrokenLineWidth = 1e6;

// The advance of `text` laid out on one line as a label lays it out, spaces included.
qreal advanceOf(const QString& text, const QFont& font, QList<QGlyphRun>* runs = nullptr)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(kUnbrokenLineWidth);
    layout.endLayout();
    if (runs)
        *runs = layout.glyphRuns();
    return line.horizontalAdvance();
}

} // namespace

// The glyphs of one font as a label places them: each character's glyph and advance, and each
// pair's advance from the first to the second (kerning included), and the glyphs' pictures in
// each colour they are drawn in. Measured and made when first needed.
class MeasuredFont {
public:
    explicit MeasuredFont(const QFont& font)
        : font_(font), raw_(QRawFont::fromFont(font)), ascent_(QFontMetricsF(font).ascent())
    {
    }

    // The pictures of this font's glyphs in `colour`, made when first needed.
    GlyphTiles& tilesIn(QColor colour)
    {
        std::unique_ptr<GlyphTiles>& tiles = tiles_[colour.rgba()];
        if (!tiles)
            tiles = std::make_unique<GlyphTiles>(raw_, colour);
        return *tiles;
    }

    // The glyphs of `text` and where they go on the baseline; false where QLabel must draw it.
    bool place(const QString& text, QGlyphRun& run, qreal& width)
    {
        // A label aligns a line by its width without trailing spaces, which numbers never have.
        if (text.isEmpty() || text.endsWith(QLatin1Char(' ')))
            return false;
        QList<quint32> indexes;
        QList<QPointF> positions;
        indexes.reserve(text.size());
        positions.reserve(text.size());
        qreal x = 0;
        std::optional<Glyph> glyph;
        for (qsizetype i = 0; i < text.size(); ++i) {
            glyph = glyphFor(text[i]);
            if (!glyph)
                return false;
            if (i > 0)
                x += pairAdvance(text[i - 1], text[i]);
            indexes.append(glyph->index);
            positions.append(QPointF(x, ascent_));
        }
        width = x + glyph->advance;
        run.setRawFont(raw_);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        return true;
    }

private:
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
    };

    std::optional<Glyph> glyphFor(QChar character)
    {
        auto known = glyphs_.constFind(character);
        if (known != glyphs_.constEnd())
            return *known;
        std::optional<Glyph> glyph;
        if (!character.isSurrogate() && character != QLatin1Char('\n')) {
            QList<QGlyphRun> runs;
            const qreal advance = advanceOf(QString(character), font_, &runs);
            // One glyph the font has, not a fallback font's.
            if (runs.size() == 1 && runs.front().glyphIndexes().size() == 1 &&
                runs.front().glyphIndexes().front() != 0 && runs.front().rawFont() == raw_)
                glyph = Glyph{runs.front().glyphIndexes().front(), advance};
        }
        glyphs_.insert(character, glyph);
        return glyph;
    }

    qreal pairAdvance(QChar first, QChar second)
    {
        const quint32 key = (quint32(first.unicode()) << 16) | second.unicode();
        auto known = pairs_.constFind(key);
        if (known != pairs_.constEnd())
            return *known;
        const qreal advance = advanceOf(QString(first) + second, font_) - glyphFor(second)->advance;
        pairs_.insert(key, advance);
        return advance;
    }

    QFont font_;
    QRawFont raw_;
    qreal ascent_;
    QHash<QChar, std::optional<Glyph>> glyphs_;
    QHash<quint32, qreal> pairs_;  // two UTF-16 units
    std::unordered_map<QRgb, std::unique_ptr<GlyphTiles>> tiles_;  // by colour
};

ReadoutLabel::ReadoutLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
}

void ReadoutLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        measured_ = nullptr;
    QLabel::changeEvent(event);
}

MeasuredFont& ReadoutLabel::measuredFont()
{
    if (!measured_) {
        // A handful of fonts for the program's life.
        static QHash<QString, std::shared_ptr<MeasuredFont>> byFont;
        std::shared_ptr<MeasuredFont>& measured = byFont[font().key()];
        if (!measured)
            measured = std::make_shared<MeasuredFont>(font());
        measured_ = measured.get();
    }
    return *measured_;
}

bool ReadoutLabel::canDrawItself() const
{
    // Right to left, a label's alignment is mirrored and its text reordered.
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    return isEnabled() && textFormat() == Qt::PlainText && !wordWrap() && frameWidth() == 0 && margin() == 0 &&
           indent() <= 0 && vertical == Qt::AlignTop && layoutDirection() == Qt::LeftToRight;
}

bool ReadoutLabel::drawsTextItself()
{
    return placement() != nullptr;
}

QRect ReadoutLabel::setTextQuietly(const QString& text)
{
    if (text == this->text())
        return {};
    QGlyphRun before;
    QPointF beforeOrigin;
    const bool placedBefore = placeText(before, beforeOrigin);
    {
        // QLabel asks Qt to repaint the label whenever its text changes.
        const UpdatesHeld held(this);
        setText(text);
    }
    // Scaled, Qt places and rasterises the glyphs afresh: the label is painted whole.
    const Placed* after = placement();
    if (!placedBefore || !after || after->origin != beforeOrigin || devicePixelRatioF() != 1.0)
        return rect();
    return differingPart(before, after->run, after->origin);
}

QRect ReadoutLabel::differingPart(const QGlyphRun& before, const QGlyphRun& after, QPointF origin)
{
    const QList<quint32> oldGlyphs = before.glyphIndexes();
    const QList<quint32> newGlyphs = after.glyphIndexes();
    const QList<QPointF> oldPlaces = before.positions();
    const QList<QPointF> newPlaces = after.positions();
    GlyphTiles& tiles = measuredFont().tilesIn(palette().color(foregroundRole()));
    if (oldGlyphs.size() != newGlyphs.size() || oldPlaces != newPlaces || !tiles.usable())
        return rect();
    // A glyph that stays sets the same pixels; those of one that changes, before and after,
    // are painted anew with whatever else lies on them.
    QRect differs;
    for (qsizetype i = 0; i < newGlyphs.size(); ++i) {
        if (oldGlyphs[i] != newGlyphs[i]) {
            differs |= tiles.coverage(oldGlyphs[i], origin + oldPlaces[i]);
            differs |= tiles.coverage(newGlyphs[i], origin + newPlaces[i]);
        }
    }
    return differs & rect();
}

const ReadoutLabel::Placed* ReadoutLabel::placement()
{
    static const bool asQLabel = benchWithout("glyphs");
    if (asQLabel || !canDrawItself())
        return nullptr;
    const QRect area = contentsRect();
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    MeasuredFont& measured = measuredFont();
    // A tick asks several times (whether it can paint the label, then to paint it): placed once.
    Placed& last = placed_;
    if (last.text != text() || last.area != area || last.alignment != horizontal || last.font != &measured) {
        qreal width = 0;
        last = Placed{text(), area, horizontal, &measured, QGlyphRun(), QPointF(), false};
        last.ok = measured.place(last.text, last.run, width);
        qreal left = area.left();
        if (horizontal & Qt::AlignRight)
            left = area.left() + area.width() - width;
        else if (horizontal & Qt::AlignHCenter)
            left = area.left() + (area.width() - width) / 2;
        last.origin = QPointF(left, area.top());
    }
    return last.ok ? &last : nullptr;
}

bool ReadoutLabel::placeText(QGlyphRun& run, QPointF& origin)
{
    const Placed* placed = placement();
    if (!placed)
        return false;
    run = placed->run;
    origin = placed->origin;
    return true;
}

void ReadoutLabel::paintEvent(QPaintEvent* event)
{
    QGlyphRun run;
    QPointF origin;
    if (!placeText(run, origin))
        return QLabel::paintEvent(event);

    QPainter painter(this);
    // Scaled (the projector mode, a dense screen), a centred line's half width is rounded
    // otherwise than here; flush left or right, the glyphs land where a label puts them.
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if ((horizontal & Qt::AlignHCenter) && painter.deviceTransform().m11() != 1.0) {
        painter.end();
        return QLabel::paintEvent(event);
    }
    painter.setPen(palette().color(foregroundRole()));
    painter.drawGlyphRun(origin, run);
}

void ReadoutLabel::paintPart(QPainter& painter, const QRect& part)
{
    QGlyphRun run;
    QPointF origin;
    if (autoFillBackground())
        painter.fillRect(part, palette().brush(backgroundRole()));
    if (!placeText(run, origin))
        return;
    const QColor colour = palette().color(foregroundRole());
    if (measuredFont().tilesIn(colour).draw(painter, origin, run, part))
        return;
    painter.setPen(colour);
    painter.drawGlyphRun(origin, run);
}

bool ReadoutLabel::paintPixels(QImage& target, QPoint origin, const QRect& part)
{
    const Placed* placed = placement();
    if (!placed)
        return false;
    GlyphTiles& tiles = measuredFont().tilesIn(palette().color(foregroundRole()));
    const QBrush& background = palette().brush(backgroundRole());
    const bool fills = autoFillBackground();
    if (!tiles.usable() || (fills && (background.style() != Qt::SolidPattern || !background.isOpaque())))
        return false;
    const QRect area = part.translated(origin);
    if (fills)
        pixels::fill(target, area, background.color().rgba());
    tiles.drawPixels(target, placed->origin + origin, placed->run, area);
    return true;
}
