// Soak of the real main window: many whole cycles in one process with random settings, random
// speed changes, pauses, and abandoned cycles in between, all through the main window's own slots
// (the timer's slot called directly instead of waiting 10 ms). Every whole cycle must end in
// exactly the state the first cycle of the same settings ended in: the same diagram raster,
// the same read-outs and results, the same apparatus and the same model. Built with the
// address and undefined-behaviour sanitizers, so a fault on the way shows as well.
//
// Usage: reliability_soak [CYCLES [SEED]]   (1000 cycles, seed 1 by default)

#include "shell/window/MainWindow.h"
#include "shell/widgets/PictureControl.h"
#include "shell/widgets/ShapeControl.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace teplobeh;

namespace {

constexpr int defaultCycles = 1000;
// Distinct settings; each comes up many times, so each has a reference to be compared with.
constexpr int scenarioCount = 40;
// The longest cycle is 885 ticks (speed 0 all the way); more means the timer never stopped.
constexpr int tickLimit = 2000;
// The window is painted (synchronously, as the screen would) every this many ticks.
constexpr int ticksPerPaint = 25;

struct SpeedChange {
    int tick;   // before this tick (counted from 0)
    int level;
};

struct Scenario {
    int T1, T2, V2Position, speed;
    std::vector<SpeedChange> speedChanges;
    std::vector<int> pausesBefore;  // ticks before which the cycle is paused and continued
};

// Everything the user sees after a cycle, and the model's state.
struct Outcome {
    QImage raster;
    QImage window;
    std::vector<std::string> texts;
    std::vector<std::string> apparatus;
    int stage = 0;
    float V1 = 0, V2 = 0;
    int ticks = 0;

    bool operator==(const Outcome&) const = default;
};

// The texts a cycle writes, and the parts of the apparatus it moves, shows and hides.
constexpr QLabel* MainWindowControls::*textControls[] = {
    &MainWindowControls::heaterTemperatureText, &MainWindowControls::coolerTemperatureText,
    &MainWindowControls::largestVolumeText, &MainWindowControls::temperatureReadout,
    &MainWindowControls::volumeReadout, &MainWindowControls::pressureReadout,
    &MainWindowControls::workReadout, &MainWindowControls::heatFromHeater,
    &MainWindowControls::heatToCooler, &MainWindowControls::efficiency};

std::vector<const QWidget*> apparatusOf(const MainWindowControls& c)
{
    return {c.restingGas, c.movingGas, c.piston, c.v1Mark, c.v2MarkCylinder, c.v2MarkDiagram,
            c.heaterValveClosed, c.coolerValveClosed, c.heaterValveOpen, c.coolerValveOpen,
            c.heatInArrow, c.heatOutArrow};
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "soak: FAILED: %s\n", what.c_str());
    std::exit(1);
}

using State = teplobeh::CycleSession::State;

class Soak {
public:
    explicit Soak(unsigned seed) : random_(seed)
    {
        // Active from the start and for good: an inactive window draws its track bars' ticks
        // grey, and the pictures of the cycles are compared pixel for pixel.
        window_.show();
        window_.activateWindow();
        QApplication::setActiveWindow(&window_);
        QApplication::processEvents();
        for (int i = 0; i < scenarioCount; ++i)
            scenarios_.push_back(randomScenario());
    }

    void run(int cycles)
    {
        for (int cycle = 0; cycle < cycles; ++cycle) {
            const int index = pick(0, scenarioCount - 1);
            // Now and then a cycle is abandoned first, running or paused, by Reset, so that
            // what a broken-off cycle leaves behind meets the next one.
            if (pick(0, 9) == 0)
                abandonedCycle(scenarios_[std::size_t(pick(0, scenarioCount - 1))]);
            const Outcome outcome = wholeCycle(scenarios_[std::size_t(index)]);
            auto [reference, first] = references_.try_emplace(index, outcome);
            if (!first && !(reference->second == outcome))
                fail("cycle " + std::to_string(cycle) + ", settings " + std::to_string(index)
                     + ": " + difference(reference->second, outcome));
        }
        std::printf("soak: %d whole cycles of %zu settings, %ld ticks, all as their first run\n",
                    cycles, references_.size(), totalTicks_);
    }

private:
    const MainWindowControls& controls() const { return window_.controls(); }
    const teplobeh::CycleSession& session() const { return window_.session(); }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // The session is in `expected`, and the timer runs exactly while the session ticks.
    void expectState(State expected, const char* after) const
    {
        const State now = session().state();
        if (now != expected)
            fail(std::string("after ") + after + " the session is " + teplobeh::CycleSession::nameOf(now) + ", not "
                 + teplobeh::CycleSession::nameOf(expected));
        if (window_.cycleTimer().isActive() != session().isTicking())
            fail(std::string("after ") + after + " the timer disagrees with the session");
    }

    Scenario randomScenario()
    {
        Scenario s;
        s.T2 = 500 + 20 * pick(0, 34);
        s.T1 = s.T2 + 20 * pick(1, (1200 - s.T2) / 20);
        s.V2Position = pick(0, 3) == 0 ? pick(0, 1) ? 101 : 400 : pick(101, 400);
        s.speed = pick(0, 2);
        for (int i = pick(0, 4); i > 0; --i)
            s.speedChanges.push_back({pick(0, 300), pick(0, 2)});
        for (int i = pick(0, 2); i > 0; --i)
            s.pausesBefore.push_back(pick(0, 200));
        return s;
    }

    // The settings as a user would make them; T2 goes down first so that T1 is never held
    // back by the coupling.
    void applySettings(const Scenario& s)
    {
        const MainWindowControls& c = controls();
        if (!c.heaterTemperature->isEnabled() || !c.coolerTemperature->isEnabled()
            || !c.largestVolume->isEnabled())
            fail("the settings are disabled where a user would change them");
        c.coolerTemperature->setValue(500);
        c.heaterTemperature->setValue(s.T1);
        c.coolerTemperature->setValue(s.T2);
        c.largestVolume->setValue(s.V2Position);
        c.animationSpeed->setValue(s.speed);
        const auto& p = session().parameters();
        if (p.T1 != s.T1 || p.T2 != s.T2 || p.V2Position != s.V2Position || p.speedLevel != s.speed)
            fail("settings not taken: T1 " + std::to_string(s.T1) + ", T2 " + std::to_string(s.T2));
    }

    // One tick, with the speed changes and pauses that come before it.
    void tick(const Scenario& s, int index)
    {
        QSlider* speed = controls().animationSpeed;
        for (const SpeedChange& change : s.speedChanges)
            if (change.tick == index)
                speed->setValue(change.level);
        for (int pause : s.pausesBefore) {
            if (pause == index) {
                window_.togglePause();
                expectState(State::Paused, "pause");
                speed->setValue(speed->value());  // a no-op change while paused
                window_.togglePause();
                expectState(State::Running, "continue");
            }
        }
        window_.advanceCycle();
        ++totalTicks_;
        if (index % ticksPerPaint == 0)
            window_.repaint();
    }

    Outcome wholeCycle(const Scenario& s)
    {
        applySettings(s);
        const MainWindowControls& c = controls();
        if (!c.startButton->isEnabled())
            fail("START is disabled where a user would press it");
        window_.startCycle();
        expectState(State::Running, "START");
        int ticks = 0;
        while (window_.cycleTimer().isActive()) {
            if (ticks == tickLimit)
                fail("a cycle did not finish in " + std::to_string(tickLimit) + " ticks");
            tick(s, ticks++);
        }
        expectState(State::Finished, "the last tick");
        if (!c.startButton->isEnabled() || c.pauseButton->isEnabled() || !c.heaterTemperature->isEnabled())
            fail("the controls are not in the finished state");
        return snapshot(ticks);
    }

    void abandonedCycle(const Scenario& s)
    {
        applySettings(s);
        window_.startCycle();
        const int stopAt = pick(0, 150);
        for (int i = 0; i < stopAt && window_.cycleTimer().isActive(); ++i)
            tick(s, i);
        // Paused or running, Reset is the only way out that a user has (START is disabled).
        if (pick(0, 1) == 0 && window_.cycleTimer().isActive()) {
            window_.togglePause();
            expectState(State::Paused, "pause");
        }
        window_.resetCycle();
        expectState(State::Ready, "Reset");
    }

    Outcome snapshot(int ticks)
    {
        const MainWindowControls& c = controls();
        Outcome o;
        o.raster = session().diagram().raster().copy();
        if (!window_.isActiveWindow())
            fail("the window is no longer active");
        // The focused bar draws its ticks highlighted, and where the focus went when START
        // disabled its control depends on what happened before: the focus is the user's,
        // not the cycle's, so it is put back on the T1 bar for the picture.
        c.heaterTemperature->setFocus(Qt::OtherFocusReason);
        o.window = window_.grab().toImage();
        for (QLabel* MainWindowControls::*text : textControls) {
            const QLabel* label = c.*text;
            o.texts.push_back(label->objectName().toStdString() + "=" + label->text().toStdString());
        }
        for (const QWidget* w : apparatusOf(c)) {
            const QRect g = w->geometry();
            o.apparatus.push_back(w->objectName().toStdString()
                                  + (" " + std::to_string(g.x()) + "," + std::to_string(g.y()) + " "
                                     + std::to_string(g.width()) + "x" + std::to_string(g.height())
                                     + (w->isVisible() ? " shown" : " hidden")));
        }
        const teplobeh::CycleModel& model = session().model();
        o.stage = int(model.stage());
        o.V1 = model.V1();
        o.V2 = model.V2();
        o.ticks = ticks;
        return o;
    }

    // Where a failing run leaves its pictures: the working directory (CTest's is the build's).
    static void saveForInspection(const QImage& first, const QImage& later)
    {
        first.save(QStringLiteral("soak-first.png"));
        later.save(QStringLiteral("soak-later.png"));
    }

    static std::string difference(const Outcome& a, const Outcome& b)
    {
        if (a.ticks != b.ticks)
            return "ticks " + std::to_string(a.ticks) + " then " + std::to_string(b.ticks);
        for (std::size_t i = 0; i < a.texts.size(); ++i)
            if (a.texts[i] != b.texts[i])
                return a.texts[i] + " then " + b.texts[i];
        for (std::size_t i = 0; i < a.apparatus.size(); ++i)
            if (a.apparatus[i] != b.apparatus[i])
                return a.apparatus[i] + " then " + b.apparatus[i];
        if (a.raster != b.raster)
            return "the diagram layer differs";
        if (a.window != b.window) {
            saveForInspection(a.window, b.window);
            return "the window's picture differs (both saved as soak-first.png, soak-later.png)";
        }
        return "the model's state differs";
    }

    MainWindow window_;
    std::mt19937 random_;
    std::vector<Scenario> scenarios_;
    std::map<int, Outcome> references_;
    long totalTicks_ = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::atoi(argv[1]) : defaultCycles;
    const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 1u;
    Soak soak(seed);
    soak.run(cycles);
    return 0;
}
