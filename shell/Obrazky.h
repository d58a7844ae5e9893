#pragma once

#include "PictureControl.h"

#include <functional>

// A handler bound to its object, called with the control that raised the event.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// A picture control that tells its owner when the mouse pointer comes over it and when it
// goes away, also while it is disabled. The whole rectangle counts, transparent parts too.
class TImage2 : public PictureControl {
    Q_OBJECT
public:
    explicit TImage2(QWidget* parent = nullptr);

    // Set by the owner when it builds its window; empty handlers are simply not called.
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnMouseEnter;

    void CMMouseEnter();
    void CMMouseLeave();
};
