#include "model/EnergyLedger.h"

#include "model/CycleModel.h"
#include "model/GasConstants.h"

#include <cmath>

namespace teplobeh {
namespace {

// Degrees of freedom of a molecule that take up heat at room temperatures and above.
constexpr double kMonatomicFreedoms = 3.0;
constexpr double kDiatomicFreedoms = 5.0;

// Far more ticks than any setting needs (the longest cycle has 885).
constexpr int kTickLimit = 100000;

double freedomsOf(Gas gas)
{
    return gas == Gas::Monatomic ? kMonatomicFreedoms : kDiatomicFreedoms;
}

LedgerState stateAt(double volume, double temperature)
{
    return {gas::kNR * temperature / volume, volume, temperature};
}

// The first law: whatever heat the gas takes in and does not give out as work stays in it.
LedgerEntry entry(double heat, double work)
{
    return {heat, work, heat - work};
}

LedgerEntry isotherm(double temperature, double fromVolume, double toVolume)
{
    const double work = gas::kNRJoule * temperature * std::log(toVolume / fromVolume);
    return entry(work, work);
}

LedgerEntry isochore(Gas gas, double fromTemperature, double toTemperature)
{
    // n·R·ΔT first: a whole number of joules for the settings' 20 K grid, so that the heats
    // print as 315 rather than 314.99999999999994 (Cv = 0.45 J/K has no exact double).
    const double heat =
        freedomsOf(gas) / 2.0 * (gas::kNRJoule * (toTemperature - fromTemperature));
    return entry(heat, 0.0);
}

} // namespace

double heatCapacity(Gas gas)
{
    return freedomsOf(gas) / 2.0 * gas::kNRJoule;
}

EnergyLedger makeEnergyLedger(const CycleParameters& parameters, Gas gas, double stepWork)
{
    // The volumes as the model holds them, in single precision (V2 from its position in
    // thousandths of a dm³): the ledger describes the cycle the model runs and whose results
    // it shows, so its heats agree with the results to the model's own rounding.
    const double V1 = static_cast<double>(gas::kV1);
    const double V2 = static_cast<double>(parameters.V2());
    const double T1 = parameters.T1;
    const double T2 = parameters.T2;

    EnergyLedger ledger;
    ledger.states = {stateAt(V1, T1), stateAt(V2, T1), stateAt(V2, T2), stateAt(V1, T2)};
    ledger.stages = {isotherm(T1, V1, V2), isochore(gas, T1, T2), isotherm(T2, V2, V1),
                     isochore(gas, T2, T1)};
    // The isotherms' sum first, then the isochores', whose heats cancel exactly: the cycle's
    // figures are then the same to the last bit whatever the gas, and its heat is its work.
    const auto sum = [](const LedgerEntry& a, const LedgerEntry& b) {
        return LedgerEntry{a.heat + b.heat, a.work + b.work, a.internalEnergy + b.internalEnergy};
    };
    ledger.cycle = sum(sum(ledger.stages[0], ledger.stages[2]),
                       sum(ledger.stages[1], ledger.stages[3]));

    const double expansionHeat = ledger.stages[0].heat;
    const double heatingHeat = ledger.stages[3].heat;
    ledger.efficiencyWithRegenerator = ledger.cycle.work / expansionHeat * 100.0;
    ledger.efficiencyWithoutRegenerator =
        ledger.cycle.work / (expansionHeat + heatingHeat) * 100.0;

    ledger.stepWork = stepWork;
    ledger.stepWorkError = stepWork - ledger.cycle.work;
    return ledger;
}

double stepByStepWork(const CycleParameters& parameters)
{
    // The model keeps a reference to its parameters; a copy keeps the caller's untouched.
    const CycleParameters settings = parameters;
    CycleModel model(settings);
    model.startCycle();
    double work = 0.0;
    for (int tick = 0; tick < kTickLimit && model.isRunning(); ++tick) {
        const TickReport report = model.tick();
        if (report.work)
            work = *report.work;
    }
    return work;
}

} // namespace teplobeh
