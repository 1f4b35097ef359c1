#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "outlines/NestingWork.h"
#include "pattern/AciColor.h"
#include "pattern/GenerationDriver.h"
#include "platform/core/CrtRandom.h"
#include "support/TestSupport.h"
#include "tests/pattern/PatternTestSupport.h"
#include "tests/records/ToolShapes.h"

namespace {

constexpr uint32_t kRed = 0x000000FF;
constexpr uint32_t kGreen = 0x0000FF00;
constexpr uint32_t kBlue = 0x00FF0000;
constexpr uint32_t kSteelColor = 0x00405060;  // blue 0x40, green 0x50, red 0x60

const char kNoSelection[] = "Please select the tool(s) first from database !";
const char kHeightBorders[] =
    "Top and Bottom borders are larger than the material height!\nPlease rectify as effective "
    "pattern area is NULL";
const char kWidthBorders[] =
    "The Left and Right borders are larger than the material height!\nPlease rectify as "
    "effective pattern area is NULL";
const char kClearance[] =
    " Warning! The Minimum Gap should not be smaller than the material thickness";
const char kLaserByColour[] =
    "Laser Tooling Mode cannot be used together with Data Range classification by Tool Color "
    "!\nPlease choose another datarange type.";

// The random patterns seed the generator from this clock (whole seconds).
unsigned int g_seedSecond = 1;
unsigned int SeedClock() { return g_seedSecond; }

// A grey ramp, black on the left to white on the right, in blue-green-red.
cv::Mat GreyRamp(int width, int height) {
    cv::Mat image(height, width, CV_8UC3);
    for (int column = 0; column < width; ++column) {
        const auto grey = static_cast<uint8_t>(column * 255 / (width - 1));
        image.col(column).setTo(cv::Scalar(grey, grey, grey));
    }
    return image;
}

cv::Vec4b Bgrx(uint32_t color) {
    return cv::Vec4b(static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                     static_cast<uint8_t>(color), 0);
}

// A sheet of 400 x 300 mm with borders of 20, shown at 1 pixel per millimetre
// (254 dpi both ways) in a client area of the sheet's size. The library holds
// three tools, all selected: a round of radius 2 (red), a square of side 6
// (green) and a round of radius 4 (blue); the material list holds "Steel".
class GenerationDriverTest : public ::testing::Test {
public:  // the case tables below change the fixture
    GenerationDriverTest() : m_image(GreyRamp(400, 300)) {
        m_frame.m_tools.AddTail(RoundTool("ROUND 4", 2.0f, kRed));
        m_frame.m_tools.AddTail(SquareTool("SQUARE 6", 6.0f, kGreen));
        m_frame.m_tools.AddTail(RoundTool("ROUND 8", 4.0f, kBlue));
        m_frame.AddMaterial("Brass", 0x0000C0FF);
        m_frame.AddMaterial("Steel", kSteelColor);
        StartJob();
        m_perf.SetFrame(&m_frame);
        g_seedSecond = 1;
        crt::SetSeedClock(&SeedClock);
    }
    ~GenerationDriverTest() override { crt::SetSeedClock(nullptr); }

    // The fixture's template and its three selected tools.
    void StartJob() {
        m_perf.m_template = CTemplateDatabase();
        CTemplateDatabase& t = m_perf.m_template;
        t.m_fSheetWidth = 400.0f;
        t.m_fSheetHeight = 300.0f;
        t.m_fBorderTop = t.m_fBorderBottom = t.m_fBorderLeft = t.m_fBorderRight = 20.0f;
        t.m_fMinClearance = 2.0f;
        t.m_fThickness = 1.0f;
        t.m_strMaterialName = "Steel";
        m_perf.DeleteSelectedTools();
        for (const char* name : {"ROUND 4", "SQUARE 6", "ROUND 8"}) Select(name);
    }

    void Select(const std::string& name) {
        for (auto pos = m_frame.GetToolHeadPosition(); pos;) {
            const CToolDatabase* tool = m_frame.GetNextTool(pos);
            if (tool->GetToolName() == name)
                m_perf.AddSelectedTool(std::make_unique<CToolDatabase>(*tool, true));
        }
    }

    void Generate(double dpi = 254) {
        GenerationDriver driver(m_view, m_frame, {m_perf, m_nSystemUnit});
        driver.OnGeneratePattern(m_image, dpi, dpi, 400, 300);
    }

    // Renders the screen again in another view mode, as the view-mode commands do.
    void RenderInMode(int mode) {
        m_view.m_nPatternViewMode = mode;
        PatternRenderer(m_view, m_frame, m_perf.m_listHits, m_perf.m_vecWorkingTools)
            .GenerateRasterImage(m_view.m_fZoomPattern, 400, 300);
    }

    std::vector<std::string> SelectedNames() const {
        std::vector<std::string> names;
        for (auto pos = m_perf.GetSelectedToolHeadPosition(); pos;)
            names.push_back(m_perf.GetNextSelectedTool(pos)->GetToolName());
        return names;
    }

    std::vector<int> RowHits() const {
        std::vector<int> hits;
        for (const CToolDataPrint& row : m_view.m_arrToolPrint) hits.push_back(row.m_nHits);
        return hits;
    }

    bool Logged(const std::string& entry) const {
        return std::find(m_frame.m_log.begin(), m_frame.m_log.end(), entry) != m_frame.m_log.end();
    }

    // A generator sets the engine's hit count before its first hit; a run
    // that stops before the generator leaves this mark.
    void MarkHitCount() { m_perf.m_nHitCount = -1; }
    bool GeneratorRan() const { return m_perf.m_nHitCount != -1; }

    cv::Mat m_image;
    RecordingFrame m_frame;
    CTaldorPerf m_perf;
    PatternViewState m_view;
    int32_t m_nSystemUnit = 1;
};

// ---- the whole road --------------------------------------------------------

// Screen pixel of a hit's centre at 1 pixel per unit on the 400 x 300 sheet.
cv::Point CentrePixel(const CRenderData& hit) {
    return {static_cast<int>(std::lround(200.0 + hit.m_fX)),
            static_cast<int>(std::lround(150.0 - hit.m_fY))};
}

bool NearPixelOf(const cv::Mat& raster, cv::Point at, const cv::Vec4b& color) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (raster.at<cv::Vec4b>(at.y + dy, at.x + dx) == color) return true;
    return false;
}

// Hits whose drawing in `mode` is not as the mode says: solid modes fill the
// centre of every hit; outline modes leave the centre of a round tool empty
// and draw its rim one radius to the right.
int MisdrawnHits(const cv::Mat& raster, const std::vector<CRenderData>& hits, int mode) {
    const cv::Vec4b grey(245, 245, 245, 0);
    const uint32_t toolColors[] = {kRed, kGreen, kBlue};
    const int radii[] = {2, 0, 4};
    int misdrawn = 0;
    for (const CRenderData& hit : hits) {
        const cv::Point centre = CentrePixel(hit);
        const cv::Vec4b toolColor = Bgrx(toolColors[hit.m_nToolIndex]);
        const cv::Vec4b& atCentre = raster.at<cv::Vec4b>(centre);
        const int radius = radii[hit.m_nToolIndex];
        switch (mode) {
        case 1:
        case 2:
            if (radius == 0) break;
            if (atCentre != grey ||
                !NearPixelOf(raster, centre + cv::Point(radius, 0),
                             mode == 1 ? toolColor : cv::Vec4b(0, 0, 0, 0)))
                ++misdrawn;
            break;
        case 3: misdrawn += atCentre != toolColor; break;
        case 4: misdrawn += atCentre != cv::Vec4b(0, 0, 0, 0); break;
        default: misdrawn += atCentre != cv::Vec4b(255, 255, 255, 0); break;
        }
    }
    return misdrawn;
}

TEST_F(GenerationDriverTest, EveryPatternTypeGoesFromImageToRaster) {
    for (int type = 1; type <= 6; ++type) {
        SCOPED_TRACE("pattern type " + std::to_string(type));
        m_perf.m_template.m_nPatternType = type;
        m_view.m_nPatternViewMode = 1;
        m_frame.m_log.clear();
        Generate();

        const std::vector<CRenderData>& hits = m_perf.m_listHits;
        ASSERT_GT(hits.size(), 20u);
        EXPECT_EQ(static_cast<int>(hits.size()), m_perf.m_nHitCount);

        // Statistics: one row per working tool, whose hits add up to the pattern's.
        ASSERT_EQ(m_view.m_arrToolPrint.size(), 3u);
        const char* names[] = {"ROUND 4", "SQUARE 6", "ROUND 8"};
        for (int i = 0; i < 3; ++i) {
            const CToolDataPrint& row = m_view.m_arrToolPrint[i];
            EXPECT_EQ(row.m_strToolName, names[i]);
            EXPECT_EQ(row.m_nHits, std::count_if(hits.begin(), hits.end(), [i](const CRenderData& h) {
                          return h.m_nToolIndex == i;
                      }));
        }
        EXPECT_EQ(m_view.m_arrToolPrint[1].m_nToolType, CToolDatabase::toolSquare);
        EXPECT_FLOAT_EQ(m_view.m_arrToolPrint[1].m_fArea, 36.0f);
        EXPECT_FLOAT_EQ(m_view.m_arrToolPrint[1].m_fCutLength, 24.0f);

        // Snapshot and view sizes.
        EXPECT_EQ(m_view.m_snap.m_nPatternType, type);
        EXPECT_EQ(m_view.m_snap.m_strMaterialName, "Steel");
        EXPECT_EQ(m_view.m_snap.m_fBorderLeft, 20.0f);
        EXPECT_FLOAT_EQ(m_view.m_snap.m_fLargestTool, 2 * std::sqrt(18.0f));
        EXPECT_EQ(m_view.m_fSheetWidth, 400.0f);
        EXPECT_EQ(m_view.m_fSheetHeight, 300.0f);
        EXPECT_EQ(m_view.m_fDpiFactor, 1.0f);
        EXPECT_EQ(m_view.m_sizeRaster, cv::Size(400, 300));
        EXPECT_EQ(m_view.m_sizeView, cv::Size(400, 300));
        EXPECT_EQ(m_frame.m_log.front(), "caption Region Calculation");
        EXPECT_TRUE(std::equal(m_frame.m_log.end() - 4, m_frame.m_log.end(),
                               std::vector<std::string>{"caption Generate", "caption Pattern Rendering",
                                                        "caption Generate", "size 400 300 0 1"}
                                   .begin()));

        // The raster in each view mode: the border stays background, the hits as drawn.
        const cv::Vec4b backgrounds[] = {{245, 245, 245, 0}, {245, 245, 245, 0}, {245, 245, 245, 0},
                                         {245, 245, 245, 0}, Bgrx(kSteelColor)};
        for (int mode = 1; mode <= 5; ++mode) {
            SCOPED_TRACE("view mode " + std::to_string(mode));
            RenderInMode(mode);
            ASSERT_EQ(m_view.m_matRaster.size(), cv::Size(400, 300));
            EXPECT_EQ(m_view.m_matRaster.at<cv::Vec4b>(5, 5), backgrounds[mode - 1]);
            EXPECT_EQ(m_view.m_matRaster.at<cv::Vec4b>(294, 394), backgrounds[mode - 1]);
            EXPECT_EQ(MisdrawnHits(m_view.m_matRaster, hits, mode), 0);
        }
    }
}

TEST_F(GenerationDriverTest, ScreenScaleComesFromTheResolutionAndTheUnit) {
    m_perf.m_template.m_fSheetWidth = 1220.0f;
    m_perf.m_template.m_fSheetHeight = 1220.0f;
    Generate(96);
    EXPECT_FLOAT_EQ(m_view.m_fDpiFactor, 0.3779528f);
    EXPECT_EQ(m_view.m_sizeRaster, cv::Size(461, 461));
    EXPECT_EQ(m_view.m_sizeView, cv::Size(461, 461));
    EXPECT_EQ(m_frame.m_log.back(), "size 1220 1220 0 1");
}

// The raster is the sheet times the screen scale, that product times the
// zoom, in float: 1270 x 0.3779528 x 1.5 gives 720, where 1270 times
// (0.3779528 x 1.5) would fall just short and cut to 719.
TEST_F(GenerationDriverTest, RasterSizeScalesTheSheetThenZooms) {
    m_perf.m_template.m_fSheetWidth = 1270.0f;
    m_perf.m_template.m_fSheetHeight = 1270.0f;
    m_view.m_fZoomPattern = 1.5f;
    Generate(96);
    EXPECT_EQ(m_view.m_sizeRaster, cv::Size(720, 720));
    EXPECT_EQ(m_view.m_sizeView, cv::Size(720, 720));
}

// A template from a file can hold a sheet and a blank share beyond what int
// holds: the raster size stops at the pixel range, the size pane and the
// snapshot at the int range.
TEST_F(GenerationDriverTest, SheetAndShareBeyondTheIntRangeStayDefined) {
    CTemplateDatabase& t = m_perf.m_template;
    t.m_fSheetWidth = t.m_fSheetHeight = 1.0e12f;
    t.m_fNonPunchPercent = 1.0e20f;
    ScopedMessageRecorder messages;
    Generate();
    EXPECT_EQ(messages.Texts().size(), 1u);  // the lattice cannot walk that far
    EXPECT_EQ(m_view.m_sizeRaster, cv::Size(1 << 29, 1 << 29));
    EXPECT_EQ(m_view.m_matRaster.size(), cv::Size(400, 300));
    EXPECT_EQ(m_frame.m_log.back(), "size 2147483647 2147483647 0 1");
    EXPECT_EQ(m_view.m_snap.m_fNonPunchPercent, 2147483647);
}

// The pattern time is the calculation's: a screen render that takes more than
// a second (here held back by the frame) does not add to it.
TEST_F(GenerationDriverTest, PatternTimeLeavesOutTheScreenRender) {
    m_frame.m_onCaption = [](const std::string& caption) {
        if (caption == "Pattern Rendering") std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    };
    Generate();
    ASSERT_TRUE(Logged("caption Pattern Rendering"));
    ASSERT_FALSE(m_perf.m_listHits.empty());
    EXPECT_EQ(m_perf.m_tsPatternTime.count(), 0);
}

// ---- checks and their messages -----------------------------------------------

TEST_F(GenerationDriverTest, BordersThatLeaveNoAreaStopTheRun) {
    struct Case {
        float top, bottom, left, right;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {150, 150, 20, 20, {kHeightBorders}},        // equality counts
        {20, 20, 399, 1, {kWidthBorders}},
        {200, 100, 300, 100, {kHeightBorders, kWidthBorders}},
    };
    for (const Case& c : cases) {
        CTemplateDatabase& t = m_perf.m_template;
        t.m_fBorderTop = c.top;
        t.m_fBorderBottom = c.bottom;
        t.m_fBorderLeft = c.left;
        t.m_fBorderRight = c.right;
        m_frame.m_log.clear();
        MarkHitCount();
        m_perf.m_tsRegionTime = m_perf.m_tsPatternTime = std::chrono::seconds(99);
        ScopedMessageRecorder messages;
        Generate();
        EXPECT_EQ(messages.Texts(), c.messages);
        EXPECT_FALSE(GeneratorRan());
        EXPECT_FALSE(Logged("caption Region Calculation"));
        EXPECT_EQ(m_perf.m_tsRegionTime.count(), 0);  // the times describe this run
        EXPECT_EQ(m_perf.m_tsPatternTime.count(), 0);
        EXPECT_TRUE(m_perf.m_listHits.empty());
        // The run still ends consistent: rows with 0 hits, the snapshot and the sheet rewritten.
        EXPECT_EQ(RowHits(), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(m_perf.GetWorkingToolCount(), 3);
        EXPECT_EQ(m_view.m_snap.m_fBorderTop, c.top);
        EXPECT_EQ(m_view.m_fSheetWidth, 400.0f);
        EXPECT_EQ(m_frame.m_log.back(), "size 400 300 0 1");
    }
}

TEST_F(GenerationDriverTest, ToolMissingFromTheLibraryLeavesTheSelection) {
    const CToolDatabase* square = nullptr;
    for (auto pos = m_frame.GetToolHeadPosition(); pos;) {
        const CToolDatabase* tool = m_frame.GetNextTool(pos);
        if (tool->GetToolName() == "SQUARE 6") square = tool;
    }
    m_frame.m_tools.Remove(square);
    ScopedMessageRecorder messages;
    Generate();
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{" SQUARE 6 Is not exist in tool database!\nThis tool will "
                                        "be eliminate from selected tool list"}));
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"ROUND 4", "ROUND 8"}));
    EXPECT_TRUE(Logged("count 2"));
    EXPECT_EQ(m_perf.GetWorkingToolCount(), 2);
    EXPECT_EQ(m_view.m_arrToolPrint.size(), 2u);
    EXPECT_FALSE(m_perf.m_listHits.empty());

    // A long name is quoted by its first 80 characters.
    auto pos = m_perf.GetSelectedToolHeadPosition();
    m_perf.GetNextSelectedTool(pos)->SetToolName(std::string(5000, 'R'));
    ScopedMessageRecorder longName;
    Generate();
    EXPECT_EQ(longName.Texts(), (std::vector<std::string>{" " + std::string(80, 'R') +
                                                          "\u2026 Is not exist in tool database!\nThis tool will "
                                                          "be eliminate from selected tool list"}));
}

TEST_F(GenerationDriverTest, NoToolToGenerateWithStopsTheRun) {
    struct Case {
        const char* label;
        std::function<void(GenerationDriverTest&)> setUp;
        std::vector<std::string> messages;
    };
    const std::string dropped = " Is not exist in tool database!\nThis tool will be eliminate "
                                "from selected tool list";
    const Case cases[] = {
        {"nothing selected", [](GenerationDriverTest& f) { f.m_perf.DeleteSelectedTools(); },
         {kNoSelection}},
        {"every tool gone from the library",
         [](GenerationDriverTest& f) { f.m_frame.m_tools.RemoveAll(); },
         {" ROUND 4" + dropped, " SQUARE 6" + dropped, " ROUND 8" + dropped, kNoSelection}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartJob();
        c.setUp(*this);
        MarkHitCount();
        ScopedMessageRecorder messages;
        Generate();
        EXPECT_EQ(messages.Texts(), c.messages);
        EXPECT_FALSE(GeneratorRan());
        EXPECT_TRUE(m_view.m_arrToolPrint.empty());
        EXPECT_EQ(m_frame.m_log.back(), "size 400 300 0 1");
    }
}

TEST_F(GenerationDriverTest, InchDocumentReadsLibraryToolsInInches) {
    m_frame.m_tools.AddTail(SquareTool("SQUARE 25.4", 25.4f, kGreen));
    m_perf.DeleteSelectedTools();
    Select("SQUARE 25.4");
    m_nSystemUnit = 0;
    m_perf.m_template.m_fSheetWidth = 40.0f;
    m_perf.m_template.m_fSheetHeight = 30.0f;
    m_perf.m_template.m_fBorderTop = m_perf.m_template.m_fBorderBottom = 1.0f;
    m_perf.m_template.m_fBorderLeft = m_perf.m_template.m_fBorderRight = 1.0f;
    m_perf.m_template.m_fMinClearance = 0.1f;
    m_perf.m_template.m_fThickness = 0.05f;
    Generate();
    auto pos = m_perf.GetWorkingToolHeadPosition();
    const CToolDatabase* working = m_perf.GetNextWorkingTool(pos);
    EXPECT_FLOAT_EQ(working->GetWidth(), 1.0f);
    EXPECT_EQ(working->GetMetric(), 1);  // the flag stays as the library has it
    // The selection, which projects store, keeps the library's own values.
    auto selected = m_perf.GetSelectedToolHeadPosition();
    const CToolDatabase* tool = m_perf.GetNextSelectedTool(selected);
    EXPECT_FLOAT_EQ(tool->GetWidth(), 25.4f);
    EXPECT_FLOAT_EQ(tool->GetDiameterMax(), working->GetDiameterMax() * 25.4f);
    EXPECT_EQ(working->GetColorIndex(), 3);
    ASSERT_FALSE(m_perf.m_listHits.empty());
    EXPECT_EQ(m_perf.m_listHits.front().m_nColorIndex, 3);
    EXPECT_FLOAT_EQ(m_view.m_fDpiFactor, 25.4f);
    EXPECT_EQ(m_view.m_sizeRaster, cv::Size(1016, 762));
    EXPECT_EQ(m_view.m_matRaster.size(), cv::Size(400, 300));  // the client area
    EXPECT_EQ(m_frame.m_log.back(), "size 40 30 0 0");
}

TEST_F(GenerationDriverTest, SelectedToolsTakeTheLibraryValuesAndTheNearestColourIndex) {
    for (auto pos = m_frame.GetToolHeadPosition(); pos;) {
        CToolDatabase* tool = const_cast<CToolDatabase*>(m_frame.GetNextTool(pos));
        if (tool->GetToolName() == "ROUND 8") tool->SetToolColor(0x00FFFFFF);
    }
    auto pos = m_perf.GetSelectedToolHeadPosition();
    m_perf.GetNextSelectedTool(pos)->SetHitCount(99);
    Generate();
    std::vector<int> indexes;
    for (auto p = m_perf.GetSelectedToolHeadPosition(); p;) {
        const CToolDatabase* tool = m_perf.GetNextSelectedTool(p);
        indexes.push_back(tool->GetColorIndex());
        EXPECT_EQ(tool->GetHitCount(), 0);
    }
    EXPECT_EQ(indexes, (std::vector<int>{1, 3, 7}));
}

TEST_F(GenerationDriverTest, ThicknessAboveTheClearanceIsOnlyWarned) {
    struct Case {
        float thickness, clearance;
        std::vector<std::string> messages;
    };
    const Case cases[] = {{2.5f, 2.5f, {}}, {3.0f, 2.5f, {kClearance}}};
    for (const Case& c : cases) {
        m_perf.m_template.m_fThickness = c.thickness;
        m_perf.m_template.m_fMinClearance = c.clearance;
        ScopedMessageRecorder messages;
        Generate();
        EXPECT_EQ(messages.Texts(), c.messages);
        EXPECT_FALSE(m_perf.m_listHits.empty());
    }
}

TEST_F(GenerationDriverTest, LaserModeBuildsTheAutomaticTools) {
    m_perf.m_template.m_nToolingMode = 0;
    Generate();
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"AUTO-ROUND Dia:4.000",
                                                         "AUTO-ROUND Dia:7.000",
                                                         "AUTO-ROUND Dia:10.000"}));
    ASSERT_EQ(m_view.m_arrToolPrint.size(), 3u);
    EXPECT_EQ(m_view.m_arrToolPrint[2].m_strToolName, "AUTO-ROUND Dia:10.000");
    ASSERT_FALSE(m_perf.m_listHits.empty());
    EXPECT_EQ(m_perf.m_listHits.front().m_nColorIndex, 7);
}

TEST_F(GenerationDriverTest, LaserModeRefusals) {
    struct Case {
        const char* label;
        std::function<void(CTemplateDatabase&)> setUp;
        std::vector<std::string> selected;  // the selection after the run
        size_t messageCount;
        std::string lastMessage;
    };
    const std::vector<std::string> punch{"ROUND 4", "SQUARE 6", "ROUND 8"};
    const std::vector<std::string> automatic{"AUTO-ROUND Dia:4.000", "AUTO-ROUND Dia:7.000",
                                             "AUTO-ROUND Dia:10.000"};
    const Case cases[] = {
        {"classification by tool colour", [](CTemplateDatabase& t) { t.m_nDataRangeType = 8; },
         punch, 1, kLaserByColour},
        // A count of 0 asks for no tools without a word; the empty selection stops the run.
        {"no automatic tools", [](CTemplateDatabase& t) { t.m_nLaserToolCount = 0; }, {}, 1,
         kNoSelection},
        // The automatic tools' own message comes first.
        {"too many automatic tools", [](CTemplateDatabase& t) { t.m_nLaserToolCount = 10001; }, {}, 2,
         kNoSelection},
        // The automatic tools are still rebuilt.
        {"borders", [](CTemplateDatabase& t) { t.m_fBorderLeft = 1220.0f; }, automatic, 1,
         kWidthBorders},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_perf.m_template = CTemplateDatabase();
        m_perf.m_template.m_nToolingMode = 0;
        c.setUp(m_perf.m_template);
        m_perf.DeleteSelectedTools();
        for (const std::string& name : punch) Select(name);
        MarkHitCount();
        ScopedMessageRecorder messages;
        Generate();
        ASSERT_EQ(messages.Texts().size(), c.messageCount);
        EXPECT_EQ(messages.Texts().back(), c.lastMessage);
        EXPECT_EQ(SelectedNames(), c.selected);
        EXPECT_FALSE(GeneratorRan());
        EXPECT_TRUE(m_perf.m_listHits.empty());
    }
}

// ---- patterns without hits and patterns cut short ----------------------------

// A round tool of diameter 8 in the document's unit (1 millimetre, otherwise
// inch), alone in the selection, on the fixture's sheet read in that unit.
void SelectRound8In(GenerationDriverTest& f, int32_t unit) {
    f.m_nSystemUnit = unit;
    const std::string name = unit == 1 ? "ROUND 8 MM" : "ROUND 8 INCH";
    auto tool = RoundTool(name, 4.0f, kBlue);
    tool->SetMetric(unit == 1 ? 1 : 0);
    f.m_frame.m_tools.AddTail(std::move(tool));
    f.m_perf.DeleteSelectedTools();
    f.Select(name);
    f.m_perf.m_template.m_nMappingMode = 1;  // the image stretched over the 360 x 260 within the borders
}

// A generation that makes no hit says why, once, where the generator itself
// did not: no point of the pattern fits on the sheet, or every point lies on
// a pixel that chooses no tool.
TEST_F(GenerationDriverTest, APatternWithoutHitsSaysWhy) {
    struct Case {
        const char* label;
        std::vector<int> types;
        std::function<void(GenerationDriverTest&)> setUp;
        const char* reason;  // %U stands for the unit
    };
    const Case cases[] = {
        {"a clearance wider than the sheet", {5, 6},
         [](GenerationDriverTest& f) { f.m_perf.m_template.m_fMinClearance = 1000.0f; },
         "The pattern cannot be laid out: its pitch (the minimum clearance plus the tool size, 1008 %U) leaves no "
         "room for a hit in the pattern area within the sheet's borders (360 x 260 %U)."},
        {"a tool wider than the room between the borders", {1, 2, 3, 4, 5, 6},
         [](GenerationDriverTest& f) { f.m_perf.m_template.m_fBorderLeft = f.m_perf.m_template.m_fBorderRight = 197.5f; },
         "The pattern cannot be laid out: its largest tool (8 %U) does not fit into the pattern area within the "
         "sheet's borders (5 x 260 %U)."},
        {"a white image in the non-punch range", {1, 3, 5, 6},
         [](GenerationDriverTest& f) {
             f.m_image.setTo(cv::Scalar::all(255));
             f.m_perf.m_template.m_fNonPunchPercent = 50.0f;
         },
         "The pattern was laid out, but the grey value under every point of it lies outside the data ranges of "
         "the tools."},
        {"a grey image of no tool's colour", {2, 4, 6},
         [](GenerationDriverTest& f) {
             f.m_image.setTo(cv::Scalar::all(200));
             f.m_perf.m_template.m_nDataRangeType = 8;
         },
         "The pattern was laid out, but the colour under every point of it matches no tool colour within the "
         "colour tolerance."},
    };
    for (const int32_t unit : {1, 0}) {
        for (const Case& c : cases) {
            for (const int type : c.types) {
                SCOPED_TRACE(std::string(c.label) + ", pattern type " + std::to_string(type) +
                             (unit == 1 ? ", millimetres" : ", inches"));
                StartJob();
                m_image = GreyRamp(400, 300);
                SelectRound8In(*this, unit);
                m_perf.m_template.m_nPatternType = type;
                c.setUp(*this);
                std::string reason = c.reason;
                for (size_t at; (at = reason.find("%U")) != std::string::npos;)
                    reason.replace(at, 2, unit == 1 ? "mm" : "inch");
                ScopedMessageRecorder messages;
                Generate();
                EXPECT_TRUE(m_perf.m_listHits.empty());
                ASSERT_EQ(messages.Messages().size(), 1u);
                EXPECT_EQ(messages.Messages()[0].text, reason + "\nNo hits were made.");
                EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::warning);
            }
        }
    }
}

// A pattern cut short at the hit limit says so once. The rectangular lattice
// of pitch 10 lies evenly about the sheet's middle, 175 to either side and
// 125 above and below, and starts at its top left centre: 25 from the sheet's
// left and top edges.
TEST_F(GenerationDriverTest, APatternCutShortAtTheHitLimitSaysWhereItStops) {
    for (const int32_t unit : {1, 0}) {
        SCOPED_TRACE(unit == 1 ? "millimetres" : "inches");
        StartJob();
        m_image.setTo(cv::Scalar::all(0));  // every point punched
        SelectRound8In(*this, unit);
        m_perf.m_template.m_nPatternType = 1;
        m_perf.m_nHitLimit = 0;
        ScopedMessageRecorder messages;
        Generate();
        ASSERT_EQ(m_perf.m_listHits.size(), 1u);
        const std::string u = unit == 1 ? " mm" : " inch";
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"The pattern reached the limit of 1 hits and was cut short: it stops at its "
                                           "last hit, 25" + u + " from the left and 25" + u +
                                           " from the top of the sheet, and leaves the rest of the sheet without hits."});
    }
}

// Only a pattern laid in the order of reading (the two lattices unturned,
// Random 2) says where it stops: every hit lies above its last one or in its
// row to the left of it. A turned lattice runs along its own rows, the
// circular and spiral patterns grow from the sheet's centre and Random 1 from
// a seed point, so their hits lie on every side of the last one: they say
// that parts of the sheet are without hits, and no place.
TEST_F(GenerationDriverTest, OnlyAPatternLaidInTheOrderOfReadingSaysWhereItStops) {
    m_image.setTo(cv::Scalar::all(0));  // every point punched
    m_perf.m_nHitLimit = 200;
    const struct {
        int type;
        int inclination;
        bool readingOrder;
    } cases[] = {
        {1, 0, true},  {1, 360, true},  {1, -720, true}, {1, 30, false}, {1, 180, false}, {2, 0, true},  {2, 90, false},
        {2, -90, false}, {3, 0, false}, {4, 0, false},   {5, 0, false},  {6, 0, true},    {6, 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("pattern type " + std::to_string(c.type) + ", turned by " + std::to_string(c.inclination));
        m_perf.m_template.m_nPatternType = c.type;
        m_perf.m_template.m_nRectInclination = m_perf.m_template.m_nAngleInclination = c.inclination;
        ScopedMessageRecorder messages;
        Generate();
        ASSERT_EQ(m_perf.m_listHits.size(), 201u);
        ASSERT_EQ(messages.Texts().size(), 1u);
        const std::string text = messages.Texts()[0];
        // Hits after the last one in the order of reading, with a pitch's
        // room for the rows.
        const CRenderData& last = m_perf.m_listHits.back();
        const float pitch = m_perf.m_fPitch;
        const auto after = std::count_if(m_perf.m_listHits.begin(), m_perf.m_listHits.end(), [&](const CRenderData& hit) {
            return hit.m_fY < last.m_fY - pitch || (hit.m_fY <= last.m_fY && hit.m_fX > last.m_fX + pitch);
        });
        if (c.readingOrder) {
            EXPECT_EQ(text.rfind("The pattern reached the limit of 201 hits and was cut short: it stops at its last "
                                 "hit, ",
                                 0),
                      0u)
                << text;
            EXPECT_EQ(after, 0);
        } else {
            EXPECT_EQ(text, "The pattern reached the limit of 201 hits and was cut short: parts of the sheet are left "
                            "without hits.");
            EXPECT_GT(after, 0);
        }
    }
}

// ---- dispatch ----------------------------------------------------------------

std::vector<cv::Point2f> HitPositions(const CTaldorPerf& perf) {
    std::vector<cv::Point2f> positions;
    for (const CRenderData& hit : perf.m_listHits) positions.emplace_back(hit.m_fX, hit.m_fY);
    return positions;
}

TEST_F(GenerationDriverTest, PatternTypesBeyondFiveRunRandom2) {
    m_perf.m_template.m_nPatternType = 6;
    Generate();
    const std::vector<cv::Point2f> random2 = HitPositions(m_perf);
    ASSERT_FALSE(random2.empty());
    for (int type : {7, 0, -1}) {
        SCOPED_TRACE(type);
        m_perf.m_template.m_nPatternType = type;
        Generate();
        EXPECT_EQ(HitPositions(m_perf), random2);
    }
}

// Random 1 keeps its points from the run before only when nothing that placed
// them has changed; the second run is seeded otherwise, so fresh points differ.
TEST_F(GenerationDriverTest, Random1ReusesItsPointsOnlyForAnUnchangedJob) {
    struct Case {
        const char* label;
        std::function<void(GenerationDriverTest&)> change;
        bool bReused;
    };
    auto unchanged = [](GenerationDriverTest&) {};
    const Case cases[] = {
        {"unchanged", unchanged, true},
        {"other data ranges", [](GenerationDriverTest& f) { f.m_perf.m_template.m_nDataRangeType = 2; }, true},
        {"reuse off", [](GenerationDriverTest& f) { f.m_perf.m_template.m_bRandom1Reuse = 0; }, false},
        {"clearance", [](GenerationDriverTest& f) { f.m_perf.m_template.m_fMinClearance = 3.0f; }, false},
        {"border", [](GenerationDriverTest& f) { f.m_perf.m_template.m_fBorderRight = 21.0f; }, false},
        {"candidates", [](GenerationDriverTest& f) { f.m_perf.m_template.m_nRandom1Candidates = 21; }, false},
        {"sheet", [](GenerationDriverTest& f) { f.m_perf.m_template.m_fSheetHeight = 299.0f; }, false},
        {"larger tool",
         [](GenerationDriverTest& f) {
             f.m_frame.m_tools.AddTail(RoundTool("ROUND 20", 10.0f, kRed));
             f.Select("ROUND 20");
         },
         false},
        {"another pattern between",
         [](GenerationDriverTest& f) {
             f.m_perf.m_template.m_nPatternType = 6;
             f.Generate();
             f.m_perf.m_template.m_nPatternType = 5;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartJob();
        m_perf.m_template.m_nPatternType = 5;
        m_perf.m_template.m_bRandom1Reuse = 1;
        g_seedSecond = 1;
        Generate();
        const std::vector<cv::Point> first = m_perf.m_vecSamplePoints;
        ASSERT_FALSE(first.empty());
        c.change(*this);
        g_seedSecond = 2;
        Generate();
        EXPECT_EQ(m_perf.m_vecSamplePoints == first, c.bReused);
    }
}

TEST_F(GenerationDriverTest, FractionalNonPunchShareNeverReusesRandom1Points) {
    m_perf.m_template.m_nPatternType = 5;
    m_perf.m_template.m_bRandom1Reuse = 1;
    m_perf.m_template.m_fNonPunchPercent = 12.5f;
    Generate();
    const std::vector<cv::Point> first = m_perf.m_vecSamplePoints;
    g_seedSecond = 2;
    Generate();
    EXPECT_NE(m_perf.m_vecSamplePoints, first);
}

// A custom tool whose outlines cross in every way the import warns of: two
// squares, a square and a circle, and two circles. The selection's
// reload, the working copy, its conversion into the document unit and the
// copy after it each analyse the outline again; the user sees each warning
// once, from the tool the generation uses, in millimetres and in inches.
TEST_F(GenerationDriverTest, CrossingCustomToolWarnsOfEachKindOncePerGeneration) {
    const std::vector<std::string> kinds = {
        "Warning: Two Polygons may be on the same line",
        "WARNING: A Polygon(Testee) and a Circle (Tester) are intersected",
        "WARNING: Two Circles are intersected each other !",
    };
    auto crossing = CustomTool();
    crossing->SetToolName("CROSSING");
    crossing->SetToolColor(kGreen);
    // Closed polylines and circles that cross are taken as the outline round them, told by the
    // kinds of element that cross: two squares, a square and a circle, two circles.
    AddSquareOutline(*crossing, 0, 0, 4);
    AddSquareOutline(*crossing, 1, 0, 4);
    AddSquareOutline(*crossing, 0, 20, 4);
    crossing->AddGeo(Circle(2, 20, 2.5f));
    crossing->AddGeo(Circle(0, 10, 2));
    crossing->AddGeo(Circle(1, 10, 2));
    m_frame.m_tools.AddTail(std::move(crossing));
    for (const int32_t unit : {1, 0}) {
        SCOPED_TRACE(unit == 1 ? "millimetres" : "inches");
        m_nSystemUnit = unit;
        m_perf.DeleteSelectedTools();
        {
            const ScopedMessageRecorder selecting;  // the selection's copy warns as well
            Select("CROSSING");
        }
        ScopedMessageRecorder messages;
        Generate();
        const std::vector<std::string> texts = messages.Texts();
        for (const std::string& kind : kinds)
            EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                    [&](const std::string& text) { return text.rfind(kind, 0) == 0; }),
                      1)
                << kind;
    }
}

// A tool whose drawing reaches beyond the largest tool (made here in memory:
// read from a file it would be refused) cannot be checked: the generation
// stops at its first analysis and says why, once, without a pattern.
TEST_F(GenerationDriverTest, ToolTooLargeToCheckStopsTheGenerationOnce) {
    auto far = CustomTool();
    far->SetToolName("FAR");
    far->SetToolColor(kGreen);
    AddSquareSides(*far, 0, 0, 4);
    far->AddGeo(Circle(6000, 0, 1));
    m_frame.m_tools.AddTail(std::move(far));
    m_nSystemUnit = 1;
    {
        const ScopedMessageRecorder selecting;
        Select("FAR");
    }
    ScopedMessageRecorder messages;
    Generate();
    const std::vector<std::string> texts = messages.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         "The drawing is too large for a tool: it reaches 6001 from its middle, beyond the bound of 5000."),
              1);
    EXPECT_TRUE(m_perf.m_listHits.empty());
}

// A custom tool of the library holds the analysis of its outline (made at
// its import): the selection's reload, the working copies and their
// conversion carry it, so a generation chains and nests no outline, in
// millimetres and in inches, and its working tool has the library tool's
// outlines, measured as an analysis of the drawing in the document's unit
// measures them.
TEST_F(GenerationDriverTest, AGenerationAnalysesNoCustomToolAgain) {
    // A square of side 8 mm with a round hole of radius 2 mm, drawn at `scale`.
    const auto plate = [](float scale) {
        auto tool = CustomTool();
        tool->SetToolName("PLATE");
        tool->SetToolColor(kGreen);
        AddSquareSides(*tool, 0, 0, 8 * scale);
        AddRoundOutline(*tool, 0, 0, 2 * scale);
        tool->BuildPolygons();
        return tool;
    };
    const float areas[] = {plate(1 / 25.4f)->GetArea(), plate(1)->GetArea()};
    m_frame.m_tools.AddTail(plate(1));
    for (const int32_t unit : {1, 0}) {
        SCOPED_TRACE(unit == 1 ? "millimetres" : "inches");
        m_nSystemUnit = unit;
        m_perf.DeleteSelectedTools();
        Select("PLATE");
        const uint64_t work = NestingWork::Total();
        Generate();
        EXPECT_EQ(NestingWork::Total(), work);
        ASSERT_EQ(m_perf.GetWorkingToolCount(), 1);
        auto pos = m_perf.GetWorkingToolHeadPosition();
        const CToolDatabase* working = m_perf.GetNextWorkingTool(pos);
        std::vector<int32_t> levels;
        for (const CMyPolygon* outline : Outlines(*working)) levels.push_back(outline->GetNestingLevel());
        EXPECT_EQ(levels, (std::vector<int32_t>{0, 1}));
        EXPECT_NEAR(working->GetArea(), areas[unit], 1e-5 * areas[unit]);
    }
}

// A custom tool drawn in inches within the bound of one tool's points, more
// than that once sampled in millimetres: a generation in millimetres stops
// with the message of a shape too large, once, before it samples the tool.
TEST_F(GenerationDriverTest, AToolBeyondTheBoundOnceConvertedStopsTheGeneration) {
    auto rounds = CustomTool();
    rounds->SetToolName("ROUNDS");
    rounds->SetMetric(0);
    for (int k = 0; k < 5; ++k) AddRoundOutline(*rounds, 0, 0, 150 + 10 * k);
    rounds->BuildPolygons();
    m_frame.m_tools.AddTail(std::move(rounds));
    m_perf.DeleteSelectedTools();
    Select("ROUNDS");
    m_nSystemUnit = 1;
    MarkHitCount();
    const uint64_t sampled = CMyPolygon::SampledPointTotal();
    ScopedMessageRecorder messages;
    Generate();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{CToolDatabase::kShapeTooLargeMessage});
    EXPECT_EQ(CMyPolygon::SampledPointTotal(), sampled);
    EXPECT_FALSE(GeneratorRan());
    EXPECT_TRUE(m_perf.m_listHits.empty());
}

// ---- the material view -------------------------------------------------------

TEST_F(GenerationDriverTest, MissingMaterialIsReportedOncePerGeneration) {
    m_perf.m_template.m_strMaterialName = "Copper";
    m_view.m_nPatternViewMode = 5;
    for (int generation = 0; generation < 2; ++generation) {
        ScopedMessageRecorder messages;
        Generate();
        RenderInMode(5);  // a repaint, pan or zoom
        RenderInMode(5);
        EXPECT_EQ(messages.Texts(),
                  (std::vector<std::string>{"The Material is not in the database!\nThe first "
                                            "material on the Material Database will be used!"}));
        EXPECT_EQ(m_view.m_matRaster.at<cv::Vec4b>(5, 5), cv::Vec4b(0x00, 0xC0, 0xFF, 0));
    }
}

}  // namespace
