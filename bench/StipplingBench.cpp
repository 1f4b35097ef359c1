// Speed of the two stippling generators on a 2000 x 2000 grey ramp, on the
// default template's 1220 x 1220 sheet with its three automatic round tools
// as the working tools, at 10000 and 50000 points, with the template's own
// settings (importance sampling; 35 iterations of force repulsion, 50 + 1
// Voronoi passes).

#include <benchmark/benchmark.h>

#include <memory>

#include <opencv2/core.hpp>

#include "Ramp.h"
#include "pattern/TaldorPerf.h"
#include "platform/core/CrtRandom.h"

namespace {

const cv::Mat& Source() {
    static const cv::Mat image = Ramp();
    return image;
}

// Working copies of the automatic tools with their data ranges, as a generation has them.
void PrepareEngine(CTaldorPerf& perf) {
    perf.CreateAutoTools();
    for (auto pos = perf.GetSelectedToolHeadPosition(); pos;)
        perf.AddWorkingTool(std::make_unique<CToolDatabase>(*perf.GetNextSelectedTool(pos), true));
    perf.CalculateRegions();
}

void ResetRun(CTaldorPerf& perf) {
    perf.m_listHits.clear();
    for (auto pos = perf.GetWorkingToolHeadPosition(); pos;) perf.GetNextWorkingTool(pos)->ResetHitCount();
    perf.ClearRandomCaches();
    crt::srand(1);
}

void BM_ForceStippling(benchmark::State& state) {
    CTaldorPerf perf;
    PrepareEngine(perf);
    perf.m_template.m_nStipple1Samples = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ResetRun(perf);
        perf.GenerateForceStippling(Source(), 0);
    }
    state.counters["hits"] = static_cast<double>(perf.m_listHits.size());
}
BENCHMARK(BM_ForceStippling)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_VoronoiStippling(benchmark::State& state) {
    CTaldorPerf perf;
    PrepareEngine(perf);
    perf.m_template.m_nStipple2Samples = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ResetRun(perf);
        perf.GenerateVoronoiStippling(Source(), 0);
    }
    state.counters["hits"] = static_cast<double>(perf.m_listHits.size());
}
BENCHMARK(BM_VoronoiStippling)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
