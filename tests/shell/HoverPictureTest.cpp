// HoverPictureButton driven by synthetic pointer events on a real (off-screen) window.

#include "shell/widgets/HoverPictureButton.h"

#include <QtTest>

using namespace teplobeh;

using teplobeh::Picture;

namespace {

// Each enter and leave as "+name" or "-name", in the order they were raised.
struct HoverLog {
    QStringList events;
    void watch(HoverPictureButton* button)
    {
        QObject::connect(button, &HoverPictureButton::pointerEntered, button,
                         [this, button] { events << QLatin1Char('+') + button->objectName(); });
        QObject::connect(button, &HoverPictureButton::pointerLeft, button,
                         [this, button] { events << QLatin1Char('-') + button->objectName(); });
    }
    QStringList take() { return std::exchange(events, {}); }
};

// A window with three hover buttons: `a` and the disabled `b` with pictures, `bare` without
// any, and a plain widget laid over the right half of `a`.
struct Scene {
    const Picture normal = Picture::fromResource(QStringLiteral("Kom"));
    const Picture hover = Picture::fromResource(QStringLiteral("KomCer"));
    QWidget window;
    HoverPictureButton* a = make("a", {10, 10, 100, 50});
    HoverPictureButton* b = make("b", {150, 10, 100, 50});
    HoverPictureButton* bare = make("bare", {150, 120, 100, 50});
    QWidget* cover = new QWidget(&window);

    Scene()
    {
        window.resize(300, 200);
        a->setPictures(normal, hover);
        b->setPictures(normal, hover);
        b->setEnabled(false);
        cover->setGeometry(60, 10, 50, 50);  // created last, so it lies above `a`
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Qt drops a move to where the pointer already is; start every scene from a corner
        // reached by a real move.
        QTest::mouseMove(&window, {299, 198});
        QTest::mouseMove(&window, {299, 199});
    }

    HoverPictureButton* make(const char* name, QRect geometry)
    {
        auto* button = new HoverPictureButton(&window);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoSize(false);  // the pictures are smaller than the places
        button->setGeometry(geometry);
        return button;
    }

    bool shows(const HoverPictureButton* button, const Picture& picture) const
    {
        return button->picture() && button->picture()->image().cacheKey() == picture.image().cacheKey();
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
        QVERIFY(s.shows(s.a, s.normal));
        QTest::mouseMove(&s.window, {5, 100});
        QTest::mouseMove(&s.window, {20, 20});
        QVERIFY(s.a->isHighlighted());
        QVERIFY(s.shows(s.a, s.hover));
        QTest::mouseMove(&s.window, {30, 30});   // moving within raises nothing more
        QTest::mouseMove(&s.window, {5, 100});
        QVERIFY(!s.a->isHighlighted());
        QVERIFY(s.shows(s.a, s.normal));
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
        QVERIFY(!s.a->isHighlighted());
        QVERIFY(s.b->isHighlighted());
        QVERIFY(s.shows(s.b, s.hover));
        QTest::mouseMove(&s.window, {20, 20});
        QVERIFY(s.shows(s.b, s.normal));
        QCOMPARE(log.take(), (QStringList{"+a", "-a", "+b", "-b", "+a"}));
    }

    void overlappingWidgetTakesThePointer()
    {
        Scene s;
        HoverLog log;
        log.watch(s.a);
        QTest::mouseMove(&s.window, {20, 20});
        QTest::mouseMove(&s.window, {70, 20});   // over the cover, which lies above `a`
        QVERIFY(!s.a->isHighlighted());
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
        QVERIFY(s.shows(s.a, s.hover));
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

    // Without pictures the button stays a plain picture control: the pointer lights it up and
    // is reported, but no picture appears and its size stays. Pictures given later follow the
    // pointer at once.
    void buttonWithoutPicturesOnlyReports()
    {
        Scene s;
        HoverLog log;
        log.watch(s.bare);
        s.bare->setAutoSize(true);
        QTest::mouseMove(&s.window, {160, 130});
        QVERIFY(s.bare->isHighlighted());
        QVERIFY(!s.bare->picture());
        s.bare->repaint();
        QTest::mouseMove(&s.window, {5, 100});
        QVERIFY(!s.bare->isHighlighted());
        QVERIFY(!s.bare->picture());
        QCOMPARE(s.bare->geometry(), QRect(150, 120, 100, 50));
        QCOMPARE(log.take(), (QStringList{"+bare", "-bare"}));

        QTest::mouseMove(&s.window, {160, 130});
        s.bare->setPictures(s.normal, s.hover);
        QVERIFY(s.shows(s.bare, s.hover));
        QCOMPARE(s.bare->size(), s.hover.size());
        QTest::mouseMove(&s.window, {5, 100});
        QVERIFY(s.shows(s.bare, s.normal));
    }

    void leavingTheWindowIsALeave()
    {
        Scene s;
        HoverLog log;
        log.watch(s.a);
        QTest::mouseMove(&s.window, {20, 20});
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(s.window.windowHandle(), &leave);
        QVERIFY(!s.a->isHighlighted());
        QVERIFY(s.shows(s.a, s.normal));
        QCOMPARE(log.take(), (QStringList{"+a", "-a"}));
    }
};

QTEST_MAIN(HoverPictureTest)
#include "HoverPictureTest.moc"
