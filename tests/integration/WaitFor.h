#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

// Runs the event loop (timer ticks, repaints) until `done` holds or `timeoutMs` has passed;
// returns whether it held.
template <typename Predicate>
bool waitFor(Predicate done, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
