/*
 * Turns the shared HoverTracker's signals, which name the control concerned, into calls of the
 * owner's handlers; each picture ignores signals about other controls.
 */
#include "Obrazky.h"

#include "HoverTracker.h"

TImage2::TImage2(QWidget* parent) : PictureControl(parent)
{
    // Passing this as context ends both connections when the control is destroyed.
    HoverTracker& tracker = HoverTracker::instance();
    connect(&tracker, &HoverTracker::pointerEntered, this, [this](QWidget* control) {
        if (control == this)
            CMMouseEnter();
    });
    connect(&tracker, &HoverTracker::pointerLeft, this, [this](QWidget* control) {
        if (control == this)
            CMMouseLeave();
    });
}

void TImage2::CMMouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TImage2::CMMouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}
