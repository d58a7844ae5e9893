#pragma once

#include "shell/pictures/Picture.h"

#include <QImage>
#include <QWidget>

#include <optional>

// A picture on the window: sizes itself to its picture when auto-sizing is on, draws a bitmap
// transparent on the colour of its bottom-left pixel when asked to, and always draws a JPEG
// opaque. A click anywhere on it raises clicked().
namespace teplobeh {

class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget* parent = nullptr);

    void setPicture(const Picture& picture);
    const std::optional<Picture>& picture() const { return picture_; }

    void setAutoSize(bool on);
    bool autoSize() const { return autoSize_; }
    void setTransparent(bool on);
    bool transparent() const { return transparent_; }
    void setHandCursor(bool on);

    // What the control draws at its current scale: its picture (cut out where transparent), or
    // none while it has no picture or the picture cannot be decoded (reported once).
    const QImage* imageToDraw();

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fitToPicture();
    void updateOpaqueness();

    std::optional<Picture> picture_;
    QImage keyed_;              // the bitmap with its key colour cut out, made on first draw
    bool decodeFailed_ = false; // a picture that cannot be decoded is reported once, then left blank
    bool autoSize_ = true;
    bool transparent_ = false;
    bool pressed_ = false;
};

} // namespace teplobeh
