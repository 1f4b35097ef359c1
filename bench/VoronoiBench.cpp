// Speed of the two stand-alone Fortune sweeps against Boost.Polygon's
// Voronoi builder on the same 100000 random sites (whole numbers below
// 1000000, which single precision holds exactly).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include <boost/polygon/voronoi.hpp>

#include "pattern/FortuneVoronoi.h"
#include "pattern/SweepVoronoi.h"

namespace {

constexpr int kSites = 100000;
constexpr int kExtent = 1000000;

struct Sites {
    std::vector<boost::polygon::point_data<int>> points;
    std::vector<CFortunePoint> fortune;
    // Parallel arrays: x[i] and y[i] belong to the site that points[i] and fortune[i] also hold.
    std::vector<float> x, y;
};

// Built on the first call and kept, so the benchmarks share one set of sites and its making stays
// outside their timed loops.
const Sites& RandomSites() {
    static const Sites sites = [] {
        Sites s;
        std::mt19937 generator(2024);
        for (int i = 0; i < kSites; ++i) {
            // The fixed seed and a plain remainder give the same values, 0 to 999999, with every
            // standard library; a distribution class could differ between them. Separate
            // statements for x and y fix the order of the two draws.
            const int x = static_cast<int>(generator() % kExtent);
            const int y = static_cast<int>(generator() % kExtent);
            s.points.emplace_back(x, y);
            s.fortune.push_back({static_cast<double>(x), static_cast<double>(y)});
            s.x.push_back(static_cast<float>(x));
            s.y.push_back(static_cast<float>(y));
        }
        return s;
    }();
    return sites;
}

void BM_BoostVoronoi(benchmark::State& state) {
    const Sites& sites = RandomSites();
    for (auto _ : state) {
        // Local to the iteration, so its allocation and release are timed too, whereas the other
        // two benchmarks keep one builder object across iterations.
        boost::polygon::voronoi_diagram<double> diagram;
        boost::polygon::construct_voronoi(sites.points.begin(), sites.points.end(), &diagram);
        benchmark::DoNotOptimize(diagram.edges().size());
        // Boost stores an edge as two half-edges, one for each neighbouring cell, so 6 stored
        // entries count as 3 edges.
        state.counters["edges"] = static_cast<double>(diagram.edges().size() / 2);
    }
}
BENCHMARK(BM_BoostVoronoi)->Unit(benchmark::kMillisecond);

void BM_FortuneVoronoi(benchmark::State& state) {
    const Sites& sites = RandomSites();
    CFortuneVoronoi builder;
    for (auto _ : state) {
        const CFortuneVoronoi::EdgeList& edges = builder.BuildEdges(sites.fortune, kExtent, kExtent);
        state.counters["edges"] = static_cast<double>(edges.size());
    }
}
BENCHMARK(BM_FortuneVoronoi)->Unit(benchmark::kMillisecond);

void BM_SweepVoronoi(benchmark::State& state) {
    const Sites& sites = RandomSites();
    CSweepVoronoi sweep;
    for (auto _ : state) {
        sweep.Generate(sites.x.data(), sites.y.data(), kSites, 0, kExtent, 0, kExtent, 0);
        int segments = 0;
        // Counting needs a walk from the first segment, and that walk lies inside the timed loop;
        // the other two just ask a container for its size.
        sweep.ResetSegmentCursor();
        while (sweep.GetNextSegment()) ++segments;
        state.counters["edges"] = segments;
    }
}
BENCHMARK(BM_SweepVoronoi)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
