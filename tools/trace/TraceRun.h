#pragma once

#include "CycleModel.h"
#include "TraceOptions.h"

#include <functional>
#include <string>

namespace teplobeh::trace {

// Applies the settings as the track bars would, then runs one whole cycle, calling
// onTick after every tick (counted from 1). Returns the finishing tick's report.
TickReport runCycle(const TraceOptions& options, CycleParameters& parameters,
                    const std::function<void(long tick, const TickReport&)>& onTick);

void applySettings(const TraceOptions& options, CycleParameters& parameters);

// A real number printed so that it reads back as the same double.
std::string exactNumber(double value);

inline constexpr const char* kCsvHeader =
    "tick,stage,temperature,volume,pressure,work,stageEnded,cycleFinished";

std::string csvRow(long tick, const TickReport& report);
std::string csvResults(const CycleResults& results);

} // namespace teplobeh::trace
