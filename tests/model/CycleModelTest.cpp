/*
 * Runs whole cycles of the model and holds the per-tick reports to fixed figures: how many ticks
 * each stage takes, what volume, temperature and work a tick reports, and the results on the last
 * one. Most tests get their reports from recordCycle and index them from 0, so r[61] is tick 62.
 * The tests of a speed change and of the rest after a cycle drive startCycle and tick themselves,
 * because they must act between ticks.
 */
#include "model/CycleModel.h"
#include "CycleRun.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace teplobeh;

namespace {

using teplobeh::testing::recordCycle;
using teplobeh::testing::Settings;

// Counts the reports of each stage. Stage values 1 to 4 map to slots 0 to 3, and at() throws for a
// report of a stage outside that range instead of miscounting it.
std::array<int, 4> stageLengths(const std::vector<TickReport>& reports)
{
    std::array<int, 4> lengths{};
    for (const auto& r : reports)
        ++lengths.at(static_cast<int>(r.stage) - 1);
    return lengths;
}

struct CycleCase {
    const char* name;
    Settings settings;
    std::array<int, 4> lengths;
    double heatIn, heatOut, efficiency;  // to two decimals
};

class WholeCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(WholeCycle, StageLengthsAndResults)
{
    const auto& c = GetParam();
    const auto reports = recordCycle(c.settings);
    ASSERT_TRUE(reports.back().cycleFinished);
    EXPECT_EQ(stageLengths(reports), c.lengths);
    const auto& res = reports.back().results;
    EXPECT_NEAR(res.heatFromHeater, c.heatIn, 0.005);
    EXPECT_NEAR(res.heatToCooler, c.heatOut, 0.005);
    EXPECT_NEAR(res.efficiency, c.efficiency, 0.005);

    // Every stage ends exactly once, and only the last tick finishes the cycle.
    int ended = 0;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        ended += reports[i].stageEnded;
        EXPECT_EQ(reports[i].cycleFinished, i + 1 == reports.size());
        EXPECT_EQ(reports[i].work.has_value(),
                  reports[i].stage == CycleStage::IsothermalExpansion ||
                      reports[i].stage == CycleStage::IsothermalCompression);
    }
    EXPECT_EQ(ended, 4);
}

// Expansion reports V1 first and ends on the first volume past V2, while compression starts one
// step below V2. The defaults give 0.100 to 0.405 in steps of 0.005, 62 ticks, then 1200 to 500 in
// tens, 71, then 0.395 to 0.095, 61, and 71 back up. Speed changes these counts but not the heats,
// which stay at 499.07 and 207.94.
INSTANTIATE_TEST_SUITE_P(Settings, WholeCycle, ::testing::Values(
    CycleCase{"defaults", {}, {62, 71, 61, 71}, 499.07, 207.94, 58.33},
    CycleCase{"speed0", {1200, 500, 400, 0}, {302, 141, 301, 141}, 499.07, 207.94, 58.33},
    CycleCase{"speed2", {1200, 500, 400, 2}, {32, 47, 31, 47}, 499.07, 207.94, 58.33},
    CycleCase{"position101", {1200, 500, 101, 1}, {2, 71, 1, 71}, 3.58, 1.49, 58.33},
    CycleCase{"narrowTemperatures", {1200, 1180, 400, 1}, {62, 3, 61, 3}, 499.07, 490.75, 1.67},
    CycleCase{"shortest", {520, 500, 101, 2}, {2, 2, 1, 2}, 1.55, 1.49, 3.85},
    CycleCase{"middle", {1000, 600, 300, 2}, {22, 27, 21, 27}, 329.58, 197.75, 40.00}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CycleModel, DefaultCycleFiguresToTheLastBit)
{
    // Reports 0-61 are the expansion, 62-132 the cooling, 133-193 the compression and 194-264 the
    // heating. The 1e-15 tolerance is far below the spacing of floats near 0.1, so a volume one
    // float away fails.
    const auto r = recordCycle({});
    ASSERT_EQ(r.size(), 265u);

    EXPECT_NEAR(r[0].volume, 0.100000001490116, 1e-15);
    EXPECT_EQ(r[0].pressure, 3.59999990463257f);
    EXPECT_EQ(*r[0].work, 0.0);

    EXPECT_NEAR(r[60].volume, 0.399999767541885, 1e-15);
    EXPECT_FALSE(r[60].stageEnded) << "tick 61 lies just below V2";
    EXPECT_NEAR(r[61].volume, 0.404999762773514, 1e-15);
    EXPECT_TRUE(r[61].stageEnded);
    EXPECT_NEAR(*r[61].work, 503.537872314453, 1e-4);

    // Cooling reports 1200, 1190, ..., 500 and ends on 500.
    for (int i = 0; i < 71; ++i)
        EXPECT_EQ(r[62 + i].temperature, 1200.0f - 10.0f * i);
    EXPECT_TRUE(r[132].stageEnded);

    // Compression: first tick at V2 - dV, never at V2.
    EXPECT_NEAR(r[133].volume, 0.395000010728836, 1e-15);
    // Work carries on from the expansion's last figure, with the compression measured from V2:
    // 503.54 - 150 · ln(0.4 / 0.395) = 503.54 - 1.89 = 501.65.
    EXPECT_NEAR(*r[133].work, 501.65, 0.005);
    EXPECT_NEAR(r[192].volume, 0.100000254809856, 1e-15);
    EXPECT_FALSE(r[192].stageEnded);
    EXPECT_NEAR(r[193].volume, 0.0950002521276474, 1e-15);
    EXPECT_TRUE(r[193].stageEnded);

    for (int i = 0; i < 71; ++i)
        EXPECT_EQ(r[194 + i].temperature, 500.0f + 10.0f * i);

    const auto& res = r.back().results;
    EXPECT_EQ(res.heatFromHeater, 499.065979003906f);
    EXPECT_EQ(res.heatToCooler, 207.944152832031f);
    EXPECT_NEAR(res.efficiency, 58.3333343524898, 1e-12);
}

TEST(CycleModel, SpeedChangeMidCycleActsFromTheNextTick)
{
    CycleParameters p;
    CycleModel model(p);
    model.startCycle();
    std::vector<TickReport> r;
    for (int i = 0; i < 100; ++i)
        r.push_back(model.tick());
    // The model was built before this change and still follows it, so it reads p at each tick
    // rather than a copy of the steps. A tick reports first and steps afterwards: tick 101 reports
    // 820, already reached with 10 K, and then moves on to 805.
    p.applySpeedLevel(2);
    // The size limit ends the loop if the cycle never finishes; the stage lengths below then fail
    // instead of the test hanging.
    while (!r.back().cycleFinished && r.size() < 1000)
        r.push_back(model.tick());

    // Ticks 99-104: the step taken in tick 100 is still 10 K, the one in tick 101 is 15 K.
    const float expected[] = {840, 830, 820, 805, 790, 775};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r[98 + i].temperature, expected[i]) << "tick " << 99 + i;
    EXPECT_EQ(stageLengths(r), (std::array<int, 4>{62, 60, 31, 47}));
}

// Larger volume steps overshoot V2 further, to 0.401, 0.405 and 0.41, so the work at the end of
// the expansion grows with the speed. At speed 2 the 700 K span is no multiple of 15: 46 steps
// make 690 K, and cooling ends on 510 and heating on 1190, as one more step would pass the limit.
TEST(CycleModel, SpeedLevelWorkAndFastEndTemperatures)
{
    struct Row { int speed; double W1; float lastCooling; float lastHeating; };
    const Row rows[] = {{0, 499.96337890625, 500.0f, 1200.0f},
                        {1, 503.537872314453, 500.0f, 1200.0f},
                        {2, 507.955230712891, 510.0f, 1190.0f}};
    for (const auto& row : rows) {
        const auto r = recordCycle({1200, 500, 400, row.speed});
        const auto ends = [&](CycleStage s) {
            for (const auto& t : r)
                if (t.stage == s && t.stageEnded)
                    return t;
            return TickReport{};
        };
        EXPECT_NEAR(*ends(CycleStage::IsothermalExpansion).work, row.W1, 1e-4) << row.speed;
        EXPECT_EQ(ends(CycleStage::IsochoricCooling).temperature, row.lastCooling) << row.speed;
        EXPECT_EQ(ends(CycleStage::IsochoricHeating).temperature, row.lastHeating) << row.speed;
    }
}

TEST(CycleModel, PositionOneHundredOneFigures)
{
    const auto r = recordCycle({1200, 500, 101, 1});
    EXPECT_NEAR(r[1].volume, 0.105000004172325, 1e-15);
    EXPECT_NEAR(*r[1].work, 17.5644836425781, 1e-4);
    // Two expansion ticks and 71 cooling ticks come first. One step below V2 is 0.101 - 0.005 =
    // 0.096, already under V1, so the compression's first tick is also its last.
    const auto& compression = r[2 + 71];
    EXPECT_EQ(compression.stage, CycleStage::IsothermalCompression);
    EXPECT_NEAR(compression.volume, 0.096000000834465, 1e-15);
    EXPECT_NEAR(*compression.work, 9.95, 0.005);
    EXPECT_TRUE(compression.stageEnded);
}

// Doubles for V and V2 would reach 0.40000000000000024 after 60 steps, pass V2 = 0.4 and end
// the expansion at tick 61: the single-precision store is what makes it 62.
TEST(CycleModel, SinglePrecisionDecidesTheTickCount)
{
    double V = 0.1;
    for (int i = 0; i < 60; ++i)
        V += 0.005;
    EXPECT_GT(V, 0.4);

    // Each sum is formed in double and rounded back to float, and the rounding adds up to about
    // 0.3999998 after 60 steps, still short of V2.
    float Vf = 0.1f;
    for (int i = 0; i < 60; ++i)
        Vf = static_cast<float>(static_cast<double>(Vf) + static_cast<double>(0.005f));
    EXPECT_LT(Vf, CycleParameters{}.V2());
}

// An ignored tick reports Idle whatever stage the model is in, so after the finish the report says
// Idle while stage() stays at heating. A new startCycle needs no reset in between.
TEST(CycleModel, RestsInHeatingAfterTheCycleAndRestartsFromV1)
{
    CycleParameters p;
    CycleModel model(p);
    EXPECT_EQ(model.stage(), CycleStage::Idle);
    const TickReport idle = model.tick();
    EXPECT_EQ(idle.stage, CycleStage::Idle) << "a tick before the first start is ignored";
    EXPECT_EQ(model.stage(), CycleStage::Idle);

    EXPECT_EQ(model.startCycle(), 3.59999990463257f);
    TickReport r;
    do {
        r = model.tick();
    } while (!r.cycleFinished);
    EXPECT_EQ(model.stage(), CycleStage::IsochoricHeating);
    EXPECT_FALSE(model.isRunning());

    const TickReport after = model.tick();
    EXPECT_EQ(after.stage, CycleStage::Idle) << "a tick after the finish is ignored";
    EXPECT_EQ(model.stage(), CycleStage::IsochoricHeating);

    model.startCycle();
    const TickReport first = model.tick();
    EXPECT_EQ(first.stage, CycleStage::IsothermalExpansion);
    EXPECT_EQ(first.volume, 0.1f);
}

} // namespace
