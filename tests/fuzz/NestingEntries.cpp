// The nesting analysis of a custom tool's outlines against the checks of
// every pair: the input is read as a drawing small enough for those checks,
// placed anywhere, turned and mirrored, and the two must give the same
// outlines, levels, parents, areas, cutting lengths and warnings.
//
// The input: four bytes of placement (scale, angle, mirror and offset), then
// records of eight bytes, each an element or a small outline:
//   0 line (x1 y1 x2 y2)          3 square (x y side)
//   1 circle (x y radius)         4 circle of two half circles (x y radius start)
//   2 arc (x y radius a0 a1 dir)  5 triangle (x1 y1 x2 y2 x3 y3) with its last side bulged
// Coordinates are signed bytes in steps of the scale; sizes are unsigned.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ReaderEntries.h"
#include "FuzzWorkspace.h"
#include "records/ToolDatabase.h"
#include "tests/outlines/NestingReference.h"

namespace fuzz {

namespace {

// Beyond this many points the checks of every pair take too long to fuzz.
constexpr size_t kMostPoints = 3000;
constexpr size_t kRecord = 8;

std::unique_ptr<CBasicGeo> Element(int32_t type, float x1, float y1, float x2, float y2, float cx, float cy, float r,
                                   float a0, float a1, int32_t direction) {
    return std::make_unique<CBasicGeo>(type, x1, y1, x2, y2, cx, cy, r, a0, a1, direction);
}

void AddLine(CToolDatabase& tool, float x1, float y1, float x2, float y2) {
    tool.AddGeo(Element(CBasicGeo::geoLine, x1, y1, x2, y2, 0, 0, 0, 0, 360, 1));
}

void AddArc(CToolDatabase& tool, float cx, float cy, float r, float a0, float a1, int32_t direction) {
    tool.AddGeo(Element(CBasicGeo::geoArc, 0, 0, 0, 0, cx, cy, r, a0, a1, direction));
}

void AddRecord(CToolDatabase& tool, const uint8_t* r, float step) {
    const auto at = [&](int i) { return static_cast<float>(static_cast<int8_t>(r[i])) * step; };
    const auto size = [&](int i) { return static_cast<float>(r[i] + 1) * step / 4; };
    const auto angle = [&](int i) { return static_cast<float>(r[i]) * 360.0f / 256.0f; };
    switch (r[0] % 6) {
    case 0:
        AddLine(tool, at(1), at(2), at(3), at(4));
        break;
    case 1:
        tool.AddGeo(Element(CBasicGeo::geoCircle, 0, 0, 0, 0, at(1), at(2), size(3), 0, 360, 1));
        break;
    case 2:
        AddArc(tool, at(1), at(2), size(3), angle(4), angle(5), r[6] & 1);
        break;
    case 3: {
        const float x = at(1), y = at(2), h = size(3) / 2;
        AddLine(tool, x - h, y + h, x + h, y + h);
        AddLine(tool, x + h, y + h, x + h, y - h);
        AddLine(tool, x + h, y - h, x - h, y - h);
        AddLine(tool, x - h, y - h, x - h, y + h);
        break;
    }
    case 4: {
        const float from = angle(4);
        AddArc(tool, at(1), at(2), size(3), from, from + 180, 1);
        AddArc(tool, at(1), at(2), size(3), from + 180, from == 0 ? 360 : from, 1);
        break;
    }
    default: {
        const float x1 = at(1), y1 = at(2), x2 = at(3), y2 = at(4), x3 = at(5), y3 = at(6);
        AddLine(tool, x1, y1, x2, y2);
        AddLine(tool, x2, y2, x3, y3);
        CBasicGeo arc;
        arc.ArcFromBulge(x3, y3, x1, y1, static_cast<float>(static_cast<int8_t>(r[7])) / 128.0f);
        if (static_cast<int8_t>(r[7]) == 0)
            AddLine(tool, x3, y3, x1, y1);
        else
            tool.AddGeo(std::make_unique<CBasicGeo>(arc));
        break;
    }
    }
}

}  // namespace

ReadOutcome NestDrawing(const Bytes& input) {
    if (input.size() < 4 + kRecord) return ReadOutcome::refused;
    const float steps[] = {0.0001f, 0.001f, 0.01f, 0.1f, 0.5f, 1};
    const float step = steps[input[0] % 6];
    const float degrees = static_cast<float>(input[1]) * 360.0f / 256.0f + static_cast<float>(input[2] >> 1) / 128.0f;
    const bool mirrored = (input[2] & 1) != 0;
    const float offset = static_cast<float>(static_cast<int8_t>(input[3])) * 37.5f;
    CToolDatabase tool;
    tool.SetToolType(CToolDatabase::toolCustom);
    for (size_t at = 4; at + kRecord <= input.size() && tool.GetGeoCount() < 120; at += kRecord)
        AddRecord(tool, input.data() + at, step);
    nesting_reference::Place(tool, degrees, mirrored, offset, -offset / 3);
    if (tool.ElementSampleCount() > kMostPoints) return ReadOutcome::refused;
    // The drawing is built first: one that the analysis refuses, or whose
    // outlines are sampled into more points than the checks of every pair
    // can take, is not checked.
    const std::string built = nesting_reference::Built(tool);
    if (!tool.NestingRefusal().empty()) return ReadOutcome::refused;
    size_t points = 0;
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) points += tool.GetNextPolygon(pos)->m_vecPoints.size();
    if (points > kMostPoints) return ReadOutcome::refused;
    const std::string reference = nesting_reference::Reference(tool);
    Expect(built == reference, "the outlines nest otherwise than the checks of every pair nest them:\n" + built +
                                   "--- the checks of every pair ---\n" + reference);
    return ReadOutcome::read;
}

// The smallest drawing that once nested wrongly (a circle beyond a slanted
// side taken for a hole), a square crossing a circle of two half circles,
// circles one in another, a figure eight of lines, a U of lines with a
// block of lines between the walls of its slot, and a bar of lines with a
// circle crossing its side from outside.
std::vector<Bytes> NestingSeeds() {
    // Closed outlines of lines through the corners, as records.
    const auto lines = [](Bytes placement, const std::vector<std::vector<int8_t>>& outlines) {
        for (const std::vector<int8_t>& corners : outlines)
            for (size_t k = 0; k < corners.size(); k += 2) {
                const size_t next = (k + 2) % corners.size();
                for (const int8_t v : {int8_t{0}, corners[k], corners[k + 1], corners[next], corners[next + 1], int8_t{0},
                                       int8_t{0}, int8_t{0}})
                    placement.push_back(static_cast<uint8_t>(v));
            }
        return placement;
    };
    Bytes bar = lines({3, 0, 0, 0}, {{-50, -10, 50, -10, 50, 10, -50, 10}});
    bar.insert(bar.end(), {1, 0, 15, 59, 0, 0, 0, 0});
    return {
        {4, 0, 0, 0, 5, 236, 236, 24, 236, 40, 40, 13, 1, 45, 219, 0, 0, 0, 0, 0},
        {3, 40, 3, 20, 3, 0, 0, 40, 0, 0, 0, 0, 4, 20, 0, 60, 64, 0, 0, 0},
        {2, 100, 0, 0, 1, 0, 0, 100, 0, 0, 0, 0, 1, 3, 0, 40, 0, 0, 0, 0, 4, 0, 0, 100, 0, 0, 0, 0},
        lines({5, 0, 0, 0}, {{-30, -12, -30, 12, 20, -8, 20, 8}}),
        lines({3, 0, 0, 0}, {{0, 0, 60, 0, 60, 40, 40, 40, 40, 10, 20, 10, 20, 40, 0, 40}, {20, 20, 40, 20, 40, 30, 20, 30}}),
        bar,
    };
}

}  // namespace fuzz
