// Sampling tool outlines into points, and reading crafted files that hold
// large tools.
//
// BM_SampleArcOutline: a circle of two half circles, radius from 1 to the
// largest tool's 5000, rebuilt by CMyPolygon::Rebuild (each inner arc point
// turned from the one before) side by side with the anchor, which places
// every point by its own angle through PolarOffset as the sampling did
// before. The counters give the time per point of each.
//
// BM_ReadCraftedFile: a plain tool library archive of 64 KB filled with tools
// each at the bound of one tool, read as the start-up load reads it; the
// file's budget of points refuses it. "points" is what one read samples.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "SideBySide.h"
#include "datafiles/DataFile.h"
#include "outlines/BasicGeo.h"
#include "outlines/MyPolygon.h"
#include "records/RecordClasses.h"
#include "records/ToolDatabase.h"

namespace {

std::unique_ptr<CMyPolygon> CircleOfTwoArcs(float radius, float y = 0.0f) {
    auto outline = std::make_unique<CMyPolygon>();
    outline->AddPoint(std::make_unique<CPointPoly>(0.0f, y, 1.0f));
    outline->AddPoint(std::make_unique<CPointPoly>(2 * radius, y, 1.0f));
    outline->SetClosed(1);
    return outline;
}

// The inner points of the arc from `from` to `to`, each placed by its own
// angle: the sampling before the points were turned one from the next.
void PlaceByAngles(const CPointPoly& from, const CPointPoly& to, std::vector<cv::Point2f>& points) {
    CBasicGeo arc;
    arc.ArcFromBulge(from.GetX(), from.GetY(), to.GetX(), to.GetY(), from.GetBulge());
    const float a0 = arc.GetStartAngle();
    const float a1 = arc.GetEndAngle();
    const bool ccw = from.GetBulge() > 0;
    const float sweep = ccw ? (a1 >= a0 ? a1 - a0 : 360 - a0 + a1) : (a1 <= a0 ? a0 - a1 : 360 - a1 + a0);
    const int pieces = CMyPolygon::ArcPieceCount(static_cast<float>(arc.GetRadius() * 6.2831853 * (sweep / 360)), sweep);
    const float step = sweep / pieces;
    for (int j = 1; j < pieces; ++j) {
        float angle = ccw ? a0 + j * step : a0 - j * step;
        if (angle > 360) angle -= 360;
        if (angle < 0) angle += 360;
        const cv::Point2f offset = CBasicGeo::PolarOffset(angle, arc.GetRadius());
        points.emplace_back(arc.GetCenterX() + offset.x, arc.GetCenterY() + offset.y);
    }
}

void BM_SampleArcOutline(benchmark::State& state) {
    const float radius = static_cast<float>(state.range(0));
    const auto outline = CircleOfTwoArcs(radius);
    const CPointPoly left(0.0f, 0.0f, 1.0f);
    const CPointPoly right(2 * radius, 0.0f, 1.0f);
    std::vector<cv::Point2f> anchorPoints;
    const double subjectMs = RunSideBySide(
        state, [&] { outline->Rebuild(); },
        [&] {
            anchorPoints.clear();
            anchorPoints.emplace_back(left.GetX(), left.GetY());
            PlaceByAngles(left, right, anchorPoints);
            anchorPoints.emplace_back(right.GetX(), right.GetY());
            PlaceByAngles(right, left, anchorPoints);
            benchmark::DoNotOptimize(anchorPoints.data());
        });
    const double points = static_cast<double>(outline->m_vecPoints.size());
    state.counters["points"] = points;
    state.counters["subject_ns_per_point"] = subjectMs * 1e6 / points;
    state.counters["anchor_ns_per_point"] = state.counters["anchor_ms"] * 1e6 / points;
}
BENCHMARK(BM_SampleArcOutline)->Arg(1)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> CraftedLibrary() {
    OwnedList<CToolDatabase> tools;
    for (size_t bytes = 0; bytes < 60 * 1024;) {
        auto tool = std::make_unique<CToolDatabase>();
        tool->SetToolType(CToolDatabase::toolCustom);
        for (int k = 0; k < 4; ++k) {
            tool->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 20000.0f * k,
                                                     5000.0f, 0.0f, 0.0f, 1));
            tool->AddPolygon(CircleOfTwoArcs(5000.0f, 20000.0f * k));
        }
        tools.AddTail(std::move(tool));
        bytes = data_file::ListBytes(tools).size();
    }
    return data_file::ListBytes(tools);
}

void BM_ReadCraftedFile(benchmark::State& state) {
    RegisterRecordClasses();
    const std::vector<uint8_t> file = CraftedLibrary();
    uint64_t points = 0;
    for (auto _ : state) {
        const uint64_t before = CMyPolygon::SampledPointTotal();
        OwnedList<CToolDatabase> list;
        benchmark::DoNotOptimize(data_file::ReadList(file, list));
        points = CMyPolygon::SampledPointTotal() - before;
    }
    state.counters["bytes"] = static_cast<double>(file.size());
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_ReadCraftedFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
