// Speed of the pattern generators on a 2000 x 2000 grey ramp, on the default
// template's 1220 x 1220 sheet with three automatic round tools as the working
// tools: the random patterns with the template's own tools (diameter 4, 7 and
// 10, clearance 2.5), the regular ones with smaller tools that reach the hit limit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>

#include "Ramp.h"
#include "SideBySide.h"
#include "pattern/PatternGeometry.h"
#include "pattern/PatternTypePicture.h"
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

// ---- Against anchors -----------------------------------------------------

// A flat dark grey: every candidate of a regular generator selects a tool.
const cv::Mat& DarkSource() {
    static const cv::Mat image(2000, 2000, CV_8UC3, cv::Scalar::all(40));
    return image;
}

using Generator = void (CTaldorPerf::*)(const cv::Mat&);

// Hits the generator makes on the dark image without a hit limit.
size_t CandidateCount(CTaldorPerf& perf, Generator generator) {
    const int32_t limit = perf.m_nHitLimit;
    perf.m_nHitLimit = std::numeric_limits<int32_t>::max() - 1;
    ResetHits(perf);
    (perf.*generator)(DarkSource());
    perf.m_nHitLimit = limit;
    const size_t count = perf.m_listHits.size();
    ResetHits(perf);
    return count;
}

// An engine with tools of diameter 0.5 to 1.5 whose clearance gives about
// `share` times as many candidates as the hit limit lets through: the pitch
// is scaled by the square root of the miss a few times over.
void PrepareEngineWithCandidates(CTaldorPerf& perf, Generator generator, double share) {
    perf.m_template.m_fLaserMinRadius = 0.25f;
    perf.m_template.m_fLaserMaxRadius = 0.75f;
    perf.m_template.m_fMinClearance = 4.0f;
    PrepareEngine(perf);
    const double wanted = share * (perf.m_nHitLimit + 1);
    for (int i = 0; i < 6; ++i) {
        const double count = static_cast<double>(CandidateCount(perf, generator));
        const double pitch = (perf.m_template.m_fMinClearance + perf.m_fMaxToolSize) * std::sqrt(count / wanted);
        perf.m_template.m_fMinClearance = static_cast<float>(pitch - perf.m_fMaxToolSize);
    }
}

Generator RegularGenerator(int64_t index) {
    switch (index) {
    case 1: return &CTaldorPerf::GenerateRectangularPattern;
    case 2: return &CTaldorPerf::GenerateAngledPattern;
    case 3: return &CTaldorPerf::GenerateCircularPattern;
    default: return &CTaldorPerf::GenerateSpiralPattern;
    }
}

// A regular generator (the argument: 1 rectangular, 2 angled, 3 circular,
// 4 spiral) with four candidates per hit against the same generator with
// one, both running up to the hit limit.
void BM_RegularCandidatesAgainstHits(benchmark::State& state) {
    const Generator generator = RegularGenerator(state.range(0));
    CTaldorPerf dense, sparse;
    PrepareEngineWithCandidates(dense, generator, 4.0);
    PrepareEngineWithCandidates(sparse, generator, 1.05);
    state.counters["dense_candidates"] = static_cast<double>(CandidateCount(dense, generator));
    state.counters["sparse_candidates"] = static_cast<double>(CandidateCount(sparse, generator));
    RunSideBySide(
        state,
        [&] {
            ResetHits(dense);
            (dense.*generator)(DarkSource());
        },
        [&] {
            ResetHits(sparse);
            (sparse.*generator)(DarkSource());
        });
    state.counters["hits"] = static_cast<double>(dense.m_listHits.size());
}
BENCHMARK(BM_RegularCandidatesAgainstHits)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// A regular generator at one candidate per hit against a loop that only
// samples the image and chooses the tool at as many pixels as it makes hits.
void BM_RegularAgainstSampleOnly(benchmark::State& state) {
    const Generator generator = RegularGenerator(state.range(0));
    CTaldorPerf perf;
    PrepareEngineWithCandidates(perf, generator, 1.05);
    const cv::Mat& image = DarkSource();
    const int samples = perf.m_nHitLimit + 1;
    int chosen = 0;
    RunSideBySide(
        state,
        [&] {
            ResetHits(perf);
            (perf.*generator)(image);
        },
        [&] {
            for (int i = 0; i < samples; ++i) {
                const int row = static_cast<int>(static_cast<int64_t>(i) * image.rows / samples);
                const int column = (i * 7919) % image.cols;
                chosen += perf.ChooseTool(perf.GetSampledGreyValue(image, row, column));
            }
            benchmark::DoNotOptimize(chosen);
        });
}
BENCHMARK(BM_RegularAgainstSampleOnly)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Poisson-disk sampling with a spacing per point, accelerated by a grid in
// the plain way: the same area, seed, candidates (drawn from the same
// generator in the same order) and spacing rule as Random 2, a compact
// grid, and only the cells that the largest possible spacing can reach.
// Counts the points that carry a tool.
class PoissonReference {
public:
    explicit PoissonReference(const CTaldorPerf& perf) : m_perf(perf) {
        for (auto pos = perf.GetWorkingToolHeadPosition(); pos;)
            m_sizes.push_back(perf.GetNextWorkingTool(pos)->GetDiameterMax());
    }

    size_t Run(const cv::Mat& image) {
        const LatticeArea mapped = MapLatticeArea(m_perf.m_template, image.cols, image.rows);
        m_width = mapped.aW;
        m_height = mapped.aH;
        const float maxSize = m_perf.m_fMaxToolSize;
        const float clearance = m_perf.m_template.m_fMinClearance;
        const float pitch = clearance + *std::min_element(m_sizes.begin(), m_sizes.end());
        m_side = static_cast<float>(pitch / std::sqrt(2.0));
        m_columns = static_cast<int>(m_width / m_side + 1.0f);
        m_rows = static_cast<int>(m_height / m_side + 1.0f);
        m_cells.assign(static_cast<size_t>(m_columns) * m_rows, Point{});

        crt::srandFromTime();
        Point seed;
        seed.x = static_cast<float>(crt::rand()) / (32767.0f / (m_width - maxSize / 2.0f)) + maxSize / 2.0f;
        seed.y = static_cast<float>(crt::rand()) / (32767.0f / (m_height - maxSize / 2.0f)) + maxSize / 2.0f;
        seed.size = SizeAt(image, seed.x, seed.y, seed.tool);
        seed.tool = -2;
        Place(seed);
        std::vector<Point> active{seed};
        size_t withTool = 0;
        const int candidates = m_perf.m_template.m_nRandom2Candidates;
        while (!active.empty()) {
            const Point point = active.back();
            active.pop_back();
            for (int i = 0; i < candidates; ++i) {
                const float radius = clearance + point.size / 2.0f + maxSize / 2.0f;
                const CSimplePoint drawn =
                    CTaldorPerf::RandomCandidatePoint(CSimplePoint(point.x, point.y), radius, 1.1000005f);
                Point candidate{drawn.m_fX, drawn.m_fY};
                const float margin = maxSize / 2.0f;
                if (!(margin <= candidate.x && candidate.x <= m_width - margin && margin <= candidate.y &&
                      candidate.y <= m_height - margin))
                    continue;
                const int row = std::min(static_cast<int>(candidate.y / m_side) + 1, m_rows - 1);
                const int column = std::min(static_cast<int>(candidate.x / m_side) + 1, m_columns - 1);
                if (m_cells[static_cast<size_t>(row) * m_columns + column].used) continue;
                candidate.size = SizeAt(image, candidate.x, candidate.y, candidate.tool);
                if (TooClose(candidate, row, column, clearance + maxSize / 2.0f + candidate.size / 2.0f, clearance))
                    continue;
                Place(candidate);
                active.push_back(candidate);
                if (candidate.tool >= 0) ++withTool;
            }
        }
        return withTool;
    }

private:
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
        float size = 0.0f;
        int tool = -1;
        bool used = false;
    };

    float SizeAt(const cv::Mat& image, float x, float y, int& tool) const {
        const int column = std::clamp(static_cast<int>(image.cols * (static_cast<double>(x) / m_width)), 0,
                                      image.cols - 1);
        const int row =
            std::clamp(static_cast<int>(image.rows * (static_cast<double>(y) / m_height)), 0, image.rows - 1);
        tool = m_perf.ChooseTool(m_perf.GetSampledGreyValue(image, row, column));
        return tool >= 0 ? m_sizes[static_cast<size_t>(tool)] : m_perf.m_fMaxToolSize;
    }

    void Place(Point point) {
        point.used = true;
        const int row = std::min(static_cast<int>(point.y / m_side) + 1, m_rows - 1);
        const int column = std::min(static_cast<int>(point.x / m_side) + 1, m_columns - 1);
        m_cells[static_cast<size_t>(row) * m_columns + column] = point;
    }

    bool TooClose(const Point& candidate, int row, int column, float largestReach, float clearance) const {
        const int reach = static_cast<int>(std::ceil(largestReach / m_side)) + 1;
        for (int r = std::max(row - reach, 0); r <= std::min(row + reach, m_rows - 1); ++r)
            for (int c = std::max(column - reach, 0); c <= std::min(column + reach, m_columns - 1); ++c) {
                const Point& held = m_cells[static_cast<size_t>(r) * m_columns + c];
                if (!held.used) continue;
                const float spacing = clearance + held.size / 2.0f + candidate.size / 2.0f;
                const float dx = held.x - candidate.x, dy = held.y - candidate.y;
                if (spacing * spacing >= dx * dx + dy * dy) return true;
            }
        return false;
    }

    const CTaldorPerf& m_perf;
    std::vector<float> m_sizes;
    float m_width = 0.0f, m_height = 0.0f, m_side = 1.0f;
    int m_columns = 0, m_rows = 0;
    std::vector<Point> m_cells;
};

// Random 2 against the reference above, on the grey ramp with the template's
// tools; both place their points from the same seed.
void BM_Random2AgainstReference(benchmark::State& state) {
    crt::SetSeedClock(&FixedClock);
    CTaldorPerf perf;
    PrepareEngine(perf);
    PoissonReference reference(perf);
    size_t referenceHits = 0;
    const double ms = RunSideBySide(
        state,
        [&] {
            ResetHits(perf);
            perf.GenerateRandomPattern2(Source());
        },
        [&] { referenceHits = reference.Run(Source()); });
    const double hits = static_cast<double>(perf.m_listHits.size());
    state.counters["hits"] = hits;
    state.counters["reference_hits"] = static_cast<double>(referenceHits);
    state.counters["Mhits_per_s"] = hits / (ms * 1e3);
}
BENCHMARK(BM_Random2AgainstReference)->Unit(benchmark::kMillisecond)->UseRealTime();

// The picture of a pattern type that the pattern dialogs show (the first
// argument: the type, 1 to 6), made at the dialogs' 128 pixels and at 256
// for a screen of twice the pixel ratio: its generation and its drawing.
void BM_PatternTypePicture(benchmark::State& state) {
    const auto type = static_cast<int32_t>(state.range(0));
    const auto side = static_cast<int>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(PatternTypePicture(type, side));
}
BENCHMARK(BM_PatternTypePicture)->ArgsProduct({{1, 2, 3, 4, 5, 6}, {128, 256}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
