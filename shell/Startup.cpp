#include "Startup.h"

#include "Application.h"
#include "Main.h"
#include "Pozadi.h"

#include <QIcon>
#include <QWindow>

#include <exception>
#include <memory>

TForm1* Form1 = nullptr;

namespace teplobeh {

namespace {

const char* const programIcon = ":/icons/MAINICON.ico";

constexpr int startupFailedStatus = 1;

// The backdrop alone is the program's taskbar entry. Qt tells the window manager that a
// window belongs to another (WM_TRANSIENT_FOR) only for dialog-type windows, so the main
// window becomes one; window managers also keep such a window above the one it belongs to.
void attachToBackdrop(TForm1& mainWindow, TForm2& backdrop)
{
    mainWindow.setWindowFlags((mainWindow.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    backdrop.winId();
    mainWindow.winId();
    mainWindow.windowHandle()->setTransientParent(backdrop.windowHandle());
}

} // namespace

int runApplication(int argc, char** argv, const std::function<void()>& beforeWindows)
{
    Application application(argc, argv);
    Application::setWindowIcon(QIcon(QString::fromLatin1(programIcon)));

    // Declared outside the net so that a half-built backdrop outlives the error box.
    std::unique_ptr<TForm2> backdrop;
    int status = startupFailedStatus;
    try {
        if (beforeWindows)
            beforeWindows();
        backdrop = std::make_unique<TForm2>();
        backdrop->setWindowTitle(application.title());
        Form2 = backdrop.get();

        // Owned by the backdrop; it stays hidden until the backdrop's activation shows it.
        Form1 = new TForm1(backdrop.get());
        attachToBackdrop(*Form1, *backdrop);

        backdrop->showBackdrop();
        status = Application::exec();
    } catch (const std::exception& error) {
        // AppError and anything else the standard library throws: the user sees the message,
        // and whoever started the program learns that it did not run.
        if (backdrop)
            backdrop->hide();
        application.showError(QString::fromUtf8(error.what()));
    }

    // The main window goes with the backdrop that owns it.
    Form1 = nullptr;
    Form2 = nullptr;
    backdrop.reset();
    return status;
}

} // namespace teplobeh
