#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace teplobeh {

// The samples of a PCM WAVE file and how to play them, read without copying.
struct WaveData {
    std::uint32_t sampleRate = 0;
    std::uint16_t channels = 0;
    std::uint16_t bitsPerSample = 0;
    std::span<const std::byte> samples;  // points into the file

    // The bytes of one sample of every channel, and how many such samples the file holds.
    std::size_t frameBytes() const { return std::size_t(channels) * (bitsPerSample / 8); }
    std::uint64_t frameCount() const { return samples.size() / frameBytes(); }
    // The bytes of the whole frames played in `milliseconds`, at least one frame: as much as
    // may be handed to the sound output at once without splitting a frame, at any rate and
    // channel count (22050 Hz mono 16-bit in 50 ms: 1102 frames, 2204 bytes, not 2205).
    std::size_t wholeFrameBytes(std::uint32_t milliseconds) const
    {
        const std::uint64_t frames = std::uint64_t(sampleRate) * milliseconds / 1000;
        return std::size_t(frames > 0 ? frames : 1) * frameBytes();
    }
};

// Reads the "fmt " and "data" chunks of a RIFF WAVE file of uncompressed 8- or 16-bit PCM;
// nothing for anything else, a truncated file included.
std::optional<WaveData> readWave(std::span<const std::byte> file);

} // namespace teplobeh
