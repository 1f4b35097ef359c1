/*
 * Checks the elements CToolDatabase generates for shape types 1 to 18, and the outline count,
 * cutting length and area that follow from them. ShapeCases holds one row of inputs and expected
 * results per type; the first test builds each tool through MakeTool and hands its elements to
 * ExpectElements, which compares them one by one in order. The remaining tests cover what the
 * table cannot show: generating again, degenerate and ignored sizes, custom shapes and refused
 * types. Expected values repeat the rounded constants and the arc sampling of the outline code,
 * because exact geometry would miss some of the tolerances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "records/ToolDatabase.h"
#include "support/TestSupport.h"
#include "tests/records/ToolShapes.h"

namespace {

// The outline code's own values of pi and 2 pi.
constexpr double kPi = 3.14159265;
constexpr double kTwoPi = 6.2831853;

// Area of the regular polygon with `sides` corners on a circle of radius r:
// what the sampled points of a full circle made of arcs enclose.
double InscribedArea(double r, int sides) {
    // Sums `sides` triangles from the centre, each 0.5 * r * r * sin(2 pi / sides). For r = 2 and
    // 126 sides this gives about 12.5612, where the true circle has 12.5664; that gap is wider
    // than the area tolerances used below, so pi * r * r cannot stand in for it.
    return 0.5 * sides * r * r * std::sin(2 * M_PI / sides);
}

// A half circle of radius 2 is 6.2831853 long: trunc(62.831853 + 0.9999) = 63
// pieces, so two of them sample a full circle into 126 sides.
constexpr int kSidesOfCircleRadius2 = 126;

// Expected values of one element, in the order start, end, centre, radius, start angle and end
// angle. The helpers below fill it by position, so a reordered field would silently shift their
// values.
struct Geo {
    int type;
    float sx, sy, ex, ey, cx, cy, r, a0, a1;
};

// A line is expected to have its centre at 0 and angles 0 and 360. The radius is a parameter
// because one line in the table, the right side of the vertical obround, is expected to carry 1
// instead of 0.
Geo L(float sx, float sy, float ex, float ey, float r = 0) {
    return {CBasicGeo::geoLine, sx, sy, ex, ey, 0, 0, r, 0, 360};
}
// A circle has no end points of its own: start and end are expected to be 0 even when the centre
// is elsewhere.
Geo C(float cx, float cy, float r) { return {CBasicGeo::geoCircle, 0, 0, 0, 0, cx, cy, r, 0, 360}; }
// An arc with its end points as the centre, radius and angles give them.
Geo A(float cx, float cy, float r, float a0, float a1, float sx, float sy, float ex, float ey) {
    // The end points are written out rather than calculated, so they check the tool's own
    // trigonometry. With centre (3, 0), radius 2 and angles 270 to 90 they are (3, -2) and (3, 2).
    return {CBasicGeo::geoArc, sx, sy, ex, ey, cx, cy, r, a0, a1};
}

std::vector<Geo> Circles(float r, const std::vector<cv::Point2f>& centers) {
    std::vector<Geo> circles;
    for (const cv::Point2f& c : centers) circles.push_back(C(c.x, c.y, r));
    return circles;
}

// The order of the elements counts, not just their presence. Positions get an absolute tolerance
// of 1e-5, since the table rounds its sines and roots.
void ExpectElements(const CToolDatabase& tool, const std::vector<Geo>& expected) {
    const std::vector<CBasicGeo*> elements = Elements(tool);
    // A wrong count leaves only this function, before `elements` could be indexed past its end;
    // the calling test goes on to its other checks.
    ASSERT_EQ(elements.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i + 1));
        const CBasicGeo& g = *elements[i];
        const Geo& e = expected[i];
        EXPECT_EQ(g.GetGeoType(), e.type);
        EXPECT_NEAR(g.GetStartX(), e.sx, 1e-5);
        EXPECT_NEAR(g.GetStartY(), e.sy, 1e-5);
        EXPECT_NEAR(g.GetEndX(), e.ex, 1e-5);
        EXPECT_NEAR(g.GetEndY(), e.ey, 1e-5);
        EXPECT_NEAR(g.GetCenterX(), e.cx, 1e-5);
        EXPECT_NEAR(g.GetCenterY(), e.cy, 1e-5);
        EXPECT_FLOAT_EQ(g.GetRadius(), e.r);
        EXPECT_FLOAT_EQ(g.GetStartAngle(), e.a0);
        EXPECT_FLOAT_EQ(g.GetEndAngle(), e.a1);
        EXPECT_EQ(g.GetDirection(), 1);
    }
}

// The constructor already generates the outline, so callers can read elements, perimeter and area
// at once.
CToolDatabase MakeTool(int type, float r, float w, float h, double o = 0) {
    return CToolDatabase(type, 1, "T", 0x00FF0000, r, w, h, o, 0, 0.75f, 1);
}

struct ShapeCase {
    int type;
    float r, w, h, o;
    std::vector<Geo> elements;
    int outlines;
    double perimeter;
    double area;
};

std::vector<ShapeCase> ShapeCases() {
    // Triangle and hexagon corners use 0.866 for the sine of 60 degrees.
    const float t = 0.866f * 2;
    // Slanted side from (0, 2) to (1.732, -1): half of it spans 0.866 across and 1.5 down, giving
    // about 3.464 in all.
    const double triangleSide = std::sqrt(0.866 * 0.866 + 1.5 * 1.5) * 2;
    const double hexagonSide = std::sqrt(0.25 + 0.866 * 0.866) * 2;
    // Four octagon sides are 2 * s long and four are the slanted sqrt(2) * (c - s), both about
    // 1.531. The area is the square of side 2 * c less four corner triangles with legs c - s.
    const float c = 0.92388f * 2;  // octagon corners at R = 2
    const float s = 0.382684f * 2;
    const float d = 2.5f * std::sqrt(2.0f);  // diamond of side 5
    // Clusters: R 0.5, pitches W 3 and H 2, stagger O 0.5.
    const double punchLength = kTwoPi * 0.5;
    // A punch is a true circle element, so its area is r * r * pi without the loss that sampled
    // arcs have.
    const double punchArea = 0.5 * (0.5 * kPi);
    // Type 3 lists its sides neither in sequence nor all in one direction, yet they must join into
    // one outline. The clusters without stagger also receive the offset 0.5 and must ignore it; in
    // type 15 it moves the upper row from -3 to -2.5 and the lower one to -3.5.
    return {
        {1, 2, 0, 0, 0, {C(0, 0, 2)}, 1, kTwoPi * 2, 2 * (2 * kPi)},
        {2, 0, 4, 7, 0, {L(-2, 2, 2, 2), L(2, 2, 2, -2), L(2, -2, -2, -2), L(-2, -2, -2, 2)}, 1,
         16, 16},
        {3, 0, 6, 4, 0, {L(3, 2, 3, -2), L(-3, 2, -3, -2), L(3, -2, -3, -2), L(-3, 2, 3, 2)}, 1,
         20, 24},
        {4, 0, 10, 4, 0,
         {L(-3, 2, 3, 2), A(3, 0, 2, 270, 90, 3, -2, 3, 2), L(3, -2, -3, -2),
          A(-3, 0, 2, 90, 270, -3, 2, -3, -2)},
         1, 12 + kTwoPi * 2, 24 + InscribedArea(2, kSidesOfCircleRadius2)},
        {5, 0, 4, 10, 0,
         {A(0, 3, 2, 0, 180, 2, 3, -2, 3), L(2, 3, 2, -3, 1.0f),
          A(0, -3, 2, 180, 360, -2, -3, 2, -3), L(-2, -3, -2, 3)},
         1, 12 + kTwoPi * 2, 24 + InscribedArea(2, kSidesOfCircleRadius2)},
        {6, 0, 5, 9, 0, {L(0, d, d, 0), L(d, 0, 0, -d), L(0, -d, -d, 0), L(-d, 0, 0, d)}, 1, 20,
         25},
        {7, 2, 0, 0, 0, {L(0, 2, t, -1), L(t, -1, -t, -1), L(-t, -1, 0, 2)}, 1,
         2 * t + 2 * triangleSide, t * 3},
        {8, 2, 0, 0, 0,
         {L(2, 0, 1, -t), L(1, -t, -1, -t), L(-1, -t, -2, 0), L(-2, 0, -1, t), L(-1, t, 1, t),
          L(1, t, 2, 0)},
         1, 2 * 2 + 4 * hexagonSide, 3 * t * 2},
        {9, 2, 0, 0, 0,
         {L(-s, -c, s, -c), L(s, -c, c, -s), L(c, -s, c, s), L(c, s, s, c), L(s, c, -s, c),
          L(-s, c, -c, s), L(-c, s, -c, -s), L(-c, -s, -s, -c)},
         1, 4 * 2 * s + 4 * std::sqrt(2.0) * (c - s), 4.0 * c * c - 2.0 * (c - s) * (c - s)},
        {10, 0.5f, 3, 2, 0.5f, Circles(0.5f, {{-1.5f, 1}, {1.5f, 1}, {1.5f, -1}, {-1.5f, -1}}), 4,
         4 * punchLength, 4 * punchArea},
        {11, 0.5f, 3, 2, 0.5f,
         Circles(0.5f,
                 {{-3, 2}, {0, 2}, {3, 2}, {3, 0}, {0, 0}, {-3, 0}, {-3, -2}, {0, -2}, {3, -2}}),
         9, 9 * punchLength, 9 * punchArea},
        {12, 0.5f, 3, 2, 0.5f,
         Circles(0.5f, {{-4.5f, 3}, {-1.5f, 3}, {1.5f, 3}, {4.5f, 3}, {-4.5f, 1}, {-1.5f, 1},
                        {1.5f, 1}, {4.5f, 1}, {-4.5f, -1}, {-1.5f, -1}, {1.5f, -1}, {4.5f, -1},
                        {-4.5f, -3}, {-1.5f, -3}, {1.5f, -3}, {4.5f, -3}}),
         16, 16 * punchLength, 16 * punchArea},
        {13, 0.5f, 3, 2, 0.5f, Circles(0.5f, {{-3, 1}, {0, 1}, {3, 1}, {-3, -1}, {0, -1}, {3, -1}}),
         6, 6 * punchLength, 6 * punchArea},
        {14, 0.5f, 3, 2, 0.5f,
         Circles(0.5f, {{-1.5f, 2}, {1.5f, 2}, {-1.5f, 0}, {1.5f, 0}, {-1.5f, -2}, {1.5f, -2}}), 6,
         6 * punchLength, 6 * punchArea},
        {15, 0.5f, 3, 2, 0.5f,
         Circles(0.5f, {{-2.5f, 1}, {0.5f, 1}, {3.5f, 1}, {-3.5f, -1}, {-0.5f, -1}, {2.5f, -1}}), 6,
         6 * punchLength, 6 * punchArea},
        {16, 0.5f, 3, 2, 0.5f,
         Circles(0.5f, {{-1.5f, 2.5f}, {-1.5f, 0.5f}, {-1.5f, -1.5f}, {1.5f, 1.5f}, {1.5f, -0.5f},
                        {1.5f, -2.5f}}),
         6, 6 * punchLength, 6 * punchArea},
        {17, 0.5f, 3, 2, 0.5f, Circles(0.5f, {{-4.5f, 0}, {-1.5f, 0}, {1.5f, 0}, {4.5f, 0}}), 4,
         4 * punchLength, 4 * punchArea},
        {18, 0.5f, 3, 2, 0.5f, Circles(0.5f, {{0, 3}, {0, 1}, {0, -1}, {0, -3}}), 4,
         4 * punchLength, 4 * punchArea},
    };
}

}  // namespace

TEST(ToolOutline, EveryShapeTypeGivesItsElementsCuttingLengthAndArea) {
    for (const ShapeCase& shape : ShapeCases()) {
        SCOPED_TRACE("type " + std::to_string(shape.type));
        const CToolDatabase tool = MakeTool(shape.type, shape.r, shape.w, shape.h, shape.o);
        ExpectElements(tool, shape.elements);
        EXPECT_EQ(tool.GetPolygonCount(), shape.outlines);
        EXPECT_NEAR(tool.GetPerimeter(), shape.perimeter, 1e-4 * shape.perimeter);
        EXPECT_NEAR(tool.GetArea(), shape.area, 1e-4 * shape.area);
    }
}

TEST(ToolOutline, SquareTakesItsWidthAsHeight) {
    CToolDatabase tool = MakeTool(CToolDatabase::toolSquare, 0, 4, 7);
    // The height of 7 passed in is overridden by the width.
    EXPECT_FLOAT_EQ(tool.GetHeight(), 4);
    // Generating again replaces the elements instead of adding to them.
    tool.GenerateOutline();
    // Four sides; adding to the old ones would give eight.
    EXPECT_EQ(tool.GetGeoCount(), 4);
}

// With equal sides the straight part is 4 - 4 = 0 long, so both arcs share the origin as centre
// and have half the side as radius.
TEST(ToolOutline, ObroundWithEqualSidesHasZeroLinesAndAFullCircle) {
    for (int type : {CToolDatabase::toolObroundHorizontal, CToolDatabase::toolObroundVertical}) {
        SCOPED_TRACE(type);
        CToolDatabase tool;
        tool.SetToolType(type);
        tool.SetWidth(4);
        tool.SetHeight(4);
        tool.GenerateOutline();
        for (const CBasicGeo* geo : Elements(tool)) {
            if (geo->GetGeoType() == CBasicGeo::geoLine) {
                EXPECT_FLOAT_EQ(geo->GetStartX(), geo->GetEndX());
                EXPECT_FLOAT_EQ(geo->GetStartY(), geo->GetEndY());
            } else {
                EXPECT_FLOAT_EQ(geo->GetCenterX(), 0);
                EXPECT_FLOAT_EQ(geo->GetCenterY(), 0);
                EXPECT_FLOAT_EQ(geo->GetRadius(), 2);
            }
        }
    }
    // The horizontal one chains into a single closed circle.
    const CToolDatabase tool = MakeTool(CToolDatabase::toolObroundHorizontal, 0, 4, 4);
    // The zero-length lines stay among the elements and must not break the chain between the two
    // arcs.
    ASSERT_EQ(tool.GetPolygonCount(), 1);
    // The length is that of the arcs themselves: the 126 sampled chords add up to about 0.0013
    // less, which this tolerance would reject.
    EXPECT_NEAR(tool.GetPerimeter(), kTwoPi * 2, 1e-4);
    EXPECT_NEAR(tool.GetArea(), InscribedArea(2, kSidesOfCircleRadius2), 1e-4);
}

// Half the diagonal of a square of side 10 is 10 / sqrt(2) = 7.0710678; the height of 3 plays no
// part. The comparison is exact, so even a change in the last bit of the result fails.
TEST(ToolOutline, DiamondCornersLieOnTheAxesWhateverTheHeight) {
    const CToolDatabase tool = MakeTool(CToolDatabase::toolDiamond, 0, 10, 3);
    const CBasicGeo* first = Elements(tool).front();
    EXPECT_EQ(first->GetStartX(), 0.0f);
    EXPECT_EQ(first->GetStartY(), 7.0710678f);
    EXPECT_EQ(first->GetEndX(), 7.0710678f);
}

TEST(ToolOutline, StaggeredRowsWithoutOffsetMatchThePlainRows) {
    const CToolDatabase staggered = MakeTool(CToolDatabase::toolClusterStgHor2x3, 0.5f, 3, 2, 0);
    const CToolDatabase plain = MakeTool(CToolDatabase::toolClusterHor2x3, 0.5f, 3, 2, 0);
    const std::vector<CBasicGeo*> a = Elements(staggered);
    const std::vector<CBasicGeo*> b = Elements(plain);
    // The rows are compared index by index, so both types must also list their punches in the same
    // order.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i]->GetCenterX(), b[i]->GetCenterX());
        EXPECT_FLOAT_EQ(a[i]->GetCenterY(), b[i]->GetCenterY());
    }
}

TEST(ToolOutline, CustomShapeKeepsItsImportedElements) {
    auto tool = CustomTool();
    tool->AddGeo(Line(0, 0, 1, 0));
    tool->AddGeo(Arc(1, 1, 1, 270, 90));
    // Keeping the pointer lets the test tell the imported element itself from an equal one built
    // anew.
    const CBasicGeo* arc = Elements(*tool)[1];
    tool->GenerateOutline();
    ASSERT_EQ(tool->GetGeoCount(), 2);
    EXPECT_EQ(Elements(*tool)[1], arc);
    // A start angle above the end angle is kept as imported, not reordered or reduced.
    EXPECT_FLOAT_EQ(arc->GetStartAngle(), 270);
}

TEST(ToolOutline, UnknownShapeTypeIsRefusedWithoutElements) {
    for (int type : {0, 20}) {
        SCOPED_TRACE(type);
        // Starting from a square with four sides shows that the old elements are gone by the time
        // the exception leaves GenerateOutline.
        CToolDatabase tool = MakeTool(CToolDatabase::toolSquare, 0, 4, 4);
        tool.SetToolType(type);
        EXPECT_THROW(tool.GenerateOutline(), std::invalid_argument);
        EXPECT_EQ(tool.GetGeoCount(), 0);
    }
}
