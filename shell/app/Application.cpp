#include "shell/app/Application.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>

#include <cstdio>
#include <exception>

namespace teplobeh {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), title_(titleFromProgramPath(applicationFilePath()))
{
    // Docks, task bars and Wayland compositors match the windows to the menu entry
    // (TEPLOBEH_APP_ID.desktop) and its icon by this name.
    setDesktopFileName(QStringLiteral(TEPLOBEH_APP_ID));
}

QString Application::titleFromProgramPath(const QString& programPath)
{
    QString name = QFileInfo(programPath).fileName();
    const qsizetype fullStop = name.indexOf(QLatin1Char('.'));
    if (fullStop >= 0)
        name.truncate(fullStop);
    if (name.isEmpty())
        return name;
    // Executables here are named in lower case; the title still starts with a capital, as
    // it would from a Windows file name such as "Teplobeh.exe".
    return name.left(1).toUpper() + name.mid(1).toLower();
}

void Application::showError(const QString& message)
{
    // A handler that throws on every repaint would otherwise stack a new box inside the
    // event loop of the one already open, without end.
    if (showingError_) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title_), qPrintable(message));
        return;
    }
    showingError_ = true;
    QMessageBox::critical(activeWindow(), title_, message, QMessageBox::Ok);
    showingError_ = false;
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // The last net, for a fault that no handler of the program caught where it happened. The
    // box waits until the event loop is back at the top: opened here it would run a nested
    // event loop inside the delivery of this event, in the middle of a repaint or a setter.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        QMetaObject::invokeMethod(
            this, [this, message = QString::fromUtf8(error.what())] { showError(message); },
            Qt::QueuedConnection);
    }
    return false;
}

} // namespace teplobeh
