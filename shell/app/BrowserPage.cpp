#include "shell/app/BrowserPage.h"

#include "shell/app/BrowserAccessibility.h"
#include "shell/window/MainWindow.h"
#include "shell/window/ProjectorMode.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <qpa/qplatformscreen.h>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <emscripten.h>

#include <cstdlib>
#include <memory>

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

// Qt 6.4's wasm compositor compares a mouse position, in the page's pixels, with the window's
// rectangle in the program's scaled pixels, and drops every mouse event outside it: with the
// window scaled up, the mouse would be dead right of and below the smaller rectangle (the close
// box, Reset, the cooler's slider on a 1280 x 800 page). A window that has the mouse grabbed
// is spared that comparison, and the positions it is given are converted correctly; the
// backdrop covers the whole page, so it is where every mouse event goes anyway. Touches take
// another way, which has no such comparison. Grabbed again whenever the backdrop is the active
// window again, in case anything released the grab meanwhile.
void keepMouseFor(QWidget* backdrop)
{
    const auto grab = [window = QPointer<QWidget>(backdrop)] {
        if (window && window->windowHandle())
            window->windowHandle()->setMouseGrabEnabled(true);
    };
    // Once the backdrop's native window exists, when the event loop runs.
    QTimer::singleShot(0, backdrop, grab);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, backdrop, [grab](QWindow* focused) {
        if (focused)
            grab();
    });
}

// The page's new size (a phone turned, the browser's window resized, full screen) reaches Qt
// 6.4 as two changes of the screen's geometry, the second still in the pixels of the scale
// before: the mode, following both, fits the window to a screen of the wrong size (on a phone
// turned on its side, a window a third too large for the page). Once the change is through,
// the window is fitted anew from the page's size in its own pixels, which Qt has right.
void refitOnResize(ProjectorMode& mode)
{
    QScreen* const screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->handle())
        return;
    auto fitted = std::make_shared<QSize>(screen->handle()->geometry().size());
    QObject::connect(screen, &QScreen::geometryChanged, &mode, [&mode, screen, fitted] {
        QTimer::singleShot(0, &mode, [&mode, screen, fitted] {
            const QSize page = screen->handle()->geometry().size();
            if (page == *fitted)
                return;
            *fitted = page;
            // From the unscaled screen, whose geometry Qt then takes from the page again.
            mode.setOn(false);
            mode.setOn(true);
        });
    });
}

} // namespace

void followFullScreen(ProjectorMode& mode)
{
    // A phone's screen is smaller than the window and a classroom's larger: the page is the
    // program's screen, whatever its size, so the window always fills as much of it as it can
    // (smaller on a phone, larger on a large screen), through the same Qt scaling as the
    // desktop's projector mode. The mode follows the screen's size, so a rotation, a resized
    // browser window and the page's full screen (a larger screen) refit it at once.
    mode.setOn(true);
    refitOnResize(mode);
    if (auto* backdrop = qobject_cast<QWidget*>(mode.parent())) {
        keepMouseFor(backdrop);
        // The window the backdrop holds, for the page's own controls beside the canvas.
        if (auto* window = backdrop->findChild<MainWindow*>())
            offerToScreenReaders(*window);
    }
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
