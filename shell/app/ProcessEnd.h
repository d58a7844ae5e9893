#pragma once

#include <cstdlib>

namespace teplobeh {

// Ends the program at once with status 0, running nothing on the way out: no destructors, no
// exit handlers of libraries whose threads may still run (the sound output).
#if defined(_WIN32)
// On Windows not even the DLLs' detach code (ProcessEndWindows.cpp says why).
[[noreturn]] void endProcess();
#else
[[noreturn]] inline void endProcess()
{
    std::_Exit(0);
}
#endif

} // namespace teplobeh
