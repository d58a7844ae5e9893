#include "TraceViews.h"

#include "TraceRun.h"

namespace teplobeh::trace {

TraceViews::TraceViews()
    : readouts_(ReadoutTargets{&texts_[lblT1], &texts_[lblT2], &texts_[lblV2], &texts_[txtT],
                               &texts_[txtV], &texts_[txtP], &texts_[txtW], &texts_[txtVys1],
                               &texts_[txtVys2], &texts_[txtVys3]})
{
    layer_.prepare();
}

void TraceViews::start(const CycleParameters& parameters, float p0)
{
    readouts_.showT1(parameters.T1);
    readouts_.showT2(parameters.T2);
    readouts_.showV2(parameters.V2Position);
    readouts_.showStartValues(parameters.T1, startingPressure(parameters.T1));
    readouts_.showReset();
    layer_.showStartDot(parameters.T1);

    layer_.beginCycle(p0);
    readouts_.showStart();
    layer_.clear();
}

void TraceViews::tick(const TickReport& report, const CycleModel& model)
{
    layer_.showTick(report, model.V1(), model.V2());
    readouts_.showTick(report);
}

std::string TraceViews::fields(std::initializer_list<Label> labels) const
{
    std::string out;
    for (const Label label : labels)
        out += ',' + csvField(texts_[label].text.toStdString());
    return out;
}

std::string TraceViews::readoutFields() const
{
    return fields({txtT, txtV, txtP, txtW});
}

std::string TraceViews::resultFields() const
{
    return fields({txtVys1, txtVys2, txtVys3});
}

} // namespace teplobeh::trace
