#pragma once

#include "model/CycleModel.h"
#include "views/TextTarget.h"

#include <QChar>

namespace teplobeh {

// The ten texts of the main window that carry a number.
struct ReadoutTargets {
    TextTarget* heaterTemperature = nullptr;  // the chosen T1, "1200 K"
    TextTarget* coolerTemperature = nullptr;  // the chosen T2
    TextTarget* largestVolume = nullptr;      // the chosen V2, "0,40 dm"
    TextTarget* temperature = nullptr;        // the running values
    TextTarget* volume = nullptr;
    TextTarget* pressure = nullptr;
    TextTarget* work = nullptr;
    TextTarget* heatFromHeater = nullptr;     // the results of a finished cycle
    TextTarget* heatToCooler = nullptr;
    TextTarget* efficiency = nullptr;
};

// Decides which text changes when, and in which number form. Every target must be set.
class Readouts {
public:
    explicit Readouts(const ReadoutTargets& targets);

    void showT1(int T1);
    void showT2(int T2);
    void showV2(int position);
    void showStartValues(int T1, float p0);
    void showStart();
    void showTick(const TickReport& report);
    void showReset();

    // Reads the separator of the system locale again, e.g. after the user changed it.
    void refreshDecimalSeparator();
    void setDecimalSeparator(QChar separator) { separator_ = separator; }
    QChar decimalSeparator() const { return separator_; }

private:
    void showResultPlaceholders();

    ReadoutTargets targets_;
    QChar separator_;
};

} // namespace teplobeh
