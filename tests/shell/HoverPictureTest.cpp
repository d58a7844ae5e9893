// TImage2 driven by synthetic pointer events on a real (off-screen) window.

#include "Obrazky.h"

#include <QtTest>

namespace {

// Each enter and leave as "+name" or "-name", in the order they were raised.
struct HoverLog {
    QStringList events;
    void watch(TImage2* image)
    {
        image->OnMouseEnter = [this, image](QObject* sender) {
            QCOMPARE(sender, image);
            events << QLatin1Char('+') + sender->objectName();
        };
        image->OnMouseLeave = [this, image](QObject* sender) {
            QCOMPARE(sender, image);
            events << QLatin1Char('-') + sender->objectName();
        };
    }
    QStringList take() { return std::exchange(events, {}); }
};

// A window with two hover pictures, the second one disabled, and a plain widget laid over the
// right half of the first one.
struct Scene {
    QWidget window;
    TImage2* a = new TImage2(&window);
    TImage2* b = new TImage2(&window);
    QWidget* cover = new QWidget(&window);

    Scene()
    {
        window.resize(300, 200);
        a->setObjectName(QStringLiteral("a"));
        b->setObjectName(QStringLiteral("b"));
        a->setGeometry(10, 10, 100, 50);
        b->setGeometry(150, 10, 100, 50);
        b->setEnabled(false);
        cover->setGeometry(60, 10, 50, 50);  // created last, so it lies above `a`
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Qt drops a move to where the pointer already is; start every scene from a corner
        // reached by a real move.
        QTest::mouseMove(&window, {299, 198});
        QTest::mouseMove(&window, {299, 199});
    }
};

} // namespace

class HoverPictureTest : public QObject {
    Q_OBJECT

private slots:
    void enterOnceLeaveOnce()
    {
        Scene s;
        HoverLog log;
        log.watch(s.a);
        log.watch(s.b);
        QTest::mouseMove(&s.window, {5, 100});
        QTest::mouseMove(&s.window, {20, 20});
        QTest::mouseMove(&s.window, {30, 30});   // moving within raises nothing more
        QTest::mouseMove(&s.window, {5, 100});
        QCOMPARE(log.take(), (QStringList{"+a", "-a"}));
    }

    void leaveBeforeEnterAndDisabledStillReports()
    {
        Scene s;
        HoverLog log;
        log.watch(s.a);
        log.watch(s.b);
        QTest::mouseMove(&s.window, {20, 20});
        // From `a` straight onto the disabled `b`: the rectangles touch nowhere, so move in
        // one jump.
        QTest::mouseMove(&s.window, {160, 20});
        QTest::mouseMove(&s.window, {20, 20});
        QCOMPARE(log.take(), (QStringList{"+a", "-a", "+b", "-b", "+a"}));
    }

    void overlappingWidgetTakesThePointer()
    {
        Scene s;
        HoverLog log;
        log.watch(s.a);
        QTest::mouseMove(&s.window, {20, 20});
        QTest::mouseMove(&s.window, {70, 20});   // over the cover, which lies above `a`
        QTest::mouseMove(&s.window, {20, 20});
        QCOMPARE(log.take(), (QStringList{"+a", "-a", "+a"}));
    }

    void clickRaisesOnlyTheClick()
    {
        Scene s;
        HoverLog log;
        log.watch(s.a);
        QSignalSpy clicks(s.a, &PictureControl::clicked);
        QTest::mouseMove(&s.window, {20, 20});
        // Through the window, as a real click arrives, not straight to the widget.
        QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, {20, 20});
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(log.take(), QStringList{"+a"});
    }

    // A held button keeps the pointer with the control it went down on; the control it is
    // released over hears of the pointer from then on.
    void heldButtonCapturesThePointer()
    {
        Scene s;
        HoverLog log;
        log.watch(s.a);
        log.watch(s.b);
        QWindow* window = s.window.windowHandle();
        QTest::mouseMove(window, {20, 20});
        QTest::mousePress(window, Qt::LeftButton, {}, {20, 20});
        QTest::mouseMove(window, {160, 20});
        QTest::mouseMove(window, {170, 30});
        QCOMPARE(log.take(), (QStringList{"+a", "-a"}));
        QTest::mouseRelease(window, Qt::LeftButton, {}, {170, 30});
        QCOMPARE(log.take(), QStringList{"+b"});
    }

    void emptyHandlersAreIgnored()
    {
        Scene s;
        QTest::mouseMove(&s.window, {20, 20});
        QTest::mouseMove(&s.window, {160, 20});
        QTest::mouseMove(&s.window, {5, 100});
        // Nothing to observe but that no empty handler was called.
    }

    void leavingTheWindowIsALeave()
    {
        Scene s;
        HoverLog log;
        log.watch(s.a);
        QTest::mouseMove(&s.window, {20, 20});
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(s.window.windowHandle(), &leave);
        QCOMPARE(log.take(), (QStringList{"+a", "-a"}));
    }
};

QTEST_MAIN(HoverPictureTest)
#include "HoverPictureTest.moc"
