#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "outlines/GeoMath.h"
#include "outlines/OutlineNesting.h"
#include "outlines/ToolChaining.h"
#include "platform/core/CrtRandom.h"
#include "platform/core/MessageSink.h"
#include "records/ToolDatabase.h"
#include "support/TestSupport.h"
#include "tests/outlines/NestingReference.h"
#include "tests/records/ToolShapes.h"
#include "tests/support/OrdinaryDrawings.h"

namespace {

// The tool built, and its elements nested by the checks of every pair, give
// the same outlines in the same order, with the same levels, parents, areas
// and cutting lengths, and the same warnings with the same pair counts.
void ExpectNestingAsEveryPair(CToolDatabase& tool) {
    const std::string reference = nesting_reference::Reference(tool);
    EXPECT_EQ(nesting_reference::Built(tool), reference);
    EXPECT_EQ(tool.NestingRefusal(), "");
}

float Pick(const std::vector<float>& values) {
    return values[static_cast<size_t>(crt::rand()) % values.size()];
}

// A whole number below `n`.
int Below(int n) { return crt::rand() % n; }

void AddPolygonSides(CToolDatabase& tool, const std::vector<cv::Point2f>& points) {
    for (size_t k = 0; k < points.size(); ++k) {
        const cv::Point2f& a = points[k];
        const cv::Point2f& b = points[(k + 1) % points.size()];
        tool.AddGeo(Line(a.x, a.y, b.x, b.y));
    }
}

// The same sides as a closed polyline, an outline of its own: lines that
// cross other lines are split where they cross, a polyline's sides are not.
void AddPolygonOutline(CToolDatabase& tool, const std::vector<cv::Point2f>& points) {
    uint32_t polyline = 1;
    size_t before = 0;
    for (auto pos = tool.GetGeoHeadPosition(); pos; ++before) polyline = std::max(polyline, tool.GetNextGeo(pos)->GetClosedPolyline() + 1);
    AddPolygonSides(tool, points);
    size_t k = 0;
    for (auto pos = tool.GetGeoHeadPosition(); pos; ++k) {
        CBasicGeo* geo = tool.GetNextGeo(pos);
        if (k >= before) geo->SetClosedPolyline(polyline);
    }
}

// A closed chain over the corners, each side straight or an arc bulging by
// the side's bulge (positive to the left of the way round).
void AddBulgedPolygon(CToolDatabase& tool, const std::vector<cv::Point2f>& corners, const std::vector<float>& bulges) {
    for (size_t k = 0; k < corners.size(); ++k) {
        const cv::Point2f& a = corners[k];
        const cv::Point2f& b = corners[(k + 1) % corners.size()];
        if (bulges[k] == 0) {
            tool.AddGeo(Line(a.x, a.y, b.x, b.y));
            continue;
        }
        CBasicGeo arc;
        arc.ArcFromBulge(a.x, a.y, b.x, b.y, bulges[k]);
        tool.AddGeo(std::make_unique<CBasicGeo>(arc));
    }
}

// Circles told apart by their radius (1, 2, ...) at the given levels, in this order.
std::unique_ptr<CToolDatabase> CirclesAtLevels(const std::vector<int>& levels) {
    auto tool = CustomTool();
    for (size_t i = 0; i < levels.size(); ++i) {
        auto circle = std::make_unique<CMyPolygon>(0.0f, 0.0f, static_cast<float>(i + 1), 0);
        circle->SetNestingLevel(levels[i]);
        tool->AddPolygon(std::move(circle));
    }
    return tool;
}

std::vector<std::pair<int, float>> LevelsAndRadii(const CToolDatabase& tool) {
    std::vector<std::pair<int, float>> order;
    for (const CMyPolygon* outline : Outlines(tool)) order.emplace_back(outline->GetNestingLevel(), outline->GetRadius());
    return order;
}

// ---- Random drawings ----------------------------------------------------------

// Squares, circles, five-pointed stars, obrounds and slanted quadrilaterals
// with a bulged side (or flat ones, or with a corner repeated) on a coarse
// lattice of `step`, so that they nest, touch, cross or lie apart: a few, or
// (`crowded`) so many that each lies near more outlines than the analysis
// looks at one by one.
void ShapesOnALattice(CToolDatabase& tool, bool crowded) {
    const float step = Pick({0.05f, 0.5f, 1, 2});
    const int count = crowded ? 18 + Below(20) : 4 + Below(7);
    for (int i = 0; i < count; ++i) {
        const float cx = step * static_cast<float>(Below(9) - 4), cy = step * static_cast<float>(Below(9) - 4);
        const float s = step * Pick({0.5f, 1, 2, 3, 4, 6, 8.0001f});
        switch (Below(5)) {
        case 0:
            AddSquareSides(tool, cx, cy, s);
            break;
        case 1:
            tool.AddGeo(Circle(cx, cy, s / 2));
            break;
        case 2: {
            std::vector<cv::Point2f> star;
            for (int k = 0; k < 10; ++k) {
                const double angle = geo::kPi * k / 5;
                const float r = (k % 2 == 0 ? 0.5f : 0.2f) * s;
                star.emplace_back(cx + r * static_cast<float>(std::cos(angle)), cy + r * static_cast<float>(std::sin(angle)));
            }
            AddPolygonSides(tool, star);
            break;
        }
        case 3: {
            const float h = s / 4;
            tool.AddGeo(Line(cx - h, cy + h, cx + h, cy + h));
            tool.AddGeo(Arc(cx + h, cy, h, 90, 270, 0));
            tool.AddGeo(Line(cx + h, cy - h, cx - h, cy - h));
            tool.AddGeo(Arc(cx - h, cy, h, 270, 90, 0));
            break;
        }
        default: {
            // Its corners may repeat (a side of no length), or all lie on one line.
            const float h = s / 2, lift = Pick({0.0f, 0.0f, 1.0f});
            const cv::Point2f second{cx + 0.2f * s, cy - h};
            std::vector<cv::Point2f> corners{{cx - h, cy - h}, second, {cx + h, cy - h + lift * 2 * h}, {cx - h, cy + lift * h}};
            std::vector<float> bulges{0, 0, 0, lift == 0 ? 0 : Pick({0, 0.1f, -0.1f, 0.4f})};
            if (Below(3) == 0) {
                corners.insert(corners.begin() + 2, second);
                bulges.insert(bulges.begin() + 1, 0);
            }
            AddBulgedPolygon(tool, corners, bulges);
            break;
        }
        }
    }
}

// One polygon of slanted sides, some bulged, and small circles, squares and
// round outlines beside its sides: inside, on, just outside and a little
// outside them, up to beyond the reach of the point test's tolerance.
void ShapesBesideSlantedSides(CToolDatabase& tool) {
    const float radius = Pick({3, 6, 10});
    const int corners = 3 + Below(5);
    std::vector<cv::Point2f> at;
    std::vector<float> bulges;
    for (int k = 0; k < corners; ++k) {
        const double angle = 2 * geo::kPi * (k + 0.3 * Below(3)) / corners;
        const float r = radius * Pick({0.6f, 0.8f, 1});
        at.emplace_back(r * static_cast<float>(std::cos(angle)), r * static_cast<float>(std::sin(angle)));
        bulges.push_back(Pick({0, 0, 0.1f, -0.1f, 0.3f}));
    }
    AddBulgedPolygon(tool, at, bulges);
    const int count = 2 + Below(6);
    for (int i = 0; i < count; ++i) {
        // A point along a straight side, moved across it.
        const size_t k = static_cast<size_t>(Below(corners));
        if (bulges[k] != 0) continue;
        const cv::Point2f a = at[k], b = at[(k + 1) % at.size()];
        const float along = Pick({0.1f, 0.3f, 0.5f, 0.9f});
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        const float nx = (a.y - b.y) / len, ny = (b.x - a.x) / len;  // to the left, inwards
        const float across = Pick({-0.7f, -0.6f, -0.1f, -0.01f, -0.0011f, -0.0005f, 0, 0.0005f, 0.1f, 0.6f});
        const float size = Pick({0.1f, 0.2f, 0.5f});
        const float x = a.x + along * (b.x - a.x) - across * nx, y = a.y + along * (b.y - a.y) - across * ny;
        switch (Below(3)) {
        case 0: tool.AddGeo(Circle(x, y, size)); break;
        case 1: AddSquareSides(tool, x, y, 2 * size); break;
        default: AddRoundOutline(tool, x, y, size, static_cast<float>(Below(4)) * 45); break;
        }
    }
}

// Round outlines of many points, circles of two half circles, and full
// circles, of a few radii, shifted from each other by small steps: they
// cross, touch, nest and lie on each other.
void RoundOutlines(CToolDatabase& tool) {
    const float step = Pick({0.0f, 0.0003f, 0.03f, 0.5f});
    const int count = 3 + Below(6);
    for (int i = 0; i < count; ++i) {
        const float cx = step * static_cast<float>(Below(11)), cy = step * static_cast<float>(Below(3));
        const float r = Pick({0.5f, 1, 1.0004f, 2});
        if (Below(3) == 0)
            tool.AddGeo(Circle(cx, cy, r));
        else
            AddRoundOutline(tool, cx, cy, r, static_cast<float>(Below(8)) * 20);
    }
}

// Round outlines nested about one centre, with steps about the point test's
// tolerance and the reach of its edges, and outlines inside one large round
// outline near its rim.
void NestedOrInsideOne(CToolDatabase& tool) {
    if (Below(2) == 0) {
        const float step = Pick({0.0003f, 0.0009f, 0.005f, 0.03f, 0.1f});
        const float jitter = Pick({0.0f, 0.0004f, 0.02f});
        const int count = 3 + Below(6);
        for (int i = 0; i < count; ++i) {
            const float cx = jitter * static_cast<float>(Below(3) - 1);
            const float r = 1 + step * static_cast<float>(i);
            if (Below(4) == 0)
                tool.AddGeo(Circle(cx, 0, r));
            else if (Below(6) == 0)
                AddSquareSides(tool, cx, 0, 2 * r);
            else
                AddRoundOutline(tool, cx, 0, r, static_cast<float>(Below(8)) * 20);
        }
        return;
    }
    const float r = Pick({4, 6});
    AddRoundOutline(tool, 0, 0, r);
    const int count = 3 + Below(6);
    for (int i = 0; i < count; ++i) {
        const float along = Pick({0, 0.3f, 0.9f, 0.99f, 1, 1.01f, 1.1f});
        const float angle = static_cast<float>(Below(360)) * 0.0174533f;
        const float small = Pick({0.05f, 0.3f, 1});
        const float x = along * r * std::cos(angle), y = along * r * std::sin(angle);
        if (Below(2) == 0)
            tool.AddGeo(Circle(x, y, small));
        else
            AddRoundOutline(tool, x, y, small);
    }
}

}  // namespace

// The smallest drawing that nested wrongly: a circle 0.6 beyond a slanted
// side of a polygon with one bulged side lies outside the polygon, and so
// does a square in its place; the polygon's area is not cut by it.
TEST(OutlineNesting, AnOutlineBeyondASlantedSideIsNoHoleOfIt) {
    const std::string polygon =
        "0\nLWPOLYLINE\n90\n4\n70\n1\n10\n-10\n20\n-10\n10\n2\n20\n-10\n10\n10\n20\n10\n10\n-10\n20\n10\n42\n0.1\n";
    TempFolder folder;
    const std::pair<std::string, float> besides[] = {
        {"0\nCIRCLE\n10\n4.157\n20\n-6.223\n40\n0.1\n", 333.391f},
        {"0\nLWPOLYLINE\n90\n4\n70\n1\n10\n4.057\n20\n-6.323\n10\n4.257\n20\n-6.323\n10\n4.257\n20\n-6.123\n"
         "10\n4.057\n20\n-6.123\n",
         333.400f},
    };
    for (const auto& [beside, netArea] : besides) {
        SCOPED_TRACE(beside);
        folder.Write("beside.dxf", Ascii(drawings::DxfOfEntities(polygon + beside)));
        auto tool = CustomTool();
        ScopedMessageRecorder messages;
        ASSERT_EQ(tool->ReadDxf(folder.File("beside.dxf").string()), 1);
        ExpectNestingAsEveryPair(*tool);
        for (const CMyPolygon* outline : Outlines(*tool)) {
            EXPECT_EQ(outline->GetNestingLevel(), 0);
            EXPECT_EQ(outline->GetParentIndex(), -1);
        }
        EXPECT_NEAR(tool->GetArea(), netArea, 0.002f);
    }
}

// A hole in line with an edge of an outline with an inner corner, beyond the
// edge's end, is a hole of it: the L bracket's second hole lies on the line
// x = 30 of the edge (30, 30)-(30, 80), the fork's hole between the lines of
// its slot's sides. A hole that does cross an edge still warns, as outlines
// that cross, and the outline round both is taken: the bracket with the cap
// of the hole beyond the edge (16 acos(1/2) - 2 sqrt(12) = 9.827).
TEST(OutlineNesting, AHoleInLineWithAnEdgeIsAHoleOfItAsEveryPairFinds) {
    const std::string crossing = "Warning: Two Polygons may be on the same line or intersect each other !\n"
                                 "Please check the geometry shape for overlapping boundary.";
    struct Case {
        const char* name;
        std::vector<cv::Point2f> corners;
        std::vector<std::array<float, 3>> holes;
        std::vector<int32_t> levels;
        float netArea;
        std::vector<std::string> warnings;
    };
    const std::vector<cv::Point2f> bracket{{0, 0}, {80, 0}, {80, 30}, {30, 30}, {30, 80}, {0, 80}};
    const std::vector<cv::Point2f> fork{{-20, 0}, {20, 0}, {20, 60}, {5, 60}, {5, 30}, {-5, 30}, {-5, 60}, {-20, 60}};
    const Case cases[] = {
        {"L bracket", bracket, {{15, 65, 4}, {30, 15, 4}}, {0, 1, 1}, 3799.469f, {}},
        {"fork", fork, {{0, 15, 6}}, {0, 1}, 1986.903f, {}},
        // The second hole across the inner edge x = 30, its centre 2 inside.
        {"L bracket with a hole across an edge", bracket, {{15, 65, 4}, {28, 40, 4}}, {0, 1}, 3859.561f, {crossing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tool = CustomTool();
        AddPolygonSides(*tool, c.corners);
        for (const auto& [x, y, r] : c.holes) tool->AddGeo(Circle(x, y, r));
        ExpectNestingAsEveryPair(*tool);
        ScopedMessageRecorder messages;
        tool->BuildPolygons();
        EXPECT_EQ(messages.Texts(), c.warnings);
        std::vector<int32_t> levels;
        for (const CMyPolygon* outline : Outlines(*tool)) levels.push_back(outline->GetNestingLevel());
        EXPECT_EQ(levels, c.levels);
        EXPECT_NEAR(tool->GetArea(), c.netArea, 0.002f);
    }
}

// A rectangle drawn over a notch of its plate, two of its corners inside the
// plate and two on the plate's edge, has the notch's edges passing inside it:
// it is no hole of the plate, and the two cross. A rectangle beside the notch
// or below it, whose edges only touch the notch's, stays a hole. In
// millimetres and in inches, turned and mirrored, in either order.
TEST(OutlineNesting, ARectangleOverANotchOfItsPlateIsNoHoleOfIt) {
    const auto rectangle = [](float x0, float y0, float x1, float y1) {
        return std::vector<cv::Point2f>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    };
    const std::vector<cv::Point2f> vNotch{{0, 0}, {20, 0}, {20, 20}, {12, 20}, {10, 14}, {8, 20}, {0, 20}};
    const std::vector<cv::Point2f> squareNotch{{0, 0}, {100, 0}, {100, 60}, {60, 60}, {60, 40}, {40, 40}, {40, 60}, {0, 60}};
    // A notch whose sides bend where the rectangle's top side passes: only
    // the notch's corners touch the rectangle.
    const std::vector<cv::Point2f> bentNotch{{0, 0}, {100, 0}, {100, 60}, {60, 60}, {55, 55}, {50, 45}, {45, 55}, {40, 60}, {0, 60}};
    struct Case {
        const char* name;
        const std::vector<cv::Point2f>& plate;
        std::vector<cv::Point2f> rectangle;
        bool hole;
    };
    const Case cases[] = {
        {"over a V notch", vNotch, rectangle(4, 12, 16, 20), false},
        {"over a square notch", squareNotch, rectangle(30, 30, 70, 60), false},
        {"over a square notch off its middle", squareNotch, rectangle(35, 20, 95, 60), false},
        {"over a square notch, its sides on the notch's", squareNotch, rectangle(40, 30, 60, 60), false},
        {"over a notch that bends on its top side", bentNotch, rectangle(30, 30, 70, 55), false},
        {"below a notch that bends on its top side", bentNotch, rectangle(30, 30, 70, 45), true},
        {"beside a square notch", squareNotch, rectangle(30, 30, 40, 60), true},
        {"below a square notch", squareNotch, rectangle(40, 30, 60, 40), true},
        {"below the apex of a V notch", vNotch, rectangle(8, 10, 12, 14), true},
    };
    for (const Case& c : cases) {
        for (const float scale : {1.0f, 1 / 25.4f}) {
            for (const auto& [degrees, mirrored] : {std::pair{0.0f, false}, {90.0f, true}, {33.7f, false}, {211.3f, true}}) {
                for (const bool plateFirst : {true, false}) {
                    SCOPED_TRACE(std::string("a rectangle ") + c.name + (scale == 1 ? "" : ", in inches") + ", turned " +
                                 std::to_string(degrees) + (mirrored ? ", mirrored" : "") +
                                 (plateFirst ? "" : ", the rectangle first"));
                    const double angle = degrees * geo::kPi / 180;
                    const auto outline = [&](const std::vector<cv::Point2f>& points) {
                        auto polygon = std::make_unique<CMyPolygon>();
                        for (const cv::Point2f& p : points) {
                            const double x = (mirrored ? -p.x : p.x) * scale, y = p.y * scale;
                            polygon->AddPoint(std::make_unique<CPointPoly>(
                                static_cast<float>(x * std::cos(angle) - y * std::sin(angle) + 12.5),
                                static_cast<float>(x * std::sin(angle) + y * std::cos(angle) - 3), 0.0f));
                        }
                        polygon->SetClosed(1);
                        polygon->Rebuild();
                        return polygon;
                    };
                    const auto plate = outline(c.plate), over = outline(c.rectangle);
                    const std::vector<const CMyPolygon*> outlines =
                        plateFirst ? std::vector<const CMyPolygon*>{plate.get(), over.get()}
                                   : std::vector<const CMyPolygon*>{over.get(), plate.get()};
                    NestingWork work(UINT64_MAX);
                    const OutlineNesting nested = NestOutlines(outlines, work);
                    const size_t p = plateFirst ? 0 : 1, r = 1 - p;
                    EXPECT_EQ(nested.levels[p], 0);
                    EXPECT_EQ(nested.levels[r], c.hole ? 1 : 0);
                    EXPECT_EQ(nested.parents[r], c.hole ? static_cast<int32_t>(p) : -1);
                    EXPECT_EQ(nested.pairs[OutlineNesting::polygons], c.hole ? 0u : 1u);
                }
            }
        }
    }
}

// A comb of twelve teeth crosses itself where the two bottom corners of one
// tooth are swapped, its sides from the top corners then crossing in an X.
// The outline is begun at each of its points in turn, either way round, so
// that the two sides that cross lie in the same run of sides, in runs next
// to each other, apart, and about the first and last sides; the comb as
// drawn crosses nowhere, though its teeth's sides lie close.
TEST(OutlineNesting, AnOutlineCrossingItselfWarnsWhereverItsCrossingSidesComeAlongIt) {
    const auto comb = [](int twisted) {
        std::vector<cv::Point2f> points{{0, 0}, {12, 0}, {12, 10}};
        for (int i = 11; i >= 0; --i) {
            const auto x = static_cast<float>(i);
            const cv::Point2f bottom[] = {{x + 0.5f, 1}, {x, 1}};
            const bool swapped = i == twisted;
            points.insert(points.end(), {{x + 0.5f, 10}, bottom[swapped ? 1 : 0], bottom[swapped ? 0 : 1], {x, 10}});
        }
        return points;
    };
    for (const int twisted : {-1, 0, 5, 11}) {
        const std::vector<cv::Point2f> drawn = comb(twisted);
        const size_t n = drawn.size();
        for (const float scale : {1.0f, 1 / 25.4f}) {
            const double angle = (twisted + 2) * 0.61, dx = -4000 * scale, dy = 713.25 * scale;
            for (size_t start = 0; start < n; ++start) {
                for (const bool reversed : {false, true}) {
                    SCOPED_TRACE("tooth " + std::to_string(twisted) + " twisted" + (scale == 1 ? "" : ", in inches") +
                                 ", begun at point " + std::to_string(start) + (reversed ? ", reversed" : ""));
                    auto polygon = std::make_unique<CMyPolygon>();
                    for (size_t k = 0; k < n; ++k) {
                        const cv::Point2f& p = drawn[(reversed ? start + n - k : start + k) % n];
                        const double x = p.x * scale, y = p.y * scale;
                        polygon->AddPoint(std::make_unique<CPointPoly>(
                            static_cast<float>(x * std::cos(angle) - y * std::sin(angle) + dx),
                            static_cast<float>(x * std::sin(angle) + y * std::cos(angle) + dy), 0.0f));
                    }
                    polygon->SetClosed(1);
                    polygon->Rebuild();
                    NestingWork work(UINT64_MAX);
                    const OutlineNesting nested = NestOutlines({polygon.get()}, work);
                    EXPECT_EQ(nested.pairs[OutlineNesting::polygons], twisted < 0 ? 0u : 1u);
                }
            }
        }
    }
}

// Outlines whose edges cross with no point of either inside the other are
// found crossing, also where the walk of one has so many outlines near that
// it takes their edges from the index of all edges: the bar T (0,0)-(100,2)
// has 33 near, 32 triangles round its first corner that its first edge
// crosses and the outline L that holds all of T but its last corner; the
// bar X across T's middle, earlier in the list, holds no point of T nor T of
// it. Only the outlines near T settle its walk, or it would end with X before
// L is seen crossing and take T for L's hole.
TEST(OutlineNesting, OutlinesCrossingWithNoPointInsideEachOtherWarnAsEveryPairDoes) {
    for (const bool many : {false, true}) {
        SCOPED_TRACE(many ? "33 near" : "L alone near");
        auto tool = CustomTool();
        AddPolygonOutline(*tool, {{49, -10}, {51, -10}, {51, 10}, {49, 10}});
        AddPolygonOutline(*tool, {{-2, -2}, {102, -2}, {102, 3}, {-2, 1}});
        for (int i = 0; many && i < 32; ++i) {
            const float a = 3 + 0.05f * static_cast<float>(i);
            AddPolygonOutline(*tool, {{-1, -0.5f}, {a, 1}, {a, 1.6f}});
        }
        AddPolygonOutline(*tool, {{0, 0}, {100, 0}, {100, 2}, {0, 2}});
        ExpectNestingAsEveryPair(*tool);
        ScopedMessageRecorder messages;
        tool->BuildPolygons();
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(messages.Texts()[0].rfind("Warning: Two Polygons may be on the same line or intersect each other !", 0), 0u);
        for (const CMyPolygon* outline : Outlines(*tool)) EXPECT_EQ(outline->GetNestingLevel(), 0);
    }
}

// Drawings of every kind above, each turned by a random angle, mirrored or
// not and moved, nest as the checks of every pair nest them: thousands of
// drawings a run.
TEST(OutlineNesting, RandomDrawingsTurnedMirroredAndMovedNestAsEveryPairDoes) {
    const std::vector<std::pair<const char*, void (*)(CToolDatabase&)>> families = {
        {"shapes on a lattice", [](CToolDatabase& t) { ShapesOnALattice(t, false); }},
        {"many shapes on a lattice", [](CToolDatabase& t) { ShapesOnALattice(t, true); }},
        {"shapes beside slanted sides", ShapesBesideSlantedSides},
        {"round outlines", RoundOutlines},
        {"nested or inside one", NestedOrInsideOne},
    };
    for (unsigned seed = 1; seed <= 4000; ++seed) {
        crt::srand(seed);
        const auto& [name, build] = families[seed % families.size()];
        auto tool = CustomTool();
        build(*tool);
        const float degrees = static_cast<float>(Below(36000)) / 100;
        const bool mirrored = Below(2) == 0;
        const float dx = Pick({0, 0.5f, 37.25f, -1234.5f}), dy = Pick({0, -0.5f, 300, 4000});
        if (seed % 8 != 0) nesting_reference::Place(*tool, degrees, mirrored, dx, dy);
        SCOPED_TRACE(std::string(name) + ", seed " + std::to_string(seed) + ", turned " + std::to_string(degrees) +
                     (mirrored ? ", mirrored" : "") + ", moved " + std::to_string(dx) + " " + std::to_string(dy));
        ExpectNestingAsEveryPair(*tool);
        if (HasFailure()) break;
    }
}

// Within the edge tolerance of a side 1000 long lies a band 0.001 wide
// along the whole side: a small square whose near side lies in it, outside
// the big square, crosses it; one a little farther off, and a circle, lie
// beside it.
TEST(OutlineNesting, PointsNearALongEdgeCountAsOnItAsEveryPairDoes) {
    auto tool = CustomTool();
    AddSquareOutline(*tool, 0, 0, 1000);
    AddSquareOutline(*tool, 0, 500.2505f, 0.5f);
    AddSquareOutline(*tool, 200, 500.252f, 0.5f);
    tool->AddGeo(Circle(0, -500.2f, 0.1f));
    ExpectNestingAsEveryPair(*tool);
    ScopedMessageRecorder messages;
    tool->BuildPolygons();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Warning: Two Polygons may be on the same line or intersect each "
                                                         "other !\nPlease check the geometry shape for overlapping boundary."});
}

// Circles are nested in a sweep of their own: circles at the largest
// tool's reach, of no or negative radius, and circles whose radii and
// distances lie about a thousandth apart.
TEST(OutlineNesting, CirclesOfEveryValueNestAsEveryPairDoes) {
    auto tool = CustomTool();
    for (const float r : {1.0f, 1.0004f, 1.001f, 1.0015f, 2.001f, 0.0f, -1.0f, 2000.0f})
        for (const float x : {0.0f, 0.0005f, 1.0f, 2.0f, 2999.0f, -2999.0f})
            tool->AddGeo(Circle(x, x == 2 ? 0.0005f : 0, r));
    for (int i = 0; i < 30; ++i)
        tool->AddGeo(Circle(4998.607f + 0.0005f * static_cast<float>(i % 5), 0, 1 + 0.0003f * static_cast<float>(i)));
    ExpectNestingAsEveryPair(*tool);
}

TEST(OutlineNesting, OutlinesOfManyPointsNestAsEveryPairDoes) {
    struct Case {
        const char* name;
        void (*build)(CToolDatabase&);
    };
    const Case cases[] = {
        {"circles made of arcs, nested, crossing and touching",
         [](CToolDatabase& t) {
             for (const float r : {30.0f, 29.95f, 12.0f}) AddRoundOutline(t, 0, 0, r);
             AddRoundOutline(t, 20, 0, 11);
             t.AddGeo(Circle(0, 0, 5));
             t.AddGeo(Circle(29.975f, 0, 0.01f));
             AddSquareSides(t, 0, 29.97f, 0.02f);
         }},
        {"a comb with squares in its teeth, in its gaps and across its edges",
         [](CToolDatabase& t) {
             std::vector<cv::Point2f> comb{{0, 0}, {100, 0}, {100, 10}};
             for (int i = 99; i >= 0; --i) {
                 const auto x = static_cast<float>(i);
                 comb.insert(comb.end(), {{x + 0.5f, 10}, {x + 0.5f, 1}, {x, 1}, {x, 10}});
             }
             AddPolygonSides(t, comb);
             for (int i = 0; i < 100; i += 7) {
                 const auto x = static_cast<float>(i);
                 AddSquareSides(t, x + 0.25f, 5, 0.2f);     // in a gap
                 AddSquareSides(t, x + 0.75f, 5, 0.2f);     // in a tooth
                 AddSquareSides(t, x + 0.5f, 5 + x / 20, 0.3f);  // across an edge
                 t.AddGeo(Circle(x + 0.75f, 0.5f, 0.2f));
             }
         }},
        {"a star of 400 points with outlines inside, outside and across it",
         [](CToolDatabase& t) {
             std::vector<cv::Point2f> star;
             for (int k = 0; k < 400; ++k) {
                 const double angle = geo::kPi * k / 200;
                 const float r = k % 2 == 0 ? 50.0f : 45.0f;
                 star.emplace_back(r * static_cast<float>(std::cos(angle)), r * static_cast<float>(std::sin(angle)));
             }
             AddPolygonSides(t, star);
             for (const float x : {0.0f, 44.9f, 47.0f, 50.0f, 60.0f}) {
                 AddSquareSides(t, x, 0, 1);
                 t.AddGeo(Circle(0, x, 0.5f));
             }
         }},
        {"circles of two half circles one on another, each 0.0004 wider and beginning further round",
         [](CToolDatabase& t) {
             for (int i = 0; i < 14; ++i) {
                 const float from = 7.3f * static_cast<float>(i);
                 const float r = 3 + 0.0004f * static_cast<float>(i);
                 AddRoundOutline(t, 0, 0, r, from);
             }
         }},
        {"circles of two half circles one on another, each 0.00006 wider and turned further, about the tolerance",
         [](CToolDatabase& t) {
             for (int i = 0; i < 24; ++i) {
                 const float from = std::fmod(11.7f * static_cast<float>(i), 180.0f);
                 const float r = 8 + 0.00006f * static_cast<float>(i);
                 AddRoundOutline(t, 0, 0, r, from);
             }
         }},
        {"flat outlines of many points",
         [](CToolDatabase& t) {
             std::vector<cv::Point2f> flat;
             for (int k = 0; k <= 100; ++k) flat.emplace_back(static_cast<float>(k), 0.0f);
             for (int k = 99; k > 0; --k) flat.emplace_back(static_cast<float>(k) + 0.5f, 0.0f);
             AddPolygonSides(t, flat);
             AddSquareSides(t, 50, 0, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tool = CustomTool();
        c.build(*tool);
        ExpectNestingAsEveryPair(*tool);
    }
}

TEST(OutlineNesting, NestingSortKeepsTheOrderOfTheSwapsFromTheHead) {
    std::vector<std::vector<int>> table = {
        {}, {0}, {1, 0}, {2, 1, 0}, {0, 0, 0}, {3, 1, 2, 1, 0, 2, 0}, {-1, 2, -1, 0, 2}, {0, 5, 0, 5, 1},
    };
    std::vector<int> falling;
    for (int level = 60; level >= 0; --level) falling.push_back(level / 3);
    table.push_back(falling);
    crt::srand(33);
    for (int run = 0; run < 10; ++run) {
        std::vector<int> levels;
        for (int i = 0; i < 40; ++i) levels.push_back(crt::rand() % 5);
        table.push_back(levels);
    }
    for (const std::vector<int>& levels : table) {
        SCOPED_TRACE(::testing::PrintToString(levels));
        auto sorted = CirclesAtLevels(levels);
        sorted->SortPolygonsByNestingLevel();
        auto reference = CirclesAtLevels(levels);
        OwnedList<CMyPolygon> swapped;
        for (const CMyPolygon* outline : Outlines(*reference)) swapped.AddTail(std::make_unique<CMyPolygon>(*outline));
        nesting_reference::SwapSort(swapped);
        reference->DeleteAllPolygons();
        for (const auto& outline : swapped) reference->AddPolygon(std::make_unique<CMyPolygon>(*outline));
        EXPECT_EQ(LevelsAndRadii(*sorted), LevelsAndRadii(*reference));
    }
}

// A drawing that reaches beyond the largest tool from the origin, or holds a
// value that is no number, is not nested: every outline stays at level 0,
// the net area is the sum of the outlines' areas, and the message names the
// reach and the bound.
TEST(OutlineNesting, DrawingsBeyondTheLargestToolAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(CToolDatabase&)> build;
        const char* refusal;  // empty when it is nested
    };
    const Case cases[] = {
        {"a circle at the bound", [](CToolDatabase& t) { t.AddGeo(Circle(4000, 0, 1000)); t.AddGeo(Circle(4000, 0, 1)); }, ""},
        {"a circle past the bound",
         [](CToolDatabase& t) { t.AddGeo(Circle(4000, 0, 1000.5f)); t.AddGeo(Circle(4000, 0, 1)); },
         "The drawing is too large for a tool: it reaches 5000.5 from its middle, beyond the bound of 5000."},
        {"a round outline at the bound", [](CToolDatabase& t) { AddRoundOutline(t, 0, -2500, 2499.99f); AddSquareSides(t, 0, -2500, 10); }, ""},
        {"two spikes far out",
         [](CToolDatabase& t) {
             AddPolygonSides(t, {{-20, 0}, {0, 1e16f}, {20, 0}, {0, -1e16f}});
             AddRoundOutline(t, 0, 0, 10);
         },
         "The drawing is too large for a tool: it reaches 1e+16 from its middle, beyond the bound of 5000."},
        {"a circle of no number",
         [nan](CToolDatabase& t) { t.AddGeo(Circle(0, 0, nan)); t.AddGeo(Circle(0, 0, 1)); },
         "The drawing is too large for a tool: it reaches inf from its middle, beyond the bound of 5000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto tool = CustomTool();
        c.build(*tool);
        ScopedMessageRecorder messages;
        tool->BuildPolygons();
        EXPECT_EQ(tool->NestingRefusal(), c.refusal);
        if (*c.refusal == 0) continue;
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.refusal});
        float sum = 0;
        for (const CMyPolygon* outline : Outlines(*tool)) {
            EXPECT_EQ(outline->GetNestingLevel(), 0);
            EXPECT_EQ(outline->GetParentIndex(), -1);
            sum += outline->GetArea();
        }
        if (!std::isnan(sum)) {
            EXPECT_EQ(tool->GetArea(), sum);
        }
    }
}

// The import refuses a drawing reaching beyond the largest tool once it is
// centred, in the unit the tool has: 5000 millimetres, or as many inches.
TEST(OutlineNesting, TheImportRefusesADrawingBeyondTheLargestTool) {
    struct Case {
        int32_t metric;
        float halfWidth;  // of a square off the origin, which the import centres
        bool read;
    };
    const Case cases[] = {{1, 5000, true}, {1, 5000.5f, false}, {0, 196.85f, true}, {0, 196.86f, false}};
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.halfWidth) + (c.metric ? " mm" : " inch"));
        const float h = c.halfWidth;
        const auto corner = [](float x, float y) { return "10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n"; };
        const std::string square = "0\nLWPOLYLINE\n90\n4\n70\n1\n" + corner(300, 300) + corner(300 + 2 * h, 300) +
                                   corner(300 + 2 * h, 300 + 2 * h) + corner(300, 300 + 2 * h);
        folder.Write("square.dxf", Ascii(drawings::DxfOfEntities(square)));
        auto tool = CustomTool();
        tool->SetMetric(c.metric);
        ScopedMessageRecorder messages;
        EXPECT_EQ(tool->ReadDxf(folder.File("square.dxf").string()), c.read ? 1 : 0);
        if (c.read) continue;
        EXPECT_TRUE(messages.Texts().back().starts_with("The drawing is too large for a tool: it reaches "));
        EXPECT_EQ(tool->GetGeoCount(), 0);
    }
}

// The work of an analysis depends on the drawing alone: counted again it is
// the same, for the chaining, the nesting and the two together, and a budget
// one step short of it ends the analysis.
TEST(OutlineNesting, TheWorkIsTheSameEachTimeAndEndsAtTheBudget) {
    auto tool = CustomTool();
    for (int i = 0; i < 12; ++i) AddRoundOutline(*tool, 0.03f * static_cast<float>(i), 0, 3);
    for (int i = 0; i < 12; ++i) tool->AddGeo(Circle(0.5f * static_cast<float>(i), 1, 0.7f));
    std::vector<uint64_t> builds;
    for (int run = 0; run < 2; ++run) {
        ScopedMessageRecorder warnings;
        const uint64_t before = NestingWork::Total();
        tool->BuildPolygons();
        builds.push_back(NestingWork::Total() - before);
    }
    EXPECT_EQ(builds[0], builds[1]);

    OwnedList<CBasicGeo> elements;
    for (const CBasicGeo* geo : Elements(*tool)) elements.AddTail(std::make_unique<CBasicGeo>(*geo));
    NestingWork chained(UINT64_MAX), chainedAgain(UINT64_MAX);
    OwnedList<CMyPolygon> scratch;
    ChainDrawing(elements, scratch, chained);
    ChainDrawing(elements, scratch, chainedAgain);
    EXPECT_EQ(chained.Done(), chainedAgain.Done());
    EXPECT_GT(chained.Done(), 0u);
    NestingWork enoughToChain(chained.Done());
    EXPECT_NO_THROW(ChainDrawing(elements, scratch, enoughToChain));
    NestingWork shortOfChaining(chained.Done() - 1);
    EXPECT_THROW(ChainDrawing(elements, scratch, shortOfChaining), NestingTooComplex);

    std::vector<const CMyPolygon*> outlines;
    for (const CMyPolygon* outline : Outlines(*tool)) outlines.push_back(outline);
    NestingWork first(UINT64_MAX), second(UINT64_MAX);
    const OutlineNesting nested = NestOutlines(outlines, first);
    NestOutlines(outlines, second);
    EXPECT_EQ(first.Done(), second.Done());
    EXPECT_GT(first.Done(), 0u);
    NestingWork enough(first.Done());
    EXPECT_EQ(NestOutlines(outlines, enough).levels, nested.levels);
    NestingWork short_(first.Done() - 1);
    EXPECT_THROW(NestOutlines(outlines, short_), NestingTooComplex);
}
