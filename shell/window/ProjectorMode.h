#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <utility>
#include <vector>

class QScreen;
class QWidget;

namespace teplobeh {

// The classroom projector mode: the whole program drawn larger, uniformly, so that the main
// window fills as much of the screen as it can without being cut off. Qt draws everything at
// the larger size itself (text as text, lines as wide as scaled, the diagram layer's pixels as
// blocks), and the controls' places, the pointer and what screen readers are told of them
// follow. It can be switched on and off at any time, also while a cycle runs, and follows the
// screen the window is on: a change of its size, and a move to another screen (a projector
// plugged in or unplugged, the window dragged across), after which the screen it left is
// drawn at its own scale again.
class ProjectorMode : public QObject {
    Q_OBJECT
public:
    // `window` is the program's top-level window; `content` the size that must fit the screen.
    ProjectorMode(QWidget* window, QSize content);

    bool isOn() const { return on_; }
    void setOn(bool on);
    void toggle() { setOn(!on_); }

    // The factor this mode gives `screen` now (1 for a screen it does not scale).
    qreal factorOf(const QScreen* screen) const;

signals:
    // A screen's scale changed: the window must be fitted again to its screen, which is now
    // `screen` in device-independent pixels (null where no screen is left). Qt's own
    // QScreen::geometry() gives the new size only later.
    void scaleChanged(const QRect& screen);

public:
    // The largest uniform scale at which `content` fits a screen of `screenPixels`.
    static qreal fittingScale(QSize screenPixels, QSize content);
    // The screen's place and size in device-independent pixels at the scale it has now, from
    // what the platform says of it. Qt's QScreen::geometry() can lag behind: after the screen
    // changed mode and its scale was set anew, it keeps a size worked out at the old scale.
    static QRect currentGeometry(const QScreen* screen);

private:
    QScreen* screen() const;
    void watchWindow();
    void followScreen();
    void refit();

    QPointer<QWidget> window_;
    QSize content_;
    bool on_ = false;
    // The factor this mode set on each screen it scales, one per screen.
    std::vector<std::pair<QPointer<QScreen>, qreal>> applied_;
    QPointer<QScreen> followed_;
    QMetaObject::Connection screenResized_;
    QMetaObject::Connection screenChanged_;
    bool refitting_ = false;
};

} // namespace teplobeh
