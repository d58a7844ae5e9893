/*
 * Drives a TraceSession through one cycle and formats what it reports as CSV. runCycle replays the
 * parsed settings, starts the cycle and hands each tick's report to an observer, which can turn it
 * into text with csvRow. The row and results builders leave out the line end so that a caller can
 * append more fields, while csvLedger ends its rows itself. Real numbers go through exactNumber,
 * so the output keeps their full precision.
 */
#include "TraceRun.h"

#include "TraceViews.h"

#include <cstdio>
#include <initializer_list>

namespace teplobeh::trace {
namespace {

// No setting gives more than 885 ticks; a cycle this long means the model is broken.
constexpr long kTickLimit = 100000;

} // namespace

TickReport runCycle(const TraceOptions& options, TraceSession& trace, const TickObserver& onTick)
{
    CycleSession& session = trace.session();
    for (const auto& change : options.settings) {
        switch (change.kind) {
        case SettingChange::Kind::T1: session.changeT1(change.value); break;
        case SettingChange::Kind::T2: session.changeT2(change.value); break;
        case SettingChange::Kind::V2Position: session.changeV2Position(change.value); break;
        case SettingChange::Kind::Speed: session.changeSpeed(change.value); break;
        }
    }
    session.start();
    TickReport report;
    for (long tick = 1; tick <= kTickLimit && session.isTicking(); ++tick) {
        // A change for tick 1 comes after start() and before the first step; one for a tick beyond
        // the cycle's end is not reached.
        if (const auto change = options.speedAt.find(tick); change != options.speedAt.end())
            session.changeSpeed(change->second);
        // The session has already taken this step when the observer runs, so the views it reads
        // show this tick.
        report = session.tick();
        if (onTick)
            onTick(tick, report);
    }
    return report;
}

std::string exactNumber(double value)
{
    char buffer[40];
    // Seventeen significant digits identify a double, so 0.1 prints as 0.10000000000000001. The
    // longest finite result has 24 characters, well within the buffer.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::string csvRow(long tick, const TickReport& report)
{
    std::string row = std::to_string(tick);
    row += ',' + std::to_string(static_cast<int>(report.stage));
    row += ',' + exactNumber(report.temperature);
    row += ',' + exactNumber(report.volume);
    row += ',' + exactNumber(report.pressure);
    // An absent work value leaves an empty field, so the later columns keep their places.
    row += ',' + (report.work ? exactNumber(*report.work) : std::string());
    row += report.stageEnded ? ",1" : ",0";
    row += report.cycleFinished ? ",1" : ",0";
    return row;
}

std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // An inner quote is written twice: a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string csvResults(const CycleResults& results)
{
    return "results," + exactNumber(results.heatFromHeater) + ',' +
           exactNumber(results.heatToCooler) + ',' + exactNumber(results.efficiency);
}

std::string csvLedger(const EnergyLedger& ledger)
{
    std::string out;
    const auto row = [&out](std::string label, std::initializer_list<double> values) {
        for (const double value : values)
            label += ',' + exactNumber(value);
        out += label + '\n';
    };
    for (std::size_t k = 0; k < ledger.states.size(); ++k) {
        const LedgerState& s = ledger.states[k];
        row("state," + std::to_string(k + 1), {s.pressure, s.volume, s.temperature});
    }
    for (std::size_t k = 0; k < ledger.stages.size(); ++k) {
        const LedgerEntry& e = ledger.stages[k];
        row("stage," + std::to_string(k + 1), {e.heat, e.work, e.internalEnergy});
    }
    row("cycle", {ledger.cycle.heat, ledger.cycle.work, ledger.cycle.internalEnergy});
    row("efficiency,regenerator", {ledger.efficiencyWithRegenerator});
    row("efficiency,none", {ledger.efficiencyWithoutRegenerator});
    row("work,steps", {ledger.stepWork});
    return out;
}

} // namespace teplobeh::trace
