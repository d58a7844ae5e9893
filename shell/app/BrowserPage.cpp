#include "shell/app/BrowserPage.h"

#include "shell/window/ProjectorMode.h"

#include <QPointer>

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

namespace teplobeh::browser {

namespace {

// The page's own element in full screen, not the canvas: the canvas covers the page, which
// keeps its black around it; the program fits itself to the larger page.
EM_JS(void, teplobehToggleFullScreen, (), {
    const page = document.documentElement;
    try {
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        } else if (page.requestFullscreen) {
            page.requestFullscreen().catch(() => {});
        }
    } catch (e) {
    }
});

QPointer<ProjectorMode>& followedMode()
{
    static QPointer<ProjectorMode> mode;
    return mode;
}

EM_BOOL fullScreenChanged(int, const EmscriptenFullscreenChangeEvent* event, void*)
{
    if (ProjectorMode* mode = followedMode())
        mode->setOn(event->isFullscreen);
    return EM_FALSE;
}

} // namespace

void followFullScreen(ProjectorMode& mode)
{
    followedMode() = &mode;
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                             fullScreenChanged);
}

void toggleFullScreen()
{
    teplobehToggleFullScreen();
}

void endProgram()
{
    // The runtime ends (no timer, no event reaches the program any more) and tells the page
    // through Module.onExit, which shows the end page.
    emscripten_force_exit(0);
    std::abort();  // not reached
}

} // namespace teplobeh::browser
