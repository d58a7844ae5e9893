#pragma once

#include "CycleModel.h"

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

// Starts a cycle and calls onTick(report, model) for every tick up to the finishing one.
template <typename OnStart, typename OnTick>
void runCycle(const Settings& s, OnStart onStart, OnTick onTick)
{
    CycleParameters parameters;
    applySettings(parameters, s);
    CycleModel model(parameters);
    onStart(model.startCycle());
    for (int tick = 0; tick < 10000; ++tick) {
        const TickReport report = model.tick();
        onTick(report, model);
        if (report.cycleFinished)
            return;
    }
}

} // namespace teplobeh::testing
