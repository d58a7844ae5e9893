#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QScreen;

namespace teplobeh {

class CaptionStrip;

// The program's one top-level window: black over the whole screen, with the main window held
// in its centre. Being the only window the window manager sees, it is the single taskbar entry
// and the window that is activated, minimised, restored and closed; and because the main
// window is part of it, the two can never be separated, stacked apart or placed apart, also
// where the platform does not let a program place its windows (Wayland).
// The main window is an ordinary child widget, painted in the backdrop's pixels with the black.
class Backdrop : public QWidget {
    Q_OBJECT
public:
    Backdrop();

    // Takes `content` (the main window) as the widget shown centred on the black.
    void hold(QWidget* content);
    QWidget* content() const { return content_; }
    // Shows the backdrop over the whole screen and keeps it so when the screen changes.
    void showBackdrop();
    // Covers the screen again after its scale changed (the same device pixels, another size in
    // device-independent ones: `screen`; a null one: the screen as Qt has it).
    void followScale(const QRect& screen);
    // Puts the program in front of whatever covers it, restored if it was minimised.
    void bringToFront();

    // The commentary's caption, or none for an empty text: centred under the content where
    // the screen has room for two lines below it, else over the content in `band` (in the
    // content's coordinates; setCaptionBand), at the band's bottom and as high as its lines,
    // where it hides nothing the content shows that matters.
    void showCaption(const QString& text);
    void setCaptionBand(const QRect& band);
    const CaptionStrip* caption() const { return caption_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followScreen(QScreen* screen);
    void coverScreen();
    void centreContent();
    void placeCaption();

    QPointer<QWidget> content_;
    CaptionStrip* caption_;
    QRect captionBand_;

    QMetaObject::Connection screenResized_;
};

} // namespace teplobeh
