#include "shell/window/MainWindow.h"

#include "shell/accessibility/Accessibility.h"
#include "shell/app/Application.h"
#include "shell/app/ProcessEnd.h"
#include "shell/window/CommandTexts.h"
#include "shell/commentary/Commentary.h"
#if defined(Q_OS_WASM)
#include "shell/app/BrowserPage.h"
#endif
#include "shell/widgets/HoverPictureButton.h"
#include "shell/widgets/LayerControl.h"
#include "shell/layout/LayoutBuilder.h"
#include "shell/widgets/PictureControl.h"
#include "shell/widgets/StateMarks.h"
#include "shell/app/ProgramName.h"
#include "shell/pictures/WindowColour.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace teplobeh {

namespace {

constexpr int kClientWidth = layout::kWindowWidth;
constexpr int kClientHeight = layout::kWindowHeight;
// One tick of the animation.
constexpr int kTickMilliseconds = 10;


// A setting snapped to its grid or pushed past the other temperature: the bar follows. The
// move runs the bar's handler again from inside, which shows the same value once more.
void followEffectiveValue(QSlider* bar, int effective)
{
    if (effective != bar->value())
        bar->setValue(effective);
}

// The window as its layout table describes it, made before anything else is set up.
MainWindowControls buildWindow(QWidget* window, const PictureSource& pictures, const Commands& commands)
{
    window->setFixedSize(kClientWidth, kClientHeight);
    loadEmbeddedFonts();
    QFont windowFont(defaultFontFamily());
    windowFont.setPixelSize(layout::kWindowFontPixels);
    window->setFont(windowFont);
    return layout::buildControls(window, layout::mainWindowRows(), pictures, &commands);
}

} // namespace

MainWindow::MainWindow(QWidget* parent, const PictureSource& pictures)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      commands_(this),
      controls_(buildWindow(this, pictures, commands_)),
      apparatusWidgets_(controls_),
      readoutLabels_(controls_),
      session_(apparatusWidgets_.elements(), readoutLabels_.targets()),
      stateMarks_(new StateMarks(controls_.diagramLayer))
{
    setWindowTitle(QString::fromUtf8(kProgramName));
    presentAsMainWindow(this);
    controls_.diagramLayer->setLayer(&session_.diagram());
    controls_.diagramLayer->setUnderlay(controls_.background);
    cycleTimer_.setInterval(kTickMilliseconds);
    cycleTimer_.setTimerType(Qt::PreciseTimer);
    connectControls();
    setTabOrder();

    // A fault while the window sets itself up is reported and the window is still shown;
    // only a failure to build the controls aborts the start-up.
    try {
        prepare();
    } catch (const std::exception& error) {
        if (!qobject_cast<Application*>(QCoreApplication::instance()))
            throw;
        reportError(QString::fromUtf8(error.what()));
    }
}

MainWindow::~MainWindow()
{
    // The controls go before the session whose layer, elements and texts they show.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void MainWindow::reportError(const QString& message)
{
    if (auto* app = qobject_cast<Application*>(QCoreApplication::instance()))
        app->showError(message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

template <typename Handler>
void MainWindow::guarded(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        // The box is modal: opened here it would run an event loop inside whatever called the
        // handler (a slider's setValue, a repaint, the timer), which Qt does not allow for.
        QMetaObject::invokeMethod(
            this, [this, message = QString::fromUtf8(error.what())] { reportError(message); },
            Qt::QueuedConnection);
    }
}

void MainWindow::connectControls()
{
    const MainWindowControls& c = controls_;
    // valueChanged is delivered directly: a position set from code runs its handler before
    // the setter returns, which the snapping, the T1/T2 coupling and Reset rely on.
    connect(c.heaterTemperature, &QSlider::valueChanged, this, &MainWindow::heaterTemperatureMoved);
    connect(c.coolerTemperature, &QSlider::valueChanged, this, &MainWindow::coolerTemperatureMoved);
    connect(c.largestVolume, &QSlider::valueChanged, this, &MainWindow::largestVolumeMoved);
    connect(c.animationSpeed, &QSlider::valueChanged, this,
            [this](int level) { guarded([&] { session_.changeSpeed(level); }); });
    connect(&cycleTimer_, &QTimer::timeout, this, &MainWindow::advanceCycle);
    connect(&captions_, &CaptionPlayer::captionChanged, this, &MainWindow::captionChanged);
    // The panel itself is the backdrop's; the marks in the diagram are the window's part.
    connect(commands_[Command::Ledger], &QAction::toggled, stateMarks_, &QWidget::setVisible);
    connect(this, &MainWindow::ledgerChanged, stateMarks_,
            [this] { stateMarks_->showStates(ledger_.ledger().states); });

    // The projector mode is the program's around the window (the backdrop's), so whoever
    // shows the window connects its command.
    const std::pair<Command, void (MainWindow::*)()> handlers[] = {
        {Command::Start, &MainWindow::startCycle},
        {Command::PauseOrContinue, &MainWindow::togglePause},
        {Command::Reset, &MainWindow::resetCycle},
        {Command::PlayCommentary, &MainWindow::playCommentary},
        {Command::StopCommentary, &MainWindow::stopCommentary},
        {Command::Captions, &MainWindow::toggleCaptions},
        {Command::Close, &MainWindow::quit},
    };
    for (const auto& [command, handler] : handlers)
        connect(commands_[command], &QAction::triggered, this, handler);
}

void MainWindow::setTabOrder()
{
    const MainWindowControls& c = controls_;
    QWidget* const order[] = {c.heaterTemperature, c.coolerTemperature, c.startButton,
                              c.largestVolume, c.pauseButton, c.resetButton, c.animationSpeed};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // Given now, the focus is where it should be as soon as the window first becomes active.
    c.heaterTemperature->setFocus(Qt::OtherFocusReason);
}

void MainWindow::prepare()
{
    // Qt composes every repaint of a widget off-screen and copies it whole to the screen, so
    // the window is double-buffered without being asked.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(kWindowColour));
    setPalette(colours);
    setAutoFillBackground(true);
    session_.prepare();
    showLedgerOfSettings();
    repaintDiagram();
}

void MainWindow::showLedgerOfSettings()
{
    if (!session_.acceptsSettings())
        return;
    ledger_.showSettings(session_.parameters());
    emit ledgerChanged();
}

void MainWindow::chooseGas(Gas gas)
{
    ledger_.setGas(gas);
    emit ledgerChanged();
}

void MainWindow::heaterTemperatureMoved()
{
    guarded([this] {
        QSlider* bar = controls_.heaterTemperature;
        followEffectiveValue(bar, session_.changeT1(bar->value()));
    });
    showLedgerOfSettings();
    repaintDiagram();
}

void MainWindow::coolerTemperatureMoved()
{
    guarded([this] {
        QSlider* bar = controls_.coolerTemperature;
        followEffectiveValue(bar, session_.changeT2(bar->value()));
    });
    showLedgerOfSettings();
}

void MainWindow::largestVolumeMoved()
{
    guarded([this] { session_.changeV2Position(controls_.largestVolume->value()); });
    showLedgerOfSettings();
}

void MainWindow::startCycle()
{
    if (!session_.acceptsSettings())
        return;
    guarded([this] { session_.start(); });
    if (session_.isTicking()) {
        ledger_.start(session_.parameters());
        emit ledgerChanged();
    }
    // Whatever the start managed, the commands and the timer agree with the session's state.
    showState();
    repaintDiagram();
}

void MainWindow::togglePause()
{
    if (session_.state() == CycleSession::State::Running)
        session_.pause();
    else
        session_.resume();
    showState();
}

void MainWindow::resetCycle()
{
    guarded([this] {
        session_.reset();
        // Each bar that moves runs its own handler, which shows the same defaults again.
        const CycleParameters& settings = session_.parameters();
        controls_.heaterTemperature->setValue(settings.T1);
        controls_.coolerTemperature->setValue(settings.T2);
        controls_.largestVolume->setValue(settings.V2Position);
    });
    showLedgerOfSettings();
    showState();
    repaintDiagram();
}

void MainWindow::advanceCycle()
{
    if (!session_.isTicking())
        return;
    guarded([this] {
        const TickReport report = session_.tick();
        ledger_.record(report);
        if (report.cycleFinished)
            showState();
        announcer_.ticked();
        emit ledgerChanged();
    });
    // What the tick drew before a fault is shown all the same.
    repaintDiagram();
}

void MainWindow::showState()
{
    const bool settingsOpen = session_.acceptsSettings();
    // The command that comes next takes the focus before the control holding it goes off.
    // Left to Qt, the focus would walk the tab order one disabled control at a time, a screen
    // reader speaking every stop, and land on Reset, where a stray Space abandons the cycle.
    const MainWindowControls& c = controls_;
    QWidget* const focused = focusWidget();
    const bool focusGoesOff = settingsOpen
        ? focused == c.pauseButton
        : (focused == c.heaterTemperature || focused == c.coolerTemperature
           || focused == c.largestVolume || focused == c.startButton);
    QAction* const start = commands_[Command::Start];
    QAction* const pause = commands_[Command::PauseOrContinue];
    if (focusGoesOff) {
        (settingsOpen ? start : pause)->setEnabled(true);
        QWidget* const next = settingsOpen ? static_cast<QWidget*>(c.startButton) : c.pauseButton;
        next->setFocus(Qt::OtherFocusReason);
    }
    controls_.heaterTemperature->setEnabled(settingsOpen);
    controls_.coolerTemperature->setEnabled(settingsOpen);
    controls_.largestVolume->setEnabled(settingsOpen);
    start->setEnabled(settingsOpen);
    pause->setEnabled(!settingsOpen);
    const bool paused = session_.state() == CycleSession::State::Paused;
    pause->setText(QString::fromUtf8(paused ? kContinueCaption : kPauseCaption));
    if (session_.isTicking())
        cycleTimer_.start();
    else
        cycleTimer_.stop();
}

void MainWindow::repaintDiagram()
{
    const QRect changed = session_.takeChangedDiagramArea();
    if (changed.isEmpty())
        return;
    controls_.diagramLayer->update(changed);
}

void MainWindow::quit()
{
    // At once and with status 0: no destructors, no exit handlers of libraries with threads
    // still running (the sound output), nothing that could fail on the way out. The narration
    // is stopped first, so no library is torn down while it still plays.
    stopCommentary();
    std::fflush(stdout);
    std::fflush(stderr);
#if defined(Q_OS_WASM)
    // In the browser the page shows that the program has ended, with a way to start again.
    browser::endProgram();
#else
    endProcess();
#endif
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    quit();
}

void MainWindow::playCommentary()
{
    guarded([this] {
        // Made on first use, so a program whose commentary is never played never opens the
        // sound output. Without a sound output it stays silent and says nothing.
        if (!commentary_)
            commentary_ = Commentary::create();
        commentary_->play();
        captions_.follow(commentary_.get());
    });
}

void MainWindow::stopCommentary()
{
    if (commentary_)
        commentary_->stop();
    captions_.stop();
}

void MainWindow::toggleCaptions()
{
    captions_.toggleCaptions();
}

QRect MainWindow::captionBand() const
{
    const layout::Box band = layout::captionBand();
    return {band.left, band.top, band.width, band.height};
}

QRect MainWindow::ledgerOverlay() const
{
    const layout::Box box = layout::ledgerOverlay();
    return {box.left, box.top, box.width, box.height};
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange) {
        session_.readouts().refreshDecimalSeparator();
        emit ledgerChanged();
    }
    QWidget::changeEvent(event);
}

} // namespace teplobeh
