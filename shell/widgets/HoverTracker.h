#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QWindow;

namespace teplobeh {

// Tells which control of the program lies under the mouse pointer whenever that changes.
//
// Qt's own Enter/Leave events skip disabled widgets, so the tracker watches the raw pointer
// events of the program's windows instead and finds the topmost visible control under the
// pointer itself, disabled or not. A leave is always reported before the following enter.
// While a mouse button is held, only the control it was pressed on is reported; a click
// therefore reports nothing.
class HoverTracker : public QObject {
    Q_OBJECT
public:
    // The one tracker of the application, created on first use.
    static HoverTracker& instance();

signals:
    void pointerEntered(QWidget* control);
    void pointerLeft(QWidget* control);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    explicit HoverTracker(QObject* parent);
    static QWidget* controlAt(QWindow* window, QPointF globalPosition);
    void pointerAt(QWidget* found);

    QPointer<QWidget> capture_;   // where the held button went down
    QPointer<QWidget> notified_;  // the control that was last told the pointer entered
    bool buttonHeld_ = false;
};

} // namespace teplobeh
