/*
 * Turns settings, start values and tick reports into text and puts it straight into the labels
 * held in targets_. Numbers with decimals go through formatFixed or formatGeneral with the
 * separator cached in separator_, while the resting texts are fixed strings. Apart from that
 * separator no value is kept here, so a label holds its last text until a later call overwrites
 * it.
 */
#include "views/Readouts.h"

#include "views/NumberFormat.h"

#include <cmath>

namespace teplobeh {
namespace {

constexpr int kTwoDecimals = 2;
constexpr int kNoDecimals = 0;

// Written as they stand whatever the user's separator is.
const QString kRestingVolumeText = QStringLiteral("0,10");
const QString kRestingWorkText = QStringLiteral("0");
const QString kUnknownHeatText = QStringLiteral("? J");
const QString kUnknownEfficiencyText = QStringLiteral("? %");

QString wholeKelvins(int kelvins)
{
    return QString::number(kelvins) + QStringLiteral(" K");
}

bool isIsotherm(CycleStage stage)
{
    return stage == CycleStage::IsothermalExpansion || stage == CycleStage::IsothermalCompression;
}

} // namespace

Readouts::Readouts(const ReadoutTargets& targets) : targets_(targets)
{
    refreshDecimalSeparator();
}

// Labels already written keep the old separator until their next update.
void Readouts::refreshDecimalSeparator()
{
    separator_ = systemDecimalSeparator();
}

void Readouts::showT1(int T1)
{
    targets_.heaterTemperature->setText(wholeKelvins(T1));
}

void Readouts::showT2(int T2)
{
    targets_.coolerTemperature->setText(wholeKelvins(T2));
}

void Readouts::showV2(int position)
{
    // The label shows the exact hundredths of the position's dm³, rounded half up; the double
    // product position × 0.001 can fall just below a half (0.105 → 0.10499…) and round down.
    constexpr int kPositionsPerHundredth = 10;
    constexpr double kHundredthsPerLitre = 100.0;
    // Integer arithmetic keeps the half exact: position 105 gives 110 / 10 = 11, shown as 0.11,
    // while 104 gives 109 / 10 = 10, shown as 0.10. Truncation makes this half up only for
    // non-negative positions.
    const int hundredths = (position + kPositionsPerHundredth / 2) / kPositionsPerHundredth;
    const double V2 = hundredths / kHundredthsPerLitre;
    targets_.largestVolume->setText(formatFixed(V2, kTwoDecimals, separator_) + QStringLiteral(" dm"));
}

void Readouts::showStartValues(int T1, float p0)
{
    targets_.temperature->setText(QString::number(T1));
    targets_.pressure->setText(formatFixed(p0, kTwoDecimals, separator_));
}

// Volume and work are left as they stand; only the previous cycle's results are withdrawn.
void Readouts::showStart()
{
    showResultPlaceholders();
}

void Readouts::showTick(const TickReport& report)
{
    if (report.stage == CycleStage::Idle)
        return;  // nothing ran

    // The isotherms' temperature is T1 or T2 itself; the isochores' is the running value.
    targets_.temperature->setText(isIsotherm(report.stage)
                               ? QString::number(std::lround(report.temperature))
                               : formatGeneral(report.temperature, separator_));
    // The reported volume is shown uncut, even on a stage's last tick, where the diagram's strip
    // stops at the stage's end volume.
    targets_.volume->setText(formatFixed(report.volume, kTwoDecimals, separator_));
    targets_.pressure->setText(formatFixed(report.pressure, kTwoDecimals, separator_));
    // A tick without a work value leaves the last one showing.
    if (report.work)
        targets_.work->setText(formatFixed(*report.work, kNoDecimals, separator_));

    if (report.cycleFinished) {
        const CycleResults& results = report.results;
        targets_.heatFromHeater->setText(formatFixed(results.heatFromHeater, kTwoDecimals, separator_) +
                                  QStringLiteral(" J"));
        targets_.heatToCooler->setText(formatFixed(results.heatToCooler, kTwoDecimals, separator_) +
                                  QStringLiteral(" J"));
        targets_.efficiency->setText(formatFixed(results.efficiency, kTwoDecimals, separator_) +
                                  QStringLiteral(" %"));
    }
}

// Temperature and pressure are not touched here; showStartValues writes those.
void Readouts::showReset()
{
    targets_.volume->setText(kRestingVolumeText);
    targets_.work->setText(kRestingWorkText);
    showResultPlaceholders();
}

void Readouts::showResultPlaceholders()
{
    targets_.heatFromHeater->setText(kUnknownHeatText);
    targets_.heatToCooler->setText(kUnknownHeatText);
    targets_.efficiency->setText(kUnknownEfficiencyText);
}

} // namespace teplobeh
