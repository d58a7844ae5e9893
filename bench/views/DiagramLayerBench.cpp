// The diagram's drawing per tick, and the one end fill, against the 10 ms timer period.
#include "model/CycleModel.h"
#include "views/DiagramLayer.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace teplobeh;

namespace {

struct DefaultCycle {
    DefaultCycle()
    {
        CycleModel model(parameters);
        p0 = model.startCycle();
        V1 = model.V1();
        V2 = model.V2();
        do
            reports.push_back(model.tick());
        while (!reports.back().cycleFinished);
    }
    CycleParameters parameters;
    float p0 = 0;
    float V1 = 0;
    float V2 = 0;
    std::vector<TickReport> reports;
};

void start(DiagramLayer& layer, const DefaultCycle& cycle)
{
    layer.showStartDot(cycle.parameters.T1);
    layer.beginCycle(cycle.p0);
    layer.clear();
}

} // namespace

// A whole default cycle of showTick, and the shown image refreshed after each tick as the
// window's repaint would.
static void BM_DiagramShowTickWholeCycle(benchmark::State& state)
{
    const DefaultCycle cycle;
    DiagramLayer layer;
    layer.clear();
    for (auto _ : state) {
        state.PauseTiming();
        start(layer, cycle);
        layer.shownImage();
        state.ResumeTiming();
        for (const TickReport& r : cycle.reports) {
            benchmark::DoNotOptimize(layer.showTick(r, cycle.V1, cycle.V2));
            if (state.range(0) != 0)
                benchmark::DoNotOptimize(layer.shownImage().constBits());
        }
    }
    state.counters["ticks"] = static_cast<double>(cycle.reports.size());
}
BENCHMARK(BM_DiagramShowTickWholeCycle)->Arg(0)->Arg(1)->ArgName("withShownImage");

// The finishing tick alone: its end fill floods the surroundings of the cycle.
static void BM_DiagramEndFill(benchmark::State& state)
{
    const DefaultCycle cycle;
    DiagramLayer layer;
    layer.clear();
    const std::vector<TickReport> allButLast(cycle.reports.begin(), cycle.reports.end() - 1);
    for (auto _ : state) {
        state.PauseTiming();
        start(layer, cycle);
        for (const TickReport& r : allButLast)
            layer.showTick(r, cycle.V1, cycle.V2);
        state.ResumeTiming();
        benchmark::DoNotOptimize(layer.showTick(cycle.reports.back(), cycle.V1, cycle.V2));
    }
}
BENCHMARK(BM_DiagramEndFill);
