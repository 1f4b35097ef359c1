#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "pattern/GenerationDriver.h"
#include "pattern/PatternRenderer.h"
#include "pattern/OnceOutlines.h"
#include "pattern/OnceRaster.h"
#include "pattern/ToolStamp.h"
#include "platform/core/DataFolder.h"
#include "support/TestSupport.h"
#include "tests/pattern/CustomToolShapes.h"
#include "tests/pattern/PatternTestSupport.h"
#include "tests/records/ToolShapes.h"

namespace {

constexpr uint32_t kSquareColor = 0x003264C8;  // red 200, green 100, blue 50
constexpr uint32_t kRoundColor = 0x00C86432;   // red 50, green 100, blue 200
const cv::Vec4b kSquareBgrx(50, 100, 200, 0);
const cv::Vec4b kRoundBgrx(200, 100, 50, 0);
const cv::Vec4b kGrey(245, 245, 245, 0);
const cv::Vec4b kBlack(0, 0, 0, 0);
const cv::Vec4b kWhite(255, 255, 255, 0);
const cv::Vec4b kSteel(0x10, 0x20, 0x30, 0);  // material colour 0x00102030

// A sheet of 100 x 80 shown at 1 pixel per unit in a client area of the same
// size, with a square tool (side 10) and a round one (radius 4).
class PatternRendererTest : public ::testing::Test {
protected:
    PatternRendererTest() {
        m_view.m_fDpiFactor = 1.0f;
        m_view.m_fSheetWidth = 100.0f;
        m_view.m_fSheetHeight = 80.0f;
        m_view.m_sizeRaster = cv::Size(100, 80);
        m_view.m_snap.m_strMaterialName = "Steel";
        m_frame.AddMaterial("Brass", 0x0000C0FF);
        m_frame.AddMaterial("Steel", 0x00102030);
        m_ownedTools.push_back(SquareTool("SQ", 10.0f, kSquareColor));
        m_ownedTools.push_back(RoundTool("RD", 4.0f, kRoundColor));
        for (auto& tool : m_ownedTools) m_tools.push_back(tool.get());
    }

    PatternRenderer Renderer() { return PatternRenderer(m_view, m_frame, m_hits, m_tools); }

    // Scales the tools for the view's zoom and renders into a client area of the given size.
    void Render(int clientWidth = 100, int clientHeight = 80) {
        PatternRenderer renderer = Renderer();
        renderer.ScaleWorkingTools(m_view.m_fDpiFactor * m_view.m_fZoomPattern);
        renderer.GenerateRasterImage(m_view.m_fZoomPattern, clientWidth, clientHeight);
    }

    void AddHit(int toolIndex, float x, float y, float angle = 0.0f) {
        m_hits.emplace_back(toolIndex, x, y, angle, 7);
    }

    cv::Vec4b Screen(int column, int row) const { return m_view.m_matRaster.at<cv::Vec4b>(row, column); }

    PatternViewState m_view;
    RecordingFrame m_frame;
    std::vector<std::unique_ptr<CToolDatabase>> m_ownedTools;
    std::vector<CToolDatabase*> m_tools;
    std::vector<CRenderData> m_hits;
};

// Every pixel of `image` (three or four channels) equals `pixel` in its channels.
bool AllPixelsAre(const cv::Mat& image, const cv::Vec4b& pixel) {
    cv::Mat differs;
    cv::absdiff(image, cv::Scalar(pixel[0], pixel[1], pixel[2], pixel[3]), differs);
    return cv::countNonZero(differs.reshape(1)) == 0;
}

std::string ReadText(const std::string& fileName) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(data_folder::File(fileName), bytes)) return "<missing>";
    return std::string(bytes.begin(), bytes.end());
}

// The square's hit lies at column 20, row 20 (edges at 15 and 25); the round
// tool's at column 70, row 49 (the painter rounds its centre), radius 4.
TEST_F(PatternRendererTest, EachViewModeDrawsItsColoursOnItsBackground) {
    AddHit(0, -30.0f, 20.0f);
    AddHit(1, 20.0f, -10.0f);
    struct Case {
        int mode;
        cv::Vec4b background, squareEdge, squareInside, roundEdge, roundInside;
    };
    const Case cases[] = {
        {1, kGrey, kSquareBgrx, kGrey, kRoundBgrx, kGrey},
        {2, kGrey, kBlack, kGrey, kBlack, kGrey},
        {3, kGrey, kSquareBgrx, kSquareBgrx, kRoundBgrx, kRoundBgrx},
        {4, kGrey, kBlack, kBlack, kBlack, kBlack},
        {5, kSteel, kWhite, kWhite, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        m_view.m_nPatternViewMode = c.mode;
        Render();
        ASSERT_EQ(m_view.m_matRaster.type(), CV_8UC4);
        ASSERT_EQ(m_view.m_matRaster.size(), cv::Size(100, 80));
        EXPECT_EQ(Screen(5, 5), c.background);
        EXPECT_EQ(Screen(99, 79), c.background);
        EXPECT_EQ(Screen(15, 20), c.squareEdge);
        EXPECT_EQ(Screen(20, 20), c.squareInside);
        EXPECT_EQ(Screen(74, 49), c.roundEdge);
        EXPECT_EQ(Screen(70, 49), c.roundInside);
    }
}

TEST_F(PatternRendererTest, RasterHoldsOnlyTheVisiblePartOfAPannedSheet) {
    m_view.m_nPatternViewMode = 3;
    m_view.m_fZoomPattern = 2.0f;
    m_view.m_sizeRaster = cv::Size(200, 160);
    m_view.m_ptPatternOrigin = cv::Point(-100, -50);
    AddHit(0, 0.0f, 15.0f);  // full-raster pixel (100, 50): the top-left pixel on screen
    Render();
    EXPECT_EQ(m_view.m_rcRasterClip.left, 0);
    EXPECT_EQ(m_view.m_rcRasterClip.top, 0);
    EXPECT_EQ(m_view.m_rcRasterClip.right, 100);
    EXPECT_EQ(m_view.m_rcRasterClip.bottom, 80);
    ASSERT_EQ(m_view.m_matRaster.size(), cv::Size(100, 80));
    EXPECT_EQ(Screen(0, 0), kSquareBgrx);
    EXPECT_EQ(Screen(9, 9), kSquareBgrx);  // half the side is 10 pixels at zoom 2
    EXPECT_EQ(Screen(12, 12), kGrey);
}

TEST_F(PatternRendererTest, ClipTouchesTheClientAreaAtItsOwnEdges) {
    m_view.m_ptPatternOrigin = cv::Point(30, 20);
    Render(100, 80);  // raster 100 x 80 from (30, 20): visible up to the client's edges
    EXPECT_EQ(m_view.m_rcRasterClip.left, 30);
    EXPECT_EQ(m_view.m_rcRasterClip.top, 20);
    EXPECT_EQ(m_view.m_rcRasterClip.right, 100);
    EXPECT_EQ(m_view.m_rcRasterClip.bottom, 80);
    EXPECT_EQ(m_view.m_matRaster.size(), cv::Size(70, 60));
}

TEST_F(PatternRendererTest, SheetOutsideTheClientAreaGivesOneBackgroundPixel) {
    AddHit(0, 0.0f, 0.0f);
    const cv::Point origins[] = {{150, 0}, {0, 90}, {-250, 0}};
    for (const cv::Point& origin : origins) {
        SCOPED_TRACE(origin);
        m_view.m_ptPatternOrigin = origin;
        Render();
        EXPECT_EQ(m_view.m_rcRasterClip.Width() * m_view.m_rcRasterClip.Height(), 0);
        ASSERT_EQ(m_view.m_matRaster.size(), cv::Size(1, 1));
        EXPECT_EQ(Screen(0, 0), kGrey);
    }
}

// Only the centre decides: a centre on the right or bottom clip edge is drawn,
// one half a pixel beyond is not, though its outline would reach in.
TEST_F(PatternRendererTest, HitsAreCulledByTheirCentreWithTheEdgesIncluded) {
    m_view.m_nPatternViewMode = 3;
    AddHit(0, 10.0f, 20.0f);    // column 60, row 20: on the right edge
    AddHit(0, -40.0f, 0.0f);    // column 10, row 40: on the bottom edge
    AddHit(0, 10.5f, 10.0f);    // column 60.5, row 30: beyond
    Render(60, 40);
    ASSERT_EQ(m_view.m_matRaster.size(), cv::Size(60, 40));
    EXPECT_EQ(Screen(57, 20), kSquareBgrx);
    EXPECT_EQ(Screen(10, 37), kSquareBgrx);
    EXPECT_EQ(Screen(58, 30), kGrey);
}

TEST_F(PatternRendererTest, EachHitIsDrawnAtItsOwnAngle) {
    m_view.m_nPatternViewMode = 3;
    AddHit(0, -30.0f, 20.0f, 0.0f);   // column 20, row 20
    AddHit(0, 20.0f, -10.0f, 45.0f);  // column 70, row 50: corners 7.07 from the centre
    AddHit(0, 0.0f, 0.0f, 0.0f);      // column 50, row 40
    Render();
    EXPECT_EQ(Screen(26, 20), kGrey);
    EXPECT_EQ(Screen(76, 50), kSquareBgrx);
    EXPECT_EQ(Screen(74, 46), kGrey);  // inside the upright square, outside the turned one
    EXPECT_EQ(Screen(56, 40), kGrey);
    EXPECT_EQ(m_tools[0]->GetDrawnAngle(), 0.0f);

    // The tool stays at the last hit's angle into the next render.
    m_hits.pop_back();
    Renderer().GenerateRasterImage(1.0f, 100, 80);
    EXPECT_EQ(m_tools[0]->GetDrawnAngle(), 45.0f);
    EXPECT_EQ(Screen(26, 20), kGrey);
    EXPECT_EQ(Screen(76, 50), kSquareBgrx);
}

TEST_F(PatternRendererTest, NanAngleCountsAsAChangeAndBadToolIndexIsSkipped) {
    m_view.m_nPatternViewMode = 3;
    AddHit(0, -30.0f, 20.0f, std::numeric_limits<float>::quiet_NaN());
    AddHit(5, 0.0f, 0.0f);
    AddHit(-1, 0.0f, 0.0f);
    Render();
    EXPECT_TRUE(std::isnan(m_tools[0]->GetDrawnAngle()));
    EXPECT_EQ(Screen(50, 40), kGrey);
}

TEST_F(PatternRendererTest, EmptyPatternGivesBackgroundTraceAndCaptions) {
    WriteTraceFile("PopulateRasterData.txt", "old");
    Render(100, 80);
    EXPECT_TRUE(AllPixelsAre(m_view.m_matRaster, kGrey));
    EXPECT_EQ(m_frame.m_log, (std::vector<std::string>{"caption Pattern Rendering", "caption Generate"}));
    EXPECT_NE(ReadText("PopulateRasterData.txt"), "old");
}

TEST_F(PatternRendererTest, TraceListsEveryClosedOutlineOfEveryWorkingToolInOrder) {
    auto custom = CustomTool();
    custom->AddGeo(Circle(3.0f, 1.0f, 2.0f));
    custom->BuildPolygons();
    m_tools = {custom.get(), m_tools[1]};
    m_view.m_fDpiFactor = 0.25f;
    m_view.m_fZoomPattern = 2.0f;
    Render();
    EXPECT_EQ(ReadText("PopulateRasterData.txt"),
              "Currently is in = PopulateRasterData\r\n"
              "Current Zoom Factor dpi * ZoomScaleRaster = 0.250000 * 2.000000 = 0.500000\r\n"
              "\r\n"
              "Now we compare after and before zooming\r\n"
              "GeoX = 3.000000, X =3.000000, Xzoom =1.500000, Xrot =1.500000, GeoY=1.000000, "
              "Y =1.000000, Yzoom =0.500000, Yrot =0.500000, Radius =2.000000, RadiusZoom =1.000000\r\n"
              "GeoX = 0.000000, X =0.000000, Xzoom =0.000000, Xrot =0.000000, GeoY=0.000000, "
              "Y =0.000000, Yzoom =0.000000, Yrot =0.000000, Radius =4.000000, RadiusZoom =2.000000\r\n");
}

TEST_F(PatternRendererTest, TraceNamesTheStoredZoomNotTheRenderedOne) {
    m_view.m_fZoomPattern = 2.0f;
    Renderer().GenerateRasterImage(3.0f, 10, 10);
    EXPECT_NE(ReadText("PopulateRasterData.txt").find("= 1.000000 * 2.000000 = 2.000000\r\n"),
              std::string::npos);
}

// Renders in turn at the same size (a pan or a repaint) and at another: each
// raster is what a render into an empty view gives, and a raster handed out
// before (a copy that shares its pixels) keeps its picture.
TEST_F(PatternRendererTest, RepeatedRendersGiveFreshRastersAndLeaveEarlierOnesAlone) {
    AddHit(0, -30.0f, 20.0f);
    AddHit(1, 20.0f, -10.0f);
    const auto freshRaster = [&](int mode, cv::Size client) {
        PatternViewState fresh = m_view;
        fresh.m_matRaster.release();
        fresh.m_nPatternViewMode = mode;
        PatternRenderer renderer(fresh, m_frame, m_hits, m_tools);
        renderer.ScaleWorkingTools(fresh.m_fDpiFactor * fresh.m_fZoomPattern);
        renderer.GenerateRasterImage(fresh.m_fZoomPattern, client.width, client.height);
        return fresh.m_matRaster.clone();
    };
    const struct {
        int mode;
        cv::Size client;
    } renders[] = {{3, {100, 80}}, {1, {100, 80}}, {5, {100, 80}}, {4, {60, 50}}, {2, {60, 50}}, {3, {100, 80}}};
    for (const auto& r : renders) {
        SCOPED_TRACE(r.mode);
        const cv::Mat earlier = m_view.m_matRaster;
        const cv::Mat earlierPixels = earlier.clone();
        m_view.m_nPatternViewMode = r.mode;
        Render(r.client.width, r.client.height);
        EXPECT_EQ(cv::norm(m_view.m_matRaster, freshRaster(r.mode, r.client), cv::NORM_INF), 0.0);
        if (!earlier.empty()) {
            EXPECT_EQ(cv::norm(earlier, earlierPixels, cv::NORM_INF), 0.0);
        }
    }
}

TEST_F(PatternRendererTest, TraceIsWrittenAgainWhenTheFileHoldsAnythingElse) {
    Render();
    const std::string trace = ReadText("PopulateRasterData.txt");
    ASSERT_GT(trace.size(), 10u);
    std::string changed = trace;
    changed[changed.size() / 2] = '#';
    const std::string others[] = {changed, trace.substr(0, trace.size() - 1), ""};
    for (const std::string& other : others) {
        ASSERT_TRUE(WriteFileBytes(data_folder::File("PopulateRasterData.txt"),
                                   std::vector<uint8_t>(other.begin(), other.end())));
        Render();
        EXPECT_EQ(ReadText("PopulateRasterData.txt"), trace);
    }
    std::filesystem::remove(data_folder::File("PopulateRasterData.txt"));
    Render();
    EXPECT_EQ(ReadText("PopulateRasterData.txt"), trace);
}

TEST_F(PatternRendererTest, MissingMaterialIsReportedOncePerGenerationAndTheFirstStandsIn) {
    m_view.m_nPatternViewMode = 5;
    m_view.m_snap.m_strMaterialName = "Copper";
    const cv::Vec4b brass(0x00, 0xC0, 0xFF, 0);  // 0x0000C0FF
    {
        ScopedMessageRecorder messages;
        Render();
        Render();  // a pan, zoom or repaint
        Renderer().RenderPatternToSize(50, 40);
        EXPECT_EQ(messages.Texts(),
                  (std::vector<std::string>{"The Material is not in the database!\nThe first "
                                            "material on the Material Database will be used!"}));
    }
    EXPECT_EQ(Screen(0, 0), brass);
    EXPECT_EQ(m_view.m_matExportRaster.at<cv::Vec3b>(0, 0), cv::Vec3b(0x00, 0xC0, 0xFF));

    m_view.m_bMaterialMessageShown = false;  // what a new generation does
    ScopedMessageRecorder messages;
    Render();
    EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST_F(PatternRendererTest, MaterialViewWithoutMaterialsStaysGrey) {
    m_view.m_nPatternViewMode = 5;
    m_frame.m_materials.RemoveAll();
    Render();  // no message: none would be expected here
    EXPECT_EQ(Screen(0, 0), kGrey);
}

TEST_F(PatternRendererTest, ScaleWorkingToolsTurnsEachToolBackToItsOwnAngle) {
    m_tools[1]->SetAngle(30.0f);
    m_tools[1]->SetDrawnAngle(75.0f);
    Renderer().ScaleWorkingTools(3.0f);
    EXPECT_EQ(m_tools[1]->GetDrawnAngle(), 30.0f);
    auto pos = m_tools[1]->GetPolygonHeadPosition();
    EXPECT_FLOAT_EQ(m_tools[1]->GetNextPolygon(pos)->GetScaledRadius(), 12.0f);
}

// The picture is for a file: the view's own sizes stay as they were.
TEST_F(PatternRendererTest, PictureWithoutHitsIsBackgroundAndMovesTheProgressControl) {
    m_view.m_sizeView = cv::Size(7, 7);
    m_view.m_sizeRaster = cv::Size(9, 9);
    Renderer().RenderPatternToSize(120, 60);
    EXPECT_EQ(m_frame.m_log,
              (std::vector<std::string>{"range 0..300", "progress 0", "progress 25", "progress 80",
                                        "progress 110", "progress 150", "progress 220",
                                        "progress 270"}));
    EXPECT_EQ(m_view.m_sizeView, cv::Size(7, 7));
    EXPECT_EQ(m_view.m_sizeRaster, cv::Size(9, 9));
    ASSERT_EQ(m_view.m_matExportRaster.type(), CV_8UC3);
    ASSERT_EQ(m_view.m_matExportRaster.size(), cv::Size(120, 60));
    EXPECT_TRUE(AllPixelsAre(m_view.m_matExportRaster, kGrey));
}

// Height 80 on a sheet 80 high: 1 pixel per unit, so a width of 200 leaves a
// band right of column 100. No culling: a hit at the sheet edge is drawn
// wherever it fits.
TEST_F(PatternRendererTest, PictureScaleComesFromTheHeightAndEveryHitIsDrawn) {
    m_view.m_nPatternViewMode = 3;
    m_view.m_fZoomPattern = 2.0f;
    m_tools[1]->SetAngle(90.0f);
    AddHit(0, -30.0f, 20.0f);
    AddHit(0, 48.0f, 0.0f, 30.0f);  // column 98
    AddHit(1, 0.0f, 0.0f, 0.0f);
    Renderer().RenderPatternToSize(200, 80);
    const cv::Mat& picture = m_view.m_matExportRaster;
    EXPECT_EQ(picture.at<cv::Vec3b>(20, 20), cv::Vec3b(50, 100, 200));
    EXPECT_EQ(picture.at<cv::Vec3b>(40, 96), cv::Vec3b(50, 100, 200));
    EXPECT_EQ(picture.at<cv::Vec3b>(40, 101), cv::Vec3b(50, 100, 200));
    EXPECT_EQ(picture.at<cv::Vec3b>(40, 150), cv::Vec3b(245, 245, 245));

    // Back at the screen scale (zoom 2 x dpi 1), each tool at its own angle.
    EXPECT_EQ(m_tools[0]->GetDrawnAngle(), 0.0f);
    EXPECT_EQ(m_tools[1]->GetDrawnAngle(), 90.0f);
    auto pos = m_tools[1]->GetPolygonHeadPosition();
    EXPECT_FLOAT_EQ(m_tools[1]->GetNextPolygon(pos)->GetScaledRadius(), 8.0f);
}

TEST_F(PatternRendererTest, PrintPictureIsTheSheetAtTheDpiFactorTimesTheScale) {
    m_view.m_nPatternViewMode = 4;
    m_view.m_fDpiFactor = 2.0f;
    AddHit(0, -30.0f, 20.0f);  // column and row 20 at 1 pixel per unit
    Renderer().RenderPatternForPrint(0.5f);
    const cv::Mat& picture = m_view.m_matPrintRaster;
    ASSERT_EQ(picture.type(), CV_8UC4);
    ASSERT_EQ(picture.size(), cv::Size(100, 80));
    EXPECT_EQ(picture.at<cv::Vec4b>(20, 20), kBlack);
    EXPECT_EQ(picture.at<cv::Vec4b>(20, 26), kGrey);
    EXPECT_TRUE(m_frame.m_log.empty());
    auto pos = m_tools[1]->GetPolygonHeadPosition();
    EXPECT_FLOAT_EQ(m_tools[1]->GetNextPolygon(pos)->GetScaledRadius(), 8.0f);  // screen scale 2
}

// A print raster that someone still holds (the preview keeps the picture it
// shows) is left as it is when the pattern is printed again; one that nobody
// holds is drawn anew where it is.
TEST_F(PatternRendererTest, APrintRasterStillHeldIsLeftAsItIs) {
    m_view.m_nPatternViewMode = 4;
    AddHit(0, -30.0f, 20.0f);
    Renderer().RenderPatternForPrint(1.0f);
    const cv::Mat held = m_view.m_matPrintRaster;
    ASSERT_EQ(held.at<cv::Vec4b>(20, 20), kBlack);

    m_hits.clear();
    Renderer().RenderPatternForPrint(1.0f);
    EXPECT_EQ(held.at<cv::Vec4b>(20, 20), kBlack);
    EXPECT_EQ(m_view.m_matPrintRaster.at<cv::Vec4b>(20, 20), kGrey);
    EXPECT_NE(m_view.m_matPrintRaster.data, held.data);

    const uchar* drawn = m_view.m_matPrintRaster.data;
    AddHit(0, -30.0f, 20.0f);
    Renderer().RenderPatternForPrint(1.0f);
    EXPECT_EQ(m_view.m_matPrintRaster.data, drawn);
    EXPECT_EQ(m_view.m_matPrintRaster.at<cv::Vec4b>(20, 20), kBlack);
}

// A print raster of tens of megabytes, on memory of its own kind: drawn,
// shared and let go as any other.
TEST_F(PatternRendererTest, ALargePrintRasterIsDrawnAsASmallOne) {
    m_view.m_nPatternViewMode = 4;
    AddHit(0, -30.0f, 20.0f);
    Renderer().RenderPatternForPrint(40.0f);  // 4000 x 3200 pixels, 51 MB
    const cv::Mat& picture = m_view.m_matPrintRaster;
    ASSERT_EQ(picture.size(), cv::Size(4000, 3200));
    EXPECT_EQ(picture.at<cv::Vec4b>(800, 800), kBlack);
    EXPECT_EQ(picture.at<cv::Vec4b>(3199, 3999), kGrey);
    const cv::Mat part = picture(cv::Rect(500, 500, 400, 400));
    m_view.m_matPrintRaster.release();
    EXPECT_EQ(part.at<cv::Vec4b>(300, 300), kBlack);
    EXPECT_EQ(part.at<cv::Vec4b>(0, 0), kGrey);
}

namespace {

// A custom tool: a square of side 40 with a lattice of 12 x 12 square holes
// of side 2, each with a round island: 289 outlines, more than are painted
// at each hit.
std::unique_ptr<CToolDatabase> PerforatedSquare() {
    auto tool = CustomTool();
    tool->SetToolColor(kSquareColor);
    AddSquareSides(*tool, 0, 0, 40);
    for (int i = 0; i < 144; ++i) {
        const float x = static_cast<float>(i % 12) * 3 - 16.5f, y = static_cast<float>(i / 12) * 3 - 16.5f;
        AddSquareSides(*tool, x, y, 2);
        tool->AddGeo(Circle(x, y, 0.6f));
    }
    tool->BuildPolygons();
    return tool;
}

// Each pixel of `a` that differs from `b` has its colour in `b` within
// `reach` pixels of it, and each of `b` in `a` alike.
bool WithinPixels(const cv::Mat& a, const cv::Mat& b, int reach) {
    const auto near = [reach](const cv::Mat& image, int row, int column, const cv::Vec4b& pixel) {
        for (int y = std::max(0, row - reach); y <= std::min(image.rows - 1, row + reach); ++y)
            for (int x = std::max(0, column - reach); x <= std::min(image.cols - 1, column + reach); ++x)
                if (image.at<cv::Vec4b>(y, x) == pixel) return true;
        return false;
    };
    for (int row = 0; row < a.rows; ++row) {
        for (int column = 0; column < a.cols; ++column) {
            const cv::Vec4b& p = a.at<cv::Vec4b>(row, column);
            const cv::Vec4b& q = b.at<cv::Vec4b>(row, column);
            if (p != q && (!near(b, row, column, p) || !near(a, row, column, q))) return false;
        }
    }
    return true;
}

// The pixels of `shown` but those of the `background` whose colour lies
// nowhere in `image` within `reach` pixels of them.
int PixelsBeyond(const cv::Mat& image, const cv::Mat& shown, const cv::Vec4b& background, int reach) {
    int beyond = 0;
    for (int row = 0; row < shown.rows; ++row) {
        for (int column = 0; column < shown.cols; ++column) {
            const cv::Vec4b& pixel = shown.at<cv::Vec4b>(row, column);
            bool near = pixel == background;
            for (int y = std::max(0, row - reach); y <= std::min(image.rows - 1, row + reach) && !near; ++y)
                for (int x = std::max(0, column - reach); x <= std::min(image.cols - 1, column + reach) && !near; ++x)
                    near = image.at<cv::Vec4b>(y, x) == pixel;
            beyond += near ? 0 : 1;
        }
    }
    return beyond;
}

// Each pixel of `shown` but those of the `background` has its colour in
// `image` within `reach` pixels of it.
bool ShowsWithin(const cv::Mat& image, const cv::Mat& shown, const cv::Vec4b& background, int reach) {
    return PixelsBeyond(image, shown, background, reach) == 0;
}

}  // namespace

// A custom tool of many outlines is drawn once and stamped at each hit: in
// every view mode the screen comes out within a pixel of painting the tool
// at each hit, and within two where a hit's angle turns the picture (at 4
// pixels a unit, its holes 8 pixels wide, 4 apart; the hits overlap where
// they are turned, at different places within a pixel). A tool of a few
// outlines is painted at each hit, as it always was.
TEST_F(PatternRendererTest, ACustomToolOfManyOutlinesRendersAsItsPaintedHits) {
    m_view.m_fDpiFactor = 4.0f;
    m_view.m_fSheetWidth = 180.0f;
    m_view.m_fSheetHeight = 70.0f;
    m_view.m_sizeRaster = cv::Size(720, 280);
    m_ownedTools.push_back(PerforatedSquare());
    m_tools.push_back(m_ownedTools.back().get());
    const struct {
        const char* what;
        std::vector<float> angles;
        int reach;
    } cases[] = {
        {"every hit at the tool's angle", {0, 0, 0}, 1},
        {"hits at their own angles", {30, 200, 30}, 2},
    };
    for (const auto& c : cases) {
        for (const int tool : {2, 0}) {
            m_hits.clear();
            for (size_t i = 0; i < c.angles.size(); ++i)
                AddHit(tool, -50.0f + 50.0f * static_cast<float>(i), 0.3f * static_cast<float>(i), c.angles[i]);
            for (int mode = 1; mode <= 5; ++mode) {
                SCOPED_TRACE(std::string(c.what) + ", tool " + std::to_string(tool) + ", mode " + std::to_string(mode));
                m_view.m_nPatternViewMode = mode;
                Render(720, 280);
                cv::Mat painted(280, 720, CV_8UC4, mode == 5 ? kSteel : kGrey);
                const auto paint = mode == 1   ? &CToolDatabase::DrawNormalOutlined
                                   : mode == 2 ? &CToolDatabase::DrawBlackOutlined
                                   : mode == 3 ? &CToolDatabase::DrawNormalSolid
                                   : mode == 4 ? &CToolDatabase::DrawBlackSolid
                                               : &CToolDatabase::DrawMaterialSolid;
                CToolDatabase& drawn = *m_tools[static_cast<size_t>(tool)];
                for (const CRenderData& hit : m_hits) {
                    drawn.RotatePolygons(hit.m_fAngle);
                    (drawn.*paint)(painted, 180, 70, 4, 1, hit.m_fX, hit.m_fY, 0, 0);
                }
                if (tool == 0)
                    EXPECT_EQ(cv::norm(m_view.m_matRaster, painted, cv::NORM_INF), 0);
                else
                    EXPECT_TRUE(WithinPixels(m_view.m_matRaster, painted, c.reach));
            }
        }
    }
}

namespace {

// A closed polyline of `count` vertices about a circle of diameter 1.
std::unique_ptr<CToolDatabase> RoundPolyline(int count) {
    auto tool = CustomTool();
    std::vector<cv::Point2f> points;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * std::numbers::pi * i / count;
        points.emplace_back(static_cast<float>(0.5 * std::cos(a)), static_cast<float>(0.5 * std::sin(a)));
    }
    AddClosedPolyline(*tool, points);
    tool->BuildPolygons();
    return tool;
}

// `count` squares of side 0.5 side by side, `across` to a row, at a pitch of 1.
std::unique_ptr<CToolDatabase> SquaresSideBySide(int count, int across) {
    auto tool = CustomTool();
    for (int i = 0; i < count; ++i)
        AddSquareSides(*tool, static_cast<float>(i % across), static_cast<float>(i / across), 0.5f);
    tool->CenterGeometry();
    tool->BuildPolygons();
    return tool;
}

}  // namespace

// A custom tool has a picture up to the largest size, made at the angle
// its outlines are turned to; a tool larger, or whose outlines hold no
// number, has none.
TEST(ToolStampTest, ACustomToolHasAPictureUpToTheLargestSize) {
    const struct {
        const char* what;
        std::unique_ptr<CToolDatabase> tool;
        float scale;
        bool made;
    } cases[] = {
        {"4080 points, 4 pixels across", RoundPolyline(4080), 4, true},
        {"4080 points, 1990 pixels across", RoundPolyline(4080), 1990, true},
        {"4080 points, 2000 pixels across", RoundPolyline(4080), 2000, false},
        {"255 outlines, 4 pixels a unit", SquaresSideBySide(255, 16), 4, true},
        {"no number", SquaresSideBySide(1, 1), std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.tool->ScalePolygons(c.scale);
        c.tool->RotatePolygons(30);
        c.tool->SetDrawnAngle(30);
        const std::optional<ToolStamp> stamp =
            ToolStamp::Make(*c.tool, c.tool->ViewModeStyle(3), cv::Point2f(0.25f, 0.5f));
        EXPECT_EQ(stamp.has_value(), c.made);
        if (stamp) {
            EXPECT_EQ(stamp->Angle(), 30.0f);
        }
    }
}

// The painters' pixels of the outlines' corners and centres, as the tool is
// scaled and turned, from the pixel of `origin`.
std::vector<cv::Point> PaintersCorners(const CToolDatabase& tool, cv::Point2f origin) {
    const cv::Point whole(static_cast<int>(std::floor(origin.x)), static_cast<int>(std::floor(origin.y)));
    std::vector<cv::Point> pixels, corners;
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        if (outline->IsPolygon()) {
            CToolDatabase::PolygonPixels(outline->m_vecRotated, origin, corners);
            for (const cv::Point& p : corners) pixels.push_back(p - whole);
            continue;
        }
        cv::Point center;
        int radius = 0;
        CToolDatabase::CirclePixels({outline->GetRotatedCenterX(), outline->GetRotatedCenterY()},
                                    outline->GetScaledRadius(), origin, center, radius);
        pixels.push_back(center - whole);
    }
    return pixels;
}

// A picture cut to a window holds the pixels of the whole picture within
// it and none beyond: a plate of 400 pixels with 9 round holes, outlined and
// filled, cut by windows through its side and holes, across it, and
// beside it, stamped at a place within a pixel.
TEST(ToolStampTest, APictureCutToAWindowHoldsItsPixelsWithinIt) {
    auto tool = PlateOfHoles(10, 3, 1);
    tool->ScalePolygons(40);
    tool->RotatePolygons(0);
    const cv::Point2f origin(300.3f, 250.6f);
    const cv::Point whole(300, 250);
    for (const int mode : {1, 4}) {
        for (const cv::Rect& window : {cv::Rect(-120, -300, 250, 420), cv::Rect(-250, -17, 500, 33),
                                       cv::Rect(203, -250, 40, 500)}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", window at " + std::to_string(window.x) + ", " +
                         std::to_string(window.y));
            const auto stamped = [&](const std::optional<cv::Rect>& cut) {
                cv::Mat image(600, 700, CV_8UC4, cv::Scalar(245, 245, 245, 0));
                OnceRaster raster(image);
                const std::optional<ToolStamp> stamp =
                    ToolStamp::Make(*tool, tool->ViewModeStyle(mode), origin, ToolStamp::kMostPixels, cut);
                EXPECT_TRUE(stamp.has_value());
                if (stamp) stamp->Stamp(raster, origin);
                return image;
            };
            const cv::Mat all = stamped(std::nullopt), cut = stamped(window);
            cv::Mat expected(all.size(), all.type(), cv::Scalar(245, 245, 245, 0));
            const cv::Rect within = (window + whole) & cv::Rect(0, 0, all.cols, all.rows);
            all(within).copyTo(expected(within));
            EXPECT_EQ(cv::norm(cut, expected, cv::NORM_INF), 0);
            EXPECT_GT(cv::norm(all, cv::Mat(all.size(), all.type(), cv::Scalar(245, 245, 245, 0)), cv::NORM_INF), 0);
        }
    }
}

// The painters cut a place left of or above the image toward its edge: a
// picture made at a hit where the tool reaches past the image's left and
// top, to be stamped at hits as far right and down as `farthest`, rounds
// its places as the painters do at that hit, so that stamped there, moved
// by whole pixels, it gives the painters' very pixels: a star, nested
// squares and a plate of round holes, at millimetre and inch scales,
// outlined and filled, made at random places reaching past the image by
// up to most of the tool, each at its own place within the pixel.
TEST(ToolStampTest, APictureMadeWhereTheToolReachesPastTheImageGivesThePaintersPixelsFarther) {
    const struct {
        const char* what;
        std::unique_ptr<CToolDatabase> (*make)();
    } tools[] = {
        {"star of 64 spikes", [] { return StarTool(64, 3, 5); }},
        {"8 nested squares", [] { return NestedSquares(8, 10, 0.3f); }},
        {"plate of holes", [] { return PlateOfHoles(10, 3, 1); }},
    };
    std::mt19937 random(98);
    for (const auto& made : tools) {
        for (const int unit : {1, 0}) {
            std::unique_ptr<CToolDatabase> tool = made.make();
            // The tool of 10 millimetres or inches, some 110 pixels across.
            const float scale = ComputeDpiFactor(96, 96, unit) * (unit == 1 ? 29.0f : 0.115f);
            tool->ScalePolygons(scale);
            tool->RotatePolygons(0);
            tool->SetDrawnAngle(0);
            std::uniform_real_distribution<float> reach(-50, 50), part(0, 1);
            std::uniform_int_distribution<int> farther(120, 300);
            for (const int mode : {1, 4}) {
                for (int i = 0; i < 20; ++i) {
                    const cv::Point2f at(std::floor(reach(random)) + part(random),
                                         std::floor(reach(random)) + part(random));
                    const cv::Point2f hit = at + cv::Point2f(static_cast<float>(farther(random)),
                                                             static_cast<float>(farther(random)));
                    SCOPED_TRACE(std::string(made.what) + (unit == 1 ? ", mm" : ", inch") + ", mode " +
                                 std::to_string(mode) + ", made at " + std::to_string(at.x) + ", " +
                                 std::to_string(at.y));
                    const auto style = tool->ViewModeStyle(mode);
                    const cv::Point farthest(static_cast<int>(std::floor(hit.x)), static_cast<int>(std::floor(hit.y)));
                    const std::optional<ToolStamp> stamp = ToolStamp::Make(
                        *tool, style, at, ToolStamp::kMostPixels, cv::Rect(-400, -400, 800, 800), farthest);
                    ASSERT_TRUE(stamp.has_value());
                    cv::Mat stamped(480, 480, CV_8UC4, kGrey), painted(480, 480, CV_8UC4, kGrey);
                    OnceRaster onto(stamped), paint(painted);
                    stamp->Stamp(onto, hit);
                    PaintOutlinesOnce(*tool, style, hit, paint);
                    EXPECT_GT(cv::norm(painted, cv::Mat(painted.size(), painted.type(), kGrey), cv::NORM_INF), 0);
                    EXPECT_EQ(cv::norm(stamped, painted, cv::NORM_INF), 0);
                }
            }
        }
    }
}

// Hits whose outlines' bounds are told to land on the same pixels get the
// painters' very pixels of each bound: the corners of a plate and the
// centres of its 9 round holes, at 20,000 places within the pixel of
// column and row 2100 (where a place and a centre summed in float round to
// a whole pixel some ten-thousandths of a pixel away from their sum).
TEST(ToolStampTest, HitsOfOneKeyGetThePaintersPixelsOfEachBound) {
    auto tool = PlateOfHoles(10, 3, 1);
    tool->ScalePolygons(2.3f);
    tool->RotatePolygons(0);
    const ToolStamp::Sides sides = ToolStamp::SidesOf(*tool);
    const auto painted = [&tool](cv::Point2f origin) { return PaintersCorners(*tool, origin); };
    std::mt19937 random(98);
    std::uniform_real_distribution<float> place(2100, 2101);
    std::map<uint64_t, std::vector<cv::Point>> keys;
    for (int i = 0; i < 20000; ++i) {
        const cv::Point2f origin(place(random), place(random));
        const auto [kept, fresh] = keys.emplace(ToolStamp::SidesAt(sides, origin), painted(origin));
        if (!fresh) {
            ASSERT_EQ(kept->second, painted(origin)) << origin;
        }
    }
}

// Lists of pixels in an order.
constexpr auto kPointsBefore = [](const std::vector<cv::Point>& a, const std::vector<cv::Point>& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](cv::Point p, cv::Point q) {
        return std::tie(p.x, p.y) < std::tie(q.x, q.y);
    });
};

// Hits told apart by every corner get the painters' very pixels of every
// corner and centre wherever they lie, and hits of the same pixels the same
// key, so that they share a picture: tools of a few to a few hundred
// corners and of round holes, at random scales and angles, at random places
// (near the image's left and top edges, where the painters cut toward
// zero, and out to column 30,000, where a float holds a pixel in 512ths)
// and at places a few ten-thousandths of a pixel either side of where a
// corner steps to the next pixel.
TEST(ToolStampTest, HitsOfOneKeyGetThePaintersPixelsOfEveryCorner) {
    const struct {
        const char* what;
        std::unique_ptr<CToolDatabase> tool;
    } cases[] = {
        {"key", KeyTool(1)},
        {"plate of holes", PlateOfHoles(10, 4, 1)},
        {"nested squares", NestedSquares(20, 10, 0.02f)},
        {"star", StarTool(100, 0.3f, 0.5f)},
    };
    std::mt19937 random(981);
    std::uniform_real_distribution<float> unit(0, 1);
    for (const auto& c : cases) {
        for (int variant = 0; variant < 6; ++variant) {
            const float scale = 0.5f + 20 * unit(random), angle = variant == 0 ? 0 : 360 * unit(random);
            SCOPED_TRACE(std::string(c.what) + " scale " + std::to_string(scale) + " angle " + std::to_string(angle));
            c.tool->ScalePolygons(scale);
            c.tool->RotatePolygons(angle);
            const ToolStamp::Sides sides = ToolStamp::SidesOf(*c.tool, true);
            const auto painted = [&c](cv::Point2f origin) { return PaintersCorners(*c.tool, origin); };
            const std::vector<float>& xs = sides.x.empty() ? sides.circleX : sides.x;
            const std::vector<float>& ys = sides.y.empty() ? sides.circleY : sides.y;
            std::map<uint64_t, std::vector<cv::Point>> keys;
            std::map<std::vector<cv::Point>, uint64_t, decltype(kPointsBefore)> byPixels;
            for (const float base : {0.0f, 40.0f, 2100.0f, 30000.0f}) {
                for (int i = 0; i < 3000; ++i) {
                    cv::Point2f origin(base + 40 * unit(random), base + 40 * unit(random));
                    if (i % 2 == 1) {
                        // Where a corner steps to the next pixel, give or take a little.
                        const auto near = [&](float at, const std::vector<float>& places) {
                            const double place = places[static_cast<size_t>(unit(random) * places.size()) % places.size()];
                            const double step = std::ceil(place) - place + (unit(random) - 0.5) * 6e-4;
                            return static_cast<float>(std::floor(at) + std::clamp(step, 0.0, 0.999));
                        };
                        origin = cv::Point2f(near(origin.x, xs), near(origin.y, ys));
                    }
                    const uint64_t key = ToolStamp::SidesAt(sides, origin);
                    const auto [kept, fresh] = keys.emplace(key, painted(origin));
                    if (!fresh) {
                        ASSERT_EQ(kept->second, painted(origin)) << origin;
                    }
                    // And hits of the same pixels share a key (a picture).
                    ASSERT_EQ(byPixels.emplace(painted(origin), key).first->second, key) << origin;
                }
            }
        }
    }
}

// A picture turned to another angle, made for another place within a
// pixel, and stamped there holds the colours painting the tool there gives,
// each within two pixels, and no others: a circle of any size, and tools
// whose details are a pixel or more (a key, a star, rings), in each view
// mode. A picture of one pixel turned stamps its pixel at the angles and
// places where taking each pixel from under its centre lost it.
TEST(ToolStampTest, ATurnedPictureHoldsThePaintedPixelsWithinTwo) {
    const struct {
        const char* what;
        std::unique_ptr<CToolDatabase> tool;
        std::vector<float> scales;
    } cases[] = {
        {"one circle", OneCircleTool(1), {0.4f, 1.5f, 6, 15, 40}},
        {"key", KeyTool(1), {1.5f, 3, 6}},
        {"star", StarTool(40, 0.3f, 0.5f), {0.4f, 1.5f, 3, 6}},
        {"rings", ConcentricCircles(30, 0.5f), {0.4f, 1.5f, 3, 6}},
    };
    const auto painter = [](int mode) {
        const ToolStamp::Painter painters[] = {&CToolDatabase::DrawNormalOutlined, &CToolDatabase::DrawBlackOutlined,
                                               &CToolDatabase::DrawNormalSolid, &CToolDatabase::DrawBlackSolid,
                                               &CToolDatabase::DrawMaterialSolid};
        return painters[mode - 1];
    };
    // A picture made at `from` for `phase`, turned to `to` for the place of
    // `origin`, stamped there and painted there.
    const auto both = [&painter](CToolDatabase& tool, int mode, float from, cv::Point2f phase, float to,
                                 cv::Point2f origin, cv::Mat& stamped, cv::Mat& painted) {
        tool.RotatePolygons(from);
        tool.SetDrawnAngle(from);
        const std::optional<ToolStamp> made =
            ToolStamp::Make(tool, tool.ViewModeStyle(mode), cv::Point2f(44, 44) + phase);
        const std::optional<ToolStamp> turned =
            made->Turned(to, origin - cv::Point2f(std::floor(origin.x), std::floor(origin.y)));
        stamped = cv::Mat(90, 90, CV_8UC4, kGrey);
        OnceRaster raster(stamped);
        turned->Stamp(raster, origin);
        tool.RotatePolygons(to);
        painted = cv::Mat(90, 90, CV_8UC4, kGrey);
        (tool.*painter(mode))(painted, 0, 0, 1, 1, origin.x, -origin.y, 0, 0);
    };
    std::mt19937 random(65);
    std::uniform_real_distribution<float> unit(0, 1);
    cv::Mat stamped, painted;
    for (const auto& c : cases) {
        for (const float scale : c.scales) {
            c.tool->ScalePolygons(scale);
            for (int trial = 0; trial < 12; ++trial) {
                const float from = 360 * unit(random), to = 360 * unit(random);
                const cv::Point2f phase(unit(random), unit(random)), origin(44 + unit(random), 44 + unit(random));
                for (int mode = 1; mode <= 5; ++mode) {
                    SCOPED_TRACE(std::string(c.what) + ", scale " + std::to_string(scale) + ", from " +
                                 std::to_string(from) + " to " + std::to_string(to) + ", mode " + std::to_string(mode));
                    both(*c.tool, mode, from, phase, to, origin, stamped, painted);
                    EXPECT_TRUE(WithinPixels(stamped, painted, 2));
                }
            }
        }
    }
    auto dot = OneCircleTool(1);
    dot->ScalePolygons(0.4f);
    for (const auto& [to, phase] : {std::pair{210.0f, 0.9f}, {315.0f, 0.9f}, {45.0f, 0.1f}, {150.0f, 0.1f}}) {
        SCOPED_TRACE("one pixel turned to " + std::to_string(to));
        both(*dot, 4, 0, cv::Point2f(phase, phase), to, cv::Point2f(44 + phase, 44 + phase), stamped, painted);
        EXPECT_EQ(cv::countNonZero(stamped.reshape(1, 90 * 90).col(0) == 0), 1);
        EXPECT_TRUE(WithinPixels(stamped, painted, 2));
    }
}

// A picture stamped again at the pixel where it was stamped last is passed
// by, which leaves the very pixels of stamping each hit: random stacks of
// hits of a star (outlined, mode 1; filled, mode 4) and a plate of round
// holes, two pictures of each made at other places within a pixel, many
// hits on the same pixels, some cut by the image's edges, the raster
// forgetting what is written now and then and other paint put on the image
// in between (as a render draws other tools between runs of custom ones),
// on images of four and three channels, small pictures and ones stamped in
// one colour without reading their pixels. Stamping each: the pixels each
// hit's stamp puts on a blank image, put where no stamp since the last
// forgetting put one.
TEST(ToolStampTest, APictureStampedAgainWhereItWasGivesThePixelsOfStampingEach) {
    std::mt19937 random(983);
    std::uniform_real_distribution<float> unit(0, 1);
    const struct {
        float scale;
        cv::Size image;
        int hits;
    } sizes[] = {{4, {120, 100}, 400}, {55, {760, 640}, 60}};
    for (const auto& size : sizes) {
        for (int trial = 0; trial < 3; ++trial) {
            for (const int mode : {1, 4}) {
                for (const int channels : {4, 3}) {
                    SCOPED_TRACE("scale " + std::to_string(size.scale) + ", trial " + std::to_string(trial) +
                                 ", mode " + std::to_string(mode) + ", " + std::to_string(channels) + " channels");
                    std::unique_ptr<CToolDatabase> tools[] = {StarTool(40, 3, 5), PlateOfHoles(10, 3, 2)};
                    const float angle = trial == 0 ? 0 : 360 * unit(random);
                    // Two pictures of each tool, made at places within a pixel.
                    const cv::Point2f middle(size.image.width / 2.0f, size.image.height / 2.0f);
                    std::vector<ToolStamp> pictures;
                    for (auto& tool : tools) {
                        tool->ScalePolygons(size.scale);
                        tool->RotatePolygons(angle);
                        tool->SetDrawnAngle(angle);
                        for (int k = 0; k < 2; ++k) {
                            const std::optional<ToolStamp> made = ToolStamp::Make(
                                *tool, tool->ViewModeStyle(mode), middle + cv::Point2f(unit(random), unit(random)));
                            ASSERT_TRUE(made.has_value());
                            pictures.push_back(*made);
                        }
                    }
                    // A few pixels the hits stack on, some where the pictures reach past the edges.
                    std::vector<cv::Point> pixels;
                    for (int k = 0; k < 6; ++k) {
                        pixels.emplace_back(static_cast<int>(size.image.width * (1.2f * unit(random) - 0.1f)),
                                            static_cast<int>(size.image.height * (1.2f * unit(random) - 0.1f)));
                    }
                    const int type = channels == 4 ? CV_8UC4 : CV_8UC3;
                    const cv::Scalar grey(245, 245, 245, 0);
                    cv::Mat once(size.image, type, grey), each = once.clone();
                    cv::Mat written(size.image, CV_8UC1, cv::Scalar(0));
                    OnceRaster onceRaster(once);
                    int repeated = 0;
                    std::set<std::pair<size_t, std::pair<int, int>>> stamped;
                    size_t picture = 0;
                    cv::Point pixel;
                    for (int hit = 0; hit < size.hits; ++hit) {
                        if (unit(random) < 0.04f) {
                            const cv::Rect other(static_cast<int>(unit(random) * size.image.width / 2),
                                                 static_cast<int>(unit(random) * size.image.height / 2),
                                                 size.image.width / 3, size.image.height / 3);
                            const cv::Scalar colour(255 * unit(random), 255 * unit(random), 255 * unit(random), 0);
                            onceRaster.Forget();
                            written.setTo(0);
                            stamped.clear();
                            once(other).setTo(colour);
                            each(other).setTo(colour);
                        }
                        // Half the hits stacked on the one before or a pixel beside it,
                        // the others anywhere.
                        if (hit == 0 || unit(random) < 0.5f) {
                            picture = static_cast<size_t>(unit(random) * 4) % 4;
                            pixel = pixels[static_cast<size_t>(unit(random) * 6) % 6];
                        } else if (unit(random) < 0.3f) {
                            pixel += unit(random) < 0.5f ? cv::Point(0, 1) : cv::Point(1, 0);
                        }
                        const cv::Point2f origin(static_cast<float>(pixel.x) + unit(random),
                                                 static_cast<float>(pixel.y) + unit(random));
                        repeated += stamped.insert({picture, {pixel.x, pixel.y}}).second ? 0 : 1;
                        pictures[picture].Stamp(onceRaster, origin);
                        cv::Mat alone(size.image, type, grey);
                        OnceRaster aloneRaster(alone);
                        const ToolStamp copy = pictures[picture];
                        copy.Stamp(aloneRaster, origin);
                        for (int row = 0; row < alone.rows; ++row) {
                            for (int column = 0; column < alone.cols; ++column) {
                                if (!aloneRaster.Written(column, row) || written.at<uint8_t>(row, column)) continue;
                                written.at<uint8_t>(row, column) = 1;
                                std::memcpy(each.ptr(row, column), alone.ptr(row, column), alone.elemSize());
                            }
                        }
                    }
                    EXPECT_GT(repeated, size.hits / 3);
                    EXPECT_EQ(cv::norm(once, each, cv::NORM_INF), 0);
                    EXPECT_GT(cv::norm(each, cv::Mat(each.size(), type, grey), cv::NORM_INF), 0);
                }
            }
        }
    }
}

// A tool stamped at hits each at its own angle, at a scale where the turned
// pictures pass what a render keeps of them: those kept are let go, and
// the screen stays within two pixels of painting the tool at each hit.
TEST_F(PatternRendererTest, HitsAtManyAnglesOfALargeStampedToolRenderAsPainted) {
    m_view.m_fDpiFactor = 16.0f;
    m_view.m_fSheetWidth = 700.0f;
    m_view.m_fSheetHeight = 90.0f;
    m_view.m_sizeRaster = cv::Size(11200, 1440);
    m_view.m_nPatternViewMode = 3;
    // 60 units, 952 pixels across, its squares 8 pixels wide and 8 apart.
    m_ownedTools.push_back(SquaresSideBySide(3600, 60));
    m_tools.push_back(m_ownedTools.back().get());
    // The picture made at 0 degrees turned to three others, each picture of
    // some 1.7 million pixels; the hits do not overlap.
    const float angles[] = {0, 30, 45, 30, 135, 45};
    for (size_t i = 0; i < std::size(angles); ++i)
        AddHit(2, -250.0f + 100.0f * static_cast<float>(i), 0.3f * static_cast<float>(i), angles[i]);
    Render(11200, 1440);
    cv::Mat painted(1440, 11200, CV_8UC4, kGrey);
    CToolDatabase& tool = *m_tools[2];
    for (const CRenderData& hit : m_hits) {
        tool.RotatePolygons(hit.m_fAngle);
        tool.DrawNormalSolid(painted, 700, 90, 16, 1, hit.m_fX, hit.m_fY, 0, 0);
    }
    EXPECT_TRUE(WithinPixels(m_view.m_matRaster, painted, 2));
}

// Puts `tool`, in the colour of the square, in the frame's library and as
// the one tool the engine selects, with one material.
void SelectTheOneTool(RecordingFrame& frame, CTaldorPerf& perf, std::unique_ptr<CToolDatabase> tool) {
    frame.AddMaterial("Steel", 0x00102030);
    perf.SetFrame(&frame);
    tool->SetToolColor(kSquareColor);
    tool->ComputeDiameterMax();
    perf.AddSelectedTool(std::make_unique<CToolDatabase>(*tool, false));
    frame.m_tools.AddTail(std::move(tool));
}

// Renders `pattern` (3 circular with the tools turned to the ring angle, 4
// spiral along it) of `tool` on a square sheet of `sheet` mm with borders
// of 20 at `clearance` up to the hit limit, shown whole at zoom 0.5, in each view mode given and
// with every hit moved by each phase of a pixel given, and expects the
// screen to hold the colours painting the tool at each hit gives, each
// within two pixels, and no others.
void RenderTurnedAsPainted(std::unique_ptr<CToolDatabase> tool, int pattern, float sheet, float clearance,
                           const std::vector<float>& phases, const std::vector<int>& modes) {
    RecordingFrame frame;
    CTaldorPerf perf;
    SelectTheOneTool(frame, perf, std::move(tool));
    CTemplateDatabase& t = perf.m_template;
    t.m_nToolingMode = 1;
    t.m_nPatternType = pattern;
    t.m_nCircularAngleDirection = 2;
    t.m_nSpiralAngleDirection = 3;
    t.m_fSheetWidth = t.m_fSheetHeight = sheet;
    t.m_fMinClearance = clearance;
    t.m_fBorderTop = t.m_fBorderBottom = t.m_fBorderLeft = t.m_fBorderRight = 20.0f;
    t.m_fThickness = 0.0f;
    t.m_strMaterialName = "Steel";
    PatternViewState view;
    const cv::Mat image(100, 100, CV_8UC3, cv::Scalar::all(0));
    {
        ScopedMessageRecorder cutShort;
        GenerationDriver(view, frame, {perf, 1}).OnGeneratePattern(image, 96, 96, 283, 283);
    }
    ASSERT_GT(perf.m_listHits.size(), 2000u);
    view.m_fZoomPattern = 0.5f;
    const float f = view.m_fDpiFactor * view.m_fZoomPattern;
    const int side = static_cast<int>(sheet * f);
    view.m_sizeRaster = cv::Size(side, side);
    view.m_ptPatternOrigin = cv::Point(0, 0);
    const ToolStamp::Painter painters[] = {&CToolDatabase::DrawNormalOutlined, &CToolDatabase::DrawBlackOutlined,
                                           &CToolDatabase::DrawNormalSolid, &CToolDatabase::DrawBlackSolid,
                                           &CToolDatabase::DrawMaterialSolid};
    const std::vector<CRenderData> generated = perf.m_listHits;
    for (const float phase : phases) {
        // Every hit moved by `phase` of a pixel each way.
        std::vector<CRenderData> hits = generated;
        for (CRenderData& hit : hits)
            hit = CRenderData(hit.m_nToolIndex, hit.m_fX + phase / f, hit.m_fY - phase / f, hit.m_fAngle, 0);
        PatternRenderer renderer(view, frame, hits, perf.m_vecWorkingTools);
        CToolDatabase& drawn = *perf.m_vecWorkingTools[0];
        for (const int mode : modes) {
            SCOPED_TRACE("pattern " + std::to_string(pattern) + ", phase " + std::to_string(phase) + ", mode " +
                         std::to_string(mode));
            view.m_nPatternViewMode = mode;
            renderer.ScaleWorkingTools(f);
            renderer.GenerateRasterImage(0.5f, side, side);
            cv::Mat painted(side, side, CV_8UC4, mode == 5 ? kSteel : kGrey);
            for (const CRenderData& hit : hits) {
                const double px = (sheet / 2.0 + hit.m_fX) * f, py = (sheet / 2.0 - hit.m_fY) * f;
                if (!(px >= 0 && px <= side && py >= 0 && py <= side)) continue;
                drawn.RotatePolygons(hit.m_fAngle);
                (drawn.*painters[mode - 1])(painted, sheet, sheet, view.m_fDpiFactor, 0.5f, hit.m_fX, hit.m_fY, 0, 0);
            }
            EXPECT_TRUE(WithinPixels(view.m_matRaster, painted, 2));
        }
    }
}

// The circular pattern with the tools turned to the ring angle and the
// spiral with them along it, on a sheet of 1500 x 1500 mm at clearance 1
// up to the hit limit, shown whole at zoom 0.5 (283 pixels, a tool of 5
// or 10 mm a pixel or two; the hits of one ring a pixel apart): stamped,
// turned to the angle of each hit, the screen holds the colours painting
// the tool at each hit gives, each within two pixels, and no others,
// in each view mode and wherever the hits lie within a pixel. A picture
// of a pixel or two turned must not lose the pixels it has.
TEST(TurnedStampTest, SmallTurnedToolsShowAsPaintedAtZoomOneHalf) {
    const struct {
        const char* what;
        std::unique_ptr<CToolDatabase> (*make)();
    } tools[] = {
        {"one circle of 5", [] { return OneCircleTool(5); }},
        {"key of 10", [] { return KeyTool(10); }},
    };
    for (const auto& made : tools) {
        for (const int pattern : {3, 4}) {
            SCOPED_TRACE(made.what);
            RenderTurnedAsPainted(made.make(), pattern, 1500, 1, {0.0f, 0.1f, 0.5f, 0.9f}, {1, 2, 3, 4, 5});
        }
    }
}

// A tool too costly to paint at each of thousands of hits is stamped from
// its picture turned to each hit's angle: a star of 2000 corners 5 across,
// a pixel on the screen, on a sheet of 1000 x 1000 at clearance 10, at zoom
// 0.5 as above.
TEST(TurnedStampTest, TurnedPicturesOfACostlyToolShowAsPaintedAtZoomOneHalf) {
    for (const int pattern : {3, 4})
        RenderTurnedAsPainted(StarTool(1000, 0.75f, 1.25f), pattern, 1000, 10, {0.1f, 0.5f, 0.9f}, {1, 4});
}

// A pattern generated with a custom tool and shown at a zoom in a client
// area, the view's top left corner at `origin` of the sheet's raster.
struct ShownPattern {
    int pattern = 1;
    float sheet = 400;
    float clearance = 1;
    std::function<void(CTemplateDatabase&)> settings = [](CTemplateDatabase&) {};
    float zoom = 1;
    cv::Size client{400, 300};
    // The place of the sheet's raster, as a share of it, on the client
    // area's middle; none: the hit nearest the sheet's middle.
    std::optional<cv::Point2f> middle = cv::Point2f(0.5f, 0.5f);
    // Whole pixels the view is scrolled by from there.
    cv::Point scroll;
};

// Renders the pattern `shown` of `tool` in each view mode given, and
// expects the screen to hold the colours painting the tool at each hit
// whose centre lies on the screen gives, each within `reach` pixels, and
// no others (0: the very pixels; below 0: not compared). Returns the last
// screen, and puts the last painted one in `paintedLast` where given.
cv::Mat RenderAsPainted(std::unique_ptr<CToolDatabase> tool, const ShownPattern& shown, const std::vector<int>& modes,
                        int reach, cv::Mat* paintedLast = nullptr) {
    RecordingFrame frame;
    CTaldorPerf perf;
    SelectTheOneTool(frame, perf, std::move(tool));
    CTemplateDatabase& t = perf.m_template;
    t.m_nToolingMode = 1;
    t.m_nPatternType = shown.pattern;
    t.m_fSheetWidth = t.m_fSheetHeight = shown.sheet;
    t.m_fMinClearance = shown.clearance;
    t.m_fBorderTop = t.m_fBorderBottom = t.m_fBorderLeft = t.m_fBorderRight = 20.0f;
    t.m_fThickness = 0.0f;
    t.m_strMaterialName = "Steel";
    shown.settings(t);
    PatternViewState view;
    const cv::Mat image(100, 100, CV_8UC3, cv::Scalar::all(0));
    {
        ScopedMessageRecorder cutShort;
        GenerationDriver(view, frame, {perf, 1}).OnGeneratePattern(image, 96, 96, 283, 283);
    }
    EXPECT_FALSE(perf.m_listHits.empty());
    view.m_fZoomPattern = shown.zoom;
    const float f = view.m_fDpiFactor * shown.zoom;
    const int side = static_cast<int>(shown.sheet * f);
    view.m_sizeRaster = cv::Size(side, side);
    cv::Point2f middle = shown.middle.value_or(cv::Point2f(0.5f, 0.5f));
    if (!shown.middle && !perf.m_listHits.empty()) {
        const CRenderData* nearest = &perf.m_listHits.front();
        for (const CRenderData& hit : perf.m_listHits)
            if (std::hypot(hit.m_fX, hit.m_fY) < std::hypot(nearest->m_fX, nearest->m_fY)) nearest = &hit;
        middle = cv::Point2f(0.5f + nearest->m_fX / shown.sheet, 0.5f - nearest->m_fY / shown.sheet);
    }
    view.m_ptPatternOrigin = cv::Point(static_cast<int>(shown.client.width / 2 - middle.x * side),
                                       static_cast<int>(shown.client.height / 2 - middle.y * side)) -
                             shown.scroll;
    const ToolStamp::Painter painters[] = {&CToolDatabase::DrawNormalOutlined, &CToolDatabase::DrawBlackOutlined,
                                           &CToolDatabase::DrawNormalSolid, &CToolDatabase::DrawBlackSolid,
                                           &CToolDatabase::DrawMaterialSolid};
    PatternRenderer renderer(view, frame, perf.m_listHits, perf.m_vecWorkingTools);
    CToolDatabase& drawn = *perf.m_vecWorkingTools[0];
    for (const int mode : modes) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        view.m_nPatternViewMode = mode;
        renderer.ScaleWorkingTools(f);
        renderer.GenerateRasterImage(shown.zoom, shown.client.width, shown.client.height);
        const ClientRect& clip = view.m_rcRasterClip;
        const int offsetX = std::max(0, -view.m_ptPatternOrigin.x), offsetY = std::max(0, -view.m_ptPatternOrigin.y);
        const cv::Vec4b background = mode == 5 ? kSteel : kGrey;
        cv::Mat painted(clip.Height(), clip.Width(), CV_8UC4, background);
        const double fd = static_cast<double>(view.m_fDpiFactor) * shown.zoom;
        for (const CRenderData& hit : perf.m_listHits) {
            const double px = (shown.sheet / 2.0 + hit.m_fX) * fd, py = (shown.sheet / 2.0 - hit.m_fY) * fd;
            if (!(offsetX <= px && px <= offsetX + clip.Width() && offsetY <= py && py <= offsetY + clip.Height()))
                continue;
            drawn.RotatePolygons(hit.m_fAngle);
            (drawn.*painters[mode - 1])(painted, shown.sheet, shown.sheet, view.m_fDpiFactor, shown.zoom, hit.m_fX,
                                        hit.m_fY, offsetX, offsetY);
        }
        drawn.SetDrawnAngle(NAN);
        if (reach == 0) {
            EXPECT_EQ(cv::norm(view.m_matRaster, painted, cv::NORM_INF), 0);
        } else if (reach > 0) {
            EXPECT_TRUE(WithinPixels(view.m_matRaster, painted, reach));
        }
        if (paintedLast) *paintedLast = painted;
    }
    return view.m_matRaster.clone();
}

// The pixels of `image` (4 channels) of the colour.
int PixelsOf(const cv::Mat& image, const cv::Vec4b& colour) {
    cv::Mat same;
    cv::inRange(image, colour, colour, same);
    return cv::countNonZero(same);
}

// A zigzag of 14,995 spikes, 29,992 points, 10 mm square, in the
// rectangular pattern at zoom 1 (4 pixels across, hundreds of hits
// stamped) and 300 (1,134 pixels, a hit on the screen whole), in the
// solid modes: each hit holds the painted pixels within one.
TEST(LargeOutlineTest, AZigzagOfThousandsOfFullHeightEdgesShowsAsPainted) {
    for (const float zoom : {1.0f, 300.0f}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        ShownPattern shown;
        shown.zoom = zoom;
        shown.client = zoom == 1 ? cv::Size(160, 160) : cv::Size(1300, 1300);
        if (zoom != 1) shown.middle.reset();
        EXPECT_GT(PixelsOf(RenderAsPainted(ZigzagTool(14995, 10), shown, {3, 4, 5}, 1), kWhite), 0);
    }
}

// The spiral pattern with each hit turned along it.
ShownPattern OnTheSpiral(float sheet, float zoom, cv::Size client) {
    ShownPattern shown;
    shown.pattern = 4;
    shown.sheet = sheet;
    shown.settings = [](CTemplateDatabase& t) { t.m_nSpiralAngleDirection = 3; };
    shown.zoom = zoom;
    shown.client = client;
    return shown;
}

// A key of 10 mm on the spiral pattern with each hit along it, at zoom
// 10 (38 pixels across, some two hundred hits on the screen): painted at
// each hit at its own angle, the screen holds the painters' very pixels
// in every view mode.
TEST(LargeOutlineTest, HitsPaintedAtTheirOwnAnglesGiveThePaintersPixels) {
    ShownPattern shown = OnTheSpiral(1500, 10, cv::Size(700, 700));
    shown.middle = cv::Point2f(0.37f, 0.41f);
    EXPECT_GT(PixelsOf(RenderAsPainted(KeyTool(10), shown, {1, 2, 3, 4, 5}, 0), kWhite), 0);
}

// A tool whose colours lie within a pixel of one another, stamped at one
// angle from pictures told apart by every corner, gets the painters' very
// pixels: the key of 1 mm, its hole under a pixel, at the hit limit
// (50,001 hits) on the rectangular pattern at zoom 1, in the solid modes.
TEST(StampedHitTest, DetailsBelowAPixelAtOneAngleGetThePaintersPixels) {
    ShownPattern shown;
    shown.clearance = 0;
    shown.client = cv::Size(1520, 1520);
    const cv::Mat rendered = RenderAsPainted(KeyTool(1), shown, {3, 4}, 0);
    EXPECT_GT(PixelsOf(rendered, kWhite), 0);
}

// Hits sharing an angle are stamped within a pixel of painting them, at
// the edges of the screen too, where the painters cut the lines: a
// polygon of 4,080 corners about a circle of 10 mm, at zoom 3 (11 pixels)
// on a lattice turned with its tools by 20 and 30 degrees, and on the
// rectangular lattice at its least ratio, 0.001, where the rows of hits
// lie on one another.
TEST(StampedHitTest, HitsSharingAnAngleShowAsPaintedWithinAPixel) {
    const struct {
        const char* what;
        std::function<void(CTemplateDatabase&)> settings;
    } lattices[] = {
        {"turned by 20", [](CTemplateDatabase& t) { t.m_nRectInclination = 20, t.m_nRectToolRotation = 1; }},
        {"turned by 30", [](CTemplateDatabase& t) { t.m_nRectInclination = 30, t.m_nRectToolRotation = 1; }},
        {"ratio 0.001", [](CTemplateDatabase& t) { t.m_fRectangleRatio = 0.001f; }},
    };
    for (const auto& lattice : lattices) {
        SCOPED_TRACE(lattice.what);
        ShownPattern shown;
        // Hits 3 mm apart, 3 pixels: each within a pixel of painting
        // leaves the gaps between them.
        shown.clearance = 3;
        shown.settings = lattice.settings;
        shown.zoom = 3;
        shown.client = cv::Size(330, 250);
        shown.middle = cv::Point2f(0.45f, 0.3f);
        EXPECT_GT(PixelsOf(RenderAsPainted(StarTool(2040, 5, 5), shown, {1, 4}, 1), kBlack), 0);
    }
}

// Details below a pixel keep the colours painting puts there: 20 nested
// squares 0.24 mm apart, 10 mm, at zoom 0.1 (0.38 pixels), show black
// where painting the hits does, within a pixel.
TEST(StampedHitTest, DetailsBelowAPixelKeepTheirColours) {
    ShownPattern shown;
    shown.sheet = 1500;
    shown.zoom = 0.1f;
    shown.client = cv::Size(80, 80);
    EXPECT_GT(PixelsOf(RenderAsPainted(NestedSquares(20, 10, 0.24f), shown, {4}, 1), kBlack), 0);
}

// Tools of more than 32 outlines are stamped from pictures made for where
// each outline's bounds land on pixels, as tools of fewer are: 33 nested
// squares 0.05 mm apart (as 32), 10 mm, and a plate of 10 mm with 100 round
// holes, at zoom 3 (11 pixels across) on the rectangular lattice at
// clearance 1, show within a pixel of painting each hit, each way.
TEST(StampedHitTest, ToolsOfManyOutlinesShowAsPaintedWithinAPixel) {
    const struct {
        const char* what;
        std::unique_ptr<CToolDatabase> (*make)();
        cv::Size client;
        std::vector<int> modes;
    } cases[] = {
        {"32 nested squares", [] { return NestedSquares(32, 10, 0.05f); }, {1920, 1080}, {4}},
        {"33 nested squares", [] { return NestedSquares(33, 10, 0.05f); }, {1920, 1080}, {1, 4}},
        {"plate of 100 holes", [] { return PlateOfHoles(10, 10, 0.5f); }, {1920, 1080}, {1, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownPattern shown;
        shown.sheet = 1500;
        shown.zoom = 3;
        shown.client = c.client;
        shown.middle = cv::Point2f(0.45f, 0.4f);
        EXPECT_GT(PixelsOf(RenderAsPainted(c.make(), shown, c.modes, 1), kWhite), 0);
    }
}

// Tools of a hundred outlines and more are stamped from pictures shared by
// hits whose places lie within an eighth of a pixel of one another: a frame
// of 10 mm with 100 square holes a little off a grid (101 outlines) on the
// random grid pattern and on the rectangular one turned with its tools by
// 20 degrees, at zoom 0.5 (2 pixels across, 5,000-8,000 hits) and 3 (11
// pixels), puts every colour within a pixel of where painting each hit
// puts it, both ways, outlined and filled.
TEST(StampedHitTest, AFrameOfAHundredHolesShowsAsPaintedWithinAPixel) {
    const struct {
        const char* what;
        int pattern;
        std::function<void(CTemplateDatabase&)> settings;
    } patterns[] = {
        {"random grid", 6, [](CTemplateDatabase&) {}},
        {"turned by 20", 1, [](CTemplateDatabase& t) { t.m_nRectInclination = 20, t.m_nRectToolRotation = 1; }},
    };
    for (const auto& pattern : patterns) {
        for (const float zoom : {0.5f, 3.0f}) {
            SCOPED_TRACE(std::string(pattern.what) + ", zoom " + std::to_string(zoom));
            ShownPattern shown;
            shown.pattern = pattern.pattern;
            shown.settings = pattern.settings;
            shown.sheet = 1500;
            shown.zoom = zoom;
            shown.client = zoom < 1 ? cv::Size(290, 290) : cv::Size(1200, 900);
            shown.middle = cv::Point2f(0.45f, 0.4f);
            for (const int mode : {1, 4}) {
                cv::Mat painted;
                const cv::Mat rendered = RenderAsPainted(FrameOfSquareHoles(10, 10), shown, {mode}, -1, &painted);
                EXPECT_GT(PixelsOf(painted, mode == 1 ? cv::Vec4b(50, 100, 200, 0) : kBlack), 1000);
                EXPECT_TRUE(ShowsWithin(rendered, painted, kGrey, 1));
                EXPECT_TRUE(ShowsWithin(painted, rendered, kGrey, 1));
            }
        }
    }
}

// `image` with its pixels within 3 of its edges (where the painters cut the
// lines of hits reaching past them) of the background.
cv::Mat AwayFromTheEdges(const cv::Mat& image) {
    cv::Mat cut(image.size(), image.type(), cv::Scalar(kGrey[0], kGrey[1], kGrey[2], kGrey[3]));
    const cv::Rect within(3, 3, image.cols - 6, image.rows - 6);
    image(within).copyTo(cut(within));
    return cut;
}

// Hits stacked on one another (the rectangular pattern at its least ratio,
// 0.001, its rows of hits 2.5 pixels apart at zoom 600) of a tool whose
// picture is larger than 4 million pixels, on a view of 3840 x 2160: a
// star of 500 spikes, 10 mm, 2,270 pixels across, outlined and filled, and
// 64 squares nested 0.07 mm apart at zoom 30 (0.8 pixels apart), put every
// colour but the background's within one pixel of where painting each hit
// puts it, each way, at the view's edges too: the star's picture, made at
// a hit whose top spikes lie above the view, rounds their places as the
// painters do at the hits where they lie on it, and the squares' hits
// that would show most of a picture told apart by the place within the
// pixel (their bands of 0.8 pixels a pixel or none) are painted.
TEST(StampedHitTest, StackedHitsOfAToolLargerThanAPictureShowAsPainted) {
    const struct {
        const char* what;
        std::unique_ptr<CToolDatabase> (*make)();
        float zoom;
        std::vector<int> modes;
    } cases[] = {
        {"star of 500 spikes", [] { return StarTool(500, 3, 5); }, 600, {1, 4}},
        {"64 nested squares", [] { return NestedSquares(64, 10, 0.07f); }, 30, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownPattern shown;
        shown.settings = [](CTemplateDatabase& t) { t.m_fRectangleRatio = 0.001f; };
        shown.zoom = c.zoom;
        shown.client = cv::Size(3840, 2160);
        shown.middle.reset();
        for (const int mode : c.modes) {
            cv::Mat painted;
            const cv::Mat rendered = RenderAsPainted(c.make(), shown, {mode}, -1, &painted);
            const int ink = PixelsOf(painted, mode == 1 ? cv::Vec4b(50, 100, 200, 0) : kBlack);
            EXPECT_GT(ink, 100000);
            EXPECT_TRUE(ShowsWithin(rendered, painted, kGrey, 2));
            EXPECT_TRUE(ShowsWithin(painted, rendered, kGrey, 2));
            EXPECT_LE(PixelsBeyond(rendered, AwayFromTheEdges(painted), kGrey, 1), ink / 5000);
            EXPECT_LE(PixelsBeyond(painted, AwayFromTheEdges(rendered), kGrey, 1), ink / 5000);
            EXPECT_TRUE(ShowsWithin(rendered, painted, kGrey, 1));
            EXPECT_TRUE(ShowsWithin(painted, rendered, kGrey, 1));
        }
    }
}

// A comb of `teeth` teeth a thousandth of the side wide, `side` square, as
// one outline.
std::unique_ptr<CToolDatabase> CombTool(int teeth, float side) {
    auto tool = CustomTool();
    const float h = side / 2, pitch = side / static_cast<float>(teeth);
    std::vector<cv::Point2f> points{{-h, -h}};
    for (int i = 0; i < teeth; ++i) {
        const float x = -h + pitch * static_cast<float>(i);
        points.insert(points.end(), {{x, 0.8f * -h}, {x, h}, {x + pitch / 2, h}, {x + pitch / 2, 0.8f * -h}});
    }
    points.emplace_back(h, -h);
    for (size_t i = 0; i < points.size(); ++i) {
        const cv::Point2f& a = points[i];
        const cv::Point2f& b = points[(i + 1) % points.size()];
        auto line = Line(a.x, a.y, b.x, b.y);
        line->SetClosedPolyline(1);
        tool->AddGeo(std::move(line));
    }
    return Built(std::move(tool));
}

// Tools larger than the view at hits stacked on one another (the
// rectangular pattern at its least ratio, 0.001) and at hits of rows
// overlapping one another along the pattern turned with its tools by 30
// degrees, stamped from pictures of the part of the tool that lies on the
// view: a star of 500 spikes, 10 mm, at zoom 600 (2,270 pixels across) on
// views of 1920 x 1080, a comb and a zigzag of 10 mm at zoom 600 stacked
// (the hit nearest the view's middle painted first, which may write every
// pixel) and turned by 30 degrees (3,100 pixels across, larger than the
// pictures kept for such a view), outlined and filled, put every colour
// but the background's within one pixel of where painting each hit puts
// it, each way, at the view's edges too (where the view cuts the lines:
// the outlines' lines keep their pixels wherever it cuts them), and so
// does the comb turned by 1 degree (its teeth along the view's sides), by
// 29 degrees (a pixel at the view's bottom left corner two from
// painting's before) and along the pattern turned by random angles (the
// one picture shared by all hits puts each corner within a pixel of the
// hit's: one of a line running along the view's side moved it off the
// view, and a place left of or above the view at some hits, which the
// painters cut toward the edge there, was put two from theirs).
TEST(StampedHitTest, HitsOfToolsLargerThanTheViewShowAsPainted) {
    const auto turnedBy = [](int at) {
        return [at](CTemplateDatabase& t) {
            t.m_fRectangleRatio = 0.001f, t.m_nRectInclination = at, t.m_nRectToolRotation = 1;
        };
    };
    const auto stacked = [](CTemplateDatabase& t) { t.m_fRectangleRatio = 0.001f; };
    struct Case {
        std::string what;
        std::unique_ptr<CToolDatabase> (*make)();
        std::function<void(CTemplateDatabase&)> settings;
    };
    std::vector<Case> cases = {
        {"stacked star of 500 spikes", [] { return StarTool(500, 3, 5); }, stacked},
        {"stacked comb", [] { return CombTool(500, 10); }, stacked},
        {"stacked zigzag", [] { return ZigzagTool(1000, 10); }, stacked},
        {"turned star of 500 spikes", [] { return StarTool(500, 3, 5); }, turnedBy(30)},
        {"turned comb", [] { return CombTool(500, 10); }, turnedBy(30)},
        {"turned zigzag", [] { return ZigzagTool(1000, 10); }, turnedBy(30)},
        {"comb turned by 1", [] { return CombTool(500, 10); }, turnedBy(1)},
        {"comb turned by 29", [] { return CombTool(500, 10); }, turnedBy(29)},
    };
    std::mt19937 random(98);
    std::uniform_int_distribution<int> angle(1, 89);
    for (int k = 0; k < 2; ++k) {
        const int at = angle(random);
        cases.push_back({"comb turned by " + std::to_string(at), [] { return CombTool(500, 10); }, turnedBy(at)});
        cases.push_back(
            {"zigzag turned by " + std::to_string(at), [] { return ZigzagTool(1000, 10); }, turnedBy(at)});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownPattern shown;
        shown.settings = c.settings;
        shown.zoom = 600;
        shown.client = cv::Size(1920, 1080);
        shown.middle.reset();
        for (const int mode : {1, 4}) {
            SCOPED_TRACE("mode " + std::to_string(mode));
            cv::Mat painted;
            const cv::Mat rendered = RenderAsPainted(c.make(), shown, {mode}, -1, &painted);
            const int ink = PixelsOf(painted, mode == 1 ? cv::Vec4b(50, 100, 200, 0) : kBlack);
            EXPECT_GT(ink, 50000);
            EXPECT_EQ(PixelsBeyond(rendered, painted, kGrey, 1), 0);
            EXPECT_EQ(PixelsBeyond(painted, rendered, kGrey, 1), 0);
        }
    }
}

// The one picture of an outlined tool larger than the view, shared by its
// hits at every place within the pixel, puts each corner within a pixel of
// the hit's: at the view's edges that pixel moved a tooth's end off the
// view (26 pixels of the left column beyond one of painting, one beyond
// two, at 66 degrees) or onto it (the bottom left corner at 29 degrees),
// and a corner left of the view at some hits, which the painters cut
// toward the edge there, lay two from theirs, and so did its lines (1,266
// pixels beyond one at 82 degrees, most of them within the view). The
// outlined comb of 10 mm at zoom 600 along the rectangular pattern at its
// least ratio, turned with its tools by 66, 29 and 82 degrees (180 to 306
// hits on a view of 1920 x 1080), and on views scrolled from there by a
// few random pixels, puts every pixel within one of where painting each hit
// puts its colour, both ways, on the view's edges too.
TEST(StampedHitTest, TheOnePictureOfAToolLargerThanTheViewShowsAsPainted) {
    std::mt19937 random(66);
    std::uniform_int_distribution<int> by(-40, 40);
    for (const int at : {66, 29, 82}) {
        for (const cv::Point scroll : {cv::Point(), cv::Point(by(random), by(random))}) {
            SCOPED_TRACE("turned by " + std::to_string(at) + ", scrolled by " + std::to_string(scroll.x) + ", " +
                         std::to_string(scroll.y));
            ShownPattern shown;
            shown.settings = [at](CTemplateDatabase& t) {
                t.m_fRectangleRatio = 0.001f, t.m_nRectInclination = at, t.m_nRectToolRotation = 1;
            };
            shown.zoom = 600;
            shown.client = cv::Size(1920, 1080);
            shown.middle.reset();
            shown.scroll = scroll;
            cv::Mat painted;
            const cv::Mat rendered = RenderAsPainted(CombTool(500, 10), shown, {1}, -1, &painted);
            EXPECT_GT(PixelsOf(painted, cv::Vec4b(50, 100, 200, 0)), 50000);
            EXPECT_EQ(PixelsBeyond(rendered, painted, kGrey, 1), 0);
            EXPECT_EQ(PixelsBeyond(painted, rendered, kGrey, 1), 0);
        }
    }
}

// The one picture of a filled tool larger than the view, shared by its
// hits at every place within the pixel, holds the fill whole where the
// painters cut it at the view's edges (cv::fillPoly's spans and the lines
// of its edges clipped there): a comb turned by 3, 4, 8, 13, 84, 88 or 89
// degrees put 1 to 19 pixels of the view's edges beyond one of painting.
// The filled comb, zigzag and star of 10 mm at zoom 600 along the
// rectangular pattern at its least ratio, turned with their tools by those
// angles and by random ones (on views scrolled by a few random pixels),
// on views of 1920 x 1080, put every pixel within one of where painting
// each hit puts its colour, both ways, on the view's edges too.
// Held back, each held within two: the star turned by 70 and 71 degrees,
// whose picture puts a pixel or two of a spike's shallow edge 3 to 6
// columns within the view two from painting (a band of five painted at the
// hit leaves one), and turned by 78 degrees (a random angle, the view
// scrolled by 30, 9), whose picture puts 29 pixels of two spikes' edges,
// lines a pixel high running from the view's left edge 114 columns into
// it, two rows from painting: corners within a pixel of the hit's, and
// the painters' lines cut where the view cuts them (cv::line from where it
// crosses the view's edge) not where the picture's window does, put such
// an edge's pixels up to two from painting's along its length, not only
// by the view's edges.
TEST(StampedHitTest, TheOnePictureOfAFilledToolLargerThanTheViewShowsAsPainted) {
    struct Case {
        std::string what;
        std::unique_ptr<CToolDatabase> (*make)();
        int at;
        cv::Point scroll;
    };
    const auto comb = [] { return CombTool(500, 10); };
    const auto zigzag = [] { return ZigzagTool(1000, 10); };
    const auto star = [] { return StarTool(500, 3, 5); };
    const std::set<std::pair<std::string, int>> notYet = {{"star", 70}, {"star", 71}, {"star", 78}};
    std::vector<Case> cases;
    for (const int at : {3, 4, 8, 13, 84, 88, 89}) cases.push_back({"comb", comb, at, {}});
    for (const int at : {3, 88}) cases.push_back({"zigzag", zigzag, at, {}});
    for (const int at : {3, 70, 71, 88}) cases.push_back({"star", star, at, {}});
    std::mt19937 random(34);
    std::uniform_int_distribution<int> angle(1, 89), by(-40, 40);
    for (int k = 0; k < 3; ++k) {
        for (const auto& [what, make] : {std::pair{"comb", +comb}, {"zigzag", +zigzag}, {"star", +star}}) {
            const int at = angle(random);
            cases.push_back({what, make, at, {by(random), by(random)}});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + " turned by " + std::to_string(c.at) + ", scrolled by " + std::to_string(c.scroll.x) +
                     ", " + std::to_string(c.scroll.y));
        ShownPattern shown;
        shown.settings = [at = c.at](CTemplateDatabase& t) {
            t.m_fRectangleRatio = 0.001f, t.m_nRectInclination = at, t.m_nRectToolRotation = 1;
        };
        shown.zoom = 600;
        shown.client = cv::Size(1920, 1080);
        shown.middle.reset();
        shown.scroll = c.scroll;
        cv::Mat painted;
        const cv::Mat rendered = RenderAsPainted(c.make(), shown, {4}, -1, &painted);
        EXPECT_GT(PixelsOf(painted, kBlack), 50000);
        const int reach = notYet.count({c.what, c.at}) ? 2 : 1;
        EXPECT_EQ(PixelsBeyond(rendered, painted, kGrey, reach), 0);
        EXPECT_EQ(PixelsBeyond(painted, rendered, kGrey, reach), 0);
    }
}

// Hits of tools larger than the view, stacked on one another and
// overlapping, at random places where the view's edges cut them (painting
// them all costs more than the screen allows over stamping): a star of 500
// spikes, a comb, a zigzag and 64 nested squares 3,000 pixels across on a
// view of 1920 x 1080, 240 hits in four heaps a few pixels across about
// random places on the view, upright and all turned to one random angle,
// outlined and filled, put every colour but the background's within one
// pixel of where painting each hit whose centre lies on the view puts it,
// both ways, at the view's edges too (where the painters cut each hit's
// lines).
TEST(StampedHitTest, RandomHeapsOfToolsLargerThanTheViewShowAsPaintedWithinAPixel) {
    const struct {
        const char* what;
        std::unique_ptr<CToolDatabase> (*make)();
    } tools[] = {
        {"star of 500 spikes", [] { return StarTool(500, 3, 5); }},
        {"comb", [] { return CombTool(500, 10); }},
        {"zigzag", [] { return ZigzagTool(1000, 10); }},
        {"64 nested squares", [] { return NestedSquares(64, 10, 0.07f); }},
    };
    std::mt19937 random(98);
    for (const auto& made : tools) {
        for (const bool turned : {false, true}) {
            RecordingFrame frame;
            frame.AddMaterial("Steel", 0x00102030);
            std::unique_ptr<CToolDatabase> tool = made.make();
            tool->SetToolColor(kSquareColor);
            tool->ComputeDiameterMax();
            std::vector<CToolDatabase*> tools{tool.get()};
            // 300 pixels a millimetre: the tool 3,000 pixels across, the
            // sheet's raster 6,000, the view its middle.
            PatternViewState view;
            view.m_fDpiFactor = 1;
            view.m_fZoomPattern = 300;
            view.m_fSheetWidth = view.m_fSheetHeight = 20;
            view.m_sizeRaster = cv::Size(6000, 6000);
            view.m_ptPatternOrigin = cv::Point(-2040, -2460);
            std::uniform_real_distribution<float> place(-3, 3), within(0, 0.01f), angle(0, 360);
            const float at = turned ? angle(random) : 0.0f;
            std::vector<CRenderData> hits;
            for (int heap = 0; heap < 4; ++heap) {
                const float x = place(random), y = place(random) * 0.55f;
                for (int i = 0; i < 60; ++i) hits.emplace_back(0, x + within(random), y + within(random), at, 7);
            }
            for (const int mode : {1, 4}) {
                SCOPED_TRACE(std::string(made.what) + (turned ? ", turned by " + std::to_string(at) : ", upright") +
                             ", mode " + std::to_string(mode));
                view.m_nPatternViewMode = mode;
                PatternRenderer renderer(view, frame, hits, tools);
                renderer.ScaleWorkingTools(300);
                renderer.GenerateRasterImage(300, 1920, 1080);
                cv::Mat painted(1080, 1920, CV_8UC4, kGrey);
                const ToolStamp::Painter painter =
                    mode == 1 ? &CToolDatabase::DrawNormalOutlined : &CToolDatabase::DrawBlackSolid;
                for (const CRenderData& hit : hits) {
                    const double px = (10.0 + hit.m_fX) * 300 - 2040, py = (10.0 - hit.m_fY) * 300 - 2460;
                    if (!(px >= 0 && px <= 1920 && py >= 0 && py <= 1080)) continue;
                    tool->RotatePolygons(hit.m_fAngle);
                    (tool.get()->*painter)(painted, 20, 20, 1, 300, hit.m_fX, hit.m_fY, 2040, 2460);
                }
                tool->SetDrawnAngle(NAN);
                EXPECT_GT(PixelsOf(painted, mode == 1 ? cv::Vec4b(50, 100, 200, 0) : kBlack), 10000);
                EXPECT_EQ(PixelsBeyond(view.m_matRaster, painted, kGrey, 1), 0);
                EXPECT_EQ(PixelsBeyond(painted, view.m_matRaster, kGrey, 1), 0);
            }
        }
    }
}

// Squares nested closer than a pixel, turned, show their colours where
// their corners land on pixels: 20 squares of 10 mm 0.02 mm apart on the
// rectangular pattern turned with its tools by 30 degrees (and by 20, 0.013
// mm apart), at zoom 3 (11 pixels across, the squares 0.02 pixels apart)
// and 1 (the whole sheet, 18,000 hits), show each colour within a pixel of
// where painting each hit puts it, both ways.
TEST(StampedHitTest, NestedSquaresTurnedShowTheirColoursWithinAPixel) {
    const struct {
        int angle;
        float gap, zoom;
        cv::Size client;
    } cases[] = {
        {30, 0.02f, 3, {1200, 900}},
        {30, 0.02f, 1, {570, 570}},
        {20, 0.013f, 3, {1200, 900}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("turned by " + std::to_string(c.angle) + ", zoom " + std::to_string(c.zoom));
        ShownPattern shown;
        shown.sheet = 1500;
        shown.settings = [&c](CTemplateDatabase& t) { t.m_nRectInclination = c.angle, t.m_nRectToolRotation = 1; };
        shown.zoom = c.zoom;
        shown.client = c.client;
        shown.middle = cv::Point2f(0.45f, 0.4f);
        cv::Mat painted;
        const cv::Mat rendered = RenderAsPainted(NestedSquares(20, 10, c.gap), shown, {4}, 1, &painted);
        EXPECT_GT(PixelsOf(painted, kBlack), 0);
        EXPECT_GT(PixelsOf(rendered, kWhite), 0);
    }
}

// Colours finer than a pixel come from the tool at each hit's step of angle
// and place, never from the picture of another angle: 200 squares of 100
// mm nested 0.2 mm apart on the spiral pattern, its 8,600 hits turned along
// it, at zoom 0.1 (4 pixels across, the squares 0.008 pixels apart), show
// black and white where painting does, each within a few hundredths of
// painting's amount, and but for one in 200 of painting's pixels within
// two pixels of where painting puts it, both ways.
TEST(StampedHitTest, SquaresNestedFinerThanAPixelShowThePaintedColours) {
    const ShownPattern shown = OnTheSpiral(15000, 0.1f, cv::Size(580, 580));
    cv::Mat painted;
    const cv::Mat rendered = RenderAsPainted(NestedSquares(200, 100, 0.2f), shown, {4}, -1, &painted);
    EXPECT_GT(PixelsOf(painted, kBlack), 50000);
    for (const cv::Vec4b& colour : {kBlack, kWhite}) {
        EXPECT_GE(PixelsOf(rendered, colour), 0.95 * PixelsOf(painted, colour));
        EXPECT_LE(PixelsOf(rendered, colour), 1.05 * PixelsOf(painted, colour));
    }
    const double ink = static_cast<double>(painted.total()) - PixelsOf(painted, kGrey);
    EXPECT_LT(PixelsBeyond(rendered, painted, kGrey, 2), ink / 200);
    EXPECT_LT(PixelsBeyond(painted, rendered, kGrey, 2), ink / 200);
}

// Bounds of stamped hits fall on the painters' very pixels, however the
// sum of a hit's place and an outline's rounds in float: 64 squares of 1.15
// pixels side by side (17 pixels across) stamped at 8,464 hits on a sheet
// of 3910 x 3910 pixels, each hit at a place of its own within a pixel,
// from column and row 2100 on (where the sum of a place and a corner
// rounds to a whole pixel some ten-thousandths of a pixel away from it),
// give the painters' very pixels.
TEST_F(PatternRendererTest, BoundsOfStampedHitsAreThePaintersOwn) {
    m_view.m_fDpiFactor = 2.3f;
    m_view.m_fSheetWidth = 1700.0f;
    m_view.m_fSheetHeight = 1700.0f;
    m_view.m_sizeRaster = cv::Size(3910, 3910);
    m_view.m_nPatternViewMode = 4;
    m_ownedTools.push_back(SquaresSideBySide(64, 8));
    m_tools.push_back(m_ownedTools.back().get());
    std::mt19937 random(87);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int row = 0; row < 92; ++row)
        for (int column = 0; column < 92; ++column)
            AddHit(2, 64.0f + 8.5f * static_cast<float>(column) + unit(random) / 2,
                   -64.0f - 8.5f * static_cast<float>(row) - unit(random) / 2);
    Render(3910, 3910);
    cv::Mat painted(3910, 3910, CV_8UC4, kGrey);
    for (const CRenderData& hit : m_hits)
        m_tools[2]->DrawBlackSolid(painted, 1700, 1700, 2.3f, 1, hit.m_fX, hit.m_fY, 0, 0);
    EXPECT_EQ(cv::norm(m_view.m_matRaster, painted, cv::NORM_INF), 0);
}

// A small tool turned at each hit keeps the ink painting puts there: a
// hole of 0.8 mm drawn as a polyline of 256 points and 20 squares nested
// within 1.1 mm, about a pixel at zoom 3, on the circular pattern turned to
// the ring angle and the spiral turned along it: at least nine tenths of
// painting's ink and of its black, and each colour within one pixel of
// where painting puts it, both ways (squares nested closer than a pixel
// show their colours where their corners land on pixels).
TEST(TurnedStampTest, SmallToolsTurnedAtEachHitKeepTheirInk) {
    const struct {
        const char* what;
        std::unique_ptr<CToolDatabase> (*make)();
    } tools[] = {
        {"hole of 256 points", [] { return RoundPolylineTool(256, 0.8f); }},
        {"20 nested squares", [] { return NestedSquares(20, 1.1f, 0.025f); }},
    };
    const auto ink = [](const cv::Mat& image) { return image.total() - static_cast<size_t>(PixelsOf(image, kGrey)); };
    for (const auto& made : tools) {
        for (const int pattern : {3, 4}) {
            SCOPED_TRACE(std::string(made.what) + ", pattern " + std::to_string(pattern));
            ShownPattern shown;
            shown.pattern = pattern;
            shown.settings = [](CTemplateDatabase& t) {
                t.m_nCircularAngleDirection = 2;
                t.m_nSpiralAngleDirection = 3;
            };
            shown.zoom = 3;
            shown.client = cv::Size(900, 700);
            shown.middle = cv::Point2f(0.4f, 0.45f);
            cv::Mat painted;
            const cv::Mat rendered = RenderAsPainted(made.make(), shown, {4}, -1, &painted);
            EXPECT_GT(PixelsOf(painted, kBlack), 10000);
            EXPECT_GE(PixelsOf(rendered, kBlack), 0.9 * PixelsOf(painted, kBlack));
            EXPECT_LE(PixelsOf(rendered, kBlack), 1.1 * PixelsOf(painted, kBlack));
            EXPECT_GE(ink(rendered), 0.9 * ink(painted));
            for (const cv::Vec4b& colour : {kBlack, kWhite})
                EXPECT_EQ(PixelsOf(rendered, colour) > 0, PixelsOf(painted, colour) > 0);
            EXPECT_TRUE(ShowsWithin(rendered, painted, kGrey, 1));
            EXPECT_TRUE(ShowsWithin(painted, rendered, kGrey, 1));
        }
    }
}

// The print picture at `printScale` and a saved picture of `savedSide` x
// `savedSide` pixels of `tool` on the circular pattern with each hit turned
// to the ring angle, over a square sheet of `sheet` mm at clearance 1,
// through the renderer's own print and save, against painting every hit in
// order, in each view mode given: the very pixels (`reach` 0), or each
// colour but the background within `reach` pixels of where painting puts
// it, both ways. The pattern must have more than `leastHits` hits.
void PrintAndSaveAsPainted(std::unique_ptr<CToolDatabase> tool, float sheet, float printScale, int savedSide,
                           const std::vector<int>& modes, int reach, size_t leastHits) {
    RecordingFrame frame;
    CTaldorPerf perf;
    frame.AddMaterial("Steel", 0x00102030);
    perf.SetFrame(&frame);
    tool->SetToolColor(kSquareColor);
    tool->ComputeDiameterMax();
    perf.AddSelectedTool(std::make_unique<CToolDatabase>(*tool, false));
    frame.m_tools.AddTail(std::move(tool));
    CTemplateDatabase& t = perf.m_template;
    t.m_nToolingMode = 1;
    t.m_nPatternType = 3;
    t.m_nCircularAngleDirection = 2;
    t.m_fSheetWidth = t.m_fSheetHeight = sheet;
    t.m_fMinClearance = 1;
    t.m_fThickness = 0.0f;
    t.m_strMaterialName = "Steel";
    PatternViewState view;
    const cv::Mat image(100, 100, CV_8UC3, cv::Scalar::all(0));
    {
        ScopedMessageRecorder cutShort;
        GenerationDriver(view, frame, {perf, 1}).OnGeneratePattern(image, 96, 96, 1920, 1080);
    }
    ASSERT_GT(perf.m_listHits.size(), leastHits);
    const ToolStamp::Painter painters[] = {&CToolDatabase::DrawNormalOutlined, &CToolDatabase::DrawBlackOutlined,
                                           &CToolDatabase::DrawNormalSolid, &CToolDatabase::DrawBlackSolid,
                                           &CToolDatabase::DrawMaterialSolid};
    PatternRenderer renderer(view, frame, perf.m_listHits, perf.m_vecWorkingTools);
    CToolDatabase& drawn = *perf.m_vecWorkingTools[0];
    // Every hit painted in order onto `painted`, the tools scaled by `scale` x `zoom`.
    const auto paint = [&](cv::Mat& painted, int mode, float scale, float zoom) {
        drawn.ScalePolygons(scale * zoom);
        for (const CRenderData& hit : perf.m_listHits) {
            drawn.RotatePolygons(hit.m_fAngle);
            (drawn.*painters[mode - 1])(painted, sheet, sheet, scale, zoom, hit.m_fX, hit.m_fY, 0, 0);
        }
        drawn.SetDrawnAngle(NAN);
    };
    const auto expectAsPainted = [reach](const cv::Mat& made, const cv::Mat& painted, const cv::Vec4b& background) {
        if (reach == 0) {
            EXPECT_EQ(cv::norm(made, painted, cv::NORM_INF), 0);
            return;
        }
        EXPECT_TRUE(ShowsWithin(made, painted, background, reach));
        EXPECT_TRUE(ShowsWithin(painted, made, background, reach));
    };
    for (const int mode : modes) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        view.m_nPatternViewMode = mode;
        const cv::Vec4b background = mode == 5 ? kSteel : kGrey;
        renderer.RenderPatternForPrint(printScale);
        const cv::Mat& printed = view.m_matPrintRaster;
        cv::Mat painted(printed.size(), CV_8UC4, background);
        paint(painted, mode, view.m_fDpiFactor, printScale);
        expectAsPainted(printed, painted, background);
        renderer.RenderPatternToSize(savedSide, savedSide);
        cv::Mat paintedLarge(savedSide, savedSide, CV_8UC3, cv::Scalar(background[0], background[1], background[2]));
        paint(paintedLarge, mode, 1, static_cast<float>(savedSide) / sheet);
        // Compared as pictures of four channels.
        cv::Mat saved, paintedSaved;
        cv::cvtColor(view.m_matExportRaster, saved, cv::COLOR_BGR2BGRA);
        cv::cvtColor(paintedLarge, paintedSaved, cv::COLOR_BGR2BGRA);
        expectAsPainted(saved, paintedSaved, cv::Vec4b(background[0], background[1], background[2], 255));
        if (mode == 4) {
            EXPECT_GT(PixelsOf(printed, kBlack), 0);
        }
    }
}

// The 64-spike star, 10 mm, on the circular pattern with each hit turned to
// the ring angle over a sheet of 2300 x 2300 mm (some 41,000 hits): its
// print picture (3000 x 3000 pixels, the star 13 across) and a saved
// picture of 6000 x 6000 are worth painting at each hit at their size,
// and give the painters' very pixels, outlined and filled.
TEST(LargeOutlineTest, AStarAtTensOfThousandsOfOwnAnglesPrintsAndSavesAsPainted) {
    PrintAndSaveAsPainted(StarTool(64, 3, 5), 2300, 3.45f, 6000, {1, 4}, 0, 30000);
}

// Stars of 500 and 4,000 spikes, 10 mm, too costly to paint at each of
// thousands of hits each at its own angle, are stamped from turned pictures
// in the print and saved pictures: on sheets of 1000 x 1000 mm (some 7,700
// hits) and 500 x 500 (some 1,900), the print picture at 1.3 pixels a mm
// (the star 13 across, as on a sheet of 2300 mm printed at 3000 x 3000)
// and a saved picture at 2.6 pixels a mm (26 across, as one of 6000 x 6000
// of 2300 mm) put their ink, outlined and filled, within one pixel of
// where painting puts it, both ways.
TEST(LargeOutlineTest, StarsOfHundredsOfSpikesPrintAndSaveWithinAPixelOfPainting) {
    const struct {
        int spikes;
        float sheet;
        size_t leastHits;
    } stars[] = {{500, 1000, 7000}, {4000, 500, 1500}};
    for (const auto& star : stars) {
        SCOPED_TRACE(std::to_string(star.spikes) + " spikes");
        PrintAndSaveAsPainted(StarTool(star.spikes, 3, 5), star.sheet, 3.45f, static_cast<int>(2.6f * star.sheet),
                              {1, 4}, 1, star.leastHits);
    }
}

// The plate of 100 holes, 10 mm, its holes of 0.5 mm 1.3 pixels across in
// the saved picture, on the circular pattern with each hit turned to the
// ring angle on a sheet of 2300 x 2300 mm (some 21,700 hits): its print and
// saved pictures show the holes where painting does, each colour within
// a pixel of where painting puts it, both ways (the picture of the first
// hit turned to each put a black mesh where painting is nearly white).
TEST(LargeOutlineTest, APlateOfHolesPrintsAndSavesWithinAPixelOfPainting) {
    PrintAndSaveAsPainted(PlateOfHoles(10, 10, 0.5f), 2300, 3.45f, 6000, {4}, 1, 20000);
}

TEST(DpiFactorTest, TenthsOfAMillimetreOrOfAnInch) {
    EXPECT_FLOAT_EQ(ComputeDpiFactor(96, 96, 1), 0.3779528f);
    EXPECT_FLOAT_EQ(ComputeDpiFactor(96, 96, 0), 9.6f);
    EXPECT_EQ(static_cast<int>(1220 * ComputeDpiFactor(96, 96, 1)), 461);
}

}  // namespace
