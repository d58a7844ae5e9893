#include "views/ApparatusView.h"

#include "views/DiagramMapping.h"

namespace teplobeh {

namespace {
// The cylinder shares the diagram's volume scale, so a volume has one window x on both.
constexpr int kPixelsPerTenthDm3 = static_cast<int>(diagram::kPixelsPerLitre) / 10;
constexpr double kPixelsPerDm3 = diagram::kPixelsPerLitre;
constexpr int kZeroVolumeX = diagram::kLayerLeft + diagram::kOriginX;
// Where the V1 mark and the piston at rest stand: V1 = 0.1 dm³.
constexpr int kV1X = kZeroVolumeX + kPixelsPerTenthDm3;
static_assert(kZeroVolumeX == 49 && kV1X == 131);
} // namespace

ApparatusView::ApparatusView(const ApparatusElements& elements) : e_(elements) {}

int ApparatusView::volumeToX(double volume)
{
    // A plain cast truncates toward zero, which is what the pixel grid of the pictures expects.
    return static_cast<int>(kPixelsPerDm3 * volume + kZeroVolumeX);
}

void ApparatusView::prepare()
{
    e_.v1Mark->setLeft(kV1X);
    // The resting gas covers everything from the cylinder's end up to and including the V1 mark.
    e_.restingGas->setWidth(e_.v1Mark->left() - e_.restingGas->left() + 1);
}

void ApparatusView::placeV2Marks(int V2Position)
{
    // Integer arithmetic on purpose: position 350 gives 336 here, while the piston at the
    // single-precision V2 stops at 335.
    // V2Position is in thousandths of a dm³, so a hundred of them make a tenth.
    const int left = kZeroVolumeX + kPixelsPerTenthDm3 * V2Position / 100;
    e_.v2MarkCylinder->setLeft(left);
    e_.v2MarkDiagram->setLeft(left);
}

void ApparatusView::showStart()
{
    e_.heaterClosed->setShown(false);
    e_.heaterOpen->setShown(false);
    e_.coolerClosed->setShown(false);
    e_.coolerOpen->setShown(false);
}

void ApparatusView::applyPattern(ValvePattern pattern)
{
    const bool heaterOpen = pattern == ValvePattern::HeaterOpen;
    const bool coolerOpen = pattern == ValvePattern::CoolerOpen;
    e_.heaterClosed->setShown(!heaterOpen);
    e_.heaterOpen->setShown(heaterOpen);
    e_.coolerClosed->setShown(!coolerOpen);
    e_.coolerOpen->setShown(coolerOpen);
    e_.heatInArrow->setShown(heaterOpen);
    e_.heatOutArrow->setShown(coolerOpen);
}

void ApparatusView::placePiston(int left)
{
    e_.piston->setLeft(left);
    // The moving gas runs from the V1 mark up to the piston's left edge inclusive.
    e_.movingGas->setLeft(e_.v1Mark->left());
    e_.movingGas->setWidth(e_.piston->left() - e_.movingGas->left() + 1);
    e_.movingGas->setShown(true);
}

void ApparatusView::showTick(const TickReport& report)
{
    switch (report.stage) {
    case CycleStage::IsothermalExpansion:
    case CycleStage::IsochoricHeating:
        applyPattern(ValvePattern::HeaterOpen);
        break;
    case CycleStage::IsochoricCooling:
    case CycleStage::IsothermalCompression:
        applyPattern(ValvePattern::CoolerOpen);
        break;
    case CycleStage::Idle:
        return;  // no cycle ran this tick, so there is nothing to show
    }
    // A tick that ends a stage reports a volume past the stage's end; the piston waits for
    // the next stage to place it.
    if (!report.stageEnded)
        placePiston(volumeToX(report.volume));
    if (report.cycleFinished) {
        e_.heaterOpen->setShown(false);
        e_.heatInArrow->setShown(false);
        e_.heaterClosed->setShown(true);
    }
}

void ApparatusView::showReset()
{
    applyPattern(ValvePattern::Rest);
    e_.movingGas->setShown(false);
    e_.piston->setLeft(kV1X);
}

} // namespace teplobeh
