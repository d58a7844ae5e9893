/*
 * Runs a cycle session without a window: the constructor hands it pointers to this object's own
 * texts and elements, and the session's views write into them. The field methods then read those
 * texts back as CSV.
 */
#include "TraceViews.h"

#include "TraceRun.h"

namespace teplobeh::trace {

// texts_ and elements_ are declared before session_, so they already exist when it receives their
// addresses.
TraceSession::TraceSession() : session_(apparatusElements(), readoutTargets())
{
    session_.prepare();
    // Every text as the window shows it at rest.
    session_.reset();
}

ReadoutTargets TraceSession::readoutTargets()
{
    return {&texts_[heaterT], &texts_[coolerT], &texts_[largestV], &texts_[temperature],
            &texts_[volume], &texts_[pressure], &texts_[work], &texts_[heatFromHeater],
            &texts_[heatToCooler], &texts_[efficiency]};
}

ApparatusElements TraceSession::apparatusElements()
{
    auto e = [this](std::size_t i) { return &elements_[i]; };
    // Matched by position with the fields of ApparatusElements: e(0) is the resting gas and e(11)
    // the heat-out arrow.
    return {e(0), e(1), e(2), e(3), e(4), e(5), e(6), e(7), e(8), e(9), e(10), e(11)};
}

std::string TraceSession::fields(std::initializer_list<Label> labels) const
{
    std::string out;
    for (const Label label : labels)
        out += ',' + csvField(texts_[label].text.toStdString());
    return out;
}

std::string TraceSession::readoutFields() const
{
    return fields({temperature, volume, pressure, work});
}

std::string TraceSession::resultFields() const
{
    return fields({heatFromHeater, heatToCooler, efficiency});
}

} // namespace teplobeh::trace
