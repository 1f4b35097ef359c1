#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "pattern/PatternGeometry.h"
#include "pattern/TaldorPerf.h"
#include "platform/core/CrtRandom.h"
#include "platform/core/TruncatedInt.h"
#include "support/TestSupport.h"
#include "tests/pattern/PatternTestSupport.h"

namespace {

// The random patterns seed the generator from the clock at every run.
unsigned int ClockAt7() { return 7; }
unsigned int ClockAt8() { return 8; }

class RandomPatternTest : public testing::Test {
protected:
    void SetUp() override { crt::SetSeedClock(&ClockAt7); }
    void TearDown() override { crt::SetSeedClock(nullptr); }
};

struct Borders {
    float top = 0, bottom = 0, left = 0, right = 0;
};

struct Range {
    uint32_t lower;
    uint32_t upper;
};

struct ToolSpec {
    const char* name;
    float diameter;
    float angle;
};

// A round working tool per entry (colour index 20 + position), the data ranges
// and the largest tool size, as the region calculation leaves them.
void SetTools(CTaldorPerf& perf, const std::vector<ToolSpec>& tools, const std::vector<Range>& ranges) {
    float largest = 0.0f;
    for (size_t i = 0; i < tools.size(); ++i) {
        auto tool = std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 1, tools[i].name, 0u,
                                                    tools[i].diameter / 2.0f, 1.0f, 1.0f, 0.0, tools[i].angle,
                                                    0.75f, 1);
        tool->ComputeDiameterMax();
        tool->SetColorIndex(20 + static_cast<int>(i));
        largest = std::max(largest, tool->GetDiameterMax());
        perf.AddWorkingTool(std::move(tool));
    }
    for (const Range& r : ranges) {
        perf.m_arrRangeLower.push_back(r.lower);
        perf.m_arrRangeUpper.push_back(r.upper);
    }
    perf.m_fMaxToolSize = largest;
}

void SetSheet(CTaldorPerf& perf, float width, float height, const Borders& b, int mappingMode, float clearance) {
    CTemplateDatabase& t = perf.m_template;
    t.m_fSheetWidth = width;
    t.m_fSheetHeight = height;
    t.m_fBorderTop = b.top;
    t.m_fBorderBottom = b.bottom;
    t.m_fBorderLeft = b.left;
    t.m_fBorderRight = b.right;
    t.m_nMappingMode = mappingMode;
    t.m_fMinClearance = clearance;
}

// An image whose columns have the given grey values.
cv::Mat ColumnImage(const std::vector<uint8_t>& greys, int rows) {
    cv::Mat image(rows, static_cast<int>(greys.size()), CV_8UC3);
    for (int c = 0; c < image.cols; ++c) image.col(c).setTo(cv::Scalar::all(greys[c]));
    return image;
}

// Grey rising from black at the left to white at the right.
cv::Mat Ramp(int columns, int rows) {
    std::vector<uint8_t> greys;
    for (int c = 0; c < columns; ++c) greys.push_back(static_cast<uint8_t>(255 * c / (columns - 1)));
    return ColumnImage(greys, rows);
}

// 2 tools of diameter 4 ("R4", black third) and 2 ("R2", middle third), the white third blank.
const std::vector<ToolSpec> kTwoTools = {{"R4", 4.0f, 0.0f}, {"R2", 2.0f, 30.0f}};
const std::vector<Range> kTwoToolRanges = {{0, 8499}, {8500, 16999}, {17000, 25500}};

void ResetHits(CTaldorPerf& perf) {
    perf.m_listHits.clear();
    for (auto pos = perf.GetWorkingToolHeadPosition(); pos;) perf.GetNextWorkingTool(pos)->ResetHitCount();
}

int ToolHitSum(const CTaldorPerf& perf) {
    int sum = 0;
    for (auto pos = perf.GetWorkingToolHeadPosition(); pos;) sum += perf.GetNextWorkingTool(pos)->GetHitCount();
    return sum;
}

struct ExpectedHit {
    int tool;
    float x, y, angle;
};

void ExpectFirstHits(const CTaldorPerf& perf, const std::vector<ExpectedHit>& expected) {
    ASSERT_GE(perf.m_listHits.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("hit " + std::to_string(i));
        const CRenderData& hit = perf.m_listHits[i];
        EXPECT_EQ(hit.GetToolIndex(), expected[i].tool);
        EXPECT_NEAR(hit.GetX(), expected[i].x, 1e-4);
        EXPECT_NEAR(hit.GetY(), expected[i].y, 1e-4);
        EXPECT_EQ(hit.GetAngle(), expected[i].angle);
        EXPECT_EQ(hit.GetColorIndex(), 20 + expected[i].tool);
        EXPECT_TRUE(hit.IsVisible());
    }
}

// Every hit centre lies in the effective area (areaWidth x areaHeight,
// centred between the borders) at least half the largest tool from its edge,
// and the hits reach out to within `reach` of that limit.
void ExpectInsideArea(const CTaldorPerf& perf, float areaWidth, float areaHeight, float slack, float reach) {
    const CTemplateDatabase& t = perf.m_template;
    const float centreX = (t.m_fBorderLeft - t.m_fBorderRight) / 2.0f;
    const float centreY = (t.m_fBorderBottom - t.m_fBorderTop) / 2.0f;
    const float limitX = areaWidth / 2.0f - perf.m_fMaxToolSize / 2.0f;
    const float limitY = areaHeight / 2.0f - perf.m_fMaxToolSize / 2.0f;
    float farthestX = 0.0f, farthestY = 0.0f;
    for (const CRenderData& hit : perf.m_listHits) {
        farthestX = std::max(farthestX, std::fabs(hit.GetX() - centreX));
        farthestY = std::max(farthestY, std::fabs(hit.GetY() - centreY));
    }
    EXPECT_LE(farthestX, limitX + slack);
    EXPECT_LE(farthestY, limitY + slack);
    EXPECT_GE(farthestX, limitX - reach);
    EXPECT_GE(farthestY, limitY - reach);
}

// The closest pair of hits, each pair measured against `leastGap` for the two
// hits' tools: returns the smallest distance - leastGap found.
template <typename LeastGap>
double SmallestMargin(const CTaldorPerf& perf, LeastGap&& leastGap) {
    double smallest = 1e30;
    const std::vector<CRenderData>& hits = perf.m_listHits;
    for (size_t i = 0; i < hits.size(); ++i)
        for (size_t j = i + 1; j < hits.size(); ++j) {
            const double d = std::hypot(double(hits[i].GetX()) - hits[j].GetX(),
                                        double(hits[i].GetY()) - hits[j].GetY());
            smallest = std::min(smallest, d - leastGap(hits[i].GetToolIndex(), hits[j].GetToolIndex()));
        }
    return smallest;
}

// ---- candidate points -------------------------------------------------------

TEST(RandomCandidatePointTest, DrawsTheShareBeforeTheAngleAndNoShareWithoutSpread) {
    // After srand(1) the generator gives 41, 18467, 6334.
    crt::srand(1);
    CSimplePoint near = CTaldorPerf::RandomCandidatePoint(CSimplePoint(10.0f, 10.0f), 3.0f, 0.0f);
    // Angle 41 / 91.01945 = 0.4504 degrees at exactly the radius.
    EXPECT_FLOAT_EQ(near.GetX(), 12.999907f);
    EXPECT_FLOAT_EQ(near.GetY(), 10.023585f);
    EXPECT_EQ(near.GetState(), -1);
    EXPECT_EQ(crt::rand(), 18467);

    crt::srand(1);
    CSimplePoint spread = CTaldorPerf::RandomCandidatePoint(CSimplePoint(10.0f, 10.0f), 3.0f, 0.01f);
    // Share 41 / (32767 / 0.01), angle 18467 / 91.01945 = 202.89 degrees.
    EXPECT_FLOAT_EQ(spread.GetX(), 7.2362194f);
    EXPECT_FLOAT_EQ(spread.GetY(), 8.8330622f);
    EXPECT_EQ(crt::rand(), 6334);
}

TEST(RandomCandidatePointTest, StaysInTheRingOfTheSpread) {
    crt::srand(99);
    for (int i = 0; i < 2000; ++i) {
        const CSimplePoint p = CTaldorPerf::RandomCandidatePoint(CSimplePoint(-4.0f, 6.0f), 2.5f, 1.1000005f);
        const double d = std::hypot(p.GetX() + 4.0, p.GetY() - 6.0);
        ASSERT_GE(d, 2.5 - 1e-5);
        ASSERT_LE(d, 2.5 * 2.1000005 + 1e-5);
    }
}

// ---- Random 1 ---------------------------------------------------------------

TEST_F(RandomPatternTest, Random1PinnedSmallRun) {
    // Sheet 20 x 20, one tool of diameter 2, clearance 1: pitch 3. The left
    // half of the image is black (the tool), the right half white (blank).
    CTaldorPerf perf;
    RecordingFrame frame;
    perf.SetFrame(&frame);
    SetSheet(perf, 20.0f, 20.0f, {}, 1, 1.0f);
    SetTools(perf, {{"R2", 2.0f, 0.0f}}, {{0, 12750}, {12751, 25500}});
    perf.GenerateRandomPattern1(ColumnImage({0, 0, 255, 255}, 4), 0);

    EXPECT_EQ(frame.m_log, std::vector<std::string>{"status Pattern calculation"});
    EXPECT_EQ(perf.m_fPitch, 3.0f);
    // Seed 7 gives 61, 17422: the seed point (1.0354, 11.1022). The next two
    // draws, 15215 and 7040, put the first candidate 3.0139 away at 77.35
    // degrees: (1.6957, 14.0429), the first sample, in pixel column 0.
    ASSERT_EQ(perf.m_vecSamplePoints.size(), 29u);
    EXPECT_EQ(perf.m_vecSamplePoints[0], cv::Point(1695, 14042));
    EXPECT_EQ(perf.m_vecSamplePoints[1], cv::Point(3050, 8873));
    EXPECT_EQ(perf.m_listHits.size(), 14u);
    EXPECT_EQ(perf.m_nHitCount, 14);
    EXPECT_EQ(ToolHitSum(perf), 14);
    ExpectFirstHits(perf, {{0, -8.305f, 4.042f, 0.0f},
                           {0, -6.950f, -1.127f, 0.0f},
                           {0, -4.064f, -2.051f, 0.0f},
                           {0, -6.627f, -4.128f, 0.0f}});
}

TEST_F(RandomPatternTest, Random1KeepsThePitchInsideTheAreaAcrossBordersAndMappings) {
    struct Case {
        const char* label;
        float sheetWidth, sheetHeight;
        Borders borders;
        int mappingMode;
        cv::Mat image;
        float areaWidth, areaHeight;
    };
    const Case cases[] = {
        // 270 x 160 inside the borders; a 16:9 image fills its width, 151.875 high.
        {"proportional, wide image", 300, 200, {10, 30, 25, 5}, 0, Ramp(160, 90), 270, 151.875f},
        {"stretched", 300, 200, {10, 30, 25, 5}, 1, Ramp(160, 90), 270, 160},
        // A square image on a 100 x 50 sheet uses a centred 50 x 50 area.
        {"proportional, square image on a wide sheet", 100, 50, {}, 0, Ramp(40, 40), 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CTaldorPerf perf;
        SetSheet(perf, c.sheetWidth, c.sheetHeight, c.borders, c.mappingMode, 0.5f);
        SetTools(perf, kTwoTools, kTwoToolRanges);
        perf.GenerateRandomPattern1(c.image, 0);

        const float pitch = 4.5f;
        EXPECT_EQ(perf.m_fPitch, pitch);
        EXPECT_GT(perf.m_listHits.size(), 30u);
        EXPECT_LT(perf.m_listHits.size(), perf.m_vecSamplePoints.size());  // the white third is blank
        EXPECT_EQ(perf.m_nHitCount, static_cast<int>(perf.m_listHits.size()));
        EXPECT_EQ(ToolHitSum(perf), perf.m_nHitCount);
        // Sample positions are kept in thousandths, cut toward zero.
        ExpectInsideArea(perf, c.areaWidth, c.areaHeight, 0.001f, 2 * pitch);
        EXPECT_GE(SmallestMargin(perf, [&](int, int) { return pitch; }), -0.0015);
    }
}

TEST_F(RandomPatternTest, Random1ReusesItsPointsAndResamplesWithoutThem) {
    CTaldorPerf perf;
    SetSheet(perf, 120, 80, {}, 0, 0.5f);
    SetTools(perf, kTwoTools, kTwoToolRanges);
    const cv::Mat image = Ramp(60, 40);
    perf.GenerateRandomPattern1(image, 0);
    const std::vector<cv::Point> samples = perf.m_vecSamplePoints;
    const std::vector<CRenderData> hits = perf.m_listHits;

    // Another second: sampling again would give another layout.
    crt::SetSeedClock(&ClockAt8);
    ResetHits(perf);
    perf.GenerateRandomPattern1(image, 1);
    EXPECT_EQ(perf.m_vecSamplePoints, samples);
    ASSERT_EQ(perf.m_listHits.size(), hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(perf.m_listHits[i].GetToolIndex(), hits[i].GetToolIndex());
        EXPECT_EQ(perf.m_listHits[i].GetX(), hits[i].GetX());
        EXPECT_EQ(perf.m_listHits[i].GetY(), hits[i].GetY());
    }

    // The same layout on an edited image: the positions stay, the tools follow the image.
    ResetHits(perf);
    cv::Mat inverted;
    cv::bitwise_not(image, inverted);
    perf.GenerateRandomPattern1(inverted, 1);
    EXPECT_EQ(perf.m_vecSamplePoints, samples);
    EXPECT_NE(perf.m_listHits.size(), hits.size());

    ResetHits(perf);
    perf.GenerateRandomPattern1(image, 0);
    EXPECT_NE(perf.m_vecSamplePoints, samples);

    // Reuse with an empty cache samples as a fresh run does.
    CTaldorPerf fresh;
    SetSheet(fresh, 120, 80, {}, 0, 0.5f);
    SetTools(fresh, kTwoTools, kTwoToolRanges);
    fresh.GenerateRandomPattern1(image, 1);
    EXPECT_EQ(fresh.m_vecSamplePoints, perf.m_vecSamplePoints);
}

// ---- Random 2 ---------------------------------------------------------------

TEST_F(RandomPatternTest, Random2PinnedSmallRun) {
    // Sheet 20 x 20, tools of diameter 4 (black) and 2 (grey), white blank,
    // clearance 1: pitch 1 + 2 = 3.
    CTaldorPerf perf;
    RecordingFrame frame;
    perf.SetFrame(&frame);
    SetSheet(perf, 20.0f, 20.0f, {}, 1, 1.0f);
    SetTools(perf, kTwoTools, kTwoToolRanges);
    perf.m_vecSamplePoints = {{1, 2}};
    perf.GenerateRandomPattern2(ColumnImage({0, 0, 128, 255}, 4));

    EXPECT_EQ(frame.m_log, std::vector<std::string>{"status Pattern calculation"});
    EXPECT_EQ(perf.m_fPitch, 3.0f);
    EXPECT_TRUE(perf.m_vecSamplePoints.empty());
    ASSERT_EQ(perf.m_listHits.size(), 10u);
    EXPECT_EQ(perf.m_nHitCount, 10);
    EXPECT_EQ(perf.GetWorkingToolAt(0)->GetHitCount(), 3);
    EXPECT_EQ(perf.GetWorkingToolAt(1)->GetHitCount(), 7);
    // Grid order: the top row of cells first. Each hit takes its tool's own angle.
    ExpectFirstHits(perf, {{0, -7.597522f, 6.354829f, 0.0f},
                           {1, 1.623217f, 7.286389f, 30.0f},
                           {1, 0.640211f, 4.124432f, 30.0f},
                           {1, 4.232257f, 5.027362f, 30.0f}});
}

TEST_F(RandomPatternTest, Random2SpacingFollowsTheToolsAtBothEnds) {
    // Tools 10 and 2, clearance 1: two large hits stand more than 11 apart,
    // two small ones more than 3, a large and a small one more than 7.
    CTaldorPerf perf;
    SetSheet(perf, 300, 200, {10, 30, 25, 5}, 0, 1.0f);
    SetTools(perf, {{"R10", 10.0f, 0.0f}, {"R2", 2.0f, 0.0f}}, kTwoToolRanges);
    perf.GenerateRandomPattern2(Ramp(160, 90));

    EXPECT_EQ(perf.m_fPitch, 3.0f);
    EXPECT_GT(perf.GetWorkingToolAt(0)->GetHitCount(), 20);
    EXPECT_GT(perf.GetWorkingToolAt(1)->GetHitCount(), 20);
    EXPECT_EQ(ToolHitSum(perf), perf.m_nHitCount);
    EXPECT_EQ(perf.m_nHitCount, static_cast<int>(perf.m_listHits.size()));
    ExpectInsideArea(perf, 270, 151.875f, 1e-4f, 12.0f);
    const float sizes[] = {10.0f, 2.0f};
    EXPECT_GT(SmallestMargin(perf, [&](int a, int b) { return 1.0 + sizes[a] / 2.0 + sizes[b] / 2.0; }), -1e-4);

    // Grid order: rows of cells from the top, each from the left.
    const float cell = static_cast<float>(3.0 / std::sqrt(2.0));
    const int rows = static_cast<int>(151.875f / cell + 1.0f);
    const int columns = static_cast<int>(270.0f / cell + 1.0f);
    std::vector<std::pair<int, int>> cells;
    for (const CRenderData& hit : perf.m_listHits) {
        // The area is centred 10 right of and 10 above the sheet's centre.
        const float localX = hit.GetX() - 10.0f + 135.0f;
        const float localY = -(hit.GetY() - 10.0f) + 151.875f / 2.0f;
        cells.emplace_back(std::min(static_cast<int>(localY / cell) + 1, rows - 1),
                           std::min(static_cast<int>(localX / cell) + 1, columns - 1));
    }
    EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end()));
}

struct PlainHit {
    int tool;
    float x, y, angle;
};

// Random 2 worked out the plain way: each candidate's tool chosen first, every
// cell of the full window looked at, the tool of a hit found by its name.
// The generator must give these hits, to the last bit and in this order.
std::vector<PlainHit> PlainRandom2(const CTaldorPerf& perf, const cv::Mat& image) {
    struct Held {
        float x = 0, y = 0, size = 0;
        std::string name;
        bool used = false;
    };
    const CTemplateDatabase& t = perf.m_template;
    const LatticeArea mapped = MapLatticeArea(t, image.cols, image.rows);
    const float width = mapped.aW, height = mapped.aH, largest = perf.m_fMaxToolSize;
    const float clearance = t.m_fMinClearance;
    float smallest = 1e9f;
    for (auto pos = perf.GetWorkingToolHeadPosition(); pos;)
        smallest = std::min(smallest, perf.GetNextWorkingTool(pos)->GetDiameterMax());
    const float side = static_cast<float>((clearance + smallest) / std::sqrt(2.0));
    const int columns = TruncatedInt(width / side + 1.0f), rows = TruncatedInt(height / side + 1.0f);
    std::vector<Held> cells(static_cast<size_t>(columns) * rows);
    const auto cellOf = [&](float x, float y) -> Held& {
        const int row = std::clamp(TruncatedInt(y / side, -1, rows) + 1, 0, rows - 1);
        const int column = std::clamp(TruncatedInt(x / side, -1, columns) + 1, 0, columns - 1);
        return cells[static_cast<size_t>(row) * columns + column];
    };
    const int window = TruncatedInt(largest / side + 5.0f);

    crt::srandFromTime();
    Held seed;
    seed.x = static_cast<float>(crt::rand()) / (32767.0f / (width - largest / 2.0f)) + largest / 2.0f;
    seed.y = static_cast<float>(crt::rand()) / (32767.0f / (height - largest / 2.0f)) + largest / 2.0f;
    std::string name;
    seed.size = perf.GetToolForPoint(seed.x, seed.y, width, height, image, name);
    seed.used = true;
    cellOf(seed.x, seed.y) = seed;
    std::vector<Held> active{seed};
    while (!active.empty()) {
        const Held point = active.back();
        active.pop_back();
        for (int i = 0; i < t.m_nRandom2Candidates; ++i) {
            const CSimplePoint p = CTaldorPerf::RandomCandidatePoint(CSimplePoint(point.x, point.y),
                                                                     clearance + point.size / 2.0f + largest / 2.0f,
                                                                     1.1000005f);
            Held candidate{p.m_fX, p.m_fY, perf.GetToolForPoint(p.m_fX, p.m_fY, width, height, image, name), {}, false};
            if (!(largest / 2.0f <= candidate.x && candidate.x <= width - largest / 2.0f &&
                  largest / 2.0f <= candidate.y && candidate.y <= height - largest / 2.0f))
                continue;
            Held& cell = cellOf(candidate.x, candidate.y);
            if (cell.used) continue;
            const int row = static_cast<int>((&cell - cells.data()) / columns);
            const int column = static_cast<int>((&cell - cells.data()) % columns);
            bool tooClose = false;
            for (int r = std::max(row - window, 0); r < std::min(row + window, rows); ++r)
                for (int c = std::max(column - window, 0); c < std::min(column + window, columns); ++c) {
                    const Held& held = cells[static_cast<size_t>(r) * columns + c];
                    const float reach = clearance + held.size / 2.0f + candidate.size / 2.0f;
                    const float dx = held.x - candidate.x, dy = held.y - candidate.y;
                    if (held.used && reach * reach >= static_cast<float>(double(dx) * dx + double(dy) * dy))
                        tooClose = true;
                }
            if (tooClose) continue;
            candidate.name = name;
            candidate.used = true;
            cell = candidate;
            active.push_back(candidate);
        }
    }
    std::vector<PlainHit> hits;
    const double shiftX = (double(t.m_fBorderLeft) - t.m_fBorderRight) / 2.0;
    const double shiftY = (double(t.m_fBorderTop) - t.m_fBorderBottom) / 2.0;
    for (const Held& held : cells) {
        if (!held.used || hits.size() > size_t(perf.m_nHitLimit)) continue;
        int index = 0;
        for (auto pos = perf.GetWorkingToolHeadPosition(); pos; ++index) {
            const CToolDatabase* tool = perf.GetNextWorkingTool(pos);
            if (tool->GetToolName() != held.name) continue;
            hits.push_back({index, static_cast<float>(held.x - width / 2.0 + shiftX),
                            static_cast<float>((held.y - height / 2.0) * -1.0 - shiftY), tool->GetAngle()});
            break;
        }
    }
    return hits;
}

// Tools far apart in size, blank parts of the image, borders, a negative
// clearance, a hit limit, and tool names that the seed's empty name, the
// blank parts' "N/A" or another tool also carry.
TEST_F(RandomPatternTest, Random2GivesThePlainlyWorkedOutHits) {
    struct Case {
        const char* label;
        std::vector<ToolSpec> tools;
        std::vector<Range> ranges;
        Borders borders;
        int mappingMode;
        float clearance;
        int limit;
        uint32_t clock;
    };
    const Case cases[] = {
        {"two tools and a blank third", kTwoTools, kTwoToolRanges, {3, 5, 7, 2}, 0, 1.0f, 50000, 7},
        {"sizes 12 and 1", {{"R12", 12.0f, 0.0f}, {"R1", 1.0f, 15.0f}}, kTwoToolRanges, {}, 1, 0.5f, 50000, 8},
        {"a negative clearance", {{"R4", 4.0f, 0.0f}, {"R3", 3.0f, 0.0f}}, kTwoToolRanges, {}, 1, -1.0f, 50000, 9},
        {"a hit limit", kTwoTools, kTwoToolRanges, {}, 1, 0.5f, 40, 10},
        {"names shared", {{"", 5.0f, 10.0f}, {"N/A", 2.0f, 20.0f}, {"", 1.0f, 30.0f}},
         {{0, 5999}, {6000, 11999}, {12000, 17999}, {18000, 25500}}, {}, 1, 0.75f, 50000, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CTaldorPerf perf;
        SetSheet(perf, 150.0f, 110.0f, c.borders, c.mappingMode, c.clearance);
        SetTools(perf, c.tools, c.ranges);
        perf.m_nHitLimit = c.limit;
        static uint32_t clock;
        clock = c.clock;
        crt::SetSeedClock([] { return clock; });
        const cv::Mat image = Ramp(97, 61);
        const std::vector<PlainHit> expected = PlainRandom2(perf, image);
        perf.GenerateRandomPattern2(image);
        ASSERT_EQ(perf.m_listHits.size(), expected.size());
        EXPECT_GT(expected.size(), 40u);
        for (size_t i = 0; i < expected.size(); ++i) {
            const CRenderData& hit = perf.m_listHits[i];
            ASSERT_EQ(hit.GetToolIndex(), expected[i].tool) << i;
            ASSERT_EQ(hit.GetX(), expected[i].x) << i;
            ASSERT_EQ(hit.GetY(), expected[i].y) << i;
            ASSERT_EQ(hit.GetAngle(), expected[i].angle) << i;
        }
    }
}

TEST_F(RandomPatternTest, ToolForPointFollowsThePixelDownwardFromTheTopRow) {
    CTaldorPerf perf;
    SetSheet(perf, 20, 20, {}, 1, 1.0f);
    SetTools(perf, kTwoTools, kTwoToolRanges);
    // Top row black, bottom row white; all columns alike.
    cv::Mat image(2, 4, CV_8UC3, cv::Scalar::all(0));
    image.row(1).setTo(cv::Scalar::all(255));
    std::string name;
    EXPECT_EQ(perf.GetToolForPoint(5.0f, 2.0f, 20.0f, 20.0f, image, name), 4.0f);
    EXPECT_EQ(name, "R4");
    // Below the middle the white row is blank: the largest size and no tool.
    EXPECT_EQ(perf.GetToolForPoint(5.0f, 12.0f, 20.0f, 20.0f, image, name), 4.0f);
    EXPECT_EQ(name, "N/A");
    // Outside the area the nearest pixel counts.
    EXPECT_EQ(perf.GetToolForPoint(-3.0f, -1.0f, 20.0f, 20.0f, image, name), 4.0f);
    EXPECT_EQ(name, "R4");

    image.row(0).setTo(cv::Scalar::all(128));
    EXPECT_EQ(perf.GetToolForPoint(19.9f, 0.0f, 20.0f, 20.0f, image, name), 2.0f);
    EXPECT_EQ(name, "R2");
}

// ---- both -------------------------------------------------------------------

TEST_F(RandomPatternTest, BothStopOneHitAfterTheLimit) {
    struct Case {
        int pattern;
        int limit;
        float sheetSize;
    };
    // The engine's own limit of 50000 needs a sheet with room for more points.
    const Case cases[] = {{1, 10, 100}, {2, 10, 100}, {1, 50000, 900}, {2, 50000, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE("random " + std::to_string(c.pattern) + ", limit " + std::to_string(c.limit));
        CTaldorPerf perf;
        SetSheet(perf, c.sheetSize, c.sheetSize, {}, 0, 0.5f);
        SetTools(perf, {{"R2", 2.0f, 0.0f}}, {{0, 25500}, {25501, 25500}});
        perf.m_nHitLimit = c.limit;
        const cv::Mat black = ColumnImage({0, 0}, 2);
        if (c.pattern == 1)
            perf.GenerateRandomPattern1(black, 0);
        else
            perf.GenerateRandomPattern2(black);
        EXPECT_EQ(perf.m_listHits.size(), static_cast<size_t>(c.limit) + 1);
        EXPECT_EQ(perf.m_nHitCount, c.limit + 1);
        EXPECT_EQ(ToolHitSum(perf), c.limit + 1);
        // The points beyond the limit are sampled and kept, only not punched.
        if (c.pattern == 1) {
            EXPECT_GT(perf.m_vecSamplePoints.size(), static_cast<size_t>(c.limit) + 1);
        }
    }
}

// Settings a random pattern cannot sample with are refused with a message,
// never answered by an empty sheet without a word.
TEST_F(RandomPatternTest, BothRefuseWithAMessageWithoutCandidatesRoomOrPitch) {
    const std::string kRefused =
        "The random pattern cannot be laid out: it needs an area of the sheet within its borders, a pitch (the "
        "minimum clearance plus the tool size) above 0 and at least one candidate point.\nNo hits were made.";
    struct Case {
        const char* label;
        float sheetWidth;
        Borders borders;
        int candidates;
        float clearance;
        float toolDiameter;
    };
    const Case cases[] = {
        {"no candidates: only the seed", 100, {}, 0, 0.5f, 2.0f},
        {"borders wider than the sheet", 100, {0, 0, 60, 60}, 20, 0.5f, 2.0f},
        {"no pitch", 100, {}, 20, 0.0f, 0.0f},
        {"a clearance that is no number", 100, {}, 20, std::numeric_limits<float>::quiet_NaN(), 2.0f},
        {"an infinite clearance", 100, {}, 20, std::numeric_limits<float>::infinity(), 2.0f},
    };
    for (const Case& c : cases) {
        for (int pattern : {1, 2}) {
            SCOPED_TRACE(std::string(c.label) + ", random " + std::to_string(pattern));
            CTaldorPerf perf;
            SetSheet(perf, c.sheetWidth, 100, c.borders, 1, c.clearance);
            SetTools(perf, {{"T", c.toolDiameter, 0.0f}}, {{0, 25500}, {25501, 25500}});
            perf.m_template.m_nRandom1Candidates = c.candidates;
            perf.m_template.m_nRandom2Candidates = c.candidates;
            const cv::Mat black = ColumnImage({0, 0}, 2);
            ScopedMessageRecorder messages;
            if (pattern == 1)
                perf.GenerateRandomPattern1(black, 0);
            else
                perf.GenerateRandomPattern2(black);
            EXPECT_TRUE(perf.m_listHits.empty());
            EXPECT_EQ(perf.m_nHitCount, 0);
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{kRefused});
        }
    }
}

// Sheets from a file can be far larger than the pitch: a grid of more cells
// than memory holds, or Random 1 positions beyond its thousandths in int, are
// refused with a message and no hits. None of these cases allocates the grid.
TEST_F(RandomPatternTest, SheetsFarBeyondThePitchAreRefused) {
    const std::string kMemory = "Error: Insufficient memory!";
    const std::string kTooLarge =
        "The random pattern cannot be laid out: the sheet is too large for its point positions.\n"
        "No hits were made.";
    struct Case {
        const char* label;
        int pattern;
        float sheet;
        float toolDiameter;
        std::string message;
    };
    const Case cases[] = {
        {"random 1, positions beyond int", 1, 1.0e10f, 2.0f, kTooLarge},
        {"random 1, grid beyond memory", 1, 1.0e6f, 0.001f, kMemory},
        {"random 2, cells beyond int", 2, 1.0e10f, 2.0f, kMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CTaldorPerf perf;
        SetSheet(perf, c.sheet, c.sheet, {}, 1, c.toolDiameter == 2.0f ? 0.5f : 0.0f);
        SetTools(perf, {{"T", c.toolDiameter, 0.0f}}, {{0, 25500}, {25501, 25500}});
        const cv::Mat black = ColumnImage({0, 0}, 2);
        ScopedMessageRecorder messages;
        if (c.pattern == 1)
            perf.GenerateRandomPattern1(black, 0);
        else
            perf.GenerateRandomPattern2(black);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(perf.m_listHits.empty());
        EXPECT_TRUE(perf.m_vecSamplePoints.empty());
    }
}

}  // namespace
