#include "TraceRun.h"

#include <cstdio>

namespace teplobeh::trace {
namespace {

// No setting gives more than 885 ticks; a cycle this long means the model is broken.
constexpr long kTickLimit = 100000;

} // namespace

void applySettings(const TraceOptions& options, CycleParameters& parameters)
{
    for (const auto& change : options.settings) {
        switch (change.kind) {
        case SettingChange::Kind::T1: parameters.applyT1(change.value); break;
        case SettingChange::Kind::T2: parameters.applyT2(change.value); break;
        case SettingChange::Kind::V2Position: parameters.applyV2Position(change.value); break;
        case SettingChange::Kind::Speed: parameters.applySpeedLevel(change.value); break;
        }
    }
}

TickReport runCycle(const TraceOptions& options, CycleParameters& parameters,
                    const CycleObserver& observer)
{
    applySettings(options, parameters);
    CycleModel model(parameters);
    const float p0 = model.startCycle();
    if (observer.onStart)
        observer.onStart(parameters, p0);
    TickReport report;
    for (long tick = 1; tick <= kTickLimit; ++tick) {
        if (const auto change = options.speedAt.find(tick); change != options.speedAt.end())
            parameters.applySpeedLevel(change->second);
        report = model.tick();
        if (observer.onTick)
            observer.onTick(tick, report, model);
        if (report.cycleFinished)
            break;
    }
    return report;
}

std::string exactNumber(double value)
{
    char buffer[40];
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

} // namespace teplobeh::trace
