#pragma once

#include "model/CycleModel.h"
#include "model/EnergyLedger.h"
#include "TraceOptions.h"

#include <functional>
#include <string>

namespace teplobeh::trace {

class TraceSession;

// Called after every tick, counted from 1.
using TickObserver = std::function<void(long tick, const TickReport&)>;

// Applies the settings in the order given, as the track bars would, starts a cycle and runs
// it to its end. Returns the finishing tick's report.
TickReport runCycle(const TraceOptions& options, TraceSession& trace, const TickObserver& onTick);

// A real number printed so that it reads back as the same double.
std::string exactNumber(double value);

inline constexpr const char* kCsvHeader =
    "tick,stage,temperature,volume,pressure,work,stageEnded,cycleFinished";

std::string csvRow(long tick, const TickReport& report);
// A field as CSV needs it: quoted, with quotes doubled, when it holds a comma, quote or newline.
std::string csvField(const std::string& text);
std::string csvResults(const CycleResults& results);
// The ledger's rows, each ending in a newline: the states, the stages, the cycle, the two
// efficiencies and the model's step-by-step work.
std::string csvLedger(const EnergyLedger& ledger);

} // namespace teplobeh::trace
