// A fault in one of the window's handlers is shown in the error box once the handler has
// returned, and the program carries on; a commentary that cannot be heard shows no box at all. The faults are thrown from inside the window's own
// handlers: by a slot run inside the slider's setValue that the T1 handler calls to snap the
// bar to its grid, and by the screen-reader interface a tick asks for when it announces a
// new stage.
#include "shell/app/Application.h"
#include "shell/commentary/Commentary.h"
#include "shell/window/MainWindow.h"
#include "MainWindowTestSupport.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

using namespace teplobeh;
using namespace window_test;

namespace {

const char* const kFault = "Chyba v obsluze";

// The screen-reader interface of this object cannot be made, once.
QObject* failingInterfaceOf = nullptr;

QAccessibleInterface* failingFactory(const QString&, QObject* object)
{
    if (object && object == failingInterfaceOf) {
        failingInterfaceOf = nullptr;
        throw std::runtime_error(kFault);
    }
    return nullptr;
}

// Closes each error box as it comes and counts them.
struct BoxCloser {
    int seen = 0;
    QTimer poll;
    BoxCloser()
    {
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++seen;
                box->done(QMessageBox::Ok);
            }
        });
        poll.start();
    }
};

} // namespace

class HandlerFaultTest : public QObject {
    Q_OBJECT
private slots:
    void faultInsideASlidersSetValue()
    {
        MainWindow window;
        window.show();
        QSlider* heater = window.controls().heaterTemperature;
        // 1110 is off the 20 K grid: the handler snaps the bar to the grid, and a slot of the
        // bar fails on that value, inside the handler's setValue.
        bool thrown = false;
        connect(heater, &QSlider::valueChanged, this, [&thrown](int value) {
            if (value != 1110 && !thrown) {
                thrown = true;
                throw std::runtime_error(kFault);
            }
        });
        BoxCloser boxes;
        try {
            heater->setValue(1110);
        } catch (const std::exception& error) {
            QFAIL(qPrintable(QStringLiteral("the fault escaped the handler into setValue: ") + error.what()));
        }
        QVERIFY(thrown);
        QCOMPARE(boxes.seen, 0);  // not from inside the setter
        QTRY_COMPARE(boxes.seen, 1);
        QTest::qWait(100);
        QCOMPARE(boxes.seen, 1);
        // The program carries on: the setting holds, and a cycle runs to its end.
        QCOMPARE(heater->value() % 20, 0);
        QCOMPARE(window.controls().heaterTemperatureText->text(), QStringLiteral("%1 K").arg(heater->value()));
        window.startCycle();
        QVERIFY(runToEnd(window) > 0);
        checkState(window, State::Finished);
    }

    void faultInsideATick()
    {
        MainWindow window;
        window.show();
        // The first tick tells screen readers of the running cycle, and the temperature's
        // interface is made anew for it.
        QLabel* temperature = window.controls().temperatureReadout;
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(temperature))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        QAccessible::installFactory(failingFactory);
        failingInterfaceOf = temperature;
        BoxCloser boxes;
        window.startCycle();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.seen, 1, 10000);
        QVERIFY(!failingInterfaceOf);
        // The timer goes on ticking: the cycle ends with its results, and no second box came.
        QTRY_VERIFY_WITH_TIMEOUT(window.session().state() == CycleSession::State::Finished, 20000);
        QCOMPARE(boxes.seen, 1);
        QVERIFY(!window.controls().efficiency->text().startsWith(QLatin1Char('?')));
        QAccessible::removeFactory(failingFactory);
    }

    // With no sound server to play to, the commentary is silent and says nothing: no box, and
    // its captions run all the same, at the recording's pace.
    void commentaryWithoutASoundServer()
    {
        // A server address where none answers: nothing is heard, also on a developer's machine.
        qputenv("PULSE_SERVER", QByteArrayLiteral("unix:/nonexistent/teplobeh-no-sound-server"));
        MainWindow window;
        window.show();
        BoxCloser boxes;
        window.commands()[Command::StopCommentary]->trigger();  // nothing plays: nothing happens
        QVERIFY(!window.commentary());
        window.commands()[Command::PlayCommentary]->trigger();
        QVERIFY(window.commentary());
        QTRY_VERIFY(!window.commentary()->isPlaying());  // nothing to be heard
        QTRY_VERIFY(window.commentary()->heardSample().value_or(0) > 0);
        window.commands()[Command::PlayCommentary]->trigger();  // again: from the beginning
        QTest::qWait(300);
        QCOMPARE(boxes.seen, 0);
        window.commands()[Command::StopCommentary]->trigger();
        QVERIFY(!window.commentary()->heardSample());
        checkState(window, State::Ready);  // the cycle is untouched
    }
};

int main(int argc, char** argv)
{
    Application application(argc, argv);
    HandlerFaultTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HandlerFaultTest.moc"
