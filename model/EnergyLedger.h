#pragma once

#include "model/CycleParameters.h"

#include <array>

namespace teplobeh {

// The gas whose heat capacity decides the heat of the two isochores; the isotherms' heats
// do not depend on it.
enum class Gas { Monatomic, Diatomic };

// The gas's heat capacity at constant volume, Cv = f/2 · n·R, in J/K.
double heatCapacity(Gas gas);

// One corner of the cycle.
struct LedgerState {
    double pressure = 0.0;     // MPa
    double volume = 0.0;       // dm³
    double temperature = 0.0;  // K
};

// The energy of one stage, or of the whole cycle, in J: Q > 0 flows into the gas, W > 0 is
// done by the gas, and dU = Q − W.
struct LedgerEntry {
    double heat = 0.0;
    double work = 0.0;
    double internalEnergy = 0.0;
};

// Where the energy of one cycle goes, worked out exactly in double precision from the
// settings the model runs with.
struct EnergyLedger {
    // 1 = (V1, T1), 2 = (V2, T1), 3 = (V2, T2), 4 = (V1, T2).
    std::array<LedgerState, 4> states;
    // Stage k runs from state k to state k + 1, the fourth back to state 1; indexed k − 1,
    // in the order of CycleStage.
    std::array<LedgerEntry, 4> stages;
    LedgerEntry cycle;  // the sums of the four stages

    // W / Q of the isothermal expansion, in per cent: the engine whose regenerator gives back
    // the cooling's heat for the heating. This is what the program's results show.
    double efficiencyWithRegenerator = 0.0;
    // W / all heat taken in (the expansion and the isochoric heating), in per cent.
    double efficiencyWithoutRegenerator = 0.0;

    // The work the model's "Práce" read-out shows at the end of a cycle, worked out at the
    // volumes its steps reach, and how far it is from the exact work of the cycle.
    double stepWork = 0.0;
    double stepWorkError = 0.0;  // stepWork − cycle.work
};

// The ledger of a cycle with these settings; stepWork is the model's own figure for the work
// (see stepByStepWork).
EnergyLedger makeEnergyLedger(const CycleParameters& parameters, Gas gas, double stepWork);

// Runs one cycle of the model with these settings and returns the work its last isothermal
// tick reports, the figure the "Práce" read-out is left showing.
double stepByStepWork(const CycleParameters& parameters);

} // namespace teplobeh
