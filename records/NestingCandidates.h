#pragma once
// Which of a tool's outlines the nesting checks need to test against each
// other. Two outlines can enclose one another, or touch or cross, only where
// their boxes come together: each outline gets a reach, its box widened by
// more than the point-on-edge tolerance and the rounding of the checks can
// carry a point beyond it, and only outlines whose reaches meet are tested.
// The reaches are filed in square cells about as large as they are, one grid
// for each power of two, so that finding them costs about the number found.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "records/MyPolygon.h"

class NestingCandidates {
public:
    struct Box {
        double minX, minY, maxX, maxY;
        bool Contains(float x, float y) const { return minX <= x && x <= maxX && minY <= y && y <= maxY; }
        bool Meets(const Box& other) const {
            return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
        }
    };

    // The outlines in list order; they must outlive this object unchanged.
    explicit NestingCandidates(const std::vector<CMyPolygon*>& outlines);

    // The positions, rising, of the outlines after the one at `index` whose
    // reach meets its reach: each pair that the checks need to look at is
    // found once, from its first outline. Valid until the next call.
    const std::vector<int>& Later(int index);

    // The reach of an outline: every point that the checks can find inside
    // or on it lies within. An outline without points, with a coordinate that
    // is no number or beyond what the checks compute without overflow,
    // reaches everywhere (its box is infinite).
    static Box ReachOf(const CMyPolygon& outline);
    // The reach of the outline at `index`.
    const Box& Reach(int index) const { return m_reach[static_cast<size_t>(index)]; }

private:
    struct CellKey {
        int32_t level;
        int64_t x, y;
        bool operator==(const CellKey&) const = default;
    };
    struct CellHash {
        size_t operator()(const CellKey& k) const;
    };

    std::vector<Box> m_reach;
    std::vector<int32_t> m_level;       // per outline; kEverywhere for one that reaches everywhere
    std::vector<int> m_everywhere;      // positions of the outlines that reach everywhere
    std::unordered_map<CellKey, std::vector<int>, CellHash> m_cells;
    // The filled cells of each grid; the entries stay where the map put them.
    std::unordered_map<int32_t, std::vector<std::pair<CellKey, std::vector<int>*>>> m_levelCells;
    std::vector<const std::vector<int>*> m_visit;
    std::vector<int> m_found;
    std::vector<int> m_seen;  // per outline: the number of the last lookup that met it
    int m_lookups = 0;
};
