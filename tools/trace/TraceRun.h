#pragma once

#include "CycleModel.h"
#include "TraceOptions.h"

#include <functional>
#include <string>

namespace teplobeh::trace {

struct CycleObserver {
    // After the settings are applied, with the starting pressure of the new cycle.
    std::function<void(const CycleParameters&, float p0)> onStart;
    // After every tick, counted from 1.
    std::function<void(long tick, const TickReport&, const CycleModel&)> onTick;
};

// Applies the settings as the track bars would, then runs one whole cycle.
// Returns the finishing tick's report.
TickReport runCycle(const TraceOptions& options, CycleParameters& parameters,
                    const CycleObserver& observer);

void applySettings(const TraceOptions& options, CycleParameters& parameters);

// A real number printed so that it reads back as the same double.
std::string exactNumber(double value);

inline constexpr const char* kCsvHeader =
    "tick,stage,temperature,volume,pressure,work,stageEnded,cycleFinished";

std::string csvRow(long tick, const TickReport& report);
// A field as CSV needs it: quoted, with quotes doubled, when it holds a comma, quote or newline.
std::string csvField(const std::string& text);
std::string csvResults(const CycleResults& results);

} // namespace teplobeh::trace
