// How long the model takes per timer tick, against a 10 ms period.
#include "model/CycleModel.h"

#include <benchmark/benchmark.h>

using namespace teplobeh;

static void BM_CycleModelTick(benchmark::State& state)
{
    CycleParameters parameters;
    CycleModel model(parameters);
    model.startCycle();
    for (auto _ : state) {
        TickReport report = model.tick();
        benchmark::DoNotOptimize(report);
        // A finished cycle is restarted inside the timed loop, so the reported time per tick
        // includes a small share of startCycle.
        if (report.cycleFinished)
            model.startCycle();
    }
}
BENCHMARK(BM_CycleModelTick);

static void BM_CycleModelDefaultCycle(benchmark::State& state)
{
    CycleParameters parameters;
    CycleModel model(parameters);
    for (auto _ : state) {
        // One iteration is a whole cycle: the start is timed along with every tick, up to and
        // including the one that reports cycleFinished.
        benchmark::DoNotOptimize(model.startCycle());
        TickReport report;
        do {
            report = model.tick();
            benchmark::DoNotOptimize(report);
        } while (!report.cycleFinished);
    }
}
BENCHMARK(BM_CycleModelDefaultCycle);
