// A read-out label against QLabel itself: the same pixels for every text, font and alignment it
// is used with, drawn from its own glyphs where it can and by QLabel where it cannot.

#include "GlyphTiles.h"
#include "Picture.h"
#include "ReadoutLabel.h"

#include <QPainter>
#include <QRawFont>
#include <QtTest>

namespace {

const QColor kBehind(247, 247, 239);

struct Pair {
    QLabel label;
    ReadoutLabel readout{QString()};

    Pair(const QString& family, int pixels, Qt::Alignment alignment, QSize size = {90, 25})
    {
        QFont font(family);
        font.setPixelSize(pixels);
        for (QLabel* each : {&label, static_cast<QLabel*>(&readout)}) {
            each->setFont(font);
            each->setAlignment(alignment);
            each->setTextFormat(Qt::PlainText);
            each->setMargin(0);
            each->setIndent(0);
            each->setFixedSize(size);
        }
    }
    void setText(const QString& text)
    {
        label.setText(text);
        readout.setText(text);
    }
    // As the widget is drawn on a screen of that scale.
    static QImage drawn(QWidget& widget, qreal scale = 1)
    {
        QImage image(widget.size() * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(kBehind);
        widget.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }
    bool same(qreal scale = 1) { return drawn(label, scale) == drawn(readout, scale); }
};

} // namespace

class ReadoutLabelTest : public QObject {
    Q_OBJECT

private slots:
    void drawsExactlyAsALabel_data()
    {
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("text");
        const int right = Qt::AlignTop | Qt::AlignRight;
        const int centre = Qt::AlignTop | Qt::AlignHCenter;
        const int left = Qt::AlignTop | Qt::AlignLeft;
        // Digits with a comma or a point, a minus, the pairs a font kerns ("11"), spaces, the
        // units and the placeholders of the results.
        const char* texts[] = {"0", "1200", "3,60", "0,10", "-112", "11,1", "285.74", "1200 K",
                               "0,40 dm", "? J", "? %", "147,25 J"};
        for (const char* text : texts) {
            QTest::addRow("narrow 21 right %s", text) << true << 21 << right << QString::fromUtf8(text);
            QTest::addRow("narrow 16 centre %s", text) << true << 16 << centre << QString::fromUtf8(text);
            QTest::addRow("arial 13 left %s", text) << false << 13 << left << QString::fromUtf8(text);
        }
    }
    void drawsExactlyAsALabel()
    {
        QFETCH(bool, narrow);
        QFETCH(int, pixels);
        QFETCH(int, alignment);
        QFETCH(QString, text);
        Pair pair(narrow ? teplobeh::narrowFontFamily() : teplobeh::arialFontFamily(), pixels,
                  Qt::Alignment(alignment));
        pair.setText(text);
        QVERIFY(pair.readout.drawsTextItself());
        QVERIFY(pair.same());
        // The projector mode's scales and those of dense screens.
        for (qreal scale : {1.28, 1.806, 2.0, 3.0})
            QVERIFY2(pair.same(scale), qPrintable(QStringLiteral("at scale %1").arg(scale)));
    }

    // Every number a cycle shows, one after another in the same label, as the read-outs get them.
    void followsChangingNumbers()
    {
        Pair pair(teplobeh::narrowFontFamily(), 21, Qt::AlignTop | Qt::AlignRight);
        for (int hundredths = -1500; hundredths <= 40000; hundredths += 137) {
            const QString text = QString::number(hundredths / 100.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
            pair.setText(text);
            if (!pair.same())
                QFAIL(qPrintable(QStringLiteral("differs from QLabel at ") + text));
        }
    }

    // Painted by a tick straight into the window's image, from its glyph pictures, a read-out
    // looks as the label: every number of a cycle, wherever in the image the label lies.
    void paintsItsPartAsALabel()
    {
        Pair pair(teplobeh::narrowFontFamily(), 21, Qt::AlignTop | Qt::AlignRight);
        for (int hundredths = -1500; hundredths <= 40000; hundredths += 251) {
            const QString text = QString::number(hundredths / 100.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
            pair.setText(text);
            const QImage expected = Pair::drawn(pair.label);
            for (const QPoint at : {QPoint(0, 0), QPoint(7, 3), QPoint(33, 11)}) {
                QImage window(pair.readout.size() + QSize(40, 20), QImage::Format_RGB32);
                window.fill(kBehind);
                {
                    QPainter painter(&window);
                    painter.translate(at);
                    pair.readout.paintPart(painter, pair.readout.rect());
                }
                if (window.copy(QRect(at, pair.readout.size())) != expected)
                    QFAIL(qPrintable(QStringLiteral("differs from QLabel at %1, placed at %2,%3").arg(text).arg(at.x()).arg(at.y())));
                // The same without a painter.
                window.fill(kBehind);
                QVERIFY(pair.readout.paintPixels(window, at, pair.readout.rect()));
                if (window.copy(QRect(at, pair.readout.size())) != expected)
                    QFAIL(qPrintable(QStringLiteral("without a painter, differs at %1, placed at %2,%3").arg(text).arg(at.x()).arg(at.y())));
            }
        }
    }

    // A new number whose other digits stay in place shows anew only the pixels of the glyphs
    // that change: painted there alone, over the old number, the read-out looks as a label
    // showing the new one. Where the digits move (a number grows by a digit), all of it.
    void newDigitsRepaintOnlyThemselves()
    {
        Pair pair(teplobeh::narrowFontFamily(), 21, Qt::AlignTop | Qt::AlignRight);
        pair.setText(QStringLiteral("0,00"));
        int steps = 0;
        int narrower = 0;
        for (int hundredths = 0; hundredths <= 40000; hundredths += 37, ++steps) {
            const QString text = QString::number(hundredths / 100.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
            QImage shown = Pair::drawn(pair.readout);
            const QRect part = pair.readout.setTextQuietly(text);
            pair.label.setText(text);
            QCOMPARE(pair.readout.text(), text);
            if (part.width() < pair.readout.width())
                ++narrower;
            if (!part.isEmpty()) {
                QPainter(&shown).fillRect(part, kBehind);
                QVERIFY(pair.readout.paintPixels(shown, QPoint(0, 0), part));
            }
            if (shown != Pair::drawn(pair.label))
                QFAIL(qPrintable(QStringLiteral("differs from QLabel at ") + text));
        }
        QVERIFY2(narrower > steps * 3 / 4, qPrintable(QStringLiteral("%1 of %2").arg(narrower).arg(steps)));
        QCOMPARE(pair.readout.setTextQuietly(pair.readout.text()), QRect());
        QCOMPARE(pair.readout.setTextQuietly(QStringLiteral("1400,00")), pair.readout.rect());
    }

    // The glyph pictures draw a run as Qt draws it, at every fraction of a pixel, and only
    // inside the area given; on a scaled painter they leave the drawing to it.
    void glyphPicturesDrawAsQt()
    {
        QFont font(teplobeh::arialFontFamily());
        font.setPixelSize(13);
        const QRawFont raw = QRawFont::fromFont(font);
        GlyphTiles tiles(raw, QColor(20, 40, 200));
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(raw.glyphIndexesForString(QStringLiteral("147,25 -0.9")));
        QList<QPointF> positions;
        qreal x = 0;
        for (const QPointF& advance : raw.advancesForGlyphIndexes(run.glyphIndexes())) {
            positions.append(QPointF(x, raw.ascent()));
            x += advance.x();
        }
        run.setPositions(positions);
        const QRect clip(0, 0, 60, 30);
        for (qreal fraction = 0; fraction < 1; fraction += 0.0625) {
            const QPointF origin(2 + fraction, 1 + fraction / 2);
            QImage byQt(80, 30, QImage::Format_RGB32);
            byQt.fill(kBehind);
            QImage byPictures = byQt;
            {
                QPainter painter(&byQt);
                painter.setClipRect(clip);
                painter.setPen(QColor(20, 40, 200));
                painter.drawGlyphRun(origin, run);
            }
            {
                QPainter painter(&byPictures);
                QVERIFY(tiles.draw(painter, origin, run, clip));
            }
            QVERIFY2(byQt == byPictures, qPrintable(QString::number(fraction)));
        }
        QImage scaled(80, 30, QImage::Format_RGB32);
        QPainter painter(&scaled);
        painter.scale(2, 2);
        QVERIFY(!tiles.draw(painter, QPointF(0, 0), run, clip));
    }

    // What it cannot place itself QLabel draws: a second line, a character the font lacks,
    // trailing spaces, a disabled label; and a new font is measured anew.
    void leavesTheRestToQLabel()
    {
        Pair pair(teplobeh::narrowFontFamily(), 21, Qt::AlignTop | Qt::AlignRight);
        const QString others[] = {QStringLiteral("1\n2"), QString::fromUtf8("3,60 \xe6\xb0\xb4"), QStringLiteral("17 ")};
        for (const QString& text : others) {
            pair.setText(text);
            QVERIFY2(!pair.readout.drawsTextItself(), qPrintable(text));
            QVERIFY2(pair.same(), qPrintable(text));
        }

        pair.setText(QStringLiteral("3,60"));
        QVERIFY(pair.readout.drawsTextItself());
        pair.label.setEnabled(false);
        pair.readout.setEnabled(false);
        QVERIFY(!pair.readout.drawsTextItself());
        QVERIFY(pair.same());
        pair.label.setEnabled(true);
        pair.readout.setEnabled(true);

        QFont larger = pair.label.font();
        larger.setPixelSize(16);
        pair.label.setFont(larger);
        pair.readout.setFont(larger);
        QVERIFY(pair.readout.drawsTextItself());
        QVERIFY(pair.same());
    }
};

QTEST_MAIN(ReadoutLabelTest)
#include "ReadoutLabelTest.moc"
