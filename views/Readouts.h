#pragma once

#include "CycleModel.h"
#include "TextTarget.h"

#include <QChar>

namespace teplobeh {

// The ten texts of the main window that carry a number.
struct ReadoutTargets {
    TextTarget* lblT1 = nullptr;
    TextTarget* lblT2 = nullptr;
    TextTarget* lblV2 = nullptr;
    TextTarget* txtT = nullptr;
    TextTarget* txtV = nullptr;
    TextTarget* txtP = nullptr;
    TextTarget* txtW = nullptr;
    TextTarget* txtVys1 = nullptr;
    TextTarget* txtVys2 = nullptr;
    TextTarget* txtVys3 = nullptr;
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
