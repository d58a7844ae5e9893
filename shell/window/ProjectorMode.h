#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSize>

class QScreen;
class QWidget;

namespace teplobeh {

// The classroom projector mode: the whole program drawn larger, uniformly, so that the main
// window fills as much of the screen as it can without being cut off. Qt draws everything at
// the larger size itself (text as text, lines as wide as scaled, the diagram layer's pixels as
// blocks), and the controls' places, the pointer and what screen readers are told of them
// follow. It can be switched on and off at any time, also while a cycle runs, and follows the
// screen when its size changes.
class ProjectorMode : public QObject {
    Q_OBJECT
public:
    // `window` is the program's top-level window; `content` the size that must fit the screen.
    ProjectorMode(QWidget* window, QSize content);

    bool isOn() const { return on_; }
    void setOn(bool on);
    void toggle() { setOn(!on_); }

signals:
    // The screen's scale changed: the window must be fitted to the screen again.
    void scaleChanged();

public:
    // The largest uniform scale at which `content` fits a screen of `screenPixels`.
    static qreal fittingScale(QSize screenPixels, QSize content);

private:
    QScreen* screen() const;
    void followScreen();
    void refit();

    QPointer<QWidget> window_;
    QSize content_;
    bool on_ = false;
    qreal applied_ = 1.0;  // the screen's factor as this mode set it
    QPointer<QScreen> followed_;
    QMetaObject::Connection screenResized_;
};

} // namespace teplobeh
