// The steps of chaining a custom tool's drawing, each on its own, and the
// leaving out of outlines drawn twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numbers>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "outlines/NestingWork.h"
#include "outlines/OutlineCoincidence.h"
#include "outlines/ToolChaining.h"
#include "platform/core/CrtRandom.h"
#include "support/TestSupport.h"
#include "tests/records/ToolShapes.h"

namespace {

using namespace tool_chaining;
using Drawn = std::vector<std::unique_ptr<CBasicGeo>>;

std::vector<const CBasicGeo*> Pointers(const Drawn& elements) {
    std::vector<const CBasicGeo*> pointers;
    for (const auto& e : elements) {
        e->ComputeArcEndPoints();
        pointers.push_back(e.get());
    }
    return pointers;
}

NestingWork& Unbounded() {
    static NestingWork work(std::numeric_limits<uint64_t>::max());
    return work;
}

// The ends that share a point, as sets of ends (the numbering of the points aside).
std::set<std::set<uint32_t>> Meetings(const std::vector<uint32_t>& points) {
    std::vector<std::set<uint32_t>> at(points.size());
    for (uint32_t end = 0; end < points.size(); ++end) at[points[end]].insert(end);
    std::set<std::set<uint32_t>> meetings;
    for (const auto& ends : at)
        if (!ends.empty()) meetings.insert(ends);
    return meetings;
}

// The outlines that the elements close into, each as the set of its
// elements, and the elements left out, after the steps up to CloseOutlines.
struct Closed {
    std::set<std::set<uint32_t>> outlines;
    std::set<uint32_t> leftOut;
    int openChains = 0;
};

Closed Close(const Drawn& elements) {
    const std::vector<const CBasicGeo*> pointers = Pointers(elements);
    const std::vector<uint32_t> points = JoinEnds(pointers, Unbounded());
    std::vector<uint8_t> live(pointers.size(), 1);
    PruneFreeEnds(points, live, Unbounded());
    const std::vector<Cycle> cycles = CloseOutlines(pointers, points, live, Unbounded());
    Closed closed;
    for (const Cycle& cycle : cycles) {
        std::set<uint32_t> outline;
        for (const Step& step : cycle) outline.insert(step.element);
        EXPECT_EQ(outline.size(), cycle.size());
        closed.outlines.insert(outline);
    }
    std::vector<uint8_t> out(pointers.size());
    for (uint32_t i = 0; i < pointers.size(); ++i) {
        out[i] = !live[i];
        if (!live[i]) closed.leftOut.insert(i);
    }
    closed.openChains = OpenChainsOf(points, out);
    return closed;
}

void AddLines(Drawn& elements, std::initializer_list<std::array<float, 4>> lines) {
    for (const auto& [x1, y1, x2, y2] : lines) elements.push_back(Line(x1, y1, x2, y2));
}

// The rectangle (0, 0) (80, 50) as four lines, elements 0 to 3.
Drawn Rectangle() {
    Drawn e;
    AddLines(e, {{0, 0, 80, 0}, {80, 0, 80, 50}, {80, 50, 0, 50}, {0, 50, 0, 0}});
    return e;
}

}  // namespace

// Ends at the same point meet; an end alone at its point meets the nearest
// end within the gap, but never its own element's other end; of three ends
// within the gap of each other, the nearest two meet and the third joins
// them. What meets does not depend on the order of the elements.
TEST(ToolChaining, EndsMeetAtTheirPointOrTheNearestWithinTheGap) {
    struct Case {
        const char* name;
        std::vector<std::array<float, 4>> lines;
        std::set<std::set<uint32_t>> meetings;
    };
    const Case cases[] = {
        {"exact", {{0, 0, 1, 0}, {1, 0, 1, 1}}, {{0}, {1, 2}, {3}}},
        {"within the gap", {{0, 0, 1, 0}, {1.006f, 0, 1, 1}}, {{0}, {1, 2}, {3}}},
        {"beyond the gap", {{0, 0, 1, 0}, {1.0105f, 0, 1, 1}}, {{0}, {1}, {2}, {3}}},
        {"not its own other end", {{0, 0, 0.005f, 0}}, {{0}, {1}}},
        {"the nearest first, the third joins them",
         {{0, 0, 1, 0}, {1.002f, 0, 2, 0}, {1.003f, 0.004f, 1, 1}},
         {{0}, {1, 2, 4}, {3}, {5}}},
        {"an end beside a point where two meet", {{0, 0, 1, 0}, {1, 0, 2, 0}, {1.004f, 0, 1, 1}}, {{0}, {1, 2, 4}, {3}, {5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn elements;
        for (const auto& [x1, y1, x2, y2] : c.lines) elements.push_back(Line(x1, y1, x2, y2));
        EXPECT_EQ(Meetings(JoinEnds(Pointers(elements), Unbounded())), c.meetings);
        // The same elements in the reverse order: element i is now n - 1 - i.
        std::reverse(elements.begin(), elements.end());
        std::set<std::set<uint32_t>> reversed;
        const auto n = static_cast<uint32_t>(elements.size());
        for (const auto& ends : Meetings(JoinEnds(Pointers(elements), Unbounded()))) {
            std::set<uint32_t> back;
            for (const uint32_t end : ends) back.insert(2 * (n - 1 - end / 2) + end % 2);
            reversed.insert(back);
        }
        EXPECT_EQ(reversed, c.meetings);
    }
}

// The sides that MergeDrawnOver makes of the elements, each as its kind,
// ends (or centre and radius) and how many times it is drawn at least.
std::vector<std::string> SidesOf(const Drawn& elements) {
    const std::vector<const CBasicGeo*> pointers = Pointers(elements);
    const MergedSides merged = MergeDrawnOver(pointers, JoinEnds(pointers, Unbounded()), Unbounded());
    std::vector<std::string> sides;
    const auto number = [](float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", std::round(v * 1e4) / 1e4 + 0.0);
        return std::string(text);
    };
    for (const Side& side : merged.sides) {
        const CBasicGeo& g = *side.geo;
        std::string text;
        if (g.GetGeoType() == CBasicGeo::geoCircle)
            text = "circle " + number(g.GetCenterX()) + " " + number(g.GetCenterY()) + " r " + number(g.GetRadius());
        else
            text = std::string(g.GetGeoType() == CBasicGeo::geoArc ? "arc " : "line ") + number(g.GetStartX()) + " " +
                   number(g.GetStartY()) + " to " + number(g.GetEndX()) + " " + number(g.GetEndY());
        sides.push_back(text + " x" + std::to_string(side.cover));
    }
    return sides;
}

// Elements drawn over each other are one side, however they are split:
// lines on one line within 0.002 whose spans overlap, arcs on one circle
// whose turns overlap (their centres, and their radii, each within 0.002),
// an element drawn again either way round, and one drawn again between the
// same two points within the join gap; each merged side is split where
// another element ends on it, and tells how many times it is drawn all
// along. A line 0.0025 beside part of another, an arc and its chord, lines
// that cross and short pieces one after another (shorter than the gap, as a
// font's curves in inches have them) are not merged. In any order of the
// elements.
TEST(ToolChaining, SidesDrawnAgainAreMerged) {
    struct Case {
        const char* name;
        std::function<void(Drawn&)> add;
        std::vector<std::string> sides;
    };
    const Case cases[] = {
        {"a line twice", [](Drawn& e) { AddLines(e, {{0, 0, 10, 0}, {0, 0, 10, 0}}); }, {"line 0 0 to 10 0 x2"}},
        {"a line given backwards", [](Drawn& e) { AddLines(e, {{0, 0, 10, 0}, {10, 0, 0, 0}}); }, {"line 0 0 to 10 0 x2"}},
        {"a line 0.0005 beside", [](Drawn& e) { AddLines(e, {{0, 0, 10, 0}, {0, 0.0005f, 10, 0.0005f}}); },
         {"line 0 0 to 10 0 x2"}},
        {"a line 0.0018 beside", [](Drawn& e) { AddLines(e, {{0, 0, 10, 0}, {0, 0.0018f, 10, 0.0018f}}); },
         {"line 0 0 to 10 0 x2"}},
        // Between the same two points (the ends of each joined to the
        // other's), within the join gap: one side.
        {"a line 0.0025 beside", [](Drawn& e) { AddLines(e, {{0, 0, 10, 0}, {0, 0.0025f, 10, 0.0025f}}); },
         {"line 0 0 to 10 0 x2"}},
        {"a line 0.009 beside", [](Drawn& e) { AddLines(e, {{0, 0, 10, 0}, {0, 0.009f, 10, 0.009f}}); },
         {"line 0 0 to 10 0 x2"}},
        {"a shorter line 0.0025 beside", [](Drawn& e) { AddLines(e, {{0, 0, 10, 0}, {2, 0.0025f, 8, 0.0025f}}); },
         {"line 0 0 to 10 0 x1", "line 2 0.0025 to 8 0.0025 x1"}},
        {"an arc twice, once turned",
         [](Drawn& e) {
             e.push_back(Arc(0, 0, 5, 0, 90));
             e.push_back(Arc(0, 0, 5, 90, 0, 0));
         },
         {"arc 0 5 to 5 0 x2"}},
        {"an arc and its chord",
         [](Drawn& e) {
             e.push_back(Arc(0, 0, 5, 0, 90));
             e.push_back(Line(5, 0, 0, 5));
         },
         {"arc 5 0 to 0 5 x1", "line 5 0 to 0 5 x1"}},
        {"three times, each 0.0015 beside the last, between the same two points",
         [](Drawn& e) { AddLines(e, {{0, 0, 10, 0}, {0, 0.0015f, 10, 0.0015f}, {0, 0.003f, 10, 0.003f}}); },
         {"line 0 0 to 10 0 x3"}},
        {"short pieces one after another",
         [](Drawn& e) { AddLines(e, {{0, 0, 0.0005f, 0}, {0.0005f, 0, 0.001f, 0}, {0.001f, 0, 0.0015f, 0}}); },
         {"line 0 0 to 0.0005 0 x1", "line 0.0005 0 to 0.001 0 x1", "line 0.001 0 to 0.0015 0 x1"}},
        {"lines of no length at one point", [](Drawn& e) { AddLines(e, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}); },
         {"line 1 1 to 1 1 x3"}},
        {"a side and the same side in two pieces", [](Drawn& e) { AddLines(e, {{0, 0, 10, 0}, {0, 0, 4, 0}, {4, 0, 10, 0}}); },
         {"line 0 0 to 10 0 x2"}},
        {"two pieces of a side overlapping", [](Drawn& e) { AddLines(e, {{0, 0, 6, 0}, {10, 0, 4, 0}}); },
         {"line 0 0 to 10 0 x1"}},
        {"a side drawn twice with a line ending on it",
         [](Drawn& e) { AddLines(e, {{0, 0, 10, 0}, {10, 0.0004f, 0, 0.0004f}, {5, 0, 5, 5}}); },
         {"line 0 0 to 5 0 x2", "line 5 0 to 10 0 x2", "line 5 0 to 5 5 x1"}},
        {"lines crossing", [](Drawn& e) { AddLines(e, {{0, 0, 10, 0}, {5, -5, 5, 5}}); },
         {"line 0 0 to 10 0 x1", "line 5 -5 to 5 5 x1"}},
        {"a quarter arc and the same in two eighths",
         [](Drawn& e) {
             e.push_back(Arc(0, 0, 5, 0, 90));
             e.push_back(Arc(0, 0, 5, 45, 90));
             e.push_back(Arc(0, 0, 5, 0, 45));
         },
         {"arc 5 0 to 0 5 x2"}},
        {"a circle of two halves and of three thirds, 0.0005 apart",
         [](Drawn& e) {
             e.push_back(Arc(0, 0, 5, 0, 180));
             e.push_back(Arc(0, 0, 5, 180, 360));
             for (const float from : {30.0f, 150.0f, 270.0f}) e.push_back(Arc(0.0005f, 0, 5, from, from == 270 ? 30 : from + 120));
         },
         {"circle 0 0 r 5 x2"}},
        {"a circle of two halves and of three thirds, centre and radius each 0.0019 off",
         [](Drawn& e) {
             e.push_back(Arc(0, 0, 5, 0, 180));
             e.push_back(Arc(0, 0, 5, 180, 360));
             for (const float from : {30.0f, 150.0f, 270.0f})
                 e.push_back(Arc(0.0019f, 0, 5.0019f, from, from == 270 ? 30 : from + 120));
         },
         {"circle 0 0 r 5 x2"}},
        {"a quarter arc and another turned on from it, centre and radius each 0.0019 off",
         [](Drawn& e) {
             e.push_back(Arc(0, 0, 5, 0, 90));
             e.push_back(Arc(0, -0.0019f, 4.9981f, 30, 120));
         },
         {"arc 5 0 to -2.5008 4.3297 x1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn elements;
        c.add(elements);
        std::vector<std::string> sides = SidesOf(elements);
        EXPECT_EQ(sides, c.sides);
        // The same elements in the reverse order draw the same sides.
        std::reverse(elements.begin(), elements.end());
        std::vector<std::string> reversed = SidesOf(elements);
        std::sort(sides.begin(), sides.end());
        std::sort(reversed.begin(), reversed.end());
        EXPECT_EQ(reversed, sides);
    }
}

// A line and an arc, or two arcs, that touch within 0.001 (apart by no more,
// or crossing by no more) are split once, at one point where both end,
// whatever the last digits; crossing farther, at the two points where they
// cross; farther apart, not at all.
TEST(ToolChaining, SidesTouchingWithinThePointGapAreSplitOnceWhereTheyTouch) {
    struct Case {
        const char* name;
        // The two sides, the second `off` farther from the first than touching.
        std::function<void(Drawn&, float)> add;
    };
    const Case cases[] = {
        {"a half circle on a line",
         [](Drawn& e, float off) {
             AddLines(e, {{-10, 0, 10, 0}});
             e.push_back(Arc(0.3f, 6 + off, 6, 180, 360));
         }},
        {"a half circle on a half circle, outside it",
         [](Drawn& e, float off) {
             e.push_back(Arc(0, 0, 5, 0, 180));
             const float d = 8 + off;
             e.push_back(Arc(0.05f * d, std::sqrt(1 - 0.0025f) * d, 3, 180, 360));
         }},
        {"a half circle in a half circle, touching it inside",
         [](Drawn& e, float off) {
             e.push_back(Arc(0, 0, 5, 0, 180));
             const float d = 2 - off;
             e.push_back(Arc(-0.05f * d, std::sqrt(1 - 0.0025f) * d, 3, 0, 180));
         }},
    };
    for (const Case& c : cases)
        for (const float off : {-0.0015f, -0.0009f, -0.0004f, 0.0f, 0.0003f, 0.0009f, 0.0015f}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(off) + " off");
            Drawn elements;
            c.add(elements, off);
            const std::vector<const CBasicGeo*> pointers = Pointers(elements);
            const std::vector<uint32_t> points = JoinEnds(pointers, Unbounded());
            const CrossedSides crossed = SplitWhereCrossed(pointers, points, std::vector<uint8_t>(2, 1), Unbounded());
            std::vector<std::vector<const CBasicGeo*>> pieces(2);
            for (size_t k = 0; k < crossed.pieces.size(); ++k) pieces[crossed.of[k]].push_back(crossed.pieces[k]);
            const size_t expected = off < -0.001f ? 3 : off > 0.001f ? 1 : 2;
            ASSERT_EQ(pieces[0].size(), expected);
            ASSERT_EQ(pieces[1].size(), expected);
            // Both end where they touch, at the very same point.
            if (expected == 2) {
                EXPECT_EQ(cv::Point2f(pieces[0][0]->GetEndX(), pieces[0][0]->GetEndY()),
                          cv::Point2f(pieces[1][0]->GetEndX(), pieces[1][0]->GetEndY()));
            }
        }
}

// Lines that hang from an outline, one from another, are left out, however
// long the run; what closes stays.
TEST(ToolChaining, LinesWithAFreeEndArePrunedUntilNoneIsLeft) {
    Drawn elements = Rectangle();
    AddLines(elements, {{80, 50, 90, 60}, {90, 60, 100, 60}, {100, 60, 100, 70}, {-5, -5, -10, -10}});
    const std::vector<const CBasicGeo*> pointers = Pointers(elements);
    std::vector<uint8_t> live(elements.size(), 1);
    PruneFreeEnds(JoinEnds(pointers, Unbounded()), live, Unbounded());
    EXPECT_EQ(live, (std::vector<uint8_t>{1, 1, 1, 1, 0, 0, 0, 0}));
}

// Where more than two ends meet, each part of the drawing that stays joined
// when any one such point is taken away closes into the outline round it
// (the largest area, with the fewest elements): the lines across it are
// left out. Parts joined at one point or by a single line close each on
// its own. What no outline takes is told in as few open chains as draw it.
// In any order of the elements.
TEST(ToolChaining, EachPartClosesIntoTheOutlineRoundIt) {
    struct Case {
        const char* name;
        std::function<Drawn()> make;
        std::set<std::set<uint32_t>> outlines;
        int openChains;
    };
    const Case cases[] = {
        {"a rectangle with a diagonal",
         [] {
             Drawn e = Rectangle();
             AddLines(e, {{0, 0, 80, 50}});
             return e;
         },
         {{0, 1, 2, 3}}, 1},
        {"a rectangle with both diagonals",
         [] {
             Drawn e = Rectangle();
             AddLines(e, {{0, 0, 80, 50}, {80, 0, 0, 50}});
             return e;
         },
         {{0, 1, 2, 3}}, 2},
        {"a flange with a bend line between two of its corners",
         [] {
             Drawn e;
             AddLines(e, {{0, 0, 100, 0}, {100, 0, 100, 30}, {100, 30, 90, 40}, {90, 40, 10, 40}, {10, 40, 0, 30},
                          {0, 30, 0, 0}, {0, 30, 100, 30}});
             return e;
         },
         {{0, 1, 2, 3, 4, 5}}, 1},
        {"two squares touching at a corner",
         [] {
             Drawn e;
             AddLines(e, {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}, {10, 10, 20, 10},
                          {20, 10, 20, 20}, {20, 20, 10, 20}, {10, 20, 10, 10}});
             return e;
         },
         {{0, 1, 2, 3}, {4, 5, 6, 7}}, 0},
        {"a Y of lines",
         [] {
             Drawn e;
             AddLines(e, {{0, 0, 0, 5}, {0, 5, -3, 9}, {0, 5, 3, 9}});
             return e;
         },
         {}, 2},
        {"a disc of four quarter arcs with its radii",
         [] {
             Drawn e;
             for (int k = 0; k < 4; ++k) e.push_back(Arc(0, 0, 40, 90.0f * k, 90.0f * (k + 1)));
             AddLines(e, {{0, 0, 40, 0}, {0, 0, 0, 40}, {0, 0, -40, 0}, {0, 0, 0, -40}});
             return e;
         },
         {{0, 1, 2, 3}}, 2},
        {"a square with two spokes to its centre",
         [] {
             Drawn e = Rectangle();
             AddLines(e, {{0, 0, 40, 25}, {80, 0, 40, 25}});
             return e;
         },
         {{0, 1, 2, 3}}, 1},
        {"a box flat pattern with its bend lines round the base",
         [] {
             Drawn e;
             const float cross[][2] = {{0, -30}, {100, -30}, {100, 0}, {130, 0}, {130, 100}, {100, 100},
                                       {100, 130}, {0, 130}, {0, 100}, {-30, 100}, {-30, 0}, {0, 0}};
             for (int k = 0; k < 12; ++k)
                 AddLines(e, {{cross[k][0], cross[k][1], cross[(k + 1) % 12][0], cross[(k + 1) % 12][1]}});
             AddLines(e, {{0, 0, 100, 0}, {100, 0, 100, 100}, {100, 100, 0, 100}, {0, 100, 0, 0}});
             return e;
         },
         {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}, 1},
        {"a plate split by 20 bend lines",
         [] {
             Drawn e;
             for (int k = 0; k <= 20; ++k) AddLines(e, {{6.0f * k, 0, 6.0f * (k + 1), 0}});
             AddLines(e, {{126, 0, 126, 1}});
             for (int k = 21; k > 0; --k) AddLines(e, {{6.0f * k, 1, 6.0f * (k - 1), 1}});
             AddLines(e, {{0, 1, 0, 0}});
             for (int k = 1; k <= 20; ++k) AddLines(e, {{6.0f * k, 0, 6.0f * k, 1}});
             return e;
         },
         {[] {
             std::set<uint32_t> plate;
             for (uint32_t k = 0; k < 44; ++k) plate.insert(k);
             return plate;
         }()},
         20},
        {"a square with a triangular hole touching it at a corner",
         [] {
             Drawn e = Rectangle();
             AddLines(e, {{0, 0, 40, 10}, {40, 10, 10, 40}, {10, 40, 0, 0}});
             return e;
         },
         {{0, 1, 2, 3}, {4, 5, 6}}, 0},
        {"a square with a square hole joined to it by a line",
         [] {
             Drawn e = Rectangle();
             AddLines(e, {{30, 20, 50, 20}, {50, 20, 50, 30}, {50, 30, 30, 30}, {30, 30, 30, 20}, {0, 0, 30, 20}});
             return e;
         },
         {{0, 1, 2, 3}, {4, 5, 6, 7}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn elements = c.make();
        const Closed closed = Close(elements);
        EXPECT_EQ(closed.outlines, c.outlines);
        EXPECT_EQ(closed.openChains, c.openChains);
        // Shuffled, the same elements close the same way.
        crt::srand(3);
        for (int run = 0; run < 20; ++run) {
            std::vector<uint32_t> order(elements.size());
            std::iota(order.begin(), order.end(), 0u);
            for (size_t i = order.size() - 1; i > 0; --i)
                std::swap(order[i], order[static_cast<size_t>(crt::rand()) % (i + 1)]);
            Drawn shuffled;
            for (const uint32_t k : order) shuffled.push_back(std::make_unique<CBasicGeo>(*elements[k]));
            std::set<std::set<uint32_t>> outlines;
            for (const auto& outline : Close(shuffled).outlines) {
                std::set<uint32_t> back;
                for (const uint32_t k : outline) back.insert(order[k]);
                outlines.insert(back);
            }
            EXPECT_EQ(outlines, c.outlines);
        }
    }
}

// The whole drawing: a closed polyline is an outline of its own, which a
// line from its corner does not join; an arc of a whole turn is the circle
// it draws, and a circle of a negative radius that of its absolute radius;
// a line of no length on an outline is a repeated vertex of it, one alone
// an outline of its own (of no area).
TEST(ToolChaining, ADrawingChainsIntoItsClosedOutlines) {
    OwnedList<CBasicGeo> elements;
    // A rectangle as a closed polyline, a line from its corner, and the
    // polyline's first side drawn again.
    for (auto& side : Rectangle()) {
        side->SetClosedPolyline(1);
        elements.AddTail(std::move(side));
    }
    elements.AddTail(Line(0, 0, -10, -10));
    elements.AddTail(Arc(40, 25, 5, 90, 90));
    elements.AddTail(Circle(20, 25, -3));
    elements.AddTail(Line(70, 10, 70, 10));
    OwnedList<CMyPolygon> outlines;
    ScopedMessageRecorder messages;
    const ChainedDrawing chained = ChainDrawing(elements, outlines, Unbounded());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    EXPECT_EQ(chained.openChains, 1);
    EXPECT_EQ(chained.repeatedElements, 0);
    std::vector<std::string> made;
    for (const auto& outline : outlines)
        made.push_back(outline->IsPolygon() ? "vertices " + std::to_string(outline->GetPointCount())
                                            : "circle " + std::to_string(outline->GetRadius()));
    EXPECT_EQ(made, (std::vector<std::string>{"circle 5.000000", "circle 3.000000", "vertices 4", "vertices 1"}));
    for (auto pos = elements.GetHeadPosition(); pos;) EXPECT_EQ(elements.GetNext(pos)->GetUsed(), 1);

    // Loose, the rectangle's sides with a line of no length at a corner.
    OwnedList<CBasicGeo> loose;
    for (auto& side : Rectangle()) loose.AddTail(std::move(side));
    loose.AddTail(Line(80, 50, 80, 50));
    OwnedList<CMyPolygon> one;
    ChainDrawing(loose, one, Unbounded());
    ASSERT_EQ(one.GetCount(), 1);
    EXPECT_EQ((*one.begin())->GetPointCount(), 5);
}

// Two closed outlines that each lie within 0.002 of the other are one drawn
// twice, whatever their elements: the later is left out. Outlines whose
// points lie on each other but whose edges do not (a square and the bow of
// its diagonals, a square and the same square notched, the hexagon in its
// circle) are not.
TEST(ToolChaining, OutlinesDrawnTwiceAreLeftOut) {
    // A vertex outline by its vertices (x, y, bulge), or a circle (x, y, radius) by a bulge of NAN.
    using Outline = std::vector<std::array<float, 3>>;
    const auto square = [](float dx) -> Outline { return {{dx, 0, 0}, {10 + dx, 0, 0}, {10 + dx, 10, 0}, {dx, 10, 0}}; };
    const auto circle = [](float x, float y, float r) -> Outline { return {{x, y, r}, {0, 0, NAN}}; };
    const float h = 8.660254f;  // the hexagon's corners in a circle of radius 10
    struct Case {
        const char* name;
        std::vector<Outline> outlines;
        size_t left;
    };
    const Case cases[] = {
        {"a square of four sides and of eight",
         {square(0), {{0, 10, 0}, {0, 5, 0}, {0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 10, 0}, {5, 10, 0}}}, 1},
        {"a square 0.0005 beside another", {square(0), square(0.0005f)}, 1},
        {"a square 0.0015 beside another", {square(0), square(0.0015f)}, 1},
        {"a square 0.003 beside another", {square(0), square(0.003f)}, 0},
        {"a circle twice, and as two half circles", {circle(5, 5, 3), circle(5.0005f, 5, 3), {{2, 5, 1}, {8, 5, 1}}}, 2},
        {"a square and the bow of its diagonals", {square(0), {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}}, 0},
        {"a square and the same square notched",
         {square(0), {{0, 0, 0}, {4, 0, 0}, {5, 1, 0}, {6, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}}, 0},
        // Each copy is compared with the outlines kept, whichever cell its
        // box's side lies in.
        {"copies of two circles 0.003 apart, in turn, their left sides in two cells",
         {circle(3.0327f, 5, 3), circle(3.0297f, 5, 3), circle(3.0322f, 5, 3), circle(3.0300f, 5, 3),
          circle(3.0327f, 5, 3)},
         3},
        {"a hexagon in its circle",
         {circle(0, 0, 10), {{10, 0, 0}, {5, h, 0}, {-5, h, 0}, {-10, 0, 0}, {-5, -h, 0}, {5, -h, 0}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedList<CMyPolygon> outlines;
        for (const Outline& vertices : c.outlines) {
            if (vertices.size() == 2 && std::isnan(vertices[1][2])) {
                outlines.AddTail(std::make_unique<CMyPolygon>(vertices[0][0], vertices[0][1], vertices[0][2], 0));
                continue;
            }
            auto outline = std::make_unique<CMyPolygon>();
            for (const auto& [x, y, bulge] : vertices) outline->AddPoint(std::make_unique<CPointPoly>(x, y, bulge));
            outline->SetClosed(1);
            outlines.AddTail(std::move(outline));
        }
        for (const auto& outline : outlines) outline->Rebuild();
        const CMyPolygon* first = outlines.begin()->get();
        EXPECT_EQ(LeaveOutCoincidingOutlines(outlines, Unbounded()), c.left);
        EXPECT_EQ(outlines.begin()->get(), first);
    }
}

// The merging of sides drawn again counts its work in the budget: the
// bottom side of a square drawn 300 times, each copy a millionth
// further along, is one side of the square; drawn 3000 times, the search for
// the ends on each copy passes the budget of a drawing.
TEST(ToolChaining, SidesDrawnOverAndOverAreMergedWithinTheBudget) {
    const auto square = [](int copies) {
        OwnedList<CBasicGeo> elements;
        for (auto& side : Rectangle()) elements.AddTail(std::move(side));
        for (int k = 1; k < copies; ++k) elements.AddTail(Line(1e-6f * static_cast<float>(k), 0, 80 + 1e-6f * static_cast<float>(k), 0));
        return elements;
    };
    OwnedList<CMyPolygon> outlines;
    NestingWork work(CToolDatabase::kNestingWorkBudget);
    const ChainedDrawing chained = ChainDrawing(square(300), outlines, work);
    EXPECT_EQ(outlines.GetCount(), 1);
    EXPECT_EQ(chained.repeatedElements, 299);
    EXPECT_EQ(chained.openChains, 0);
    OwnedList<CMyPolygon> more;
    NestingWork budget(CToolDatabase::kNestingWorkBudget);
    EXPECT_THROW(ChainDrawing(square(3000), more, budget), NestingTooComplex);
}

// Sides are split where they cross within both their turns, whichever way
// an arc runs and however far it turns, and not where the circle of one
// crosses the other beyond its arc; where an arc ends on the other side,
// that one only. The same in either order of the two.
TEST(ToolChaining, ArcsAreSplitWhereTheyCrossWithinTheirTurns) {
    struct Case {
        const char* name;
        std::function<Drawn()> make;
        std::array<size_t, 2> pieces;  // of each element
    };
    const auto two = [](std::unique_ptr<CBasicGeo> a, std::unique_ptr<CBasicGeo> b) {
        Drawn e;
        e.push_back(std::move(a));
        e.push_back(std::move(b));
        return e;
    };
    // Circles of radius 10 about (0, 0) and (10, 0) cross at (5, 8.66),
    // 60 and 120 degrees round them, and at (5, -8.66), 300 and 240.
    const std::vector<Case> cases = {
        {"upper halves", [&] { return two(Arc(0, 0, 10, 0, 180), Arc(10, 0, 10, 0, 180)); }, {2, 2}},
        {"an upper half clockwise", [&] { return two(Arc(0, 0, 10, 0, 180), Arc(10, 0, 10, 180, 0, 0)); }, {2, 2}},
        {"lower halves", [&] { return two(Arc(0, 0, 10, 180, 360), Arc(10, 0, 10, 180, 360)); }, {2, 2}},
        {"beyond one arc's turn", [&] { return two(Arc(0, 0, 10, 70, 180), Arc(10, 0, 10, 0, 180)); }, {1, 1}},
        {"most of a turn and a sixth",
         [&] { return two(Arc(0, 0, 10, 90, 30), Arc(10, 0, 10, 180, 300)); }, {2, 2}},
        {"most of a turn, crossed beyond it",
         [&] { return two(Arc(0, 0, 10, 90, 30), Arc(10, 0, 10, 90, 180)); }, {1, 1}},
        {"most of a turn clockwise",
         [&] { return two(Arc(0, 0, 10, 30, 90, 0), Arc(10, 0, 10, 90, 180)); }, {1, 1}},
        {"most of a turn clockwise, crossed within it",
         [&] { return two(Arc(0, 0, 10, 30, 90, 0), Arc(10, 0, 10, 180, 300)); }, {2, 2}},
        // The end of one on the other splits that one only.
        {"at an arc's end", [&] { return two(Arc(0, 0, 10, 0, 60), Arc(10, 0, 10, 0, 180)); }, {1, 2}},
        {"a line across an upper half", [&] { return two(Arc(0, 0, 10, 0, 180), Line(-20, 5, 20, 5)); }, {3, 3}},
        {"a line across a clockwise arc of most of a turn",
         [&] { return two(Arc(0, 0, 10, 30, 150, 0), Line(-20, -5, 20, -5)); }, {3, 3}},
        {"a line beyond a clockwise arc's turn",
         [&] { return two(Arc(0, 0, 10, 30, 150, 0), Line(-20, 8, 20, 8)); }, {1, 1}},
        {"a line through an arc's ends", [&] { return two(Arc(0, 0, 10, 30, 150, 0), Line(-20, 5, 20, 5)); }, {1, 3}},
    };
    for (const Case& c : cases)
        for (const bool reversed : {false, true}) {
            Drawn elements = c.make();
            if (reversed) std::swap(elements[0], elements[1]);
            const std::vector<const CBasicGeo*> pointers = Pointers(elements);
            const std::vector<uint8_t> live(pointers.size(), 1);
            const CrossedSides crossed = SplitWhereCrossed(pointers, JoinEnds(pointers, Unbounded()), live, Unbounded());
            std::array<size_t, 2> pieces{};
            for (const uint32_t of : crossed.of) ++pieces[reversed ? 1 - of : of];
            EXPECT_EQ(pieces, c.pieces) << c.name << (reversed ? ", reversed" : "");
        }
}

// Points told against a shape all at once are told as each one alone is
// (InsideOrOn): on random sides of lines and arcs, closed or left open, in
// millimetres and inches, moved far and turned, at points near their ends,
// on their sides and within the gap of them, on the ray through their ends
// and along it to an arc's edge, or anywhere about; of the points asked
// and not marked before.
TEST(ToolChaining, PointsToldAllAtOnceAreToldAsEachAlone) {
    const cv::Point2d ray(0.7648421872844885, 0.6442176872376910), across(-ray.y, ray.x);
    std::mt19937 random(971);
    const auto u = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    int mismatches = 0, inside = 0, asked = 0;
    for (int drawing = 0; drawing < 240; ++drawing) {
        const double scale = drawing % 2 ? 1 / 25.4 : 1, turn = u(0, 2 * std::numbers::pi);
        const cv::Point2d shift = drawing % 3 == 0 ? cv::Point2d(0, 0) : cv::Point2d(u(-5000, 5000), u(-5000, 5000));
        const auto place = [&](double x, double y) {
            return cv::Point2d(std::cos(turn) * x - std::sin(turn) * y, std::sin(turn) * x + std::cos(turn) * y) * scale + shift;
        };
        // A loop of lines and arcs through random corners, a circle of arcs,
        // or loose sides; a loop left open now and then.
        Drawn sides;
        const int kind = drawing % 3;
        if (kind == 0) {
            const int corners = 3 + static_cast<int>(u(0, 10));
            std::vector<cv::Point2d> at;
            for (int k = 0; k < corners; ++k) {
                const double angle = 2 * std::numbers::pi * (k + u(0, 0.8)) / corners, r = u(20, 60);
                at.push_back(place(r * std::cos(angle), r * std::sin(angle)));
            }
            for (int k = 0; k < corners; ++k) {
                const cv::Point2d a = at[k], b = at[(k + 1) % corners];
                if (u(0, 1) < 0.6) {
                    sides.push_back(Line(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x), static_cast<float>(b.y)));
                    continue;
                }
                // An arc on the chord, bulging either way.
                const double half = std::sqrt((b - a).dot(b - a)) / 2, sweep = u(0.2, 1.9 * std::numbers::pi);
                const double radius = half / std::sin(sweep / 2);
                const cv::Point2d middle = (a + b) / 2, normal = cv::Point2d(a.y - b.y, b.x - a.x) / (2 * half);
                const cv::Point2d centre = middle + normal * (radius * std::cos(sweep / 2));
                const double from = std::atan2(a.y - centre.y, a.x - centre.x) * 180 / std::numbers::pi;
                sides.push_back(Arc(static_cast<float>(centre.x), static_cast<float>(centre.y), static_cast<float>(radius),
                                    static_cast<float>(from), static_cast<float>(from + sweep * 180 / std::numbers::pi)));
            }
            if (drawing % 5 == 0) sides.pop_back();
        } else if (kind == 1) {
            const int arcs = 1 + static_cast<int>(u(0, 6));
            const cv::Point2d centre = place(u(-10, 10), u(-10, 10));
            const double r = u(0.5, 60) * scale, from = u(0, 360);
            for (int k = 0; k < arcs; ++k)
                sides.push_back(Arc(static_cast<float>(centre.x), static_cast<float>(centre.y), static_cast<float>(r),
                                    static_cast<float>(from + 360.0 * k / arcs), static_cast<float>(from + 360.0 * (k + 1) / arcs),
                                    drawing % 4 == 1 ? 0 : 1));
        } else {
            for (int k = 0; k < 8; ++k) {
                const cv::Point2d a = place(u(-50, 50), u(-50, 50)), b = place(u(-50, 50), u(-50, 50));
                if (k % 2)
                    sides.push_back(Line(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x), static_cast<float>(b.y)));
                else
                    sides.push_back(Arc(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(u(0.01, 40) * scale),
                                        static_cast<float>(u(0, 360)), static_cast<float>(u(0, 360)), k % 4 ? 1 : 0));
            }
        }
        const std::vector<const CBasicGeo*> pointers = Pointers(sides);
        std::vector<cv::Point2d> points;
        const double gap = kRepeatGap;
        for (const CBasicGeo* side : pointers) {
            const cv::Point2d a(side->GetStartX(), side->GetStartY()), b(side->GetEndX(), side->GetEndY());
            for (const cv::Point2d& end : {a, b}) {
                points.push_back(end);
                for (const double off : {gap, gap * 0.999, gap * 1.001, 1e-9, 3 * gap})
                    for (const int sign : {-1, 1}) {
                        points.push_back(end + across * (sign * off));
                        points.push_back(end - ray * u(0.1, 100) + across * (sign * off));
                    }
                points.push_back(end - ray * u(0.1, 100));
                points.push_back(end + ray * u(0.1, 100));
            }
            // Across the middle of its chord at and about the gap.
            for (const double off : {-gap * 1.001, -gap, -gap * 0.999, 0.0, gap * 0.999, gap, gap * 1.001}) {
                const cv::Point2d middle = (a + b) / 2, d = b - a;
                const double length = std::sqrt(d.dot(d));
                if (length > 0) points.push_back(middle + cv::Point2d(-d.y, d.x) * (off / length));
            }
            if (side->GetGeoType() == CBasicGeo::geoArc) {
                // Where the ray grazes its circle, and on the ray before it.
                const cv::Point2d centre(side->GetCenterX(), side->GetCenterY());
                const double r = side->GetRadius();
                for (const int sign : {-1, 1})
                    for (const double off : {0.0, 1e-9, -1e-9, gap, -gap, 2.1 * gap, -2.1 * gap}) {
                        const cv::Point2d edge = centre + across * (sign * (r + off));
                        points.push_back(edge);
                        points.push_back(edge - ray * u(0.1, 2 * r + 100));
                    }
            }
        }
        cv::Point2d low(INFINITY, INFINITY), high(-INFINITY, -INFINITY);
        for (const cv::Point2d& p : points) {
            low = cv::Point2d(std::min(low.x, p.x), std::min(low.y, p.y));
            high = cv::Point2d(std::max(high.x, p.x), std::max(high.y, p.y));
        }
        for (int k = 0; k < 300; ++k) points.emplace_back(u(low.x, high.x), u(low.y, high.y));
        // Asked of every other point in some drawings; a few marked before.
        std::vector<uint8_t> ask(points.size()), marked(points.size());
        for (size_t k = 0; k < points.size(); ++k) {
            ask[k] = drawing % 4 == 3 ? u(0, 1) < 0.5 : 1;
            marked[k] = u(0, 1) < 0.02;
        }
        std::vector<uint32_t> order(pointers.size());
        std::iota(order.begin(), order.end(), 0u);
        std::vector<uint8_t> found = marked;
        const PointsAcrossTheRay allAtOnce(points, Unbounded());
        allAtOnce.MarkInside(pointers.data(), pointers.data() + pointers.size(), [&](uint32_t k) { return ask[k] != 0; }, found,
                          Unbounded());
        for (size_t k = 0; k < points.size(); ++k) {
            const bool alone = InsideOrOn(pointers, order.data(), order.data() + order.size(), points[k], Unbounded());
            const bool expected = marked[k] || (ask[k] && alone);
            asked += ask[k] && !marked[k];
            inside += ask[k] && !marked[k] && alone;
            if (static_cast<bool>(found[k]) != expected && ++mismatches <= 10)
                ADD_FAILURE() << "drawing " << drawing << ", point " << k << " (" << points[k].x << ", " << points[k].y
                              << "): alone " << alone << ", all at once " << int{found[k]};
        }
    }
    EXPECT_EQ(mismatches, 0);
    // The drawings put points on both sides.
    EXPECT_GT(inside, asked / 10);
    EXPECT_LT(inside, asked * 9 / 10);
}
