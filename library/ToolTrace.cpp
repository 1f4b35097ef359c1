#include "ToolTrace.h"

#include "platform/core/DataFolder.h"
#include "platform/core/NumberText.h"
#include "records/ToolDatabase.h"

namespace {

std::string F(double value) { return FormatFixed(value); }
std::string I(long long value) { return std::to_string(value); }

const char* const kTypeLines[] = {
    "Tool Type: Round Tool", "Tool Type: Square Tool", "Tool Type: Rectangle Tool",
    "Tool Type: OBRound Horizontal Tool", "Tool Type: OBRound Vertical Tool", "Tool Type: Diamond Tool",
    "Tool Type: Triangle Tool", "Tool Type: Hexagon Tool", "Tool Type: Octagon Tool",
};

std::string TypeLine(int32_t type) {
    if (type >= CToolDatabase::toolRound && type <= CToolDatabase::toolOctagon) return kTypeLines[type - 1];
    if (type >= CToolDatabase::toolCluster2x2 && type <= CToolDatabase::toolClusterVer4x1)
        return "Tool Type: Cluster Type " + I(type - 9) + " Tool";
    if (type == CToolDatabase::toolCustom) return "Tool Type: CUSTOM Tool";
    return {};
}

std::string ElementCounts(const CToolDatabase& tool) {
    int lines = 0, circles = 0, arcs = 0;
    for (auto pos = tool.GetGeoHeadPosition(); pos;) {
        const int kind = tool.GetNextGeo(pos)->GetGeoType();
        if (kind == CBasicGeo::geoLine)
            ++lines;
        else if (kind == CBasicGeo::geoCircle)
            ++circles;
        else
            ++arcs;
    }
    return "**************  GEOMETRY LIST STATISTIC  **************\nTotal Geo Component: " +
           I(tool.GetGeoCount()) + "\n - Total Line: " + I(lines) + "\n - Total Circle: " + I(circles) +
           "\n - Total Arc: " + I(arcs) + "\n\n";
}

std::string Outlines(const CToolDatabase& tool) {
    std::string s = "**************  BASIC POLYGON LIST STATISTIC  **************\nTotal POLYGON Component: " +
                    I(tool.GetPolygonCount()) + "\n\n";
    int k = 1;
    for (auto pos = tool.GetPolygonHeadPosition(); pos; ++k) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        s += "Polygon " + I(k) + " *************************\n";
        if (!outline->IsPolygon()) {
            s += "This POLYGON is CIRCLE\nRadius of the CIRCLE:  " + F(outline->GetRadius()) +
                 "\nCenter Point X: " + F(outline->GetCenterX()) + "\nCenter Point Y: " + F(outline->GetCenterY()) +
                 "\n";
            continue;
        }
        s += std::string(outline->IsClosed() == 1 ? "This is CLOSED POLYGON" : "This is OPEN POLYGON") +
             " -- Total Node = " + I(outline->GetPointCount()) + "\n";
        for (auto p = outline->GetPointHeadPosition(); p;) {
            const CPointPoly* vertex = outline->GetNextPoint(p);
            s += "X = " + F(vertex->GetX()) + ", Y = " + F(vertex->GetY()) + ", Bulge = " + F(vertex->GetBulge()) +
                 "\n";
        }
        s += "\n";
    }
    return s;
}

std::string SampledPoints(const CToolDatabase& tool) {
    const std::string rule(62, '-');
    std::string s = "\n**************  CONVERT POLYGON LIST STATISTIC  **************\n";
    int k = 1;
    for (auto pos = tool.GetPolygonHeadPosition(); pos; ++k) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        s += "\nConverted Polygon " + I(k) + " *************************\n";
        if (outline->IsPolygon())
            s += "This is POLYGON with Total converted Node = " + I(static_cast<long long>(outline->m_vecPoints.size())) +
                 " \n" + rule + "\n";
        else
            s += "\nThis POLYGON is CIRCLE\n" + rule + "\n";
        for (size_t j = 0; j < outline->m_vecPoints.size(); ++j)
            s += "Exploded Point " + I(static_cast<long long>(j)) + ",  X = " + F(outline->m_vecPoints[j].x) +
                 ",  Y = " + F(outline->m_vecPoints[j].y) + "\n";
    }
    return s;
}

std::string Nesting(const CToolDatabase& tool) {
    std::string s = "\n\n**************  POLYGON(s) RELATIONSHIP LIST STATISTIC  **************\n";
    int k = 1;
    for (auto pos = tool.GetPolygonHeadPosition(); pos; ++k) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        s += "Polygon " + I(k) + (outline->IsPolygon() ? "  is POLYGON" : "  is CIRCLE") +
             ", Total Parent = " + I(outline->GetNestingLevel()) + ", ParentID = " + I(outline->GetParentIndex()) +
             " \n";
    }
    return s;
}

}  // namespace

std::string FormatToolTrace(const CToolDatabase& tool) {
    std::string s = "Selected Tool Name: " + tool.GetToolName() + "\n" + std::string(69, '=') + "\n\n";
    s += TypeLine(tool.GetToolType()) + "\n";
    if (tool.GetToolType() != CToolDatabase::toolCustom)
        s += "\n**************  PREDEFINE PARAMETER  **************\nWidth: " + F(tool.GetWidth()) +
             "\nHeight: " + F(tool.GetHeight()) + "\nRadius: " + F(tool.GetRadius()) + "\nOffset: " +
             F(tool.GetOffset()) + "\n\n";
    s += "Angle Rotation: " + F(tool.GetAngle()) + "\nDiameterMax: " + F(tool.GetDiameterMax()) +
         "\nWidth Max: " + F(tool.GetWidthMax()) + "\nHeight Max: " + F(tool.GetHeightMax()) + "\n\n";
    return s + ElementCounts(tool) + Outlines(tool) + SampledPoints(tool) + Nesting(tool);
}

bool WriteToolTrace(const CToolDatabase& tool) { return WriteTraceFile("MyToolTrack.txt", FormatToolTrace(tool)); }
