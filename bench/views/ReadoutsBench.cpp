// The read-outs' formatting per tick, over the ticks of a default cycle.
#include "model/CycleModel.h"
#include "views/Readouts.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace teplobeh;

namespace {

// Keeps the text in a plain string, so the timing covers no widget or repaint.
struct KeptText : TextTarget {
    void setText(const QString& value) override { text = value; }
    QString text;
};

} // namespace

static void BM_ReadoutsShowTick(benchmark::State& state)
{
    CycleParameters parameters;
    CycleModel model(parameters);
    model.startCycle();
    // The reports are collected before the timed loop, which keeps the model's own cost out of the
    // result.
    std::vector<TickReport> reports;
    do
        reports.push_back(model.tick());
    while (!reports.back().cycleFinished);

    KeptText t[10];
    Readouts readouts({&t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6], &t[7], &t[8], &t[9]});
    std::size_t next = 0;
    for (auto _ : state) {
        readouts.showTick(reports[next]);
        // Wraps from the finishing tick back to the first; the do loop stored at least one report,
        // so the divisor can't be zero.
        next = (next + 1) % reports.size();
    }
}
BENCHMARK(BM_ReadoutsShowTick);
