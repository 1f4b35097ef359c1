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

#include <cstddef>
#include <cstdint>

class SampleBudget {
public:
    // Starts the count of one tool's outlines; the file's count goes on.
    void StartTool() { m_toolOutlinePoints = 0; }
    // The points that a tool's elements give once chained and sampled. False
    // when a bound is passed.
    bool ChargeElements(size_t points);
    // The points of one outline of the current tool. False when a bound is passed.
    bool ChargeOutline(size_t points);
    // Everything charged so far, elements and outlines of every tool.
    uint64_t FilePoints() const { return m_filePoints; }

private:
    bool ChargeFile(size_t points);

    uint64_t m_filePoints = 0;
    uint64_t m_toolOutlinePoints = 0;
};
