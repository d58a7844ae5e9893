#pragma once

#include <functional>

class TForm1;

// The main window, created second and shown by the backdrop's activation handler.
extern TForm1* Form1;

namespace teplobeh {

// The whole life of the program: the application object, the backdrop, the hidden main window
// and the event loop, all inside the error net. `beforeWindows` runs once the application
// object exists and before the first window is built (test builds use it to plant faults).
// Returns the process exit status: 0 on every normal way out, 1 after a failed start-up.
int runApplication(int argc, char** argv, const std::function<void()>& beforeWindows = {});

} // namespace teplobeh
