#include "WritablePages.h"

#include <cstdint>

// Left out under AddressSanitizer, which keeps the heap itself: in the reliability soak its
// leak check at exit then crashed in its own records of thread-local storage.
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#define TEPLOBEH_ASK_FOR_PAGES 1
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace teplobeh {

void makePagesWritableNow(const void* start, std::size_t bytes)
{
#if defined(TEPLOBEH_ASK_FOR_PAGES)
// Linux 5.14; the headers of older C libraries do not name it yet.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
    if (!start || bytes == 0)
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
