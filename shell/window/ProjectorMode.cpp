#include "shell/window/ProjectorMode.h"

#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWidget>
#include <QWindow>

// Qt scales a screen at run time only through its high-DPI scaling; the public way
// (QT_SCALE_FACTOR) is read once, before start, and scales every screen alike.
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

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

QRect ProjectorMode::currentGeometry(const QScreen* screen)
{
    if (!screen->handle())
        return screen->geometry();
    const QRect device = screen->handle()->geometry();
    // Qt keeps a screen's top left corner where the platform has it.
    return {device.topLeft(), (QSizeF(device.size()) / QHighDpiScaling::factor(screen)).toSize()};
}

qreal ProjectorMode::factorOf(const QScreen* screen) const
{
    for (const auto& [scaled, factor] : applied_) {
        if (scaled == screen)
            return factor;
    }
    return 1.0;
}

void ProjectorMode::setOn(bool on)
{
    on_ = on;
    watchWindow();
    followScreen();
    refit();
}

void ProjectorMode::watchWindow()
{
    if (screenChanged_ || !window_ || !window_->windowHandle())
        return;
    screenChanged_ = connect(window_->windowHandle(), &QWindow::screenChanged, this, [this] {
        followScreen();
        refit();
    });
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
    // Setting a screen's factor makes Qt tell of the screen's new geometry from inside.
    if (refitting_)
        return;
    const QScopedValueRollback<bool> busy(refitting_, true);
    QScreen* target = screen();
    bool changed = false;
    QRect screenGeometry;
    // A screen the window has left is drawn at its own scale again; one that is gone needs
    // nothing.
    for (auto it = applied_.begin(); it != applied_.end();) {
        if (it->first == target) {
            ++it;
            continue;
        }
        if (it->first)
            QHighDpiScaling::setScreenFactor(it->first, 1.0);
        it = applied_.erase(it);
        changed = true;
    }
    if (target) {
        // What the screen is scaled by apart from this mode (the platform's own pixel ratio, a
        // scale factor the user set), and its place and size in device pixels, as the platform
        // has them: Qt's own geometry of the screen follows a factor just set only later, so
        // taken from it a change of the screen's mode would be fitted twice.
        const qreal applied = factorOf(target);
        const qreal total = QHighDpiScaling::factor(target);
        const qreal others = total / applied;
        const QRect device = target->handle() ? target->handle()->geometry()
                                              : QRect(target->geometry().topLeft(), (QSizeF(target->geometry().size()) * total).toSize());
        const QSize devicePixels = device.size();
        const qreal wanted = on_ ? fittingScale(devicePixels, content_) / others : 1.0;
        if (!qFuzzyCompare(wanted, applied)) {
            applied_.clear();
            if (!qFuzzyCompare(wanted, 1.0))
                applied_.emplace_back(target, wanted);
            QHighDpiScaling::setScreenFactor(target, wanted);
            changed = true;
        }
        screenGeometry = currentGeometry(target);
    }
    // The screen's size in device-independent pixels changes with it, but Qt tells no window:
    // the program's window is fitted to the screen anew by whoever listens.
    if (changed)
        emit scaleChanged(screenGeometry);
}

} // namespace teplobeh
