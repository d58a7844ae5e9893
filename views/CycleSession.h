#pragma once

#include "views/ApparatusView.h"
#include "model/CycleModel.h"
#include "model/CycleParameters.h"
#include "views/DiagramLayer.h"
#include "views/Readouts.h"

#include <QRect>

namespace teplobeh {

// One cycle from the user's point of view: the settings, the running model and what the three
// views show of them, moved through start, pause, continue, reset and the ticks in between.
// It knows no widget and no timer: whoever drives it (the main window, the trace tool, a
// test) asks isTicking() to know whether ticks are due, and repaints changedDiagramArea().
//
//   Ready ──start──▶ Running ──pause──▶ Paused ──resume──▶ Running
//   Running ──last tick──▶ Finished ──start──▶ Running;  any ──reset──▶ Ready
class CycleSession {
public:
    enum class State { Ready, Running, Paused, Finished };
    // "ready", "running", "paused", "finished": for logs and reports.
    static const char* nameOf(State state);

    CycleSession(const ApparatusElements& apparatus, const ReadoutTargets& texts);
    // The model refers to the session's own settings, so a copy or a moved session would go on
    // reading the settings of the one it came from.
    CycleSession(const CycleSession&) = delete;
    CycleSession& operator=(const CycleSession&) = delete;

    // The window has just been made: a white layer, the V1 mark in place, the default speed
    // steps and the starting values of the default T1. Settings other than T1 keep what the
    // controls were made with.
    void prepare();

    // Each applies the rule of its setting and shows what depends on it. They return the
    // effective value, which a control showing the setting should take on.
    int changeT1(int requested);
    int changeT2(int requested);
    int changeV2Position(int requested);
    void changeSpeed(int level);

    // Ready or Finished → Running: a new cycle from V1 with the current settings.
    void start();
    // One step of the running cycle; on the last one the session becomes Finished.
    TickReport tick();
    // Running ↔ Paused; the model is untouched, so no tick is lost or repeated.
    void pause();
    void resume();
    // Any state → Ready: the default settings (the speed stays) and the views at rest.
    void reset();

    State state() const { return state_; }
    bool isTicking() const { return state_ == State::Running; }
    // Ready or Finished: the settings may change and START is allowed.
    bool acceptsSettings() const { return state_ == State::Ready || state_ == State::Finished; }

    const CycleParameters& parameters() const { return parameters_; }
    const CycleModel& model() const { return model_; }
    const DiagramLayer& diagram() const { return diagram_; }
    DiagramLayer& diagram() { return diagram_; }
    Readouts& readouts() { return readouts_; }
    const Readouts& readouts() const { return readouts_; }

    // The part of the diagram layer drawn on since the last call; empty when nothing was.
    QRect takeChangedDiagramArea();

private:
    void showStartOfT1();

    CycleParameters parameters_;
    CycleModel model_{parameters_};
    DiagramLayer diagram_;
    ApparatusView apparatus_;
    Readouts readouts_;
    State state_ = State::Ready;
    QRect changedDiagram_;
};

} // namespace teplobeh
