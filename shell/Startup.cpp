#include "Startup.h"

#include "Application.h"
#include "Backdrop.h"
#include "CommandLine.h"
#include "FontConfiguration.h"
#include "IconDecoder.h"
#include "JpegLibrary.h"
#include "LayoutBuilder.h"
#include "MainWindow.h"
#include "ProjectorMode.h"
#include "SingleInstance.h"

#include "BenchWithout.h"

#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QKeySequence>
#include <QShortcut>

#include <exception>
#include <memory>

namespace teplobeh {

namespace {

const char* const programIcon = ":/icons/MAINICON.ico";

constexpr int startupFailedStatus = 1;

// The program's icon, read by the program itself where it can: Qt's image reader would look
// through all its image-format plugins and load the one for .ico files at every start, which
// costs more memory at rest than any other single step of the start.
QIcon loadProgramIcon()
{
    const QString path = QString::fromLatin1(programIcon);
    if (benchWithout("ico"))
        return QIcon(path);
    QFile file(path);
    const QList<QImage> images = file.open(QIODevice::ReadOnly) ? decodeIcon(file.readAll()) : QList<QImage>();
    if (images.isEmpty())
        return QIcon(path);
    QIcon icon;
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

// The key that switches the projector mode on and off; none of the controls uses it.
constexpr Qt::Key projectorKey = Qt::Key_F11;

// The projector mode for the program's window, switched by its key at any time.
ProjectorMode* offerProjectorMode(Backdrop& backdrop)
{
    auto* mode = new ProjectorMode(&backdrop, backdrop.content()->size());
    // On the content, which has the keyboard, also where it is a window of its own.
    auto* key = new QShortcut(QKeySequence(projectorKey), backdrop.content());
    QObject::connect(key, &QShortcut::activated, mode, &ProjectorMode::toggle);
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

    // libjpeg stays open from the first header read until the window is built: the decoding
    // thread and the reading of the other headers share one opening of it.
    const bool decodeAhead = !benchWithout("decode-ahead");
    std::shared_ptr<const JpegLibrary> jpegUntilTheWindowIsBuilt = decodeAhead ? useJpegLibrary() : nullptr;
    // The largest picture decodes on a thread of its own while everything else is set up.
    if (decodeAhead)
        options.pictures = layout::decodingAhead(layout::mainWindowRows(), options.pictures);
    // Before Qt first asks fontconfig for anything.
    useCarriedFontsOnly();
    Application application(argc, argv);
    // A second start brings the running copy to the front instead of covering it.
    const std::unique_ptr<SingleInstance> instance = SingleInstance::claim();
    if (!instance->isFirst())
        return 0;
    Application::setWindowIcon(loadProgramIcon());

    // Declared outside the net so that a half-built backdrop outlives the error box.
    std::unique_ptr<Backdrop> backdrop;
    int status = startupFailedStatus;
    try {
        if (options.beforeWindows)
            options.beforeWindows();
        // The backdrop first: it is the window whose closing ends the program.
        backdrop = std::make_unique<Backdrop>();
        backdrop->setWindowTitle(application.title());

        // Owned by the backdrop, which shows it centred on the black.
        backdrop->hold(new MainWindow(nullptr, options.pictures));
        jpegUntilTheWindowIsBuilt.reset();
        QObject::connect(instance.get(), &SingleInstance::frontWanted, backdrop.get(), &Backdrop::bringToFront);

        ProjectorMode* projector = offerProjectorMode(*backdrop);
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
