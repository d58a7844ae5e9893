#pragma once

#include "Picture.h"
#include "PixelPainting.h"
#include "SelfPainting.h"

#include <QImage>
#include <QWidget>

#include <optional>

// A picture on the window: sizes itself to its picture when auto-sizing is on, draws a bitmap
// transparent on the colour of its bottom-left pixel when asked to, and always draws a JPEG
// opaque. A click anywhere on it raises clicked().
class PictureControl : public QWidget, public SelfPainting {
    Q_OBJECT
public:
    explicit PictureControl(QWidget* parent = nullptr);

    void setPicture(const teplobeh::Picture& picture);
    const std::optional<teplobeh::Picture>& picture() const { return picture_; }

    void setAutoSize(bool on);
    bool autoSize() const { return autoSize_; }
    void setTransparent(bool on);
    bool transparent() const { return transparent_; }
    void setHandCursor(bool on);

    // What the control draws at its current scale: its picture (cut out where transparent), or
    // none while it has no picture or the picture cannot be decoded (reported once).
    const QImage* imageToDraw();

    bool canPaintPart() override { return true; }
    bool paintsOpaque() const override { return false; }
    void paintPart(QPainter& painter, const QRect& part) override;
    bool paintPixels(QImage& target, QPoint origin, const QRect& part) override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fitToPicture();
    void paint(QPainter& painter, const QRegion& area, const QImage& image);

    std::optional<teplobeh::Picture> picture_;
    QImage keyed_;              // the bitmap with its key colour cut out, made on first draw
    pixels::OpaqueRuns keyedRuns_;  // where keyed_ shows anything
    bool decodeFailed_ = false; // a picture that cannot be decoded is reported once, then left blank
    bool autoSize_ = true;
    bool transparent_ = false;
    bool pressed_ = false;
};
