#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QAction;
class QPushButton;

class QScreen;

namespace teplobeh {

class CaptionStrip;
class LedgerPanel;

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

    // The energy-ledger panel, opened and closed by `command` (checkable), which the button
    // at the screen's top right corner also gives. Open, it stands beside the content, the two
    // centred together, where the screen has room for both; else over the content in `overlay`
    // (in the content's coordinates). The button stands on the black only where the content
    // leaves it room there; the command's key works everywhere.
    void holdPanel(LedgerPanel* panel, QAction* command, const QRect& overlay);
    const LedgerPanel* panel() const { return panel_; }
    const QPushButton* panelButton() const { return panelButton_; }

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
    void showPanel(bool open);
    void placePanel(bool beside);

    QPointer<QWidget> content_;
    CaptionStrip* caption_;
    QRect captionBand_;
    LedgerPanel* panel_ = nullptr;
    QPushButton* panelButton_ = nullptr;
    QRect panelOverlay_;
    QPointer<QWidget> contentFocus_;  // where the keyboard was before the panel took it

    QMetaObject::Connection screenResized_;
};

} // namespace teplobeh
