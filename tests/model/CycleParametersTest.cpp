/*
 * Pins down how requested settings are settled before a cycle uses them. Temperatures snap down to
 * steps of 20 K and keep at least 20 K between T1 and T2, and it is the value being set that gives
 * way, not the other one. Speed levels choose the temperature and volume steps, and a reset leaves
 * that choice alone. Volumes and steps are compared as single-precision values, since the model's
 * tick counts depend on them.
 */
#include "model/CycleParameters.h"

#include <gtest/gtest.h>

using teplobeh::CycleParameters;

namespace {

struct TemperatureCase {
    const char* name;
    int otherTemperature;  // T2 for applyT1, T1 for applyT2
    int requested;
    int expected;
};

class ApplyT1 : public testing::TestWithParam<TemperatureCase> {};
class ApplyT2 : public testing::TestWithParam<TemperatureCase> {};

TEST_P(ApplyT1, SnapsAndStaysAboveT2WithoutTouchingIt)
{
    const auto& c = GetParam();
    CycleParameters p;
    // Set directly, so that only applyT1 is under test and no coupling from applyT2 interferes.
    p.T2 = c.otherTemperature;
    EXPECT_EQ(p.applyT1(c.requested), c.expected);
    EXPECT_EQ(p.T1, c.expected);
    EXPECT_EQ(p.T2, c.otherTemperature);
    EXPECT_EQ(p.applyT1(p.T1), c.expected) << "a second pass must change nothing";
}

TEST_P(ApplyT2, SnapsAndStaysBelowT1WithoutTouchingIt)
{
    const auto& c = GetParam();
    CycleParameters p;
    p.T1 = c.otherTemperature;
    EXPECT_EQ(p.applyT2(c.requested), c.expected);
    EXPECT_EQ(p.T2, c.expected);
    EXPECT_EQ(p.T1, c.otherTemperature);
    EXPECT_EQ(p.applyT2(p.T2), c.expected) << "a second pass must change nothing";
}

// Snapping comes before the gap: 519 goes down to 500, which equals T2, and is then raised to 520.
INSTANTIATE_TEST_SUITE_P(Cases, ApplyT1, testing::Values(
    TemperatureCase{"roundsDown", 500, 1195, 1180},
    TemperatureCase{"lowestSettled", 500, 519, 520},
    TemperatureCase{"belowT2", 900, 880, 920},
    TemperatureCase{"equalToT2", 900, 900, 920},
    TemperatureCase{"top", 500, 1200, 1200}),
    [](const auto& info) { return std::string(info.param.name); });

// In snapsThenLowered, 1010 snaps to 1000, which equals T1, and is then lowered to 980.
INSTANTIATE_TEST_SUITE_P(Cases, ApplyT2, testing::Values(
    TemperatureCase{"highestSettled", 1200, 1200, 1180},
    TemperatureCase{"snapsThenLowered", 1000, 1010, 980},
    TemperatureCase{"roundsDown", 1200, 519, 500},
    TemperatureCase{"bottom", 1200, 500, 500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CycleParameters, DefaultsAreTheProgramStartValues)
{
    const CycleParameters p;
    EXPECT_EQ(p.T1, 1200);
    EXPECT_EQ(p.T2, 500);
    EXPECT_EQ(p.V2Position, 400);
    EXPECT_EQ(p.speedLevel, 1);
    EXPECT_EQ(p.temperatureStep, 10.0f);
    EXPECT_EQ(p.volumeStep, 0.005f);
}

TEST(CycleParameters, SpeedTableStoresNearestFloats)
{
    struct Row { int level; float dT; double dV; };
    const Row rows[] = {
        {0, 5.0f, 0.00100000004749745},
        {1, 10.0f, 0.00499999988824129},
        {2, 15.0f, 0.00999999977648258},
    };
    CycleParameters p;
    for (const auto& row : rows) {
        p.applySpeedLevel(row.level);
        EXPECT_EQ(p.speedLevel, row.level);
        EXPECT_EQ(p.temperatureStep, row.dT);
        // Floats near 0.001 lie about 1e-10 apart, so this tolerance accepts just the one nearest
        // float.
        EXPECT_NEAR(p.volumeStep, row.dV, 1e-17) << "level " << row.level;
    }
    // Level 2 was applied last, hence the 15 K that must remain.
    p.applySpeedLevel(7);
    EXPECT_EQ(p.temperatureStep, 15.0f) << "an unknown level leaves the steps alone";
}

TEST(CycleParameters, ResetRestoresSettingsButKeepsSpeed)
{
    CycleParameters p;
    p.applySpeedLevel(2);
    p.applyT2(580);  // needs T1 above it first
    // 600 is the lowest T1 that a T2 of 580 allows, so it is taken unchanged.
    p.applyT1(600);
    p.applyT2(580);
    p.applyV2Position(101);
    ASSERT_EQ(p.T1, 600);
    ASSERT_EQ(p.T2, 580);
    p.resetParameters();
    EXPECT_EQ(p.T1, 1200);
    EXPECT_EQ(p.T2, 500);
    EXPECT_EQ(p.V2Position, 400);
    EXPECT_EQ(p.speedLevel, 2);
    EXPECT_EQ(p.temperatureStep, 15.0f);
    EXPECT_EQ(p.volumeStep, 0.01f);
}

TEST(CycleParameters, V2IsTheSinglePrecisionVolume)
{
    CycleParameters p;
    EXPECT_NEAR(p.V2(), 0.400000005960464, 1e-15);
    // The float nearest 0.4 lies slightly above it, which matters where a volume is compared with
    // V2.
    EXPECT_GT(p.V2(), 0.4);
    p.applyV2Position(101);
    EXPECT_NEAR(p.V2(), 0.101000003516674, 1e-15);
    // 0.0003 · 1200 / 0.1 = 3.6, here rounded to single precision.
    EXPECT_NEAR(teplobeh::startingPressure(1200), 3.59999990463257, 1e-14);
}

} // namespace
