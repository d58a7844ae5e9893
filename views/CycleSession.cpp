/*
 * Joins the settings, the cycle model and three views into one state machine. A change of T1, T2
 * or V2 goes through the parameters' own rule first and is then shown from the value they hold.
 * While running, each tick advances the model once and passes the same report to the diagram, the
 * apparatus and the read-outs. Areas drawn on the diagram add up in changedDiagram_ until
 * takeChangedDiagramArea hands them over.
 */
#include "views/CycleSession.h"

namespace teplobeh {

CycleSession::CycleSession(const ApparatusElements& apparatus, const ReadoutTargets& texts)
    : apparatus_(apparatus), readouts_(texts)
{
}

const char* CycleSession::nameOf(State state)
{
    switch (state) {
    case State::Ready: return "ready";
    case State::Running: return "running";
    case State::Paused: return "paused";
    case State::Finished: return "finished";
    }
    return "unknown";
}

void CycleSession::prepare()
{
    changedDiagram_ |= diagram_.clear();
    apparatus_.prepare();
    parameters_.applySpeedLevel(CycleParameters::kDefaultSpeedLevel);
    // Sends the current T1 through its own setter, which also brings up the start dot and the
    // starting values.
    changeT1(parameters_.T1);
}

void CycleSession::showStartOfT1()
{
    const int T1 = parameters_.T1;
    readouts_.showT1(T1);
    changedDiagram_ |= diagram_.showStartDot(T1);
    readouts_.showStartValues(T1, startingPressure(T1));
}

int CycleSession::changeT1(int requested)
{
    parameters_.applyT1(requested);
    showStartOfT1();
    return parameters_.T1;
}

int CycleSession::changeT2(int requested)
{
    parameters_.applyT2(requested);
    readouts_.showT2(parameters_.T2);
    return parameters_.T2;
}

int CycleSession::changeV2Position(int requested)
{
    parameters_.applyV2Position(requested);
    apparatus_.placeV2Marks(parameters_.V2Position);
    readouts_.showV2(parameters_.V2Position);
    return parameters_.V2Position;
}

void CycleSession::changeSpeed(int level)
{
    // Allowed in every state: the next tick uses the new steps.
    parameters_.applySpeedLevel(level);
}

void CycleSession::start()
{
    // A running or paused cycle is left as it is; without this test a second start would begin the
    // model again midway.
    if (!acceptsSettings())
        return;
    diagram_.beginCycle(model_.startCycle());
    apparatus_.showStart();
    readouts_.showStart();
    changedDiagram_ |= diagram_.clear();
    state_ = State::Running;
}

TickReport CycleSession::tick()
{
    // Outside Running the model does not move and the caller gets a default report.
    if (state_ != State::Running)
        return {};
    const TickReport report = model_.tick();
    changedDiagram_ |= diagram_.showTick(report, model_.V1(), model_.V2());
    apparatus_.showTick(report);
    readouts_.showTick(report);
    if (report.cycleFinished)
        state_ = State::Finished;
    return report;
}

void CycleSession::pause()
{
    if (state_ == State::Running)
        state_ = State::Paused;
}

void CycleSession::resume()
{
    if (state_ == State::Paused)
        state_ = State::Running;
}

void CycleSession::reset()
{
    apparatus_.showReset();
    // The copy has to be taken before resetParameters, as the comparisons below need the old
    // values.
    const CycleParameters before = parameters_;
    parameters_.resetParameters();
    // Only a setting that changes is shown anew: a text still as the window was made (the
    // volume's "0,40 dm" with its comma) stays as it is.
    if (parameters_.T2 != before.T2)
        readouts_.showT2(parameters_.T2);
    if (parameters_.V2Position != before.V2Position) {
        apparatus_.placeV2Marks(parameters_.V2Position);
        readouts_.showV2(parameters_.V2Position);
    }
    readouts_.showReset();
    // T1 is shown whether or not it changed, because the start dot and starting values go with it.
    showStartOfT1();
    // An abandoned cycle ticks no more; the next START begins the model afresh.
    state_ = State::Ready;
}

QRect CycleSession::takeChangedDiagramArea()
{
    const QRect area = changedDiagram_;
    changedDiagram_ = QRect();
    return area;
}

} // namespace teplobeh
