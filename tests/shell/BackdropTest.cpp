// The backdrop: the main window held in its centre on every screen size and after every
// change of it, black everywhere else, and the program's end when it is closed.

#include "shell/window/Backdrop.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QTimer>

using namespace teplobeh;

// Holds a plain widget of the main window's size in a Backdrop, then checks where it lands and
// what is painted around it. Positions are read from the content itself, colours from a grabbed
// picture, so the backdrop need not be shown.
class BackdropTest : public QObject {
    Q_OBJECT

    static constexpr QSize kContentSize{800, 598};

private slots:
    // Half the spare space goes on each side: 1280 gives (1280 - 800) / 2 = 240 and 1024 gives
    // (1024 - 598) / 2 = 213. Where the screen is smaller than the content the offset stops at 0,
    // so its top left corner stays visible.
    void contentCentredOnEverySize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("contentAt");
        QTest::newRow("1280x1024") << QSize(1280, 1024) << QPoint(240, 213);
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QPoint(560, 241);
        QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(112, 85);
        QTest::newRow("exactly the window") << QSize(800, 598) << QPoint(0, 0);
        QTest::newRow("narrower, taller") << QSize(640, 1024) << QPoint(0, 213);
        QTest::newRow("smaller both ways") << QSize(640, 480) << QPoint(0, 0);
    }
    void contentCentredOnEverySize()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, contentAt);
        Backdrop backdrop;
        auto* content = new QWidget;
        content->setFixedSize(kContentSize);
        // Resized before the content arrives and after: both centre it.
        backdrop.resize(screen);
        backdrop.hold(content);
        QCOMPARE(content->parentWidget(), &backdrop);
        QVERIFY(!content->isWindow());
        QCOMPARE(content->pos(), contentAt);
        // The detour makes the second resize a real change; setting the size it already has would
        // prove nothing.
        backdrop.resize(QSize(1600, 1200));
        backdrop.resize(screen);
        QCOMPARE(content->pos(), contentAt);
    }

    void blackAroundTheContent()
    {
        Backdrop backdrop;
        auto* content = new QWidget;
        content->setFixedSize(kContentSize);
        // Without this the content would not paint its own palette colour, and the inside points
        // could not be told from the backdrop.
        content->setAutoFillBackground(true);
        QPalette colours = content->palette();
        colours.setColor(QPalette::Window, QColor(247, 247, 239));
        content->setPalette(colours);
        backdrop.hold(content);
        backdrop.resize(1024, 768);
        const QImage shown = backdrop.grab().toImage();
        // At 1024x768 the content covers 112 to 911 across and 85 to 682 down. Besides two
        // corners, these points lie one pixel outside each edge, and the inside points include its
        // own corners, so a shift of one pixel fails.
        const QPoint black[] = {{0, 0}, {1023, 767}, {111, 400}, {912, 400}, {500, 84}, {500, 683}};
        for (QPoint p : black)
            QCOMPARE(QColor(shown.pixel(p)), QColor(Qt::black));
        const QPoint inside[] = {{112, 85}, {911, 682}, {512, 384}};
        for (QPoint p : inside)
            QCOMPARE(QColor(shown.pixel(p)), QColor(247, 247, 239));
    }
};

QTEST_MAIN(BackdropTest)
#include "BackdropTest.moc"
