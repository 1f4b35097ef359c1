#pragma once
// Reads a custom tool shape from an ASCII DXF file (AutoCAD release 13, AC1012,
// or newer): the LINE, CIRCLE, ARC and LWPOLYLINE entities of the ENTITIES
// section become outline elements of a tool. Other entities are skipped, and
// counted by name.
//
// Each line is taken trimmed and in upper case. The lines pair into groups
// from the start of the file, a group code line and its value line, so a
// value that reads like a group code ("10" as a coordinate) is never taken
// for one. A file that cannot be used is reported through the message sink
// and refused.
//
// The file is read as a stream, a few lines held at a time: reading holds
// no more than its longest line and what it has made of the file. A file
// larger than any drawing that a tool may hold (kMostFileBytes) is refused
// before it is read, and so is a drawing of more elements than a tool may
// hold, as soon as it has them.
//
// CIRCLE, ARC and LWPOLYLINE entities are drawn in the coordinates of their
// extrusion direction (210, 220, 230): along -z, those mirror x, as CAD
// programs write mirrored arcs and circles; an entity whose direction is not
// along z does not lie in the drawing's plane and is left out, and so is
// every entity of the paper space (67 not 0, and every VIEWPORT), and every
// entity on a layer that the LAYER table of the TABLES section turns off (a
// colour below 0) or freezes (bit 1 of its flags), each counted. LINE
// entities are in the drawing's coordinates whatever their direction.
//
// The entities are read in double precision and centred on the origin before
// they become the tool's float elements, so that a drawing far from the
// origin of its file keeps the precision of one drawn about it; the ends of
// an ARC are placed from its centre, radius and angles then too, so that it
// meets its neighbours whatever its radius.
//
// The elements carry what chaining needs to know of them beside their
// geometry: the segments of a closed polyline (its closed flag set, or its
// last vertex within the chaining's gap of its first, and within a
// hundredth of how far the polyline reaches from it) are marked as one
// outline, and the straight pieces made of an arc with the part of the arc
// each stands for (CBasicGeo::GetClosedPolyline, GetArcPieceSweep).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "outlines/LargeBlocks.h"
#include "platform/core/OwnedList.h"

class CBasicGeo;
class NestingWork;

class DxfReader {
public:
    // The largest file read: a drawing of as many elements as a tool may
    // hold (CMyPolygon::kMaxToolPoints, each at least one point), each
    // written as fully as CAD programs write a LINE, with its handle, layer,
    // subclass markers and three-dimensional points (some 200 bytes).
    static constexpr uint64_t kMostElementBytes = 256;
    static const uint64_t kMostFileBytes;

    DxfReader();
    ~DxfReader();

    // Opens the file; false (after its message) when it cannot be opened or
    // is larger than kMostFileBytes.
    bool Load(const std::string& path);
    // False (after its message) for a version older than AC1012, or none,
    // and when the file cannot be read.
    bool CheckVersion() const;
    // Appends the elements of the ENTITIES section to `elements`, with the
    // middle of their box at the origin; arc angles come into 0..360. False
    // (after its message) when the file ends inside the section, before its
    // ENDSEC, or holds a number that is out of range; the elements appended
    // so far (none but when memory runs out) are then the caller's to drop.
    // The straight pieces made of arcs count in `work` before they are made
    // (NestingStep::arcPiece): past its budget NestingTooComplex is thrown,
    // the pieces made so far appended. The entities themselves take no more
    // than the file's size allows.
    bool ReadEntities(OwnedList<CBasicGeo>& elements, NestingWork& work);
    // The entities of the section that were not read, by name with their
    // number, in the order first met. The vertices and end of a POLYLINE and
    // the attributes of an INSERT count with their entity. Names met after
    // the first kMostSkippedNames are not kept (far more than a message
    // shows), so that a file of nothing but new names takes no more memory
    // than a few.
    const std::vector<std::pair<std::string, int>>& Skipped() const { return m_skipped; }
    static constexpr size_t kMostSkippedNames = 1024;
    // The entities left out for lying in the paper space, and, of the model
    // space, for lying on a hidden layer, or else out of the drawing's plane
    // (read or not).
    int PaperSpaceEntities() const { return m_nPaperSpace; }
    int HiddenLayerEntities() const { return m_nHiddenLayer; }
    int OffPlaneEntities() const { return m_nOffPlane; }

private:
    class Lines;
    enum class Kind { none, line, circle, arc, polyline };

    // An element as the file gives it, in double precision: a LINE, CIRCLE
    // or ARC, or (kind polyline) one segment of a polyline.
    struct Element {
        Kind kind = Kind::none;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line's or a polyline segment's ends
        double cx = 0, cy = 0, radius = 0;    // circle, arc
        double startAngle = 0, endAngle = 360;  // arc, within 0..360
        double bulge = 0;                     // polyline segment
        uint32_t closedPolyline = 0;          // polyline segment: see CBasicGeo::GetClosedPolyline
    };
    struct Vertex {
        double x = 0, y = 0, bulge = 0;
    };
    struct Extent;
    // A LAYER entry of the TABLES section being read.
    struct LayerEntry {
        std::string name;
        int flags = 0, colour = 0;
    };

    // A file that ends inside an entity, or a number that no float holds.
    struct Unusable {
        std::string message;
    };

    const std::string& Line(size_t index) const;
    void ThrowIfUnread() const;
    double Number(size_t index) const;
    bool WalkStep(size_t g);
    void TablesStep(size_t g);
    std::string_view HiddenName(size_t at) const;
    bool IsHiddenLayer(std::string_view name);
    void BeginEntity(Kind kind);
    void EndEntity();
    bool KeepsEntity();
    void Mirror(Element& element) const;
    void Skip(const std::string& name);
    void ReadElementGroup(size_t g);
    void ReadPolylineGroup(size_t g);
    void TakeVertex(const Vertex& vertex);
    void EndVertexChain(bool closed);
    void AddSegment(double x1, double y1, double x2, double y2, double bulge);
    void AddElement(OwnedList<CBasicGeo>& elements, std::unique_ptr<CBasicGeo> geo, float pieceSweep = 0) const;

    static void Widen(const Element& element, double ox, double oy, Extent& box);
    void MakeElements(OwnedList<CBasicGeo>& elements, NestingWork& work);
    size_t PiecesAllowed(double mx, double my) const;
    static std::unique_ptr<CBasicGeo> Circle(const Element& element);
    void MakeArc(const Element& arc, OwnedList<CBasicGeo>& elements);
    void MakeBulged(float x1, float y1, float x2, float y2, double bulge, OwnedList<CBasicGeo>& elements);

    std::unique_ptr<Lines> m_lines;

    // Walk state.
    bool m_bInSection = false;
    Kind m_kind = Kind::none;
    std::optional<Element> m_pending;      // LINE, CIRCLE or ARC being filled
    std::optional<std::string> m_skipping; // the name of an entity not read, counted at its end
    bool m_bPaperSpace = false;            // "67" of the entity not 0
    bool m_bLayerRead = false;             // the entity's "8" met
    bool m_bHiddenLayer = false;           // and naming a hidden layer
    bool m_bInTables = false;
    std::optional<LayerEntry> m_layer;
    // The names of the hidden layers, each ended by a line feed, and where
    // each begins, sorted by name when m_bHiddenSorted: as much memory as
    // the table takes in the file, at most.
    std::string m_hiddenNames;
    std::vector<size_t> m_hiddenAt;
    bool m_bHiddenSorted = true;
    double m_extrusion[3] = {0, 0, 1};     // "210", "220", "230" of the entity
    size_t m_entityFirst = 0;              // the place of the LWPOLYLINE's first segment in m_elements
    std::optional<Vertex> m_vertex;        // LWPOLYLINE vertex being filled, up to the next "10"
    int m_nVertexCount = 0;                // LWPOLYLINE "90"
    bool m_bClosed = false;                // LWPOLYLINE "70" bit 1
    int m_nVerticesSeen = 0;
    Vertex m_first, m_previous;            // of the current vertex chain
    double m_reach = 0;                    // how far its vertices lie from its first, at most
    size_t m_chainFirst = 0;               // the place of its first segment in m_elements
    uint32_t m_nClosedPolylines = 0;       // the vertex chains closed so far
    uint32_t m_nMaking = 0;                // the closed polyline of the element being made, 0 for none

    LargeVector<Element> m_elements;       // as read, in the order they become elements
    std::vector<std::pair<std::string, int>> m_skipped;
    std::unordered_map<std::string, size_t> m_skippedAt;  // each name's place in m_skipped
    int m_nPaperSpace = 0, m_nHiddenLayer = 0, m_nOffPlane = 0;
    double m_extent = 0;                   // how far the centred drawing reaches from its middle
    size_t m_nPiecesLeft = 0;              // straight pieces that arcs floats cannot hold may still become
    NestingWork* m_work = nullptr;         // what the pieces count in, while the elements are made
};
