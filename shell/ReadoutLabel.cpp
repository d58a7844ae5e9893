#include "ReadoutLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

namespace {

// Wider than any label, so a line never breaks.
constexpr qreal kUnbrokenLineWidth = 1e6;

// Lays out the layout's text on one line the way a label does; its advance includes spaces.
QTextLine layOut(QTextLayout& layout)
{
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(kUnbrokenLineWidth);
    layout.endLayout();
    return line;
}

} // namespace

ReadoutLabel::ReadoutLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
}

void ReadoutLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        rawFont_ = QRawFont();
        glyphs_.clear();
        pairs_.clear();
    }
    QLabel::changeEvent(event);
}

std::optional<ReadoutLabel::Glyph> ReadoutLabel::glyphFor(QChar character)
{
    auto known = glyphs_.constFind(character);
    if (known != glyphs_.constEnd())
        return *known;
    std::optional<Glyph> glyph;
    if (!character.isSurrogate() && character != QLatin1Char('\n')) {
        QTextLayout layout(QString(character), font());
        const QTextLine line = layOut(layout);
        const QList<QGlyphRun> runs = layout.glyphRuns();
        // One glyph from the label's own font, not a fallback font's.
        if (runs.size() == 1 && runs.front().glyphIndexes().size() == 1 && runs.front().glyphIndexes().front() != 0 &&
            runs.front().rawFont() == rawFont_)
            glyph = Glyph{runs.front().glyphIndexes().front(), line.horizontalAdvance()};
    }
    glyphs_.insert(character, glyph);
    return glyph;
}

qreal ReadoutLabel::pairAdvance(QChar first, QChar second)
{
    const quint32 key = (quint32(first.unicode()) << 16) | second.unicode();
    auto known = pairs_.constFind(key);
    if (known != pairs_.constEnd())
        return *known;
    QTextLayout layout(QString(first) + second, font());
    const qreal advance = layOut(layout).horizontalAdvance() - glyphFor(second)->advance;
    pairs_.insert(key, advance);
    return advance;
}

bool ReadoutLabel::canDrawItself() const
{
    // Right to left, a label's alignment is mirrored and its text reordered.
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    return isEnabled() && devicePixelRatioF() == 1.0 && textFormat() == Qt::PlainText && !wordWrap() &&
           frameWidth() == 0 && margin() == 0 && indent() <= 0 && vertical == Qt::AlignTop &&
           layoutDirection() == Qt::LeftToRight;
}

bool ReadoutLabel::placeGlyphs(const QString& text, QList<quint32>& indexes, QList<QPointF>& positions,
                               qreal& width)
{
    // A label aligns a line by its width without trailing spaces, which the numbers never have.
    if (text.isEmpty() || text.endsWith(QLatin1Char(' ')))
        return false;
    if (!rawFont_.isValid()) {
        rawFont_ = QRawFont::fromFont(font());
        ascent_ = QFontMetricsF(font()).ascent();
    }
    indexes.clear();
    positions.clear();
    indexes.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::optional<Glyph> glyph = glyphFor(text[i]);
        if (!glyph)
            return false;
        indexes.append(glyph->index);
        positions.append(QPointF(x, ascent_));
        const bool last = i + 1 == text.size();
        if (!last && !glyphFor(text[i + 1]))
            return false;
        x += last ? glyph->advance : pairAdvance(text[i], text[i + 1]);
    }
    width = x;
    return true;
}

bool ReadoutLabel::drawsTextItself()
{
    QList<quint32> indexes;
    QList<QPointF> positions;
    qreal width = 0;
    return canDrawItself() && placeGlyphs(text(), indexes, positions, width);
}

void ReadoutLabel::paintEvent(QPaintEvent* event)
{
    QList<quint32> indexes;
    QList<QPointF> positions;
    qreal width = 0;
    if (!canDrawItself() || !placeGlyphs(text(), indexes, positions, width))
        return QLabel::paintEvent(event);

    const QRect area = contentsRect();
    qreal left = area.left();
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        left = area.left() + area.width() - width;
    else if (horizontal & Qt::AlignHCenter)
        left = area.left() + (area.width() - width) / 2;

    QGlyphRun run;
    run.setRawFont(rawFont_);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawGlyphRun(QPointF(left, area.top()), run);
}
