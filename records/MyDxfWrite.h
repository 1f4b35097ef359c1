#pragma once
// The pieces of an ASCII DXF file as texts: section and table brackets,
// header variables, layer and line type entries, and the entities LINE,
// CIRCLE, POINT, POLYLINE, VERTEX and SEQEND. Every piece is a sequence of
// lines, each ended by "\n", alternating group code and value; the caller
// joins the pieces in DXF order. Reals are written with six decimals.

#include <string>

#include "platform/core/Archive.h"

class CMyDxfWrite : public CObject {
    VELMORA_DECLARE_SERIAL(CMyDxfWrite)

public:
    void Serialize(CArchive&) override {}

    std::string Comment(std::string text);
    std::string BeginSection();
    std::string EndSection();
    std::string BeginTable();
    std::string EndTable();
    std::string EndOfFile();
    std::string HeaderSectionName();
    std::string EntitiesSectionName();
    std::string TablesSectionName();
    std::string LayerTableName(int count);
    std::string BlocksSectionName();
    std::string AcadVersion(std::string version);
    std::string InsertionBase(float x, float y, float z);
    std::string ExtentsMin(float x, float y);
    std::string LimitsMax(float x, float y);
    std::string ExtentsMax(float x, float y);
    std::string LimitsMin(float x, float y);
    std::string LineTypeTableName(int count);
    std::string StyleTableName(int count);
    // The layer name passes through LayerName; the line type name is kept.
    std::string LayerEntry(std::string layer, int flags, int color, std::string lineType);
    std::string LineTypeEntry(std::string name, int flags, std::string description,
                              int elementCount, float patternLength);
    std::string Line(std::string layer, int color, float x1, float y1, float z1, float x2,
                     float y2, float z2);
    std::string Circle(std::string layer, int color, float x, float y, float z, float radius);
    std::string Point(std::string layer, int color, float x, float y, float z);
    std::string Vertex(std::string layer, int color, float x, float y, float z, float bulge);
    std::string SeqEnd(std::string layer);
    // The vertices follow as Vertex pieces, closed by SeqEnd.
    std::string Polyline(std::string layer);
    // Each ".", " ", ":" and "-" becomes "_".
    std::string LayerName(std::string name);
};
