#pragma once

#include "PictureControl.h"

#include <optional>

// A picture button that lights up while the mouse pointer is over it: it shows its hover
// picture from the moment the pointer comes over it until the pointer leaves, also while it is
// disabled. The whole rectangle counts, transparent parts too. A click raises clicked().
class HoverPictureButton : public PictureControl {
    Q_OBJECT
public:
    explicit HoverPictureButton(QWidget* parent = nullptr);

    // The picture shown normally and the one shown under the pointer; shows the first.
    void setPictures(const teplobeh::Picture& normal, const teplobeh::Picture& hover);

    bool isHighlighted() const { return highlighted_; }

signals:
    void pointerEntered();
    void pointerLeft();

private:
    void highlight(bool on);

    std::optional<teplobeh::Picture> normal_;
    std::optional<teplobeh::Picture> hover_;
    bool highlighted_ = false;
};
