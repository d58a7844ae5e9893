/*
 * Steps a gas through two isotherms and two isochores, giving one report per tick. After
 * startCycle(), tick() runs the method of the stage in stage_, which reports the current values,
 * advances or resets T_ and V_, and may choose the next stage; a shared step then moves V_ if an
 * isotherm is now current. V2 is copied at the start, whereas T1, T2 and the step sizes are read
 * through a reference while the cycle runs, so the parameters must outlive the model.
 */
#include "model/CycleModel.h"

#include "model/GasConstants.h"

#include <cmath>

namespace teplobeh {
namespace {

float single(double value)
{
    return static_cast<float>(value);
}

float pressureOf(double temperature, float volume)
{
    return single(gas::kNR * temperature / static_cast<double>(volume));
}

// Isothermal work 0.3·T·ln(ratio); the logarithm's argument is rounded to single first.
double isothermalWork(double temperature, double ratio)
{
    return gas::kNRJoule * temperature * std::log(static_cast<double>(single(ratio)));
}

} // namespace

float CycleModel::startCycle()
{
    // T_ and W1_ need no reset: the tick that ends the expansion writes both before a later stage
    // reads them.
    V_ = gas::kV1;
    V1_ = gas::kV1;
    V2_ = params_.V2();
    stage_ = CycleStage::IsothermalExpansion;
    running_ = true;
    return pressureOf(params_.T1, V_);
}

TickReport CycleModel::tick()
{
    if (!running_)
        return {};

    TickReport report;
    switch (stage_) {
    case CycleStage::IsothermalExpansion: report = expansionTick(); break;
    case CycleStage::IsochoricCooling: report = coolingTick(); break;
    case CycleStage::IsothermalCompression: report = compressionTick(); break;
    case CycleStage::IsochoricHeating: report = heatingTick(); break;
    case CycleStage::Idle: return {};
    }
    // Must follow the stage's own code, as it acts on the stage just chosen. The tick that ends
    // cooling at V2 = 0.4 with a step of 0.005 already moves V_ to 0.395, the first volume
    // compression reports.
    trailingVolumeStep();
    return report;
}

TickReport CycleModel::expansionTick()
{
    const double T1 = params_.T1;
    TickReport r;
    r.stage = CycleStage::IsothermalExpansion;
    r.temperature = static_cast<float>(params_.T1);
    r.volume = V_;
    r.pressure = pressureOf(T1, V_);
    // The factor 10 is 1 / V1. On the first tick 10 · 0.1f is 1.0000000149, which rounds to 1 in
    // single precision, so the work starts at exactly 0.
    r.work = isothermalWork(T1, 10.0 * V_);
    if (V_ > V2_) {
        W1_ = single(*r.work);
        T_ = r.temperature;
        stage_ = CycleStage::IsochoricCooling;
        r.stageEnded = true;
    }
    return r;
}

TickReport CycleModel::coolingTick()
{
    TickReport r;
    r.stage = CycleStage::IsochoricCooling;
    r.pressure = pressureOf(T_, V2_);
    V_ = V2_;
    r.temperature = T_;
    r.volume = V2_;
    T_ = single(static_cast<double>(T_) - params_.temperatureStep);
    // T_ already holds the next temperature. From 1200 K to 500 K in steps of 15 the last one
    // reported is 510, since 495 lies below T2.
    if (static_cast<float>(params_.T2) > T_) {
        stage_ = CycleStage::IsothermalCompression;
        r.stageEnded = true;
    }
    return r;
}

TickReport CycleModel::compressionTick()
{
    const double T2 = params_.T2;
    TickReport r;
    r.stage = CycleStage::IsothermalCompression;
    r.temperature = static_cast<float>(params_.T2);
    r.volume = V_;
    r.pressure = pressureOf(T2, V_);
    r.work = static_cast<double>(W1_) -
             isothermalWork(T2, static_cast<double>(V2_) / static_cast<double>(V_));
    if (V_ < V1_) {
        // Cooling left T_ below T2, so heating has to be given T2 itself to start from.
        T_ = r.temperature;
        stage_ = CycleStage::IsochoricHeating;
        r.stageEnded = true;
    }
    return r;
}

TickReport CycleModel::heatingTick()
{
    TickReport r;
    r.stage = CycleStage::IsochoricHeating;
    r.pressure = pressureOf(T_, V1_);
    V_ = V1_;
    r.temperature = T_;
    r.volume = V1_;
    T_ = single(static_cast<double>(T_) + params_.temperatureStep);
    if (T_ > static_cast<float>(params_.T1)) {
        // V_ is V1 here. With V2 = 0.4, 1200 K and 500 K the ratio is 4, the heats are about 499.1
        // J and 207.9 J, and the efficiency is about 58.3 %.
        const double ratio = static_cast<double>(V2_) / static_cast<double>(V_);
        r.results.heatFromHeater = single(isothermalWork(params_.T1, ratio));
        r.results.heatToCooler = single(isothermalWork(params_.T2, ratio));
        const double in = r.results.heatFromHeater;
        const double out = r.results.heatToCooler;
        r.results.efficiency = (in - out) / in * 100.0;
        r.stageEnded = true;
        r.cycleFinished = true;
        running_ = false;
    }
    return r;
}

void CycleModel::trailingVolumeStep()
{
    const double dV = params_.volumeStep;
    if (stage_ == CycleStage::IsothermalExpansion)
        V_ = single(static_cast<double>(V_) + dV);
    else if (stage_ == CycleStage::IsothermalCompression)
        V_ = single(static_cast<double>(V_) - dV);
}

} // namespace teplobeh
