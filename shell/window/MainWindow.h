#pragma once

#include "shell/window/Commands.h"
#include "shell/window/ControlAdapters.h"
#include "views/CycleSession.h"
#include "views/LedgerProgress.h"
#include "shell/window/MainWindowControls.h"
#include "shell/accessibility/Announcer.h"
#include "shell/commentary/CaptionPlayer.h"
#include "shell/pictures/Picture.h"

#include <QTimer>
#include <QWidget>

#include <exception>
#include <memory>

namespace teplobeh {

class Commentary;
class StateMarks;

// The main window: the p–V diagram, the cylinder, the settings, the commands and the
// read-outs. Its controls drive one CycleSession; a 10 ms timer ticks it while a cycle runs.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The pictures come from `pictures`: the program's own unless a test hands in others.
    explicit MainWindow(QWidget* parent = nullptr,
                        const PictureSource& pictures = Picture::fromResource);
    ~MainWindow() override;

    // Every command the user can give; the buttons, pictures and keys trigger these.
    const Commands& commands() const { return commands_; }
    const MainWindowControls& controls() const { return controls_; }
    const CycleSession& session() const { return session_; }
    // Ticks while a cycle runs; benchmarks time it, tests ask whether it runs.
    const QTimer& cycleTimer() const { return cycleTimer_; }
    // The commentary player, once the commentary has been asked for (null before).
    const Commentary* commentary() const { return commentary_.get(); }
    // The captions of the commentary, in step with what is heard.
    const CaptionPlayer& captions() const { return captions_; }
    // Where a caption may lie over the window when the screen has no room for it below: the
    // top of the diagram, where the window shows nothing of the cycle and no control.
    QRect captionBand() const;
    // The energy ledger of the cycle as far as it has run, for the ledger panel.
    const LedgerProgress& ledger() const { return ledger_; }
    // Where the ledger panel lies over the window when the screen has no room beside it.
    QRect ledgerOverlay() const;

public slots:
    void startCycle();
    void togglePause();
    void resetCycle();
    // One tick of the running cycle, as the timer calls it.
    void advanceCycle();
    void playCommentary();
    void stopCommentary();
    void toggleCaptions();
    // The gas the ledger's isochores are worked for; the cycle itself does not depend on it.
    void chooseGas(Gas gas);
    // The one way out, whichever way the user closes: stops the commentary and ends the
    // process at once with status 0, whatever the window is doing.
    [[noreturn]] void quit();

signals:
    // The commentary's caption to show now; empty for none.
    void captionChanged(const QString& text);
    // The ledger changed: new settings, a start, a tick, a reset, another gas.
    void ledgerChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void connectControls();
    void setTabOrder();
    void prepare();
    void heaterTemperatureMoved();
    void coolerTemperatureMoved();
    void largestVolumeMoved();
    void showState();
    void repaintDiagram();
    // Before a cycle, and after one once a setting changes: the ledger of the settings.
    void showLedgerOfSettings();
    // Runs a handler that can fail. A fault is reported in the error box once the handler has
    // returned to the event loop, never from inside Qt's delivery of a signal or an event, and
    // the program carries on.
    template <typename Handler>
    void guarded(Handler&& handler);
    void reportError(const QString& message);

    Commands commands_;
    MainWindowControls controls_;
    ApparatusWidgets apparatusWidgets_;
    ReadoutLabels readoutLabels_;
    CycleSession session_;
    QTimer cycleTimer_;
    // What screen readers hear of the settings and read-outs, and when.
    Announcer announcer_{controls_, session_};
    std::unique_ptr<Commentary> commentary_;
    CaptionPlayer captions_;
    LedgerProgress ledger_;
    // The states' numbers in the diagram, shown while the ledger panel is open.
    StateMarks* stateMarks_;
};

} // namespace teplobeh
