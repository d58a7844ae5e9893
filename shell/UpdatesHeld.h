#pragma once

#include <QWidget>

// Holds back Qt's repaints of one widget for as long as it lives: a change of its text,
// geometry or visibility then marks nothing for repainting, and whoever holds it paints the
// change itself. The attribute alone, not setUpdatesEnabled(), which would repaint the whole
// widget when it is given back.
class UpdatesHeld {
public:
    explicit UpdatesHeld(QWidget* widget) : widget_(widget), wasHeld_(widget->testAttribute(Qt::WA_UpdatesDisabled))
    {
        widget_->setAttribute(Qt::WA_UpdatesDisabled, true);
    }
    ~UpdatesHeld() { widget_->setAttribute(Qt::WA_UpdatesDisabled, wasHeld_); }
    UpdatesHeld(const UpdatesHeld&) = delete;
    UpdatesHeld& operator=(const UpdatesHeld&) = delete;

private:
    QWidget* widget_;
    bool wasHeld_;
};
