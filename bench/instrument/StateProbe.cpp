/*
 * Compares what the window's widgets show with what its cycle session reports, and tallies the
 * outcome. Each check adds one to a single entry of states, either the session state's name or
 * "invalid", while the temperature test can only add a violation. Both kinds of failure go through
 * note.
 */
#include "StateProbe.h"

#include "shell/window/CommandTexts.h"
#include "shell/window/MainWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

using namespace teplobeh;

namespace {

// Violations are kept only up to this count: a broken state repeats on every repaint.
constexpr std::size_t kViolationsKept = 50;

// "1200 K" -> 1200; an unreadable text counts as 0 and so shows up as a violation.
int kelvins(const QLabel& label)
{
    return label.text().section(QLatin1Char(' '), 0, 0).toInt();
}

} // namespace

void StateProbe::check(const MainWindow& window)
{
    const MainWindowControls& c = window.controls();
    const teplobeh::CycleSession& session = window.session();
    const bool open = session.acceptsSettings();
    const bool paused = session.state() == teplobeh::CycleSession::State::Paused;
    const QString expectedCaption =
        QString::fromUtf8(paused ? teplobeh::kContinueCaption : teplobeh::kPauseCaption);

    std::string wrong;
    // Gathers every mismatch into one text, so a check with START and the timer both wrong yields
    // a single violation ending in "START, timer".
    const auto expect = [&wrong](bool holds, const char* what) {
        if (!holds)
            wrong += std::string(wrong.empty() ? "" : ", ") + what;
    };
    expect(c.heaterTemperature->isEnabled() == open, "T1 bar");
    expect(c.coolerTemperature->isEnabled() == open, "T2 bar");
    expect(c.largestVolume->isEnabled() == open, "V2 bar");
    expect(c.startButton->isEnabled() == open, "START");
    expect(c.pauseButton->isEnabled() == !open, "pause button");
    expect(c.pauseButton->text() == expectedCaption, "pause caption");
    // These two must stay enabled in every state, so they aren't compared with open.
    expect(c.animationSpeed->isEnabled() && c.resetButton->isEnabled(), "speed bar or Reset");
    expect(window.cycleTimer().isActive() == session.isTicking(), "timer");

    const std::string state = teplobeh::CycleSession::nameOf(session.state());
    if (!wrong.empty()) {
        note("in state " + state + " the controls disagree: " + wrong);
        ++states["invalid"];
    } else {
        ++states[state];
    }

    const int t1 = kelvins(*c.heaterTemperatureText);
    const int t2 = kelvins(*c.coolerTemperatureText);
    // Read from the labels, so it tests what is displayed; a difference of exactly one grid step
    // passes.
    if (t1 < t2 + teplobeh::CycleParameters::kTemperatureGrid)
        note("T1 " + std::to_string(t1) + " K not above T2 " + std::to_string(t2) + " K");
}

void StateProbe::note(const std::string& what)
{
    // Counted before the limit is tested: the 51st violation makes the count 51 while the list
    // stays at 50.
    ++violationCount;
    if (violations.size() < kViolationsKept)
        violations.push_back(what);
}
