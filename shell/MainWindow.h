#pragma once

#include "ControlAdapters.h"
#include "DirectRepaint.h"
#include "CycleSession.h"
#include "MainWindowControls.h"
#include "Announcer.h"
#include "Picture.h"

#include <QTimer>
#include <QWidget>

#include <memory>

namespace teplobeh {
class Commentary;
}

// The main window: the p–V diagram, the cylinder, the settings, the commands and the
// read-outs. Its controls drive one CycleSession; a 10 ms timer ticks it while a cycle runs.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The pictures come from `pictures`: the program's own unless a test hands in others.
    explicit MainWindow(QWidget* parent = nullptr,
                        const teplobeh::PictureSource& pictures = teplobeh::Picture::fromResource);
    ~MainWindow() override;

    const MainWindowControls& controls() const { return controls_; }
    const teplobeh::CycleSession& session() const { return session_; }
    // Ticks while a cycle runs; benchmarks time it, tests ask whether it runs.
    const QTimer& cycleTimer() const { return cycleTimer_; }
    // The commentary player, once the commentary has been asked for (null before).
    const teplobeh::Commentary* commentary() const { return commentary_.get(); }

public slots:
    void startCycle();
    void togglePause();
    void resetCycle();
    // One tick of the running cycle, as the timer calls it.
    void advanceCycle();
    void playCommentary();
    void stopCommentary();
    // Ends the process at once with status 0, whatever the window is doing.
    [[noreturn]] void quit();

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

    MainWindowControls controls_;
    // What a tick changes, painted in one pass.
    DirectRepaint tickRepaint_{this};
    ApparatusWidgets apparatusWidgets_;
    ReadoutLabels readoutLabels_;
    teplobeh::CycleSession session_;
    QTimer cycleTimer_;
    // What screen readers hear of the settings and read-outs, and when.
    Announcer announcer_{controls_, session_};
    std::unique_ptr<teplobeh::Commentary> commentary_;
};
