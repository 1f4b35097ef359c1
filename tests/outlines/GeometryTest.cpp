#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "outlines/BasicGeo.h"
#include "outlines/MyPolygon.h"
#include "outlines/PointPoly.h"
#include "records/RecordClasses.h"
#include "support/TestSupport.h"
#include "tests/records/RecordFixtures.h"

namespace {

constexpr float kTol = 1e-4f;
const float kSqrt3 = std::sqrt(3.0f);
const float kTan22_5 = std::tan(22.5f * 3.14159265f / 180);  // bulge of a quarter turn

// Angles compared on the circle, so that 359.99998 and 0 agree.
::testing::AssertionResult AngleNear(float actual, float expected) {
    const float diff = std::fabs(std::fmod(actual - expected + 720.0f, 360.0f));
    if (std::min(diff, 360 - diff) < 1e-3f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not the angle " << expected;
}

void ExpectPointNear(cv::Point2f actual, cv::Point2f expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
}

class GeometryArchive : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterRecordClasses(); }
};

}  // namespace

TEST(BasicGeo, PolarOffsetByQuadrantAndOutOfRange) {
    struct Case { float angle, distance; cv::Point2f expected; };
    const Case cases[] = {
        {0, 5, {5, 0}},          {360, 5, {5, 0}},         {90, 5, {0, 5}},
        {180, 5, {-5, 0}},       {270, 5, {0, -5}},        {30, 2, {kSqrt3, 1}},
        {120, 2, {-1, kSqrt3}},  {210, 2, {-kSqrt3, -1}},  {300, 2, {1, -kSqrt3}},
        {-10, 5, {0, 0}},        {450, 5, {0, 0}},         {360.5f, 5, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        ExpectPointNear(CBasicGeo::PolarOffset(c.angle, c.distance), c.expected);
    }
    // On the axes the offset is exact, not a rounded sine.
    EXPECT_EQ(CBasicGeo::PolarOffset(90, 5), cv::Point2f(0, 5));
    EXPECT_EQ(CMyPolygon::PolarOffset(270, 5), cv::Point2f(0, -5));
}

TEST(BasicGeo, DirectionAngleInEveryQuadrantAndOnTheAxes) {
    struct Case { float x1, y1, x2, y2, expected; };
    const Case cases[] = {
        {0, 0, 1, kSqrt3, 60},  {0, 0, -1, 1, 135},  {0, 0, -1, -1, 225},  {0, 0, 1, -kSqrt3, 300},
        {0, 0, 1, 0, 0},        {0, 0, 0, 1, 90},    {0, 0, -1, 0, 180},   {0, 0, 0, -1, 270},
        {2, 3, 2, 3, 270},      {5, 5, 6, 6, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
        EXPECT_NEAR(CBasicGeo::DirectionAngle(c.x1, c.y1, c.x2, c.y2), c.expected, kTol);
    }
}

TEST(BasicGeo, PointFromPolarNormalisesOnceAndFallsBackDownward) {
    struct Case { float x, y, distance, angle; cv::Point2f expected; };
    const Case cases[] = {
        {1, 1, 2, 0, {3, 1}},      {1, 1, 2, 360, {3, 1}},   {1, 1, 2, 90, {1, 3}},
        {1, 1, 2, 180, {-1, 1}},   {1, 1, 2, 270, {1, -1}},  {1, 1, 2, 450, {1, 3}},
        {1, 1, 2, -90, {1, -1}},   {0, 0, 2, 30, {kSqrt3, 1}},
        {0, 0, 2, -400, {0, -2}},  // still below 0 after one turn: counts as 270
        {0, 0, 2, 800, {0, -2}},   // still above 360 after one turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        ExpectPointNear(CBasicGeo::PointFromPolar(c.x, c.y, c.distance, c.angle), c.expected);
    }
}

TEST(BasicGeo, BulgeFollowsDirectionAndSweep) {
    struct Case { float start, end; int32_t direction; float expected; };
    const Case cases[] = {
        {0, 90, 1, kTan22_5},       // quarter turn counter-clockwise
        {270, 90, 1, 1},            // half turn through 0 degrees
        {0, 270, 1, 2.4142136f},    // three quarters
        {90, 0, 0, -kTan22_5},      // clockwise
        {0, 270, 0, -kTan22_5},     // clockwise through 0 degrees
        {30, 30, 0, 0},             // clockwise with equal angles: no sweep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.end << " dir " << c.direction);
        CBasicGeo arc(CBasicGeo::geoArc, 0, 0, 0, 0, 0, 0, 1, c.start, c.end, c.direction);
        EXPECT_NEAR(arc.GetBulge(), c.expected, kTol);
    }
    // Counter-clockwise with equal angles is a full turn: tangent of 90 degrees.
    CBasicGeo fullTurn(CBasicGeo::geoArc, 0, 0, 0, 0, 0, 0, 1, 30, 30, 1);
    EXPECT_GT(fullTurn.GetBulge(), 1e6f);
}

TEST(BasicGeo, ArcFromBulge) {
    struct Case {
        float x1, y1, x2, y2, bulge;
        float cx, cy, radius, startAngle, endAngle;
        int32_t direction;
    };
    const Case cases[] = {
        {0, 0, 2, 0, 1, 1, 0, 1, 180, 0, 1},    // half circle below the chord, counter-clockwise
        {0, 0, 2, 0, -1, 1, 0, 1, 180, 0, 0},   // half circle above the chord, clockwise
        {1, 0, 0, 1, kTan22_5, 0, 0, 1, 0, 90, 1},
        {1, 0, 0, 1, -2.4142136f, 0, 0, 1, 0, 90, 0},  // three quarters clockwise through 270
        {0, -1, 0, 1, 1, 0, 0, 1, 270, 90, 1},         // half circle through 0 degrees
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bulge " << c.bulge << " from " << c.x1 << "," << c.y1);
        CBasicGeo arc;
        arc.ArcFromBulge(c.x1, c.y1, c.x2, c.y2, c.bulge);
        EXPECT_EQ(arc.GetGeoType(), CBasicGeo::geoArc);
        EXPECT_EQ(arc.GetDirection(), c.direction);
        EXPECT_NEAR(arc.GetCenterX(), c.cx, kTol);
        EXPECT_NEAR(arc.GetCenterY(), c.cy, kTol);
        EXPECT_NEAR(arc.GetRadius(), c.radius, kTol);
        EXPECT_TRUE(AngleNear(arc.GetStartAngle(), c.startAngle));
        EXPECT_TRUE(AngleNear(arc.GetEndAngle(), c.endAngle));
        EXPECT_NEAR(arc.GetStartX(), c.x1, kTol);
        EXPECT_NEAR(arc.GetEndY(), c.y2, kTol);
        EXPECT_NEAR(arc.GetBulge(), c.bulge, 1e-3f);
    }
}

// A bulge is straight only where floats cannot hold its arc apart from its
// chord: none, a segment of no length, the bulges CAD programs write on
// straight sides (6.1e-17 is the cosine of a right angle in floats), and a
// sagitta of at most a millionth of the drawing's extent (or of the points'
// reach from the origin, when that is larger). A sagitta of 0.0008 on a
// quarter-inch side is an arc.
TEST(BasicGeo, ArcFromBulgeIsStraightOnlyWhereFloatsCannotHoldTheArc) {
    struct Case {
        float x1, y1, x2, y2, bulge;
        double extent;
        bool straight;
    };
    const Case cases[] = {
        {0, 0, 3, 4, 0, 0, true},
        {1, 2, 1, 2, 0.5f, 0, true},
        {-25, -18, 25, -18, 6.123234e-17f, 0, true},
        {-25, -18, 25, -18, 1e-9f, 0, true},
        {-25, -18, 25, -18, -1e-12f, 0, true},
        {-4.75f, 4.75f, 4.75f, 4.75f, 1.06e-8f, 0, true},
        {-20, 0, 20, 0, 1e-6f, 0, true},      // sagitta 2e-5, the points reach 20
        {-20, 0, 20, 0, 1.1e-6f, 0, false},
        {-20, 0, 20, 0, 4e-6f, 100, true},    // sagitta 8e-5 in a drawing reaching 100
        {-20, 0, 20, 0, 0.00005f, 0, false},  // sagitta 0.001
        {-0.125f, 0.125f, 0.125f, 0.125f, 0.0064f, 0.125, false},
        {-20, 0, 20, 0, -1e-3f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bulge " << c.bulge << " over " << c.x1 << ".." << c.x2);
        CBasicGeo geo;
        geo.ArcFromBulge(c.x1, c.y1, c.x2, c.y2, c.bulge, c.extent);
        EXPECT_EQ(geo.GetGeoType(), c.straight ? CBasicGeo::geoLine : CBasicGeo::geoArc);
        if (c.straight) {
            EXPECT_EQ(cv::Point2f(geo.GetStartX(), geo.GetStartY()), cv::Point2f(c.x1, c.y1));
            EXPECT_EQ(cv::Point2f(geo.GetEndX(), geo.GetEndY()), cv::Point2f(c.x2, c.y2));
        }
    }
}

TEST(BasicGeo, ValueConstructorPlacesArcEndPointsFromCentreAndAngles) {
    const CBasicGeo arc(CBasicGeo::geoArc, 99, 99, 99, 99, 1, 1, 2, 0, 90, 1);
    EXPECT_EQ(cv::Point2f(arc.GetStartX(), arc.GetStartY()), cv::Point2f(3, 1));
    EXPECT_EQ(cv::Point2f(arc.GetEndX(), arc.GetEndY()), cv::Point2f(1, 3));
    const CBasicGeo line(CBasicGeo::geoLine, 5, 6, 7, 8, 1, 1, 2, 0, 90, 1);
    EXPECT_EQ(cv::Point2f(line.GetStartX(), line.GetStartY()), cv::Point2f(5, 6));
    EXPECT_EQ(cv::Point2f(line.GetEndX(), line.GetEndY()), cv::Point2f(7, 8));
    EXPECT_EQ(line.GetUsed(), 0);
}

TEST(PointPoly, UnreadVertexKeepsItsMarkerValues) {
    const CPointPoly vertex;
    EXPECT_EQ(vertex.GetX(), 0.02f);
    EXPECT_EQ(vertex.GetY(), 0.03f);
    EXPECT_EQ(vertex.GetBulge(), 0.04f);
}

TEST(MyPolygon, SquareMeasuresDoNotDependOnStartOrSense) {
    const std::vector<std::vector<CPointPoly>> squares = {
        {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
        {{10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {10, 0, 0}},
        {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}},
        {{5, 5, 0}, {5, 15, 0}, {15, 15, 0}, {15, 5, 0}},  // away from the origin
    };
    for (const auto& square : squares) {
        const auto polygon = Outline(square, true);
        EXPECT_EQ(polygon->m_vecPoints.size(), 4u);
        EXPECT_FLOAT_EQ(polygon->GetPerimeter(), 40);
        EXPECT_FLOAT_EQ(polygon->GetArea(), 100);
    }
}

TEST(MyPolygon, OpenChainHasNoClosingSegmentButAreaOfClosedSequence) {
    const auto polygon = Outline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
    EXPECT_FLOAT_EQ(polygon->GetPerimeter(), 20);
    EXPECT_FLOAT_EQ(polygon->GetArea(), 50);
}

TEST(MyPolygon, TwoHalfCirclesSampleIntoPiecesOfAboutOneTenth) {
    const auto circle = Outline({{0, 0, 1}, {2, 0, 1}}, true);
    // Each half has length 3.14159265: 32 pieces, so 31 inner points.
    EXPECT_EQ(circle->m_vecPoints.size(), 64u);
    EXPECT_NEAR(circle->GetPerimeter(), 6.2831853f, kTol);
    EXPECT_NEAR(circle->GetArea(), 32 * std::sin(2 * 3.14159265 / 64), 1e-3);
    for (const cv::Point2f& p : circle->m_vecPoints) EXPECT_NEAR(std::hypot(p.x - 1, p.y), 1, kTol);
    // The first half runs counter-clockwise from (0, 0) below the chord.
    EXPECT_LT(circle->m_vecPoints[16].y, -0.9f);
}

// Vertices whose bulge is flat (CBasicGeo::ArcOfBulge), as outlines stored
// with such bulges hold them, make straight sides.
TEST(MyPolygon, AFlatBulgeMakesAStraightSide) {
    for (const float bulge : {6.123234e-17f, -1e-12f, 1e-9f, 1e-6f}) {
        SCOPED_TRACE(bulge);
        const auto square = Outline({{0, 0, bulge}, {10, 0, bulge}, {10, 10, bulge}, {0, 10, bulge}}, true);
        EXPECT_EQ(square->m_vecPoints.size(), 4u);
        EXPECT_FLOAT_EQ(square->GetPerimeter(), 40);
        EXPECT_FLOAT_EQ(square->GetArea(), 100);
    }
}

TEST(MyPolygon, ArcSamplingCounts) {
    // An open quarter arc of radius r from (r, 0) to (0, r): its own points
    // are the two vertices, the inner points come from the sampling.
    struct Case { float radius; size_t innerPoints; };
    const Case cases[] = {
        {1, 15},        // length 1.5708: 16 pieces of 0.1
        {0.2f, 14},     // length 0.31416: 4 pieces of 0.1 would turn 22.5 degrees, so 15 of 6
        {0.05f, 14},    // length 0.0785: below 0.1, still 15 pieces of 6 degrees
        {0.005f, 6},    // length 0.00785: 7 pieces, none shorter than 0.001
        {0.0005f, 0},   // length 0.000785: shorter than one piece, no point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        const auto arc = Outline({{c.radius, 0, kTan22_5}, {0, c.radius, 0}}, false);
        EXPECT_EQ(arc->m_vecPoints.size(), 2 + c.innerPoints);
        EXPECT_NEAR(arc->GetPerimeter(), c.radius * 3.14159265f / 2, kTol);
    }
}

TEST(MyPolygon, ArcsThroughZeroDegreesSampleOnTheRightSide) {
    // From (0, -1) to (0, 1) about the origin: counter-clockwise with a
    // positive bulge and clockwise with a negative one from (0, 1) to (0, -1);
    // both pass through angle 0, so every inner point has x > 0.
    struct Case { CPointPoly from, to; };
    const Case cases[] = {
        {{0, -1, 1}, {0, 1, 0}},
        {{0, 1, -1}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.GetBulge());
        const auto arc = Outline({c.from, c.to}, false);
        ASSERT_EQ(arc->m_vecPoints.size(), 33u);
        for (size_t i = 1; i + 1 < arc->m_vecPoints.size(); ++i) {
            EXPECT_GT(arc->m_vecPoints[i].x, 0);
            EXPECT_NEAR(std::hypot(arc->m_vecPoints[i].x, arc->m_vecPoints[i].y), 1, kTol);
        }
        // Inner points run in order from the start vertex towards the end vertex.
        EXPECT_NEAR(arc->m_vecPoints[16].x, 1, 1e-3);
        EXPECT_EQ(arc->m_vecPoints[1].y < 0, c.from.GetY() < 0);
    }
}

// The inner points of an arc are turned one from the next; they lie within a
// millionth of the radius (and the rounding of their coordinates) of the
// points that their own angles a0 +- j x step place through PolarOffset,
// also over the kMaxArcPieces pieces of the largest arc.
TEST(MyPolygon, ArcPointsTurnedStepByStepLieWhereTheirAnglesPlaceThem) {
    struct Case { CPointPoly from, to; };
    const Case cases[] = {
        {{0, 0, 1}, {2, 0, 0}},                   // half circle of radius 1
        {{3, -1, -0.4f}, {-2, 5, 0}},             // clockwise, away from the origin
        {{-7, 2, kTan22_5}, {40, 9, 0}},          // a quarter turn
        {{0, 0, 3.5f}, {1, 1, 0}},                // most of a turn
        {{0, 0, 1}, {20000, 0, 0}},               // the largest arc
        {{15000, -3000, -1}, {35000, -3000, 0}},  // the same, clockwise, far from the origin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.GetX() << " " << c.from.GetY() << " " << c.from.GetBulge());
        const auto outline = Outline({c.from, c.to}, false);
        CBasicGeo arc;
        arc.ArcFromBulge(c.from.GetX(), c.from.GetY(), c.to.GetX(), c.to.GetY(), c.from.GetBulge());
        const float a0 = arc.GetStartAngle(), a1 = arc.GetEndAngle();
        const bool ccw = c.from.GetBulge() > 0;
        const float sweep = ccw ? (a1 >= a0 ? a1 - a0 : 360 - a0 + a1) : (a1 <= a0 ? a0 - a1 : 360 - a1 + a0);
        const int pieces =
            CMyPolygon::ArcPieceCount(static_cast<float>(arc.GetRadius() * 6.2831853 * (sweep / 360)), sweep);
        ASSERT_GE(pieces, 2);
        ASSERT_EQ(outline->m_vecPoints.size(), static_cast<size_t>(pieces) + 1);
        const float step = sweep / pieces;
        const float r = arc.GetRadius();
        const double tolerance = 1e-6 * r + 4 * 1.2e-7 * (std::fabs(arc.GetCenterX()) + std::fabs(arc.GetCenterY()) + r);
        double farthest = 0;
        for (int j = 1; j < pieces; ++j) {
            float angle = ccw ? a0 + j * step : a0 - j * step;
            if (angle > 360) angle -= 360;
            if (angle < 0) angle += 360;
            const cv::Point2f offset = CBasicGeo::PolarOffset(angle, r);
            const cv::Point2f& p = outline->m_vecPoints[static_cast<size_t>(j)];
            farthest = std::max(farthest, static_cast<double>(std::hypot(p.x - (arc.GetCenterX() + offset.x),
                                                                         p.y - (arc.GetCenterY() + offset.y))));
        }
        EXPECT_LE(farthest, tolerance);
    }
}

TEST(MyPolygon, CircleMeasuresScaleAndRotate) {
    CMyPolygon circle(1, 2, 1, 0);
    EXPECT_EQ(circle.IsClosed(), 1);
    EXPECT_EQ(circle.IsPolygon(), 0);
    EXPECT_EQ(circle.GetPerimeter(), 6.2831853f);
    EXPECT_EQ(circle.GetArea(), 3.14159265f);
    circle.Rebuild();
    EXPECT_EQ(circle.GetPerimeter(), 6.2831853f);
    EXPECT_EQ(circle.GetArea(), 3.14159265f);
    EXPECT_TRUE(circle.m_vecPoints.empty());

    circle.Scale(2);
    EXPECT_EQ(circle.GetScaledRadius(), 2);
    EXPECT_EQ(cv::Point2f(circle.GetScaledCenterX(), circle.GetScaledCenterY()), cv::Point2f(2, 4));
    circle.Rotate(90);  // clockwise in the y-up frame
    ExpectPointNear({circle.GetRotatedCenterX(), circle.GetRotatedCenterY()}, {4, -2});
    EXPECT_EQ(circle.GetScaledRadius(), 2);
    EXPECT_TRUE(circle.m_vecRotated.empty());
    circle.Rotate(0);
    EXPECT_EQ(cv::Point2f(circle.GetRotatedCenterX(), circle.GetRotatedCenterY()), cv::Point2f(2, 4));
}

TEST(MyPolygon, RotateTurnsScaledPointsClockwiseFromScratchEachTime) {
    const auto polygon = Outline({{1, 0, 0}, {0, 1, 0}}, false);
    polygon->Scale(3);
    ASSERT_EQ(polygon->m_vecScaled.size(), 2u);
    EXPECT_EQ(polygon->m_vecScaled[1], cv::Point2f(0, 3));
    polygon->Rotate(0);
    EXPECT_EQ(polygon->m_vecRotated, polygon->m_vecScaled);
    for (int run = 0; run < 2; ++run) {
        polygon->Rotate(90);
        ASSERT_EQ(polygon->m_vecRotated.size(), 2u);
        ExpectPointNear(polygon->m_vecRotated[0], {0, -3});
        ExpectPointNear(polygon->m_vecRotated[1], {3, 0});
    }
}

TEST(MyPolygon, RotatePointAbout) {
    struct Case { float cx, cy, x, y, angle; cv::Point2f expected; };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {0, 0, 1, 0, 90, {0, -1}},   {0, 0, 0, 1, 90, {1, 0}},
        {1, 1, 2, 1, 90, {1, 0}},    {0, 0, 1, 1, 0, {1, 1}},
        {0, 0, 1, 0, 45, {h, -h}},   {0, 0, 0, 1, 200, {-0.34202014f, -0.93969262f}},
        {0, 0, 1, 0, -10, {0, 1}},   // a negative direction counts as 270
        {0, 0, 0, 1, 500, {0, 1}},   // 770 is still above 360 after one turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " by " << c.angle);
        ExpectPointNear(CMyPolygon::RotatePointAbout(c.cx, c.cy, c.x, c.y, c.angle), c.expected);
    }
    EXPECT_NEAR(CMyPolygon::DirectionAngleYDown(0, 0, 1, 1), 315, kTol);
}

TEST(MyPolygon, EmptyVertexOutlineIsReported) {
    ScopedMessageRecorder messages;
    CMyPolygon polygon;
    polygon.Rebuild();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The Polygon is Empty!"});
    EXPECT_EQ(polygon.GetPerimeter(), 0);
    EXPECT_EQ(polygon.GetArea(), 0);
}

TEST(MyPolygon, CopyAndAssignTakeShapeButNotDrawingScale) {
    auto source = Outline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true);
    source->SetParentIndex(2);
    source->SetNestingLevel(3);
    source->Scale(2);
    source->Rotate(30);

    const CMyPolygon copy(*source);
    CMyPolygon assigned(5, 5, 1, 0);
    assigned.Scale(4);
    assigned.Assign(*source);
    for (const CMyPolygon* target : {&copy, static_cast<const CMyPolygon*>(&assigned)}) {
        EXPECT_EQ(target->GetPointCount(), 3);
        EXPECT_EQ(target->IsClosed(), 1);
        EXPECT_EQ(target->IsPolygon(), 1);
        EXPECT_EQ(target->GetParentIndex(), 2);
        EXPECT_EQ(target->GetNestingLevel(), 3);
        EXPECT_EQ(target->GetPerimeter(), source->GetPerimeter());
        EXPECT_EQ(target->GetArea(), 50);
        EXPECT_EQ(target->m_vecPoints, source->m_vecPoints);
        EXPECT_EQ(target->m_vecRotated, source->m_vecRotated);
        auto pos = target->GetPointHeadPosition();
        target->GetNextPoint(pos);
        EXPECT_EQ(target->GetNextPoint(pos)->GetX(), 10);
    }
    EXPECT_EQ(copy.GetScaledRadius(), 0);
    EXPECT_EQ(assigned.GetScaledRadius(), 4);  // kept from its own Scale
}

TEST_F(GeometryArchive, ElementIsByteExact) {
    const std::vector<uint8_t> expected = Join({
        Bytes({0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}), Ascii("CBasicGeo"),
        Bytes({0x03, 0, 0, 0,                       // arc
               0, 0, 0x40, 0x40, 0, 0, 0x80, 0x3F,  // start (3, 1)
               0, 0, 0x80, 0x3F, 0, 0, 0x40, 0x40,  // end (1, 3)
               0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F,  // centre (1, 1)
               0, 0, 0x00, 0x40,                    // radius 2
               0, 0, 0, 0, 0, 0, 0xB4, 0x42,        // angles 0 and 90
               0, 0, 0, 0,                          // spare
               0, 0, 0, 0,                          // used
               0x01, 0, 0, 0}),                     // counter-clockwise
    });
    const CBasicGeo arc(CBasicGeo::geoArc, 0, 0, 0, 0, 1, 1, 2, 0, 90, 1);
    EXPECT_EQ(HexDump(Stored(arc)), HexDump(expected));

    const auto loaded = Loaded<CBasicGeo>(expected);
    EXPECT_EQ(HexDump(Stored(*loaded)), HexDump(expected));
    EXPECT_EQ(loaded->GetEndY(), 3);
}

TEST_F(GeometryArchive, OutlineIsByteExactAndLoadRecomputesMeasures) {
    const auto exact = SquareOutlineBytes(Bytes({0, 0, 0, 0x41}), Bytes({0, 0, 0x80, 0x40}), 3);
    const auto square = Loaded<CMyPolygon>(exact);
    EXPECT_EQ(HexDump(Stored(*square)), HexDump(exact));
    EXPECT_EQ(square->GetParentIndex(), -1);
    EXPECT_EQ(square->m_vecPoints.size(), 4u);

    // Stored measures 99 and 99 do not match the vertices: they are recomputed.
    const auto wrong = SquareOutlineBytes(Bytes({0, 0, 0xC6, 0x42}), Bytes({0, 0, 0xC6, 0x42}), 3);
    const auto recomputed = Loaded<CMyPolygon>(wrong);
    EXPECT_EQ(recomputed->GetPerimeter(), 8);
    EXPECT_EQ(recomputed->GetArea(), 4);
}

TEST_F(GeometryArchive, DamagedVertexListFailsTheWholeRead) {
    const auto exact = SquareOutlineBytes(Bytes({0, 0, 0, 0x41}), Bytes({0, 0, 0x80, 0x40}), 3);
    // Every cut, in the fields or in the vertices, fails the read: no outline
    // comes back with part of its vertices.
    for (size_t size = 0; size < exact.size(); ++size) {
        SCOPED_TRACE(size);
        CArchive ar(std::vector<uint8_t>(exact.begin(), exact.begin() + size));
        EXPECT_THROW(ar.ReadObjectAs<CMyPolygon>(), CArchiveException);
    }
    // An element where a vertex belongs.
    CMyPolygon outline;
    outline.SetClosed(1);
    CArchive out;
    out.WriteObject(&outline);
    std::vector<uint8_t> bytes = out.TakeBuffer();
    bytes[bytes.size() - 4] = 1;  // one vertex follows
    const CBasicGeo line;
    CArchive elementOut;
    elementOut.WriteObject(&line);
    const auto element = elementOut.TakeBuffer();
    bytes.insert(bytes.end(), element.begin(), element.end());
    CArchive in(bytes);
    try {
        in.ReadObjectAs<CMyPolygon>();
        FAIL() << "an element was taken for a vertex";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::badClass);
    }
}
