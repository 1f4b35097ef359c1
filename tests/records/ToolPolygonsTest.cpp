#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "outlines/GeoMath.h"
#include "outlines/NestingWork.h"
#include "platform/core/CrtRandom.h"
#include "platform/core/DataFolder.h"
#include "records/ToolDatabase.h"
#include "support/TestSupport.h"
#include "tests/records/ToolShapes.h"

namespace {

constexpr double kPi = 3.14159265;

// The chaining's work per element of any crafted shape below, at most (with
// the index of the sides' boxes that finds those that cross, the count of
// the ends met on each side and the search for shapes that overlap).
constexpr uint64_t kChainingPerElement = 1850;

// The units of the sampling of outlines (with the points of arc pieces) in
// every analysis so far.
uint64_t SamplingUnits() {
    return NestingWork::TotalCount(NestingStep::samplePoint) *
           NestingWork::kWeights[static_cast<size_t>(NestingStep::samplePoint)];
}

const std::string kW1 =
    "Warning: Two Polygons may be on the same line or intersect each other !\n"
    "Please check the geometry shape for overlapping boundary.";
const std::string kW2 =
    "WARNING: A Polygon(Testee) and a Circle (Tester) are intersected each other !\n"
    "Please check the geometry shape and import the shape again.";
const std::string kW3 =
    "WARNING : A Polygon's node(Tester) are inside the circle (Testee) and this may intersect "
    "each other !\nPlease check the geometry shape and import again.";
const std::string kW4 =
    "WARNING : A Polygon's line(Tester) are intersect with  the circle (Testee)!\n"
    "Please check the geometry shape and import again.";
const std::string kW5 =
    "WARNING: Two Circles are intersected each other !\n"
    "Please check the geometry shape and import again.";

using Texts = std::vector<std::string>;

// A rectangle of 10 x 5 about the origin, as four lines; `reverseThird`
// gives the bottom line from left to right.
std::unique_ptr<CToolDatabase> Rectangle10x5(bool reverseThird = false) {
    auto tool = CustomTool();
    tool->AddGeo(Line(-5, 2.5f, 5, 2.5f));
    tool->AddGeo(Line(5, 2.5f, 5, -2.5f));
    tool->AddGeo(reverseThird ? Line(-5, -2.5f, 5, -2.5f) : Line(5, -2.5f, -5, -2.5f));
    tool->AddGeo(Line(-5, -2.5f, -5, 2.5f));
    tool->BuildPolygons();
    return tool;
}

std::vector<cv::Point2f> Vertices(const CMyPolygon& outline) {
    std::vector<cv::Point2f> vertices;
    for (auto pos = outline.GetPointHeadPosition(); pos;) {
        const CPointPoly* v = outline.GetNextPoint(pos);
        vertices.emplace_back(v->GetX(), v->GetY());
    }
    return vertices;
}

// Levels and parent indices of the outlines in list order.
std::vector<std::pair<int, int>> Nesting(const CToolDatabase& tool) {
    std::vector<std::pair<int, int>> nesting;
    for (const CMyPolygon* outline : Outlines(tool))
        nesting.emplace_back(outline->GetNestingLevel(), outline->GetParentIndex());
    return nesting;
}

Texts WarningsOf(CToolDatabase& tool) {
    ScopedMessageRecorder recorder;
    tool.BuildPolygons();
    return recorder.Texts();
}

// A square of side 4 about (x, y) with a vertex in the middle of every side.
void AddSquareWithMidpoints(CToolDatabase& tool, float x = 0, float y = 0) {
    const cv::Point2f corners[] = {{-2, 2},  {0, 2},  {2, 2},   {2, 0},
                                   {2, -2}, {0, -2}, {-2, -2}, {-2, 0}};
    for (size_t i = 0; i < 8; ++i) {
        const cv::Point2f& a = corners[i];
        const cv::Point2f& b = corners[(i + 1) % 8];
        tool.AddGeo(Line(x + a.x, y + a.y, x + b.x, y + b.y));
    }
}

// A drawing, and the warnings its outlines give; none of them is nested.
// Lines and arcs that overlap a circle are the outline round both, which
// warns as outlines that cross.
struct WarningCase {
    const char* name;
    std::function<void(CToolDatabase&)> build;
    Texts warnings;
};

void ExpectWarningsOfSideBySideOutlines(const std::vector<WarningCase>& cases) {
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto tool = CustomTool();
        c.build(*tool);
        // What the tool is made without (the sides within the outline round
        // shapes that overlap) is no warning.
        Texts warnings = WarningsOf(*tool);
        std::erase_if(warnings, [](const std::string& text) { return text.starts_with("The tool is made without"); });
        EXPECT_EQ(warnings, c.warnings);
        for (const auto& [level, parent] : Nesting(*tool)) {
            EXPECT_EQ(level, 0);
            EXPECT_EQ(parent, -1);
        }
    }
}

}  // namespace

TEST(ToolPolygons, RectangleOfFourLinesAndItsMeasures) {
    auto tool = Rectangle10x5();
    ASSERT_EQ(tool->GetPolygonCount(), 1);
    const CMyPolygon& outline = *Outlines(*tool).front();
    EXPECT_EQ(outline.IsClosed(), 1);
    EXPECT_EQ(outline.GetPointCount(), 4);
    EXPECT_EQ(Nesting(*tool), (std::vector<std::pair<int, int>>{{0, -1}}));
    EXPECT_FLOAT_EQ(tool->GetPerimeter(), 30);
    EXPECT_FLOAT_EQ(tool->GetArea(), 50);

    tool->ComputeDiameterMax();
    EXPECT_FLOAT_EQ(tool->GetDiameterMax(), std::sqrt(125.0f));
    EXPECT_NEAR(tool->GetWidthMax(), 10, 1e-4);
    EXPECT_NEAR(tool->GetHeightMax(), 5, 1e-4);
    tool->SetAngle(90);
    tool->ComputeExtents();
    EXPECT_NEAR(tool->GetWidthMax(), 5, 1e-4);
    EXPECT_NEAR(tool->GetHeightMax(), 10, 1e-4);
}

TEST(ToolPolygons, LineGivenBackwardsJoinsWithItsEndPoint) {
    auto tool = Rectangle10x5(true);
    ASSERT_EQ(tool->GetPolygonCount(), 1);
    const std::vector<cv::Point2f> expected{{-5, 2.5f}, {5, 2.5f}, {5, -2.5f}, {-5, -2.5f}};
    EXPECT_EQ(Vertices(*Outlines(*tool).front()), expected);
    EXPECT_FLOAT_EQ(tool->GetArea(), 50);
}

TEST(ToolPolygons, ArcsJoinInEitherDirectionWithTheirBulge) {
    // The horizontal obround's arcs run against the chain: they join with
    // their end points and negated bulges, and still enclose the full shape.
    const CToolDatabase tool(CToolDatabase::toolObroundHorizontal, 1, "O", 0, 0, 10, 4, 0, 0, 0, 1);
    ASSERT_EQ(tool.GetPolygonCount(), 1);
    const CMyPolygon& outline = *Outlines(tool).front();
    std::vector<float> bulges;
    for (auto pos = outline.GetPointHeadPosition(); pos;)
        bulges.push_back(outline.GetNextPoint(pos)->GetBulge());
    ASSERT_EQ(bulges.size(), 4u);
    EXPECT_EQ(bulges[0], 0);
    EXPECT_NEAR(bulges[1], -1, 1e-6);
    EXPECT_EQ(bulges[2], 0);
    EXPECT_NEAR(bulges[3], -1, 1e-6);
    EXPECT_EQ(Vertices(outline)[1], cv::Point2f(3, 2));
}

TEST(ToolPolygons, SquareWithCircularHole) {
    auto tool = CustomTool();
    AddSquareSides(*tool, 0, 0, 10);
    tool->AddGeo(Circle(0, 0, 2));
    tool->BuildPolygons();  // no warning

    const std::vector<CMyPolygon*> outlines = Outlines(*tool);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0]->IsPolygon(), 1);
    EXPECT_EQ(outlines[1]->IsPolygon(), 0);
    EXPECT_EQ(Nesting(*tool), (std::vector<std::pair<int, int>>{{0, -1}, {1, 0}}));
    EXPECT_NEAR(tool->GetArea(), 100 - 4 * kPi, 1e-4);
    EXPECT_NEAR(tool->GetPerimeter(), 40 + 4 * kPi, 1e-4);
}

TEST(ToolPolygons, ThreeLevelsAreSortedAndParentsReferToTheSortedList) {
    // Circles become outlines first, so the list starts as [island, outer, hole].
    auto tool = CustomTool();
    tool->AddGeo(Circle(0, 0, 1));
    AddSquareSides(*tool, 0, 0, 10);
    AddSquareSides(*tool, 0, 0, 6);
    tool->BuildPolygons();

    const std::vector<CMyPolygon*> outlines = Outlines(*tool);
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_FLOAT_EQ(outlines[0]->GetArea(), 100);
    EXPECT_FLOAT_EQ(outlines[1]->GetArea(), 36);
    EXPECT_EQ(outlines[2]->IsPolygon(), 0);
    EXPECT_EQ(Nesting(*tool), (std::vector<std::pair<int, int>>{{0, -1}, {1, 0}, {2, 1}}));
    EXPECT_NEAR(tool->GetArea(), 100 - 36 + kPi, 1e-4);

    // The net area can be recomputed on its own.
    outlines[2]->SetNestingLevel(1);
    tool->ComputeArea();
    EXPECT_NEAR(tool->GetArea(), 100 - 36 - kPi, 1e-4);
}

// A gap of up to 0.01 between two ends joins them, at an element's start
// or at the end of one given backwards, and closes the outline; a wider one
// leaves the chain open and dropped.
TEST(ToolPolygons, GapsWithinTheChainingGapJoinAndClose) {
    struct Case {
        const char* name;
        std::vector<std::array<float, 4>> lines;
        int outlines;
    };
    const Case cases[] = {
        {"at the next element's start", {{-5, 5, 5, 5}, {5, 4.995f, 5, -5}, {5, -5, -5, -5}, {-5, -5, -5, 5}}, 1},
        {"at the end of a line given backwards", {{-5, 5, 5, 5}, {5, -5, 5, 4.995f}, {5, -5, -5, -5}, {-5, -5, -5, 5}}, 1},
        {"where the outline closes", {{-5, 5, 5, 5}, {5, 5, 5, -5}, {5, -5, -5, -5}, {-5, -5, -5, 4.995f}}, 1},
        {"every corner", {{-5, 5, 4.996f, 5}, {5, 4.998f, 5, -4.997f}, {4.995f, -5, -5, -5}, {-5, -4.996f, -5, 4.995f}}, 1},
        {"wider than the gap", {{-5, 5, 5, 5}, {5, 4.989f, 5, -5}, {5, -5, -5, -5}, {-5, -5, -5, 5}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tool = CustomTool();
        for (const auto& [x1, y1, x2, y2] : c.lines) tool->AddGeo(Line(x1, y1, x2, y2));
        EXPECT_EQ(tool->BuildPolygons(), c.outlines);
        EXPECT_EQ(tool->OpenChainCount(), 1 - c.outlines);
        if (c.outlines == 1) {
            EXPECT_NEAR(tool->GetArea(), 100, 0.1);
        }
    }
}

// A square 0.25 across with corners of radius 0.005 (fillets 0.007 long,
// shorter than the gap), its lines and arcs in any order and either way
// round: each side joins its fillets, not the side across a fillet.
TEST(ToolPolygons, FilletsShorterThanTheGapKeepTheOutlineInAnyOrder) {
    const float h = 0.125f, r = 0.005f;
    std::vector<std::unique_ptr<CBasicGeo>> pieces;
    pieces.push_back(Line(-h + r, -h, h - r, -h));
    pieces.push_back(Line(h, -h + r, h, h - r));
    pieces.push_back(Line(h - r, h, -h + r, h));
    pieces.push_back(Line(-h, h - r, -h, -h + r));
    pieces.push_back(Arc(h - r, -h + r, r, 270, 360));
    pieces.push_back(Arc(h - r, h - r, r, 0, 90));
    pieces.push_back(Arc(-h + r, h - r, r, 90, 180));
    pieces.push_back(Arc(-h + r, -h + r, r, 180, 270));
    const double area = 0.0625 - (4 - kPi) * r * r, length = 1 - (8 - 2 * kPi) * r;
    crt::srand(56);
    std::vector<size_t> order{0, 1, 2, 3, 4, 5, 6, 7};
    for (int run = 0; run < 200; ++run) {
        for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[static_cast<size_t>(crt::rand()) % (i + 1)]);
        auto tool = CustomTool();
        for (const size_t k : order) {
            const CBasicGeo& g = *pieces[k];
            // A line either way round; an arc clockwise from its end when turned.
            const bool turned = crt::rand() % 2 == 0;
            if (!turned)
                tool->AddGeo(std::make_unique<CBasicGeo>(g));
            else if (g.GetGeoType() == CBasicGeo::geoLine)
                tool->AddGeo(Line(g.GetEndX(), g.GetEndY(), g.GetStartX(), g.GetStartY()));
            else
                tool->AddGeo(Arc(g.GetCenterX(), g.GetCenterY(), r, g.GetEndAngle(), g.GetStartAngle(), 0));
        }
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_EQ(tool->BuildPolygons(), 1);
        EXPECT_EQ(Outlines(*tool).front()->GetPointCount(), 8);
        EXPECT_NEAR(tool->GetArea(), area, 1e-4 * area);
        EXPECT_NEAR(tool->GetPerimeter(), length, 1e-4 * length);
    }
}

TEST(ToolPolygons, OutlineThatDoesNotCloseLeavesNoMeasuresOfTheEarlierShape) {
    CToolDatabase tool(CToolDatabase::toolRound, 1, "R", 0, 2, 1, 1, 0, 0, 0, 1);
    ASSERT_GT(tool.GetPerimeter(), 0);
    ASSERT_GT(tool.GetArea(), 0);

    tool.SetToolType(CToolDatabase::toolCustom);
    tool.DeleteAllGeo();
    tool.AddGeo(Line(-5, 5, 5, 5));
    tool.AddGeo(Line(5, 5, 5, -5));
    tool.AddGeo(Line(5, -5, -5, -5));
    EXPECT_EQ(tool.BuildPolygons(), 0);
    EXPECT_EQ(tool.GetPolygonCount(), 0);
    EXPECT_EQ(tool.GetPerimeter(), 0);
    EXPECT_EQ(tool.GetArea(), 0);
}

TEST(ToolPolygons, UnknownElementCodeGivesNoVertexButTheChainGoesOn) {
    auto tool = CustomTool();
    tool->AddGeo(Line(-5, 5, 5, 5));
    tool->AddGeo(Line(5, 5, 5, -5));
    tool->AddGeo(Line(5, -5, -5, -5));
    tool->AddGeo(std::make_unique<CBasicGeo>(7, -5.0f, -5.0f, -5.0f, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                             360.0f, 1));
    EXPECT_EQ(WarningsOf(*tool), Texts{"Error Geo element code!"});
    ASSERT_EQ(tool->GetPolygonCount(), 1);
    EXPECT_EQ(Outlines(*tool).front()->GetPointCount(), 3);
}

TEST(ToolPolygons, WarningsWhenOutlinesTouchOrCross) {
    ExpectWarningsOfSideBySideOutlines({
        // Closed polylines: squares of lines that overlap close into the outline round them.
        {"overlapping squares, which cross from each side",
         [](CToolDatabase& t) {
             AddSquareOutline(t, 0, 0, 4);
             AddSquareOutline(t, 2, 2, 4);
         },
         {kW1}},
        // The node test fails and the edge test still runs.
        {"circle crossing a square with corners outside and midpoints inside it",
         [](CToolDatabase& t) {
             t.AddGeo(Circle(0, 0, 2.5f));
             AddSquareWithMidpoints(t);
         },
         {kW1}},
        {"square with one corner inside a circle",
         [](CToolDatabase& t) {
             t.AddGeo(Circle(4, 4, 2));
             AddSquareSides(t, 0, 0, 10);
         },
         {kW1}},
        {"square whose corners lie outside a circle that its sides cross",
         [](CToolDatabase& t) {
             t.AddGeo(Circle(0, 0, 2.5f));
             AddSquareSides(t, 0, 0, 4);
         },
         {kW1}},
        {"crossing circles, looked at only from the larger one",
         [](CToolDatabase& t) {
             t.AddGeo(Circle(0, 0, 3));
             t.AddGeo(Circle(4, 0, 2));
         },
         {kW5}},
    });
}

// However many pairs touch or cross, one analysis shows each kind of warning
// once, after the outlines are nested, with the number of pairs when more
// than one gave it; a pair counts once whichever of its outlines is tested.
TEST(ToolPolygons, ManyCrossingsGiveOneBoxOfEachKind) {
    const auto pairs = [](const std::string& warning, int count) {
        return warning + "\n(" + std::to_string(count) + " pairs)";
    };
    // Squares of side 4 and circles of radius 2, 1.5 apart in a row: each
    // crosses the next two.
    const auto squaresInARow = [](CToolDatabase& t, float y) {
        for (int i = 0; i < 30; ++i) AddSquareOutline(t, 1.5f * static_cast<float>(i), y, 4);
    };
    const auto circlesInARow = [](CToolDatabase& t, float y) {
        for (int i = 0; i < 30; ++i) t.AddGeo(Circle(1.5f * static_cast<float>(i), y, 2));
    };
    // Ten circles each crossing a square with corners outside and midpoints inside it.
    const auto circlesOnSquares = [](CToolDatabase& t, float y) {
        for (int i = 0; i < 10; ++i) {
            t.AddGeo(Circle(10.0f * static_cast<float>(i), y, 2.5f));
            AddSquareWithMidpoints(t, 10.0f * static_cast<float>(i), y);
        }
    };
    ExpectWarningsOfSideBySideOutlines({
        {"squares crossing squares", [&](CToolDatabase& t) { squaresInARow(t, 0); }, {pairs(kW1, 57)}},
        {"circles crossing circles", [&](CToolDatabase& t) { circlesInARow(t, 0); }, {pairs(kW5, 57)}},
        {"circles crossing squares", [&](CToolDatabase& t) { circlesOnSquares(t, 0); }, {pairs(kW1, 10)}},
        {"all of them in one drawing",
         [&](CToolDatabase& t) {
             circlesOnSquares(t, 0);
             circlesInARow(t, 20);
             squaresInARow(t, 40);
         },
         {pairs(kW1, 67), pairs(kW5, 57)}},
    });
}

// Crafted shapes whose outlines all cross, nest or lie on each other, whose
// lines all end at one point or beside the ends of a chain, or whose circles
// stand in a column, are built with the work their size gives. Chaining finds
// each join in its trees of element ends, past whole groups of ends that
// cannot join; the nesting walks each outline once against the outlines near
// it, and looks at each circle against the circles near it. The work of the
// chaining per element, and of the nesting per point or circle, is held to
// what each case needs, far below the budget that refuses a drawing.
TEST(ToolPolygons, CraftedShapesAreBuiltWithWorkInProportionToTheirSize) {
    struct Case {
        const char* name;
        std::function<void(CToolDatabase&)> build;
        uint64_t perElement;  // chaining's work per element, at most
        uint64_t perPoint;    // nesting's work per point or circle, at most
    };
    const auto lineAt = [](CToolDatabase& t, cv::Point2f a, cv::Point2f b) { t.AddGeo(Line(a.x, a.y, b.x, b.y)); };
    const auto star = [](int i) {
        const double angle = 6.283185307179586 * (i % 20000) / 20000;
        const float r = i % 2 == 0 ? 100.0f : 99.0f;
        return cv::Point2f(r * static_cast<float>(std::cos(angle)), r * static_cast<float>(std::sin(angle)));
    };
    const Case cases[] = {
        {"circles of two half circles, 34 wide, each 0.03 beside the one before",
         [](CToolDatabase& t) {
             for (int i = 0; i < 50; ++i) {
                 const float x = 0.03f * static_cast<float>(i);
                 AddRoundOutline(t, x, 0, 17);
             }
         },
         // Each half circle crosses the others: split at their 4,900 crossings,
         // its pieces close round after round, each round walking their ends.
         250000, 1050},
        {"squares, each 0.01 beside the one before: every one crosses every other on the lines of their sides",
         [](CToolDatabase& t) {
             for (int i = 0; i < 400; ++i) AddSquareOutline(t, 0.01f * static_cast<float>(i), 0, 10);
         },
         // The squares overlap, so they are walked as the sides of one
         // drawing: each pair is weighed until it is found to overlap, and
         // the 400 sides on each of two lines are merged into the outline
         // round them all, as the same drawn in lines is. Every corner lies
         // on the sides of the squares it meets: the sides of each pair are
         // also looked at for a corner on the other while the walk is inside
         // the other square.
         31000, 27100},
        {"circles, each 0.03 beside the one before: every one meets every other",
         [](CToolDatabase& t) {
             for (int i = 0; i < 400; ++i) t.AddGeo(Circle(0.03f * static_cast<float>(i), 0, 17));
         },
         kChainingPerElement, 3400},
        {"circles of radius 0.1 in one column, 0.3 apart",
         [](CToolDatabase& t) {
             for (int i = 0; i < 20000; ++i) t.AddGeo(Circle(0, 0.3f * static_cast<float>(i - 10000), 0.1f));
         },
         kChainingPerElement, 600},
        {"lines of length 0, all at the origin",
         [](CToolDatabase& t) {
             for (int i = 0; i < 20000; ++i) t.AddGeo(Line(0, 0, 0, 0));
         },
         kChainingPerElement, 20},
        {"lines of length 0 at the origin past lines beside it that join none of them",
         [](CToolDatabase& t) {
             t.AddGeo(Line(0, 0, 0, 0));
             for (int i = 0; i < 2000; ++i) t.AddGeo(Line(0.015f, 0, static_cast<float>(i + 1), 7));
             for (int i = 0; i < 5000; ++i) t.AddGeo(Line(0, 0, 0, 0));
         },
         // The boxes of the 2,000 long lines from one point, each looked at
         // for the sides that cross it, hold one another's.
         6000, 20},
        {"a chain through points a millionth apart past 4000 lines ending 0.003 beside them",
         [&](CToolDatabase& t) {
             const auto at = [](int k) { return cv::Point2f(1e-6f * static_cast<float>(k), 1e-6f * static_cast<float>(k % 2)); };
             lineAt(t, at(0), at(1));
             for (int b = 0; b < 4000; ++b) lineAt(t, {static_cast<float>(b % 100), static_cast<float>(3 + b / 100)}, {0.005f, 0.003f});
             for (int k = 1; k < 5999; ++k) lineAt(t, at(k), at(k + 1));
             lineAt(t, at(5999), at(0));
         },
         // The search for sides drawn again follows each line aside across the
         // far ends of the others; the boxes of the 4,000 lines from one point,
         // each looked at for the sides that cross it, hold one another's.
         10000, 100},
        {"circles of two half circles about one centre, each 0.1 wider than the one before",
         [](CToolDatabase& t) {
             for (int i = 0; i < 60; ++i) {
                 const float r = 17 + 0.1f * static_cast<float>(i);
                 AddRoundOutline(t, 0, 0, r);
             }
         },
         // The boxes of the half circles about one centre hold one another's:
         // each pair is weighed for crossings.
         4000, 480},
        {"circles and circles of two half circles inside one of two half circles 1000 wide",
         [](CToolDatabase& t) {
             AddRoundOutline(t, 0, 0, 500);
             for (int i = 0; i < 200; ++i) {
                 const auto x = static_cast<float>(20 * (i % 20) - 200), y = static_cast<float>(20 * (i / 20) - 100);
                 t.AddGeo(Circle(x, y, 1));
                 AddRoundOutline(t, x + 5, y, 1);
             }
         },
         kChainingPerElement, 150},
        // Their arcs are merged into the one circle they all draw.
        {"circles of two half circles alike, one on another, each beginning further round",
         [](CToolDatabase& t) {
             for (int i = 0; i < 20; ++i) {
                 const float from = 9.0f * static_cast<float>(i);
                 AddRoundOutline(t, 0, 0, 17, from);
             }
         },
         kChainingPerElement, 9000},
        {"a polyline of 20000 vertices",
         [&](CToolDatabase& t) {
             for (int i = 0; i < 20000; ++i) lineAt(t, star(i), star(i + 1));
         },
         kChainingPerElement, 20},
        {"the same polyline line by line in another order",
         [&](CToolDatabase& t) {
             for (int i = 0; i < 20000; ++i) lineAt(t, star(i * 7919), star(i * 7919 + 1));
         },
         kChainingPerElement, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tool = CustomTool();
        c.build(*tool);
        const uint64_t workBefore = NestingWork::Total(), chainingBefore = NestingWork::ChainingTotal();
        const uint64_t samplingBefore = SamplingUnits();
        WarningsOf(*tool);
        uint64_t points = 0;
        for (const CMyPolygon* outline : Outlines(*tool)) points += std::max<size_t>(outline->m_vecPoints.size(), 1);
        const uint64_t chaining = NestingWork::ChainingTotal() - chainingBefore;
        const uint64_t sampling = SamplingUnits() - samplingBefore;
        EXPECT_EQ(tool->NestingRefusal(), "");
        EXPECT_LE(chaining, c.perElement * static_cast<uint64_t>(tool->GetGeoCount()));
        EXPECT_LE(NestingWork::Total() - workBefore - chaining - sampling, c.perPoint * points);
    }
}

// An edge thousands long reaches farther than a short one (its crossings
// are rounded by more), but it widens only what is looked at about itself:
// squares just clear of a fine zigzag are looked at against the zigzag's
// edges near them alone, whether the zigzag's outline is closed by short
// edges or by edges thousands long far from it, in millimetres and in inches.
TEST(ToolPolygons, ALongEdgeOfAnOutlineLeavesTheLookUpsBesideItsShortEdgesAsTheyAre) {
    for (const int32_t metric : {1, 0}) {
        SCOPED_TRACE(metric ? "mm" : "inch");
        const float wide = metric ? 4900.0f : 190.0f;  // the long edges' half width
        std::array<uint64_t, 2> work{};
        for (const bool longEdges : {false, true}) {
            auto tool = CustomTool();
            tool->SetMetric(metric);
            // A zigzag of 2000 edges from (1, 0) leftwards, 1e-4 high and
            // apart, closed below it, and 100 squares 0.0005 wide 0.005 above it.
            const auto at = [](int i) {
                return cv::Point2f(1 - 1e-4f * static_cast<float>(i), 1e-4f * static_cast<float>(i % 2));
            };
            for (int i = 0; i < 2000; ++i) tool->AddGeo(Line(at(i).x, at(i).y, at(i + 1).x, at(i + 1).y));
            const std::vector<cv::Point2f> closing =
                longEdges ? std::vector<cv::Point2f>{at(2000), {-wide, -20}, {wide, -20}, {wide, 1}, {1.01f, 1}, at(0)}
                          : std::vector<cv::Point2f>{at(2000), {0.79f, -1}, {1.01f, -1}, {1.01f, 1}, at(0)};
            for (size_t k = 0; k + 1 < closing.size(); ++k)
                tool->AddGeo(Line(closing[k].x, closing[k].y, closing[k + 1].x, closing[k + 1].y));
            for (int k = 0; k < 100; ++k) AddSquareSides(*tool, 0.99f - 0.0018f * static_cast<float>(k), 0.005f, 0.0005f);
            const uint64_t before = NestingWork::Total() - NestingWork::ChainingTotal();
            EXPECT_EQ(WarningsOf(*tool), Texts{});
            work[longEdges] = NestingWork::Total() - NestingWork::ChainingTotal() - before;
            EXPECT_EQ(tool->NestingRefusal(), "");
            EXPECT_EQ(tool->GetPolygonCount(), 101);
            for (const auto& [level, parent] : Nesting(*tool)) EXPECT_EQ(level, 0);
        }
        EXPECT_LE(work[1], work[0] * 5 / 4);
    }
}

// Outlines drawn over and over, or lying on each other, are analysed within
// the budget as fast as their few distinct shapes: a hole drawn 32 times, each
// time as two half circles about a centre within 1e-5 of the others, with a
// hexagon inside; and 210 slots (closed polylines) crossing each other about
// 21 such circles.
TEST(ToolPolygons, OutlinesDrawnOverAndOverAreAnalysed) {
    const auto stackedCircles = [](CToolDatabase& t, float scale) {
        for (int i = 0; i < 32; ++i) {
            const double shift = 1e-5 * (i % 2);
            AddRoundOutline(t, static_cast<float>(shift * std::cos(2.4 * i)), static_cast<float>(shift * std::sin(2.4 * i)),
                            20 * scale);
        }
        std::vector<cv::Point2f> hexagon;
        for (int i = 0; i < 6; ++i)
            hexagon.emplace_back(static_cast<float>(10 * scale * std::cos(i * kPi / 3)),
                                 static_cast<float>(10 * scale * std::sin(i * kPi / 3)));
        for (size_t i = 0; i < 6; ++i)
            t.AddGeo(Line(hexagon[i].x, hexagon[i].y, hexagon[(i + 1) % 6].x, hexagon[(i + 1) % 6].y));
    };
    const auto slotsAndCircles = [](CToolDatabase& t, float scale) {
        crt::srand(11);
        const auto random = [] { return static_cast<float>(crt::rand()) / 32767.0f; };
        for (int i = 0; i < 210; ++i) {
            const float x = 160 * random(), y = 160 * random(), angle = static_cast<float>(kPi) * random();
            const float c = std::cos(angle), s = std::sin(angle);
            const auto at = [&](float u, float v) { return cv::Point2f((x + c * u - s * v) * scale, (y + s * u + c * v) * scale); };
            const cv::Point2f corners[] = {at(-20, -6), at(20, -6), at(20, 6), at(-20, 6)};
            for (size_t k = 0; k < 4; ++k) {
                const cv::Point2f from = corners[k], to = corners[(k + 1) % 4];
                // Each slot a closed polyline: slots of loose lines and arcs
                // would be split where they cross.
                auto side = std::make_unique<CBasicGeo>();
                if (k % 2 == 0)
                    side = Line(from.x, from.y, to.x, to.y);
                else
                    side->ArcFromBulge(from.x, from.y, to.x, to.y, 1.0f);
                side->SetClosedPolyline(1 + static_cast<uint32_t>(i % 2));
                t.AddGeo(std::move(side));
            }
        }
        for (int i = 0; i < 21; ++i)
            AddRoundOutline(t, (80 + 1e-5f * std::cos(2.4f * static_cast<float>(i))) * scale,
                            (80 + 1e-5f * std::sin(2.4f * static_cast<float>(i))) * scale, 16 * scale);
    };
    struct Case {
        const char* name;
        std::function<void(CToolDatabase&, float)> build;
    };
    const Case cases[] = {{"a hole drawn 32 times with a hexagon inside", stackedCircles},
                          {"slots crossing each other about circles drawn 21 times", slotsAndCircles}};
    for (const Case& c : cases) {
        for (const int32_t metric : {1, 0}) {
            SCOPED_TRACE(std::string(c.name) + (metric ? " in mm" : " in inches"));
            auto tool = CustomTool();
            tool->SetMetric(metric);
            c.build(*tool, metric ? 1.0f : 1 / 25.4f);
            WarningsOf(*tool);
            EXPECT_EQ(tool->NestingRefusal(), "");
            EXPECT_GT(tool->GetPolygonCount(), 0);
            EXPECT_GT(tool->GetArea(), 0);
        }
    }
}

// The chaining counts in the analysis's budget as the nesting does: a
// polygon of 800,000 sides, far beyond any drawing of a tool, given side
// after side in a shuffled order, passes it. The drawing is refused with the
// reason, and keeps no outline.
TEST(ToolPolygons, ADrawingWhoseChainingPassesTheBudgetIsRefused) {
    auto tool = CustomTool();
    const int count = 800000;
    const auto at = [](int k) {
        const double angle = 6.283185307179586 * k / count;
        return cv::Point2f(static_cast<float>(1000 * std::cos(angle)), static_cast<float>(1000 * std::sin(angle)));
    };
    for (int k = 0; k < count; ++k) {
        const int side = static_cast<int>(int64_t{k} * 7919 % count);
        tool->AddGeo(Line(at(side).x, at(side).y, at(side + 1).x, at(side + 1).y));
    }
    ScopedMessageRecorder messages;
    EXPECT_EQ(tool->BuildPolygons(), 0);
    const std::string refusal = "The drawing is too complex to check: chaining its 800000 elements into outlines "
                                "would take more than " + std::to_string(CToolDatabase::kNestingWorkBudget) + " steps.";
    EXPECT_EQ(tool->NestingRefusal(), refusal);
    EXPECT_EQ(messages.Texts(), Texts{refusal});
    EXPECT_EQ(tool->GetPolygonCount(), 0);
    EXPECT_EQ(tool->GetArea(), 0);
    EXPECT_EQ(tool->GetPerimeter(), 0);
}

// The sampling of the outlines counts in the budget before a point is
// sampled: 64 round outlines of radii 4990 down to 4989.37 (two half circles
// each), some 20 million points that no tool may hold, are refused before
// any is made.
TEST(ToolPolygons, ADrawingWhoseSamplingPassesTheBudgetIsRefusedBeforeItIsSampled) {
    auto tool = CustomTool();
    for (int i = 0; i < 64; ++i) AddRoundOutline(*tool, 0, 0, 4990 - 0.01f * static_cast<float>(i), static_cast<float>(i));
    const uint64_t sampled = CMyPolygon::SampledPointTotal();
    ScopedMessageRecorder messages;
    EXPECT_EQ(tool->BuildPolygons(), 0);
    EXPECT_EQ(CMyPolygon::SampledPointTotal(), sampled);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].starts_with("The drawing is too complex to check: sampling its 64 outlines into 20"))
        << messages.Texts()[0];
    EXPECT_EQ(tool->NestingRefusal(), messages.Texts()[0]);
    EXPECT_EQ(tool->GetPolygonCount(), 0);
    EXPECT_EQ(tool->GetArea(), 0);
}

// Circles as far apart as the largest tool allows enclose nothing; four
// circles of radius 1 spaced by a W of a damaged tool record lie beyond it
// and are not nested.
// A side of a square 40 across that bulges by 0.1 (radius 2000), as an arc
// or as ten straight pieces of it, and a circle of radius 1 outside it whose
// rim crosses it by 0.009 (beyond the 0.001 of touching: the outline round
// both, with the warning of crossing outlines): the pieces are sampled for
// the analysis as the arc is (a point every 0.1, some 400 more points than
// the outline's vertices).
TEST(ToolPolygons, StraightPiecesOfAnArcAreAnalysedAsTheArc) {
    const float bulge = 0.1f / 20;
    CBasicGeo side;
    side.ArcFromBulge(20, -20, 20, 20, bulge);
    const float sweep = side.Sweep();
    for (const int pieces : {0, 10, -10}) {
        SCOPED_TRACE(pieces);
        auto tool = CustomTool();
        tool->AddGeo(Line(20, 20, -20, 20));
        tool->AddGeo(Line(-20, 20, -20, -20));
        tool->AddGeo(Line(-20, -20, 20, -20));
        if (pieces == 0) {
            tool->AddGeo(std::make_unique<CBasicGeo>(side));
        } else {
            // Points on the arc, its centre far to the left.
            const double radius = side.GetRadius(), cx = side.GetCenterX(), turn = 2 * std::asin(20 / radius);
            for (int k = 0; k < std::abs(pieces); ++k) {
                const double a0 = -turn / 2 + turn * k / std::abs(pieces), a1 = -turn / 2 + turn * (k + 1) / std::abs(pieces);
                auto piece = Line(static_cast<float>(cx + radius * std::cos(a0)), static_cast<float>(radius * std::sin(a0)),
                                  static_cast<float>(cx + radius * std::cos(a1)), static_cast<float>(radius * std::sin(a1)));
                if (pieces > 0) piece->SetArcPieceSweep(sweep / static_cast<float>(pieces));
                tool->AddGeo(std::move(piece));
            }
        }
        tool->AddGeo(Circle(20.1f + 1 - 0.009f, 0, 1));
        EXPECT_EQ(WarningsOf(*tool), Texts{kW1});
        for (const auto& [level, parent] : Nesting(*tool)) EXPECT_EQ(level, 0);
        EXPECT_EQ(Outlines(*tool).size(), 1u);
        const CMyPolygon& square = *Outlines(*tool).back();
        ASSERT_TRUE(square.IsPolygon());
        if (pieces > 0) {
            EXPECT_GE(square.AnalysisPoints().size(), square.m_vecPoints.size() + 390);
            // A copy of the outline keeps what its segments stand for.
            EXPECT_EQ(CMyPolygon(square).AnalysisPoints().size(), square.AnalysisPoints().size());
        }
    }
}

// The analysis takes an arc by chords within 0.0005 of it (half the
// tolerance of a point on an edge), whatever its radius: arcs whose sampled
// chords lie farther inside (radii of about 0.4 to 2.5) by finer pieces, at
// most twice as many, counted in the budget; the outline itself, its area and
// cutting length keep their sampling.
TEST(ToolPolygons, ArcsAreAnalysedByChordsWithinHalfTheEdgeTolerance) {
    struct Case {
        float radius;
        bool finer;
    };
    for (const auto& [radius, finer] : {Case{0.2f, false}, Case{0.5f, true}, Case{1, true}, Case{1.6f, true},
                                        Case{3, false}, Case{100, false}}) {
        SCOPED_TRACE(radius);
        auto tool = CustomTool();
        AddRoundOutline(*tool, 0, 0, radius, 30);
        NestingWork work(UINT64_MAX);
        ASSERT_EQ(tool->BuildPolygons({}, work), 1);
        const CMyPolygon& round = *Outlines(*tool).front();
        const size_t sampled = 2 * static_cast<size_t>(CMyPolygon::ArcPieceCount(radius * static_cast<float>(kPi), 180));
        EXPECT_EQ(round.m_vecPoints.size(), sampled);
        EXPECT_NEAR(round.GetArea(), kPi * radius * radius, 0.003 * kPi * radius * radius);
        EXPECT_EQ(round.HasAnalysisPoints(), finer);
        const std::vector<cv::Point2f> points = round.AnalysisPoints();
        EXPECT_EQ(points.size() > sampled, finer);
        EXPECT_LE(points.size(), 2 * sampled);
        EXPECT_EQ(work.Count(NestingStep::samplePoint), sampled + (finer ? points.size() : 0));
        double deepest = 0;  // how far a chord's middle lies inside the arc
        for (size_t k = 0; k < points.size(); ++k) {
            const cv::Point2f& a = points[k];
            const cv::Point2f& b = points[(k + 1) % points.size()];
            EXPECT_NEAR(std::hypot(a.x, a.y), radius, 1e-5 * radius);
            deepest = std::max(deepest, radius - std::hypot((a.x + b.x) / 2.0, (a.y + b.y) / 2.0));
        }
        EXPECT_LE(deepest, 0.0005 + 1e-6 * radius);
        if (finer) {
            EXPECT_GT(deepest, 0.0003);
        }
    }
}

TEST(ToolPolygons, CirclesFarApartEncloseNothing) {
    auto apart = CustomTool();
    apart->AddGeo(Circle(-4999, 0, 1));
    apart->AddGeo(Circle(4999, 0, 1));
    ScopedMessageRecorder refused;
    CToolDatabase cluster(CToolDatabase::toolClusterHor4x1, 1, "HOR", 0, 1.0f, 3.35e12f, 1.0f, 1.0, 0.0f,
                          0.75f, 1);
    EXPECT_TRUE(cluster.NestingRefusal().starts_with("The drawing is too large for a tool: it reaches 5.025e+12 "));
    EXPECT_EQ(refused.Texts(), Texts{cluster.NestingRefusal()});
    for (CToolDatabase* tool : {apart.get(), &cluster}) {
        if (tool == apart.get()) {
            EXPECT_EQ(WarningsOf(*tool), Texts{});
        }
        for (const auto& [level, parent] : Nesting(*tool)) {
            EXPECT_EQ(level, 0);
            EXPECT_EQ(parent, -1);
        }
        EXPECT_NEAR(tool->GetArea(), tool->GetPolygonCount() * kPi, 1e-4);
    }
    EXPECT_EQ(cluster.GetPolygonCount(), 4);
}

TEST(ToolPolygons, PointInPolygonCountsEdgesAsInside) {
    const std::vector<cv::Point2f> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_TRUE(CToolDatabase::PointInPolygon(2, 2, square));
    EXPECT_TRUE(CToolDatabase::PointInPolygon(4, 4, square));      // a vertex
    EXPECT_TRUE(CToolDatabase::PointInPolygon(2, 4.0005f, square));  // within 0.001 of an edge
    EXPECT_FALSE(CToolDatabase::PointInPolygon(2, 4.5f, square));
    EXPECT_FALSE(CToolDatabase::PointInPolygon(-1, 2, square));
    EXPECT_FALSE(CToolDatabase::PointInPolygon(2, 2, {}));
}

// The circle's curve crossing the segment between the points, beyond the
// tolerance of 0.001: not the line through them, nor a segment wholly
// inside or outside the disc.
TEST(ToolPolygons, LineIntersectsCircleWhereTheCurveCrossesTheSegment) {
    EXPECT_TRUE(CToolDatabase::LineIntersectsCircle(-5, 0, 5, 0, 0, 0, 1));
    EXPECT_TRUE(CToolDatabase::LineIntersectsCircle(0.5f, 0, 5, 0, 0, 0, 1));   // from inside the circle
    EXPECT_TRUE(CToolDatabase::LineIntersectsCircle(0.9f, -5, 0.9f, 5, 0, 0, 1));
    EXPECT_TRUE(CToolDatabase::LineIntersectsCircle(-5, 0.998f, 5, 0.998f, 0, 0, 1));
    EXPECT_FALSE(CToolDatabase::LineIntersectsCircle(10, 0, 20, 0, 0, 0, 1));   // its line passes the centre
    EXPECT_FALSE(CToolDatabase::LineIntersectsCircle(30, 30, 30, 80, 30, 15, 4));  // 15 beyond its end
    EXPECT_FALSE(CToolDatabase::LineIntersectsCircle(-5, 1, 5, 1, 0, 0, 1));    // touching
    EXPECT_FALSE(CToolDatabase::LineIntersectsCircle(-5, 0.9995f, 5, 0.9995f, 0, 0, 1));  // within the tolerance
    EXPECT_FALSE(CToolDatabase::LineIntersectsCircle(1, 0, 5, 0, 0, 0, 1));     // touching at its end
    EXPECT_FALSE(CToolDatabase::LineIntersectsCircle(-5, 2, 5, 2, 0, 0, 1));
    EXPECT_FALSE(CToolDatabase::LineIntersectsCircle(0.2f, 0.1f, 0.2f, 0.1f, 0, 0, 1));  // a point inside
    EXPECT_FALSE(CToolDatabase::LineIntersectsCircle(-0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 1));  // wholly inside
}

TEST(ToolPolygons, DiameterOfArcsDependsOnTheHalfTheyCover) {
    struct Case { float a0, a1; float diameter; };
    // Arc of radius 1 about (5, 0): the half facing the origin, then the far half.
    const Case cases[] = {{90, 270, 2 * std::sqrt(26.0f)}, {270, 90, 12}};
    for (const Case& c : cases) {
        auto tool = CustomTool();
        tool->AddGeo(Arc(5, 0, 1, c.a0, c.a1));
        tool->ComputeDiameterMax();
        EXPECT_FLOAT_EQ(tool->GetDiameterMax(), c.diameter);
    }

    // Without elements the diameter stays and the extents are 0.
    CToolDatabase round(CToolDatabase::toolRound, 1, "R", 0, 2, 1, 1, 0, 0, 0, 1);
    round.ComputeDiameterMax();
    EXPECT_FLOAT_EQ(round.GetDiameterMax(), 4);
    EXPECT_FLOAT_EQ(round.GetWidthMax(), 4);
    round.DeleteAllGeo();
    round.ComputeDiameterMax();
    EXPECT_FLOAT_EQ(round.GetDiameterMax(), 4);
    EXPECT_EQ(round.GetWidthMax(), 0);
    EXPECT_EQ(round.GetHeightMax(), 0);
}

TEST(ToolPolygons, IsAngleOnArc) {
    struct Case { float t, a0, a1; int direction; bool on; };
    const Case cases[] = {
        {45, 0, 90, 1, true},    {90, 0, 90, 1, true},     {180, 0, 90, 1, false},
        {10, 270, 90, 1, true},  {180, 270, 90, 1, false}, {180, 0, 90, 0, true},
        {45, 0, 90, 0, false},   {45, 90, 0, 0, true},     {123, 30, 30, 1, true},
        {123, 30, 30, 0, false}, {30, 30, 30, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.t) + " on " + std::to_string(c.a0) + ".." +
                     std::to_string(c.a1) + " dir " + std::to_string(c.direction));
        EXPECT_EQ(CToolDatabase::IsAngleOnArc(c.t, c.a0, c.a1, c.direction), c.on);
    }
}

TEST(ToolPolygons, ExtentsFollowTheToolAngle) {
    // The obround's arcs reach beyond their end points on the far sides.
    CToolDatabase obround(CToolDatabase::toolObroundHorizontal, 1, "O", 0, 0, 10, 4, 0, 0, 0, 1);
    obround.ComputeDiameterMax();
    EXPECT_FLOAT_EQ(obround.GetDiameterMax(), 10);
    EXPECT_NEAR(obround.GetWidthMax(), 10, 1e-4);
    EXPECT_NEAR(obround.GetHeightMax(), 4, 1e-4);
    obround.SetAngle(90);
    obround.ComputeExtents();
    EXPECT_NEAR(obround.GetWidthMax(), 4, 1e-4);
    EXPECT_NEAR(obround.GetHeightMax(), 10, 1e-4);

    CToolDatabase round(CToolDatabase::toolRound, 1, "R", 0, 2, 1, 1, 0, 37, 0, 1);
    round.ComputeDiameterMax();
    EXPECT_NEAR(round.GetWidthMax(), 4, 1e-5);
    EXPECT_NEAR(round.GetHeightMax(), 4, 1e-5);
}

TEST(ToolPolygons, ExtentsOfAnAngleFarFromTheCircleAreMeasured) {
    // An angle read from a damaged file can be so large that a step of 360 no
    // longer changes the float value: the arcs' angles must still come into range.
    for (const float angle : {360.0f * 1099511627776.0f, -3.0e20f, INFINITY}) {
        SCOPED_TRACE(angle);
        CToolDatabase obround(CToolDatabase::toolObroundHorizontal, 1, "O", 0, 0, 10, 4, 0, 0, 0, 1);
        obround.SetAngle(angle);
        obround.ComputeDiameterMax();
        EXPECT_FLOAT_EQ(obround.GetDiameterMax(), 10);
        EXPECT_TRUE(std::isfinite(obround.GetWidthMax()));
        EXPECT_TRUE(std::isfinite(obround.GetHeightMax()));
    }
}

// The box of the elements turned by the tool's angle is the one that
// turning each element's points gives (RotatePointAbout), to the last bit,
// for drawings of lines, circles and arcs at any size, on a grid (many
// points on each side of the box) or anywhere. Measuring the same elements
// again gives the same measures; an element changed in place is measured anew.
TEST(ToolPolygons, ExtentsAreThoseOfEveryElementTurned) {
    struct Box {
        float minX, maxX, minY, maxY;
    };
    const auto turned = [](float x, float y, float angle) { return CToolDatabase::RotatePointAbout(0, 0, x, y, angle); };
    const auto around = [](cv::Point2f a, cv::Point2f b) {
        return Box{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
    };
    const auto elementBox = [&](const CBasicGeo& g, float angle) {
        const cv::Point2f start = turned(g.GetStartX(), g.GetStartY(), angle);
        const cv::Point2f end = turned(g.GetEndX(), g.GetEndY(), angle);
        const cv::Point2f c = turned(g.GetCenterX(), g.GetCenterY(), angle);
        const float r = g.GetRadius();
        if (g.GetGeoType() == CBasicGeo::geoLine) return around(start, end);
        if (g.GetGeoType() == CBasicGeo::geoCircle) return Box{c.x - r, c.x + r, c.y - r, c.y + r};
        const float b0 = geo::WrapDegrees(g.GetStartAngle() + angle), b1 = geo::WrapDegrees(g.GetEndAngle() + angle);
        const auto reaches = [&](float side) {
            return b0 == side || b1 == side || CToolDatabase::IsAngleOnArc(side, b0, b1, g.GetDirection());
        };
        Box box = around(start, end);
        if (reaches(0) || reaches(360)) box.maxX = c.x + r;
        if (reaches(90)) box.maxY = c.y + r;
        if (reaches(180)) box.minX = c.x - r;
        if (reaches(270)) box.minY = c.y - r;
        return box;
    };
    uint32_t seed = 5;
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int drawing = 0; drawing < 400; ++drawing) {
        auto tool = CustomTool();
        const float scale = std::pow(10.0f, static_cast<float>(next(8)) - 3);
        const bool grid = drawing % 3 == 0;
        const auto at = [&] {
            const float v = (static_cast<float>(next(20001)) / 10000 - 1) * scale;
            return grid ? std::round(v * 4 / scale) * scale / 4 : v;
        };
        for (uint32_t k = 0, count = 1 + next(60); k < count; ++k) {
            switch (next(3)) {
            case 0: tool->AddGeo(Line(at(), at(), at(), at())); break;
            case 1: tool->AddGeo(Circle(at(), at(), std::fabs(at()))); break;
            default: {
                auto arc = Arc(at(), at(), std::fabs(at()), static_cast<float>(next(360)), static_cast<float>(next(360)),
                               static_cast<int>(next(2)));
                arc->ComputeArcEndPoints();
                tool->AddGeo(std::move(arc));
            }
            }
        }
        for (const float angle : {0.0f, 90.0f, 45.0f, 360.0f, static_cast<float>(next(3600)) / 10}) {
            SCOPED_TRACE(std::to_string(drawing) + " at " + std::to_string(angle));
            tool->SetAngle(angle);
            tool->ComputeDiameterMax();
            std::optional<Box> box;
            for (const CBasicGeo* g : Elements(*tool)) {
                const Box own = elementBox(*g, angle);
                box = box ? Box{std::min(box->minX, own.minX), std::max(box->maxX, own.maxX),
                                std::min(box->minY, own.minY), std::max(box->maxY, own.maxY)}
                          : own;
            }
            EXPECT_EQ(std::bit_cast<uint32_t>(tool->GetWidthMax()), std::bit_cast<uint32_t>(box->maxX - box->minX));
            EXPECT_EQ(std::bit_cast<uint32_t>(tool->GetHeightMax()), std::bit_cast<uint32_t>(box->maxY - box->minY));
        }
    }

    auto tool = CustomTool();
    AddSquareSides(*tool, 0, 0, 10);
    tool->ComputeDiameterMax();
    EXPECT_NEAR(tool->GetWidthMax(), 10, 1e-4);
    tool->ComputeDiameterMax();
    EXPECT_NEAR(tool->GetWidthMax(), 10, 1e-4);
    CBasicGeo* top = Elements(*tool).front();
    top->SetEndX(25);
    tool->ComputeDiameterMax();
    EXPECT_NEAR(tool->GetWidthMax(), 30, 1e-4);
    EXPECT_NEAR(tool->GetDiameterMax(), 2 * std::hypot(25.0f, 5.0f), 1e-4);
}

TEST(ToolPolygons, RotatePointAboutTurnsCounterClockwise) {
    const cv::Point2f p = CToolDatabase::RotatePointAbout(0, 0, 1, 0, 90);
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
    const cv::Point2f q = CToolDatabase::RotatePointAbout(1, 1, 2, 1, 45);
    EXPECT_NEAR(q.x, 1 + std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(q.y, 1 + std::sqrt(0.5f), 1e-6);
    // A negative direction counts as straight down.
    EXPECT_EQ(CToolDatabase::RotatePointAbout(0, 0, 2, 0, -10), cv::Point2f(0, -2));
}

TEST(ToolPolygons, ClusterSuitability) {
    CToolDatabase cluster(CToolDatabase::toolCluster2x2, 1, "C", 0, 0.5f, 3, 2, 0, 0, 0, 1);
    EXPECT_TRUE(cluster.CheckClusterSuitability());

    ScopedMessageRecorder recorder;
    EXPECT_FALSE(CToolDatabase().CheckClusterSuitability());
    CToolDatabase square(CToolDatabase::toolSquare, 1, "S", 0, 0, 2, 2, 0, 0, 0, 1);
    EXPECT_FALSE(square.CheckClusterSuitability());
    EXPECT_EQ(recorder.Texts(),
              (Texts{"This tool is not suitable for cluster recognition because has no data!",
                     "This tool is not suitable for cluster recognition because not all circle "
                     "shapes !"}));
}

TEST(ToolPolygons, PolyTraceListsTheOutlines) {
    auto tool = CustomTool();
    tool->AddGeo(Circle(1.5f, -2, 0.25f));
    tool->AddGeo(Line(0, 0, 4, 0));
    tool->AddGeo(Line(4, 0, 0, 3));
    tool->AddGeo(Line(0, 3, 0, 0));
    tool->BuildPolygons();
    tool->WritePolyTrace();

    const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b;
        EXPECT_TRUE(ReadFileBytes(data_folder::File("MyPolyTrack.txt"), b));
        return b;
    }();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "Polygon Type = CIRCLE *****\r\n"
              "\tX= 1.500000, Y= -2.000000, Radius= 0.250000\r\n"
              "\r\n"
              "Polygon Type = POLYGON *****\r\n"
              "This is Closed Polygon\r\n"
              "\tX= 0.000000, Y= 0.000000, Bulge= 0.000000\r\n"
              "\tX= 4.000000, Y= 0.000000, Bulge= 0.000000\r\n"
              "\tX= 0.000000, Y= 3.000000, Bulge= 0.000000\r\n"
              "\r\n");
}

TEST(ToolPolygons, PolyTraceReportsAFileItCannotCreate) {
    const std::filesystem::path folder = data_folder::Path();
    const std::filesystem::path missing = folder / "missing";
    data_folder::SetPath(missing);
    {
        ScopedMessageRecorder recorder;
        CToolDatabase().WritePolyTrace();
        EXPECT_EQ(recorder.Texts(),
                  Texts{"Can't open file " + (missing / "MyPolyTrack.txt").string() +
                        " , error : 2"});
    }
    data_folder::SetPath(folder);
}
