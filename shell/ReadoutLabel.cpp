#include "ReadoutLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <memory>
#include <optional>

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
// pair's advance from the first to the second (kerning included). Measured when first needed.
class MeasuredFont {
public:
    explicit MeasuredFont(const QFont& font)
        : font_(font), raw_(QRawFont::fromFont(font)), ascent_(QFontMetricsF(font).ascent())
    {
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
    QGlyphRun run;
    qreal width = 0;
    return canDrawItself() && measuredFont().place(text(), run, width);
}

void ReadoutLabel::paintEvent(QPaintEvent* event)
{
    QGlyphRun run;
    qreal width = 0;
    if (!canDrawItself() || !measuredFont().place(text(), run, width))
        return QLabel::paintEvent(event);

    const QRect area = contentsRect();
    qreal left = area.left();
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        left = area.left() + area.width() - width;
    else if (horizontal & Qt::AlignHCenter)
        left = area.left() + (area.width() - width) / 2;

    QPainter painter(this);
    // Scaled (the projector mode, a dense screen), a centred line's half width is rounded
    // otherwise than here; flush left or right, the glyphs land where a label puts them.
    if ((horizontal & Qt::AlignHCenter) && painter.deviceTransform().m11() != 1.0) {
        painter.end();
        return QLabel::paintEvent(event);
    }
    painter.setPen(palette().color(foregroundRole()));
    painter.drawGlyphRun(QPointF(left, area.top()), run);
}
