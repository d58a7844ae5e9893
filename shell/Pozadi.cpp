#include "Pozadi.h"

#include "Main.h"
#include "Startup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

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
}

QPoint TForm2::centredPosition(const QRect& desktop, const QSize& window)
{
    const int left = std::max(0, (desktop.width() - window.width()) / 2);
    const int top = std::max(0, (desktop.height() - window.height()) / 2);
    return desktop.topLeft() + QPoint(left, top);
}

void TForm2::FormActivate(QObject* /*Sender*/)
{
    if (Form1 == nullptr)
        return;
    if (!Form1->isVisible()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            Form1->move(centredPosition(screen->virtualGeometry(), Form1->size()));
        Form1->setVisible(true);
    }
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
