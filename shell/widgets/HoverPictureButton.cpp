#include "shell/widgets/HoverPictureButton.h"

#include "shell/widgets/HoverTracker.h"

namespace teplobeh {

HoverPictureButton::HoverPictureButton(QWidget* parent) : PictureControl(parent)
{
    // Qt's own enter and leave events skip disabled widgets; the tracker does not.
    HoverTracker& tracker = HoverTracker::instance();
    connect(&tracker, &HoverTracker::pointerEntered, this, [this](QWidget* control) {
        if (control == this)
            highlight(true);
    });
    connect(&tracker, &HoverTracker::pointerLeft, this, [this](QWidget* control) {
        if (control == this)
            highlight(false);
    });
}

void HoverPictureButton::setPictures(const Picture& normal, const Picture& hover)
{
    normal_ = normal;
    hover_ = hover;
    setPicture(highlighted_ ? *hover_ : *normal_);
}

void HoverPictureButton::highlight(bool on)
{
    highlighted_ = on;
    // A button without pictures yet behaves as a plain picture: nothing to swap.
    if (normal_ && hover_)
        setPicture(on ? *hover_ : *normal_);
    if (on)
        emit pointerEntered();
    else
        emit pointerLeft();
}

} // namespace teplobeh
