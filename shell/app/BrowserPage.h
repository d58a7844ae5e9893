#pragma once

namespace teplobeh {

class ProjectorMode;

// The web page around the program in the browser (web/index.html): what the program does
// there instead of what a desktop's windows would do.
namespace browser {

// In the browser the window always fits the page, scaled down or up, and follows its size; the
// projector mode is the browser's full screen (the program's F11, the page's button), which
// only gives the page the whole screen to fit. The window the mode fits also gets the page's
// controls for screen readers and the keyboard (BrowserAccessibility.h).
void followFullScreen(ProjectorMode& mode);
// Asks the browser for the page's full screen, or to leave it; the window is fitted to the
// page's new size when the browser has done it. A browser that refuses (no user gesture, no
// full-screen support) leaves everything as it is.
void toggleFullScreen();

// Ends the program: the runtime stops and the page shows its end, with a way to start again.
[[noreturn]] void endProgram();

} // namespace browser
} // namespace teplobeh
