/*
 * Checks the rectangular and angled lattices: where hits fall, in which order, at which angle and
 * pitch, and when generation stops or refuses. The fixture sets up a sheet with one tool; each
 * test adjusts the template and calls Generate, which computes the data ranges, empties the hit
 * list and runs one generator. The results are then read from the engine's hits, pitches and
 * counters. ListLattice rebuilds the lattice independently of the hit list, from the pitches the
 * last run left in the engine, so it has to come after Generate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "GeneratorTestSupport.h"
#include "PatternTestSupport.h"
#include "pattern/PatternGeometry.h"
#include "support/TestSupport.h"

namespace {

// Hit positions go through the run time's trigonometry, which may differ in
// the last bits between platforms.
constexpr float kTolerance = 1e-3f;

using Generator = void (CTaldorPerf::*)(const cv::Mat&);

class Lattice : public testing::Test {
protected:
    CTaldorPerf m_engine;
    // Grey 0 lies in the single tool's range, so no centre on this image is blank and the hits
    // show the bare lattice.
    cv::Mat m_black = GreyImage(10, 10, 0);

    // Pitch 10: clearance 5 and one round tool of 5.
    void SetUp() override {
        SetUpSheet(m_engine);
        m_engine.AddWorkingTool(RoundToolOf(5));
    }

    // A reference to the engine's live list: the next Generate empties and refills it.
    const std::vector<CRenderData>& Hits() const { return m_engine.m_listHits; }
};

TEST_F(Lattice, RectangularStartsUpperLeftAndGoesRowByRowLeftToRight) {
    Generate(m_engine, m_black, &CTaldorPerf::GenerateRectangularPattern);
    ASSERT_EQ(Hits().size(), 100u);
    // Hit 23, for example, is column 3 of row 2: x = -45 + 30 = -15 and y = 45 - 20 = 25. The
    // outermost centres at 45 keep the 2.5 radius of the tool inside the edge at 50.
    for (size_t i = 0; i < Hits().size(); ++i) {
        const float x = -45.0f + 10.0f * static_cast<float>(i % 10);
        const float y = 45.0f - 10.0f * static_cast<float>(i / 10);
        EXPECT_NEAR(Hits()[i].GetX(), x, kTolerance) << i;
        EXPECT_NEAR(Hits()[i].GetY(), y, kTolerance) << i;
        EXPECT_EQ(Hits()[i].GetToolIndex(), 0);
    }
    EXPECT_EQ(m_engine.m_nHitCount, 100);
    EXPECT_EQ(m_engine.GetWorkingToolAt(0)->GetHitCount(), 100);
}

TEST_F(Lattice, AngledPutsItsShiftedRowsBetweenTheOthers) {
    Generate(m_engine, m_black, &CTaldorPerf::GenerateAngledPattern);
    ASSERT_FALSE(Hits().empty());
    const float halfX = m_engine.m_fPitchX / 2;
    const float halfY = m_engine.m_fPitchY / 2;
    // Rows from the top down, each from left to right; neighbouring rows half
    // a vertical pitch apart and shifted by half a row pitch.
    std::vector<std::vector<float>> rows;
    // Starting 1 above the first hit, far beyond the tolerance, makes that hit open the first row,
    // so rows.back() is valid below.
    float rowY = Hits()[0].GetY() + 1;
    for (const CRenderData& hit : Hits()) {
        if (std::fabs(hit.GetY() - rowY) > kTolerance) {
            if (!rows.empty()) {
                EXPECT_NEAR(rowY - hit.GetY(), halfY, kTolerance);
            }
            rows.emplace_back();
            rowY = hit.GetY();
        }
        if (!rows.back().empty()) {
            EXPECT_NEAR(hit.GetX() - rows.back().back(), 2 * halfX, kTolerance);
        }
        rows.back().push_back(hit.GetX());
    }
    ASSERT_GE(rows.size(), 4u);
    for (size_t r = 1; r < rows.size(); ++r) {
        // The edge may cut off a different number of centres in each row, so the first hits can
        // differ by whole pitches as well. The remainder leaves only the half pitch.
        const float shift = std::fmod(std::fabs(rows[r][0] - rows[r - 1][0]), 2 * halfX);
        EXPECT_NEAR(shift, halfX, kTolerance) << r;
    }
}

struct AngleCase {
    int inclination;
    float angle;
};

class LatticeAngle : public Lattice, public testing::WithParamInterface<AngleCase> {};

TEST_P(LatticeAngle, HitsCarryTheNormalisedInclination) {
    const AngleCase& c = GetParam();
    for (Generator generator : {&CTaldorPerf::GenerateRectangularPattern, &CTaldorPerf::GenerateAngledPattern}) {
        // Each generator reads its own pair of settings; setting both lets one loop body serve the
        // two.
        m_engine.m_template.m_nRectInclination = m_engine.m_template.m_nAngleInclination = c.inclination;
        m_engine.m_template.m_nRectToolRotation = m_engine.m_template.m_nAngleToolRotation = 1;
        Generate(m_engine, m_black, generator);
        ASSERT_FALSE(Hits().empty());
        for (const CRenderData& hit : Hits()) ASSERT_EQ(hit.GetAngle(), c.angle) << c.inclination;
    }
}

// Odd multiples of 45 degrees are nudged by 0.01, other angles stay as they are, and the result is
// brought into 0 to 360. So -45 becomes 315.01, 405 becomes 45.01 and -30 becomes 330.
INSTANTIATE_TEST_SUITE_P(Lattice, LatticeAngle,
                         testing::Values(AngleCase{45, 45.01f}, AngleCase{135, 135.01f}, AngleCase{225, 225.01f},
                                         AngleCase{315, 315.01f}, AngleCase{-45, 315.01f}, AngleCase{-30, 330.0f},
                                         AngleCase{405, 45.01f}, AngleCase{0, 0.0f}, AngleCase{90, 90.0f}));

TEST_F(Lattice, WithoutToolRotationHitsTakeTheToolsAngle) {
    m_engine.GetWorkingToolAt(0)->SetAngle(12.5f);
    m_engine.m_template.m_nRectInclination = 30;
    // The lattice is still turned by 30 degrees; only the tool keeps its own angle.
    m_engine.m_template.m_nRectToolRotation = 0;
    Generate(m_engine, m_black, &CTaldorPerf::GenerateRectangularPattern);
    ASSERT_FALSE(Hits().empty());
    for (const CRenderData& hit : Hits()) ASSERT_EQ(hit.GetAngle(), 12.5f);
}

TEST(LatticeTurn, QuarterTurnsSwapOrKeepTheExtents) {
    // The extents are compared exactly: a quarter turn must not pick up rounding from the
    // trigonometry.
    for (int inclination : {90, 270, -90}) {
        const LatticeTurn turn = TurnLattice(inclination, 100, 50);
        EXPECT_EQ(turn.extX, 50.0f) << inclination;
        EXPECT_EQ(turn.extY, 100.0f) << inclination;
    }
    for (int inclination : {0, 180, 360, -180}) {
        const LatticeTurn turn = TurnLattice(inclination, 100, 50);
        EXPECT_EQ(turn.extX, 100.0f) << inclination;
        EXPECT_EQ(turn.extY, 50.0f) << inclination;
    }
}

TEST(LatticeTurn, ASquareAt45CoversTheWholeDiagonalBox) {
    const LatticeTurn turn = TurnLattice(45, 100, 100);
    // Half the diagonal, about 70.71. The turn is really 45.01 degrees, so a corner ends 0.01
    // degrees off the axis; the cosine accounts for that, and both extents come to about 141.42.
    const float rho = std::sqrt(2.0f) * 50;
    const float expected = 2 * rho * static_cast<float>(std::cos(0.01 * 3.14159265 / 180));
    EXPECT_NEAR(turn.extX, expected, 1e-3);
    EXPECT_NEAR(turn.extY, expected, 1e-3);
}

TEST_F(Lattice, RectangularPitchesFromSizeOrFromWidthAndHeight) {
    m_engine.ClearWorkingTools();
    m_engine.AddWorkingTool(RectangleToolOf(10, 4));
    m_engine.m_template.m_fMinClearance = 2.5f;
    m_engine.m_template.m_fRectangleRatio = 2;
    Generate(m_engine, m_black, &CTaldorPerf::GenerateRectangularPattern);
    // The size of a 10 x 4 rectangle is its diagonal, about 10.77. The pitch is therefore 13.27
    // across and, with ratio 2, 26.54 down.
    const float size = std::sqrt(116.0f);
    EXPECT_NEAR(m_engine.m_fPitch, 2.5f + size, 1e-4);
    EXPECT_NEAR(m_engine.m_fPitchX, 2.5f + size, 1e-4);
    EXPECT_NEAR(m_engine.m_fPitchY, 2 * (2.5f + size), 1e-4);

    // With gap calculation 0 the width and height are used apart: 2.5 + 10 = 12.5 across and 2 x
    // 2.5 + 4 = 9 down. The general pitch is not computed in this mode, which the planted 3 shows
    // by surviving the run.
    m_engine.m_template.m_nGapCalculation = 0;
    m_engine.m_fPitch = 3;
    Generate(m_engine, m_black, &CTaldorPerf::GenerateRectangularPattern);
    EXPECT_NEAR(m_engine.m_fPitchX, 12.5f, 1e-4);
    EXPECT_NEAR(m_engine.m_fPitchY, 9.0f, 1e-4) << "the ratio scales the clearance only";
    EXPECT_EQ(m_engine.m_fPitch, 3.0f);
}

TEST_F(Lattice, AngledPitchesFollowThePatternAngle) {
    m_engine.m_template.m_fMinClearance = 2.5f;
    const double rad = 3.14159265 / 180;

    // At 45 degrees the 7.5 (clearance 2.5 plus tool 5) is the slanted distance to the neighbour
    // in the shifted row. A full pitch spans two such steps, about 10.61 both ways.
    m_engine.m_template.m_nPatternAngle = 45;
    Generate(m_engine, m_black, &CTaldorPerf::GenerateAngledPattern);
    EXPECT_EQ(m_engine.m_fPitch, 7.5f);
    EXPECT_NEAR(m_engine.m_fPitchX, 2 * 7.5 * std::cos(45 * rad), 1e-4);
    EXPECT_NEAR(m_engine.m_fPitchY, 2 * 7.5 * std::sin(45 * rad), 1e-4);

    // At a flat angle the nearest neighbour is the one straight below. A slanted 7.5 would give a
    // vertical pitch of 2 x 7.5 x sin 20, about 5.13, and break the clearance. So the vertical
    // pitch is held at 7.5 and the others follow: about 10.96 slanted and 20.61 across.
    m_engine.m_template.m_nPatternAngle = 20;
    Generate(m_engine, m_black, &CTaldorPerf::GenerateAngledPattern);
    EXPECT_EQ(m_engine.m_fPitchY, 7.5f);
    EXPECT_NEAR(m_engine.m_fPitch, 3.75 / std::sin(20 * rad), 1e-4);
    EXPECT_NEAR(m_engine.m_fPitchX, 2 * 3.75 / std::tan(20 * rad), 1e-4);

    // The mirror case of 20 degrees: the nearest neighbour now lies in the same row, so the
    // horizontal pitch is held at 7.5 and the vertical one grows to about 20.61.
    m_engine.m_template.m_nPatternAngle = 70;
    Generate(m_engine, m_black, &CTaldorPerf::GenerateAngledPattern);
    EXPECT_EQ(m_engine.m_fPitchX, 7.5f);
    EXPECT_NEAR(m_engine.m_fPitch, 3.75 / std::cos(70 * rad), 1e-4);
    EXPECT_NEAR(m_engine.m_fPitchY, 2 * 3.75 * std::tan(70 * rad), 1e-3);
}

TEST_F(Lattice, StopsAtOneHitAboveTheLimitWithCountersInStep) {
    // Pitch 2 on a 600 x 600 sheet: 90000 centres; two tools share a ramp.
    SetUpSheet(m_engine, 600, 600);
    m_engine.m_template.m_fMinClearance = 1;
    m_engine.ClearWorkingTools();
    // The larger tool alone sets the pitch: clearance 1 plus size 1. The smaller tool follows the
    // same lattice.
    m_engine.AddWorkingTool(RoundToolOf(1, "A"));
    m_engine.AddWorkingTool(RoundToolOf(0.5f, "B"));
    cv::Mat ramp(1, 256, CV_8UC3);
    // The ramp runs across the sheet, so a full row meets light and dark alike and both tools have
    // hits even though the limit cuts off the lower rows.
    for (int c = 0; c < 256; ++c) ramp.at<cv::Vec3b>(0, c) = cv::Vec3b::all(static_cast<uint8_t>(c));
    for (Generator generator : {&CTaldorPerf::GenerateRectangularPattern, &CTaldorPerf::GenerateAngledPattern}) {
        // The counters belong to the tools and outlast the hit list; zeroing them makes a + b the
        // total of this run alone.
        for (auto pos = m_engine.GetWorkingToolHeadPosition(); pos;) m_engine.GetNextWorkingTool(pos)->ResetHitCount();
        Generate(m_engine, ramp, generator);
        // No limit is set here, so the engine's default applies, and the hit step lets one hit
        // through beyond it. In the rectangular lattice that is 166 full rows of 300 and 201 hits
        // of the next.
        EXPECT_EQ(Hits().size(), 50001u);
        EXPECT_EQ(m_engine.m_nHitCount, 50001);
        const int a = m_engine.GetWorkingToolAt(0)->GetHitCount();
        const int b = m_engine.GetWorkingToolAt(1)->GetHitCount();
        EXPECT_GT(a, 0);
        EXPECT_GT(b, 0);
        EXPECT_EQ(a + b, 50001);
    }
}

// The lattice as a plain list: every accepted centre in the order the walk
// finds it (rows from the top, each from the right, the angled lattice's
// shifted row after its row), each with its tool index on `image`. The hit
// step takes them from the back of this list.
struct ListedCentre {
    // Vertical positions grow downwards here, while hits grow upwards, so comparing with a hit
    // needs a change of sign. The tool is -1 where the centre is blank.
    cv::Point2f p;
    int tool;
};

// The engine must have just run the matching generator with the same image, inclination and
// template, since pitches, largest tool size and ranges are taken from it. The arithmetic is
// compared bit for bit later, so reordering or simplifying a float expression here can break the
// test.
std::vector<ListedCentre> ListLattice(const CTaldorPerf& engine, const cv::Mat& image, int inclination,
                                      bool staggered) {
    const CTemplateDatabase& s = engine.m_template;
    const LatticeArea a = MapLatticeArea(s, image.cols, image.rows);
    const LatticeTurn turn = TurnLattice(inclination, a.aW, a.aH);
    const float pitchX = engine.m_fPitchX, pitchY = engine.m_fPitchY, maxSize = engine.m_fMaxToolSize;
    // The cast cuts off the fraction. An extent of 50 at pitch 10 gives 7 rows, an extent of 100
    // gives 12 columns.
    const int nCols = static_cast<int>(turn.extX / pitchX + 2);
    const int nRows = static_cast<int>(turn.extY / pitchY + 2);
    const float lead = staggered ? 4.0f : 2.0f;
    const float trail = staggered ? 2.0f : 1.0f;
    // The start lies several pitches outside the area and keeps the lattice symmetric about its
    // centre. With pitch 10 and centre 0, 12 columns start at 85 and pass through 5 and -5; an odd
    // count such as 7 starts at 60 and passes through 0.
    const float x0 = a.cx + pitchX / 2 + pitchX * (nCols / 2.0f + lead);
    const float y0 = a.cy - pitchY / 2 - pitchY * (nRows / 2.0f + lead);
    // The walk overshoots the far side too. Centres outside cost nothing but time, because
    // consider drops them.
    const float xEnd = a.cx - turn.extX / 2 - trail * pitchX;
    const float yEnd = a.cy + turn.extY / 2 + trail * pitchY;
    std::vector<ListedCentre> centres;
    auto consider = [&](float x, float y) {
        const cv::Point2f p = CTaldorPerf::RotatePoint(a.cx, a.cy, x, y, turn.theta);
        // Half the largest tool size is kept free at each edge, even when the grey later selects a
        // smaller tool. A centre exactly on the bound is accepted.
        if (!(a.cx - a.aW / 2 + maxSize / 2 <= p.x && p.x <= a.cx + a.aW / 2 - maxSize / 2 &&
              a.cy - a.aH / 2 + maxSize / 2 <= p.y && p.y <= a.cy + a.aH / 2 - maxSize / 2))
            return;
        // Positions count from the middle of the sheet; this turns them into distances from the
        // upper left corner of the mapped image. On a plain 100 x 100 sheet x = -45 gives 5, and a
        // 10 pixel wide image is then read at 0.5, in its first column.
        const float u = p.x + s.m_fSheetWidth / 2 - s.m_fBorderLeft - a.offX;
        const float v = p.y + s.m_fSheetHeight / 2 - s.m_fBorderTop - a.offY;
        const int column = PixelIndex(image.cols * (u / a.aW), image.cols);
        const int row = PixelIndex(image.rows * (v / a.aH), image.rows);
        // Blank centres are listed too, with tool -1, so that the caller decides what counts
        // towards the limit.
        centres.push_back({p, engine.ChooseTool(engine.GetSampledGreyValue(image, row, column))});
    };
    // Steps are taken by repeated subtraction and addition, as rounding builds up along the way.
    // Computing each position from its index could differ in the last bits.
    for (float y = y0; y <= yEnd; y += pitchY) {
        for (float x = x0; x >= xEnd; x -= pitchX) consider(x, y);
        if (!staggered) continue;
        // The shifted row follows its own row at once, instead of in a second pass over the sheet;
        // this interleaving fixes the order of the angled hits.
        for (float x = x0; x >= xEnd; x -= pitchX) consider(x - pitchX / 2, y + pitchY / 2);
    }
    return centres;
}

// Turned lattices over a gradient with borders, with and without a hit
// limit that cuts them short: the hits are the listed centres taken from the
// back, those on the blank range skipped, to the last bit and in order.
TEST_F(Lattice, HitsAreTheListedCentresFromTheBackUpToTheLimit) {
    // Unequal borders, a proportional image and a blank share make the offsets differ from zero
    // and bring in skipped centres, which the plain sheet of the fixture would not test.
    SetUpSheet(m_engine, 300, 200);
    CTemplateDatabase& t = m_engine.m_template;
    t.m_fBorderLeft = 7;
    t.m_fBorderTop = 3;
    t.m_fBorderRight = 11;
    t.m_nMappingMode = 0;
    t.m_fNonPunchPercent = 20;
    t.m_fMinClearance = 1.5f;
    m_engine.ClearWorkingTools();
    m_engine.AddWorkingTool(RoundToolOf(2, "A"));
    m_engine.AddWorkingTool(RoundToolOf(1, "B"));
    // The bands are steep and repeat, so a lookup off by one pixel changes the grey by 5 or 7 and
    // can change the tool.
    const cv::Mat gradient = GreyBands(37, 53, 7, 5);
    for (const bool staggered : {false, true})
        for (const int inclination : {0, 30, 45, 100, 200, 315})
            for (const int limit : {1000000, 1500, 0}) {
                SCOPED_TRACE(testing::Message() << "staggered " << staggered << " inclination " << inclination
                                                << " limit " << limit);
                (staggered ? t.m_nAngleInclination : t.m_nRectInclination) = inclination;
                // The three limits stand for a run that ends by itself, one cut short and one that
                // stops after a single hit.
                m_engine.m_nHitLimit = limit;
                Generate(m_engine, gradient,
                         staggered ? &CTaldorPerf::GenerateAngledPattern : &CTaldorPerf::GenerateRectangularPattern);
                // Only after Generate, which has just set the pitches for this kind of lattice.
                std::vector<ListedCentre> centres = ListLattice(m_engine, gradient, inclination, staggered);
                std::vector<ListedCentre> expected;
                // The size is tested before each addition, so the list ends at limit + 1 like the
                // hit step: 1501 for 1500, and 1 for 0. Blank centres are passed over without
                // using up the limit.
                for (auto c = centres.rbegin(); c != centres.rend() && expected.size() <= size_t(limit); ++c)
                    if (c->tool >= 0) expected.push_back(*c);
                ASSERT_EQ(Hits().size(), expected.size());
                if (limit == 1500) {
                    // Guards the test itself: the limit must really cut the lattice, here to less
                    // than half of its centres.
                    EXPECT_LT(expected.size(), centres.size() / 2);
                }
                for (size_t i = 0; i < expected.size(); ++i) {
                    ASSERT_EQ(Hits()[i].GetX(), expected[i].p.x) << i;
                    ASSERT_EQ(Hits()[i].GetY(), -expected[i].p.y) << i;
                    ASSERT_EQ(Hits()[i].GetToolIndex(), expected[i].tool) << i;
                }
            }
}

TEST_F(Lattice, OneToolPunchesOnlyItsOwnRange) {
    // Left half black (the tool's range), right half white (the blank range).
    cv::Mat halves = GreyImage(10, 10, 255);
    halves.colRange(0, 5).setTo(cv::Scalar::all(0));
    // A single tool splits the grey scale into its own half and a blank half, even with a blank
    // share of 0. That leaves 10 rows of 5 hits on the black side.
    Generate(m_engine, halves, &CTaldorPerf::GenerateRectangularPattern);
    ASSERT_EQ(Hits().size(), 50u);
    for (const CRenderData& hit : Hits()) EXPECT_LT(hit.GetX(), 0.0f);
}

TEST_F(Lattice, ProportionalMappingLeavesTheBandsEmpty) {
    // A wide image on a tall sheet: the mapped area is 100 x 50, centred.
    SetUpSheet(m_engine, 100, 200);
    m_engine.m_template.m_nMappingMode = 0;
    Generate(m_engine, GreyImage(10, 20, 0), &CTaldorPerf::GenerateRectangularPattern);
    // Ten columns by five rows: with height 50 and pitch 10 the rows lie at -20, -10, 0, 10 and
    // 20, within the 22.5 that the tool's radius leaves.
    ASSERT_EQ(Hits().size(), 50u);
    for (const CRenderData& hit : Hits()) EXPECT_LE(std::fabs(hit.GetY()), 22.5f + kTolerance);
}

TEST_F(Lattice, BordersMoveTheLatticeToTheMiddleOfTheFreeArea) {
    CTemplateDatabase& t = m_engine.m_template;
    // The free area runs from -40 to 20 across and from -30 to 50 up, so its middle is (-10, 10).
    // The radius of 2.5 narrows the bounds checked below.
    t.m_fBorderLeft = 10, t.m_fBorderRight = 30, t.m_fBorderTop = 0, t.m_fBorderBottom = 20;
    for (Generator generator : {&CTaldorPerf::GenerateRectangularPattern, &CTaldorPerf::GenerateAngledPattern}) {
        Generate(m_engine, m_black, generator);
        ASSERT_FALSE(Hits().empty());
        auto [minX, maxX] = std::minmax_element(Hits().begin(), Hits().end(),
                                                [](const auto& a, const auto& b) { return a.GetX() < b.GetX(); });
        auto [minY, maxY] = std::minmax_element(Hits().begin(), Hits().end(),
                                                [](const auto& a, const auto& b) { return a.GetY() < b.GetY(); });
        EXPECT_NEAR((minX->GetX() + maxX->GetX()) / 2, -10.0f, kTolerance);
        EXPECT_NEAR((minY->GetY() + maxY->GetY()) / 2, 10.0f, kTolerance);
        EXPECT_GE(minX->GetX(), -40.0f + 2.5f - kTolerance);
        EXPECT_LE(maxX->GetX(), 20.0f - 2.5f + kTolerance);
    }
}

TEST_F(Lattice, APitchThatCannotAdvanceIsRefused) {
    // Clearance -5 plus tool size 5 is 0. A walk stepping by 0 would never reach its end, so the
    // generators must refuse before they start.
    m_engine.m_template.m_fMinClearance = -5;  // pitch 0
    for (Generator generator : {&CTaldorPerf::GenerateRectangularPattern, &CTaldorPerf::GenerateAngledPattern}) {
        // Created anew for each generator, so each must report the message exactly once.
        ScopedMessageRecorder messages;
        Generate(m_engine, m_black, generator);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{
                                        "The pattern cannot be laid out: its pitch must be positive and not too "
                                        "small for the sheet.\nNo hits were made."});
        EXPECT_TRUE(Hits().empty());
        EXPECT_EQ(m_engine.m_nHitCount, 0);
    }
}

TEST(Generators, MakeNoHitsWithoutWorkingTools) {
    // An empty laser tool set: no tool ranges, only the blank one, or colours.
    for (int classification : {1, 8}) {
        // A new engine instead of the fixture's, which already holds a tool. Neither the blank
        // range of type 1 nor the colour search of type 8 may yield an index when the tool list is
        // empty.
        CTaldorPerf engine;
        SetUpSheet(engine);
        engine.m_template.m_nDataRangeType = classification;
        engine.m_template.m_fNonPunchPercent = 20;
        for (Generator generator : {&CTaldorPerf::GenerateRectangularPattern, &CTaldorPerf::GenerateAngledPattern,
                                    &CTaldorPerf::GenerateCircularPattern, &CTaldorPerf::GenerateSpiralPattern}) {
            Generate(engine, GreyImage(10, 10, 0), generator);
            EXPECT_TRUE(engine.m_listHits.empty());
            EXPECT_EQ(engine.m_nHitCount, 0);
        }
    }
}

TEST_F(Lattice, ShowsItsCaption) {
    RecordingFrame frame;
    // The frame is attached before Generate, so the log covers the range calculation as well as
    // the generator and shows their order.
    m_engine.SetFrame(&frame);
    Generate(m_engine, m_black, &CTaldorPerf::GenerateAngledPattern);
    EXPECT_EQ(frame.m_log, (std::vector<std::string>{"caption Region Calculation", "caption Pattern calculation"}));
}

}  // namespace
