#pragma once

#include "model/CycleModel.h"
#include "model/CycleParameters.h"
#include "model/EnergyLedger.h"

#include <array>
#include <vector>

namespace teplobeh {

// The entropy of the gas at (T, V) relative to state 1 (T1, V1), in J/K:
// S = Cv·ln(T/T1) + n·R·ln(V/V1).
double entropyOf(Gas gas, double temperature, double volume, double T1);

// One point of the T–S trace as the model reported it: the entropy follows from the gas.
struct TracePoint {
    double temperature = 0.0;  // K
    double volume = 0.0;       // dm³
    CycleStage stage = CycleStage::Idle;
};

// What the energy-ledger panel shows of the cycle, kept in step with the session's ticks: the
// ledger of the settings, how many stages of the running cycle have ended, the work the
// "Práce" read-out ended at, and the states the cycle has gone through, for the T–S diagram.
class LedgerProgress {
public:
    // No cycle yet (or the settings changed since): the states of these settings, no stage.
    void showSettings(const CycleParameters& parameters);
    // A cycle starts from state 1 with these settings.
    void start(const CycleParameters& parameters);
    // One tick of the running cycle as the session reported it; true when it ended a stage.
    bool record(const TickReport& report);
    // The gas changes only the isochores' heats and the entropy; the trace is kept.
    void setGas(Gas gas);

    Gas gas() const { return gas_; }
    const EnergyLedger& ledger() const { return ledger_; }
    // 0 before a cycle, 4 once it has ended.
    int endedStages() const { return endedStages_; }
    bool finished() const { return endedStages_ == static_cast<int>(ledger_.stages.size()); }
    const std::vector<TracePoint>& trace() const { return trace_; }
    // The entropy of a traced point, or of state k (1–4), for the current gas.
    double entropyAt(const TracePoint& point) const;
    double entropyOfState(int k) const;

private:
    void makeLedger();

    CycleParameters parameters_;
    Gas gas_ = Gas::Monatomic;
    double stepWork_ = 0.0;
    EnergyLedger ledger_;
    int endedStages_ = 0;
    std::vector<TracePoint> trace_;
};

// The T–S diagram's axes for a ledger: the entropy from the lowest state to the highest
// (always with 0, state 1), the temperature from 0 to above T1, each with round steps.
struct TemperatureEntropyAxes {
    double entropyFrom = 0.0;
    double entropyTo = 0.0;
    double entropyStep = 0.0;
    double temperatureTo = 0.0;
    double temperatureStep = 0.0;
};
TemperatureEntropyAxes axesFor(const LedgerProgress& progress);

} // namespace teplobeh
