#pragma once

#include "model/EnergyLedger.h"

#include <QWidget>

#include <array>

namespace teplobeh {

// The numbers 1–4 of the cycle's states beside the corners of its curve in the p–V diagram,
// shown while the energy-ledger panel is open. A transparent child of the diagram layer's
// control, drawn over what the layer shows: the layer's raster stays as it is, and hidden it
// leaves every pixel of the window as without it.
class StateMarks : public QWidget {
public:
    // `layer` is the diagram layer's control; the marks cover it.
    explicit StateMarks(QWidget* layer);

    void showStates(const std::array<LedgerState, 4>& states);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<LedgerState, 4> states_{};
};

} // namespace teplobeh
