#include "shell/app/Startup.h"

#include "shell/app/Application.h"
#include "shell/window/Backdrop.h"
#include "shell/app/CommandLine.h"
#include "shell/window/LedgerSetup.h"
#include "shell/pictures/FontConfiguration.h"
#include "shell/window/MainWindow.h"
#include "shell/window/ProjectorMode.h"
#include "shell/app/SingleInstance.h"
#if defined(Q_OS_WASM)
#include "shell/app/BrowserPage.h"
#endif

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <exception>
#include <memory>

namespace teplobeh {

namespace {

constexpr int startupFailedStatus = 1;

// The program's icon from its PNG renderings. The small sizes task bars show (16 and 32
// pixels) are scaled from the smallest rendering and come first: an X11 window carries its
// icons in one property, which the server may cut at its largest request.
QIcon programIcon()
{
    const QImage smallest(QStringLiteral(":/icons/teplobeh-48.png"));
    QIcon icon;
    for (const int size : {16, 32})
        icon.addPixmap(QPixmap::fromImage(smallest.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    for (const int size : {48, 64, 128})
        icon.addPixmap(QPixmap(QStringLiteral(":/icons/teplobeh-%1.png").arg(size)));
    return icon;
}

// The projector mode for the program's window, switched by its command at any time.
ProjectorMode* offerProjectorMode(Backdrop& backdrop, QAction* command)
{
    auto* mode = new ProjectorMode(&backdrop, backdrop.content()->size());
#if defined(Q_OS_WASM)
    // In the browser the projector mode is the page's full screen, also when the page's button
    // or the browser's own Esc changed it: the command asks for it, and the mode follows.
    QObject::connect(command, &QAction::triggered, mode, [] { browser::toggleFullScreen(); });
    browser::followFullScreen(*mode);
#else
    QObject::connect(command, &QAction::triggered, mode, &ProjectorMode::toggle);
#endif
    QObject::connect(mode, &ProjectorMode::scaleChanged, &backdrop, &Backdrop::followScale);
    return mode;
}

} // namespace

int runApplication(int argc, char** argv, const StartupOptions& requested)
{
    const CommandLine commandLine = parseCommandLine(argc, argv);
    if (commandLine.action != CommandLine::Action::Run)
        return answerCommandLine(commandLine);
    StartupOptions options = requested;
    options.projectorMode = options.projectorMode || commandLine.projectorMode;

    // Before Qt first asks fontconfig for anything.
    useCarriedFontsOnly();
    Application application(argc, argv);
    // A second start brings the running copy to the front instead of covering it.
    const std::unique_ptr<SingleInstance> instance = SingleInstance::claim();
    if (!instance->isFirst())
        return 0;
    Application::setWindowIcon(programIcon());

    // Declared outside the net so that a half-built backdrop outlives the error box.
    std::unique_ptr<Backdrop> backdrop;
    int status = startupFailedStatus;
    try {
        if (options.beforeWindows)
            options.beforeWindows();
        // The backdrop first: it is the window whose closing ends the program.
        backdrop = std::make_unique<Backdrop>();
        backdrop->setWindowTitle(application.title());

        // Owned by the backdrop, which shows it centred on the black, and its captions.
        auto* mainWindow = new MainWindow(nullptr, options.pictures);
        backdrop->hold(mainWindow);
        backdrop->setCaptionBand(mainWindow->captionBand());
        QObject::connect(mainWindow, &MainWindow::captionChanged, backdrop.get(), &Backdrop::showCaption);
        offerLedgerPanel(*backdrop, *mainWindow);
        QObject::connect(instance.get(), &SingleInstance::frontWanted, backdrop.get(), &Backdrop::bringToFront);

        ProjectorMode* projector =
            offerProjectorMode(*backdrop, mainWindow->commands()[Command::ProjectorMode]);
        backdrop->showBackdrop();
        if (options.projectorMode)
            projector->setOn(true);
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
