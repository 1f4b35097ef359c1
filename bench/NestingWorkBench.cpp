// The time that one unit of the analysis's work (NestingWork) takes, for each
// kind of step: each drawing below makes one kind of step, or a few, do most
// of the work of its import. What the import does with a drawing's elements
// is timed (processor time of this thread), as the custom tool import does
// it: the elements counted, measured, centred and written to the element
// trace (as CToolDatabase::ReadDxf does once its reader has made them), the
// outlines chained (with the clean-up of the drawing), checked against a
// tool's bounds, sampled, the outlines drawn twice left out and the rest
// nested (BuildPolygons), and the largest diameter measured, as the import
// dialog shows the tool. The drawings of straight pieces of arcs are read
// from their DXF files (ReadDxf), as only the reader makes such pieces; the
// reading of their few entities is timed with them. The text of a file is
// not counted: the file's size bounds it.
//
// Counters, of the quickest run of each drawing (the others lost time to
// other work of the machine): "s_per_Munit", the seconds that a million units
// took (the weights of NestingWork::kWeights are set so that it is about the
// same for every drawing); "budget_s", the time the whole budget
// (CToolDatabase::kNestingWorkBudget) would take at that rate; "least_s" and
// "units" of that run; and, per kind of step, the share of the units it
// counted ("%treeBox", ...).
//
// Each drawing is run five times; NWB_ITERATIONS sets another number (many
// more, to profile one drawing).
//
// After the runs, a table gives the time of one step of each kind, fitted to
// the least times of all the drawings, beside its weight, and each drawing's
// nanoseconds per unit: the weights are the fitted times, rounded, so that
// the weights can be fitted again when the steps change.

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AnalysisShapes.h"
#include "SilentSink.h"
#include "platform/core/CrtRandom.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "outlines/NestingWork.h"
#include "outlines/SampleBudget.h"
#include "records/ToolDatabase.h"

namespace {

// The elements of a drawing, added to a custom tool.
struct Elements {
    CToolDatabase& tool;
    void AddTail(std::unique_ptr<CBasicGeo> geo) { tool.AddGeo(std::move(geo)); }
};

// A line, a segment of the closed polyline `polyline` (1, 2, ...) or of none.
void Line(Elements& e, double x1, double y1, double x2, double y2, uint32_t polyline = 0) {
    auto line = std::make_unique<CBasicGeo>(CBasicGeo::geoLine, static_cast<float>(x1), static_cast<float>(y1),
                                            static_cast<float>(x2), static_cast<float>(y2), 0.0f, 0.0f, 0.0f, 0.0f,
                                            360.0f, 1);
    line->SetClosedPolyline(polyline);
    e.AddTail(std::move(line));
}

void Circle(Elements& e, double x, double y, double r) {
    e.AddTail(std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f, static_cast<float>(x),
                                          static_cast<float>(y), static_cast<float>(r), 0.0f, 360.0f, 1));
}

// An arc from (x1, y1) to (x2, y2) bulging by `bulge`, as a polyline gives
// it, a segment of the closed polyline `polyline` or of none.
void Bulged(Elements& e, double x1, double y1, double x2, double y2, double bulge, uint32_t polyline = 0) {
    CBasicGeo arc;
    arc.ArcFromBulge(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
                     static_cast<float>(bulge));
    arc.SetClosedPolyline(polyline);
    e.AddTail(std::make_unique<CBasicGeo>(arc));
}

// A round outline of two half circles between (x1, y1) and (x2, y2).
void RoundOutline(Elements& e, double x1, double y1, double x2, double y2) {
    Bulged(e, x1, y1, x2, y2, 1);
    Bulged(e, x2, y2, x1, y1, 1);
}

// The points of a star of `count` corners on two radii about the origin.
std::vector<std::pair<double, double>> Star(int count, double outer, double inner) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < count; ++i) {
        const double angle = 6.283185307179586 * i / count, r = i % 2 == 0 ? outer : inner;
        points.emplace_back(r * std::cos(angle), r * std::sin(angle));
    }
    return points;
}

void Polyline(Elements& e, const std::vector<std::pair<double, double>>& points, bool shuffled) {
    std::vector<size_t> order(points.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (shuffled) {
        crt::srand(7);
        for (size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[(static_cast<size_t>(crt::rand()) << 15 | crt::rand()) % i]);
    }
    for (const size_t i : order) {
        const auto& [x1, y1] = points[i];
        const auto& [x2, y2] = points[(i + 1) % points.size()];
        Line(e, x1, y1, x2, y2);
    }
}

// A closed chain of `count` lines through points a millionth apart, and,
// after its first line, `aside` lines ending 0.003 beside them.
void ChainPastEndsAside(Elements& e, int count, int aside) {
    const auto x = [](int k) { return 1e-6 * k; };
    const auto y = [](int k) { return 1e-6 * (k % 2); };
    Line(e, x(0), y(0), x(1), y(1));
    for (int b = 0; b < aside; ++b) Line(e, 2 + b % 1000, 2 + b / 1000, 0.005, 0.003);
    for (int k = 1; k + 1 < count; ++k) Line(e, x(k), y(k), x(k + 1), y(k + 1));
    Line(e, x(count - 1), y(count - 1), x(0), y(0));
}

// The same chain, after whose first line come `ring` short lines round its
// points, 0.005 away, each ending a millionth nearer than it starts: within
// the start's gap of every point of the chain, never joining it.
void ChainInARing(Elements& e, int count, int ring) {
    const auto x = [](int k) { return 1e-8 * k; };
    const auto y = [](int k) { return 1e-8 * (k % 2); };
    Line(e, x(0), y(0), x(1), y(1));
    for (int b = 0; b < ring; ++b) {
        const double a = 6.283185307179586 * b / ring, da = 0.5 / ring;
        Line(e, 0.005 * std::cos(a), 0.005 * std::sin(a), 0.004999 * std::cos(a + da), 0.004999 * std::sin(a + da));
    }
    for (int k = 1; k + 1 < count; ++k) Line(e, x(k), y(k), x(k + 1), y(k + 1));
    Line(e, x(count - 1), y(count - 1), x(0), y(0));
}

// Circles of radius 1 on a square grid of pitch 3, or all alike at one place.
void CircleGrid(Elements& e, int count, double pitch) {
    int side = 1;
    while (side * side < count) ++side;
    for (int i = 0; i < count; ++i) Circle(e, pitch * (i % side), pitch * (i / side), 1);
}

// A square plate with `count` round holes of two half circles on a grid.
void PlateOfRoundHoles(Elements& e, int count) {
    int side = 1;
    while (side * side < count) ++side;
    const double width = 3.0 * side + 3;
    Polyline(e, {{-3, -3}, {width, -3}, {width, width}, {-3, width}}, false);
    for (int i = 0; i < count; ++i) {
        const double x = 3.0 * (i % side), y = 3.0 * (i / side);
        RoundOutline(e, x - 1, y, x + 1, y);
    }
}

void NestedLenses(Elements& e, int count, double width, double step) {
    for (int i = 0; i < count; ++i) {
        const double w = width + step * i;
        Bulged(e, -w, 0, w, 0, 0.2);
        Bulged(e, w, 0, -w, 0, 0.2);
    }
}

void NestedTouchingCircles(Elements& e, int count, double radius, double step) {
    for (int i = 0; i < count; ++i) {
        const double r = radius + step * i;
        RoundOutline(e, r, r, r, -r);
    }
}

// A closed zigzag of tall edges and a round outline beside it, whose ray
// crosses every edge of the zigzag.
void ZigzagBesideACircle(Elements& e, int count, double pitch, double radius) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i <= count; ++i) points.emplace_back(pitch * i, i % 2 == 0 ? -4500 : 4500);
    Polyline(e, points, false);
    RoundOutline(e, -2 * radius, 0, 0, 0);
}

void RingsCrossedByRays(Elements& e, int rings, int rays) {
    for (int i = 0; i < rings; ++i) {
        const double r = 10 + 50.0 * i / rings;
        RoundOutline(e, -r, 0, r, 0);
    }
    for (int i = 0; i < rays; ++i) {
        const double angle = 6.283185307179586 * (i + 0.5) / rays, wide = 0.3 / rays;
        Polyline(e,
                 {{5 * std::cos(angle), 5 * std::sin(angle)},
                  {65 * std::cos(angle - wide), 65 * std::sin(angle - wide)},
                  {65 * std::cos(angle + wide), 65 * std::sin(angle + wide)}},
                 false);
    }
}

// The plate above with two squares crossing each other in a corner: the
// index of all edges is made for their walks, and the holes need none.
void PlateOfHolesWithACrossing(Elements& e, int count) {
    PlateOfRoundHoles(e, count);
    Polyline(e, {{-2.9, -2.9}, {-2.5, -2.9}, {-2.5, -2.5}, {-2.9, -2.5}}, false);
    Polyline(e, {{-2.7, -2.7}, {-2.3, -2.7}, {-2.3, -2.3}, {-2.7, -2.3}}, false);
}

// The plate above with forty squares crossing each other in a corner: the
// index of all edges is made for their walks.
void PlateOfHolesWithACrowdedCorner(Elements& e, int count) {
    PlateOfRoundHoles(e, count);
    for (int i = 0; i < 40; ++i) {
        const double x = -2.9 + 0.012 * i, y = -2.9 + 0.012 * i;
        Polyline(e, {{x, y}, {x + 0.6, y}, {x + 0.6, y + 0.6}, {x, y + 0.6}}, false);
    }
}

// A round outline of two half circles of radius 4999 and `count` circles of
// radius 0.1 round it, 0.15 inside its rim.
void CirclesInsideARim(Elements& e, int count) {
    RoundOutline(e, -4999, 0, 4999, 0);
    for (int i = 0; i < count; ++i) {
        const double angle = 6.283185307179586 * i / count;
        Circle(e, 4998.85 * std::cos(angle), 4998.85 * std::sin(angle), 0.1);
    }
}

// A closed zigzag of tall edges and `circles` small circles in a column
// between its first two edges: the ray from each centre crosses every other
// edge of the zigzag.
void CirclesInAZigzag(Elements& e, int count, int circles) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i <= count; ++i) points.emplace_back(0.5 * i, i % 2 == 0 ? -4000 : 4000);
    Polyline(e, points, false);
    for (int i = 0; i < circles; ++i) Circle(e, 0.5, 7800.0 * i / circles - 3900, 0.001);
}

// Squares, each `shift` beside the one before: every one crosses every other.
// Each is a closed polyline: as lines, their sides along one line would be
// merged into one.
void CrossingSquares(Elements& e, int count, double side, double shift) {
    for (int i = 0; i < count; ++i) {
        const double x = shift * i, h = side / 2;
        const std::pair<double, double> corners[] = {{x - h, h}, {x + h, h}, {x + h, -h}, {x - h, -h}};
        for (int k = 0; k < 4; ++k)
            Line(e, corners[k].first, corners[k].second, corners[(k + 1) % 4].first, corners[(k + 1) % 4].second,
                 1 + i % 2);
    }
}

// A round polyline of `points` corners and `circles` circles about its middle
// whose rims pass through its corners: every corner's distance from each
// centre is looked at.
void CirclesOnARoundOutline(Elements& e, int points, int circles) {
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < points; ++i) {
        const double angle = 6.283185307179586 * i / points;
        corners.emplace_back(100 * std::cos(angle), 100 * std::sin(angle));
    }
    Polyline(e, corners, false);
    for (int i = 0; i < circles; ++i) Circle(e, 0, 0, 100.00002 + 1e-6 * i);
}

// A polygon of `count` sides drawn `times` times over, each time the same
// lines in another order (every other one given backwards).
void PolygonDrawnOver(Elements& e, int count, int times) {
    const std::vector<std::pair<double, double>> points = Star(count, 100, 99);
    for (int t = 0; t < times; ++t)
        for (int i = 0; i < count; ++i) {
            const int k = (i * 7 + t * 13) % count;
            const auto& [x1, y1] = points[static_cast<size_t>(k)];
            const auto& [x2, y2] = points[static_cast<size_t>(k + 1) % points.size()];
            if ((i + t) % 2 == 0)
                Line(e, x1, y1, x2, y2);
            else
                Line(e, x2, y2, x1, y1);
        }
}

// A polygon of `count` sides with a line hanging from each corner, and a
// second line hanging from the end of each of those.
void LinesHangingFromCorners(Elements& e, int count) {
    const std::vector<std::pair<double, double>> points = Star(count, 100, 99);
    Polyline(e, points, false);
    for (const auto& [x, y] : points) {
        Line(e, x, y, 1.5 * x, 1.5 * y + 0.5);
        Line(e, 1.5 * x, 1.5 * y + 0.5, 2 * x, 2 * y);
    }
}

// `count` rectangles in a row, each with both its diagonals: four ways of
// closing each to weigh.
void RectanglesWithDiagonals(Elements& e, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = 3.0 * i;
        Polyline(e, {{x, 0}, {x + 2, 0}, {x + 2, 1}, {x, 1}}, false);
        Line(e, x, 0, x + 2, 1);
        Line(e, x + 2, 0, x, 1);
    }
}

// A grid of `side` x `side` squares of lines: too many ways of closing to
// weigh, its odd points paired by their shortest ways.
void GridOfLines(Elements& e, int side) {
    for (int row = 0; row <= side; ++row)
        for (int k = 0; k < side; ++k) {
            Line(e, k, row, k + 1, row);
            Line(e, row, k, row, k + 1);
        }
}

// `count` circles of two half circles about one centre, each beginning a
// little further round: one outline drawn `count` times.
void CircleDrawnOver(Elements& e, int count) {
    for (int i = 0; i < count; ++i) {
        const double angle = 3.141592653589793 * i / count, r = 17;
        RoundOutline(e, r * std::cos(angle), r * std::sin(angle), -r * std::cos(angle), -r * std::sin(angle));
    }
}

// 27 circles of radius 10 within 0.003 of each other, centres and radii
// 0.0015 apart (none drawn over another, all in one cell of the search for
// outlines drawn twice), each drawn `times` times in a row: every copy is
// compared with the 27 kept, not with the copies already left out.
void CirclesCopiedInPlaces(Elements& e, int times) {
    for (int c = 0; c < 27; ++c)
        for (int i = 0; i < times; ++i) Circle(e, 0.0015 * (c % 3), 0.0015 * (c / 3 % 3), 10 + 0.0015 * (c / 9));
}

// A comb of `slots` slots 1 wide and 10 deep at a pitch of 3, each with a
// block 1 x 1 whose sides lie on its walls: every block touches the comb
// from outside, its point within told along the comb's edges about it, and
// the comb, wound about nothing, has its edges looked at for crossings.
void BlocksInSlots(Elements& e, int slots) {
    std::vector<std::pair<double, double>> comb = {{0, 0}, {3.0 * slots, 0}, {3.0 * slots, 12}};
    for (int k = slots - 1; k >= 0; --k) {
        const double x = 3.0 * k;
        comb.insert(comb.end(), {{x + 2, 12}, {x + 2, 2}, {x + 1, 2}, {x + 1, 12}});
    }
    comb.emplace_back(0, 12);
    Polyline(e, comb, false);
    for (int k = 0; k < slots; ++k) Polyline(e, {{3.0 * k + 1, 5}, {3.0 * k + 2, 5}, {3.0 * k + 2, 6}, {3.0 * k + 1, 6}}, false);
}

// A polygon of `sides` sides about the origin, 4000 in radius, with a
// circle of radius 0.5 centred 0.3 beyond the middle of each side: each
// circle crosses its side and holds no corner.
void CirclesOverEdges(Elements& e, int sides) {
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < sides; ++i) {
        const double angle = 6.283185307179586 * i / sides;
        corners.emplace_back(4000 * std::cos(angle), 4000 * std::sin(angle));
    }
    Polyline(e, corners, false);
    const double middle = 4000 * std::cos(3.141592653589793 / sides) + 0.3;
    for (int i = 0; i < sides; ++i) {
        const double angle = 6.283185307179586 * (i + 0.5) / sides;
        Circle(e, middle * std::cos(angle), middle * std::sin(angle), 0.5);
    }
}

// `count` figure eights, lobes of 3.6 and 1.6 about the crossing of their
// sides, 6 apart.
void FigureEights(Elements& e, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = 6.0 * (i % 200), y = 6.0 * (i / 200);
        Polyline(e, {{x - 3, y - 1.2}, {x - 3, y + 1.2}, {x + 2, y - 0.8}, {x + 2, y + 0.8}}, false);
    }
}

// The shapes as lines and arcs.
// The polylines as lines and arcs, or (`closed`) as the segments of closed
// polylines, as the reader gives them.
void AddShapes(Elements& e, const analysis_shapes::Shapes& shapes, bool closed = false) {
    uint32_t polylines = 0;
    for (const analysis_shapes::Polyline& polyline : shapes.polylines) {
        const uint32_t id = closed ? ++polylines : 0;
        for (size_t i = 0; i < polyline.size(); ++i) {
            const analysis_shapes::Vertex& a = polyline[i];
            const analysis_shapes::Vertex& b = polyline[(i + 1) % polyline.size()];
            if (a.bulge == 0)
                Line(e, a.x, a.y, b.x, b.y, id);
            else
                Bulged(e, a.x, a.y, b.x, b.y, a.bulge, id);
        }
    }
    for (const auto& [x, y, r] : shapes.circles) Circle(e, x, y, r);
    for (const auto& [x, y, r, from, to] : shapes.arcs)
        e.AddTail(std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, static_cast<float>(x),
                                              static_cast<float>(y), static_cast<float>(r), static_cast<float>(from),
                                              static_cast<float>(to), 1));
    for (const auto& [x1, y1, x2, y2] : shapes.lines) Line(e, x1, y1, x2, y2);
}

// Small circles of two half circles, of diameter 1 on a lattice of pitch 2,
// 160 in a row: closed polylines of two bulged vertices, as CAD programs
// write circles.
void BulgedPairs(Elements& e, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = 2 * (i % 160), y = 2 * (i / 160);
        RoundOutline(e, x, y, x + 1, y);
    }
}

// `rings` round outlines of two half circles about the origin, radii 10 to
// 60, crossed by `circles` circles of radius 3 round the middle of their
// span, each crossing a dozen of them.
void RingsCrossedByCircles(Elements& e, int rings, int circles) {
    for (int i = 0; i < rings; ++i) {
        const double r = 10 + 50.0 * i / rings;
        RoundOutline(e, -r, 0, r, 0);
    }
    for (int i = 0; i < circles; ++i) {
        const double angle = 6.283185307179586 * i / circles;
        Circle(e, 35 * std::cos(angle), 35 * std::sin(angle), 3);
    }
}

// A brick wall of `rows` rows of bricks 2 long and 1 high, `across` long:
// each course's line is split at the joints above and below it, which
// alternate, so that three lines meet at every joint.
void BrickWall(Elements& e, int rows, int across) {
    for (int row = 0; row <= rows; ++row)
        for (int x = 0; x < across; ++x) Line(e, x, row, x + 1, row);
    for (int row = 0; row < rows; ++row) {
        Line(e, 0, row, 0, row + 1);
        for (int x = 1 + row % 2; x < across; x += 2) Line(e, x, row, x, row + 1);
        Line(e, across, row, across, row + 1);
    }
}

// The flat pattern of a long strip 100 wide split by `bends` bend lines 0.4
// apart, its long sides split at each: a plate of pieces.
void FlatPatternOfBendLines(Elements& e, int bends) {
    for (int x = 0; x <= bends; ++x) {
        Line(e, 0.4 * x, 0, 0.4 * (x + 1), 0);
        Line(e, 0.4 * (x + 1), 100, 0.4 * x, 100);
    }
    Line(e, 0.4 * (bends + 1), 0, 0.4 * (bends + 1), 100);
    Line(e, 0, 100, 0, 0);
    for (int x = 1; x <= bends; ++x) Line(e, 0.4 * x, 0, 0.4 * x, 100);
}

// `count` L shapes, each of two rectangles of lines overlapping at a
// corner: their sides split where they cross, the lines inside left out.
void OverlappingRectangles(Elements& e, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = 25.0 * (i % 200), y = 25.0 * (i / 200);
        for (const auto& [w, h] : {std::pair{5.0, 20.0}, std::pair{20.0, 5.0}}) {
            Line(e, x, y, x + w, y);
            Line(e, x + w, y, x + w, y + h);
            Line(e, x + w, y + h, x, y + h);
            Line(e, x, y + h, x, y);
        }
    }
}

// `count` blanks of lines, each with a # of bend lines from edge to edge
// and a frame inside joined to its corners by mitre lines: sides split
// where the bend lines cross, the outline round each, then the frame.
void HatchedAndMitredBlanks(Elements& e, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = 40.0 * (i % 200), y = 40.0 * (i / 200);
        const auto rectangle = [&](double x0, double y0, double x1, double y1) {
            Line(e, x0, y0, x1, y0);
            Line(e, x1, y0, x1, y1);
            Line(e, x1, y1, x0, y1);
            Line(e, x0, y1, x0, y0);
        };
        rectangle(x, y, x + 30, y + 30);
        if (i % 2 == 0) {
            for (const double at : {10.0, 20.0}) {
                Line(e, x + at, y, x + at, y + 30);
                Line(e, x, y + at, x + 30, y + at);
            }
        } else {
            rectangle(x + 5, y + 5, x + 25, y + 25);
            Line(e, x, y, x + 5, y + 5);
            Line(e, x + 30, y, x + 25, y + 5);
            Line(e, x + 30, y + 30, x + 25, y + 25);
            Line(e, x, y + 30, x + 5, y + 25);
        }
    }
}

// `count` lines from one point to points along a line beyond it, with a
// triangle round them: the boxes of the lines hold one another's.
void LinesFromOnePoint(Elements& e, int count) {
    for (int i = 0; i < count; ++i) Line(e, 0.015, 0, i + 1, 7);
    Line(e, -1, -1, count + 2, -1);
    Line(e, count + 2, -1, count + 2, 8);
    Line(e, count + 2, 8, -1, -1);
}

// `count` lines apart from each other: open chains, all left out.
void SeparateLines(Elements& e, int count) {
    for (int i = 0; i < count; ++i) Line(e, 2.0 * (i % 1000), 2.0 * (i / 1000), 2.0 * (i % 1000) + 1, 2.0 * (i / 1000));
}

// A drawing's elements, or the shapes that its DXF file holds, read as the
// import reads them.
struct Drawing {
    const char* name;
    std::function<void(Elements&)> make;
    std::function<analysis_shapes::Shapes()> shapes = {};
};

const std::vector<Drawing>& Drawings() {
    static const std::vector<Drawing> drawings = {
        {"chain_in_order", [](Elements& e) { Polyline(e, Star(200000, 100, 99), false); }},
        {"chain_shuffled", [](Elements& e) { Polyline(e, Star(100000, 100, 99), true); }},
        {"chain_past_ends", [](Elements& e) { ChainPastEndsAside(e, 40000, 40000); }},
        {"chain_in_a_ring", [](Elements& e) { ChainInARing(e, 3000, 3000); }},
        {"one_large_polyline", [](Elements& e) { Polyline(e, Star(600000, 100, 99), false); }},
        {"plate_of_round_holes", [](Elements& e) { PlateOfRoundHoles(e, 14000); }},
        {"circle_grid", [](Elements& e) { CircleGrid(e, 200000, 3); }},
        {"equal_circles", [](Elements& e) { CircleGrid(e, 8000, 0); }},
        {"nested_lenses", [](Elements& e) { NestedLenses(e, 300, 1, 0.06); }},
        {"touching_circles", [](Elements& e) { NestedTouchingCircles(e, 300, 1, 0.045); }},
        {"zigzag_beside_a_circle", [](Elements& e) { ZigzagBesideACircle(e, 49000, 0.18, 200); }},
        {"rings_crossed_by_rays", [](Elements& e) { RingsCrossedByRays(e, 100, 200); }},
        {"crossing_squares", [](Elements& e) { CrossingSquares(e, 1500, 100, 0.02); }},
        {"circles_on_a_round_outline", [](Elements& e) { CirclesOnARoundOutline(e, 100000, 200); }},
        {"plate_of_holes_with_a_crossing", [](Elements& e) { PlateOfHolesWithACrossing(e, 14000); }},
        {"circles_in_a_zigzag", [](Elements& e) { CirclesInAZigzag(e, 10000, 2000); }},
        {"plate_with_a_crowded_corner", [](Elements& e) { PlateOfHolesWithACrowdedCorner(e, 14000); }},
        {"circles_inside_a_rim", [](Elements& e) { CirclesInsideARim(e, 23000); }},
        {"few_circles_inside_a_rim", [](Elements& e) { CirclesInsideARim(e, 1400); }},
        {"crossing_round_outlines", [](Elements& e) {
             for (int i = 0; i < 100; ++i) RoundOutline(e, 0.03 * i - 17, 0, 0.03 * i + 17, 0);
         }},
        {"short_edges_beside_a_long_one",
         [](Elements& e) { AddShapes(e, analysis_shapes::ShortEdgesBesideALongOne(900, 10, 3e-5, 2)); }},
        {"stacked_circles", [](Elements& e) { AddShapes(e, analysis_shapes::StackedCircles(560, 20)); }},
        {"overlapping_shapes_and_circles",
         [](Elements& e) { AddShapes(e, analysis_shapes::OverlappingShapesAndCircles(210, 40, 6, 21, 16)); }},
        {"crossing_circles", [](Elements& e) {
             for (int i = 0; i < 8000; ++i) Circle(e, 0.001 * i, 0, 17);
         }},
        {"polygon_drawn_twice", [](Elements& e) { PolygonDrawnOver(e, 100000, 2); }},
        {"lines_hanging_from_corners", [](Elements& e) { LinesHangingFromCorners(e, 60000); }},
        {"rectangles_with_diagonals", [](Elements& e) { RectanglesWithDiagonals(e, 3000); }},
        {"grid_of_lines", [](Elements& e) { GridOfLines(e, 150); }},
        {"circle_drawn_over", [](Elements& e) { CircleDrawnOver(e, 3000); }},
        {"separate_lines", [](Elements& e) { SeparateLines(e, 100000); }},
        {"bulged_pairs", [](Elements& e) { BulgedPairs(e, 17676); }},
        {"rings_crossed_by_circles", [](Elements& e) { RingsCrossedByCircles(e, 100, 1400); }},
        {"huge_sampled_circles", [](Elements& e) {
             for (int i = 0; i < 3; ++i) RoundOutline(e, -4970 - 10 * i, 0, 4970 + 10 * i, 0);
         }},
        {"arc_pieces", {}, [] { return analysis_shapes::ArcSectors(24, 1600); }},
        {"circles_copied_in_places", [](Elements& e) { CirclesCopiedInPlaces(e, 1000); }},
        {"blocks_in_slots", [](Elements& e) { BlocksInSlots(e, 1000); }},
        {"circles_over_edges", [](Elements& e) { CirclesOverEdges(e, 20000); }},
        {"figure_eights", [](Elements& e) { FigureEights(e, 20000); }},
        {"brick_wall", [](Elements& e) { BrickWall(e, 180, 200); }},
        {"bend_lines_across_a_strip", [](Elements& e) { FlatPatternOfBendLines(e, 20000); }},
        {"arcs_between_two_points", {}, [] { return analysis_shapes::ArcsBetweenTwoPoints(5000, 0.0011); }},
        {"fewer_arcs_between_two_points", {}, [] { return analysis_shapes::ArcsBetweenTwoPoints(3000, 0.0011); }},
        {"overlapping_rectangles", [](Elements& e) { OverlappingRectangles(e, 6000); }},
        {"hatched_and_mitred_blanks", [](Elements& e) { HatchedAndMitredBlanks(e, 4000); }},
        {"lines_from_one_point", [](Elements& e) { LinesFromOnePoint(e, 3000); }},
        {"quarter_arcs_crossing", [](Elements& e) { AddShapes(e, analysis_shapes::ArcsCrossingOnOneArc(5800, 90)); }},
        {"half_arcs_crossing", [](Elements& e) { AddShapes(e, analysis_shapes::ArcsCrossingOnOneArc(4000, 180)); }},
        {"sixth_arcs_crossing", [](Elements& e) { AddShapes(e, analysis_shapes::ArcsCrossingOnOneArc(6000, 60)); }},
        {"lines_from_a_long_lines_middle", [](Elements& e) { AddShapes(e, analysis_shapes::LinesFromALongLinesMiddle(3000)); }},
        {"lines_ending_on_a_long_lines_middle", [](Elements& e) { AddShapes(e, analysis_shapes::LinesEndingOnALongLinesMiddle(20000)); }},
        {"lines_along_arcs", [](Elements& e) { AddShapes(e, analysis_shapes::LinesAlongArcs(100000)); }},
        {"overlapping_square_polylines", [](Elements& e) { AddShapes(e, analysis_shapes::OverlappingSquarePolylines(3000)); }},
        {"discs_of_arcs_in_a_row", [](Elements& e) { AddShapes(e, analysis_shapes::DiscsOfArcsInARow(1000)); }},
        {"comb_with_lines_along_its_back",
         [](Elements& e) { AddShapes(e, analysis_shapes::CombWithLinesAlongItsBack(3200, 16), true); }},
        {"zigzag_on_a_line", [](Elements& e) { AddShapes(e, analysis_shapes::ZigzagOnALine(34000), true); }},
        {"circles_on_a_centre_line", [](Elements& e) { AddShapes(e, analysis_shapes::CirclesOnACentreLine(32750)); }},
        {"disc_polylines_crossing_each_other",
         [](Elements& e) { AddShapes(e, analysis_shapes::DiscPolylinesCrossingEachOther(100, 0.03)); }},
    };
    return drawings;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

const char* const kStepNames[] = {"%treeBox",     "%runBox",      "%circleBox",  "%candidate",  "%boxTest",
                                  "%rayTest",     "%onEdge",      "%crossing",   "%nearCircle", "%outline",    "%buildPoint",
                                  "%indexPoint",  "%runPoint",    "%circlePair", "%crossingPair", "%enclosure",
                                  "%chainNode",   "%chainEnd",    "%chainElement", "%repeatTest", "%endPoint",
                                  "%closingWay",  "%element",     "%arcPiece",   "%samplePoint", "%sideNear"};
static_assert(std::size(kStepNames) == NestingWork::kKinds);

// The steps of each kind that a drawing's analysis took, and its least time.
struct Measured {
    std::string name;
    double seconds;
    std::array<uint64_t, NestingWork::kKinds> steps;
};
std::vector<Measured>& MeasuredDrawings() {
    static std::vector<Measured> measured;
    return measured;
}

// The import's steps once the reader has made the elements (as ReadDxf
// takes them), whatever each answers: drawings beyond a tool's bounds time
// the steps at a larger scale.
void TakeElements(CToolDatabase& tool, NestingWork& work) {
    work.Add(NestingStep::element, static_cast<uint64_t>(tool.GetGeoCount()));
    benchmark::DoNotOptimize(tool.ElementSampleCount());
    tool.CenterGeometry();
    benchmark::DoNotOptimize(tool.ElementExtent());
    tool.WriteGeoTrace();
}

void BM_UnitTime(benchmark::State& state) {
    const Drawing& drawing = Drawings()[static_cast<size_t>(state.range(0))];
    state.SetLabel(drawing.name);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nesting_work_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    data_folder::SetPath(folder);  // the element trace goes here
    const std::string path = (folder / "drawing.dxf").string();
    if (drawing.shapes) std::ofstream(path, std::ios::binary) << analysis_shapes::DxfText(drawing.shapes(), 12);
    SilentSink sink;
    SetMessageSink(&sink);
    // The quickest run of the drawing: the others lost time to other work
    // of the machine.
    double seconds = std::numeric_limits<double>::infinity();
    uint64_t units = 0;
    std::array<uint64_t, NestingWork::kKinds> counts{}, steps{};
    for (auto _ : state) {
        CToolDatabase tool;
        tool.SetToolType(CToolDatabase::toolCustom);
        Elements elements{tool};
        if (drawing.make) drawing.make(elements);
        NestingWork work(UINT64_MAX);
        const double start = ThreadSeconds();
        if (drawing.shapes)
            tool.ReadDxf(path, work);
        else
            TakeElements(tool, work);
        // The import's check of the chained outlines against a tool's bounds.
        tool.BuildPolygons(
            [](const CToolDatabase& chained) {
                SampleBudget bounds;
                benchmark::DoNotOptimize(chained.ChargeReadBounds(bounds));
                return true;
            },
            work);
        tool.ComputeDiameterMax();
        const double taken = ThreadSeconds() - start;
        state.SetIterationTime(taken);
        seconds = std::min(seconds, taken);
        units = work.Done();
        for (size_t kind = 0; kind < NestingWork::kKinds; ++kind) {
            steps[kind] = work.Count(static_cast<NestingStep>(kind));
            counts[kind] = steps[kind] * NestingWork::kWeights[kind];
        }
    }
    MeasuredDrawings().push_back({drawing.name, seconds, steps});
    SetMessageSink(nullptr);
    std::filesystem::remove_all(folder);
    const double perUnit = seconds / static_cast<double>(units);
    state.counters["units"] = static_cast<double>(units);
    state.counters["least_s"] = seconds;
    state.counters["s_per_Munit"] = 1e6 * perUnit;
    state.counters["budget_s"] = perUnit * static_cast<double>(CToolDatabase::kNestingWorkBudget);
    for (size_t kind = 0; kind < NestingWork::kKinds; ++kind)
        if (counts[kind] > 0)
            state.counters[kStepNames[kind]] = 100.0 * static_cast<double>(counts[kind]) / static_cast<double>(units);
}
BENCHMARK(BM_UnitTime)
    ->DenseRange(0, static_cast<int64_t>(Drawings().size()) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(std::getenv("NWB_ITERATIONS") ? std::max(1, std::atoi(std::getenv("NWB_ITERATIONS"))) : 5);

// The time of one step of each kind, fitted to the drawings' least times
// (non-negative least squares of the relative errors), beside its weight: the
// nanoseconds per unit of each kind should be about the same. The fit leans
// a little towards the weights times the drawings' middle nanoseconds per
// unit, so that a kind that no drawing spends much of its time on ("most
// %time") stays near its weight rather than anywhere.
void PrintStepTimes(const std::vector<Measured>& measured) {
    constexpr size_t K = NestingWork::kKinds;
    if (measured.empty()) return;
    const auto unitsOf = [](const Measured& m) {
        double units = 0;
        for (size_t i = 0; i < K; ++i) units += static_cast<double>(m.steps[i] * NestingWork::kWeights[i]);
        return units;
    };
    std::vector<double> perUnit;
    for (const Measured& m : measured) perUnit.push_back(1e9 * m.seconds / unitsOf(m));
    std::sort(perUnit.begin(), perUnit.end());
    const double middle = perUnit[perUnit.size() / 2];
    std::array<std::array<double, K>, K> gram{};
    std::array<double, K> right{}, ns{};
    for (const Measured& m : measured) {
        for (size_t i = 0; i < K; ++i) {
            const double a = static_cast<double>(m.steps[i]) / (1e9 * m.seconds);
            right[i] += a;
            for (size_t j = 0; j < K; ++j) gram[i][j] += a * static_cast<double>(m.steps[j]) / (1e9 * m.seconds);
        }
    }
    constexpr double kLean = 0.05;
    for (size_t i = 0; i < K; ++i) {
        const double prior = middle * static_cast<double>(NestingWork::kWeights[i]);
        gram[i][i] += kLean / (prior * prior);
        right[i] += kLean / prior;
        ns[i] = prior;
    }
    for (int sweep = 0; sweep < 20000; ++sweep)
        for (size_t i = 0; i < K; ++i) {
            double gradient = -right[i];
            for (size_t j = 0; j < K; ++j) gradient += gram[i][j] * ns[j];
            ns[i] = std::max(0.0, ns[i] - gradient / gram[i][i]);
        }
    std::printf("\n%-14s %12s %8s %12s %10s\n", "step", "ns/step", "weight", "ns/unit", "most %time");
    for (size_t i = 0; i < K; ++i) {
        double share = 0;
        for (const Measured& m : measured)
            share = std::max(share, 100 * ns[i] * 1e-9 * static_cast<double>(m.steps[i]) / m.seconds);
        std::printf("%-14s %12.3f %8llu %12.3f %10.1f\n", kStepNames[i] + 1, ns[i],
                    static_cast<unsigned long long>(NestingWork::kWeights[i]),
                    ns[i] / static_cast<double>(NestingWork::kWeights[i]), share);
    }
    std::printf("\n%-32s %10s %10s\n", "drawing", "ns/unit", "fit/time");
    for (const Measured& m : measured) {
        double fitted = 0;
        for (size_t i = 0; i < K; ++i) fitted += ns[i] * 1e-9 * static_cast<double>(m.steps[i]);
        std::printf("%-32s %10.3f %10.2f\n", m.name.c_str(), 1e9 * m.seconds / unitsOf(m), fitted / m.seconds);
    }
    std::printf("most ns/unit / least: %.2f\n", perUnit.back() / perUnit.front());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintStepTimes(MeasuredDrawings());
    return 0;
}
