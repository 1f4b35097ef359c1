// Speed of the generation road and of the screen raster: the default
// template's 1220 x 1220 sheet in laser mode with automatic round tools of
// diameter 1 to 3 and a clearance of 1, so that the angled pattern reaches
// the hit limit, on a 2000 x 2000 grey ramp, shown at 96 dpi in a client
// area of 1920 x 1080.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "Ramp.h"
#include "SideBySide.h"
#include "SilentSink.h"
#include "pattern/GenerationDriver.h"
#include "pattern/PatternRenderer.h"
#include "pattern/SilentFrame.h"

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

// ---- Custom tools at the hit limit -----------------------------------------------
// Tools 1 mm across, as the custom tool import makes them of a drawing, on a
// sheet of 400 x 300 mm at clearance 0: the generation stops at the hit
// limit of 50001 hits, each hit some 4 pixels across on the screen at 96
// dpi. What a custom tool adds is the difference to a round tool of the
// same size.

// The lines between the points, closed; marked as the segments of one
// closed polyline when `polyline` is not 0, as the import marks them.
void AddClosedPolyline(CToolDatabase& tool, const std::vector<cv::Point2f>& points, uint32_t polyline = 0) {
    for (size_t i = 0; i < points.size(); ++i) {
        const cv::Point2f& a = points[i];
        const cv::Point2f& b = points[(i + 1) % points.size()];
        auto line = std::make_unique<CBasicGeo>(CBasicGeo::geoLine, a.x, a.y, b.x, b.y, 0.0f, 0.0f, 0.0f, 0.0f,
                                                360.0f, 1);
        line->SetClosedPolyline(polyline);
        tool.AddGeo(std::move(line));
    }
}

// A closed polyline of 4080 vertices about a circle of diameter 1.
void RoundPolyline(CToolDatabase& tool) {
    std::vector<cv::Point2f> points;
    for (int i = 0; i < 4080; ++i) {
        const double a = 2 * std::numbers::pi * i / 4080;
        points.emplace_back(static_cast<float>(0.5 * std::cos(a)), static_cast<float>(0.5 * std::sin(a)));
    }
    AddClosedPolyline(tool, points);
}

// 204 squares of side 0.04 on a lattice of pitch 0.065 (816 points).
void SmallSquares(CToolDatabase& tool) {
    for (int i = 0; i < 204; ++i) {
        const float x = -0.455f + 0.065f * static_cast<float>(i % 15);
        const float y = -0.4225f + 0.065f * static_cast<float>(i / 15);
        AddClosedPolyline(tool, {{x - 0.02f, y + 0.02f}, {x + 0.02f, y + 0.02f}, {x + 0.02f, y - 0.02f},
                                 {x - 0.02f, y - 0.02f}});
    }
}

// 255 circles of radius 0.02 on a lattice of pitch 0.062.
void SmallCircles(CToolDatabase& tool) {
    for (int i = 0; i < 255; ++i) {
        const float x = -0.465f + 0.062f * static_cast<float>(i % 16);
        const float y = -0.465f + 0.062f * static_cast<float>(i / 16);
        tool.AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f, x, y, 0.02f, 0.0f,
                                                360.0f, 1));
    }
}

// A comb of 1000 teeth 0.0005 wide on a bar: one outline of 4002 points.
void Comb(CToolDatabase& tool) {
    std::vector<cv::Point2f> points{{-0.5f, -0.5f}};
    for (int i = 0; i < 1000; ++i) {
        const float x = -0.5f + 0.001f * static_cast<float>(i);
        points.insert(points.end(), {{x, -0.4f}, {x, 0.5f}, {x + 0.0005f, 0.5f}, {x + 0.0005f, -0.4f}});
    }
    points.emplace_back(0.4995f, -0.5f);
    AddClosedPolyline(tool, points);
}

void AddCircle(CToolDatabase& tool, float x, float y, float radius) {
    tool.AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f, x, y, radius, 0.0f,
                                            360.0f, 1));
}

// One circle of diameter 1: as cheap to paint as a round tool.
void OneCircle(CToolDatabase& tool) { AddCircle(tool, 0, 0, 0.5f); }

// A key 1 long: a ring of 24 corners with a round hole, and a blade with
// five teeth (one outline of 43 points, one circle).
void Key(CToolDatabase& tool) {
    std::vector<cv::Point2f> points;
    for (int i = 0; i <= 20; ++i) {
        const double a = std::numbers::pi * (0.2 + 1.6 * i / 20);
        points.emplace_back(static_cast<float>(-0.3 + 0.2 * std::cos(a)), static_cast<float>(0.2 * std::sin(a)));
    }
    points.emplace_back(-0.1f, -0.05f);
    for (int i = 0; i < 5; ++i) {
        const float x = -0.05f + 0.1f * static_cast<float>(i);
        points.insert(points.end(), {{x, -0.05f}, {x + 0.03f, -0.15f}, {x + 0.07f, -0.15f}, {x + 0.1f, -0.05f}});
    }
    points.insert(points.end(), {{0.5f, -0.05f}, {0.5f, 0.06f}, {-0.1f, 0.06f}});
    AddClosedPolyline(tool, points);
    AddCircle(tool, -0.32f, 0, 0.08f);
}

// A star of 15,000 spikes, 30,000 vertices between radii 0.25 and 0.5.
void Star(CToolDatabase& tool) {
    std::vector<cv::Point2f> points;
    for (int i = 0; i < 30000; ++i) {
        const double a = 2 * std::numbers::pi * i / 30000, r = i % 2 == 0 ? 0.5 : 0.25;
        points.emplace_back(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
    }
    AddClosedPolyline(tool, points, 1);
}

// 3000 concentric circles 0.0015 apart, 9 across (the import keeps no
// circle within 0.001 of another): filled, each paints over the area of
// those inside it.
void ConcentricCircles(CToolDatabase& tool) {
    for (int i = 1; i <= 3000; ++i) AddCircle(tool, 0, 0, 0.0015f * static_cast<float>(i));
}

const std::vector<std::pair<std::string, std::function<void(CToolDatabase&)>>>& HitLimitTools() {
    static const std::vector<std::pair<std::string, std::function<void(CToolDatabase&)>>> tools = {
        {"round_tool", {}},
        {"polyline_4080", RoundPolyline},
        {"squares_204", SmallSquares},
        {"circles_255", SmallCircles},
        {"comb_4000", Comb},
        {"one_circle", OneCircle},
        {"key", Key},
        {"star_30000", Star},
        {"concentric_3000", ConcentricCircles},
    };
    return tools;
}

// The punch generation of one tool of the table above, a rectangular pattern
// (every hit at the tool's angle) or a circular one whose hits take the
// angle of their place on the ring, shown at 96 dpi in a client area of
// 1920 x 1080 at zoom 1 (the whole sheet).
struct HitLimitRoad {
    HitLimitRoad(size_t tool, int patternType, float sheetWidth = 400.0f, float ratio = 1.0f) {
        const auto& [name, draw] = HitLimitTools()[tool];
        std::unique_ptr<CToolDatabase> made;
        if (draw) {
            made = std::make_unique<CToolDatabase>(CToolDatabase::toolCustom, 1901, name, 0x00C8C8C8u, 6.0f, 1.0f,
                                                   1.0f, 0.0, 0.0f, 0.75f, 1);
            draw(*made);
            made->CenterGeometry();
            made->BuildPolygons();
        } else {
            made = std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 101, name, 0x00C8C8C8u, 0.5f, 1.0f, 1.0f,
                                                   0.0, 0.0f, 0.75f, 1);
        }
        made->ComputeDiameterMax();
        frame.m_materials.AddTail(std::make_unique<CMaterialDatabase>("Steel", 0x00405060, 7.8f, 400.0f));
        perf.SetFrame(&frame);
        perf.AddSelectedTool(std::make_unique<CToolDatabase>(*made, false));
        frame.m_tools.AddTail(std::move(made));
        CTemplateDatabase& t = perf.m_template;
        t.m_nToolingMode = 1;
        t.m_nPatternType = patternType;
        t.m_nCircularAngleDirection = 2;
        t.m_fSheetWidth = sheetWidth;
        t.m_fRectangleRatio = ratio;
        t.m_fSheetHeight = 300.0f;
        t.m_fMinClearance = 0.0f;
        t.m_fThickness = 0.0f;
        t.m_strMaterialName = "Steel";
        SetMessageSink(&sink);
    }
    ~HitLimitRoad() { SetMessageSink(nullptr); }

    void Generate() { GenerationDriver(view, frame, {perf, 1}).OnGeneratePattern(image, 96, 96, 1920, 1080); }
    PatternRenderer Renderer() {
        return PatternRenderer(view, frame, perf.m_listHits, perf.m_vecWorkingTools);
    }

    const cv::Mat image{100, 100, CV_8UC3, cv::Scalar::all(0)};
    SilentSink sink;
    SilentFrame frame;
    CTaldorPerf perf;
    PatternViewState view;
};

const char* const kPatternNames[] = {"", "one_angle", "", "own_angles"};

// Arguments: the tool (its place in the table above); the pattern type, 1
// rectangular (every hit at the tool's angle) or 3 circular (each hit at
// its own angle). The generation with its screen render, as the Generate
// button runs it.
void BM_GenerateAtTheHitLimit(benchmark::State& state) {
    HitLimitRoad road(static_cast<size_t>(state.range(0)), static_cast<int>(state.range(1)));
    state.SetLabel(HitLimitTools()[static_cast<size_t>(state.range(0))].first + " " +
                   kPatternNames[state.range(1)]);
    for (auto _ : state) road.Generate();
    state.counters["hits"] = static_cast<double>(road.perf.m_listHits.size());
}
BENCHMARK(BM_GenerateAtTheHitLimit)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {1, 3}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The render again once generated, as the view renders at a pan or a
// change of view mode (the second argument: the pattern as above), in view
// mode 1 (outlines) and 3 (filled), the third argument, and at a zoom step
// to 4x (the fourth, 1): the tools scaled anew and the visible part drawn.
void BM_RenderAgainAtTheHitLimit(benchmark::State& state) {
    HitLimitRoad road(static_cast<size_t>(state.range(0)), static_cast<int>(state.range(1)));
    road.Generate();
    PatternViewState& view = road.view;
    view.m_nPatternViewMode = static_cast<int>(state.range(2));
    const bool zoomed = state.range(3) == 1;
    state.SetLabel(HitLimitTools()[static_cast<size_t>(state.range(0))].first + " " +
                   kPatternNames[state.range(1)] + (zoomed ? " zoom 4" : ""));
    if (zoomed) {
        view.m_fZoomPattern = 4.0f;
        view.m_sizeRaster = cv::Size(static_cast<int>(view.m_fSheetWidth * view.m_fDpiFactor * 4),
                                     static_cast<int>(view.m_fSheetHeight * view.m_fDpiFactor * 4));
        view.m_sizeView = view.m_sizeRaster;
        view.m_ptPatternOrigin = cv::Point(-view.m_sizeRaster.width / 3, -view.m_sizeRaster.height / 3);
    }
    PatternRenderer renderer = road.Renderer();
    for (auto _ : state) {
        renderer.ScaleWorkingTools(view.m_fDpiFactor * view.m_fZoomPattern);
        renderer.GenerateRasterImage(view.m_fZoomPattern, 1920, 1080);
    }
    state.counters["hits"] = static_cast<double>(road.perf.m_listHits.size());
}
BENCHMARK(BM_RenderAgainAtTheHitLimit)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {1, 3}, {1, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// The render again at a zoom of the view (the fourth argument, in
// hundredths) with the sheet's centre on the client's, so that large tools
// cover the client area, in a view mode (the third argument). The pattern
// (the second): 3 circular, each hit at its own angle, on the 400 x 300
// sheet; 1 rectangular at the least ratio the dialogs take, 0.001, on a
// sheet 50 wide, where the rows of tools 1 across are 0.001 apart: the
// 50,001 hits stack in a band 1 high, all of them on the client area at
// zoom 100, so that each pixel there lies under hundreds of hits.
void BM_RenderAgainZoomed(benchmark::State& state) {
    const bool stacked = state.range(1) == 1;
    HitLimitRoad road(static_cast<size_t>(state.range(0)), static_cast<int>(state.range(1)),
                      stacked ? 50.0f : 400.0f, stacked ? 0.001f : 1.0f);
    road.Generate();
    PatternViewState& view = road.view;
    view.m_nPatternViewMode = static_cast<int>(state.range(2));
    const float zoom = static_cast<float>(state.range(3)) / 100;
    state.SetLabel(HitLimitTools()[static_cast<size_t>(state.range(0))].first + (stacked ? " ratio 0.001" : " own_angles") +
                   " mode " + std::to_string(state.range(2)) + " zoom " + std::to_string(zoom));
    view.m_fZoomPattern = zoom;
    view.m_sizeRaster = cv::Size(static_cast<int>(view.m_fSheetWidth * view.m_fDpiFactor * zoom),
                                 static_cast<int>(view.m_fSheetHeight * view.m_fDpiFactor * zoom));
    view.m_sizeView = view.m_sizeRaster;
    // The stacked band is brought to the client's top, the ring's centre to the client's.
    float highest = -INFINITY;
    for (const CRenderData& hit : road.perf.m_listHits) highest = std::max(highest, hit.m_fY);
    const float f = view.m_fDpiFactor * zoom;
    const int top = stacked ? static_cast<int>((view.m_fSheetHeight / 2 - highest) * f) - 20
                            : view.m_sizeRaster.height / 2 - 540;
    view.m_ptPatternOrigin = cv::Point(std::min(0, 960 - view.m_sizeRaster.width / 2), -std::max(0, top));
    PatternRenderer renderer = road.Renderer();
    for (auto _ : state) {
        renderer.ScaleWorkingTools(view.m_fDpiFactor * view.m_fZoomPattern);
        renderer.GenerateRasterImage(view.m_fZoomPattern, 1920, 1080);
    }
    state.counters["hits"] = static_cast<double>(road.perf.m_listHits.size());
    cv::Mat grey;
    cv::cvtColor(view.m_matRaster, grey, cv::COLOR_BGRA2GRAY);
    state.counters["drawn"] = cv::countNonZero(grey != 245);
}
BENCHMARK(BM_RenderAgainZoomed)
    ->ArgsProduct({{0, 5, 6, 7, 8}, {1, 3}, {1, 4, 5}, {50, 10000, 30000, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);

// ---- Large custom tools against a round tool of the same size ------------------
// A tool of `diameter` made as the import makes it: a custom tool of the
// drawing `draw`, or a round tool.
std::unique_ptr<CToolDatabase> SizedTool(const std::function<void(CToolDatabase&)>& draw, float diameter) {
    std::unique_ptr<CToolDatabase> made;
    if (draw) {
        made = std::make_unique<CToolDatabase>(CToolDatabase::toolCustom, 1901, "custom", 0x00C8C8C8u, 6.0f, 1.0f,
                                               1.0f, 0.0, 0.0f, 0.75f, 1);
        draw(*made);
        made->CenterGeometry();
        made->BuildPolygons();
    } else {
        made = std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 101, "round", 0x00C8C8C8u, diameter / 2,
                                               1.0f, 1.0f, 0.0, 0.0f, 0.75f, 1);
    }
    made->ComputeDiameterMax();
    return made;
}

// A zigzag 10 x 10: 14,995 spikes from a bar 0.001 high to the top, one
// outline of 29,992 points, every edge but the bar's the full height, so
// that thousands of edges start on one pixel row.
void Zigzag(CToolDatabase& tool) {
    constexpr int kSpikes = 14995;
    std::vector<cv::Point2f> points{{-5.0f, -5.0f}};
    for (int i = 0; i < kSpikes; ++i) {
        const double x = -5.0 + 10.0 * (i + 0.5) / kSpikes;
        points.emplace_back(static_cast<float>(x), 5.0f);
        points.emplace_back(static_cast<float>(x + 5.0 / kSpikes), -4.999f);
    }
    points.emplace_back(5.0f, -5.0f);
    AddClosedPolyline(tool, points, 1);
}

// A star of `spikes` spikes, 10 across (twice as many points).
void StarOf(CToolDatabase& tool, int spikes) {
    std::vector<cv::Point2f> points;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double a = std::numbers::pi * i / spikes, r = i % 2 == 0 ? 5.0 : 3.0;
        points.emplace_back(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
    }
    AddClosedPolyline(tool, points, 1);
}
void Star64(CToolDatabase& tool) { StarOf(tool, 64); }

// A plate 10 x 10 with 10 x 10 round holes of 0.5 (101 outlines).
void PlateOf100Holes(CToolDatabase& tool) {
    AddClosedPolyline(tool, {{-5.0f, -5.0f}, {5.0f, -5.0f}, {5.0f, 5.0f}, {-5.0f, 5.0f}}, 1);
    for (int i = 0; i < 100; ++i)
        AddCircle(tool, static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 4.5f, 0.25f);
}

// A pattern generated with a round tool of `diameter`, drawn again with a
// custom tool of the same size at the same hits: `Subject` renders the
// custom tool, `Anchor` the round one, each into a view of its own.
struct AgainstRound {
    AgainstRound(const std::function<void(CToolDatabase&)>& draw, float diameter, int patternType, float sheet,
                 float clearance, float ratio = 1.0f, const std::function<void(CTemplateDatabase&)>& settings = {})
        : road(0, patternType) {
        CTemplateDatabase& t = road.perf.m_template;
        t.m_fSheetWidth = t.m_fSheetHeight = sheet;
        t.m_fMinClearance = clearance;
        t.m_fRectangleRatio = ratio;
        if (settings) settings(t);
        road.perf.DeleteSelectedTools();
        road.frame.m_tools.RemoveAll();
        std::unique_ptr<CToolDatabase> round = SizedTool({}, diameter);
        road.perf.AddSelectedTool(std::make_unique<CToolDatabase>(*round, false));
        road.frame.m_tools.AddTail(std::move(round));
        road.Generate();
        custom = SizedTool(draw, diameter);
        customTools = {custom.get()};
        customView = road.view;
    }
    PatternRenderer Subject() { return PatternRenderer(customView, road.frame, road.perf.m_listHits, customTools); }
    PatternRenderer Anchor() {
        return PatternRenderer(road.view, road.frame, road.perf.m_listHits, road.perf.m_vecWorkingTools);
    }
    // Both views at `zoom`, the hit nearest the sheet's centre on the client's centre.
    void Zoom(float zoom, int mode, int clientWidth, int clientHeight) {
        const CRenderData* middle = &road.perf.m_listHits.front();
        for (const CRenderData& hit : road.perf.m_listHits)
            if (std::hypot(hit.m_fX, hit.m_fY) < std::hypot(middle->m_fX, middle->m_fY)) middle = &hit;
        for (PatternViewState* view : {&road.view, &customView}) {
            view->m_nPatternViewMode = mode;
            view->m_fZoomPattern = zoom;
            view->m_sizeRaster = cv::Size(static_cast<int>(view->m_fSheetWidth * view->m_fDpiFactor * zoom),
                                          static_cast<int>(view->m_fSheetHeight * view->m_fDpiFactor * zoom));
            view->m_sizeView = view->m_sizeRaster;
            const float f = view->m_fDpiFactor * zoom;
            view->m_ptPatternOrigin =
                cv::Point(std::min(0, clientWidth / 2 - static_cast<int>((view->m_fSheetWidth / 2 + middle->m_fX) * f)),
                          std::min(0, clientHeight / 2 - static_cast<int>((view->m_fSheetHeight / 2 - middle->m_fY) * f)));
        }
    }

    HitLimitRoad road;
    std::unique_ptr<CToolDatabase> custom;
    std::vector<CToolDatabase*> customTools;
    PatternViewState customView;
};

// The zigzag against a round tool of 10 at the same hits (the rectangular
// pattern on a 400 x 300 sheet at clearance 1), rendered again at a zoom
// (the first argument, in hundredths) in a view mode (the second) on a
// client area of 1920 x 1080 or 3840 x 2160 (the third, 1). What the zigzag
// adds is subject_ms - anchor_ms.
void BM_ZigzagAgainstRound(benchmark::State& state) {
    AgainstRound pair(Zigzag, 10.0f, 1, 400.0f, 1.0f);
    const float zoom = static_cast<float>(state.range(0)) / 100;
    const int mode = static_cast<int>(state.range(1));
    const bool large = state.range(2) == 1;
    const int width = large ? 3840 : 1920, height = large ? 2160 : 1080;
    state.SetLabel("zigzag mode " + std::to_string(mode) + " zoom " + std::to_string(state.range(0) / 100) +
                   (large ? " 3840x2160" : " 1920x1080"));
    pair.Zoom(zoom, mode, width, height);
    PatternRenderer subject = pair.Subject(), anchor = pair.Anchor();
    const auto renderSubject = [&] {
        subject.ScaleWorkingTools(pair.customView.m_fDpiFactor * zoom);
        subject.GenerateRasterImage(zoom, width, height);
    };
    const auto renderAnchor = [&] {
        anchor.ScaleWorkingTools(pair.road.view.m_fDpiFactor * zoom);
        anchor.GenerateRasterImage(zoom, width, height);
    };
    // Each view's raster made once, as the view keeps it from render to render.
    renderSubject();
    renderAnchor();
    RunSideBySide(state, renderSubject, renderAnchor);
    state.counters["hits"] = static_cast<double>(pair.road.perf.m_listHits.size());
}
BENCHMARK(BM_ZigzagAgainstRound)
    ->ArgsProduct({{100, 10000, 30000}, {1, 3, 4, 5}, {0}})
    ->Args({60000, 1, 1})
    ->Args({60000, 3, 1})
    ->Args({60000, 4, 1})
    ->Args({60000, 5, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// The stamped tools of the print and saved pictures: stars of 64, 500 and
// 4,000 spikes and the plate of 100 holes, by the third argument.
const std::function<void(CToolDatabase&)>& PictureTool(int64_t which) {
    static const std::function<void(CToolDatabase&)> tools[] = {
        Star64, [](CToolDatabase& tool) { StarOf(tool, 500); }, [](CToolDatabase& tool) { StarOf(tool, 4000); },
        PlateOf100Holes};
    return tools[which];
}
const char* const kPictureToolNames[] = {"star64", "star500", "star4000", "plate100"};

// A star (or the plate) against a round tool of 10 at the same hits of the
// circular pattern with each hit turned to its ring angle on a 2300 x 2300
// sheet at clearance 1: the print picture at 3.45 times the screen's 96 dpi
// (about 3000 x 3000, the first argument 0) and a saved picture of 6000 x
// 6000 (1), in a view mode (the second argument), of the tool of the third
// (PictureTool). The bounds: 250 ms over the round tool for the print, 500
// for the saved picture.
void BM_StarPrintAndSaveAgainstRound(benchmark::State& state) {
    AgainstRound pair(PictureTool(state.range(2)), 10.0f, 3, 2300.0f, 1.0f);
    const bool save = state.range(0) == 1;
    const int mode = static_cast<int>(state.range(1));
    state.SetLabel(std::string(kPictureToolNames[state.range(2)]) + (save ? " save 6000x6000" : " print 3.45") +
                   " mode " + std::to_string(mode));
    pair.road.view.m_nPatternViewMode = pair.customView.m_nPatternViewMode = mode;
    PatternRenderer subject = pair.Subject(), anchor = pair.Anchor();
    const auto render = [save](PatternRenderer& renderer) {
        if (save)
            renderer.RenderPatternToSize(6000, 6000);
        else
            renderer.RenderPatternForPrint(3.45f);
    };
    RunSideBySide(state, [&] { render(subject); }, [&] { render(anchor); });
    state.counters["hits"] = static_cast<double>(pair.road.perf.m_listHits.size());
}
BENCHMARK(BM_StarPrintAndSaveAgainstRound)
    ->ArgsProduct({{0, 1}, {1, 3, 4, 5}, {0}})
    ->ArgsProduct({{0, 1}, {1, 4}, {1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

// The 64-spike star against a round tool of 10 at hits stacked on one
// another: the rectangular pattern at its least ratio, 0.001, on a 400 x 300
// sheet at clearance 1, rendered again at zoom 300 in view mode 1 (the
// second argument) on a client area of 1920 x 1080 or 3840 x 2160 (the
// first, 1). The bound: 250 ms of processor time over the round tool.
void BM_StackedStarsAgainstRound(benchmark::State& state) {
    AgainstRound pair(Star64, 10.0f, 1, 400.0f, 1.0f, 0.001f);
    const bool large = state.range(0) == 1;
    const int mode = static_cast<int>(state.range(1));
    const int width = large ? 3840 : 1920, height = large ? 2160 : 1080;
    state.SetLabel("stacked star64 mode " + std::to_string(mode) + " zoom 300" +
                   (large ? " 3840x2160" : " 1920x1080"));
    pair.Zoom(300, mode, width, height);
    PatternRenderer subject = pair.Subject(), anchor = pair.Anchor();
    const auto renderSubject = [&] {
        subject.ScaleWorkingTools(pair.customView.m_fDpiFactor * 300);
        subject.GenerateRasterImage(300, width, height);
    };
    const auto renderAnchor = [&] {
        anchor.ScaleWorkingTools(pair.road.view.m_fDpiFactor * 300);
        anchor.GenerateRasterImage(300, width, height);
    };
    renderSubject();
    renderAnchor();
    RunSideBySide(state, renderSubject, renderAnchor);
    state.counters["hits"] = static_cast<double>(pair.road.perf.m_listHits.size());
}
BENCHMARK(BM_StackedStarsAgainstRound)
    ->ArgsProduct({{0, 1}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

// ---- Tools of hundreds and thousands of outlines, tools larger than a picture ----
// A frame of 10 x 10 with 100 square holes of 0.6 on a grid of pitch 0.9,
// each a little off it (101 outlines).
void FrameOf100Squares(CToolDatabase& tool) {
    AddClosedPolyline(tool, {{-5.0f, -5.0f}, {5.0f, -5.0f}, {5.0f, 5.0f}, {-5.0f, 5.0f}}, 1);
    for (int i = 0; i < 100; ++i) {
        const float x = 0.9f * static_cast<float>(i % 10) - 4.05f + 0.013f * static_cast<float>(i % 7);
        const float y = 0.9f * static_cast<float>(i / 10) - 4.05f + 0.011f * static_cast<float>(i % 5);
        AddClosedPolyline(tool,
                          {{x - 0.3f, y - 0.3f}, {x + 0.3f, y - 0.3f}, {x + 0.3f, y + 0.3f}, {x - 0.3f, y + 0.3f}},
                          static_cast<uint32_t>(i + 2));
    }
}

// A plate of 5 x 5 with `across` x `down` round holes on a grid filling it.
void PlateOfHoles(CToolDatabase& tool, int across, int down) {
    AddClosedPolyline(tool, {{-2.5f, -2.5f}, {2.5f, -2.5f}, {2.5f, 2.5f}, {-2.5f, 2.5f}}, 1);
    const float pitchX = 5.0f / static_cast<float>(across), pitchY = 5.0f / static_cast<float>(down);
    const float radius = 0.3f * std::min(pitchX, pitchY);
    for (int i = 0; i < across * down; ++i)
        AddCircle(tool, (static_cast<float>(i % across) + 0.5f) * pitchX - 2.5f,
                  (static_cast<float>(i / across) + 0.5f) * pitchY - 2.5f, radius);
}

// A comb 10 x 10 of 5,000 teeth on a bar: one outline of 20,002 points.
void Comb20000(CToolDatabase& tool) {
    std::vector<cv::Point2f> points{{-5.0f, -5.0f}};
    for (int i = 0; i < 5000; ++i) {
        const float x = -5.0f + 0.002f * static_cast<float>(i);
        points.insert(points.end(), {{x, -4.0f}, {x, 5.0f}, {x + 0.001f, 5.0f}, {x + 0.001f, -4.0f}});
    }
    points.emplace_back(4.999f, -5.0f);
    AddClosedPolyline(tool, points, 1);
}

// `count` squares one within another, the largest 10 across, 0.07 apart.
void NestedSquares(CToolDatabase& tool, int count) {
    for (int i = 0; i < count; ++i) {
        const float h = 5.0f - 0.07f * static_cast<float>(i);
        AddClosedPolyline(tool, {{-h, -h}, {h, -h}, {h, h}, {-h, h}}, static_cast<uint32_t>(i + 1));
    }
}

// The tools of many outlines at the hit limit, each with the pattern it is
// laid in (2 angled at 45 degrees, 6 random on a grid), its size and the
// sheet (square) and clearance that make 50,001 hits.
struct ManyOutlines {
    const char* name;
    std::function<void(CToolDatabase&)> draw;
    float diameter;
    int pattern;
    float sheet;
    float clearance;
};
const ManyOutlines kManyOutlines[] = {
    {"frame101 random", FrameOf100Squares, 10, 6, 3000, 0.1f},
    {"plate400 angled", [](CToolDatabase& tool) { PlateOfHoles(tool, 20, 20); }, 5, 2, 1300, 0.3f},
    {"plate2000 angled", [](CToolDatabase& tool) { PlateOfHoles(tool, 40, 50); }, 5, 2, 1300, 0.3f},
};

// A tool of kManyOutlines (the first argument) against a round tool of its
// size at the same 50,001 hits: the screen rendered again at zoom 0.5 (the
// whole sheet) or 4 (the second argument 0, 1), the print picture at 3.45
// times the screen's 96 dpi (2) and a saved picture of 6000 x 6000 (3), in
// a view mode (the third). The bounds: 250 ms over the round tool for the
// screen and the print picture, 500 for the saved one.
void BM_ManyOutlinesAgainstRound(benchmark::State& state) {
    const ManyOutlines& tool = kManyOutlines[state.range(0)];
    AgainstRound pair(tool.draw, tool.diameter, tool.pattern, tool.sheet, tool.clearance);
    const int64_t what = state.range(1);
    const int mode = static_cast<int>(state.range(2));
    const char* const whats[] = {" screen zoom 0.5", " screen zoom 4", " print 3.45", " save 6000x6000"};
    state.SetLabel(std::string(tool.name) + whats[what] + " mode " + std::to_string(mode));
    const float zoom = what == 1 ? 4.0f : 0.5f;
    pair.Zoom(zoom, mode, 1920, 1080);
    PatternRenderer subject = pair.Subject(), anchor = pair.Anchor();
    const auto render = [&](PatternRenderer& renderer, PatternViewState& view) {
        if (what == 3) {
            renderer.RenderPatternToSize(6000, 6000);
        } else if (what == 2) {
            renderer.RenderPatternForPrint(3.45f);
        } else {
            renderer.ScaleWorkingTools(view.m_fDpiFactor * zoom);
            renderer.GenerateRasterImage(zoom, 1920, 1080);
        }
    };
    render(subject, pair.customView);
    render(anchor, pair.road.view);
    RunSideBySide(state, [&] { render(subject, pair.customView); }, [&] { render(anchor, pair.road.view); });
    state.counters["hits"] = static_cast<double>(pair.road.perf.m_listHits.size());
}
BENCHMARK(BM_ManyOutlinesAgainstRound)
    ->ArgsProduct({{0}, {0, 1}, {4}})
    ->ArgsProduct({{1, 2}, {0, 1, 2, 3}, {4}})
    ->Args({2, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

// Tools larger than a picture may be at hits stacked on one another: the
// rectangular pattern at its least ratio, 0.001, on a 400 x 300 sheet at
// clearance 1, rendered again on a client area of 3840 x 2160 against a
// round tool of 10 at the same hits. The first argument: the star of 500
// spikes, the comb of 20,002 points, the zigzag of 29,992 points (each at
// zoom 600) and 64 nested squares (at zoom 30); the second, the view mode;
// the third, 1 for a client area of 1920 x 1080; the fourth, 1 for the
// pattern turned by 30 degrees with its tools, the rows of hits overlapping
// one another along the turned lattice. The bound: 250 ms over the round tool.
void BM_StackedLargeToolsAgainstRound(benchmark::State& state) {
    const struct {
        const char* name;
        std::function<void(CToolDatabase&)> draw;
        float zoom;
    } tools[] = {
        {"star500", [](CToolDatabase& tool) { StarOf(tool, 500); }, 600},
        {"comb20000", Comb20000, 600},
        {"zigzag30000", Zigzag, 600},
        {"nested64", [](CToolDatabase& tool) { NestedSquares(tool, 64); }, 30},
    };
    const auto& tool = tools[state.range(0)];
    const bool turned = state.range(3) == 1;
    AgainstRound pair(tool.draw, 10.0f, 1, 400.0f, 1.0f, 0.001f, [turned](CTemplateDatabase& t) {
        if (turned) t.m_nRectInclination = 30, t.m_nRectToolRotation = 1;
    });
    const int mode = static_cast<int>(state.range(1));
    const bool small = state.range(2) == 1;
    const int width = small ? 1920 : 3840, height = small ? 1080 : 2160;
    state.SetLabel(std::string(turned ? "turned " : "stacked ") + tool.name + " mode " + std::to_string(mode) +
                   " zoom " + std::to_string(static_cast<int>(tool.zoom)) + (small ? " 1920x1080" : " 3840x2160"));
    pair.Zoom(tool.zoom, mode, width, height);
    PatternRenderer subject = pair.Subject(), anchor = pair.Anchor();
    const auto render = [&](PatternRenderer& renderer, PatternViewState& view) {
        renderer.ScaleWorkingTools(view.m_fDpiFactor * tool.zoom);
        renderer.GenerateRasterImage(tool.zoom, width, height);
    };
    render(subject, pair.customView);
    render(anchor, pair.road.view);
    RunSideBySide(state, [&] { render(subject, pair.customView); }, [&] { render(anchor, pair.road.view); });
    state.counters["hits"] = static_cast<double>(pair.road.perf.m_listHits.size());
}
BENCHMARK(BM_StackedLargeToolsAgainstRound)
    ->Args({0, 1, 0, 0})
    ->Args({1, 4, 0, 0})
    ->Args({2, 4, 0, 0})
    ->Args({3, 4, 0, 0})
    ->Args({0, 1, 1, 0})
    ->Args({2, 4, 1, 0})
    ->ArgsProduct({{0}, {4}, {0, 1}, {0}})
    ->ArgsProduct({{1, 2, 3}, {1}, {0, 1}, {0}})
    ->Args({3, 4, 1, 0})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 4}, {0, 1}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
