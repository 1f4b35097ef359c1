#include "BoxTree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// The place of (x, y), each below 2^16, along a Hilbert curve over the
// square, four bits of each at a time. The curve's digit for a pair of bits,
// at the top of what is left of x and y, depends on whether x and y have so
// far been swapped and whether both have been flipped (the state, 0 to 3).
// For each state and four bits of each, the table holds the four digits and
// the state that follows them.
struct HilbertSteps {
    std::array<uint16_t, 4 * 256> next{};  // the digits in the low byte, the state above
    constexpr HilbertSteps() {
        for (uint32_t state = 0; state < 4; ++state)
            for (uint32_t bits = 0; bits < 256; ++bits) {
                uint32_t swapped = state & 1, flipped = state >> 1, digits = 0;
                for (int step = 3; step >= 0; --step) {
                    const uint32_t bx = (bits >> (4 + step)) & 1, by = (bits >> step) & 1;
                    const uint32_t rx = (swapped ? by : bx) ^ flipped, ry = (swapped ? bx : by) ^ flipped;
                    digits = digits << 2 | ((3 * rx) ^ ry);
                    if (ry == 0) {
                        flipped ^= rx;
                        swapped ^= 1;
                    }
                }
                next[state * 256 + bits] = static_cast<uint16_t>(digits | (swapped | flipped << 1) << 8);
            }
    }
};
constexpr HilbertSteps kHilbertSteps;

uint32_t HilbertIndex(uint32_t x, uint32_t y) {
    uint32_t index = 0, state = 0;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const uint32_t step = kHilbertSteps.next[state * 256 + ((x >> shift & 15) << 4 | (y >> shift & 15))];
        index = index << 8 | (step & 255);
        state = step >> 8;
    }
    return index;
}

// Orders the entries along a Hilbert curve through the middles of their
// boxes, so that runs of neighbours make compact boxes, on every level; ties
// keep their order. Many entries are sorted by the places' bytes, the lowest
// first, in four passes over the places, and then taken in that order.
void SortAlongCurve(BoxTree::Entries& entries) {
    const auto middleX = [](const BoxTree::Entry& e) { return (double{e.box.minX} + e.box.maxX) / 2; };
    const auto middleY = [](const BoxTree::Entry& e) { return (double{e.box.minY} + e.box.maxY) / 2; };
    double minX = middleX(entries[0]), minY = middleY(entries[0]), maxX = minX, maxY = minY;
    for (const BoxTree::Entry& e : entries) {
        minX = std::min(minX, middleX(e));
        minY = std::min(minY, middleY(e));
        maxX = std::max(maxX, middleX(e));
        maxY = std::max(maxY, middleY(e));
    }
    const double scale = 65535 / std::max({maxX - minX, maxY - minY, 1e-30});
    // Each entry's place on the curve above its number in the list.
    LargeVector<uint64_t> places(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const BoxTree::Entry& e = entries[i];
        const auto x = static_cast<uint32_t>(std::clamp((middleX(e) - minX) * scale, 0.0, 65535.0));
        const auto y = static_cast<uint32_t>(std::clamp((middleY(e) - minY) * scale, 0.0, 65535.0));
        places[i] = uint64_t{HilbertIndex(x, y)} << 32 | i;
    }
    if (places.size() < 1024) {
        std::sort(places.begin(), places.end());
    } else {
        LargeVector<uint64_t> sorted(places.size());
        for (int shift = 32; shift < 64; shift += 8) {
            std::array<size_t, 257> start{};
            for (const uint64_t p : places) ++start[(p >> shift & 255) + 1];
            for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
            for (const uint64_t p : places) sorted[start[p >> shift & 255]++] = p;
            places.swap(sorted);
        }
    }
    // The entries are gathered in their order, each asked for a little
    // before it is taken: they lie anywhere in a large array.
    BoxTree::Entries ordered;
    ordered.reserve(entries.capacity());
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < places.size(); ++i) {
        if (i + kAhead < places.size()) __builtin_prefetch(&entries[static_cast<uint32_t>(places[i + kAhead])]);
        ordered.push_back(entries[static_cast<uint32_t>(places[i])]);
    }
    entries.swap(ordered);
}

}  // namespace

BoxTree::BoxTree(Entries entries) : m_nodes(std::move(entries)) {
    if (m_nodes.empty()) return;
    SortAlongCurve(m_nodes);
    m_nodes.reserve(Capacity(m_nodes.size()));
    // Each level above groups runs of the one below, in the same order along
    // the curve. The root's level has one node.
    size_t start = 0, size = m_nodes.size();
    for (;;) {
        m_starts.push_back(static_cast<uint32_t>(start));
        m_levels.push_back(static_cast<uint32_t>(size));
        if (size == 1) break;
        const size_t above = m_nodes.size();
        for (size_t first = 0; first < size; first += kFanout) {
            const size_t count = std::min<size_t>(kFanout, size - first);
            Box box = m_nodes[start + first].box;
            for (size_t i = first + 1; i < first + count; ++i) box = Box::Union(box, m_nodes[start + i].box);
            m_nodes.push_back({box, static_cast<uint32_t>(first), static_cast<uint32_t>(count)});
        }
        start = above;
        size = m_nodes.size() - above;
    }
}

LargeVector<uint32_t> BoxTree::NumberByPlace() {
    LargeVector<uint32_t> numbers(Size());
    for (uint32_t place = 0; place < numbers.size(); ++place) {
        numbers[place] = m_nodes[place].first;
        m_nodes[place].first = place;
    }
    return numbers;
}
