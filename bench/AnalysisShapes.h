#pragma once
// The drawings whose analysis took the longest for the work it counted, as
// closed polylines (vertices with the bulge of the segment each starts) and
// arcs: the calibration benchmark makes elements of them, the import
// benchmark DXF files.

#include <cmath>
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

struct Shapes {
    std::vector<Polyline> polylines;
    std::vector<Arc> arcs;
};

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

}  // namespace analysis_shapes
