// Speed of the two stippling generators on a 2000 x 2000 grey ramp, on the
// default template's 1220 x 1220 sheet with its three automatic round tools
// as the working tools, at 10000 and 50000 points, with the template's own
// settings (importance sampling; 35 iterations of force repulsion, 50 + 1
// Voronoi passes).

#include <benchmark/benchmark.h>

#include <memory>

#include <opencv2/core.hpp>

#include "pattern/TaldorPerf.h"
#include "platform/core/CrtRandom.h"

namespace {

// Black at the left edge, white at the right.
const cv::Mat& Ramp() {
    static const cv::Mat image = [] {
        cv::Mat ramp(2000, 2000, CV_8UC3);
        for (int c = 0; c < ramp.cols; ++c) ramp.col(c).setTo(cv::Scalar::all(255 * c / (ramp.cols - 1)));
        return ramp;
    }();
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
        perf.GenerateForceStippling(Ramp(), 0);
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
        perf.GenerateVoronoiStippling(Ramp(), 0);
    }
    state.counters["hits"] = static_cast<double>(perf.m_listHits.size());
}
BENCHMARK(BM_VoronoiStippling)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
