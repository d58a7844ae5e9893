#include "WritablePages.h"

#include "BenchWithout.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace teplobeh {

void makePagesWritableNow(const void* start, std::size_t bytes)
{
#if defined(__linux__)
// Linux 5.14; the headers of older C libraries do not name it yet.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
    if (!start || bytes == 0 || benchWithout("writable-pages"))
        return;
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(start) & ~(pageSize - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(start) + bytes;
    // An older kernel answers EINVAL: the pages then come at the first write, as always.
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)bytes;
#endif
}

} // namespace teplobeh
