#pragma once
// Building blocks for tool outline tests: elements made by hand and the
// custom tools (type 19) that hold them.

#include <memory>
#include <vector>

#include "records/ToolDatabase.h"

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
