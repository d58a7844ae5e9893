// The real main window, off-screen, under the keyboard and the mouse: the tab order and where
// the focus goes, the commentary buttons and their hover pictures, and closing the window.

#include "shell/commentary/Commentary.h"
#include "MainWindowTestSupport.h"

#include <QProcess>

using namespace teplobeh;

using namespace window_test;

class MainWindowInteractionTest : public QObject {
    Q_OBJECT

    RecordingPictures pictures;
    std::unique_ptr<MainWindow> window;

    const MainWindowControls& c() const { return window->controls(); }

    void showActive()
    {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void clickAt(QPoint at)
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    }

private slots:
    void init() { window = std::make_unique<MainWindow>(nullptr, pictures.source()); }
    void cleanup() { window.reset(); }

    void tabOrderAndFirstFocus()
    {
        showActive();
        QCOMPARE(QApplication::focusWidget(), c().heaterTemperature);
        QStringList chain;
        QWidget* w = c().heaterTemperature;
        for (int i = 0; i < 7; ++i) {
            chain << w->objectName();
            do
                w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus);
        }
        QCOMPARE(chain, (QStringList{"heaterTemperature", "coolerTemperature", "startButton", "largestVolume",
                                     "pauseButton", "resetButton", "animationSpeed"}));
        // The arrow keys move the heater temperature at once, by one grid step.
        QTest::keyClick(window->windowHandle(), Qt::Key_Left);
        QCOMPARE(c().heaterTemperature->value(), 1180);
        QCOMPARE(c().heaterTemperatureText->text(), QStringLiteral("1180 K"));
    }

    // Keys pressed while a cycle runs must not land on Reset: START hands the focus to the
    // pause button, and the end of the cycle hands it back to START.
    void focusFollowsTheCommands()
    {
        showActive();
        QCOMPARE(QApplication::focusWidget(), c().heaterTemperature);
        c().startButton->click();
        QCOMPARE(QApplication::focusWidget(), c().pauseButton);
        QTest::keyClick(window->windowHandle(), Qt::Key_Space);
        checkState(*window, State::Paused);
        QTest::keyClick(window->windowHandle(), Qt::Key_Space);
        checkState(*window, State::Running);
        QCOMPARE(runToEnd(*window), kDefaultCycleTicks);
        QCOMPARE(QApplication::focusWidget(), c().startButton);
        QTest::keyClick(window->windowHandle(), Qt::Key_Space);
        checkState(*window, State::Running);
    }

    void hoverSwapsTheCommentaryPictures()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        HoverPictureButton* play = c().commentaryPlay;
        HoverPictureButton* stop = c().commentaryStop;
        // Qt drops a move to where the pointer already is: start from a real move.
        QTest::mouseMove(window.get(), {600, 590});
        QTest::mouseMove(window.get(), {600, 591});
        QTest::mouseMove(window.get(), {210, 30});
        QVERIFY(play->isHighlighted());
        QCOMPARE(play->geometry(), QRect(208, 16, 94, 26));  // the red picture is a pixel lower
        QVERIFY(pictures.shows(play, "KomCer"));
        QTest::mouseMove(window.get(), {330, 30});   // straight onto the stop button
        QVERIFY(!play->isHighlighted());
        QCOMPARE(play->geometry(), QRect(208, 16, 94, 27));
        QVERIFY(pictures.shows(play, "Kom"));
        QVERIFY(stop->isHighlighted());
        QCOMPARE(stop->geometry(), QRect(328, 16, 25, 26));
        QVERIFY(pictures.shows(stop, "KomCerNop"));
        // Works in every state, disabled controls around or not.
        c().startButton->click();
        QTest::mouseMove(window.get(), {600, 590});
        QVERIFY(!stop->isHighlighted());
        QCOMPARE(stop->geometry(), QRect(328, 16, 25, 27));
        QVERIFY(pictures.shows(stop, "KomNop"));
    }

    void closeEndsTheProcessWithStatusZero_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close request") << "close";
        QTest::newRow("close box") << "closebox";
        QTest::newRow("the backdrop's close") << "backdrop";
    }
    void closeEndsTheProcessWithStatusZero()
    {
        QFETCH(QString, how);
        QProcess child;
        child.start(QStringLiteral(TEPLOBEH_CLOSE_HELPER), {how});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QByteArray said = child.readAllStandardOutput();
        QVERIFY2(said.contains("asked to close"), "the helper never got to the close");
        QVERIFY2(!said.contains("returned"), "the event loop went on after the close");
    }
};

QTEST_MAIN(MainWindowInteractionTest)
#include "MainWindowInteractionTest.moc"
