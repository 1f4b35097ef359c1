// Speed of the generation road and of the screen raster: the default
// template's 1220 x 1220 sheet in laser mode with automatic round tools of
// diameter 1 to 3 and a clearance of 1, so that the angled pattern reaches
// the hit limit, on a 2000 x 2000 grey ramp, shown at 96 dpi in a client
// area of 1920 x 1080.

#include <benchmark/benchmark.h>

#include <algorithm>

#include <opencv2/core.hpp>

#include "pattern/GenerationDriver.h"

namespace {

cv::Mat Ramp() {
    cv::Mat image(2000, 2000, CV_8UC3);
    for (int c = 0; c < image.cols; ++c) image.col(c).setTo(cv::Scalar::all(255 * c / (image.cols - 1)));
    return image;
}

// A main frame with empty libraries that shows nothing.
class SilentFrame : public PatternFrame {
public:
    ToolPosition GetToolHeadPosition() const override { return m_tools.GetHeadPosition(); }
    const CToolDatabase* GetNextTool(ToolPosition& pos) const override { return m_tools.GetNext(pos); }
    MaterialPosition GetMaterialHeadPosition() const override { return m_materials.GetHeadPosition(); }
    const CMaterialDatabase* GetNextMaterial(MaterialPosition& pos) const override {
        return m_materials.GetNext(pos);
    }
    void SetGenerateCaption(const std::string&) override {}
    void ShowSelectedToolCount(int) override {}
    void SetStatusText(const std::string&) override {}
    void SetProgressRange(int, int) override {}
    void SetProgressPos(int) override {}
    void SetImageSizeText(int, int, int, int) override {}

private:
    OwnedList<CToolDatabase> m_tools;
    OwnedList<CMaterialDatabase> m_materials;
};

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

}  // namespace

BENCHMARK_MAIN();
