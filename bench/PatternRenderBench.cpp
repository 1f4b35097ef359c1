// Speed of the generation road and of the screen raster: the default
// template's 1220 x 1220 sheet in laser mode with automatic round tools of
// diameter 1 to 3 and a clearance of 1, so that the angled pattern reaches
// the hit limit, on a 2000 x 2000 grey ramp, shown at 96 dpi in a client
// area of 1920 x 1080.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "Ramp.h"
#include "SideBySide.h"
#include "SilentFrame.h"
#include "pattern/GenerationDriver.h"
#include "pattern/PatternRenderer.h"

namespace {

struct Road {
    Road() {
        CTemplateDatabase& t = perf.m_template;
        t.m_nToolingMode = 0;
        t.m_fLaserMinRadius = 0.5f;
        t.m_fLaserMaxRadius = 1.5f;
        t.m_fMinClearance = 1.0f;
        t.m_fThickness = 1.0f;
        perf.CreateAutoTools();
        perf.SetFrame(&frame);
    }
    void Generate() {
        GenerationDriver(view, frame, {perf, 1}).OnGeneratePattern(image, 96, 96, 1920, 1080);
    }

    cv::Mat image = Ramp();
    SilentFrame frame;
    CTaldorPerf perf;
    PatternViewState view;
};

void BM_GenerateAndRender(benchmark::State& state) {
    Road road;
    for (auto _ : state) road.Generate();
    state.counters["hits"] = static_cast<double>(road.perf.m_listHits.size());
}
BENCHMARK(BM_GenerateAndRender)->Unit(benchmark::kMillisecond);

// The screen raster alone, in each view mode, at zoom 2 (the sheet larger
// than the client area, so only part of the hits is drawn).
void BM_RenderScreen(benchmark::State& state) {
    Road road;
    road.Generate();
    road.view.m_nPatternViewMode = static_cast<int>(state.range(0));
    road.view.m_fZoomPattern = 2.0f;
    road.view.m_sizeRaster = cv::Size(922, 922);
    PatternRenderer renderer(road.view, road.frame, road.perf.m_listHits, road.perf.m_vecWorkingTools);
    renderer.ScaleWorkingTools(road.view.m_fDpiFactor * road.view.m_fZoomPattern);
    for (auto _ : state) renderer.GenerateRasterImage(road.view.m_fZoomPattern, 1920, 1080);
    state.counters["hits"] = static_cast<double>(road.perf.m_listHits.size());
}
BENCHMARK(BM_RenderScreen)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// One zoom step of the view on a tall 1250 x 2500 mm sheet with 50001 hits in
// a client area of 1280 x 900: the tools are scaled to the new zoom and the
// visible part is rendered again. Argument 0 starts at the zoom that fits the
// sheet into the client area, 400 at 400 %; each step goes 0.05 in and out
// again, so every iteration renders at a new scale.
void BM_ZoomStep(benchmark::State& state) {
    constexpr int kClientWidth = 1280, kClientHeight = 900;
    Road road;
    road.perf.m_template.m_fSheetWidth = 1250.0f;
    road.perf.m_template.m_fSheetHeight = 2500.0f;
    road.Generate();
    PatternViewState& view = road.view;
    const float fit = std::min(kClientWidth / (1250.0f * view.m_fDpiFactor), kClientHeight / (2500.0f * view.m_fDpiFactor));
    const float start = state.range(0) == 0 ? fit : static_cast<float>(state.range(0)) / 100.0f;
    PatternRenderer renderer(view, road.frame, road.perf.m_listHits, road.perf.m_vecWorkingTools);
    view.m_ptPatternOrigin = cv::Point(0, 0);
    float step = 0.05f;
    for (auto _ : state) {
        const float zoom = start + step;
        step = -step;
        view.m_fZoomPattern = zoom;
        view.m_sizeRaster = cv::Size(static_cast<int>(view.m_fSheetWidth * view.m_fDpiFactor * zoom),
                                     static_cast<int>(view.m_fSheetHeight * view.m_fDpiFactor * zoom));
        view.m_sizeView = view.m_sizeRaster;
        renderer.ScaleWorkingTools(zoom * view.m_fDpiFactor);
        renderer.GenerateRasterImage(zoom, kClientWidth, kClientHeight);
    }
    state.counters["hits"] = static_cast<double>(road.perf.m_listHits.size());
}
BENCHMARK(BM_ZoomStep)->Arg(0)->Arg(400)->Unit(benchmark::kMillisecond);

// The hits drawn straight with cv::circle into a kept raster filled with the
// background: the same culling by centre and the same pixel positions and
// radii as the renderer gives round tools, without anything around them.
class DirectCircles {
public:
    DirectCircles(const PatternViewState& view, const std::vector<CRenderData>& hits,
                  const std::vector<CToolDatabase*>& tools)
        : m_view(view), m_hits(hits) {
        for (const CToolDatabase* tool : tools) {
            auto pos = tool->GetPolygonHeadPosition();
            const CMyPolygon* outline = tool->GetNextPolygon(pos);
            m_radii.push_back(static_cast<int>(outline->GetScaledRadius() + 0.5));
            const uint32_t color = tool->GetToolColor();
            m_colors.emplace_back((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
        }
    }

    void Draw(float zoom, int clientWidth, int clientHeight, bool solid) {
        const cv::Point& origin = m_view.m_ptPatternOrigin;
        const int left = std::clamp(origin.x, 0, clientWidth);
        const int right = std::clamp(origin.x + m_view.m_sizeRaster.width, 0, clientWidth);
        const int top = std::clamp(origin.y, 0, clientHeight);
        const int bottom = std::clamp(origin.y + m_view.m_sizeRaster.height, 0, clientHeight);
        const cv::Size size(right - left, bottom - top);
        if (m_raster.size() != size) m_raster.create(size, CV_8UC4);
        m_raster.setTo(cv::Scalar(245, 245, 245, 0));
        const int offsetX = std::max(0, -origin.x);
        const int offsetY = std::max(0, -origin.y);
        const double fd = static_cast<double>(m_view.m_fDpiFactor) * zoom;
        const float halfWidth = m_view.m_fSheetWidth / 2;
        const float halfHeight = m_view.m_fSheetHeight / 2;
        for (const CRenderData& hit : m_hits) {
            const double px = (halfWidth + static_cast<double>(hit.m_fX)) * fd;
            const double py = (halfHeight - static_cast<double>(hit.m_fY)) * fd;
            if (!(offsetX <= px && px <= offsetX + size.width && offsetY <= py && py <= offsetY + size.height))
                continue;
            const float x = (halfWidth + hit.m_fX) * m_view.m_fDpiFactor * zoom - static_cast<float>(offsetX);
            const float y = (halfHeight - hit.m_fY) * m_view.m_fDpiFactor * zoom - static_cast<float>(offsetY);
            const size_t tool = static_cast<size_t>(hit.m_nToolIndex);
            cv::circle(m_raster, cv::Point(static_cast<int>(x + 0.5), static_cast<int>(-0.5 + y)), m_radii[tool],
                       m_colors[tool], solid ? cv::FILLED : 1, cv::LINE_8, 0);
        }
    }

    const cv::Mat& Raster() const { return m_raster; }

private:
    const PatternViewState& m_view;
    const std::vector<CRenderData>& m_hits;
    std::vector<int> m_radii;
    std::vector<cv::Scalar> m_colors;
    cv::Mat m_raster;
};

// The screen raster of 50001 hits in a 1920 x 1080 client area against the
// direct loop, at zoom 1, 2 and 8 (the first argument, the sheet's top-left
// corner at the client's) in view mode 1 (outlines) and 3 (filled), the
// second argument. The raster must come out the same.
void BM_RenderAgainstDirectCircles(benchmark::State& state) {
    constexpr int kClientWidth = 1920, kClientHeight = 1080;
    Road road;
    road.Generate();
    PatternViewState& view = road.view;
    const float zoom = static_cast<float>(state.range(0));
    view.m_nPatternViewMode = static_cast<int>(state.range(1));
    view.m_fZoomPattern = zoom;
    view.m_ptPatternOrigin = cv::Point(0, 0);
    view.m_sizeRaster = cv::Size(static_cast<int>(view.m_fSheetWidth * view.m_fDpiFactor * zoom),
                                 static_cast<int>(view.m_fSheetHeight * view.m_fDpiFactor * zoom));
    PatternRenderer renderer(view, road.frame, road.perf.m_listHits, road.perf.m_vecWorkingTools);
    renderer.ScaleWorkingTools(view.m_fDpiFactor * zoom);
    DirectCircles direct(view, road.perf.m_listHits, road.perf.m_vecWorkingTools);
    const bool solid = view.m_nPatternViewMode == 3;
    RunSideBySide(
        state, [&] { renderer.GenerateRasterImage(zoom, kClientWidth, kClientHeight); },
        [&] { direct.Draw(zoom, kClientWidth, kClientHeight, solid); });
    state.counters["hits"] = static_cast<double>(road.perf.m_listHits.size());
    if (cv::norm(view.m_matRaster, direct.Raster(), cv::NORM_INF) != 0)
        state.SkipWithError("the direct loop draws another picture");
}
BENCHMARK(BM_RenderAgainstDirectCircles)
    ->ArgsProduct({{1, 2, 8}, {1, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
