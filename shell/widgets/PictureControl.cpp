#include "shell/widgets/PictureControl.h"

#include "shell/widgets/DrawByRectangles.h"

#include "shell/app/Application.h"
#include "shell/pictures/ResourceError.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace teplobeh {

PictureControl::PictureControl(QWidget* parent) : QWidget(parent)
{
    // A picture control paints only its picture; transparent parts show what lies below.
    setAttribute(Qt::WA_NoSystemBackground);
}

void PictureControl::setPicture(const Picture& picture)
{
    picture_ = picture;
    keyed_ = QImage();
    decodeFailed_ = false;
    if (autoSize_)
        fitToPicture();
    updateOpaqueness();
    update();
}

void PictureControl::setAutoSize(bool on)
{
    autoSize_ = on;
    if (autoSize_)
        fitToPicture();
}

void PictureControl::setTransparent(bool on)
{
    transparent_ = on;
    keyed_ = QImage();
    updateOpaqueness();
    update();
}

void PictureControl::updateOpaqueness()
{
    // A picture that covers the control with opaque pixels hides what lies below it, so Qt
    // need not paint that first.
    const bool opaque = picture_ && !decodeFailed_ && !(transparent_ && picture_->isBitmap()) &&
                        QRect(QPoint(0, 0), picture_->size()).contains(rect());
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void PictureControl::resizeEvent(QResizeEvent* event)
{
    updateOpaqueness();
    QWidget::resizeEvent(event);
}

void PictureControl::setHandCursor(bool on)
{
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void PictureControl::fitToPicture()
{
    if (picture_)
        resize(picture_->size());
}

const QImage* PictureControl::imageToDraw()
{
    if (!picture_ || decodeFailed_)
        return nullptr;
    try {
        if (!(transparent_ && picture_->isBitmap()))
            return &picture_->imageFor(devicePixelRatioF());
        const QImage& image = picture_->image();
        if (keyed_.isNull() && !image.isNull()) {
            // Every pixel of exactly the bottom-left colour is left out. Premultiplied, which Qt
            // blends directly; the pixels are opaque or fully transparent, so the values are
            // the same as in plain ARGB32.
            keyed_ = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QRgb key = image.pixel(0, image.height() - 1) | 0xff000000u;
            for (int y = 0; y < keyed_.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(keyed_.scanLine(y));
                for (int x = 0; x < keyed_.width(); ++x)
                    if ((line[x] | 0xff000000u) == key)
                        line[x] = 0;
            }
        }
        return &keyed_;
    } catch (const ResourceError& error) {
        // An exception must not cross the painting machinery: show the error box once the
        // repaint is over, leave the picture blank and carry on.
        decodeFailed_ = true;
        updateOpaqueness();
        const QString message = QString::fromStdString(error.what());
        QTimer::singleShot(0, this, [message] {
            if (auto* app = qobject_cast<Application*>(QCoreApplication::instance()))
                app->showError(message);
            else
                QMessageBox::critical(nullptr, QCoreApplication::applicationName(), message);
        });
        return nullptr;
    }
}

void PictureControl::paintEvent(QPaintEvent* event)
{
    const QImage* image = imageToDraw();
    if (!image)
        return;
    // On a high-density screen a picture without a finer rendering is enlarged, and a finer one
    // may be reduced a little: smoothly either way, not as blocks of pixels.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawByRectangles(painter, event->region(), *image);
}

void PictureControl::mousePressEvent(QMouseEvent* event)
{
    // Accepted, so that the release comes back here and can complete the click.
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

void PictureControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Like a push button: the click counts only when released over the control.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace teplobeh
