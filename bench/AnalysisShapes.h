#pragma once
// The drawings whose analysis took the longest for the work it counted, as
// closed polylines (vertices with the bulge of the segment each starts),
// arcs and lines: the calibration benchmark makes elements of them, the
// import benchmark DXF files (DxfText). The calibration benchmark reads the
// drawings made of the straight pieces of arcs from their DXF files too, as
// only the import's reader makes such pieces.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/CrtRandom.h"

namespace analysis_shapes {

struct Vertex {
    double x, y, bulge;
};
using Polyline = std::vector<Vertex>;

struct Arc {
    double x, y, radius, from, to;  // counterclockwise, in degrees
};

struct Line {
    double x1, y1, x2, y2;
};

struct Circle {
    double x, y, radius;
};

struct Shapes {
    std::vector<Polyline> polylines;
    std::vector<Arc> arcs;
    std::vector<Line> lines;
    std::vector<Circle> circles;
};

// The shapes as a DXF file's LWPOLYLINE, ARC, LINE and CIRCLE entities, with
// `digits` significant digits.
inline std::string DxfText(const Shapes& shapes, int digits) {
    std::ostringstream out;
    out << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    out.precision(digits);
    for (const Polyline& polyline : shapes.polylines) {
        out << "0\nLWPOLYLINE\n90\n" << polyline.size() << "\n70\n1\n";
        for (const auto& [x, y, bulge] : polyline) {
            out << "10\n" << x << "\n20\n" << y << "\n";
            if (bulge != 0) out << "42\n" << bulge << "\n";
        }
    }
    for (const auto& [x, y, radius, from, to] : shapes.arcs)
        out << "0\nARC\n10\n" << x << "\n20\n" << y << "\n40\n" << radius << "\n50\n" << from << "\n51\n" << to << "\n";
    for (const auto& [x1, y1, x2, y2] : shapes.lines)
        out << "0\nLINE\n10\n" << x1 << "\n20\n" << y1 << "\n11\n" << x2 << "\n21\n" << y2 << "\n";
    for (const auto& [x, y, radius] : shapes.circles) out << "0\nCIRCLE\n10\n" << x << "\n20\n" << y << "\n40\n" << radius << "\n";
    out << "  0\nENDSEC\n  0\nEOF\n";
    return out.str();
}

// `count` sectors of a circle of `radius`, each an arc turning 89 degrees
// and two lines from its centre, each 37.125 further along x than the one
// before. The arcs' angles lie beyond 256 degrees, half a float's step off
// one: at a radius of 1600, a float angle rounded by that moves an arc's end
// by more than the import's reader lets it, and the reader makes nearly
// every arc of some 2,200 straight pieces (written with 12 digits).
inline Shapes ArcSectors(int count, double radius) {
    Shapes shapes;
    const double halfStep = std::ldexp(1.0, -16), degree = 3.141592653589793 / 180;
    for (int i = 0; i < count; ++i) {
        const double x = 37.125 * i, y = -0.25 * i, from = 266.25 + 0.125 * i + halfStep, to = from + 89;
        shapes.arcs.push_back({x, y, radius, from, to});
        shapes.lines.push_back({x, y, x + radius * std::cos(from * degree), y + radius * std::sin(from * degree)});
        shapes.lines.push_back({x + radius * std::cos(to * degree), y + radius * std::sin(to * degree), x, y});
    }
    return shapes;
}

// `count` arcs between (-5, 0) and (5, 0), bowing out above the chord by
// `step`, twice `step`, and so on: none drawn over another, every one
// between the same two points weighed against each before it (written with
// 12 digits, those whose centres floats hold stay arcs).
inline Shapes ArcsBetweenTwoPoints(int count, double step) {
    Shapes shapes;
    const double half = 5, degree = 180 / 3.141592653589793;
    for (int k = 1; k <= count; ++k) {
        const double sagitta = step * k, radius = (half * half + sagitta * sagitta) / (2 * sagitta);
        const double cy = sagitta - radius, from = std::atan2(-cy, half) * degree;
        shapes.arcs.push_back({0, cy, radius, from, 180 - from});
    }
    return shapes;
}

// A closed polyline of `count` vertices on a star of radii 100 and 99.
inline Polyline Star(int count) {
    Polyline star;
    for (int i = 0; i < count; ++i) {
        const double angle = 6.283185307179586 * i / count, r = i % 2 == 0 ? 100 : 99;
        star.push_back({r * std::cos(angle), r * std::sin(angle), 0});
    }
    return star;
}

// A closed polyline of a long edge, 10000 wide, under a serpentine of `arcs`
// half circles about the middle, of `radius` growing by `spacing`, each
// joined to the next at alternate ends; and `rings` round outlines of two
// half circles in its gaps that lie inside it. The long edge reaches farther
// than any of the many short edges of the arcs, which every ring's points lie
// beside.
inline Shapes ShortEdgesBesideALongOne(int arcs, double radius, double spacing, int rings) {
    Shapes shapes;
    Polyline outline{{-5000, -20, 0}, {5000, -20, 0}};
    const auto r = [&](int k) { return radius + spacing * k; };
    for (int k = 0; k < arcs; ++k) {
        const double side = k % 2 == 0 ? 1 : -1;
        outline.push_back({side * r(k), 0, side});
        outline.push_back({-side * r(k), 0, 0});
    }
    shapes.polylines.push_back(outline);
    // Between arcs 2j + 1 and 2j + 2: gaps that lie inside the polyline.
    const int gaps = (arcs - 1) / 2;
    for (int i = 0; i < rings && gaps > 0; ++i) {
        const int k = 2 * (i * gaps / rings) + 1;
        const double ring = (r(k) + r(k + 1)) / 2;
        shapes.polylines.push_back({{-ring, 0, 1}, {ring, 0, 1}});
    }
    return shapes;
}

// `copies` round outlines of `radius`, each two arcs, with centres within
// 1e-5 of each other, and a hexagon inside them: a hole drawn over and over.
inline Shapes StackedCircles(int copies, double radius) {
    Shapes shapes;
    for (int i = 0; i < copies; ++i) {
        const double x = 1e-5 * std::cos(2.4 * i) * (i % 2), y = 1e-5 * std::sin(2.4 * i) * (i % 2);
        shapes.arcs.push_back({x, y, radius, 0, 180});
        shapes.arcs.push_back({x, y, radius, 180, 360});
    }
    Polyline hexagon;
    for (int i = 0; i < 6; ++i)
        hexagon.push_back({radius / 2 * std::cos(i * 1.0471975511965976), radius / 2 * std::sin(i * 1.0471975511965976), 0});
    shapes.polylines.push_back(hexagon);
    return shapes;
}

// `count` slots (two sides and two half circles) of `length` and half width
// `round`, overlapping each other on a field, and `circles` near-coincident
// round outlines of two arcs of `radius` among them.
inline Shapes OverlappingShapesAndCircles(int count, double length, double round, int circles, double radius) {
    Shapes shapes;
    crt::srand(11);
    const auto random = [] { return static_cast<double>(crt::rand()) / 32767.0; };
    const double field = 4 * length;
    for (int i = 0; i < count; ++i) {
        const double x = field * random(), y = field * random(), angle = 3.141592653589793 * random();
        const double c = std::cos(angle), s = std::sin(angle), h = length / 2;
        Polyline slot;
        for (const auto& [u, v, bulge] : {Vertex{-h, -round, 0}, Vertex{h, -round, 1}, Vertex{h, round, 0}, Vertex{-h, round, 1}})
            slot.push_back({x + c * u - s * v, y + s * u + c * v, bulge});
        shapes.polylines.push_back(slot);
    }
    for (int i = 0; i < circles; ++i) {
        const double x = field / 2 + 1e-5 * std::cos(2.4 * i), y = field / 2 + 1e-5 * std::sin(2.4 * i);
        shapes.arcs.push_back({x, y, radius, 0, 180});
        shapes.arcs.push_back({x, y, radius, 180, 360});
    }
    return shapes;
}

// `count` arcs of circles whose centres lie 0.012 apart along x (in rows
// of 4000, 30 apart) and whose radii grow from 10 by 0.00105, each turning
// `sweep` degrees up to due north of its centre, all scaled by `scale`: the
// boxes of each arc hold those of hundreds of others, and every two circles
// of a row cross, but where neither arc, or only one of them, passes:
// nothing is split.
inline Shapes ArcsCrossingOnOneArc(int count, double sweep, double scale = 1) {
    Shapes shapes;
    const double from = 90 - sweep;
    for (int i = 0; i < count; ++i) {
        const int k = i % 4000;
        shapes.arcs.push_back({scale * 0.012 * k, scale * 30.0 * (i / 4000), scale * (10 + 0.00105 * k),
                               from < 0 ? from + 360 : from, 90});
    }
    return shapes;
}

// A line 200 long along x, and `count` lines 30 long fanning out above it
// from points within 0.0009 of its middle (on a spiral about it): every end
// touches the long line, the ends lie too far apart to join, and the boxes
// of the lines hold one another's near the middle.
inline Shapes LinesFromALongLinesMiddle(int count) {
    Shapes shapes;
    shapes.lines.push_back({-100, 0, 100, 0});
    for (int i = 0; i < count; ++i) {
        const double turn = 3.141592653589793 * (i + 0.5) / count;
        const double r = 0.0009 * std::sqrt((i + 0.5) / count), spin = 2.399963229728653 * i;
        const double x = r * std::cos(spin), y = std::fabs(r * std::sin(spin));
        shapes.lines.push_back({x, y, x + 30 * std::cos(turn), y + 30 * std::sin(turn)});
    }
    return shapes;
}

// 40 arcs turning 90 degrees about one centre, of radii 1000 to 1000.117,
// 0.003 apart, and `count` lines 0.05 long along them on eight circles 0.1
// apart within them, the nearest 0.3 from them: every end lies within the
// boxes of parts of all the arcs, and is weighed against each.
inline Shapes LinesAlongArcs(int count) {
    Shapes shapes;
    for (int k = 0; k < 40; ++k) shapes.arcs.push_back({0, 0, 1000 + 0.003 * k, 0, 90});
    const int rows = 8, along = (count + rows - 1) / rows;
    for (int i = 0; i < count; ++i) {
        const double r = 999.7 - 0.1 * (i % rows), angle = 1.5707963267948966 * (i / rows + 0.5) / along;
        const double c = std::cos(angle), s = std::sin(angle);
        shapes.lines.push_back({r * c, r * s, r * c - 0.05 * s, r * s + 0.05 * c});
    }
    return shapes;
}

// A line 2000 long along x, and `count` lines 10 long across it from
// 0.0009 above it, 0.02 apart about its middle: every end touches the long
// line, which is split at each.
inline Shapes LinesEndingOnALongLinesMiddle(int count) {
    Shapes shapes;
    shapes.lines.push_back({-1000, 0, 1000, 0});
    for (int i = 0; i < count; ++i) {
        const double x = 0.02 * (i - count / 2);
        shapes.lines.push_back({x, 0.0009, x, 10.0009});
    }
    return shapes;
}

// Closed square polylines 10 across, each 0.37 right of and 0.29 above the
// one before, `perRow` to a row and the rows 40 apart: each crosses the
// next 26 or so, which overlap it, and the squares of a row are taken as
// the outline round them.
inline Shapes OverlappingSquarePolylines(int count, int perRow = 100) {
    Shapes shapes;
    for (int i = 0; i < count; ++i) {
        const double x = 0.37 * (i % perRow), y = 0.29 * (i % perRow) + 40.0 * (i / perRow);
        shapes.polylines.push_back({{x, y, 0}, {x + 10, y, 0}, {x + 10, y + 10, 0}, {x, y + 10, 0}});
    }
    return shapes;
}

// Discs of radius 10, each drawn as two half circles 1.5 right of the one
// before, `perRow` to a row and the rows 40 apart: each crosses the next 13,
// and the discs of a row are taken as the outline round them.
inline Shapes DiscsOfArcsInARow(int count, int perRow = 50) {
    Shapes shapes;
    for (int i = 0; i < count; ++i) {
        const double x = 1.5 * (i % perRow), y = 40.0 * (i / perRow);
        shapes.arcs.push_back({x, y, 10, 0, 180});
        shapes.arcs.push_back({x, y, 10, 180, 360});
    }
    return shapes;
}

// Discs of radius 17, each a closed polyline of two half circles (bulge 1),
// `step` right of the one before: every one crosses every other, so the
// outline round them closes only after round after round of walks, each
// taking the pieces that the last left inside.
inline Shapes DiscPolylinesCrossingEachOther(int count, double step) {
    Shapes shapes;
    for (int i = 0; i < count; ++i) {
        const double x = step * i;
        shapes.polylines.push_back({{x, 0, 1}, {x + 34, 0, 1}});
    }
    return shapes;
}

// A comb (a saw), one closed polyline: a back along y = 0, `teeth` wide,
// and teeth 0.5 apart, 10 high, whose corners between them touch the back
// 0.0005 above it; and `lines` lines along the back, each 0.00005 above the
// one before: every line lies along the back, which its teeth's corners
// touch, so that none of them meets the comb.
inline Shapes CombWithLinesAlongItsBack(int teeth, int lines) {
    Shapes shapes;
    const double width = 0.5 * teeth;
    Polyline comb = {{0, 0, 0}, {width, 0, 0}};
    for (int k = teeth; k-- > 0;) {
        comb.push_back({0.5 * k + 0.25, 10, 0});
        if (k > 0) comb.push_back({0.5 * k, 0.0005, 0});
    }
    shapes.polylines.push_back(comb);
    for (int k = 0; k < lines; ++k) shapes.lines.push_back({0.1, 0.00005 * k, width - 0.1, 0.00005 * k});
    return shapes;
}

// A closed polyline of a zigzag of `corners` lower corners 0.25 apart,
// between y = 0 and 0.5, over a back at y = 2, and one line along y = 0:
// every lower corner touches the line.
inline Shapes ZigzagOnALine(int corners) {
    Shapes shapes;
    Polyline zigzag;
    for (int k = 0; k < corners; ++k) {
        zigzag.push_back({0.25 * k, 0, 0});
        zigzag.push_back({0.25 * k + 0.125, 0.5, 0});
    }
    zigzag.push_back({0.25 * corners - 0.125, 2, 0});
    zigzag.push_back({0, 2, 0});
    shapes.polylines.push_back(zigzag);
    shapes.lines.push_back({-1, 0, 0.25 * corners, 0});
    return shapes;
}

// `count` circles of radius 0.1, 0.25 apart in a row, and one line through
// all their centres, from before the first to past the last: each circle
// crossed by the line.
inline Shapes CirclesOnACentreLine(int count) {
    Shapes shapes;
    for (int k = 0; k < count; ++k) shapes.circles.push_back({0.25 * k, 0, 0.1});
    shapes.lines.push_back({-1, 0, 0.25 * count, 0});
    return shapes;
}

}  // namespace analysis_shapes
