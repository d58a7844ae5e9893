#pragma once

#include <cstdint>

namespace teplobeh {

// The animation speed, as the position of the speed bar (0 slow, 1 normal, 2 fast).
using SpeedLevel = std::int32_t;

// What the user has chosen for the next cycle, with the rules that keep it valid.
class CycleParameters {
public:
    static constexpr std::int32_t kDefaultT1 = 1200;
    static constexpr std::int32_t kDefaultT2 = 500;
    static constexpr std::int32_t kDefaultV2Position = 400;
    static constexpr SpeedLevel kDefaultSpeedLevel = 1;
    static constexpr std::int32_t kTemperatureGrid = 20;  // K between settled temperatures

    // Snaps to the 20 K grid and keeps T1 at least 20 K above T2; returns the effective T1.
    std::int32_t applyT1(std::int32_t requested);
    // Snaps to the 20 K grid and keeps T2 at least 20 K below T1; returns the effective T2.
    std::int32_t applyT2(std::int32_t requested);
    void applyV2Position(std::int32_t position);
    // Levels outside 0–2 are stored but leave the steps as they were.
    void applySpeedLevel(SpeedLevel level);
    // T1 1200, T2 500, V2 position 400 in that order; the speed stays.
    void resetParameters();

    // V2 in dm³, rounded to single precision.
    float V2() const;

    std::int32_t T1 = kDefaultT1;
    std::int32_t T2 = kDefaultT2;
    std::int32_t V2Position = kDefaultV2Position;
    SpeedLevel speedLevel = kDefaultSpeedLevel;
    float temperatureStep = 10.0f;  // K per tick on the isochores
    float volumeStep = 0.005f;      // dm³ per tick on the isotherms
};

// The starting pressure p0 in MPa at (V1, T1), rounded to single precision.
float startingPressure(std::int32_t T1);

} // namespace teplobeh
