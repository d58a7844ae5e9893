/*
 * Settles the requested temperatures, volume position and speed into the values a cycle runs with;
 * of the two temperatures, the one being applied gives way to the other.
 */
#include "model/CycleParameters.h"

#include "model/GasConstants.h"

#include <iterator>

namespace teplobeh {
namespace {

struct SpeedSteps {
    float temperatureStep;
    float volumeStep;
};

// Indexed by speed level; the steps are the nearest floats of the decimals shown.
constexpr SpeedSteps kSpeedTable[] = {
    {5.0f, 0.001f},
    {10.0f, 0.005f},
    {15.0f, 0.01f},
};

std::int32_t snapToGrid(std::int32_t value)
{
    // Integer division drops the remainder, so 1219 becomes 60 · 20 = 1200.
    return value / CycleParameters::kTemperatureGrid * CycleParameters::kTemperatureGrid;
}

} // namespace

std::int32_t CycleParameters::applyT1(std::int32_t requested)
{
    T1 = snapToGrid(requested);
    // T2 stays put: with T2 at 500, a request for 510 snaps to 500 and is then raised to 520.
    if (T2 >= T1)
        T1 = T2 + kTemperatureGrid;
    return T1;
}

std::int32_t CycleParameters::applyT2(std::int32_t requested)
{
    T2 = snapToGrid(requested);
    if (T2 >= T1)
        T2 = T1 - kTemperatureGrid;
    return T2;
}

void CycleParameters::applyV2Position(std::int32_t position)
{
    V2Position = position;
}

void CycleParameters::applySpeedLevel(SpeedLevel level)
{
    speedLevel = level;
    if (level < 0 || level >= static_cast<SpeedLevel>(std::size(kSpeedTable)))
        return;
    temperatureStep = kSpeedTable[level].temperatureStep;
    volumeStep = kSpeedTable[level].volumeStep;
}

void CycleParameters::resetParameters()
{
    applyT1(kDefaultT1);
    applyT2(kDefaultT2);
    applyV2Position(kDefaultV2Position);
}

float CycleParameters::V2() const
{
    return static_cast<float>(V2Position * gas::kLitresPerPosition);
}

float startingPressure(std::int32_t T1)
{
    // The same expression that startCycle() evaluates, so both give the same p0, about 3.6 MPa at
    // 1200 K.
    return static_cast<float>(gas::kNR * T1 / static_cast<double>(gas::kV1));
}

} // namespace teplobeh
