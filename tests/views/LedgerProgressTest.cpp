// The T–S trace of the ledger panel: it starts at state 1, reaches each of the ledger's states
// as the model ends a stage, and between them keeps to the stage's isotherm or isochore; its
// entropies against figures worked out by hand.

#include "views/LedgerProgress.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace teplobeh;

namespace {

constexpr double kTolerance = 1e-9;

struct TraceCase {
    const char* name;
    Gas gas;
    // Entropy of states 2, 3 and 4 relative to state 1, J/K: S2 = 0.3 J/K · ln 4 = 0.4158883083360,
    // S4 = Cv · ln(500/1200) with Cv = 0.45 or 0.75 J/K: −0.3939609318093 or −0.6566015530154,
    // S3 = S2 + S4. (V2 = 0.4f is exactly 4 · 0.1f, so ln(V2/V1) = ln 4.)
    double S2, S3, S4;
};

const TraceCase kCases[] = {
    {"monatomic", Gas::Monatomic, 0.4158883083360, 0.0219273765267, -0.3939609318093},
    {"diatomic", Gas::Diatomic, 0.4158883083360, -0.2407132446795, -0.6566015530154},
};

class Trace : public ::testing::TestWithParam<TraceCase> {};

TEST_P(Trace, ReachesTheLedgersStatesAndKeepsToEachStage)
{
    const TraceCase& c = GetParam();
    CycleParameters parameters;
    CycleModel model(parameters);
    LedgerProgress progress;
    progress.setGas(c.gas);
    model.startCycle();
    progress.start(parameters);
    ASSERT_EQ(progress.trace().size(), 1u);
    EXPECT_EQ(progress.entropyAt(progress.trace().front()), 0.0);
    EXPECT_EQ(progress.trace().front().temperature, 1200.0);

    const double entropies[] = {c.S2, c.S3, c.S4, 0.0};
    const double temperatures[] = {1200.0, 500.0, 500.0, 1200.0};
    int ended = 0;
    while (model.isRunning()) {
        const TickReport report = model.tick();
        const bool stageEnded = progress.record(report);
        ASSERT_EQ(stageEnded, report.stageEnded);
        const TracePoint& last = progress.trace().back();
        const double S = progress.entropyAt(last);
        // Between the states: the isotherms at T1 and T2, the isochores at V2 and V1, within
        // the stage's range of entropy.
        const double from = ended == 0 ? 0.0 : entropies[ended - 1];
        const double to = entropies[ended];
        EXPECT_LE(S, std::max(from, to) + kTolerance) << "tick of stage " << ended + 1;
        EXPECT_GE(S, std::min(from, to) - kTolerance) << "tick of stage " << ended + 1;
        if (ended == 0 || ended == 2)
            EXPECT_EQ(last.temperature, temperatures[ended]);
        else
            EXPECT_NEAR(last.volume, ended == 1 ? 0.4 : 0.1, 1e-7);
        if (stageEnded) {
            EXPECT_NEAR(S, entropies[ended], kTolerance) << "state " << ended + 2;
            EXPECT_EQ(last.temperature, temperatures[ended]) << "state " << ended + 2;
            // The ledger's own corner, as the table shows it.
            EXPECT_NEAR(S, progress.entropyOfState(ended == 3 ? 1 : ended + 2), kTolerance);
            ++ended;
            EXPECT_EQ(progress.endedStages(), ended);
        }
    }
    EXPECT_EQ(ended, 4);
    EXPECT_TRUE(progress.finished());
    // One point per tick and the start: the defaults' 265 ticks.
    EXPECT_EQ(progress.trace().size(), 266u);
    // The work the read-out ended at (287.90 J) is the ledger's step-by-step work.
    EXPECT_NEAR(progress.ledger().stepWork, 287.90, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Gases, Trace, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The axes take in every state, start at 0 K and have round steps: for the defaults and a
// monatomic gas S from −0.394 to 0.416 J/K in steps of 0.2, T up to 1250 K in steps of 250.
TEST(TemperatureEntropyAxes, TakeInTheStatesInRoundSteps)
{
    LedgerProgress progress;
    progress.showSettings(CycleParameters{});
    const TemperatureEntropyAxes axes = axesFor(progress);
    EXPECT_DOUBLE_EQ(axes.entropyStep, 0.2);
    EXPECT_NEAR(axes.entropyFrom, -0.4, 1e-12);
    EXPECT_NEAR(axes.entropyTo, 0.6, 1e-12);
    EXPECT_DOUBLE_EQ(axes.temperatureStep, 250.0);
    EXPECT_DOUBLE_EQ(axes.temperatureTo, 1250.0);
    // Before a cycle nothing is traced and no stage has ended.
    EXPECT_TRUE(progress.trace().empty());
    EXPECT_EQ(progress.endedStages(), 0);
}

} // namespace
