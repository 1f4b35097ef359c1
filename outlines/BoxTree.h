#pragma once
// A packed R-tree of float boxes, each carrying a number: made once from all
// of them, in their order along a Hilbert curve through their middles (runs
// of neighbours along the curve make the nodes, level by level), then only
// searched. A search walks the nodes whose box meets the box sought, keeps
// no memory of its own, and counts the boxes it compares, so that a caller
// can bound the work its searches do.

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "outlines/LargeBlocks.h"

class BoxTree {
public:
    struct Box {
        float minX, minY, maxX, maxY;
        bool Meets(const Box& other) const {
            return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
        }
        bool Holds(float x, float y) const { return minX <= x && x <= maxX && minY <= y && y <= maxY; }
        // The box holding both.
        static Box Union(const Box& a, const Box& b) {
            return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
                    std::max(a.maxY, b.maxY)};
        }
    };

    // A box and its number; the tree's nodes above hold in `first` and
    // `count` the run of boxes they hold in the level below.
    struct Entry {
        Box box;
        uint32_t first, count;
    };

    using Entries = LargeVector<Entry>;

    BoxTree() = default;
    // Entries made with count 0 and their number in `first`; a vector with
    // room for Capacity(entries) is not moved again.
    explicit BoxTree(Entries entries);
    static size_t Capacity(size_t entries) { return entries + entries / (kFanout - 1) + 64; }

    // Calls found(number) for every box that meets `box` (edges included),
    // in no set order; returns the number of boxes compared. A `found` that
    // returns a bool ends the search at the first true.
    template <class Found>
    uint64_t Search(const Box& box, Found&& found) const {
#if defined(__SSE2__)
        // The four comparisons of Meets at once, the maxima negated so that
        // each lane asks whether the box's value is no greater than the
        // bound: minX <= maxX', minY <= maxY', -maxX <= -minX', -maxY <= -minY'.
        const __m128 flip = _mm_castsi128_ps(_mm_setr_epi32(0, 0, INT32_MIN, INT32_MIN));
        const __m128 bound = _mm_setr_ps(box.maxX, box.maxY, -box.minX, -box.minY);
        return SearchWhere(
            [flip, bound](const Box& b) { return _mm_movemask_ps(_mm_cmple_ps(_mm_xor_ps(_mm_loadu_ps(&b.minX), flip), bound)) == 15; },
            found);
#else
        return SearchWhere([&box](const Box& b) { return b.Meets(box); }, found);
#endif
    }
    // The same for every box that `meets(box)` keeps, where it keeps every
    // box that holds one it keeps (as boxes that meet each of a few boxes).
    template <class Meets, class Found>
    uint64_t SearchWhere(const Meets& meets, Found&& found) const;

    size_t Size() const { return m_levels.empty() ? 0 : m_levels[0]; }

    // Numbers the entries by their places in the tree, where neighbours lie
    // near each other, and returns the number each had, place by place.
    LargeVector<uint32_t> NumberByPlace();
    // The box of the entry at a place.
    const Box& EntryBox(uint32_t place) const { return m_nodes[place].box; }

private:
    // A box of a level above the entries holds the boxes `first` ... `first +
    // count - 1` of the level below (places within that level).
    using Node = Entry;
    static constexpr uint32_t kFanout = 8;

    // The nodes of every level, the entries first and the root last;
    // m_levels[k] is the number of nodes of level k, m_starts[k] where they begin.
    Entries m_nodes;
    std::vector<uint32_t> m_levels, m_starts;
};

template <class Meets, class Found>
uint64_t BoxTree::SearchWhere(const Meets& meets, Found&& found) const {
    if (m_nodes.empty()) return 0;
    const size_t top = m_levels.size() - 1;
    if (!meets(m_nodes[m_starts[top]].box)) return 1;
    // Whether the search ends at this box found.
    const auto ends = [&found](uint32_t number) {
        if constexpr (std::is_same_v<decltype(found(number)), bool>)
            return found(number);
        else
            return (found(number), false);
    };
    if (top == 0) {
        ends(m_nodes[0].first);
        return 1;
    }
    // Nodes whose box meets the box sought, to look into, by level and place:
    // each level adds at most kFanout - 1 to what the levels above left. Left
    // unset until used: a search is often much quicker than setting them all.
    // The children of a node lie side by side, and are compared together.
    struct Pending {
        uint32_t level, at;
    };
    std::array<Pending, 64 * kFanout> pending;
    size_t waiting = 0;
    uint64_t compared = 1;
    pending[waiting++] = {static_cast<uint32_t>(top), 0};
    while (waiting > 0) {
        const auto [level, at] = pending[--waiting];
        const Node& node = m_nodes[m_starts[level] + at];
        const Node* const children = m_nodes.data() + m_starts[level - 1];
        compared += node.count;
        for (uint32_t child = node.first + node.count; child-- > node.first;) {
            if (!meets(children[child].box)) continue;
            if (level == 1) {
                if (ends(children[child].first)) return compared;
            } else
                pending[waiting++] = {level - 1, child};
        }
    }
    return compared;
}
