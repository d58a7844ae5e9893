#pragma once

#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <optional>

// A label for a number that changes many times a second. It looks exactly like a QLabel with
// the same text, font and alignment, but draws its text from glyphs it has measured once:
// a QLabel lays out and shapes its whole text on every paint, which costs about as much again
// as drawing it. A text of characters that map to one glyph each is placed from the widths of
// its characters and of each pair of neighbours (so kerning is kept); anything else, and any
// label that is disabled, scaled or framed, is painted by QLabel itself.
class ReadoutLabel : public QLabel {
public:
    explicit ReadoutLabel(const QString& text, QWidget* parent = nullptr);

    // Whether the current text is drawn from the measured glyphs rather than by QLabel.
    bool drawsTextItself();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
    };
    std::optional<Glyph> glyphFor(QChar character);
    qreal pairAdvance(QChar first, QChar second);
    bool canDrawItself() const;
    // The glyphs of `text` and where they go on the baseline; false where QLabel must draw it.
    bool placeGlyphs(const QString& text, QList<quint32>& indexes, QList<QPointF>& positions, qreal& width);

    QRawFont rawFont_;
    qreal ascent_ = 0;
    QHash<QChar, std::optional<Glyph>> glyphs_;
    QHash<quint32, qreal> pairs_;  // two UTF-16 units: the first's advance with kerning
};
