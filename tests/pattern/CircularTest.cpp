/*
 * Runs the circular and spiral generators on small images and checks the hits they leave in the
 * engine's list: position, angle, order and number. A shared fixture gives each test a fresh
 * engine with one round tool and a pitch of 7.5, and the tests then change single template
 * settings before they call Generate. Several tests pass both generators through the same loop,
 * because borders, proportional mapping and the hit limit must act alike on them. Settings that
 * allow no layout must leave an empty list and one message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GeneratorTestSupport.h"
#include "PatternTestSupport.h"
#include "support/TestSupport.h"

namespace {

// Hit positions go through the run time's trigonometry.
constexpr float kTolerance = 1e-3f;
constexpr double kRadiansPerDegree = 3.14159265 / 180;

using Generator = void (CTaldorPerf::*)(const cv::Mat&);

// Distance from the origin of the hit coordinates. That is the pattern's centre only while
// opposite borders are equal, as the border test shows.
float Radius(const CRenderData& hit) { return std::hypot(hit.GetX(), hit.GetY()); }

class RingsAndSpiral : public testing::Test {
protected:
    CTaldorPerf m_engine;
    cv::Mat m_black = GreyImage(10, 10, 0);

    // Pitch 7.5: clearance 2.5 and one round tool of 5.
    void SetUp() override {
        SetUpSheet(m_engine);
        m_engine.m_template.m_fMinClearance = 2.5f;
        m_engine.m_template.m_nCircularSeedingFactor = 6;
        m_engine.AddWorkingTool(RoundToolOf(5));
    }

    // Returns a reference to the engine's own list, which the next Generate changes. Tests that
    // compare two runs copy the list or its size first.
    const std::vector<CRenderData>& Hits() const { return m_engine.m_listHits; }

    float MaxRadius() const {
        float r = 0;
        for (const CRenderData& hit : Hits()) r = std::max(r, Radius(hit));
        return r;
    }
};

// The list holds the centre first, then the rings outward: hits 1 to 6 are ring 1 and hits 7 to 18
// are ring 2, hence at least 19. With angle direction 2 each ring hit is turned to its own angle
// on the ring.
TEST_F(RingsAndSpiral, CircularFactor6PutsSixThenTwelvePointsClockwiseFromTheTop) {
    m_engine.m_template.m_nCircularAngleDirection = 2;
    Generate(m_engine, m_black, &CTaldorPerf::GenerateCircularPattern);
    EXPECT_EQ(m_engine.m_fPitch, 7.5f);
    ASSERT_GE(Hits().size(), 19u);
    EXPECT_EQ(Hits()[0].GetX(), 0.0f);
    EXPECT_EQ(Hits()[0].GetY(), 0.0f);
    EXPECT_EQ(Hits()[0].GetAngle(), 0.0f);
    for (int ring = 1; ring <= 2; ++ring) {
        const int first = ring == 1 ? 1 : 7;
        for (int j = 0; j < 6 * ring; ++j) {
            const CRenderData& hit = Hits()[first + j];
            const float a = j * 360.0f / (6 * ring);
            const float r = 7.5f * ring;
            // Sine for x and cosine for y put angle 0 at the top and make angles grow clockwise.
            EXPECT_NEAR(hit.GetX(), r * std::sin(a * kRadiansPerDegree), kTolerance) << ring << " " << j;
            EXPECT_NEAR(hit.GetY(), r * std::cos(a * kRadiansPerDegree), kTolerance) << ring << " " << j;
            EXPECT_FLOAT_EQ(hit.GetAngle(), a);
        }
    }
    // The right of the centre is 90, below it 180.
    EXPECT_EQ(Hits()[2].GetAngle(), 60.0f);
    // Ring 2 has 12 points 30 degrees apart, so hit 7 + 3 = 10 is at 90 and hit 7 + 6 = 13 at 180.
    // These positions are compared exactly: a cosine taken at a rounded 90 degrees would leave a
    // tiny residue instead of 0 and fail.
    EXPECT_EQ(Hits()[10].GetAngle(), 90.0f);
    EXPECT_EQ(Hits()[10].GetX(), 15.0f);
    EXPECT_EQ(Hits()[10].GetY(), 0.0f);
    EXPECT_EQ(Hits()[13].GetAngle(), 180.0f);
    EXPECT_EQ(Hits()[13].GetY(), -15.0f);
}

// Seven points on a radius of 7.5 would be only 2 * 7.5 * sin(180 / 7) = 6.5 apart, less than the
// pitch. The factor 7 / 4.85 widens the pitch to about 10.82, which puts them about 9.4 apart.
TEST_F(RingsAndSpiral, CircularFactor7WidensThePitch) {
    m_engine.m_template.m_nCircularSeedingFactor = 7;
    m_engine.GetWorkingToolAt(0)->SetAngle(20);
    Generate(m_engine, m_black, &CTaldorPerf::GenerateCircularPattern);
    EXPECT_NEAR(m_engine.m_fPitch, 7 / 4.85 * 7.5, 1e-4);
    ASSERT_GE(Hits().size(), 8u);
    for (int j = 1; j <= 7; ++j) EXPECT_NEAR(Radius(Hits()[j]), m_engine.m_fPitch, kTolerance);
    EXPECT_GT(Radius(Hits()[8]), 1.5f * m_engine.m_fPitch);
    EXPECT_EQ(Hits()[3].GetAngle(), 20.0f) << "the tool's own angle";
}

// A hit stays half a pitch, 5, inside the area, so |x| is at most 495 and |y| at most 245.
// Coverage 1 ends at radius 250, half the shorter side. Coverage 0 goes on towards the corners, at
// hypot(495, 245) = 552, so the last ring that fits has radius 550; the test accepts 540 to 550.
TEST_F(RingsAndSpiral, CircularCoverageStopsAtTheInscribedCircleOrReachesTheCorners) {
    // A 1000 x 500 area with pitch 10 (clearance 5, tool 5).
    SetUpSheet(m_engine, 1000, 500);
    const cv::Mat image = GreyImage(100, 200, 0);
    m_engine.m_template.m_nCircularCoverage = 1;
    Generate(m_engine, image, &CTaldorPerf::GenerateCircularPattern);
    EXPECT_NEAR(MaxRadius(), 250.0f, kTolerance);
    for (const CRenderData& hit : Hits()) ASSERT_LE(std::fabs(hit.GetY()), 245.0f + kTolerance);

    m_engine.m_template.m_nCircularCoverage = 0;
    Generate(m_engine, image, &CTaldorPerf::GenerateCircularPattern);
    EXPECT_GE(MaxRadius(), 540.0f - kTolerance);
    EXPECT_LE(MaxRadius(), 550.0f + kTolerance);
    for (const CRenderData& hit : Hits()) {
        ASSERT_LE(std::fabs(hit.GetX()), 495.0f + kTolerance);
        ASSERT_LE(std::fabs(hit.GetY()), 245.0f + kTolerance);
    }
}

TEST_F(RingsAndSpiral, ProportionalMappingKeepsTheBandsEmpty) {
    // An image twice as wide as high on the square free area: 100 x 50, centred.
    m_engine.m_template.m_nMappingMode = 0;
    const cv::Mat wide = GreyImage(10, 20, 0);
    for (Generator generator : {&CTaldorPerf::GenerateCircularPattern, &CTaldorPerf::GenerateSpiralPattern}) {
        Generate(m_engine, wide, generator);
        ASSERT_FALSE(Hits().empty());
        float maxX = 0;
        for (const CRenderData& hit : Hits()) {
            // The image covers y from -25 to 25, and half the pitch of 7.5 keeps hits 3.75 inside
            // that.
            ASSERT_LE(std::fabs(hit.GetY()), 25.0f - 3.75f + kTolerance);
            maxX = std::max(maxX, std::fabs(hit.GetX()));
        }
        // Shows that the limit on y comes from the bands above and below, not from a pattern that
        // is small in both directions.
        EXPECT_GT(maxX, 30.0f);
    }
}

// The centre lies at half the column count: 5 / 2 = 2.5 falls in column 2, and 6 / 2 = 3 is the
// start of column 3. The black column is placed there in each image, so the one hit appears only
// if the centre reads that column.
TEST_F(RingsAndSpiral, AnOddColumnCountReadsTheColumnLeftOfTheMiddle) {
    // Only column 2 of five is black; a pitch of 35 leaves the centre alone inside.
    m_engine.m_template.m_fMinClearance = 30;
    cv::Mat stripe = GreyImage(5, 5, 255);
    stripe.col(2).setTo(cv::Scalar::all(0));
    Generate(m_engine, stripe, &CTaldorPerf::GenerateCircularPattern);
    EXPECT_EQ(Hits().size(), 1u);
    // With six columns the middle column is 3.
    cv::Mat even = GreyImage(5, 6, 255);
    even.col(3).setTo(cv::Scalar::all(0));
    Generate(m_engine, even, &CTaldorPerf::GenerateSpiralPattern);
    EXPECT_EQ(Hits().size(), 1u);
}

// Both border sets add up to 40 across and 20 down, so the free area keeps its size and the hits
// their number. Only its centre moves: (10 - 30) / 2 = -10 in x and (20 - 0) / 2 = +10 in y, with
// y upward.
TEST_F(RingsAndSpiral, BordersMoveEveryHitIntoTheSheetFrame) {
    for (Generator generator : {&CTaldorPerf::GenerateCircularPattern, &CTaldorPerf::GenerateSpiralPattern}) {
        CTemplateDatabase& t = m_engine.m_template;
        t.m_fBorderLeft = t.m_fBorderRight = 20, t.m_fBorderTop = t.m_fBorderBottom = 10;
        Generate(m_engine, m_black, generator);
        // A copy, since Hits() refers to the list that the second run replaces.
        const std::vector<CRenderData> centred = Hits();
        t.m_fBorderLeft = 10, t.m_fBorderRight = 30, t.m_fBorderTop = 0, t.m_fBorderBottom = 20;
        Generate(m_engine, m_black, generator);
        ASSERT_EQ(Hits().size(), centred.size());
        ASSERT_FALSE(centred.empty());
        for (size_t i = 0; i < centred.size(); ++i) {
            EXPECT_FLOAT_EQ(Hits()[i].GetX(), centred[i].GetX() - 10) << i;
            EXPECT_FLOAT_EQ(Hits()[i].GetY(), centred[i].GetY() + 10) << i;
        }
    }
}

// With angle direction 2 a spiral hit is turned away from the centre. The centre hit has no such
// direction and is expected at 270. The distance check covers neighbours in the list, not hits on
// adjacent turns.
TEST_F(RingsAndSpiral, SpiralHitsAreAPitchApartAndFaceAwayFromTheCentre) {
    m_engine.m_template.m_nSpiralAngleDirection = 2;
    Generate(m_engine, m_black, &CTaldorPerf::GenerateSpiralPattern);
    EXPECT_EQ(m_engine.m_fPitch, 7.5f);
    ASSERT_GT(Hits().size(), 10u);
    EXPECT_EQ(Hits()[0].GetX(), 0.0f);
    EXPECT_EQ(Hits()[0].GetY(), 0.0f);
    EXPECT_EQ(Hits()[0].GetAngle(), 270.0f);
    for (size_t i = 1; i < Hits().size(); ++i) {
        const CRenderData& hit = Hits()[i];
        const CRenderData& before = Hits()[i - 1];
        EXPECT_GE(std::hypot(hit.GetX() - before.GetX(), hit.GetY() - before.GetY()), 7.5f - kTolerance);
        // Seen with y downward: 360 less the spiral angle.
        const double polar = std::atan2(hit.GetY(), hit.GetX()) / kRadiansPerDegree;
        // The polar angle lies between -180 and 180, so 720 less that angle stays positive and
        // fmod brings it into 0 to 360. A hit straight above the centre has polar angle 90: 720 -
        // 90 = 630, which gives 270.
        EXPECT_NEAR(hit.GetAngle(), std::fmod(720.0 - polar, 360.0), 1e-2) << i;
    }
    EXPECT_GT(MaxRadius(), 40.0f) << "the spiral winds out to the edges";
}

// With direction 3 a hit takes the direction of the line from the hit before it. The first has no
// predecessor and keeps 270. The expected angle comes from the engine's own GetVectorAngle, so
// this checks which two points are used, not the formula.
TEST_F(RingsAndSpiral, SpiralDirection3FollowsThePath) {
    m_engine.m_template.m_nSpiralAngleDirection = 3;
    Generate(m_engine, m_black, &CTaldorPerf::GenerateSpiralPattern);
    ASSERT_GT(Hits().size(), 10u);
    EXPECT_EQ(Hits()[0].GetAngle(), 270.0f);
    for (size_t i = 1; i < Hits().size(); ++i) {
        const CRenderData& a = Hits()[i - 1];
        const CRenderData& b = Hits()[i];
        EXPECT_NEAR(b.GetAngle(), CTaldorPerf::GetVectorAngle(a.GetX(), a.GetY(), b.GetX(), b.GetY()), 1e-3) << i;
    }
}

// A larger factor makes the walk try more places along the spiral. The hit count may stay the same
// or grow, but consecutive hits must still be 7.5 apart.
TEST_F(RingsAndSpiral, ADenserSpiralFactorMakesMoreCandidatesButKeepsThePitch) {
    Generate(m_engine, m_black, &CTaldorPerf::GenerateSpiralPattern);
    const size_t coarse = Hits().size();
    m_engine.m_template.m_fSpiralAngleFactor = 4;
    Generate(m_engine, m_black, &CTaldorPerf::GenerateSpiralPattern);
    EXPECT_GE(Hits().size(), coarse);
    for (size_t i = 1; i < Hits().size(); ++i) {
        const CRenderData& a = Hits()[i - 1];
        const CRenderData& b = Hits()[i];
        ASSERT_GE(std::hypot(a.GetX() - b.GetX(), a.GetY() - b.GetY()), 7.5f - kTolerance);
    }
}

struct RefusalCase {
    float angleFactor;
    float clearance;  // with the tool of 5
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base. SetUp still runs first, and the
// test body then overrides its factor and clearance.
class SpiralRefusal : public RingsAndSpiral, public testing::WithParamInterface<RefusalCase> {};

TEST_P(SpiralRefusal, AWalkThatCannotAdvanceMakesNoHits) {
    m_engine.m_template.m_fSpiralAngleFactor = GetParam().angleFactor;
    m_engine.m_template.m_fMinClearance = GetParam().clearance;
    ScopedMessageRecorder messages;
    Generate(m_engine, m_black, &CTaldorPerf::GenerateSpiralPattern);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{
                                    "The spiral pattern cannot advance: its angle factor and pitch must be "
                                    "positive and not too small for the sheet.\nNo hits were made."});
    EXPECT_TRUE(Hits().empty());
    EXPECT_EQ(m_engine.m_nHitCount, 0);
}

// The pitch is clearance plus the tool's 5, so clearances of -5 and -10 give pitches of 0 and -5.
// The factor of 1e9 is positive but is refused as well, and so is NaN.
INSTANTIATE_TEST_SUITE_P(RingsAndSpiral, SpiralRefusal,
                         testing::Values(RefusalCase{0, 2.5f}, RefusalCase{-1, 2.5f}, RefusalCase{1, -5},
                                         RefusalCase{1, -10}, RefusalCase{1.0e9f, 2.5f},
                                         RefusalCase{std::nanf(""), 2.5f}));

// A clearance of -5 cancels the tool's 5, and with a pitch of 0 no ring could leave the centre.
TEST_F(RingsAndSpiral, CircularRefusesAPitchOfZero) {
    m_engine.m_template.m_fMinClearance = -5;
    ScopedMessageRecorder messages;
    Generate(m_engine, m_black, &CTaldorPerf::GenerateCircularPattern);
    EXPECT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(Hits().empty());
}

// Rings of no points would leave a lone centre hit.
TEST_F(RingsAndSpiral, CircularRefusesASeedingFactorOfZeroOrBelow) {
    for (int32_t factor : {0, -6}) {
        m_engine.m_template.m_nCircularSeedingFactor = factor;
        ScopedMessageRecorder messages;
        Generate(m_engine, m_black, &CTaldorPerf::GenerateCircularPattern);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The circular pattern cannot be laid out: its seeding "
                                                             "factor must be above 0.\nNo hits were made."});
        EXPECT_TRUE(Hits().empty());
    }
}

// The hit that exceeds the limit is still stored and then the run ends: a limit of 20 gives 21
// hits. The list, the engine's counter and the tool's own counter must agree on that number.
TEST_F(RingsAndSpiral, StopOneHitAboveTheLimit) {
    m_engine.m_nHitLimit = 20;
    for (Generator generator : {&CTaldorPerf::GenerateCircularPattern, &CTaldorPerf::GenerateSpiralPattern}) {
        // The tool's counter is cleared before each generator, so that 21 is the right value for
        // both.
        m_engine.GetWorkingToolAt(0)->ResetHitCount();
        Generate(m_engine, m_black, generator);
        EXPECT_EQ(Hits().size(), 21u);
        EXPECT_EQ(m_engine.m_nHitCount, 21);
        EXPECT_EQ(m_engine.GetWorkingToolAt(0)->GetHitCount(), 21);
    }
}

// With a limit, the hits are the first ones of the run without it, to the
// last bit: on a gradient whose light part selects no tool, with borders.
TEST_F(RingsAndSpiral, ALimitKeepsTheFirstHitsOfTheFullRun) {
    CTemplateDatabase& t = m_engine.m_template;
    t.m_fBorderLeft = 6;
    t.m_fBorderBottom = 4;
    t.m_fNonPunchPercent = 30;
    t.m_fMinClearance = 0.5f;
    t.m_nCircularAngleDirection = 2;
    t.m_nSpiralAngleDirection = 3;
    m_engine.ClearWorkingTools();
    m_engine.AddWorkingTool(RoundToolOf(1, "A"));
    m_engine.AddWorkingTool(RoundToolOf(0.5f, "B"));
    const cv::Mat gradient = GreyBands(29, 41, 3, 6);
    for (Generator generator : {&CTaldorPerf::GenerateCircularPattern, &CTaldorPerf::GenerateSpiralPattern}) {
        // Stands in for no limit: the full run must stay below it to serve as the reference.
        m_engine.m_nHitLimit = 1000000;
        Generate(m_engine, gradient, generator);
        const std::vector<CRenderData> full = Hits();
        // A limit of 0 does not mean unlimited; it leaves exactly one hit.
        for (const int limit : {0, 17, 900}) {
            SCOPED_TRACE(limit);
            // The full run must be longer than the limited one, or the limit would cut nothing and
            // the comparison would show nothing.
            ASSERT_GT(full.size(), size_t(limit) + 1);
            m_engine.m_nHitLimit = limit;
            Generate(m_engine, gradient, generator);
            ASSERT_EQ(Hits().size(), size_t(limit) + 1);
            for (size_t i = 0; i < Hits().size(); ++i) {
                EXPECT_EQ(Hits()[i].GetX(), full[i].GetX()) << i;
                EXPECT_EQ(Hits()[i].GetY(), full[i].GetY()) << i;
                EXPECT_EQ(Hits()[i].GetAngle(), full[i].GetAngle()) << i;
                EXPECT_EQ(Hits()[i].GetToolIndex(), full[i].GetToolIndex()) << i;
            }
        }
    }
}

// The engine is given the address of a local frame, which must live through both runs. Each
// generator shows the region caption before the pattern caption, and the exact comparison allows
// no other log entry.
TEST_F(RingsAndSpiral, ShowTheirCaption) {
    RecordingFrame frame;
    m_engine.SetFrame(&frame);
    Generate(m_engine, m_black, &CTaldorPerf::GenerateCircularPattern);
    Generate(m_engine, m_black, &CTaldorPerf::GenerateSpiralPattern);
    EXPECT_EQ(frame.m_log, (std::vector<std::string>{"caption Region Calculation", "caption Pattern calculation",
                                                     "caption Region Calculation", "caption Pattern calculation"}));
}

}  // namespace
