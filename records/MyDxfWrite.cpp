/*
 * Builds DXF text without keeping any state: each piece is a list of strings that Lines joins, so
 * only the order in which the caller puts the pieces together makes a well-formed file. A section
 * runs from BeginSection through a section name piece and its content to EndSection; a table nests
 * in the same way, with BeginTable, a table name piece, its entries and EndTable. Layer names go
 * through LayerName both in the layer table and in the entities, which keeps the two matching.
 */
#include "MyDxfWrite.h"

#include <initializer_list>

#include "platform/core/NumberText.h"

VELMORA_IMPLEMENT_SERIAL(CMyDxfWrite, 1)

namespace {

// Every string gets its own line end, so {"0", "EOF"} becomes "0\nEOF\n". The list must hold an
// even number of strings, and none may contain a newline, or the pairing of codes and values
// shifts for the rest of the file.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string piece;
    for (const std::string& line : lines) {
        piece += line;
        piece += '\n';
    }
    return piece;
}

std::string Int(int value) { return std::to_string(value); }

std::string Real(float value) { return FormatFixed(value); }

}  // namespace

std::string CMyDxfWrite::Comment(std::string text) { return Lines({"999", text}); }

std::string CMyDxfWrite::BeginSection() { return Lines({"0", "SECTION"}); }

std::string CMyDxfWrite::EndSection() { return Lines({"0", "ENDSEC"}); }

std::string CMyDxfWrite::BeginTable() { return Lines({"0", "TABLE"}); }

std::string CMyDxfWrite::EndTable() { return Lines({"0", "ENDTAB"}); }

std::string CMyDxfWrite::EndOfFile() { return Lines({"0", "EOF"}); }

std::string CMyDxfWrite::HeaderSectionName() { return Lines({"2", "HEADER"}); }

std::string CMyDxfWrite::EntitiesSectionName() { return Lines({"2", "ENTITIES"}); }

std::string CMyDxfWrite::TablesSectionName() { return Lines({"2", "TABLES"}); }

// Group 70 carries the number of entries announced for the table; the entries themselves follow as
// LayerEntry pieces before EndTable.
std::string CMyDxfWrite::LayerTableName(int count) {
    return Lines({"2", "LAYER", "70", Int(count)});
}

std::string CMyDxfWrite::BlocksSectionName() { return Lines({"2", "BLOCKS"}); }

// These four lines are the sequence that DxfReader::CheckVersion searches for, where a number
// below 1012 is refused.
std::string CMyDxfWrite::AcadVersion(std::string version) {
    return Lines({"9", "$ACADVER", "1", version});
}

std::string CMyDxfWrite::InsertionBase(float x, float y, float z) {
    return Lines({"9", "$INSBASE", "10", Real(x), "20", Real(y), "30", Real(z)});
}

std::string CMyDxfWrite::ExtentsMin(float x, float y) {
    return Lines({"9", "$EXTMIN", "10", Real(x), "20", Real(y)});
}

std::string CMyDxfWrite::LimitsMax(float x, float y) {
    return Lines({"9", "$LIMMAX", "10", Real(x), "20", Real(y)});
}

std::string CMyDxfWrite::ExtentsMax(float x, float y) {
    return Lines({"9", "$EXTMAX", "10", Real(x), "20", Real(y)});
}

std::string CMyDxfWrite::LimitsMin(float x, float y) {
    return Lines({"9", "$LIMMIN", "10", Real(x), "20", Real(y)});
}

std::string CMyDxfWrite::LineTypeTableName(int count) {
    return Lines({"2", "LTYPE", "70", Int(count)});
}

std::string CMyDxfWrite::StyleTableName(int count) {
    return Lines({"2", "STYLE", "70", Int(count)});
}

// The line type goes into group 6 exactly as given, so it must be spelled like the name passed to
// LineTypeEntry.
std::string CMyDxfWrite::LayerEntry(std::string layer, int flags, int color, std::string lineType) {
    return Lines({"0", "LAYER", "2", LayerName(layer), "70", Int(flags), "62", Int(color), "6",
                  lineType});
}

// "72" "65" is the alignment code, the letter A.
std::string CMyDxfWrite::LineTypeEntry(std::string name, int flags, std::string description,
                                       int elementCount, float patternLength) {
    return Lines({"0", "LTYPE", "2", name, "70", Int(flags), "3", description, "72", "65", "73",
                  Int(elementCount), "40", Real(patternLength)});
}

std::string CMyDxfWrite::Line(std::string layer, int color, float x1, float y1, float z1,
                              float x2, float y2, float z2) {
    return Lines({"0", "LINE", "8", LayerName(layer), "62", Int(color), "10", Real(x1), "20",
                  Real(y1), "30", Real(z1), "11", Real(x2), "21", Real(y2), "31", Real(z2)});
}

std::string CMyDxfWrite::Circle(std::string layer, int color, float x, float y, float z,
                                float radius) {
    return Lines({"0", "CIRCLE", "8", LayerName(layer), "62", Int(color), "10", Real(x), "20",
                  Real(y), "30", Real(z), "40", Real(radius)});
}

std::string CMyDxfWrite::Point(std::string layer, int color, float x, float y, float z) {
    return Lines({"0", "POINT", "8", LayerName(layer), "62", Int(color), "10", Real(x), "20",
                  Real(y), "30", Real(z)});
}

// Group 42 is the tangent of a quarter of the arc's angle from this vertex to the next: 0 gives a
// straight segment, 1 a half circle, and a negative value runs clockwise.
std::string CMyDxfWrite::Vertex(std::string layer, int color, float x, float y, float z,
                                float bulge) {
    return Lines({"0", "VERTEX", "8", LayerName(layer), "62", Int(color), "10", Real(x), "20",
                  Real(y), "30", Real(z), "42", Real(bulge)});
}

std::string CMyDxfWrite::SeqEnd(std::string layer) {
    return Lines({"0", "SEQEND", "8", LayerName(layer)});
}

// Group 66 with value 1 announces that vertices follow. No group 70 is written, so the polyline
// counts as open, and a closed outline has to end on a vertex that repeats the first.
std::string CMyDxfWrite::Polyline(std::string layer) {
    return Lines({"0", "POLYLINE", "8", LayerName(layer), "66", "1"});
}

// Different names can fall together: "A-1" and "A.1" both become "A_1".
std::string CMyDxfWrite::LayerName(std::string name) {
    for (char& c : name) {
        if (c == '.' || c == ' ' || c == ':' || c == '-') c = '_';
    }
    return name;
}
