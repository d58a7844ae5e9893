#pragma once

// Applying a set of settings and running a whole cycle with them, for the tests of the model
// and of the views. Plain C++ on the model: no Qt, no views.

#include "model/CycleModel.h"

#include <vector>

namespace teplobeh::testing {

struct Settings {
    int T1 = 1200;
    int T2 = 500;
    int position = 400;
    int speed = 1;
};

// The settings as the window's track bars would apply them, whatever the order of T1 and T2.
inline void applySettings(CycleParameters& parameters, const Settings& s)
{
    parameters.applySpeedLevel(s.speed);
    parameters.applyT2(s.T2);
    parameters.applyT1(s.T1);
    parameters.applyT2(s.T2);
    parameters.applyV2Position(s.position);
}

// The longest cycle takes 885 ticks; a run this long has lost its way out.
inline constexpr int kTickLimit = 10000;

// Starts a cycle, calls onStart(starting pressure), then onTick(report, model) for every tick
// up to the finishing one (or kTickLimit of them, should the cycle never finish).
template <typename OnStart, typename OnTick>
void runCycle(const Settings& s, OnStart onStart, OnTick onTick)
{
    CycleParameters parameters;
    applySettings(parameters, s);
    CycleModel model(parameters);
    onStart(model.startCycle());
    for (int tick = 0; tick < kTickLimit; ++tick) {
        const TickReport report = model.tick();
        onTick(report, model);
        if (report.cycleFinished)
            return;
    }
}

// Every report of a whole cycle, in order.
inline std::vector<TickReport> recordCycle(const Settings& s)
{
    std::vector<TickReport> reports;
    runCycle(s, [](float) {}, [&](const TickReport& report, const CycleModel&) { reports.push_back(report); });
    return reports;
}

} // namespace teplobeh::testing
