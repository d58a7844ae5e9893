#pragma once

#include "Picture.h"

#include <functional>

namespace teplobeh {

// What a test build changes in the start-up; the shipped program uses the defaults.
struct StartupOptions {
    // Where the main window takes its pictures from.
    PictureSource pictures = Picture::fromResource;
    // Runs once the application object exists, before the first window is built.
    std::function<void()> beforeWindows;
};

// The whole life of the program: the application object, the backdrop, the hidden main window
// and the event loop, all inside the error net. Returns the process exit status: 0 on every
// normal way out, 1 after a failed start-up.
int runApplication(int argc, char** argv, const StartupOptions& options = {});

} // namespace teplobeh
