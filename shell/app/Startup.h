#pragma once

#include "shell/pictures/Picture.h"

#include <functional>

namespace teplobeh {

// How the program starts: what its command line asks for, and what a test build changes.
struct StartupOptions {
    // Where the main window takes its pictures from.
    PictureSource pictures = Picture::fromResource;
    // Runs once the application object exists, before the first window is built.
    std::function<void()> beforeWindows;
    // Starts in the classroom projector mode (also asked for by --projector).
    bool projectorMode = false;
};

// The whole life of the program: the application object, the backdrop, the hidden main window
// and the event loop, all inside the error net. Returns the process exit status: 0 on every
// normal way out, 1 after a failed start-up, 2 after a wrong command-line argument (--help and
// --version print and return 0 before any window system is needed).
int runApplication(int argc, char** argv, const StartupOptions& requested = {});

} // namespace teplobeh
