/*
 * Finds the playable samples in the bytes of a RIFF WAVE file by walking its chunks from offset
 * 12. Each chunk's length is checked against the bytes left before its body is read, and chunks of
 * other kinds are stepped over. The format has to come before the data, since the walk ends at the
 * first data chunk. The samples returned are a view into the caller's bytes, which must outlive
 * them.
 */
#include "shell/commentary/WaveData.h"

#include <cstring>
#include <string_view>

namespace teplobeh {

namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kPcmFormatSize = 16;

std::uint32_t little32(const std::byte* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
           | std::uint32_t(p[3]) << 24;
}

std::uint16_t little16(const std::byte* p)
{
    return std::uint16_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8);
}

bool tagIs(const std::byte* p, std::string_view tag)
{
    return std::memcmp(p, tag.data(), 4) == 0;
}

} // namespace

std::optional<WaveData> readWave(std::span<const std::byte> file)
{
    if (file.size() < kRiffHeaderSize || !tagIs(file.data(), "RIFF") || !tagIs(file.data() + 8, "WAVE"))
        return std::nullopt;
    WaveData wave;
    bool haveFormat = false;
    std::size_t at = kRiffHeaderSize;
    // A last chunk of odd length without its pad byte leaves the offset one past the end, where
    // the unsigned subtraction would wrap round; the first test ends the walk there.
    while (at <= file.size() && file.size() - at >= kChunkHeaderSize) {
        const std::byte* chunk = file.data() + at;
        const std::size_t size = little32(chunk + 4);
        const std::size_t left = file.size() - at - kChunkHeaderSize;
        if (size > left)
            return std::nullopt;
        const std::byte* body = chunk + kChunkHeaderSize;
        if (tagIs(chunk, "fmt ")) {
            if (size < kPcmFormatSize || little16(body) != kPcmFormat)
                return std::nullopt;
            wave.channels = little16(body + 2);
            wave.sampleRate = little32(body + 4);
            wave.bitsPerSample = little16(body + 14);
            haveFormat = true;
        } else if (tagIs(chunk, "data")) {
            const bool playable = haveFormat && wave.channels > 0 && wave.sampleRate > 0
                                  && (wave.bitsPerSample == 8 || wave.bitsPerSample == 16);
            if (!playable)
                return std::nullopt;
            wave.samples = file.subspan(at + kChunkHeaderSize, size);
            return wave;
        }
        // Chunks are padded to an even length.
        at += kChunkHeaderSize + size + (size & 1u);
    }
    return std::nullopt;
}

} // namespace teplobeh
