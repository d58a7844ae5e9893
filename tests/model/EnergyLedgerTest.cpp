#include "model/EnergyLedger.h"
#include "CycleRun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>

using namespace teplobeh;

namespace {

using teplobeh::testing::applySettings;
using teplobeh::testing::Settings;

// Figures worked out by hand to 13 significant digits; 1e-9 tells V2 as the model holds it
// (single precision) from the decimal one already at V2 position 101.
constexpr double kTolerance = 1e-9;

struct GasFigures {
    double heating;             // Q of the isochoric heating, J; the cooling gives it back
    double efficiencyWithout;   // per cent
};

struct LedgerCase {
    const char* name;
    Settings settings;
    std::array<double, 4> pressures;  // MPa, states 1-4
    double expansionHeat;             // J
    double compressionHeat;           // J
    GasFigures monatomic;
    GasFigures diatomic;
};

// The volumes as the model holds them: V1 = 0.1f = 0.10000000149011612 dm³,
// V2 = 0.4f = 0.4000000059604645 dm³ (exactly 4 · 0.1f, so ln(V2/V1) = ln 4 = 1.386294361120)
// and 0.101f = 0.10100000351667404 dm³ (V2/V1 = 1.010000020116567, ln = 0.009950350770561).
// p = 0.0003 · T / V; Q of an isotherm = 0.3 J/K · T · ln(V_end / V_start);
// Q of an isochore = Cv · ΔT with Cv = 1.5 · 0.3 = 0.45 J/K or 2.5 · 0.3 = 0.75 J/K;
// W = Q1 + Q3, efficiency without a regenerator = W / (Q1 + Q4).
const LedgerCase kCases[] = {
    // p: 0.36/0.1f = 3.599999946356, 0.36/0.4f = 0.8999999865890, 0.15/0.4f = 0.3749999944121,
    // 0.15/0.1f = 1.499999977648. Q1 = 360 · ln 4 = 499.0659700032, Q3 = −150 · ln 4 =
    // −207.9441541680, W = 210 · ln 4 = 291.1218158352. Q4 = 0.45 · 700 = 315 or 0.75 · 700 = 525;
    // 291.1218158352 / 814.0659700032 = 35.76145258032 %, / 1024.0659700032 = 28.42803338483 %.
    {"defaults", {1200, 500, 400, 1},
     {3.599999946356, 0.8999999865890, 0.3749999944121, 1.499999977648},
     499.0659700032, -207.9441541680, {315.0, 35.76145258032}, {525.0, 28.42803338483}},
    // p2 = 0.36/0.101f = 3.564356311538, p3 = 0.15/0.101f = 1.485148463141.
    // Q1 = 360 · 0.009950350770561 = 3.582126277402,
    // Q3 = −150 · 0.009950350770561 = −1.492552615584, W = 2.089573661818; 2.089573661818 / 318.582126277402 = 0.6558979583175 %,
    // / 528.582126277402 = 0.3953167460531 %.
    {"position101", {1200, 500, 101, 1},
     {3.599999946356, 3.564356311538, 1.485148463141, 1.499999977648},
     3.582126277402, -1.492552615584, {315.0, 0.6558979583175}, {525.0, 0.3953167460531}},
    // p1 = 0.156/0.1f = 1.559999976754, p2 = 0.156/0.4f = 0.3899999941885.
    // Q1 = 156 · ln 4 = 216.2619203347, W = 6 · ln 4 = 8.317766166719; Q4 = 0.45 · 20 = 9 or
    // 0.75 · 20 = 15; 8.317766166719 / 225.2619203347 = 3.692486574899 %, / 231.2619203347 =
    // 3.596686456067 %.
    {"T1 520, T2 500", {520, 500, 400, 1},
     {1.559999976754, 0.3899999941885, 0.3749999944121, 1.499999977648},
     216.2619203347, -207.9441541680, {9.0, 3.692486574899}, {15.0, 3.596686456067}},
    // p3 = 0.354/0.4f = 0.8849999868125, p4 = 0.354/0.1f = 3.539999947250.
    // Q3 = −354 · ln 4 = −490.7482038364, W = 6 · ln 4 = 8.317766166719;
    // 8.317766166719 / 508.0659700032 = 1.637142941628 %, / 514.0659700032 = 1.618034776095 %.
    {"T1 1200, T2 1180", {1200, 1180, 400, 1},
     {3.599999946356, 0.8999999865890, 0.8849999868125, 3.539999947250},
     499.0659700032, -490.7482038364, {9.0, 1.637142941628}, {15.0, 1.618034776095}},
};

void PrintTo(const LedgerCase& c, std::ostream* out)
{
    *out << c.name;
}

CycleParameters parametersOf(const Settings& s)
{
    CycleParameters parameters;
    applySettings(parameters, s);
    return parameters;
}

double twoDecimals(double value)
{
    return std::round(value * 100.0) / 100.0;
}

class Ledger : public ::testing::TestWithParam<LedgerCase> {};

TEST_P(Ledger, AgreesWithTheFiguresWorkedOutByHand)
{
    const LedgerCase& c = GetParam();
    const CycleParameters parameters = parametersOf(c.settings);
    const double V1 = 0.10000000149011612;
    const double V2 = c.settings.position == 400 ? 0.4000000059604645 : 0.10100000351667404;
    const double T1 = c.settings.T1;
    const double T2 = c.settings.T2;
    const double work = c.expansionHeat + c.compressionHeat;

    for (const auto& [gas, figures] : {std::pair{Gas::Monatomic, c.monatomic},
                                       std::pair{Gas::Diatomic, c.diatomic}}) {
        SCOPED_TRACE(gas == Gas::Monatomic ? "monatomic" : "diatomic");
        const EnergyLedger l = makeEnergyLedger(parameters, gas, 0.0);

        const double volumes[] = {V1, V2, V2, V1};
        const double temperatures[] = {T1, T1, T2, T2};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(l.states[k].pressure, c.pressures[k], kTolerance) << "state " << k + 1;
            EXPECT_EQ(l.states[k].volume, volumes[k]) << "state " << k + 1;
            EXPECT_EQ(l.states[k].temperature, temperatures[k]) << "state " << k + 1;
        }

        const double heats[] = {c.expansionHeat, -figures.heating, c.compressionHeat,
                                figures.heating};
        for (int k = 0; k < 4; ++k) {
            const LedgerEntry& stage = l.stages[k];
            EXPECT_NEAR(stage.heat, heats[k], kTolerance) << "stage " << k + 1;
            EXPECT_EQ(stage.internalEnergy, stage.heat - stage.work) << "stage " << k + 1;
        }
        // The isotherms keep the internal energy, the isochores do no work.
        EXPECT_EQ(l.stages[0].internalEnergy, 0.0);
        EXPECT_EQ(l.stages[2].internalEnergy, 0.0);
        EXPECT_EQ(l.stages[1].work, 0.0);
        EXPECT_EQ(l.stages[3].work, 0.0);

        EXPECT_EQ(l.cycle.internalEnergy, 0.0);
        EXPECT_NEAR(l.cycle.work, work, kTolerance);
        EXPECT_EQ(l.cycle.work, l.cycle.heat);
        EXPECT_NEAR(l.efficiencyWithRegenerator, (1.0 - T2 / T1) * 100.0, kTolerance);
        EXPECT_NEAR(l.efficiencyWithoutRegenerator, figures.efficiencyWithout, kTolerance);
    }
}

// The ledger describes the cycle whose results the model shows.
TEST_P(Ledger, HeatsAreTheModelsResults)
{
    const CycleParameters parameters = parametersOf(GetParam().settings);
    const auto reports = teplobeh::testing::recordCycle(GetParam().settings);
    ASSERT_TRUE(reports.back().cycleFinished);
    const CycleResults& results = reports.back().results;
    const EnergyLedger l = makeEnergyLedger(parameters, Gas::Monatomic, 0.0);
    EXPECT_EQ(twoDecimals(l.stages[0].heat), twoDecimals(results.heatFromHeater));
    EXPECT_EQ(twoDecimals(-l.stages[2].heat), twoDecimals(results.heatToCooler));
    EXPECT_EQ(twoDecimals(l.efficiencyWithRegenerator), twoDecimals(results.efficiency));
}

INSTANTIATE_TEST_SUITE_P(Settings, Ledger, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char ch : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(ch)))
            name += ch;
    return name;
});

TEST(EnergyLedger, DefaultCycleAsTheProgramShowsIt)
{
    const CycleParameters parameters;
    const EnergyLedger l = makeEnergyLedger(parameters, Gas::Monatomic, stepByStepWork(parameters));
    EXPECT_EQ(twoDecimals(l.stages[0].heat), 499.07);
    EXPECT_EQ(twoDecimals(-l.stages[2].heat), 207.94);
    EXPECT_EQ(twoDecimals(l.efficiencyWithRegenerator), 58.33);
    EXPECT_EQ(twoDecimals(l.cycle.work), 291.12);

    // The "Práce" read-out ends at 288 J: the model takes the work where each isotherm's last
    // step lands, one step past V2 and V1 (0.405 and 0.095 dm³), not at V2 and V1 themselves.
    EXPECT_EQ(std::round(l.stepWork), 288.0);
    EXPECT_EQ(l.stepWorkError, l.stepWork - l.cycle.work);
    EXPECT_LT(l.stepWorkError, -2.5);
}

TEST(EnergyLedger, StepWorkFollowsTheSpeedAndLeavesTheSettingsAlone)
{
    CycleParameters parameters;
    const double normal = stepByStepWork(parameters);
    parameters.applySpeedLevel(0);
    const double slow = stepByStepWork(parameters);
    // Smaller volume steps land nearer V2 and V1, so the figure comes nearer the exact 291.12 J.
    EXPECT_GT(slow, normal);
    EXPECT_LT(slow, 291.13);
    EXPECT_EQ(parameters.speedLevel, 0);
    EXPECT_EQ(parameters.V2Position, CycleParameters::kDefaultV2Position);
}

} // namespace
