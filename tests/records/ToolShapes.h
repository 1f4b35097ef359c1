#pragma once
// Building blocks for tool outline tests: elements made by hand and the
// custom tools (type 19) that hold them.

#include <memory>
#include <string>
#include <vector>

#include "records/ToolDatabase.h"
#include "tests/records/RecordFixtures.h"

inline std::unique_ptr<CBasicGeo> Line(float x1, float y1, float x2, float y2) {
    return std::make_unique<CBasicGeo>(CBasicGeo::geoLine, x1, y1, x2, y2, 0.0f, 0.0f, 0.0f, 0.0f,
                                       360.0f, 1);
}

inline std::unique_ptr<CBasicGeo> Circle(float cx, float cy, float r) {
    return std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f, cx, cy, r,
                                       0.0f, 360.0f, 1);
}

inline std::unique_ptr<CBasicGeo> Arc(float cx, float cy, float r, float a0, float a1,
                                      int direction = 1) {
    return std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, cx, cy, r, a0,
                                       a1, direction);
}

// A custom tool without elements.
inline std::unique_ptr<CToolDatabase> CustomTool() {
    auto tool = std::make_unique<CToolDatabase>();
    tool->SetToolType(CToolDatabase::toolCustom);
    return tool;
}

// The four sides of an axis-parallel square, clockwise from the top left corner.
inline void AddSquareSides(CToolDatabase& tool, float cx, float cy, float side) {
    const float h = side / 2;
    tool.AddGeo(Line(cx - h, cy + h, cx + h, cy + h));
    tool.AddGeo(Line(cx + h, cy + h, cx + h, cy - h));
    tool.AddGeo(Line(cx + h, cy - h, cx - h, cy - h));
    tool.AddGeo(Line(cx - h, cy - h, cx - h, cy + h));
}

// The same square as a closed polyline: an outline of its own, whose sides
// no other element's merge with.
inline void AddSquareOutline(CToolDatabase& tool, float cx, float cy, float side) {
    std::vector<CBasicGeo*> before;
    for (auto pos = tool.GetGeoHeadPosition(); pos;) before.push_back(tool.GetNextGeo(pos));
    const uint32_t polyline = !before.empty() && before.back()->GetClosedPolyline() == 1 ? 2 : 1;
    AddSquareSides(tool, cx, cy, side);
    size_t k = 0;
    for (auto pos = tool.GetGeoHeadPosition(); pos; ++k) {
        CBasicGeo* geo = tool.GetNextGeo(pos);
        if (k >= before.size()) geo->SetClosedPolyline(polyline);
    }
}

// A circle of two half circles, beginning `from` degrees round.
inline void AddRoundOutline(CToolDatabase& tool, float cx, float cy, float r, float from = 0) {
    tool.AddGeo(Arc(cx, cy, r, from, from + 180));
    tool.AddGeo(Arc(cx, cy, r, from + 180, from == 0 ? 360 : from));
}

inline std::vector<CMyPolygon*> Outlines(const CToolDatabase& tool) {
    std::vector<CMyPolygon*> outlines;
    for (auto pos = tool.GetPolygonHeadPosition(); pos;)
        outlines.push_back(tool.GetNextPolygon(pos));
    return outlines;
}

inline std::vector<CBasicGeo*> Elements(const CToolDatabase& tool) {
    std::vector<CBasicGeo*> elements;
    for (auto pos = tool.GetGeoHeadPosition(); pos;) elements.push_back(tool.GetNextGeo(pos));
    return elements;
}

// Arcs bulging by 1 from each corner to the next and from the last back to
// the first: a closed chain of half circles over the sides.
inline void AddHalfCircleChain(CToolDatabase& tool, const std::vector<cv::Point2f>& corners, float bulge = 1.0f) {
    for (size_t i = 0; i < corners.size(); ++i) {
        const cv::Point2f& from = corners[i];
        const cv::Point2f& to = corners[(i + 1) % corners.size()];
        CBasicGeo arc;
        arc.ArcFromBulge(from.x, from.y, to.x, to.y, bulge);
        tool.AddGeo(std::make_unique<CBasicGeo>(arc));
    }
}

// A custom tool named `name` at the bound of one tool: four of the largest
// circles (LargestCircle) as its outlines, and as pairs of half-circle arcs
// among its elements too when `withElements`. Nothing is sampled.
inline std::unique_ptr<CToolDatabase> ToolAtTheBound(bool withElements, const std::string& name = "") {
    auto tool = CustomTool();
    tool->SetToolName(name);
    for (int k = 0; k < 4; ++k) {
        if (withElements) {
            tool->AddGeo(Arc(0.0f, 0.0f, 5000.0f, 0.0f, 180.0f));
            tool->AddGeo(Arc(0.0f, 0.0f, 5000.0f, 180.0f, 360.0f));
        }
        tool->AddPolygon(LargestCircle());
    }
    return tool;
}
