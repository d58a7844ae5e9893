#pragma once

#include "shell/widgets/PictureControl.h"

#include <optional>

namespace teplobeh {

// A picture button that lights up while the mouse pointer is over it: it shows its hover
// picture from the moment the pointer comes over it until the pointer leaves, also while it is
// disabled. The whole rectangle counts, transparent parts too. A click raises clicked().
class HoverPictureButton : public PictureControl {
    Q_OBJECT
public:
    explicit HoverPictureButton(QWidget* parent = nullptr);

    // The picture shown normally and the one shown under the pointer; shows the first.
    void setPictures(const Picture& normal, const Picture& hover);

    bool isHighlighted() const { return highlighted_; }

signals:
    void pointerEntered();
    void pointerLeft();

private:
    void highlight(bool on);

    std::optional<Picture> normal_;
    std::optional<Picture> hover_;
    bool highlighted_ = false;
};

} // namespace teplobeh
