#include "shell/app/ProcessEnd.h"

#include <windows.h>

namespace teplobeh {

namespace {

constexpr UINT kExitStatus = 0;

} // namespace

// TerminateProcess rather than std::_Exit, which under MinGW's C runtime is ExitProcess: that
// stops the other threads wherever they are (winmm's, the sound driver's, Qt's) and then still
// runs code that may need what they held: every DLL's detach, under MinGW each DLL's static
// destructors (Qt's, libstdc++'s), and under Wine the host libraries' exit handlers.
// TerminateProcess on the process itself runs none of it. What has to happen before the end
// the caller has done: the narration silenced and its thread ended, stdout and stderr flushed.
void endProcess()
{
    TerminateProcess(GetCurrentProcess(), kExitStatus);
    // Not reached: a process that ends itself does not come back from TerminateProcess.
    std::_Exit(int(kExitStatus));
}

} // namespace teplobeh
