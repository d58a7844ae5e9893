#include "Startup.h"

#include "Application.h"
#include "Backdrop.h"
#include "CommandLine.h"
#include "MainWindow.h"

#include <QIcon>
#include <QWindow>

#include <exception>
#include <memory>

namespace teplobeh {

namespace {

const char* const programIcon = ":/icons/MAINICON.ico";

constexpr int startupFailedStatus = 1;

// The backdrop alone is the program's taskbar entry. Qt tells the window manager that a
// window belongs to another (WM_TRANSIENT_FOR) only for dialog-type windows, so the main
// window becomes one; window managers also keep such a window above the one it belongs to.
void attachToBackdrop(MainWindow& mainWindow, Backdrop& backdrop)
{
    mainWindow.setWindowFlags((mainWindow.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    backdrop.winId();
    mainWindow.winId();
    mainWindow.windowHandle()->setTransientParent(backdrop.windowHandle());
    backdrop.keepInFront(&mainWindow);
}

} // namespace

int runApplication(int argc, char** argv, const StartupOptions& requested)
{
    const CommandLine commandLine = parseCommandLine(argc, argv);
    if (commandLine.action != CommandLine::Action::Run)
        return answerCommandLine(commandLine);
    StartupOptions options = requested;
    options.projectorMode = options.projectorMode || commandLine.projectorMode;

    Application application(argc, argv);
    Application::setWindowIcon(QIcon(QString::fromLatin1(programIcon)));

    // Declared outside the net so that a half-built backdrop outlives the error box.
    std::unique_ptr<Backdrop> backdrop;
    int status = startupFailedStatus;
    try {
        if (options.beforeWindows)
            options.beforeWindows();
        // The backdrop first: it is the window whose closing ends the program.
        backdrop = std::make_unique<Backdrop>();
        backdrop->setWindowTitle(application.title());

        // Owned by the backdrop; it stays hidden until the backdrop's activation shows it.
        auto* mainWindow = new MainWindow(backdrop.get(), options.pictures);
        attachToBackdrop(*mainWindow, *backdrop);

        backdrop->showBackdrop();
        status = Application::exec();
    } catch (const std::exception& error) {
        // A picture that cannot be read, and anything else the standard library throws: the
        // user sees the message, and whoever started the program learns that it did not run.
        if (backdrop)
            backdrop->hide();
        application.showError(QString::fromUtf8(error.what()));
    }

    // The main window goes with the backdrop that owns it.
    backdrop.reset();
    return status;
}

} // namespace teplobeh
