/*
 * Writes a plain-text account of one tool: its type and sizes, counts of its elements, its
 * outlines, their sampled points and how they nest. A single formatter produces the text, and a
 * small buffer passes it on in pieces to a callback, which appends to a string or writes to a
 * file. The tool is read as it stands and nothing is recomputed. The sections share the buffer and
 * are written in a fixed order, and the buffer must be flushed at the end.
 */
#include "ToolTrace.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/core/DataFolder.h"
#include "platform/core/NumberText.h"
#include "records/ToolDatabase.h"

namespace {

// A number as "%f" and as "%i" write it.
struct F {
    double value;
};
// The two wrappers choose the overload of TraceText, and so how a number is written. Their braces
// refuse a narrowing conversion, which is why sizes are cast to long long before they are wrapped.
struct I {
    long long value;
};

// The trace's text, handed on in pieces of a megabyte: a trace of tens of
// megabytes (a point of each outline on a line) is never held whole, and
// each piece is written while it is still in the processor's caches.
class TraceText {
public:
    // m_end takes its start from m_piece, so m_piece must stay declared before it.
    explicit TraceText(std::function<void(std::string_view)> put)
        : m_put(std::move(put)), m_piece(new char[kPiece]), m_end(m_piece.get()) {}

    TraceText& operator<<(std::string_view text) {
        // With 1000000 bytes held, 48576 are free: a text of 60000 first sends the piece on and
        // then starts the next one. A text longer than a whole piece goes straight to the
        // callback, after the flush so that the order is kept.
        if (text.size() > Room()) {
            Flush();
            if (text.size() > Room()) {
                m_put(text);
                return *this;
            }
        }
        m_end = std::copy(text.begin(), text.end(), m_end);
        return *this;
    }
    TraceText& operator<<(F number) {
        // WriteFixed is given no end of the buffer, so the room has to be made before it runs.
        MakeRoom(kFixedTextSize);
        m_end = WriteFixed(m_end, number.value);
        return *this;
    }
    TraceText& operator<<(I number) {
        MakeRoom(kIntegerSize);
        m_end = std::to_chars(m_end, m_end + kIntegerSize, number.value).ptr;
        return *this;
    }

    // Hands on what is left.
    void Flush() {
        // An empty piece is not handed on. No destructor does this work, so a trace that ends
        // without a flush loses its tail.
        if (m_end != m_piece.get()) m_put(std::string_view(m_piece.get(), static_cast<size_t>(m_end - m_piece.get())));
        m_end = m_piece.get();
    }

private:
    static constexpr size_t kPiece = size_t{1} << 20;
    // A 64-bit integer needs at most 20 characters with its sign, so to_chars cannot run out of
    // room and its error code is not read.
    static constexpr size_t kIntegerSize = 24;

    size_t Room() const { return kPiece - static_cast<size_t>(m_end - m_piece.get()); }
    void MakeRoom(size_t size) {
        if (Room() < size) Flush();
    }

    // The view it receives points into m_piece, which is filled again afterwards, so the callback
    // must use or copy the text before it returns.
    std::function<void(std::string_view)> m_put;
    std::unique_ptr<char[]> m_piece;
    // Where the next character goes; it stays between the start of m_piece and kPiece bytes beyond
    // it.
    char* m_end;
};

// Read at the type less one, so the order must follow the type numbers: type 7 takes entry 6, the
// triangle.
const char* const kTypeLines[] = {
    "Tool Type: Round Tool", "Tool Type: Square Tool", "Tool Type: Rectangle Tool",
    "Tool Type: OBRound Horizontal Tool", "Tool Type: OBRound Vertical Tool", "Tool Type: Diamond Tool",
    "Tool Type: Triangle Tool", "Tool Type: Hexagon Tool", "Tool Type: Octagon Tool",
};

// Clusters are numbered from the type less 9, so type 12 reads as Cluster Type 3. A type that fits
// no branch leaves an empty line.
void TypeLine(TraceText& out, int32_t type) {
    if (type >= CToolDatabase::toolRound && type <= CToolDatabase::toolOctagon)
        out << kTypeLines[type - 1];
    else if (type >= CToolDatabase::toolCluster2x2 && type <= CToolDatabase::toolClusterVer4x1)
        out << "Tool Type: Cluster Type " << I{type - 9} << " Tool";
    else if (type == CToolDatabase::toolCustom)
        out << "Tool Type: CUSTOM Tool";
    out << "\n";
}

// Whatever is neither a line nor a circle is counted as an arc. The total is the tool's own count,
// not the sum of the three.
void ElementCounts(TraceText& out, const CToolDatabase& tool) {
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
    out << "**************  GEOMETRY LIST STATISTIC  **************\nTotal Geo Component: " << I{tool.GetGeoCount()}
        << "\n - Total Line: " << I{lines} << "\n - Total Circle: " << I{circles} << "\n - Total Arc: " << I{arcs}
        << "\n\n";
}

void Outlines(TraceText& out, const CToolDatabase& tool) {
    out << "**************  BASIC POLYGON LIST STATISTIC  **************\nTotal POLYGON Component: "
        << I{tool.GetPolygonCount()} << "\n\n";
    int k = 1;
    for (auto pos = tool.GetPolygonHeadPosition(); pos; ++k) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        out << "Polygon " << I{k} << " *************************\n";
        if (!outline->IsPolygon()) {
            out << "This POLYGON is CIRCLE\nRadius of the CIRCLE:  " << F{outline->GetRadius()}
                << "\nCenter Point X: " << F{outline->GetCenterX()} << "\nCenter Point Y: " << F{outline->GetCenterY()}
                << "\n";
            // The outline number advances in the loop's step, so skipping the node list of a
            // circle does not disturb the numbering.
            continue;
        }
        out << (outline->IsClosed() == 1 ? "This is CLOSED POLYGON" : "This is OPEN POLYGON") << " -- Total Node = "
            << I{outline->GetPointCount()} << "\n";
        for (auto p = outline->GetPointHeadPosition(); p;) {
            const CPointPoly* vertex = outline->GetNextPoint(p);
            out << "X = " << F{vertex->GetX()} << ", Y = " << F{vertex->GetY()} << ", Bulge = " << F{vertex->GetBulge()}
                << "\n";
        }
        out << "\n";
    }
}

// Lists the points already held in m_vecPoints; an outline with none gets its heading and no point
// lines. Circles list their points too, though their heading gives no count. Points are numbered
// from 0, outlines from 1.
void SampledPoints(TraceText& out, const CToolDatabase& tool) {
    const std::string rule(62, '-');
    out << "\n**************  CONVERT POLYGON LIST STATISTIC  **************\n";
    int k = 1;
    for (auto pos = tool.GetPolygonHeadPosition(); pos; ++k) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        out << "\nConverted Polygon " << I{k} << " *************************\n";
        if (outline->IsPolygon())
            out << "This is POLYGON with Total converted Node = " << I{static_cast<long long>(outline->m_vecPoints.size())}
                << " \n" << rule << "\n";
        else
            out << "\nThis POLYGON is CIRCLE\n" << rule << "\n";
        for (size_t j = 0; j < outline->m_vecPoints.size(); ++j)
            out << "Exploded Point " << I{static_cast<long long>(j)} << ",  X = " << F{outline->m_vecPoints[j].x}
                << ",  Y = " << F{outline->m_vecPoints[j].y} << "\n";
    }
}

// Walks the outlines in the same order as the sections above, so a number means the same outline
// throughout. The parent index is printed as stored, with no shift to the numbering from 1.
void Nesting(TraceText& out, const CToolDatabase& tool) {
    out << "\n\n**************  POLYGON(s) RELATIONSHIP LIST STATISTIC  **************\n";
    int k = 1;
    for (auto pos = tool.GetPolygonHeadPosition(); pos; ++k) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        out << "Polygon " << I{k} << (outline->IsPolygon() ? "  is POLYGON" : "  is CIRCLE") << ", Total Parent = "
            << I{outline->GetNestingLevel()} << ", ParentID = " << I{outline->GetParentIndex()} << " \n";
    }
}

void FormatToolTrace(TraceText& out, const CToolDatabase& tool) {
    out << "Selected Tool Name: " << tool.GetToolName() << "\n" << std::string(69, '=') << "\n\n";
    TypeLine(out, tool.GetToolType());
    // The custom type has no block of predefined sizes; its angle and largest extents still
    // follow.
    if (tool.GetToolType() != CToolDatabase::toolCustom)
        out << "\n**************  PREDEFINE PARAMETER  **************\nWidth: " << F{tool.GetWidth()}
            << "\nHeight: " << F{tool.GetHeight()} << "\nRadius: " << F{tool.GetRadius()} << "\nOffset: "
            << F{tool.GetOffset()} << "\n\n";
    out << "Angle Rotation: " << F{tool.GetAngle()} << "\nDiameterMax: " << F{tool.GetDiameterMax()}
        << "\nWidth Max: " << F{tool.GetWidthMax()} << "\nHeight Max: " << F{tool.GetHeightMax()} << "\n\n";
    ElementCounts(out, tool);
    Outlines(out, tool);
    SampledPoints(out, tool);
    Nesting(out, tool);
    out.Flush();
}

}  // namespace

std::string FormatToolTrace(const CToolDatabase& tool) {
    std::string text;
    // The callback holds a reference to `text`, and the formatter flushes before it returns, so
    // the string is complete when it is handed back.
    TraceText out([&text](std::string_view piece) { text.append(piece); });
    FormatToolTrace(out, tool);
    return text;
}

bool WriteToolTrace(const CToolDatabase& tool) {
    TraceFile file("MyToolTrack.txt");
    if (!file.IsOpen()) return false;
    TraceText out([&file](std::string_view piece) { file.Write(piece); });
    FormatToolTrace(out, tool);
    // Once the file is open, the result of closing it is what the caller learns; the writes report
    // nothing here.
    return file.Close();
}
