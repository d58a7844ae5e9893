#include "shell/window/ProjectorMode.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

// Qt scales a screen at run time only through its high-DPI scaling; the public way
// (QT_SCALE_FACTOR) is read once, before start, and scales every screen alike.
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>

namespace teplobeh {

ProjectorMode::ProjectorMode(QWidget* window, QSize content) : QObject(window), window_(window), content_(content)
{
}

qreal ProjectorMode::fittingScale(QSize screenPixels, QSize content)
{
    if (content.isEmpty() || screenPixels.isEmpty())
        return 1.0;
    return std::min(qreal(screenPixels.width()) / content.width(),
                    qreal(screenPixels.height()) / content.height());
}

QScreen* ProjectorMode::screen() const
{
    if (window_ && window_->windowHandle() && window_->windowHandle()->screen())
        return window_->windowHandle()->screen();
    return QGuiApplication::primaryScreen();
}

void ProjectorMode::setOn(bool on)
{
    on_ = on;
    followScreen();
    refit();
}

void ProjectorMode::followScreen()
{
    QScreen* current = screen();
    if (current == followed_)
        return;
    disconnect(screenResized_);
    followed_ = current;
    if (current)
        screenResized_ = connect(current, &QScreen::geometryChanged, this, &ProjectorMode::refit);
}

void ProjectorMode::refit()
{
    QScreen* target = screen();
    if (!target)
        return;
    // What the screen is scaled by apart from this mode (the platform's own pixel ratio, a
    // scale factor the user set), and its size in device pixels.
    const qreal total = QHighDpiScaling::factor(target);
    const qreal others = total / applied_;
    const QSize devicePixels = (QSizeF(target->geometry().size()) * total).toSize();
    const qreal wanted = on_ ? fittingScale(devicePixels, content_) / others : 1.0;
    if (qFuzzyCompare(wanted, applied_))
        return;
    applied_ = wanted;
    // The screen's size in device-independent pixels changes with it, but Qt tells no window:
    // the program's window is fitted to the screen anew by whoever listens.
    QHighDpiScaling::setScreenFactor(target, wanted);
    emit scaleChanged();
}

} // namespace teplobeh
