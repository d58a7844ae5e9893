// The projector mode on a laptop with a projector beside it (two offscreen screens,
// two-screens.json): the scale is worked out for the screen the window is on, one factor per
// screen, and the switch always changes what the user sees.
#include "shell/window/Backdrop.h"
#include "shell/window/MainWindow.h"
#include "shell/window/ProjectorMode.h"

#include <QScreen>
#include <QWindow>
#include <QtTest>

using namespace teplobeh;

class ProjectorModeTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheScreenItsWindowIsOn()
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        QScreen* laptop = screens[0];
        QScreen* projector = screens[1];
        const QSize content(800, 598);
        const auto fits = [&](QScreen* screen) {
            return ProjectorMode::fittingScale(screen->geometry().size() * screen->devicePixelRatio(), content);
        };
        const qreal onLaptop = fits(laptop);
        const qreal onProjector = fits(projector);

        Backdrop backdrop;
        backdrop.hold(new MainWindow);
        backdrop.winId();
        backdrop.windowHandle()->setScreen(laptop);
        ProjectorMode mode(&backdrop, content);
        connect(&mode, &ProjectorMode::scaleChanged, &backdrop, &Backdrop::followScale);
        backdrop.showBackdrop();

        mode.setOn(true);
        QCOMPARE(laptop->devicePixelRatio(), onLaptop);
        QCOMPARE(mode.factorOf(laptop), onLaptop);

        // Dragged across to the projector: scaled for it, and the laptop's screen as it was.
        backdrop.windowHandle()->setScreen(projector);
        QTRY_COMPARE(projector->devicePixelRatio(), onProjector);
        QCOMPARE(laptop->devicePixelRatio(), 1.0);
        QCOMPARE(mode.factorOf(laptop), 1.0);
        QTRY_COMPARE(backdrop.geometry(), projector->geometry());
        QVERIFY(backdrop.rect().contains(backdrop.content()->geometry()));

        // The switch changes what the user sees on the screen the window is on now.
        mode.toggle();
        QCOMPARE(projector->devicePixelRatio(), 1.0);
        mode.toggle();
        QCOMPARE(projector->devicePixelRatio(), onProjector);

        // Back to the laptop (the projector unplugged): the laptop's scale again.
        backdrop.windowHandle()->setScreen(laptop);
        QTRY_COMPARE(laptop->devicePixelRatio(), onLaptop);
        QCOMPARE(projector->devicePixelRatio(), 1.0);
        mode.setOn(false);
        QCOMPARE(laptop->devicePixelRatio(), 1.0);
    }
};

QTEST_MAIN(ProjectorModeTest)
#include "ProjectorModeTest.moc"
