#include "WritablePages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Asking for the pages of a buffer ahead of its first write must leave every byte as it was,
// in the range and on the pages it shares with its neighbours, wherever the range starts.
TEST(WritablePages, KeepWhatTheBufferAndItsNeighboursHold)
{
    constexpr std::size_t kSize = 1 << 20;
    std::vector<std::uint8_t> buffer(kSize);
    for (std::size_t i = 0; i < kSize; ++i)
        buffer[i] = static_cast<std::uint8_t>(i * 7 + 3);

    struct Range { std::size_t offset; std::size_t bytes; };
    const Range ranges[] = {{0, kSize}, {1, 4095}, {4000, 200}, {12345, 300000}, {kSize - 1, 1}, {100, 0}};
    for (const Range& range : ranges) {
        teplobeh::makePagesWritableNow(buffer.data() + range.offset, range.bytes);
        for (std::size_t i = 0; i < kSize; ++i) {
            if (buffer[i] != static_cast<std::uint8_t>(i * 7 + 3)) {
                ADD_FAILURE() << "byte " << i << " changed after the range at " << range.offset;
                return;
            }
        }
    }
    teplobeh::makePagesWritableNow(nullptr, 4096);
}

} // namespace
