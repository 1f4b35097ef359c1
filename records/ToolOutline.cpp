// The outline elements of the basic and cluster shapes, made from the sizes
// W, H, R and O in tool coordinates: origin at the tool centre, y up.

#include <array>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "ToolDatabase.h"

namespace {

// Coordinates are worked out in double and stored as floats.
struct Point {
    double x;
    double y;
};

struct Sizes {
    double w;  // W
    double h;  // H
    double r;  // R
    double o;  // O
};

float F(double v) { return static_cast<float>(v); }

void AddLine(CToolDatabase& tool, Point from, Point to, float radius = 0) {
    tool.AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoLine, F(from.x), F(from.y), F(to.x),
                                            F(to.y), 0.0f, 0.0f, radius, 0.0f, 360.0f, 1));
}

// Lines from each corner to the next, the last one back to the first.
void AddClosedLines(CToolDatabase& tool, std::initializer_list<Point> corners) {
    for (const Point* corner = corners.begin(); corner != corners.end(); ++corner) {
        const Point* next = corner + 1 == corners.end() ? corners.begin() : corner + 1;
        AddLine(tool, *corner, *next);
    }
}

// A counter-clockwise arc; the element works out its end points.
void AddArc(CToolDatabase& tool, Point center, double radius, float startAngle, float endAngle) {
    tool.AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f,
                                            F(center.x), F(center.y), F(radius), startAngle,
                                            endAngle, 1));
}

void AddCircles(CToolDatabase& tool, double radius, std::initializer_list<Point> centers) {
    for (const Point& c : centers)
        tool.AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f,
                                                F(c.x), F(c.y), F(radius), 0.0f, 360.0f, 1));
}

// Corner factors of the triangle and hexagon. 0.866 stands for the square
// root of 3 over 2; the tool sizes in existing libraries were made with it.
constexpr double kSin60 = 0.866;
// Octagon corners: cos and sin of 22.5 degrees, in single precision.
constexpr double kCos22 = 0.92388f;
constexpr double kSin22 = 0.382684f;

void AddRound(CToolDatabase& tool, const Sizes& s) { AddCircles(tool, s.r, {{0, 0}}); }

void AddSquare(CToolDatabase& tool, const Sizes& s) {
    tool.SetHeight(tool.GetWidth());
    const double w = s.w / 2;
    const double h = static_cast<double>(tool.GetHeight()) / 2;
    AddClosedLines(tool, {{-w, h}, {w, h}, {w, -h}, {-w, -h}});
}

void AddRectangle(CToolDatabase& tool, const Sizes& s) {
    const double w = s.w / 2;
    const double h = s.h / 2;
    AddLine(tool, {w, h}, {w, -h});
    AddLine(tool, {-w, h}, {-w, -h});
    AddLine(tool, {w, -h}, {-w, -h});
    AddLine(tool, {-w, h}, {w, h});
}

void AddObroundHorizontal(CToolDatabase& tool, const Sizes& s) {
    const double a = (s.w - s.h) / 2;
    const double r = s.h / 2;
    AddLine(tool, {-a, r}, {a, r});
    AddArc(tool, {a, 0}, r, 270, 90);
    AddLine(tool, {a, -r}, {-a, -r});
    AddArc(tool, {-a, 0}, r, 90, 270);
}

void AddObroundVertical(CToolDatabase& tool, const Sizes& s) {
    const double b = (s.h - s.w) / 2;
    const double r = s.w / 2;
    AddArc(tool, {0, b}, r, 0, 180);
    // The radius field of this line has always been 1.0; files carry it.
    AddLine(tool, {r, b}, {r, -b}, 1.0f);
    AddArc(tool, {0, -b}, r, 180, 360);
    AddLine(tool, {-r, -b}, {-r, b});
}

void AddDiamond(CToolDatabase& tool, const Sizes& s) {
    const float doubleSquare = F(s.w * s.w * 2);
    const double d = 0.5 * F(std::sqrt(static_cast<double>(doubleSquare)));
    AddClosedLines(tool, {{0, d}, {d, 0}, {0, -d}, {-d, 0}});
}

void AddTriangle(CToolDatabase& tool, const Sizes& s) {
    const double r = s.r;
    AddClosedLines(tool, {{0, r}, {kSin60 * r, -0.5 * r}, {-kSin60 * r, -0.5 * r}});
}

void AddHexagon(CToolDatabase& tool, const Sizes& s) {
    const double r = s.r;
    const double y = kSin60 * r;
    AddClosedLines(tool, {{r, 0}, {0.5 * r, -y}, {-0.5 * r, -y}, {-r, 0}, {-0.5 * r, y},
                          {0.5 * r, y}});
}

void AddOctagon(CToolDatabase& tool, const Sizes& s) {
    const double c = kCos22 * s.r;
    const double n = kSin22 * s.r;
    AddClosedLines(tool, {{-n, -c}, {n, -c}, {c, -n}, {c, n}, {n, c}, {-n, c}, {-c, n},
                          {-c, -n}});
}

// Clusters: punches of radius R, W apart along x and H apart along y.

void AddCluster2x2(CToolDatabase& tool, const Sizes& s) {
    const double x = s.w / 2;
    const double y = s.h / 2;
    AddCircles(tool, s.r, {{-x, y}, {x, y}, {x, -y}, {-x, -y}});
}

void AddCluster3x3(CToolDatabase& tool, const Sizes& s) {
    const double w = s.w;
    const double h = s.h;
    AddCircles(tool, s.r, {{-w, h}, {0, h}, {w, h}, {w, 0}, {0, 0}, {-w, 0}, {-w, -h}, {0, -h},
                           {w, -h}});
}

void AddCluster4x4(CToolDatabase& tool, const Sizes& s) {
    for (double row : {1.5, 0.5, -0.5, -1.5})
        for (double column : {-1.5, -0.5, 0.5, 1.5})
            AddCircles(tool, s.r, {{column * s.w, row * s.h}});
}

void AddClusterHor2x3(CToolDatabase& tool, const Sizes& s) {
    const double w = s.w;
    const double y = s.h / 2;
    AddCircles(tool, s.r, {{-w, y}, {0, y}, {w, y}, {-w, -y}, {0, -y}, {w, -y}});
}

void AddClusterVer2x3(CToolDatabase& tool, const Sizes& s) {
    const double x = s.w / 2;
    const double h = s.h;
    AddCircles(tool, s.r, {{-x, h}, {x, h}, {-x, 0}, {x, 0}, {-x, -h}, {x, -h}});
}

// O shifts the upper row right and the lower row left.
void AddClusterStgHor2x3(CToolDatabase& tool, const Sizes& s) {
    const double w = s.w;
    const double o = s.o;
    const double y = s.h / 2;
    AddCircles(tool, s.r, {{o - w, y}, {o, y}, {o + w, y}, {-(w + o), -y}, {-o, -y}, {w - o, -y}});
}

// O shifts the left column up and the right column down.
void AddClusterStgVer2x3(CToolDatabase& tool, const Sizes& s) {
    const double x = s.w / 2;
    const double h = s.h;
    const double o = s.o;
    AddCircles(tool, s.r, {{-x, h + o}, {-x, o}, {-x, o - h}, {x, h - o}, {x, -o}, {x, -(h + o)}});
}

void AddClusterHor4x1(CToolDatabase& tool, const Sizes& s) {
    const double w = s.w;
    AddCircles(tool, s.r, {{-1.5 * w, 0}, {-0.5 * w, 0}, {0.5 * w, 0}, {1.5 * w, 0}});
}

void AddClusterVer4x1(CToolDatabase& tool, const Sizes& s) {
    const double h = s.h;
    AddCircles(tool, s.r, {{0, 1.5 * h}, {0, 0.5 * h}, {0, -0.5 * h}, {0, -1.5 * h}});
}

using ShapeBuilder = void (*)(CToolDatabase&, const Sizes&);

// Indexed by shape type - 1, for the types made from sizes (1..18).
constexpr std::array<ShapeBuilder, 18> kShapeBuilders = {
    AddRound,         AddSquare,          AddRectangle,        AddObroundHorizontal,
    AddObroundVertical, AddDiamond,       AddTriangle,         AddHexagon,
    AddOctagon,       AddCluster2x2,      AddCluster3x3,       AddCluster4x4,
    AddClusterHor2x3, AddClusterVer2x3,   AddClusterStgHor2x3, AddClusterStgVer2x3,
    AddClusterHor4x1, AddClusterVer4x1};

}  // namespace

void CToolDatabase::GenerateOutline() {
    if (m_nToolType == toolCustom) return;
    DeleteAllGeo();
    if (m_nToolType < toolRound || m_nToolType > toolClusterVer4x1)
        throw std::invalid_argument("Unrecognize tool!");
    const Sizes sizes{m_fWidth, m_fHeight, m_fRadius, m_fOffset};
    kShapeBuilders[static_cast<size_t>(m_nToolType - toolRound)](*this, sizes);
}
