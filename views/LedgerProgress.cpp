#include "views/LedgerProgress.h"

#include "model/GasConstants.h"

#include <algorithm>
#include <cmath>

namespace teplobeh {

namespace {

constexpr int kStageCount = 4;
// At most about this many steps on an axis; the step is 1, 2, 2.5 or 5 times a power of ten.
constexpr double kStepsPerAxis = 5.0;

double roundStep(double span)
{
    const double raw = span / kStepsPerAxis;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
        if (factor * power >= raw)
            return factor * power;
    }
    return 10.0 * power;
}

} // namespace

double entropyOf(Gas gas, double temperature, double volume, double T1)
{
    return heatCapacity(gas) * std::log(temperature / T1)
         + gas::kNRJoule * std::log(volume / static_cast<double>(gas::kV1));
}

void LedgerProgress::makeLedger()
{
    ledger_ = makeEnergyLedger(parameters_, gas_, stepWork_);
}

void LedgerProgress::showSettings(const CycleParameters& parameters)
{
    parameters_ = parameters;
    stepWork_ = 0.0;
    endedStages_ = 0;
    trace_.clear();
    makeLedger();
}

void LedgerProgress::start(const CycleParameters& parameters)
{
    showSettings(parameters);
    const LedgerState& first = ledger_.states[0];
    trace_.push_back({first.temperature, first.volume, CycleStage::IsothermalExpansion});
}

bool LedgerProgress::record(const TickReport& report)
{
    if (report.stage == CycleStage::Idle || finished())
        return false;
    if (report.work)
        stepWork_ = *report.work;
    if (!report.stageEnded) {
        trace_.push_back({report.temperature, report.volume, report.stage});
        return false;
    }
    // A stage's last tick reports where its last step would land (an isotherm's one step past
    // V2 or V1); the trace ends the stage at its end state, as the p–V diagram's last strip
    // ends at the stage's end volume.
    const LedgerState& end = ledger_.states[static_cast<std::size_t>(endedStages_ + 1) % kStageCount];
    trace_.push_back({end.temperature, end.volume, report.stage});
    ++endedStages_;
    if (finished())
        makeLedger();  // with the work the read-out ended at
    return true;
}

void LedgerProgress::setGas(Gas gas)
{
    gas_ = gas;
    makeLedger();
}

double LedgerProgress::entropyAt(const TracePoint& point) const
{
    return entropyOf(gas_, point.temperature, point.volume, ledger_.states[0].temperature);
}

double LedgerProgress::entropyOfState(int k) const
{
    const LedgerState& state = ledger_.states[static_cast<std::size_t>(k - 1)];
    return entropyOf(gas_, state.temperature, state.volume, ledger_.states[0].temperature);
}

TemperatureEntropyAxes axesFor(const LedgerProgress& progress)
{
    double low = 0.0;
    double high = 0.0;
    for (int k = 1; k <= kStageCount; ++k) {
        low = std::min(low, progress.entropyOfState(k));
        high = std::max(high, progress.entropyOfState(k));
    }
    TemperatureEntropyAxes axes;
    axes.entropyStep = roundStep(std::max(high - low, 1e-6));
    axes.entropyFrom = std::floor(low / axes.entropyStep) * axes.entropyStep;
    axes.entropyTo = std::ceil(high / axes.entropyStep) * axes.entropyStep;
    const double T1 = progress.ledger().states[0].temperature;
    axes.temperatureStep = roundStep(T1);
    axes.temperatureTo = (std::floor(T1 / axes.temperatureStep) + 1.0) * axes.temperatureStep;
    return axes;
}

} // namespace teplobeh
