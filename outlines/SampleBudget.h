#pragma once
// The points that the tools of one file are sampled into, held to the bounds
// that reading puts on them (CMyPolygon::kMaxOutlinePoints, kMaxToolPoints
// and kMaxFilePoints), in one place for the readers and the writers alike.
// Reading charges each tool's elements and each of its outlines as they are
// read, before anything is sampled, and refuses the whole file at the first
// bound passed. The writers of tools (the tool library, projects, native
// pattern files) and the custom tool import charge the tools they are about
// to write in the same way (CToolDatabase::ChargeReadBounds), so that the
// program never writes a file that its own reader refuses.
//
// A circle is not sampled, but it counts as kCirclePoints points toward
// every bound, so that a drawing of circles is held to a bound as one of
// arcs is. A file's total counts its records as well: each tool, element,
// outline and vertex costs about as much to read and hold as a number of
// sampled points, and counts that many (kToolRecordPoints and kRecordPoints,
// and a tool's name one for each 4 bytes of it), so that no file of the
// program's making, whatever its tools hold, takes more than a second or two
// and a few hundred megabytes to load.

#include <cstddef>
#include <cstdint>

class CMyPolygon;

class SampleBudget {
public:
    // A circle, as an element or as an outline: its record takes some 250
    // bytes, about what 32 points of 8 bytes do.
    static constexpr size_t kCirclePoints = 32;
    // A record of an element, an outline or a vertex, besides its points;
    // reading and holding one takes as long as about that many points.
    static constexpr size_t kRecordPoints = 12;
    // A tool's record, besides one point for each 4 bytes of its name.
    static constexpr size_t kToolRecordPoints = 64;

    // Starts the count of one tool's outlines and charges its record to the
    // file; the file's count goes on. False when the file's bound is passed.
    bool StartTool(size_t nameBytes);
    // The points that a tool's elements give once chained and sampled
    // (CToolDatabase::ElementSampleCount). False when a bound is passed.
    bool ChargeElements(size_t points);
    // The points of one outline of the current tool (OutlinePoints). False
    // when a bound is passed.
    bool ChargeOutline(size_t points);
    // Records of elements, outlines and vertices read. False when the file's
    // bound is passed.
    bool ChargeRecords(size_t records);
    // Everything charged so far, points and records of every tool.
    uint64_t FilePoints() const { return m_filePoints; }

    // The points an outline counts: its samples (CMyPolygon::SampleCount),
    // or kCirclePoints for a circle.
    static size_t OutlinePoints(const CMyPolygon& outline);

private:
    bool ChargeFile(uint64_t points);

    uint64_t m_filePoints = 0;
    uint64_t m_toolOutlinePoints = 0;
};
