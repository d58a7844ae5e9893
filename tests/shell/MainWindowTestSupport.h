#pragma once

// What the main window's tests share: its four states as the controls show them,
// ticking a cycle by hand, the cylinder's valves as a string, and pictures that can be told apart.

#include "shell/widgets/HoverPictureButton.h"
#include "shell/widgets/LayerControl.h"
#include "shell/window/MainWindow.h"
#include "shell/widgets/ShapeControl.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <map>

namespace window_test {

using namespace teplobeh;

// Ticks of a whole cycle with the default settings: 62 + 71 + 61 + 71.
inline constexpr int kDefaultCycleTicks = 265;

// How far a label that sizes itself to its text may differ from the size it has with the
// original fonts.
inline constexpr int kFitTolerance = 4;

enum class State { Ready, Running, Paused, Finished };

// What the controls and the timer show of the state; a failure is recorded in the running test.
inline void checkState(const MainWindow& window, State state)
{
    const MainWindowControls& c = window.controls();
    const bool settingsOpen = state == State::Ready || state == State::Finished;
    QCOMPARE(c.heaterTemperature->isEnabled(), settingsOpen);
    QCOMPARE(c.coolerTemperature->isEnabled(), settingsOpen);
    QCOMPARE(c.largestVolume->isEnabled(), settingsOpen);
    QVERIFY(c.animationSpeed->isEnabled());
    QCOMPARE(c.startButton->isEnabled(), settingsOpen);
    QCOMPARE(c.pauseButton->isEnabled(), !settingsOpen);
    QCOMPARE(c.pauseButton->text(),
             state == State::Paused ? QStringLiteral("Pokračovat") : QStringLiteral("Pauza"));
    QVERIFY(c.resetButton->isEnabled());
    QCOMPARE(window.cycleTimer().isActive(), state == State::Running);
}

// Ticks by hand, at most `limit` times, as long as the timer would run them; returns how many ran.
inline int tick(MainWindow& window, int limit)
{
    int ticks = 0;
    while (window.cycleTimer().isActive() && ticks < limit) {
        window.advanceCycle();
        ++ticks;
    }
    return ticks;
}

inline int runToEnd(MainWindow& window)
{
    return tick(window, 10000);
}

// Heater valve closed, open, cooler valve closed, open, heat-in and heat-out arrow as 0/1.
inline QString valves(const MainWindow& window)
{
    const MainWindowControls& c = window.controls();
    QString shown;
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             c.heaterValveClosed, c.heaterValveOpen, c.coolerValveClosed, c.coolerValveOpen,
             c.heatInArrow, c.heatOutArrow})
        shown += w->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
    return shown;
}

// Hands out the embedded pictures and remembers each one, to tell which a control shows.
struct RecordingPictures {
    std::map<QString, teplobeh::Picture> given;
    teplobeh::PictureSource source()
    {
        return [this](const QString& name) {
            const auto picture = teplobeh::Picture::fromResource(name);
            given.insert_or_assign(name, picture);
            return picture;
        };
    }
    bool shows(const PictureControl* control, const char* name) const
    {
        const auto found = given.find(QString::fromLatin1(name));
        return found != given.end() && control->picture()
               && control->picture()->image().cacheKey() == found->second.image().cacheKey();
    }
};

// The diagram layer the window shows.
inline const teplobeh::DiagramLayer& diagramOf(const MainWindow& window)
{
    return window.session().diagram();
}

} // namespace window_test
