// The real main window, off-screen, driven through its controls: its four states, the
// track-bar rules, Reset, and whole cycles ticked through the timer's slot.

#include "MainWindowTestSupport.h"

#include "shell/widgets/ShapeControl.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRawFont>
#include <QScreen>
#include <QSlider>
#include <QPainter>
#include <QPaintEvent>

using namespace teplobeh;

using teplobeh::CycleModel;
using teplobeh::CycleParameters;
using namespace window_test;

namespace {

// Counts the paint events a control gets and the region they cover.
struct RepaintWatch : QObject {
    explicit RepaintWatch(QWidget* control) { control->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++events;
        }
        return false;
    }
    QRegion painted;
    int events = 0;
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    const MainWindowControls& c() const { return window->controls(); }
    const teplobeh::DiagramLayer& diagram() const { return diagramOf(*window); }

    // The program draws with the faces it carries and nothing else (no system font stands in
    // for a missing glyph), so every character a label or a button shows must be in its face.
    QStringList textsMissingFromTheirFaces() const
    {
        QStringList missing;
        const auto check = [&missing](const QWidget* control, const QString& text) {
            const QRawFont face = QRawFont::fromFont(control->font());
            for (const char32_t character : text.toUcs4()) {
                if (!face.supportsCharacter(character))
                    missing << QStringLiteral("%1: U+%2 in \"%3\"")
                                   .arg(control->objectName())
                                   .arg(character, 4, 16, QLatin1Char('0'))
                                   .arg(text);
            }
        };
        for (const QLabel* label : window->findChildren<QLabel*>())
            check(label, label->text());
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            check(button, button->text());
        return missing;
    }

    void checkApparatusAtRest()
    {
        QCOMPARE(valves(*window), QStringLiteral("101000"));
        QCOMPARE(c().piston->x(), 131);
    }

private slots:
    void init() { window = std::make_unique<MainWindow>(); }
    void cleanup() { window.reset(); }

    void stateTableThroughAWholeCycle()
    {
        checkState(*window, State::Ready);
        c().startButton->click();
        checkState(*window, State::Running);
        c().pauseButton->click();
        checkState(*window, State::Paused);
        c().pauseButton->click();
        checkState(*window, State::Running);
        QCOMPARE(runToEnd(*window), kDefaultCycleTicks);
        checkState(*window, State::Finished);
        QCOMPARE(c().heatFromHeater->text(), QStringLiteral("499,07 J"));
        QCOMPARE(c().heatToCooler->text(), QStringLiteral("207,94 J"));
        QCOMPARE(c().efficiency->text(), QStringLiteral("58,33 %"));
        QCOMPARE(c().temperatureReadout->text(), QStringLiteral("1200"));
        QCOMPARE(c().volumeReadout->text(), QStringLiteral("0,10"));
        QCOMPARE(c().workReadout->text(), QStringLiteral("288"));
        checkApparatusAtRest();
        QVERIFY(!c().movingGas->isHidden());
        QCOMPARE(c().movingGas->width(), 1);
        QCOMPARE(diagram().keyColour(), teplobeh::kDiagramBlue);

        // Finished: a change of T2 or V2 keeps the results and the end picture, a change of T1
        // only the results; START begins afresh.
        c().coolerTemperature->setValue(600);
        c().largestVolume->setValue(300);
        QCOMPARE(c().efficiency->text(), QStringLiteral("58,33 %"));
        QCOMPARE(diagram().keyColour(), teplobeh::kDiagramBlue);
        c().heaterTemperature->setValue(1000);
        QCOMPARE(c().efficiency->text(), QStringLiteral("58,33 %"));
        QCOMPARE(c().temperatureReadout->text(), QStringLiteral("1000"));
        QCOMPARE(c().pressureReadout->text(), QStringLiteral("3,00"));
        QCOMPARE(diagram().keyColour(), teplobeh::kDiagramWhite);
        c().startButton->click();
        checkState(*window, State::Running);
        QCOMPARE(c().heatFromHeater->text(), QStringLiteral("? J"));
        QCOMPARE(diagram().keyColour(), teplobeh::kDiagramWhite);
        c().resetButton->click();
        checkState(*window, State::Ready);
    }

    void everyTextIsInTheCarriedFaces()
    {
        QCOMPARE(textsMissingFromTheirFaces(), QStringList());
        c().startButton->click();
        tick(*window, 5);
        c().pauseButton->click();
        QCOMPARE(textsMissingFromTheirFaces(), QStringList());
        c().pauseButton->click();
        runToEnd(*window);
        QCOMPARE(textsMissingFromTheirFaces(), QStringList());
    }

    void resetFromEveryState_data()
    {
        QTest::addColumn<int>("ticks");     // -1: no START
        QTest::addColumn<bool>("paused");
        QTest::addColumn<State>("before");  // the state Reset is pressed in
        QTest::newRow("ready") << -1 << false << State::Ready;
        QTest::newRow("running, mid-expansion") << 20 << false << State::Running;
        QTest::newRow("paused") << 100 << true << State::Paused;
        QTest::newRow("finished") << 10000 << false << State::Finished;
    }
    void resetFromEveryState()
    {
        QFETCH(int, ticks);
        QFETCH(bool, paused);
        QFETCH(State, before);
        c().largestVolume->setValue(250);
        if (ticks >= 0) {
            c().startButton->click();
            tick(*window, ticks);
            if (paused)
                c().pauseButton->click();
        }
        checkState(*window, before);
        c().resetButton->click();
        checkState(*window, State::Ready);
        checkApparatusAtRest();
        QVERIFY(c().movingGas->isHidden());
        QCOMPARE(c().largestVolume->value(), 400);
        QCOMPARE(c().v2MarkCylinder->x(), 377);
        QCOMPARE(c().v2MarkDiagram->x(), 377);
        QCOMPARE(c().largestVolumeText->text(), QStringLiteral("0,40 dm"));
        QCOMPARE(c().temperatureReadout->text(), QStringLiteral("1200"));
        QCOMPARE(c().pressureReadout->text(), QStringLiteral("3,60"));
        QCOMPARE(c().volumeReadout->text(), QStringLiteral("0,10"));
        QCOMPARE(c().workReadout->text(), QStringLiteral("0"));
        QCOMPARE(c().heatFromHeater->text() + c().heatToCooler->text() + c().efficiency->text(),
                 QStringLiteral("? J? J? %"));
        QCOMPARE(diagram().keyColour(), teplobeh::kDiagramWhite);
        QCOMPARE(diagram().raster().pixel(123, 83), teplobeh::kDiagramBlack);  // the starting dot
        // Abandoned: the next START runs a whole new cycle, showing "Pauza".
        c().startButton->click();
        QCOMPARE(c().pauseButton->text(), QStringLiteral("Pauza"));
        QCOMPARE(runToEnd(*window), kDefaultCycleTicks);
    }

    // The bars already stand at the defaults, so none of them reports a change: Reset shows
    // T1's starting values and dot by itself, and leaves what only a moving bar rewrites (the
    // chosen T2 and V2, whose layout text "0,40 dm" keeps its comma in every locale).
    void resetWithBarsAtTheDefaults()
    {
        c().startButton->click();
        runToEnd(*window);
        QSignalSpy t1(c().heaterTemperature, &QSlider::valueChanged);
        QSignalSpy t2(c().coolerTemperature, &QSlider::valueChanged);
        QSignalSpy v2(c().largestVolume, &QSlider::valueChanged);
        for (QLabel* label : {c().coolerTemperatureText, c().largestVolumeText})
            label->setText(QStringLiteral("untouched"));
        // The finished cycle already shows the defaults; make a refresh visible.
        for (QLabel* label : {c().heaterTemperatureText, c().temperatureReadout, c().pressureReadout})
            label->setText(QStringLiteral("stale"));
        c().resetButton->click();
        QCOMPARE(t1.count() + t2.count() + v2.count(), 0);
        QCOMPARE(c().coolerTemperatureText->text(), QStringLiteral("untouched"));
        QCOMPARE(c().largestVolumeText->text(), QStringLiteral("untouched"));
        QCOMPARE(c().heaterTemperatureText->text(), QStringLiteral("1200 K"));
        QCOMPARE(c().temperatureReadout->text(), QStringLiteral("1200"));
        QCOMPARE(c().pressureReadout->text(), QStringLiteral("3,60"));
        QCOMPARE(diagram().keyColour(), teplobeh::kDiagramWhite);
        QCOMPARE(diagram().raster().pixel(123, 83), teplobeh::kDiagramBlack);
    }

    void handlerRunsInsideSetValue()
    {
        QSlider* t1 = c().heaterTemperature;
        t1->setValue(700);
        // No event processing in between: the handler has already run.
        QCOMPARE(c().heaterTemperatureText->text(), QStringLiteral("700 K"));
        QCOMPARE(c().temperatureReadout->text(), QStringLiteral("700"));
        QCOMPARE(c().pressureReadout->text(), QStringLiteral("2,10"));
        QSignalSpy spy(t1, &QSlider::valueChanged);
        t1->setValue(700);
        QCOMPARE(spy.count(), 0);
        c().heaterTemperatureText->setText(QStringLiteral("x"));
        t1->setValue(700);
        QCOMPARE(c().heaterTemperatureText->text(), QStringLiteral("x"));
    }

    void snappingAndCoupling_data()
    {
        QTest::addColumn<int>("T1");        // set first
        QTest::addColumn<int>("T2");        // set second
        QTest::addColumn<QString>("bar");   // then this bar
        QTest::addColumn<int>("value");     // to this value
        QTest::addColumn<int>("wantT1");
        QTest::addColumn<int>("wantT2");
        QTest::newRow("T1 onto T2") << 1200 << 500 << "heaterTemperature" << 500 << 520 << 500;
        QTest::newRow("T1 below T2") << 1000 << 800 << "heaterTemperature" << 600 << 820 << 800;
        QTest::newRow("T1 off the grid") << 1200 << 500 << "heaterTemperature" << 1195 << 1180 << 500;
        QTest::newRow("T2 onto T1") << 1000 << 500 << "coolerTemperature" << 1000 << 1000 << 980;
        QTest::newRow("T2 above T1") << 800 << 500 << "coolerTemperature" << 1200 << 800 << 780;
        QTest::newRow("T2 off the grid") << 1200 << 500 << "coolerTemperature" << 1010 << 1200 << 1000;
    }
    void snappingAndCoupling()
    {
        QFETCH(int, T1);
        QFETCH(int, T2);
        QFETCH(QString, bar);
        QFETCH(int, value);
        QFETCH(int, wantT1);
        QFETCH(int, wantT2);
        c().heaterTemperature->setValue(T1);
        c().coolerTemperature->setValue(T2);
        QSlider* const moved = bar == QLatin1String("heaterTemperature") ? c().heaterTemperature : c().coolerTemperature;
        moved->setValue(value);
        QCOMPARE(c().heaterTemperature->value(), wantT1);
        QCOMPARE(c().coolerTemperature->value(), wantT2);
        QCOMPARE(window->session().parameters().T1, wantT1);
        QCOMPARE(window->session().parameters().T2, wantT2);
        QCOMPARE(c().heaterTemperatureText->text(), QStringLiteral("%1 K").arg(wantT1));
        QCOMPARE(c().coolerTemperatureText->text(), QStringLiteral("%1 K").arg(wantT2));
        QCOMPARE(c().temperatureReadout->text(), QString::number(wantT1));
    }

    void v2BarMovesTheMarks()
    {
        for (auto [position, left, label] : {std::tuple{350, 336, "0,35 dm"}, std::tuple{101, 131, "0,10 dm"}}) {
            c().largestVolume->setValue(position);
            QCOMPARE(c().v2MarkCylinder->x(), left);
            QCOMPARE(c().v2MarkDiagram->x(), left);
            QCOMPARE(c().largestVolumeText->text(), QString::fromUtf8(label));
            QCOMPARE(window->session().parameters().V2Position, position);
        }
    }

    void startAndFirstTickOnTheCylinder()
    {
        c().startButton->click();
        QCOMPARE(valves(*window), QStringLiteral("000000"));  // no bar until the first tick
        window->advanceCycle();
        QCOMPARE(valves(*window), QStringLiteral("011010"));  // heater open, heat flows in
        QCOMPARE(c().piston->x(), 131);
        QVERIFY(!c().movingGas->isHidden());
        QCOMPARE(c().movingGas->geometry(), QRect(131, 485, 1, 78));
    }

    void pauseAndContinueLoseNoTick()
    {
        // Real timer events: a pause in the middle must not change the number of ticks.
        int ticks = 0;
        connect(&window->cycleTimer(), &QTimer::timeout, this, [&] { ++ticks; });
        c().startButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 40, 5000);
        c().pauseButton->click();
        const int atPause = ticks;
        const QString volume = c().volumeReadout->text();
        QTest::qWait(100);
        QCOMPARE(ticks, atPause);
        QCOMPARE(c().volumeReadout->text(), volume);
        c().pauseButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->cycleTimer().isActive(), 10000);
        QCOMPARE(ticks, kDefaultCycleTicks);
        checkState(*window, State::Finished);
    }

    void speedChangeWhilePausedActsFromTheNextTick()
    {
        constexpr int before = 10;
        c().startButton->click();
        QCOMPARE(tick(*window, before), before);
        c().pauseButton->click();
        c().animationSpeed->setValue(0);
        checkState(*window, State::Paused);
        c().pauseButton->click();
        const int rest = runToEnd(*window);

        // The same cycle on a model of its own, slowed down after the same tick.
        CycleParameters params;
        CycleModel reference(params);
        reference.startCycle();
        int expected = 0;
        for (bool done = false; !done; ++expected) {
            if (expected == before)
                params.applySpeedLevel(0);
            done = reference.tick().cycleFinished;
        }
        QCOMPARE(before + rest, expected);
        QVERIFY(expected > kDefaultCycleTicks);
    }

    void aTickRepaintsOnlyWhatItChanged()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        c().startButton->click();
        tick(*window, 20);
        QCoreApplication::processEvents();

        RepaintWatch watch(c().diagramLayer);
        window->advanceCycle();
        QCoreApplication::processEvents();
        const QRegion painted = watch.painted;
        // The moving piston and gas repaint what lies below them; above the cylinder only the
        // new strip and the new piece of the curve may be painted.
        const QRect diagramPart(0, 0, 450, 455);
        const QRect area = (painted & diagramPart).boundingRect();
        QVERIFY2(!area.isEmpty() && area.width() < 30,
                 qPrintable(QStringLiteral("%1 x %2").arg(area.width()).arg(area.height())));
    }

    // Repainted a tick's changes at a time, the whole window looks as it does painted anew, at
    // every stage of a cycle and at its end: what the piston and the gas leave behind included,
    // and also where a control lies over what a tick changes (a frame over the curve's path).
    void ticksPaintWhatQtWouldPaint()
    {
        ShapeControl frame(window.get());
        frame.setFill(std::nullopt);
        frame.setPen(ShapeControl::Pen::Dashed, Qt::red);
        frame.setGeometry(c().diagramLayer->geometry().adjusted(150, 100, -240, -150));
        frame.show();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        c().startButton->click();
        QCoreApplication::processEvents();
        const auto onScreen = [&] {
            return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        // Every control painted anew by its own paint event.
        const auto byQt = [&] { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        // A disabled track bar's scale comes out a shade lighter in a grab than on the screen,
        // whoever paints the rest; the track bars are left out of the comparison.
        const auto withoutTrackBars = [&](QImage image) {
            QPainter blank(&image);
            for (const QSlider* bar : window->findChildren<QSlider*>())
                blank.fillRect(bar->geometry(), Qt::black);
            return image;
        };
        int ticks = 0;
        int compared = 0;
        QList<int> differing;
        while (window->cycleTimer().isActive() && ticks < 2 * kDefaultCycleTicks) {
            window->advanceCycle();
            QCoreApplication::processEvents();
            ++ticks;
            if (ticks % 20 != 0 && window->cycleTimer().isActive())
                continue;
            // Paused, so that no tick comes between the two pictures.
            const bool running = window->cycleTimer().isActive();
            if (running)
                window->togglePause();
            QTest::qWait(30);
            const QImage shown = withoutTrackBars(onScreen());
            if (shown != withoutTrackBars(byQt()))
                differing.append(ticks);
            ++compared;
            if (running)
                window->togglePause();
            QCoreApplication::processEvents();  // the pause button shows its caption again
        }
        QCOMPARE(window->session().state(), teplobeh::CycleSession::State::Finished);
        QVERIFY(compared > 10);
        QCOMPARE(differing, QList<int>());
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
