#pragma once

#include <cstddef>

namespace teplobeh {

// Gives the pages of [start, start + bytes) their memory now, in one request, instead of one
// page fault at a time as they are first written to: a large buffer about to be filled (a
// window's pixels, a decoded picture) is ready sooner. The contents do not change. Where the
// system cannot do this, nothing happens and the pages come as they are written.
void makePagesWritableNow(const void* start, std::size_t bytes);

} // namespace teplobeh
