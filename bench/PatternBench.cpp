// Speed of the pattern generators on a 2000 x 2000 grey ramp, on the default
// template's 1220 x 1220 sheet with three automatic round tools as the working
// tools: the random patterns with the template's own tools (diameter 4, 7 and
// 10, clearance 2.5), the regular ones with smaller tools that reach the hit limit.

#include <benchmark/benchmark.h>

#include <memory>

#include <opencv2/core.hpp>

#include "pattern/TaldorPerf.h"
#include "platform/core/CrtRandom.h"

namespace {

// Black at the left edge, white at the right.
cv::Mat Ramp() {
    cv::Mat image(2000, 2000, CV_8UC3);
    for (int c = 0; c < image.cols; ++c) image.col(c).setTo(cv::Scalar::all(255 * c / (image.cols - 1)));
    return image;
}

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

void ResetHits(CTaldorPerf& perf) {
    perf.m_listHits.clear();
    for (auto pos = perf.GetWorkingToolHeadPosition(); pos;) perf.GetNextWorkingTool(pos)->ResetHitCount();
}

// The same layout in every run.
unsigned int FixedClock() { return 1; }

void BM_RandomPattern1(benchmark::State& state) {
    crt::SetSeedClock(&FixedClock);
    CTaldorPerf perf;
    PrepareEngine(perf);
    for (auto _ : state) {
        ResetHits(perf);
        perf.ClearRandomCaches();
        perf.GenerateRandomPattern1(Source(), 0);
    }
    state.counters["hits"] = static_cast<double>(perf.m_listHits.size());
}
BENCHMARK(BM_RandomPattern1)->Unit(benchmark::kMillisecond);

void BM_RandomPattern2(benchmark::State& state) {
    crt::SetSeedClock(&FixedClock);
    CTaldorPerf perf;
    PrepareEngine(perf);
    for (auto _ : state) {
        ResetHits(perf);
        perf.GenerateRandomPattern2(Source());
    }
    state.counters["hits"] = static_cast<double>(perf.m_listHits.size());
}
BENCHMARK(BM_RandomPattern2)->Unit(benchmark::kMillisecond);

// Automatic round tools of diameter 1, 2 and 3 with a clearance of 1: a
// pitch of 4 puts more centres on the sheet than the hit limit lets through,
// so every regular generator runs up to the limit.
void PrepareDenseEngine(CTaldorPerf& perf) {
    perf.m_template.m_fLaserMinRadius = 0.5f;
    perf.m_template.m_fLaserMaxRadius = 1.5f;
    perf.m_template.m_fMinClearance = 1.0f;
    PrepareEngine(perf);
}

void RunRegularPattern(benchmark::State& state, void (CTaldorPerf::*generator)(const cv::Mat&)) {
    CTaldorPerf perf;
    PrepareDenseEngine(perf);
    for (auto _ : state) {
        ResetHits(perf);
        (perf.*generator)(Source());
    }
    state.counters["hits"] = static_cast<double>(perf.m_listHits.size());
}

void BM_RectangularPattern(benchmark::State& state) { RunRegularPattern(state, &CTaldorPerf::GenerateRectangularPattern); }
BENCHMARK(BM_RectangularPattern)->Unit(benchmark::kMillisecond);

void BM_AngledPattern(benchmark::State& state) { RunRegularPattern(state, &CTaldorPerf::GenerateAngledPattern); }
BENCHMARK(BM_AngledPattern)->Unit(benchmark::kMillisecond);

void BM_CircularPattern(benchmark::State& state) { RunRegularPattern(state, &CTaldorPerf::GenerateCircularPattern); }
BENCHMARK(BM_CircularPattern)->Unit(benchmark::kMillisecond);

void BM_SpiralPattern(benchmark::State& state) { RunRegularPattern(state, &CTaldorPerf::GenerateSpiralPattern); }
BENCHMARK(BM_SpiralPattern)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
