#pragma once

#include "SelfPainting.h"

#include <QGlyphRun>
#include <QLabel>
#include <QList>
#include <QPointF>

class MeasuredFont;

// A label for a number that changes many times a second. It looks exactly like a QLabel with
// the same text, font and alignment, but draws its text from glyphs measured once per font:
// a QLabel lays out and shapes its whole text on every paint, which costs about as much again
// as drawing it. A text of characters that map to one glyph each is placed from the widths of
// its characters and of each pair of neighbours (so kerning is kept); anything else, and any
// label that is disabled, framed, or centred on a scaled screen, is painted by QLabel itself.
class ReadoutLabel : public QLabel, public SelfPainting {
public:
    explicit ReadoutLabel(const QString& text, QWidget* parent = nullptr);

    // Whether the current text is drawn from the measured glyphs rather than by QLabel.
    bool drawsTextItself();
    // A new text without asking Qt to repaint the label, for a caller that has it painted
    // (DirectRepaint). Returns the part of the label that shows anything new: where only some
    // characters change and the others stay in place (a number's last digits), only the pixels
    // of the glyphs that change; empty when the text is the same.
    QRect setTextQuietly(const QString& text);

    bool canPaintPart() override { return drawsTextItself(); }
    bool paintsOpaque() const override { return autoFillBackground(); }
    void paintPart(QPainter& painter, const QRect& part) override;
    bool paintPixels(QImage& target, QPoint origin, const QRect& part) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Placed {
        QString text;
        QRect area;
        Qt::Alignment alignment;
        MeasuredFont* font = nullptr;
        QGlyphRun run;
        QPointF origin;
        bool ok = false;
    };

    bool canDrawItself() const;
    // The glyphs of the text and where the run starts; false where QLabel must draw it.
    bool placeText(QGlyphRun& run, QPointF& origin);
    // The same without copying them: the current text placed, or none where QLabel draws it.
    const Placed* placement();
    // The pixels where the glyphs of two runs placed at `origin` differ; the whole label where
    // the glyphs do not stand in the same places.
    QRect differingPart(const QGlyphRun& before, const QGlyphRun& after, QPointF origin);
    MeasuredFont& measuredFont();

    Placed placed_;  // the last text placed, and where

    MeasuredFont* measured_ = nullptr;  // shared by the labels of the same font, with its glyph pictures
};
