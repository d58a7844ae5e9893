#include "Backdrop.h"

#include "Accessibility.h"
#include "WritablePages.h"
#include "X11Embedding.h"

#include "BenchWithout.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

Backdrop::Backdrop() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    // Every pixel is painted by paintEvent: black around the content, the content itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Only black: a screen reader meets the main window in its place.
    teplobeh::hideFromScreenReaders(this);
}

void Backdrop::hold(QWidget* content)
{
    content_ = content;
    // Where the window system paints the black, the content stays a window of its own (still
    // owned by the backdrop), placed inside the backdrop's: it keeps its pixels in a backing
    // store of its own size, and the backdrop paints nothing and keeps no pixels at all.
    serverPaintsBlack_ = !benchWithout("x11-embedding") && x11::paintBackgroundBlack(this);
    if (serverPaintsBlack_) {
        setUpdatesEnabled(false);
        content->setParent(this, Qt::Window | Qt::FramelessWindowHint);
        content->winId();
        x11::placeInside(content->windowHandle(), windowHandle());
        content->installEventFilter(this);
    } else {
        content->setParent(this);
    }
    content->show();
    centreContent();
}

void Backdrop::showBackdrop()
{
    // Some window managers ignore the full-screen request of a frameless window, and without
    // a window manager nobody acts on it; starting from the screen's own rectangle covers the
    // screen in those cases too.
    winId();
    followScreen(windowHandle()->screen());
    connect(windowHandle(), &QWindow::screenChanged, this, &Backdrop::followScreen);
    coverScreen();
    showFullScreen();
    activateWindow();
    if (serverPaintsBlack_ && !benchWithout("writable-pages"))
        prepareContentPixels();
}

void Backdrop::prepareContentPixels()
{
    // While the window system maps the windows, the content's pixels get their memory in one
    // go: the first paint then only writes, instead of waiting on the system page by page.
    QBackingStore* const store = content_->backingStore();
    if (!store)
        return;
    store->resize(content_->size());
    QPaintDevice* const pixels = store->paintDevice();
    if (pixels && pixels->devType() == QInternal::Image) {
        const QImage& image = *static_cast<QImage*>(pixels);
        teplobeh::makePagesWritableNow(image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
    }
}

void Backdrop::followScreen(QScreen* screen)
{
    // A projector plugged in or a monitor's resolution changed: the backdrop covers the new
    // screen whether or not the window manager refits full-screen windows, and the content
    // is centred again in resizeEvent.
    disconnect(screenResized_);
    if (screen)
        screenResized_ = connect(screen, &QScreen::geometryChanged, this, &Backdrop::coverScreen);
    if (isVisible())
        coverScreen();
}

void Backdrop::coverScreen()
{
    const QScreen* screen = windowHandle() ? windowHandle()->screen() : nullptr;
    if (!screen || geometry() == screen->geometry())
        return;
    if (isVisible() && (windowState() & Qt::WindowFullScreen)) {
        // Some window managers (IceWM) neither refit a full-screen window to a changed screen
        // nor take a new size for it; asking for the full-screen state anew makes them fit it.
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        setGeometry(screen->geometry());
        setWindowState(windowState() | Qt::WindowFullScreen);
        return;
    }
    setGeometry(screen->geometry());
}

void Backdrop::followScale()
{
    // Qt draws a window of its own at a changed scale only in part; held as a child widget,
    // the content is drawn anew at the new scale with the backdrop.
    if (serverPaintsBlack_)
        paintContentWithBackdrop();

    // The window keeps its device pixels, so no window manager has anything to do: the new
    // size is Qt's alone, and the content is centred again in resizeEvent.
    if (const QScreen* screen = windowHandle() ? windowHandle()->screen() : nullptr)
        setGeometry(screen->geometry());
}

void Backdrop::paintContentWithBackdrop()
{
    QWidget* const focused = QApplication::focusWidget();
    serverPaintsBlack_ = false;
    content_->removeEventFilter(this);
    // No longer a native window of its own (asking for its id made it one), so that Qt paints
    // it in the backdrop's pixels.
    content_->setAttribute(Qt::WA_NativeWindow, false);
    content_->setParent(this, content_->windowFlags() & ~Qt::WindowType_Mask);
    setUpdatesEnabled(true);
    content_->show();
    centreContent();
    update();
    if (focused && content_->isAncestorOf(focused))
        focused->setFocus(Qt::OtherFocusReason);
}

void Backdrop::bringToFront()
{
    if (windowState() & Qt::WindowMinimized)
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    show();
    raise();
    activateWindow();
}

void Backdrop::centreContent()
{
    if (!content_)
        return;
    // Where the screen is smaller than the content, its top left corner stays in view.
    const int left = std::max(0, (width() - content_->width()) / 2);
    const int top = std::max(0, (height() - content_->height()) / 2);
    if (serverPaintsBlack_) {
        // Placed within the backdrop's window itself: Qt would count the window manager's
        // frame around the backdrop as the frame of the content, a window to Qt.
        const qreal scale = devicePixelRatioF();
        x11::moveInside(content_->windowHandle(), qRound(left * scale), qRound(top * scale));
        return;
    }
    content_->move(left, top);
}

void Backdrop::resizeEvent(QResizeEvent* event)
{
    centreContent();
    QWidget::resizeEvent(event);
}

void Backdrop::paintEvent(QPaintEvent* event)
{
    if (serverPaintsBlack_)
        return;
    // The content paints its own rectangle; only the black around it is the backdrop's.
    QRegion black = event->region();
    if (content_ && content_->isVisible())
        black -= content_->geometry();
    QPainter painter(this);
    for (const QRect& rect : black)
        painter.fillRect(rect, Qt::black);
}

void Backdrop::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && content_) {
        // The window manager activates the backdrop, the one window it knows; the keyboard
        // belongs to the content inside it.
        if (!serverPaintsBlack_)
            teplobeh::announceActivation(content_);
        else if (isActiveWindow())
            x11::giveKeyboard(content_->windowHandle());
    }
    QWidget::changeEvent(event);
}

bool Backdrop::eventFilter(QObject* watched, QEvent* event)
{
    // The content as a window of its own is activated itself; a screen reader hears of it as
    // of the content held in the backdrop.
    if (watched == content_ && event->type() == QEvent::ActivationChange)
        teplobeh::announceActivation(content_);
    return QWidget::eventFilter(watched, event);
}

void Backdrop::closeEvent(QCloseEvent* event)
{
    // Closing the backdrop is closing the program as a whole: the event loop ends and the
    // entry routine reports success.
    event->accept();
    QCoreApplication::exit(0);
}
