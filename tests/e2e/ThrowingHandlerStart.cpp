// A test build of the program in which every press of the X key throws inside event handling,
// as a faulty handler would. The shipped start-up must show the error box, show no second box
// while the first is open, and the program must go on working afterwards.
#include "shell/app/Startup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <stdexcept>

namespace {

class ThrowOnKeyX : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_X)
            throw std::runtime_error("Chyba v obsluze klávesy");
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    return teplobeh::runApplication(argc, argv, {.beforeWindows = [] {
        QCoreApplication::instance()->installEventFilter(
            new ThrowOnKeyX(QCoreApplication::instance()));
    }});
}
