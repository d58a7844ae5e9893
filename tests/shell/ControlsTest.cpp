// How the window's own controls draw: shapes, transparent bitmaps, opaque JPEGs, auto-size.

#include "shell/widgets/PictureControl.h"
#include "shell/widgets/ShapeControl.h"
#include "shell/pictures/Picture.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

using namespace teplobeh;

namespace {

// Finding it at a pixel therefore means that the control painted nothing there.
const QColor kBackground(0, 128, 0);  // a colour no picture contains

// The control drawn over a plain background of its parent.
QImage drawnOver(QWidget* control)
{
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette p = parent.palette();
    p.setColor(QPalette::Window, kBackground);
    parent.setPalette(p);
    control->setParent(&parent);
    control->move(0, 0);
    // The parent is exactly as large as the control, which sits at its origin, so image
    // coordinates are the control's own.
    parent.resize(control->size());
    const QImage image = parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The parent would delete its children on leaving this scope, but the control belongs to the
    // caller, often on its stack, so it must be detached first.
    control->setParent(nullptr);
    return image;
}

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void dashedMarkIsEighteenOnSixOff()
    {
        ShapeControl mark;
        mark.resize(1, 81);
        mark.setPen(ShapeControl::Pen::Dashed);
        const QImage image = drawnOver(&mark);
        // One period is 18 + 6 = 24 pixels: rows 0 to 17 are black, 18 to 23 show the background,
        // and 24 is black again. The 81 rows end inside the fourth dash, at 72 to 80.
        for (int y = 0; y < 81; ++y) {
            const bool dash = y % 24 < 18;
            QVERIFY2((image.pixelColor(0, y) == QColor(Qt::black)) == dash, qPrintable(QString::number(y)));
            if (!dash)
                QCOMPARE(image.pixelColor(0, y), kBackground);  // no fill between the dashes
        }
    }

    void filledShapesCoverTheirWholeRectangle()
    {
        ShapeControl gas;
        gas.resize(80, 78);
        gas.setFill(QColor(192, 192, 192));
        gas.setPen(ShapeControl::Pen::None);
        QImage image = drawnOver(&gas);
        // With no pen the fill alone must reach the last column and row, 79 and 77 for a size of
        // 80 x 78. A fill one pixel short would leave background there.
        for (QPoint at : {QPoint(0, 0), QPoint(79, 77), QPoint(40, 0), QPoint(79, 0)})
            QCOMPARE(image.pixelColor(at), QColor(192, 192, 192));

        ShapeControl valve;
        valve.resize(5, 25);
        // The pen is left at its default here; black fill must meet the edges without a gap.
        valve.setFill(QColor(Qt::black));
        image = drawnOver(&valve);
        for (QPoint at : {QPoint(0, 0), QPoint(4, 24), QPoint(2, 12)})
            QCOMPARE(image.pixelColor(at), QColor(Qt::black));
    }

    void transparentBitmapLeavesOutItsBottomLeftColour()
    {
        PictureControl piston;
        piston.setTransparent(true);
        piston.setPicture(teplobeh::Picture::fromResource(QStringLiteral("pist")));
        // No resize was called: the size comes from the picture, through auto-size.
        QCOMPARE(piston.size(), QSize(72, 81));
        const QImage image = drawnOver(&piston);
        // Row 80 is the last of 81, so this is the bottom-left pixel, whose colour is the one left
        // out. The next check finds it left out elsewhere too.
        QCOMPARE(image.pixelColor(0, 80), kBackground);    // a corner of the head is background
        QCOMPARE(image.pixelColor(60, 10), kBackground);   // above the rod
        QCOMPARE(image.pixelColor(2, 40), QColor(Qt::black));  // the head's frame
        QCOMPARE(image.pixelColor(50, 40), QColor(Qt::black)); // the rod

        // The same bitmap without the flag: the pixel that was background above now shows its own
        // colour.
        PictureControl opaque;
        opaque.setPicture(teplobeh::Picture::fromResource(QStringLiteral("pist")));
        QCOMPARE(drawnOver(&opaque).pixelColor(60, 10), QColor(247, 247, 239));
    }

    void jpegIsOpaqueWhateverItsFlag()
    {
        PictureControl title;
        title.setTransparent(true);
        const auto picture = teplobeh::Picture::fromResource(QStringLiteral("Image2"));
        title.setPicture(picture);
        const QImage image = drawnOver(&title);
        // pixel() compares the alpha as well. The drawn image is RGB32 and so fully opaque, which
        // means the picture's own pixel must be opaque too.
        QCOMPARE(image.pixel(0, 25), picture.image().pixel(0, 25));
        QCOMPARE(image.pixel(129, 0), picture.image().pixel(129, 0));
    }

    void autoSizeFollowsEveryNewPicture()
    {
        PictureControl button;
        button.move(208, 16);
        button.setPicture(teplobeh::Picture::fromResource(QStringLiteral("Kom")));
        // The position stays and only the size follows the picture. The next one is a row lower,
        // 26 instead of 27, so the control must shrink as well as grow.
        QCOMPARE(button.geometry(), QRect(208, 16, 94, 27));
        button.setPicture(teplobeh::Picture::fromResource(QStringLiteral("KomCer")));
        QCOMPARE(button.geometry(), QRect(208, 16, 94, 26));

        PictureControl fixed;
        // Must come before setPicture, which would otherwise resize the control to 94 x 27.
        fixed.setAutoSize(false);
        fixed.resize(450, 550);
        fixed.setPicture(teplobeh::Picture::fromResource(QStringLiteral("Kom")));
        QCOMPARE(fixed.size(), QSize(450, 550));
    }

    // A JPEG whose pixels cannot be decoded: the repaint survives, one error box is shown after
    // it, and later repaints leave the picture blank without another box.
    void undecodablePictureIsReportedOnce()
    {
        QFile file(QStringLiteral(":/pictures/Kom.jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        // Half of the file keeps the header, so the picture can be made and its size read; the
        // damage shows only when the pixels are decoded for painting.
        const auto broken = teplobeh::Picture::fromData(whole.left(whole.size() / 2), QStringLiteral("Kom"));

        int boxes = 0;
        QTimer closer;
        // Polls for a modal box, because the timer goes on firing while a box runs its own event
        // loop. Closing it at once keeps the test from hanging.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                ++boxes;
                box->close();
            }
        });
        closer.start(20);

        PictureControl button;
        button.setPicture(broken);
        QCOMPARE(button.size(), QSize(94, 27));  // the header was fine
        const QImage first = drawnOver(&button);
        QCOMPARE(first.pixelColor(10, 10), kBackground);
        // The box comes only once events are processed, so this waits for it instead of checking
        // at once.
        QTRY_COMPARE(boxes, 1);
        drawnOver(&button);
        // Long enough for about five ticks of the 20 ms timer, so a second box would be counted.
        QTest::qWait(100);
        QCOMPARE(boxes, 1);
    }
};

QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
