#pragma once

#include <QLabel>

namespace teplobeh {

// The caption of the spoken commentary: white text on black, centred, in at most two lines.
// Hidden while there is no caption; the text it last showed stays, so a caption shown again
// (captions switched off and on) is not told to screen readers a second time.
class CaptionStrip : public QLabel {
    Q_OBJECT
public:
    explicit CaptionStrip(QWidget* parent = nullptr);

    // Shows `text`, or hides the strip for an empty one.
    void showCaption(const QString& text);

    // The height that holds two lines of caption text, whatever the caption.
    int twoLineHeight() const;
};

} // namespace teplobeh
