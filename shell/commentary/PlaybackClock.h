#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

namespace teplobeh {

// Where a recording would be after the time since it started, at its own pace: the position
// of a sound whose output tells none (PlaySoundW), or of one that nobody hears (no sound
// server), so that what follows the commentary runs all the same.
class PlaybackClock {
public:
    using Clock = std::chrono::steady_clock;

    PlaybackClock() = default;
    PlaybackClock(std::uint32_t sampleRate, std::uint64_t totalSamples, Clock::time_point start)
        : sampleRate_(sampleRate), totalSamples_(totalSamples), start_(start)
    {
    }

    // The sample due at `now`; nothing once the recording is over.
    std::optional<std::uint64_t> sampleAt(Clock::time_point now) const
    {
        if (sampleRate_ == 0)
            return std::nullopt;
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - start_);
        const std::int64_t micros = std::max<std::int64_t>(0, elapsed.count());
        const std::uint64_t sample = std::uint64_t(micros) * sampleRate_ / 1'000'000;
        if (sample >= totalSamples_)
            return std::nullopt;
        return sample;
    }

private:
    std::uint32_t sampleRate_ = 0;
    std::uint64_t totalSamples_ = 0;
    Clock::time_point start_;
};

} // namespace teplobeh
