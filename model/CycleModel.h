#pragma once

#include "model/CycleParameters.h"

#include <optional>

namespace teplobeh {

enum class CycleStage : int {
    Idle = 0,
    IsothermalExpansion = 1,
    IsochoricCooling = 2,
    IsothermalCompression = 3,
    IsochoricHeating = 4,
};

struct CycleResults {
    float heatFromHeater = 0.0f;  // J
    float heatToCooler = 0.0f;    // J
    double efficiency = 0.0;      // per cent
};

// What one tick produced. Values are those before the tick's own step or transition.
struct TickReport {
    CycleStage stage = CycleStage::Idle;  // the stage this tick processed
    float temperature = 0.0f;             // K
    float volume = 0.0f;                  // dm³
    float pressure = 0.0f;                // MPa
    std::optional<double> work;           // J; only on the isotherms
    bool stageEnded = false;
    bool cycleFinished = false;
    CycleResults results;                 // valid only when cycleFinished
};

// Runs one cycle, one step per tick. Every stored value is rounded to single precision
// at the moment it is stored; the arithmetic in between is double. That rounding decides
// how many ticks each stage lasts, so it must not be "improved".
class CycleModel {
public:
    explicit CycleModel(const CycleParameters& parameters) : params_(parameters) {}

    // Prepares a new cycle from V1 and returns the starting pressure p0.
    float startCycle();
    // One step of the running cycle. Outside a running cycle it changes nothing and
    // returns an empty report (stage Idle).
    TickReport tick();

    CycleStage stage() const { return stage_; }
    float V1() const { return V1_; }
    float V2() const { return V2_; }
    bool isRunning() const { return running_; }

private:
    TickReport expansionTick();
    TickReport coolingTick();
    TickReport compressionTick();
    TickReport heatingTick();
    void trailingVolumeStep();

    const CycleParameters& params_;
    CycleStage stage_ = CycleStage::Idle;
    float V_ = 0.0f;
    float V2_ = 0.0f;
    float V1_ = 0.0f;
    float T_ = 0.0f;
    float W1_ = 0.0f;
    bool running_ = false;
};

} // namespace teplobeh
