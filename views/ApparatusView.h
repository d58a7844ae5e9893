#pragma once

#include "views/ApparatusElement.h"
#include "model/CycleModel.h"

namespace teplobeh {

// The cylinder under the diagram: piston, gas, valves, heat-flow arrows and the volume marks.
// It keeps no state of its own; what it shows lives in the elements it moves.
class ApparatusView {
public:
    explicit ApparatusView(const ApparatusElements& elements);

    // Once, at the window's creation: puts the V1 mark in place and lets the resting gas meet it.
    void prepare();
    // Moves both V2 marks to the chosen V2 position (thousandths of a dm³, 101–400).
    void placeV2Marks(int V2Position);
    // A cycle has just started: no valve bar until the first tick decides which pipe opens.
    void showStart();
    void showTick(const TickReport& report);
    void showReset();

    // Window x of a volume in dm³ on the cylinder (and in the diagram), truncated toward zero.
    static int volumeToX(double volume);

private:
    enum class ValvePattern { HeaterOpen, CoolerOpen, Rest };
    void applyPattern(ValvePattern pattern);
    void placePiston(int left);

    ApparatusElements e_;
};

} // namespace teplobeh
