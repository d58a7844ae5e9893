#pragma once

#include "CycleModel.h"
#include "DiagramLayer.h"
#include "Readouts.h"

#include <QString>

#include <array>
#include <string>

namespace teplobeh::trace {

// The diagram layer and the read-outs driven as the main window drives them, without a window.
class TraceViews {
public:
    TraceViews();

    // Settings shown, then START: the layer takes the first point and is cleared.
    void start(const CycleParameters& parameters, float p0);
    void tick(const TickReport& report, const CycleModel& model);

    // txtT, txtV, txtP, txtW as CSV fields, each with a leading comma.
    std::string readoutFields() const;
    // txtVys1, txtVys2, txtVys3 likewise.
    std::string resultFields() const;

    const QImage& layer() const { return layer_.raster(); }

private:
    struct Text : TextTarget {
        void setText(const QString& value) override { text = value; }
        QString text;
    };
    enum Label { lblT1, lblT2, lblV2, txtT, txtV, txtP, txtW, txtVys1, txtVys2, txtVys3, count };

    std::string fields(std::initializer_list<Label> labels) const;

    std::array<Text, count> texts_;
    DiagramLayer layer_;
    Readouts readouts_;
};

} // namespace teplobeh::trace
