#include "shell/window/Backdrop.h"

#include "shell/accessibility/Accessibility.h"
#include "shell/widgets/CaptionStrip.h"
#include "shell/widgets/LedgerPanel.h"
#include "shell/window/ProjectorMode.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace teplobeh {

namespace {

// Black between the content's bottom edge and a caption below it.
constexpr int kCaptionGapPixels = 8;
// Black between the content and the ledger panel beside it.
constexpr int kPanelGapPixels = 8;
// The ledger panel's button, and its distance from the screen's top and right edges.
constexpr QSize kPanelButtonSize{88, 24};
constexpr int kPanelButtonMargin = 8;

} // namespace

Backdrop::Backdrop()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), caption_(new CaptionStrip(this))
{
    // Every pixel is painted by paintEvent: black around the content, the content itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Only black: a screen reader meets the main window in its place.
    hideFromScreenReaders(this);
}

void Backdrop::hold(QWidget* content)
{
    content_ = content;
    // Moved into another window, a widget gives up the focus; the control that held it in the
    // content takes it again, so it has the keyboard once the backdrop is active.
    QWidget* const focused = content->focusWidget();
    content->setParent(this);
    content->show();
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    // A screen reader meets the caption in the window whose commentary it writes out.
    presentAsPartOf(caption_, content);
    centreContent();
}

void Backdrop::showCaption(const QString& text)
{
    caption_->showCaption(text);
    placeCaption();
}

void Backdrop::setCaptionBand(const QRect& band)
{
    captionBand_ = band;
    placeCaption();
}

void Backdrop::placeCaption()
{
    if (!content_)
        return;
    const QRect held = content_->geometry();
    const int twoLines = caption_->twoLineHeight();
    if (height() - (held.bottom() + 1) >= kCaptionGapPixels + twoLines) {
        caption_->setGeometry(held.left(), held.bottom() + 1 + kCaptionGapPixels, held.width(), twoLines);
        caption_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        return;
    }
    // In the band, as high as the caption's lines; the content's top left corner, and with it
    // the band, is always on the screen. Without a band, over the content's bottom edge.
    const QRect band = captionBand_.isValid()
        ? captionBand_.translated(held.topLeft())
        : QRect(held.left(), std::min(held.bottom(), height() - 1) + 1 - twoLines, held.width(), twoLines);
    const int lines = std::min(caption_->heightForWidth(band.width()), band.height());
    caption_->setGeometry(band.left(), band.bottom() + 1 - lines, band.width(), lines);
    caption_->setAlignment(Qt::AlignCenter);
}

void Backdrop::showBackdrop()
{
    // Some window managers ignore the full-screen request of a frameless window, and without
    // a window manager nobody acts on it; starting from the screen's own rectangle covers the
    // screen in those cases too.
    winId();
    followScreen(windowHandle()->screen());
    connect(windowHandle(), &QWindow::screenChanged, this, &Backdrop::followScreen);
    coverScreen();
    showFullScreen();
    activateWindow();
}

void Backdrop::followScreen(QScreen* screen)
{
    // A projector plugged in or a monitor's resolution changed: the backdrop covers the new
    // screen whether or not the window manager refits full-screen windows, and the content
    // is centred again in resizeEvent.
    disconnect(screenResized_);
    if (screen)
        screenResized_ = connect(screen, &QScreen::geometryChanged, this, &Backdrop::coverScreen);
    if (isVisible())
        coverScreen();
}

void Backdrop::coverScreen()
{
    const QScreen* screen = windowHandle() ? windowHandle()->screen() : nullptr;
    if (!screen)
        return;
    const QRect covered = ProjectorMode::currentGeometry(screen);
    if (geometry() == covered)
        return;
    if (isVisible() && (windowState() & Qt::WindowFullScreen)) {
        // Some window managers (IceWM) neither refit a full-screen window to a changed screen
        // nor take a new size for it; asking for the full-screen state anew makes them fit it.
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        setGeometry(covered);
        setWindowState(windowState() | Qt::WindowFullScreen);
        return;
    }
    setGeometry(covered);
}

void Backdrop::followScale(const QRect& screen)
{
    // The window keeps its device pixels, so no window manager has anything to do: the new
    // size is Qt's alone, and the content is centred again in resizeEvent.
    if (screen.isValid())
        setGeometry(screen);
    else if (const QScreen* own = windowHandle() ? windowHandle()->screen() : nullptr)
        setGeometry(own->geometry());
}

void Backdrop::bringToFront()
{
    if (windowState() & Qt::WindowMinimized)
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    show();
    raise();
    activateWindow();
}

void Backdrop::centreContent()
{
    if (!content_)
        return;
    const bool open = panel_ && !panel_->isHidden();
    const int besideWidth = content_->width() + kPanelGapPixels + (panel_ ? panel_->width() : 0);
    const bool beside = open && width() >= besideWidth && height() >= panel_->height();
    // Where the screen is smaller than the content, its top left corner stays in view.
    const int left = std::max(0, (width() - (beside ? besideWidth : content_->width())) / 2);
    const int top = std::max(0, (height() - content_->height()) / 2);
    content_->move(left, top);
    placePanel(beside);
    placeCaption();
}

void Backdrop::holdPanel(LedgerPanel* panel, QAction* command, const QRect& overlay)
{
    panel_ = panel;
    panelOverlay_ = overlay;
    panel_->setParent(this);
    panel_->resize(overlay.size());
    panel_->hide();
    panelButton_ = new QPushButton(tr("Bilance"), this);
    panelButton_->setObjectName(QStringLiteral("ledgerButton"));
    panelButton_->setCheckable(true);
    panelButton_->setFixedSize(kPanelButtonSize);
    panelButton_->setFocusPolicy(Qt::NoFocus);
    panelButton_->setAccessibleName(command->text());
    panelButton_->setAccessibleDescription(tr("Otevře a zavře energetickou bilanci cyklu (klávesa Ctrl+B)"));
    panelButton_->setToolTip(tr("Energetická bilance (Ctrl+B)"));
    // A screen reader meets both in the window whose cycle they are about.
    presentAsPartOf(panel_, content_);
    presentAsPartOf(panelButton_, content_);
    connect(panelButton_, &QPushButton::clicked, command, [command] { command->trigger(); });
    connect(command, &QAction::toggled, this, &Backdrop::showPanel);
    connect(panel_, &LedgerPanel::closeWanted, command, [command] { command->setChecked(false); });
    centreContent();
}

void Backdrop::showPanel(bool open)
{
    panelButton_->setChecked(open);
    QWidget* const focused = QApplication::focusWidget();
    if (open && focused && content_ && content_->isAncestorOf(focused))
        contentFocus_ = focused;
    // The keyboard leaves a closing panel before it hides: left to Qt, it would walk on to the
    // next control in the focus chain first, a screen reader speaking it.
    if (!open && content_ && focused && panel_->isAncestorOf(focused)) {
        if (contentFocus_ && contentFocus_->isEnabled() && contentFocus_->isVisible())
            contentFocus_->setFocus(Qt::OtherFocusReason);
        else
            content_->setFocus(Qt::OtherFocusReason);
    }
    panel_->setVisible(open);
    centreContent();
    // The keyboard goes to the panel, where the gas is chosen (and, over the content, where
    // Esc closes it).
    if (open)
        panel_->takeFocus();
}

void Backdrop::placePanel(bool beside)
{
    if (!panel_)
        return;
    const QRect held = content_->geometry();
    if (beside)
        panel_->move(held.right() + 1 + kPanelGapPixels, held.top());
    else
        panel_->move(held.topLeft() + panelOverlay_.topLeft());
    panel_->setOverlaid(!beside);
    panel_->raise();
    const QRect button(QPoint(width() - kPanelButtonMargin - kPanelButtonSize.width(), kPanelButtonMargin),
                       kPanelButtonSize);
    panelButton_->setGeometry(button);
    const bool free = !button.intersects(held) && !(beside && !panel_->isHidden() && button.intersects(panel_->geometry()));
    panelButton_->setVisible(free);
}

void Backdrop::resizeEvent(QResizeEvent* event)
{
    centreContent();
    QWidget::resizeEvent(event);
}

void Backdrop::paintEvent(QPaintEvent* event)
{
    // The content paints its own rectangle; only the black around it is the backdrop's.
    QRegion black = event->region();
    if (content_ && content_->isVisible())
        black -= content_->geometry();
    if (panel_ && panel_->isVisible())
        black -= panel_->geometry();
    QPainter painter(this);
    for (const QRect& rect : black)
        painter.fillRect(rect, Qt::black);
}

void Backdrop::changeEvent(QEvent* event)
{
    // The window manager activates the backdrop, the one window it knows; the keyboard
    // belongs to the content inside it.
    if (event->type() == QEvent::ActivationChange && content_)
        announceActivation(content_);
    QWidget::changeEvent(event);
}

void Backdrop::closeEvent(QCloseEvent* event)
{
    // Closing the backdrop is closing the program as a whole, the same way out as the main
    // window's close box (which ends the process itself); the event loop ends with success.
    event->ignore();
    if (!content_ || content_->close())
        QCoreApplication::exit(0);
}

} // namespace teplobeh
