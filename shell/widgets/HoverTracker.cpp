#include "shell/widgets/HoverTracker.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWindow>

namespace teplobeh {

HoverTracker& HoverTracker::instance()
{
    // Owned by the application object, so it goes away with it.
    static QPointer<HoverTracker> tracker;
    if (!tracker) {
        tracker = new HoverTracker(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(tracker);
    }
    return *tracker;
}

HoverTracker::HoverTracker(QObject* parent) : QObject(parent) {}

QWidget* HoverTracker::controlAt(QWindow* window, QPointF globalPosition)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != window || !top->isVisible())
            continue;
        const QPoint local = top->mapFromGlobal(globalPosition.toPoint());
        if (!top->rect().contains(local))
            return nullptr;
        // childAt skips hidden widgets but not disabled ones, and returns the topmost.
        QWidget* child = top->childAt(local);
        return child ? child : top;
    }
    return nullptr;
}

bool HoverTracker::eventFilter(QObject* receiver, QEvent* event)
{
    // Only the events of whole windows: they arrive whatever the widgets below them allow.
    if (!receiver->isWindowType())
        return false;
    auto* window = static_cast<QWindow*>(receiver);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto* pointerEvent = static_cast<QSinglePointEvent*>(event);
        QWidget* found = controlAt(window, pointerEvent->globalPosition());
        const bool held = pointerEvent->buttons() != Qt::NoButton;
        if (held && !buttonHeld_)
            capture_ = found;
        buttonHeld_ = held;
        if (!held)
            capture_ = nullptr;
        pointerAt(found);
        break;
    }
    case QEvent::Leave:
        if (!buttonHeld_)
            pointerAt(nullptr);
        break;
    default:
        break;
    }
    return false;
}

void HoverTracker::pointerAt(QWidget* found)
{
    QWidget* target = found;
    if (buttonHeld_ && found != capture_)
        target = nullptr;
    if (target == notified_)
        return;
    QPointer<QWidget> previous = notified_;
    notified_ = target;
    if (previous)
        emit pointerLeft(previous);
    // The leave handler may have changed the window; report the enter only if still current.
    if (target && notified_ == target)
        emit pointerEntered(target);
}

} // namespace teplobeh
