#include "Backdrop.h"

#include "Accessibility.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

// How long the backdrop waits for the window manager to activate it.
constexpr int kActivationGraceMs = 500;

} // namespace

Backdrop::Backdrop(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // Only black: a screen reader has nothing to say of it, not even when a click makes it
    // active for a moment.
    teplobeh::hideFromScreenReaders(this);
}

void Backdrop::keepInFront(QWidget* window)
{
    front_ = window;
}

void Backdrop::showBackdrop()
{
    // Some window managers ignore the maximise request of a frameless window; starting from
    // the desktop's own rectangle keeps the backdrop full-screen with them too.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->virtualGeometry());
    showMaximized();

    // Without a window manager nothing activates the backdrop, and the main window would
    // never appear. Give the activation a moment; if it has not come, act as if it had.
    QTimer::singleShot(kActivationGraceMs, this, [this] {
        if (front_ && !front_->isVisible())
            bringFrontWindowForward();
    });
}

void Backdrop::bringFrontWindowForward()
{
    if (!front_)
        return;
    // The first time this shows the main window, which centres itself on the desktop; later
    // it changes nothing, as the program never hides the main window.
    front_->setVisible(true);
    front_->raise();
    front_->activateWindow();
}

bool Backdrop::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        bringFrontWindowForward();
    return handled;
}

void Backdrop::closeEvent(QCloseEvent* event)
{
    // Closing the backdrop is closing the program as a whole: the event loop ends and the
    // entry routine reports success.
    event->accept();
    QCoreApplication::exit(0);
}
