#pragma once
// Reads a custom tool shape from an ASCII DXF file (AutoCAD release 13, AC1012,
// or newer): the LINE, CIRCLE, ARC and LWPOLYLINE entities of the ENTITIES
// section become outline elements of a tool. Other entities are skipped.
//
// Each line is kept trimmed and in upper case. The lines pair into groups
// from the start of the file, a group code line and its value line, so a
// value that reads like a group code ("10" as a coordinate) is never taken
// for one. A file that cannot be used is reported through the message sink
// and refused.

#include <memory>
#include <string>
#include <vector>

class CBasicGeo;
class CToolDatabase;

class DxfReader {
public:
    // Reads the file's lines; false (after its message) when it cannot.
    bool Load(const std::string& path);
    // False (after its message) for a version older than AC1012, or none.
    bool CheckVersion() const;
    // Appends the elements of the ENTITIES section to the tool; arc angles
    // come into 0..360. False (after its message) when the file ends inside
    // the section, before its ENDSEC, or holds a number that is out of range;
    // the elements appended so far are then the caller's to drop.
    bool ReadEntities(CToolDatabase& tool);

private:
    enum class Kind { none, line, circle, arc, polyline };

    // A file that ends inside an entity, or a number that no float holds.
    struct Unusable {
        std::string message;
    };

    const std::string& Line(size_t index) const;
    float Number(size_t index) const;
    bool WalkStep(size_t g, CToolDatabase& tool);
    void BeginElement(int type, Kind kind, CToolDatabase& tool);
    void EndEntity(CToolDatabase& tool);
    void ReadElementGroup(size_t g);
    void ReadPolylineGroup(size_t g, CToolDatabase& tool);
    void TakeVertex(float x, float y, size_t g, CToolDatabase& tool);
    float BulgeAfterVertex(size_t g) const;
    void AddSegment(float x1, float y1, float x2, float y2, float bulge, CToolDatabase& tool);

    std::vector<std::string> m_lines;

    // Walk state.
    bool m_bInSection = false;
    Kind m_kind = Kind::none;
    std::unique_ptr<CBasicGeo> m_pending;  // LINE, CIRCLE or ARC being filled
    int m_nVertexCount = 0;                // LWPOLYLINE "90"
    bool m_bClosed = false;                // LWPOLYLINE "70" bit 1
    int m_nVerticesSeen = 0;
    float m_fFirstX = 0, m_fFirstY = 0;
    float m_fPreviousX = 0, m_fPreviousY = 0;
    float m_fBulge = 0;  // bulge of the previous vertex
};
