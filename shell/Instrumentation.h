#pragma once

// Measuring hooks for the benchmark build (CMake option TEPLOBEH_INSTRUMENT). In every other
// build the macros expand to nothing and this program carries no trace of them.
//
// When the instrumented program runs with TEPLOBEH_INSTRUMENT_OUT naming a file, it records
// the start and the duration of every timer tick, the area repainted between two ticks (every
// paint event of the main window, in window pixels, united), the first paint of the main window
// and, at every repaint, whether the controls show one of the window's four states. SIGUSR1
// writes all of it to that file as JSON (the close box ends the process at once, so the
// harness asks for the file before it closes the program).

#ifdef TEPLOBEH_INSTRUMENT

#include <chrono>

class QPaintEvent;
class QWidget;

namespace teplobeh::instrument {

// Times one run of the tick handler, from construction to destruction.
class TickScope {
public:
    TickScope();
    ~TickScope();
    TickScope(const TickScope&) = delete;
    TickScope& operator=(const TickScope&) = delete;

private:
    std::chrono::steady_clock::time_point begin_;
};

// The diagram layer's own share of the repainted area.
void layerPainted(const QWidget& layer, const QPaintEvent& event);

} // namespace teplobeh::instrument

#define TEPLOBEH_INSTRUMENT_TICK() const teplobeh::instrument::TickScope teplobehTickScope_
#define TEPLOBEH_INSTRUMENT_LAYER_PAINT(layer, event) teplobeh::instrument::layerPainted(layer, event)

#else

#define TEPLOBEH_INSTRUMENT_TICK() static_cast<void>(0)
#define TEPLOBEH_INSTRUMENT_LAYER_PAINT(layer, event) static_cast<void>(0)

#endif
