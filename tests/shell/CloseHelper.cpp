// Builds the main window, starts a cycle and the commentary, then asks the window to close
// ("close"), clicks its close box ("closebox"), or closes the black backdrop that holds it, as
// a window manager or a taskbar closes the program's one window ("backdrop"). The process must
// end there with status 0.

#include "shell/window/Backdrop.h"
#include "shell/window/MainWindow.h"
#include "shell/widgets/PictureControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>

using namespace teplobeh;

namespace {

// A left click in the middle of the control, as the mouse delivers it.
void click(QWidget* control)
{
    const QPointF local = QRectF(control->rect()).center();
    const QPointF global = control->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &release);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString how = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("close");
    auto* window = new MainWindow();
    Backdrop backdrop;
    if (how == QLatin1String("backdrop")) {
        backdrop.hold(window);
        backdrop.show();
    } else {
        window->show();
    }
    window->startCycle();
    window->playCommentary();
    QTimer::singleShot(400, window, [window, how, &backdrop] {
        std::printf("asked to close\n");
        std::fflush(stdout);
        if (how == QLatin1String("closebox"))
            click(window->controls().closeBox);
        else if (how == QLatin1String("backdrop"))
            backdrop.close();
        else
            window->close();
        std::printf("returned from the close\n");
    });
    const int status = QApplication::exec();
    std::printf("event loop returned %d\n", status);
    return 3;
}
