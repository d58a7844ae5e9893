// A test build of the program in which the first key press throws inside event handling,
// as a faulty handler would. The shipped start-up must show the error box, and the program
// must go on working afterwards.
#include "AppError.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {

class ThrowOnFirstKeyPress : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && !thrown_) {
            thrown_ = true;
            throw teplobeh::AppError("Chyba v obsluze klávesy");
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool thrown_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    return teplobeh::runApplication(argc, argv, [] {
        QCoreApplication::instance()->installEventFilter(
            new ThrowOnFirstKeyPress(QCoreApplication::instance()));
    });
}
