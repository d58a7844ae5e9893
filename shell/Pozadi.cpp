#include "Pozadi.h"

#include "Main.h"
#include "Startup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

// How long the backdrop waits for the window manager to activate it.
constexpr int kActivationGraceMs = 500;

} // namespace

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
}

void TForm2::showBackdrop()
{
    // Some window managers ignore the maximise request of a frameless window; starting from
    // the desktop's own rectangle keeps the backdrop full-screen with them too.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->virtualGeometry());
    showMaximized();

    // Without a window manager nothing activates the backdrop, and the main window would
    // never appear. Give the activation a moment; if it has not come, act as if it had.
    QTimer::singleShot(kActivationGraceMs, this, [this] {
        if (Form1 != nullptr && !Form1->isVisible())
            FormActivate(this);
    });
}

void TForm2::FormActivate(QObject* /*Sender*/)
{
    if (Form1 == nullptr)
        return;
    // The first time this shows the main window, which centres itself on the desktop as its
    // layout says; later it changes nothing, as the program never hides the main window.
    Form1->setVisible(true);
    Form1->raise();
    Form1->activateWindow();
}

bool TForm2::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate(this);
    return handled;
}

void TForm2::closeEvent(QCloseEvent* event)
{
    // Closing the backdrop is closing the program as a whole: the event loop ends and the
    // entry routine reports success.
    event->accept();
    QCoreApplication::exit(0);
}
