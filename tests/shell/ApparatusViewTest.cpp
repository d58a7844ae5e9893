// The cylinder view driven by the real cycle model, with plain fakes for the window's controls.

#include "views/ApparatusView.h"
#include "model/CycleModel.h"
#include "views/StoredElement.h"

#include <QtTest>

using namespace teplobeh;

namespace {

using FakeElement = StoredElement;

// The cylinder's controls as the window's layout makes them.
struct Cylinder {
    // Each element starts with a left edge, a width and whether it is shown. The resting gas
    // begins at 52 with width 61, so it ends at 112, short of the V1 mark, until prepare()
    // stretches it.
    FakeElement restingGas{52, 61, true}, movingGas{240, 65, false}, piston{131, 72, true};
    FakeElement v1Mark{123, 1, true}, v2MarkCylinder{377, 1, true}, v2MarkDiagram{377, 1, true};
    FakeElement heaterClosed{47, 5, true}, heaterOpen{49, 25, false};
    FakeElement coolerClosed{47, 5, true}, coolerOpen{49, 25, false};
    FakeElement heatIn{40, 20, false}, heatOut{40, 20, false};
    // Declared after the elements because members are built in declaration order and the view is
    // given their addresses. What it does to an element is then read straight from that element's
    // fields.
    ApparatusView view{ApparatusElements{
        .restingGas = &restingGas, .movingGas = &movingGas, .piston = &piston, .v1Mark = &v1Mark,
        .v2MarkCylinder = &v2MarkCylinder, .v2MarkDiagram = &v2MarkDiagram,
        .heaterClosed = &heaterClosed, .heaterOpen = &heaterOpen,
        .coolerClosed = &coolerClosed, .coolerOpen = &coolerOpen,
        .heatInArrow = &heatIn, .heatOutArrow = &heatOut}};

    // Heater valve closed, open, cooler valve closed, open, heat-in and heat-out arrow as 0/1.
    QString valves() const
    {
        // One string holds all six states, so a single comparison catches a bar or arrow left
        // showing from the previous state, and a failure prints the whole pattern.
        QString s;
        for (const FakeElement* e : {&heaterClosed, &heaterOpen, &coolerClosed, &coolerOpen, &heatIn, &heatOut})
            s += e->shown ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
};

// In the order valves() reads them: both closed bars shown, both open bars and both arrows hidden.
const QString kRest = QStringLiteral("101000");
const QString kHeaterOpen = QStringLiteral("011010");
const QString kCoolerOpen = QStringLiteral("100101");

} // namespace

// Drives the view through the calls a cycle needs: prepare(), then showStart(), then showTick()
// with each report of a real CycleModel, or showReset() to break off. Positions are compared as
// whole pixels, where V1 stands at 131 and the default V2 at 377. The fakes are plain values, so
// no application object is needed.
class ApparatusViewTest : public QObject {
    Q_OBJECT

private slots:
    void prepareMeetsTheV1Mark()
    {
        Cylinder c;
        c.view.prepare();
        QCOMPARE(c.v1Mark.x, 131);
        QCOMPARE(c.restingGas.w, 80);  // x 52..131 inclusive
        QCOMPARE(c.v2MarkCylinder.x, 377);       // left where the layout put it
        QCOMPARE(c.valves(), kRest);
    }

    // The expected lefts are 131 plus 0.82 pixel for each step above 100, cut to whole pixels: 250
    // gives 131 + 123 = 254, 399 gives 131 + 245.18, so 376, and 101 gives 131.82, so still 131.
    void v2MarksUseIntegerArithmetic_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("left");
        QTest::newRow("400") << 400 << 377;
        QTest::newRow("250") << 250 << 254;
        QTest::newRow("101 on the V1 mark") << 101 << 131;
        QTest::newRow("350") << 350 << 336;
        QTest::newRow("399") << 399 << 376;
    }
    void v2MarksUseIntegerArithmetic()
    {
        QFETCH(int, position);
        QFETCH(int, left);
        Cylinder c;
        c.view.placeV2Marks(position);
        QCOMPARE(c.v2MarkCylinder.x, left);
        QCOMPARE(c.v2MarkDiagram.x, left);
    }

    // A whole default cycle: first tick, stage ends, valve switching and the end state.
    void wholeDefaultCycle()
    {
        CycleParameters params;
        CycleModel model(params);
        Cylinder c;
        c.view.prepare();
        model.startCycle();
        c.view.showStart();
        QCOMPARE(c.valves(), QStringLiteral("000000"));  // no bar at all until the first tick
        QCOMPARE(c.piston.x, 131);
        QVERIFY(!c.movingGas.shown);

        // The first tick opens the heater but leaves the piston at V1, so the moving gas appears
        // one pixel wide.
        TickReport r = model.tick();
        c.view.showTick(r);
        QCOMPARE(c.valves(), kHeaterOpen);
        QCOMPARE(c.piston.x, 131);
        QVERIFY(c.movingGas.shown);
        QCOMPARE(c.movingGas.x, 131);
        QCOMPARE(c.movingGas.w, 1);

        // Up to the tick that ends the expansion.
        int lastLeft = c.piston.x;
        // The ending tick leaves the loop before the checks, so lastLeft keeps the piston's place
        // from the tick before it. The width counts both edge pixels: with the piston at 131 it is
        // 131 - 131 + 1 = 1.
        for (;;) {
            r = model.tick();
            c.view.showTick(r);
            if (r.stageEnded)
                break;
            QVERIFY(c.piston.x >= lastLeft);
            lastLeft = c.piston.x;
            QCOMPARE(c.movingGas.w, c.piston.x - 131 + 1);
        }
        QCOMPARE(r.stage, CycleStage::IsothermalExpansion);
        QCOMPARE(c.piston.x, lastLeft);        // the ending tick leaves the piston alone
        QCOMPARE(c.valves(), kHeaterOpen);      // and the valves too

        r = model.tick();                        // first tick of the cooling
        c.view.showTick(r);
        QCOMPARE(r.stage, CycleStage::IsochoricCooling);
        QCOMPARE(c.valves(), kCoolerOpen);
        QCOMPARE(c.piston.x, 377);
        QCOMPARE(c.movingGas.w, 377 - 131 + 1);

        CycleStage previous = r.stage;
        // Gathers the result over the rest of the cycle. The finishing tick is left out, since it
        // already shows the valves at rest instead of its stage's pattern.
        bool switchedOnFirstTick = true;
        while (!r.cycleFinished) {
            r = model.tick();
            c.view.showTick(r);
            const QString expected = (r.stage == CycleStage::IsochoricCooling || r.stage == CycleStage::IsothermalCompression)
                                         ? kCoolerOpen : kHeaterOpen;
            if (!r.cycleFinished && c.valves() != expected)
                switchedOnFirstTick = false;
            // Set after the tick, so once the loop ends it holds the stage of the finishing tick.
            previous = r.stage;
        }
        QVERIFY(switchedOnFirstTick);
        QCOMPARE(previous, CycleStage::IsochoricHeating);
        QCOMPARE(c.valves(), kRest);
        QCOMPARE(c.piston.x, 131);
        QVERIFY(c.movingGas.shown);                 // one pixel under the V1 mark
        QCOMPARE(c.movingGas.x, 131);
        QCOMPARE(c.movingGas.w, 1);
    }

    // For every V2 position the piston at V2 stands on the marks, except at 350 (one pixel left).
    void pistonAtV2AgainstTheMarks()
    {
        // The loop covers the whole range one step at a time, with a new model and cylinder for
        // each position so that nothing carries over.
        for (int position = 101; position <= 400; ++position) {
            CycleParameters params;
            params.applyV2Position(position);
            CycleModel model(params);
            Cylinder c;
            c.view.prepare();
            c.view.placeV2Marks(position);
            model.startCycle();
            c.view.showStart();
            TickReport r;
            // Runs on to the first cooling tick, because the tick that ends the expansion does not
            // move the piston and would leave it short of V2.
            do {
                r = model.tick();
                c.view.showTick(r);
            } while (r.stage != CycleStage::IsochoricCooling);
            // The marks are computed in integers, the piston from a float volume. At 350 the marks
            // get 131 + 205 = 336, while 0.35f lies just under 0.35 and truncates to 335.
            const int expected = position == 350 ? c.v2MarkCylinder.x - 1 : c.v2MarkCylinder.x;
            QVERIFY2(c.piston.x == expected,
                     qPrintable(QStringLiteral("position %1: piston %2, marks %3").arg(position).arg(c.piston.x).arg(c.v2MarkCylinder.x)));
        }
    }

    void resetInTheMiddleOfTheExpansion()
    {
        CycleParameters params;
        CycleModel model(params);
        Cylinder c;
        c.view.prepare();
        model.startCycle();
        c.view.showStart();
        // Twenty ticks stay within the expansion yet move the piston visibly; the two checks after
        // the loop confirm it, so the reset has something to undo.
        for (int i = 0; i < 20; ++i)
            c.view.showTick(model.tick());
        QVERIFY(c.piston.x > 131);
        QVERIFY(c.heatIn.shown);
        c.view.showReset();
        QCOMPARE(c.valves(), kRest);
        QCOMPARE(c.piston.x, 131);
        // Unlike the end of a full cycle, which leaves one pixel of moving gas, a reset hides it.
        QVERIFY(!c.movingGas.shown);
    }

    // The scale is 820 pixels per unit of volume from 131 at 0.1, so 0.4 lands on 131 + 246 = 377.
    void volumeScaleTruncates()
    {
        QCOMPARE(ApparatusView::volumeToX(0.1f), 131);   // 131.00000149…
        QCOMPARE(ApparatusView::volumeToX(0.35f), 335);  // 0.35f lies below 0.35
        QCOMPARE(ApparatusView::volumeToX(0.4f), 377);
        QCOMPARE(ApparatusView::volumeToX(0.10499), 135); // 135.09: down, never rounded
    }
};

QTEST_APPLESS_MAIN(ApparatusViewTest)
#include "ApparatusViewTest.moc"
