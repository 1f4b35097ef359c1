#include "OnceOutlines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "outlines/BasicGeo.h"
#include "outlines/GeoMath.h"
#include "platform/core/TruncatedInt.h"
#include "records/WholeLine.h"

namespace {

// Measured on the renderer's work (nanoseconds): setting out an outline,
// turning a point into a pixel, a row of a circle outlined and filled, a
// row of a polygon, a crossing of a row by an edge, an edge sorted among
// n entering (times log2 n), a pixel of a line, 64 pixels of a filled
// span looked at.
constexpr double kOutlineCost = 120;
constexpr double kPointCost = 8;
constexpr double kCircleRowCost = 20;
constexpr double kDiskRowCost = 10;
constexpr double kRowCost = 6;
constexpr double kCrossingCost = 2;
constexpr double kSortCost = 3;
constexpr double kLinePixelCost = 4;
constexpr double kWordCost = 2;

int64_t IntegerRoot(int64_t v) {
    if (v <= 0) return 0;
    auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (root * root > v) --root;
    while ((root + 1) * (root + 1) <= v) ++root;
    return root;
}

// cv::circle's pixels without subpixels: the rows t from the centre within
// the radius; filled, the span of half-width isqrt(r² - t²); outlined, the
// points of its octant steps (dx, dy), dx = isqrt(r² - dy²) while dx >= dy,
// mirrored: on row t the points at ±dx where t is a dy, and the run of
// those dy whose dx is t. The rows from `first` to `last` are taken, but
// those `rowWritten` tells written; `span(row, from, to)` takes the pixels.
template <class RowWritten, class Span>
void CircleRows(cv::Point center, int radius, bool solid, int first, int last, RowWritten&& rowWritten,
                Span&& span) {
    const int64_t r = radius, r2 = r * r;
    const int64_t octant = IntegerRoot(r2 / 2);
    // The half-width of the row t from the centre, and of the row beyond
    // it, each worked out once as the rows go towards the centre and away.
    const auto half = [r, r2](int64_t t) { return t > r ? int64_t{-1} : IntegerRoot(r2 - t * t); };
    int64_t held = -2, heldT = -1;
    const auto halfAt = [&](int64_t t) {
        if (t != heldT) held = half(t), heldT = t;
        return held;
    };
    for (int row = first; row <= last; ++row) {
        if (rowWritten(row)) continue;
        const int64_t t = std::abs(static_cast<int64_t>(row) - center.y);
        const int64_t width = halfAt(t);
        if (solid) {
            span(row, static_cast<int>(center.x - width), static_cast<int>(center.x + width));
            continue;
        }
        if (t <= octant) {
            span(row, static_cast<int>(center.x - width), static_cast<int>(center.x - width));
            span(row, static_cast<int>(center.x + width), static_cast<int>(center.x + width));
        }
        const int64_t beyond = row < center.y ? halfAt(t + 1) : half(t + 1);
        const int64_t high = std::min(octant, width), low = beyond + 1;
        if (row < center.y) heldT = t + 1, held = beyond;
        if (low > high) continue;
        span(row, static_cast<int>(center.x - high), static_cast<int>(center.x - low));
        span(row, static_cast<int>(center.x + low), static_cast<int>(center.x + high));
    }
}

void Circle(OnceRaster& raster, cv::Point center, int radius, bool solid) {
    const int first = std::max(center.y - radius, 0), last = std::min(center.y + radius, raster.Height() - 1);
    if (first > last || center.x - radius >= raster.Width() || center.x + radius < 0) return;
    if (raster.RowsWritten(first, last)) return;
    CircleRows(
        center, radius, solid, first, last, [&raster](int row) { return raster.RowWritten(row); },
        [&raster](int row, int from, int to) { raster.Span(row, from, to); });
}

// The line the painters draw from a to b: with `whole` (outlines), where
// it lies on the raster, the pixels of the whole line (WholeLinePixels);
// else (the edges of a filled outline, which cv::fillPoly draws with
// cv::line) cv::line's, cut at the raster's edge. Either way without
// cv::LineIterator's setting out, which cost more than the lines of a
// small tool.
void Line(OnceRaster& raster, cv::Point a, cv::Point b, bool whole) {
    const int width = raster.Width(), height = raster.Height();
    const auto outside = [width, height](cv::Point p) {
        return static_cast<unsigned>(p.x) >= static_cast<unsigned>(width) ||
               static_cast<unsigned>(p.y) >= static_cast<unsigned>(height);
    };
    if (!whole && (outside(a) || outside(b)) && !cv::clipLine(cv::Size(width, height), a, b)) return;
    WholeLinePixels(a, b, width, height, [&raster](int y, int x) { raster.Dot(y, x); });
}

// A place's pixel as the painters put it on an image whose top left pixel
// is `edge`: rounded down at or right of (below) it, toward it left of
// (above) it, where they cut the sums toward zero.
double RoundedFrom(double place, int edge) { return place >= edge ? std::floor(place) : std::ceil(place); }

// The pixels of CToolDatabase::PolygonPixels and of a circle's centre of
// CirclePixels (where it draws one), from the same sums, rounded as the
// painters round them on an image whose top left pixel is `edge`; with
// `lifted`, a place from the origin left of (above) it is put on the pixel
// right of (below) its own from the origin's whole pixel.
int PixelFrom(double place, double fromOrigin, double whole, int edge, const std::optional<int>& lifted) {
    if (lifted && fromOrigin < *lifted) return PixelCoordinate(whole + std::floor(fromOrigin) + 1);
    return PixelCoordinate(RoundedFrom(place, edge));
}

void PolygonPixelsFrom(const std::vector<cv::Point2f>& turned, cv::Point2f origin, cv::Point edge,
                       const std::optional<cv::Point>& lifted, std::vector<cv::Point>& pixels) {
    pixels.clear();
    const double wholeX = std::floor(static_cast<double>(origin.x)), wholeY = std::floor(static_cast<double>(origin.y));
    const std::optional<int> liftedX = lifted ? std::optional<int>(lifted->x) : std::nullopt;
    const std::optional<int> liftedY = lifted ? std::optional<int>(lifted->y) : std::nullopt;
    for (const cv::Point2f& p : turned)
        pixels.emplace_back(PixelFrom(p.x + origin.x, p.x, wholeX, edge.x, liftedX),
                            PixelFrom(-p.y + origin.y, -p.y, wholeY, edge.y, liftedY));
}

cv::Point CircleCentreFrom(cv::Point2f turnedCenter, cv::Point2f origin, cv::Point edge,
                           const std::optional<cv::Point>& lifted) {
    const double centerX = turnedCenter.x + origin.x + 0.5;
    const double centerY = -(turnedCenter.y + 0.5) + origin.y;
    const double wholeX = std::floor(static_cast<double>(origin.x)), wholeY = std::floor(static_cast<double>(origin.y));
    return {PixelFrom(centerX, turnedCenter.x + 0.5, wholeX, edge.x, lifted ? std::optional<int>(lifted->x) : std::nullopt),
            PixelFrom(centerY, -(turnedCenter.y + 0.5), wholeY, edge.y,
                      lifted ? std::optional<int>(lifted->y) : std::nullopt)};
}

// The lines of one closed outline, as cv::polylines draws them. A line
// between the ends of one drawn before has its pixels and is passed over
// (within the image however its ends are ordered; cut by the image's
// edges, with its ends in the same order): the points of a long outline
// at a small scale fall on few pixels, and the edges of a zigzag drawn
// large on few columns.
class OutlineLines {
public:
    void Start() { ++m_generation; }
    void Draw(OnceRaster& raster, cv::Point a, cv::Point b, bool whole) {
        const bool inside = static_cast<unsigned>(a.x) < static_cast<unsigned>(raster.Width()) &&
                            static_cast<unsigned>(a.y) < static_cast<unsigned>(raster.Height()) &&
                            static_cast<unsigned>(b.x) < static_cast<unsigned>(raster.Width()) &&
                            static_cast<unsigned>(b.y) < static_cast<unsigned>(raster.Height());
        if (inside && (b.x < a.x || (b.x == a.x && b.y < a.y))) std::swap(a, b);
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(a.x)) * 0x9E3779B97F4A7C15ull) ^
                             (static_cast<uint64_t>(static_cast<uint32_t>(a.y)) * 0xC2B2AE3D27D4EB4Full) ^
                             (static_cast<uint64_t>(static_cast<uint32_t>(b.x)) * 0x165667B19E3779F9ull) ^
                             (static_cast<uint64_t>(static_cast<uint32_t>(b.y)) * 0x27D4EB2F165667C5ull);
        Slot& slot = m_drawn[key >> 56];
        if (slot.generation == m_generation && slot.a == a && slot.b == b) return;
        slot = {a, b, m_generation};
        Line(raster, a, b, whole);
    }

private:
    struct Slot {
        cv::Point a, b;
        uint64_t generation = 0;  // of the outline that drew it
    };
    Slot m_drawn[256];
    uint64_t m_generation = 0;
};

constexpr int kShift = 16;  // cv::fillPoly's fixed point
constexpr int64_t kOne = int64_t{1} << kShift;

struct Edge {
    int y0, y1;   // the rows from y0 to before y1
    int64_t x;    // at y0, fixed point
    int64_t dx;   // a row
};

// An edge entering a row: where it crosses it, its step and the row it ends before.
struct Crossing {
    int64_t x;
    int64_t dx;
    int y1;
};

// The edges crossing the row at hand, in order of where they cross it:
// the crossing, its step a row and the row each ends before, each in an
// array of its own, so that a row's pass over thousands of them reads
// what it needs.
struct Crossings {
    std::vector<int64_t> x, dx;
    std::vector<int> end;
    // Merging and sorting.
    std::vector<int64_t> x2, dx2;
    std::vector<int> end2;
    std::vector<uint32_t> order;

    size_t Size() const { return x.size(); }
    void Clear() { x.clear(), dx.clear(), end.clear(); }
    void Move(size_t from, size_t to) { x[to] = x[from], dx[to] = dx[from], end[to] = end[from]; }
    void Resize(size_t n) { x.resize(n), dx.resize(n), end.resize(n); }
};

// Puts the crossings in order in time proportional to the crossings moved,
// or to n log n where they are many (an outline crossing itself often).
void SortCrossings(Crossings& c) {
    const size_t n = c.Size(), budget = 4 * n + 16;
    size_t moved = 0;
    for (size_t i = 1; i < n; ++i) {
        if (c.x[i - 1] <= c.x[i]) continue;
        const int64_t x = c.x[i], dx = c.dx[i];
        const int end = c.end[i];
        size_t j = i;
        for (; j > 0 && c.x[j - 1] > x; --j) c.Move(j - 1, j);
        c.x[j] = x, c.dx[j] = dx, c.end[j] = end;
        moved += i - j;
        if (moved <= budget) continue;
        c.order.resize(n);
        for (size_t k = 0; k < n; ++k) c.order[k] = static_cast<uint32_t>(k);
        std::sort(c.order.begin(), c.order.end(), [&c](uint32_t a, uint32_t b) { return c.x[a] < c.x[b]; });
        c.x2.resize(n), c.dx2.resize(n), c.end2.resize(n);
        for (size_t k = 0; k < n; ++k) c.x2[k] = c.x[c.order[k]], c.dx2[k] = c.dx[c.order[k]], c.end2[k] = c.end[c.order[k]];
        c.x.swap(c.x2), c.dx.swap(c.dx2), c.end.swap(c.end2);
        return;
    }
}

// Merges the edges entering a row, sorted by where they cross it, into
// the crossings in order.
void MergeEntering(Crossings& c, const std::vector<Crossing>& entering) {
    const size_t n = c.Size(), m = entering.size();
    c.x2.resize(n + m), c.dx2.resize(n + m), c.end2.resize(n + m);
    size_t i = 0, j = 0;
    for (size_t k = 0; k < n + m; ++k) {
        if (j == m || (i < n && (c.x[i] < entering[j].x || (c.x[i] == entering[j].x && c.dx[i] <= entering[j].dx)))) {
            c.x2[k] = c.x[i], c.dx2[k] = c.dx[i], c.end2[k] = c.end[i];
            ++i;
        } else {
            c.x2[k] = entering[j].x, c.dx2[k] = entering[j].dx, c.end2[k] = entering[j].y1;
            ++j;
        }
    }
    c.x.swap(c.x2), c.dx.swap(c.dx2), c.end.swap(c.end2);
}

// n / d rounded toward zero, as cv::fillPoly divides: in 32 bits where
// both fit (a 64-bit division costs several times more).
int64_t Quotient(int64_t n, int64_t d) {
    constexpr int64_t kFits = int64_t{1} << 31;
    if (n > -kFits && n < kFits && d > -kFits && d < kFits)
        return static_cast<int32_t>(n) / static_cast<int32_t>(d);
    return n / d;
}

// By the row each edge starts on: counted into the rows where they are
// few against the edges (a small outline of many), else sorted.
void SortByTop(std::vector<Edge>& edges) {
    int top = edges.front().y0, bottom = top;
    for (const Edge& e : edges) top = std::min(top, e.y0), bottom = std::max(bottom, e.y0);
    const size_t rows = static_cast<size_t>(int64_t{bottom} - top) + 1;
    if (rows > 4 * edges.size() + 64) {
        std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
        return;
    }
    thread_local std::vector<uint32_t> starts;
    thread_local std::vector<Edge> sorted;
    starts.assign(rows + 1, 0);
    for (const Edge& e : edges) ++starts[static_cast<size_t>(e.y0 - top) + 1];
    for (size_t r = 1; r <= rows; ++r) starts[r] += starts[r - 1];
    sorted.resize(edges.size());
    for (const Edge& e : edges) sorted[starts[static_cast<size_t>(e.y0 - top)]++] = e;
    edges.swap(sorted);
}

// The most words of a Patch.
constexpr int64_t kMostPatchWords = 4096;

// The pixels of one outline lying wholly within the raster and within a
// few words of it each way, gathered as bits on the raster's words and
// then written onto the raster a word at a time: a small tool painted at
// tens of thousands of hits costs then a few bits set for each of its line
// pixels and spans, not a look at the raster for each.
class Patch {
public:
    // Whether the box from `left`, `top` to `right`, `bottom` (within the
    // raster) is small enough for a patch.
    static bool Fits(int left, int top, int right, int bottom) {
        return int64_t{bottom - top + 1} * (right / 64 - left / 64 + 1) <= kMostPatchWords;
    }
    void Start(int left, int top, int right, int bottom) {
        m_top = top, m_rows = bottom - top + 1;
        m_firstWord = left / 64, m_words = right / 64 - m_firstWord + 1;
        m_bits.assign(static_cast<size_t>(m_rows) * static_cast<size_t>(m_words), 0);
    }
    // The pixels Line draws from a to b, both within the patch: those of a
    // row's word gathered before they are set, so that a line costs a
    // look at the patch a row or word it crosses rather than a pixel.
    void Line(cv::Point a, cv::Point b) {
        if (b.x < a.x) std::swap(a, b);
        const int rowStep = b.y < a.y ? -1 : 1;
        int along = b.x - a.x, across = std::abs(b.y - a.y);
        const bool steep = across > along;
        if (steep) std::swap(along, across);
        int error = along - 2 * across;
        int x = a.x, y = a.y;
        size_t at = Word(y, x / 64);
        uint64_t bits = 0;
        for (int i = 0;; ++i) {
            bits |= uint64_t{1} << (x % 64);
            if (i == along) break;
            const bool turn = error < 0;
            error += -2 * across + (turn ? 2 * along : 0);
            const int nextX = x + (steep ? (turn ? 1 : 0) : 1);
            const int nextY = y + (steep ? rowStep : (turn ? rowStep : 0));
            if (nextY != y || nextX / 64 != x / 64) {
                m_bits[at] |= bits;
                bits = 0;
                at = Word(nextY, nextX / 64);
            }
            x = nextX, y = nextY;
        }
        m_bits[at] |= bits;
    }
    void Span(int row, int from, int to) {
        from = std::max(from, m_firstWord * 64), to = std::min(to, (m_firstWord + m_words) * 64 - 1);
        for (int w = from / 64; w <= to / 64; ++w) {
            uint64_t want = ~uint64_t{0};
            if (w == from / 64) want &= ~uint64_t{0} << (from % 64);
            if (w == to / 64) want &= ~uint64_t{0} >> (63 - to % 64);
            m_bits[Word(row, w)] |= want;
        }
    }
    // The pixels from `from` to `to` of `row`, all within the patch.
    void SpanWithin(int row, int from, int to) {
        const auto first = static_cast<unsigned>(from) / 64, last = static_cast<unsigned>(to) / 64;
        uint64_t* bits = &m_bits[Word(row, static_cast<int>(first))];
        const uint64_t head = ~uint64_t{0} << (static_cast<unsigned>(from) % 64);
        const uint64_t tail = ~uint64_t{0} >> (63 - static_cast<unsigned>(to) % 64);
        if (first == last) {
            bits[0] |= head & tail;
            return;
        }
        bits[0] |= head;
        for (unsigned w = 1; w < last - first; ++w) bits[w] = ~uint64_t{0};
        bits[last - first] |= tail;
    }
    // cv::fillPoly's pixels of the closed outline through `points` (within
    // the patch), its edges' lines aside. A row's pixels lie between its
    // crossings by the edges taken in pairs from the left, each from the
    // left crossing rounded up to the right one rounded down: those whose
    // count of crossings at or left of them is odd, and those on a
    // crossing. So each crossing flips the pixels from it rightward, and
    // the crossings need no sorting.
    void Fill(const std::vector<cv::Point>& points) {
        m_flips.assign(m_bits.size(), 0);
        cv::Point p0 = points.back();
        for (const cv::Point& p1 : points) {
            if (p0.y != p1.y) {
                const int64_t x0 = int64_t{p0.x} << kShift, x1 = int64_t{p1.x} << kShift;
                const int64_t dx = Quotient(x1 - x0, int64_t{p1.y} - p0.y);
                const bool down = p0.y < p1.y;
                int64_t x = down ? x0 : x1;
                for (int y = down ? p0.y : p1.y, end = down ? p1.y : p0.y; y < end; ++y, x += dx) {
                    const auto column = static_cast<int>((x + kOne - 1) >> kShift);
                    const size_t word = Word(y, column / 64);
                    const uint64_t bit = uint64_t{1} << (column % 64);
                    m_flips[word] ^= bit;
                    if ((x & (kOne - 1)) == 0) m_bits[word] |= bit;
                }
            }
            p0 = p1;
        }
        for (int r = 0; r < m_rows; ++r) {
            uint64_t carry = 0;
            for (int w = 0; w < m_words; ++w) {
                const size_t at = static_cast<size_t>(r) * static_cast<size_t>(m_words) + static_cast<size_t>(w);
                uint64_t odd = m_flips[at];
                odd ^= odd << 1, odd ^= odd << 2, odd ^= odd << 4;
                odd ^= odd << 8, odd ^= odd << 16, odd ^= odd << 32;
                odd ^= carry;
                m_bits[at] |= odd;
                carry = odd >> 63 != 0 ? ~uint64_t{0} : 0;
            }
        }
    }
    void WriteTo(OnceRaster& raster) const {
        for (int r = 0; r < m_rows; ++r)
            raster.Words(m_top + r, m_firstWord, &m_bits[static_cast<size_t>(r) * static_cast<size_t>(m_words)],
                         m_words);
    }

private:
    size_t Word(int row, int word) const {
        return static_cast<size_t>(row - m_top) * static_cast<size_t>(m_words) +
               static_cast<size_t>(word - m_firstWord);
    }
    int m_top = 0, m_rows = 0, m_firstWord = 0, m_words = 0;
    std::vector<uint64_t> m_bits;
    std::vector<uint64_t> m_flips;  // Fill's crossings
};

// cv::fillPoly of one outline: its edges as lines, and between the edges
// that cross each row, taken in pairs from the left, the pixels from the
// left crossing rounded up to the right one rounded down, the crossings
// stepped from row to row in fixed point as cv::fillPoly steps them. The
// crossings are kept in order from row to row: the edges entering a row
// are sorted among themselves and merged in, and the order is mended only
// where stepping them to the next row finds two out of order (edges that
// cross), so that thousands of edges entering one row cost what sorting
// them does and a row costs one pass over its crossings.
// `drawLine` draws an edge's line.
template <class DrawLine>
void FilledPolygon(OnceRaster& raster, const std::vector<cv::Point>& points, std::vector<Edge>& edges,
                   Crossings& active, std::vector<Crossing>& entering, DrawLine&& drawLine) {
    edges.clear();
    const cv::Size size(raster.Width(), raster.Height());
    // The edges' lines are drawn after the rows' spans, which hold most of
    // their pixels: of one colour, the outline's pixels are the same either
    // way, and a line's pixel written already costs a look at its bit.
    const auto drawLines = [&points, &drawLine] {
        cv::Point a = points.back();
        for (const cv::Point& b : points) drawLine(a, b), a = b;
    };
    cv::Point p0 = points.back();
    for (const cv::Point& p1 : points) {
        const int64_t x0 = int64_t{p0.x} << kShift, x1 = int64_t{p1.x} << kShift;
        const int64_t y0c = p0.y, y1c = p1.y;
        if (p0.y != p1.y) {
            Edge edge;
            edge.dx = Quotient(x1 - x0, y1c - y0c);
            if (p0.y < p1.y)
                edge.y0 = p0.y, edge.y1 = p1.y, edge.x = x0 + (edge.y0 - y0c) * edge.dx;
            else
                edge.y0 = p1.y, edge.y1 = p0.y, edge.x = x1 + (edge.y0 - y1c) * edge.dx;
            edges.push_back(edge);
        }
        p0 = p1;
    }
    if (edges.size() < 2) {
        drawLines();
        return;
    }
    SortByTop(edges);
    const int top = std::max(edges.front().y0, 0);
    int bottom = 0;
    for (const Edge& edge : edges) bottom = std::max(bottom, edge.y1);
    bottom = std::min(bottom, size.height);
    active.Clear();
    size_t next = 0;
    int firstEnd = std::numeric_limits<int>::max();
    bool inOrder = true;
    for (int y = top; y < bottom; ++y) {
        if (firstEnd <= y) {
            firstEnd = std::numeric_limits<int>::max();
            size_t kept = 0;
            for (size_t i = 0; i < active.Size(); ++i) {
                if (active.end[i] <= y) continue;
                active.Move(i, kept++);
                firstEnd = std::min(firstEnd, active.end[i]);
            }
            active.Resize(kept);
        }
        if (!inOrder) SortCrossings(active);
        if (next < edges.size() && edges[next].y0 <= y) {
            entering.clear();
            for (; next < edges.size() && edges[next].y0 <= y; ++next) {
                const Edge& e = edges[next];
                if (e.y1 <= y) continue;
                entering.push_back({e.x + (y - e.y0) * e.dx, e.dx, e.y1});
                firstEnd = std::min(firstEnd, e.y1);
            }
            // Edges from one corner by their steps as well: stepped to the
            // next row they stay in order.
            std::sort(entering.begin(), entering.end(),
                      [](const Crossing& a, const Crossing& b) { return a.x < b.x || (a.x == b.x && a.dx < b.dx); });
            MergeEntering(active, entering);
        }
        // One pass: the row's spans, and the crossings stepped to the next
        // row, noting whether they stay in order.
        const size_t n = active.Size();
        raster.Count(n);
        int64_t* x = active.x.data();
        const int64_t* dx = active.dx.data();
        const bool draw = !raster.RowWritten(y);
        int64_t last = std::numeric_limits<int64_t>::min();
        bool ordered = true;
        // Spans that touch or overlap (edges on one column) are written as one.
        int64_t from = 0, to = -2;
        for (size_t i = 0; i + 1 < n; i += 2) {
            if (draw) {
                const int64_t left = std::max<int64_t>((x[i] + kOne - 1) >> kShift, 0);
                const int64_t right = std::min<int64_t>(x[i + 1] >> kShift, size.width - 1);
                if (left <= right) {
                    if (left > to + 1) {
                        if (to >= from) raster.Span(y, static_cast<int>(from), static_cast<int>(to));
                        from = left;
                    }
                    to = std::max(to, right);
                }
            }
            const int64_t a = x[i] + dx[i], b = x[i + 1] + dx[i + 1];
            ordered = ordered && last <= a && a <= b;
            x[i] = a, x[i + 1] = b;
            last = b;
        }
        if (to >= from) raster.Span(y, static_cast<int>(from), static_cast<int>(to));
        if (n % 2 != 0) {
            x[n - 1] += dx[n - 1];
            ordered = ordered && last <= x[n - 1];
        }
        inOrder = ordered;
    }
    drawLines();
}

// Sine and cosine of 0 < t < pi / 2 within a few units of the last place:
// their series to the terms below half a unit, each of t or of pi / 2 - t
// (worked out with pi / 2 to twice the precision), whichever is at most
// pi / 4.
struct SineCosine {
    double sine, cosine;
};
constexpr double Term(int n) {
    double factorial = 1;
    for (int k = 2; k <= n; ++k) factorial *= k;
    return 1 / factorial;
}
SineCosine SineCosineOf(double t) {
    constexpr double kHalfPiHigh = 1.5707963267948966192, kHalfPiLow = 6.123233995736766036e-17;
    constexpr double s3 = -Term(3), s5 = Term(5), s7 = -Term(7), s9 = Term(9), s11 = -Term(11), s13 = Term(13),
                     s15 = -Term(15), s17 = Term(17);
    constexpr double c4 = Term(4), c6 = -Term(6), c8 = Term(8), c10 = -Term(10), c12 = Term(12), c14 = -Term(14),
                     c16 = Term(16);
    const bool high = t > kHalfPiHigh / 2;
    const double x = high ? (kHalfPiHigh - t) + kHalfPiLow : t;
    // The series' terms summed in pairs, pairs of pairs and so on, so that
    // each sum waits on few before it.
    const double z = x * x, z2 = z * z, z4 = z2 * z2;
    const double sineSeries =
        (s3 + s5 * z) + z2 * (s7 + s9 * z) + z4 * ((s11 + s13 * z) + z2 * (s15 + s17 * z));
    const double cosineSeries = (c4 + c6 * z) + z2 * (c8 + c10 * z) + z4 * ((c12 + c14 * z) + z2 * c16);
    const double sine = x + x * z * sineSeries;
    const double cosine = 1 - 0.5 * z + z2 * cosineSeries;
    return high ? SineCosine{cosine, sine} : SineCosine{sine, cosine};
}

// The float nearest `product`, where every number within 2^-46 of it (as
// a share of it) rounds to the same: then the product of the same factors
// but a sine or cosine a few units of the last place apart rounds to it too.
std::optional<float> Settled(double product) {
    const double margin = std::fabs(product) * 0x1p-46;
    const auto nearest = static_cast<float>(product);
    if (static_cast<float>(product - margin) != nearest || static_cast<float>(product + margin) != nearest)
        return std::nullopt;
    return nearest;
}

// SettledPolarOffset, inline where a render turns every point of a tool
// at each hit.
[[gnu::always_inline]] inline cv::Point2f OffsetSettled(float angle, float distance) {
    // The quarter beyond its preceding axis and its sine and cosine's
    // places and signs, as CBasicGeo::PolarOffset takes them.
    int quarter = 0;
    if (angle > 0 && angle < 90) quarter = 0;
    else if (angle > 90 && angle < 180) quarter = 1;
    else if (angle > 180 && angle < 270) quarter = 2;
    else if (angle > 270 && angle < 360) quarter = 3;
    else return CBasicGeo::PolarOffset(angle, distance);
    const float beyond = angle - static_cast<float>(90 * quarter);
    const double t = beyond * geo::kPi / 180, d = distance;
    const SineCosine sc = SineCosineOf(t);
    double x = 0, y = 0;
    switch (quarter) {
    case 0: x = d * sc.cosine, y = d * sc.sine; break;
    case 1: x = -d * sc.sine, y = d * sc.cosine; break;
    case 2: x = -d * sc.cosine, y = -d * sc.sine; break;
    default: x = d * sc.sine, y = -d * sc.cosine; break;
    }
    const std::optional<float> fx = Settled(x), fy = Settled(y);
    if (!fx || !fy) return CBasicGeo::PolarOffset(angle, distance);
    return {*fx, *fy};
}

}  // namespace

cv::Point2f SettledPolarOffset(float angle, float distance) { return OffsetSettled(angle, distance); }

TurnStarts TurnStartsOf(const CToolDatabase& tool) {
    TurnStarts starts;
    const auto take = [&starts](float x, float y) {
        starts.distance.push_back(geo::Distance(0, 0, x, y));
        starts.direction.push_back(CMyPolygon::DirectionAngleYDown(0, 0, x, y));
    };
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        if (!outline->IsPolygon()) {
            take(outline->GetScaledCenterX(), outline->GetScaledCenterY());
            continue;
        }
        for (const cv::Point2f& p : outline->m_vecScaled) take(p.x, p.y);
    }
    return starts;
}

void PaintOutlinesOnce(const CToolDatabase& tool, const CToolDatabase::PaintStyle& style, cv::Point2f origin,
                       OnceRaster& raster, uint8_t circleMark, std::optional<float> angle, const TurnStarts* starts,
                       cv::Point shift, cv::Point edge, std::optional<cv::Point> lifted) {
    // Turned as RotatePolygons turns them (CMyPolygon::Rotate), with the
    // same float arithmetic, so that each point lands on the painter's pixel:
    // the point at `distance` in `direction` as RotatePointAbout turns it.
    const bool turn = angle && *angle >= 0 && *angle <= 360 && !(*angle == tool.GetDrawnAngle());
    const float by = turn ? *angle : 0.0f;
    const auto turnedFrom = [by](float distance, float direction) {
        float psi = direction + by;
        if (psi > 360) psi -= 360;
        if (!(psi >= 0 && psi <= 360)) return cv::Point2f(0.0f, 0.0f + distance);
        const cv::Point2f offset = OffsetSettled(psi, distance);
        return cv::Point2f(0.0f + offset.x, 0.0f - offset.y);
    };
    const auto turned = [by](cv::Point2f p) { return by == 0 ? p : CMyPolygon::RotatePointAbout(0, 0, p.x, p.y, by); };
    // Kept from call to call: a render paints a small tool thousands of times.
    thread_local std::vector<cv::Point2f> corners;
    thread_local std::vector<const CMyPolygon*> outlines;
    thread_local std::vector<cv::Point> points;
    thread_local std::vector<Edge> edges;
    thread_local Crossings active;
    thread_local OutlineLines lines;
    thread_local std::vector<Crossing> entering;
    thread_local std::vector<size_t> firstStart;
    thread_local Patch patch;
    outlines.clear();
    firstStart.clear();
    size_t count = 0;
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        outlines.push_back(tool.GetNextPolygon(pos));
        firstStart.push_back(count);
        count += outlines.back()->IsPolygon() ? outlines.back()->m_vecScaled.size() : 1;
    }
    if (starts && (starts->distance.size() != count || starts->direction.size() != count)) starts = nullptr;
    const bool fromStarts = turn && by != 0 && starts;
    cv::Point lastCenter;
    int lastRadius = -1;
    // Circles one after another in one colour, each wholly within the
    // raster, are gathered as bits in a patch and written onto the raster
    // together, a word of a row at a time: a plate of small round holes
    // costs a few bits set for each hole's rows, not a look at the raster
    // for each. Of one colour, they leave each pixel as painting them one
    // by one does.
    thread_local std::vector<std::pair<cv::Point, int>> gathered;
    thread_local std::vector<int> halves;
    thread_local int halvesOf = -1;
    gathered.clear();
    bool gatheredOdd = false;
    cv::Rect gatheredBox;
    const auto writeGathered = [&] {
        if (gathered.empty()) return;
        raster.SetColor(gatheredOdd ? style.odd : style.even, circleMark);
        if (gathered.size() == 1) {
            Circle(raster, gathered[0].first, gathered[0].second, style.solid);
        } else {
            patch.Start(gatheredBox.x, gatheredBox.y, gatheredBox.x + gatheredBox.width - 1,
                        gatheredBox.y + gatheredBox.height - 1);
            for (const auto& [center, radius] : gathered) {
                if (!style.solid) {
                    CircleRows(
                        center, radius, false, center.y - radius, center.y + radius, [](int) { return false; },
                        [](int row, int from, int to) { patch.Span(row, from, to); });
                    continue;
                }
                // The half-widths of a filled circle's rows, worked out once for its radius.
                if (radius != halvesOf) {
                    halves.resize(static_cast<size_t>(radius) + 1);
                    const int64_t r2 = int64_t{radius} * radius;
                    for (int64_t t = 0; t <= radius; ++t)
                        halves[static_cast<size_t>(t)] = static_cast<int>(IntegerRoot(r2 - t * t));
                    halvesOf = radius;
                }
                for (int row = center.y - radius; row <= center.y + radius; ++row) {
                    const int half = halves[static_cast<size_t>(std::abs(row - center.y))];
                    patch.SpanWithin(row, center.x - half, center.x + half);
                }
            }
            patch.WriteTo(raster);
        }
        gathered.clear();
    };
    for (auto it = outlines.rbegin(); it != outlines.rend() && !raster.AllWritten(); ++it) {
        const CMyPolygon& outline = **it;
        const bool odd = outline.GetNestingLevel() % 2 != 0;
        if (!outline.IsPolygon()) {
            const size_t first = firstStart[static_cast<size_t>(outlines.rend() - it - 1)];
            const cv::Point2f at =
                fromStarts ? turnedFrom(starts->distance[first], starts->direction[first])
                : turn     ? turned({outline.GetScaledCenterX(), outline.GetScaledCenterY()})
                           : cv::Point2f(outline.GetRotatedCenterX(), outline.GetRotatedCenterY());
            cv::Point center;
            int radius = 0;
            // A circle of the pixels of the one painted just before (rings
            // closer than a pixel) has none left to write.
            const bool drawn = CToolDatabase::CirclePixels(at, outline.GetScaledRadius(), origin, center, radius);
            if (drawn && (edge != cv::Point() || lifted)) center = CircleCentreFrom(at, origin, edge, lifted);
            if (drawn) center -= shift;
            const bool again = center == lastCenter && radius == lastRadius;
            lastCenter = center, lastRadius = radius;
            if (!drawn || again) continue;
            const bool inside = int64_t{center.x} - radius >= 0 && int64_t{center.y} - radius >= 0 &&
                                int64_t{center.x} + radius < raster.Width() &&
                                int64_t{center.y} + radius < raster.Height();
            if (inside) {
                const cv::Rect box(center.x - radius, center.y - radius, 2 * radius + 1, 2 * radius + 1);
                if (!gathered.empty() && gatheredOdd == odd) {
                    const int left = std::min(gatheredBox.x, box.x), top = std::min(gatheredBox.y, box.y);
                    const int right = std::max(gatheredBox.x + gatheredBox.width, box.x + box.width) - 1;
                    const int bottom = std::max(gatheredBox.y + gatheredBox.height, box.y + box.height) - 1;
                    if (Patch::Fits(left, top, right, bottom)) {
                        gatheredBox = cv::Rect(left, top, right - left + 1, bottom - top + 1);
                        gathered.emplace_back(center, radius);
                        continue;
                    }
                }
                if (Patch::Fits(box.x, box.y, box.x + box.width - 1, box.y + box.height - 1)) {
                    writeGathered();
                    gatheredBox = box;
                    gathered.emplace_back(center, radius);
                    gatheredOdd = odd;
                    continue;
                }
            }
            writeGathered();
            raster.SetColor(odd ? style.odd : style.even, circleMark);
            Circle(raster, center, radius, style.solid);
            continue;
        }
        writeGathered();
        raster.SetColor(odd ? style.odd : style.even, 0);
        lastRadius = -1;
        if (fromStarts) {
            corners.clear();
            const size_t first = firstStart[static_cast<size_t>(outlines.rend() - it - 1)];
            for (size_t i = 0; i < outline.m_vecScaled.size(); ++i)
                corners.push_back(turnedFrom(starts->distance[first + i], starts->direction[first + i]));
        } else if (turn) {
            corners.clear();
            for (const cv::Point2f& p : outline.m_vecScaled) corners.push_back(turned(p));
        }
        const std::vector<cv::Point2f>& at = turn ? corners : outline.m_vecRotated;
        if (at.empty()) continue;
        if (edge != cv::Point() || lifted)
            PolygonPixelsFrom(at, origin, edge, lifted, points);
        else
            CToolDatabase::PolygonPixels(at, origin, points);
        raster.Count(points.size());
        if (shift != cv::Point()) {
            for (cv::Point& p : points) p -= shift;
        }
        // Points on the pixel of the one before add an edge of no height
        // and a line of that pixel, which the lines beside draw already.
        points.erase(std::unique(points.begin(), points.end()), points.end());
        while (points.size() > 1 && points.back() == points.front()) points.pop_back();
        int top = points.front().y, bottom = top, left = points.front().x, right = left;
        for (const cv::Point& p : points) {
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            left = std::min(left, p.x), right = std::max(right, p.x);
        }
        if (raster.RowsWritten(top, bottom)) continue;
        if (left >= 0 && top >= 0 && right < raster.Width() && bottom < raster.Height() &&
            Patch::Fits(left, top, right, bottom)) {
            patch.Start(left, top, right, bottom);
            const auto drawLine = [](cv::Point a, cv::Point b) { patch.Line(a, b); };
            cv::Point p0 = points.back();
            for (const cv::Point& p1 : points) drawLine(p0, p1), p0 = p1;
            if (style.solid) patch.Fill(points);
            patch.WriteTo(raster);
            continue;
        }
        if (style.solid) {
            lines.Start();
            FilledPolygon(raster, points, edges, active, entering,
                          [&raster](cv::Point a, cv::Point b) { lines.Draw(raster, a, b, false); });
            continue;
        }
        lines.Start();
        cv::Point p0 = points.back();
        for (const cv::Point& p1 : points) {
            lines.Draw(raster, p0, p1, true);
            p0 = p1;
        }
    }
    writeGathered();
}

EdgeLines::EdgeLines(const CToolDatabase& tool) {
    std::vector<const CMyPolygon*> outlines;
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) outlines.push_back(tool.GetNextPolygon(pos));
    for (auto it = outlines.rbegin(); it != outlines.rend(); ++it) {
        const CMyPolygon& outline = **it;
        const bool odd = outline.GetNestingLevel() % 2 != 0;
        if (!outline.IsPolygon()) {
            m_outlines.push_back({static_cast<uint32_t>(m_items.size()), 1});
            m_items.push_back({odd, true, {outline.GetRotatedCenterX(), outline.GetRotatedCenterY()},
                               {outline.GetScaledRadius(), 0}});
            continue;
        }
        const std::vector<cv::Point2f>& points = outline.m_vecRotated;
        if (points.empty()) continue;
        m_outlines.push_back({static_cast<uint32_t>(m_items.size()), static_cast<uint32_t>(points.size())});
        cv::Point2f a = points.back();
        for (const cv::Point2f& b : points) m_items.push_back({odd, false, a, b}), a = b;
    }
    // Each item's bounds in the tool's frame, y down: a line's ends; a
    // circle's centre, a half pixel up and left where the painters put it,
    // and its radius rounded up. An item reaching beyond the pixel range
    // (a point there lies at its edge, off any raster) or not a number
    // meets every box.
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const size_t count = m_items.size();
    m_bounds.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Item& item = m_items[i];
        Bounds& b = m_bounds[i];
        if (item.circle) {
            const double reach = std::fabs(static_cast<double>(item.b.x)) + 1.5;
            b = {item.a.x - reach, -static_cast<double>(item.a.y) - reach, item.a.x + reach,
                 -static_cast<double>(item.a.y) + reach};
        } else {
            b = {std::min<double>(item.a.x, item.b.x), std::min<double>(-item.a.y, -item.b.y),
                 std::max<double>(item.a.x, item.b.x), std::max<double>(-item.a.y, -item.b.y)};
        }
        const auto within = [](double v) { return std::fabs(v) < 2.0 * kLargestPixelCoordinate; };
        if (!within(b.left) || !within(b.top) || !within(b.right) || !within(b.bottom))
            b = {-kInfinity, -kInfinity, kInfinity, kInfinity};
        else
            m_reach = std::max({m_reach, std::fabs(b.left), std::fabs(b.top), std::fabs(b.right), std::fabs(b.bottom)});
    }
    for (const Outline& outline : m_outlines) {
        Bounds all = m_bounds[outline.first];
        for (size_t i = outline.first + 1; i < size_t{outline.first} + outline.count; ++i) {
            const Bounds& b = m_bounds[i];
            all = {std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
                   std::max(all.bottom, b.bottom)};
        }
        m_outlineBounds.push_back(all);
    }
    // The bounds of each run of kRun items: an outline's lines one after
    // another lie side by side, so a run's bounds are not much larger than
    // its lines'.
    for (size_t first = 0; first < count; first += kRun) {
        Bounds run = m_bounds[first];
        for (size_t i = first + 1; i < std::min(first + kRun, count); ++i) {
            const Bounds& b = m_bounds[i];
            run = {std::min(run.left, b.left), std::min(run.top, b.top), std::max(run.right, b.right),
                   std::max(run.bottom, b.bottom)};
        }
        m_runs.push_back(run);
    }
}

std::optional<double> EdgeLines::Slack(cv::Point2f origin, double within) const {
    const double x = origin.x, y = origin.y;
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    // A pixel lies within a pixel of its place plus the origin, summed in
    // float: two, and the float's rounding there.
    return 2 + (std::fabs(x) + std::fabs(y) + m_reach + within) * 0x1p-20;
}

EdgeLines::Bounds EdgeLines::BoundsOf(size_t first, size_t last) const {
    const size_t run = first / kRun;
    if (first == run * kRun && last == std::min(first + kRun, m_items.size())) return m_runs[run];
    Bounds all = m_bounds[first];
    for (size_t i = first + 1; i < last; ++i) {
        const Bounds& b = m_bounds[i];
        all = {std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
               std::max(all.bottom, b.bottom)};
    }
    return all;
}

std::optional<EdgeLines::Bounds> EdgeLines::NearBox(cv::Point2f origin, const cv::Rect& box) const {
    const double x = origin.x, y = origin.y;
    const std::optional<double> slackOrNone =
        Slack(origin, std::abs(box.x) + std::abs(box.y) + static_cast<double>(box.width) + box.height);
    if (!slackOrNone) return std::nullopt;
    const double slack = *slackOrNone;
    return Bounds{box.x - x - slack, box.y - y - slack, box.x + box.width - 1 - x + slack,
                  box.y + box.height - 1 - y + slack};
}

bool EdgeLines::OutlineNear(size_t outline, cv::Point2f origin, const cv::Rect& box) const {
    if (box.empty()) return false;
    const std::optional<Bounds> near = NearBox(origin, box);
    if (!near) return true;
    const Bounds& b = m_outlineBounds[outline];
    return b.left <= near->right && b.right >= near->left && b.top <= near->bottom && b.bottom >= near->top;
}

void EdgeLines::Near(cv::Point2f origin, const cv::Rect& box, std::vector<uint32_t>& found) const {
    if (box.empty()) return;
    const std::optional<Bounds> nearBox = NearBox(origin, box);
    if (!nearBox) {
        for (size_t i = 0; i < m_items.size(); ++i) found.push_back(static_cast<uint32_t>(i));
        return;
    }
    const Bounds& near = *nearBox;
    const auto meets = [&near](const Bounds& b) {
        return b.left <= near.right && b.right >= near.left && b.top <= near.bottom && b.bottom >= near.top;
    };
    for (size_t run = 0; run < m_runs.size(); ++run) {
        if (!meets(m_runs[run])) continue;
        const size_t first = run * kRun, last = std::min(first + kRun, m_items.size());
        for (size_t i = first; i < last; ++i)
            if (meets(m_bounds[i])) found.push_back(static_cast<uint32_t>(i));
    }
}

namespace {

// Whether a box of pixels from `left` to `right`, `top` to `bottom` meets `r`.
bool BoxMeets(int left, int right, int top, int bottom, const cv::Rect& r) {
    return !r.empty() && left < r.x + r.width && right >= r.x && top < r.y + r.height && bottom >= r.y;
}

// The pixels of a tool's outlines filled that the painters put in the
// open boxes by the raster's edges (left and right columns, top and bottom
// rows), outline by outline from the last, each pixel written once: a
// polygon's spans on a row of the boxes from its edges crossing that row,
// sorted and taken in pairs as cv::fillPoly takes them; on a column, the
// rows whose count of crossings left of it is odd or which an edge crosses
// on it (the pixels of a row's spans), each edge adding the rows where it
// crosses left of the column: a run of its rows, its count flipped where
// the run starts and where it ends. The lines of its edges as cv::fillPoly
// draws them, cut at the raster's edges, where they pass through a box; a
// disk's rows within the boxes.
// The edges are taken a run of EdgeLines at a time, by its bounds: runs
// one after another that lie wholly left of a column flip the count where
// the first one's first corner lies and where the last one's last does
// (their edges' flips at the corners between cancel), and one wholly right
// of it or away from a row or box adds nothing there; only the edges of the runs that pass by a column, a row
// or a box are placed at the hit.
void FillNearEdges(const EdgeLines& lines, const CToolDatabase::PaintStyle& style, cv::Point2f origin,
                   OnceRaster& raster, const std::array<cv::Rect, 4>& open) {
    using whole_line::CeilDiv;
    using whole_line::FloorDiv;
    const int width = raster.Width(), height = raster.Height();
    const auto meetsOpen = [&open](int left, int right, int top, int bottom) {
        return std::any_of(open.begin(), open.end(),
                           [&](const cv::Rect& r) { return BoxMeets(left, right, top, bottom, r); });
    };
    const auto line = [&](cv::Point a, cv::Point b) {
        if (!meetsOpen(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y))) return;
        const auto outside = [width, height](cv::Point p) {
            return static_cast<unsigned>(p.x) >= static_cast<unsigned>(width) ||
                   static_cast<unsigned>(p.y) >= static_cast<unsigned>(height);
        };
        if ((outside(a) || outside(b)) && !cv::clipLine(cv::Size(width, height), a, b)) return;
        for (const cv::Rect& r : open) {
            if (!BoxMeets(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), r)) continue;
            const cv::Point by = r.tl();
            WholeLinePixels(a - by, b - by, r.width, r.height,
                            [&raster, &by](int y, int x) { raster.Dot(y + by.y, x + by.x); });
        }
    };
    // A place's pixel as CToolDatabase::PolygonPixels puts it.
    const auto pixel = [&origin](cv::Point2f p) {
        return cv::Point(PixelCoordinate(p.x + origin.x), PixelCoordinate(-p.y + origin.y));
    };
    // The rows of the top and bottom boxes, with their crossings, and the
    // columns of the left and right ones, with their flips.
    struct Row {
        int y;
        const cv::Rect* box;
        std::vector<int64_t> crossings;
    };
    struct Column {
        int x;
        int64_t top, bottom;  // the rows from top to before bottom
        bool inside;          // the count's oddness at the top row
        std::vector<int64_t> flips;
        // The runs one after another wholly left of the column so far: the
        // row of their first corner and the item ending at their last.
        bool chain;
        int64_t chainStart;
        size_t chainEnd;
    };
    thread_local std::vector<Row> rows;
    thread_local std::vector<Column> columns;
    size_t rowCount = 0, columnCount = 0;
    for (int k = 2; k < 4; ++k) {
        for (int y = open[k].y; y < open[k].y + open[k].height; ++y) {
            if (raster.RowWritten(y)) continue;
            if (rows.size() <= rowCount) rows.emplace_back();
            rows[rowCount].y = y, rows[rowCount].box = &open[k];
            ++rowCount;
        }
    }
    for (int k = 0; k < 2; ++k) {
        for (int x = open[k].x; x < open[k].x + open[k].width; ++x) {
            if (columns.size() <= columnCount) columns.emplace_back();
            Column& c = columns[columnCount++];
            c.x = x, c.top = open[k].y, c.bottom = int64_t{open[k].y} + open[k].height;
        }
    }
    const auto flip = [](Column& c, int64_t row) {
        if (row <= c.top)
            c.inside = !c.inside;
        else if (row < c.bottom)
            c.flips.push_back(row);
    };
    // An edge's rows crossing left of a column flip its count where they
    // start and end; its rows crossing on it are written.
    const auto crossColumn = [&](const Edge& e, Column& c) {
        if (e.y1 <= c.top || e.y0 >= c.bottom) return;
        const int64_t at = int64_t{c.x} << kShift;
        const int64_t last = e.x + (int64_t{e.y1} - 1 - e.y0) * e.dx;
        const int64_t least = std::min(e.x, last), most = std::max(e.x, last);
        if (least > at) return;
        // All of an upright edge's rows cross on the column, else one
        // where the step comes out whole.
        if (e.dx == 0) {
            for (int64_t row = std::max<int64_t>(e.y0, c.top); row < std::min<int64_t>(e.y1, c.bottom); ++row)
                raster.Dot(static_cast<int>(row), c.x);
        } else if (most >= at && (at - e.x) % e.dx == 0) {
            const int64_t row = e.y0 + (at - e.x) / e.dx;
            if (row >= c.top && row < c.bottom) raster.Dot(static_cast<int>(row), c.x);
        }
        if (least == at) return;
        int64_t from = e.y0, to = e.y1;
        if (most >= at) {
            if (e.dx > 0)
                to = e.y0 + CeilDiv(at - e.x, e.dx);
            else
                from = e.y0 + FloorDiv(e.x - at, -e.dx) + 1;
        }
        flip(c, from), flip(c, to);
    };
    const std::optional<double> slack = lines.Slack(origin, static_cast<double>(width) + height);
    const double ox = origin.x, oy = origin.y;
    const std::vector<EdgeLines::Item>& items = lines.Items();
    const std::vector<EdgeLines::Outline>& outlines = lines.Outlines();
    // Whether the run at hand passes by each column.
    thread_local std::vector<uint8_t> passes;
    for (size_t o = 0; o < outlines.size(); ++o) {
        if (std::none_of(open.begin(), open.end(),
                         [&](const cv::Rect& r) { return lines.OutlineNear(o, origin, r); }))
            continue;
        const EdgeLines::Outline& outline = outlines[o];
        const EdgeLines::Item& head = items[outline.first];
        raster.SetColor(head.odd ? style.odd : style.even);
        if (head.circle) {
            cv::Point center;
            int radius = 0;
            if (!CToolDatabase::CirclePixels(head.a, head.b.x, origin, center, radius)) continue;
            const int first = std::max(center.y - radius, 0), last = std::min(center.y + radius, height - 1);
            if (first > last || !meetsOpen(center.x - radius, center.x + radius, first, last)) continue;
            CircleRows(
                center, radius, true, first, last, [&raster](int row) { return raster.RowWritten(row); },
                [&](int row, int from, int to) {
                    for (const cv::Rect& r : open)
                        if (row >= r.y && row < r.y + r.height)
                            raster.Span(row, std::max(from, r.x), std::min(to, r.x + r.width - 1));
                });
            continue;
        }
        for (size_t r = 0; r < rowCount; ++r) rows[r].crossings.clear();
        for (size_t c = 0; c < columnCount; ++c)
            columns[c].flips.clear(), columns[c].inside = false, columns[c].chain = false;
        // The runs one after another wholly left of a column flip its count
        // at the first one's first corner and the last one's last only.
        const auto endChain = [&](Column& column) {
            if (!column.chain) return;
            flip(column, column.chainStart), flip(column, pixel(items[column.chainEnd].b).y);
            column.chain = false;
        };
        passes.assign(columnCount, 0);
        const size_t end = size_t{outline.first} + outline.count;
        for (size_t first = outline.first; first < end;) {
            const size_t last = std::min((first / EdgeLines::kRun + 1) * EdgeLines::kRun, end);
            // What the run's pixels may reach; all where the origin is no number.
            double left = -INFINITY, right = INFINITY, top = -INFINITY, bottom = INFINITY;
            if (slack) {
                const EdgeLines::Bounds b = lines.BoundsOf(first, last);
                left = b.left + ox - *slack, right = b.right + ox + *slack;
                top = b.top + oy - *slack, bottom = b.bottom + oy + *slack;
            }
            bool any = std::any_of(open.begin(), open.end(), [&](const cv::Rect& r) {
                return !r.empty() && left < r.x + r.width && right >= r.x && top < r.y + r.height &&
                       bottom >= r.y;
            });
            const bool drawLines = any;
            for (size_t r = 0; r < rowCount; ++r) any = any || (top <= rows[r].y && rows[r].y <= bottom);
            for (size_t c = 0; c < columnCount; ++c) {
                Column& column = columns[c];
                passes[c] = 0;
                if (right < column.x) {
                    if (!column.chain) column.chain = true, column.chainStart = pixel(items[first].a).y;
                    column.chainEnd = last - 1;
                    continue;
                }
                endChain(column);
                if (left <= column.x) {
                    passes[c] = 1;
                    any = true;
                }
            }
            if (any) {
                for (size_t i = first; i < last; ++i) {
                    const cv::Point p0 = pixel(items[i].a), p1 = pixel(items[i].b);
                    if (drawLines) line(p0, p1);
                    if (p0.y == p1.y) continue;
                    // The edge as cv::fillPoly steps it (FilledPolygon).
                    const int64_t x0 = int64_t{p0.x} << kShift, x1 = int64_t{p1.x} << kShift;
                    Edge e;
                    e.dx = Quotient(x1 - x0, int64_t{p1.y} - p0.y);
                    if (p0.y < p1.y)
                        e.y0 = p0.y, e.y1 = p1.y, e.x = x0;
                    else
                        e.y0 = p1.y, e.y1 = p0.y, e.x = x1;
                    for (size_t r = 0; r < rowCount; ++r) {
                        Row& row = rows[r];
                        if (e.y0 <= row.y && row.y < e.y1) row.crossings.push_back(e.x + (row.y - e.y0) * e.dx);
                    }
                    for (size_t c = 0; c < columnCount; ++c)
                        if (passes[c]) crossColumn(e, columns[c]);
                }
            }
            first = last;
        }
        for (size_t c = 0; c < columnCount; ++c) endChain(columns[c]);
        raster.Count(outline.count);
        for (size_t r = 0; r < rowCount; ++r) {
            Row& row = rows[r];
            std::sort(row.crossings.begin(), row.crossings.end());
            for (size_t i = 0; i + 1 < row.crossings.size(); i += 2) {
                const int64_t from = std::max<int64_t>((row.crossings[i] + kOne - 1) >> kShift, row.box->x);
                const int64_t to = std::min<int64_t>(row.crossings[i + 1] >> kShift, row.box->x + row.box->width - 1);
                if (from <= to) raster.Span(row.y, static_cast<int>(from), static_cast<int>(to));
            }
        }
        for (size_t c = 0; c < columnCount; ++c) {
            Column& column = columns[c];
            std::sort(column.flips.begin(), column.flips.end());
            int64_t from = column.top;
            const auto write = [&](int64_t to) {
                if (!column.inside) return;
                for (int64_t row = from; row < to; ++row) raster.Dot(static_cast<int>(row), column.x);
            };
            for (const int64_t row : column.flips) write(row), from = row, column.inside = !column.inside;
            write(column.bottom);
        }
    }
}

}  // namespace

void PaintOutlinesNearEdges(const CToolDatabase& tool, const CToolDatabase::PaintStyle& style, cv::Point2f origin,
                            OnceRaster& raster, int band, const EdgeLines* lines) {
    const int width = raster.Width(), height = raster.Height();
    const int wide = std::min(band, width), high = std::min(band, height);
    // Of each band along an edge (left, right, top, bottom), the box of its
    // pixels not written yet, where the hit's lines are drawn: the hits on
    // one another of a tool of lines closer than a pixel write most of
    // them, and a line whose box misses it has nothing left to write.
    std::array<cv::Rect, 4> open;
    const auto columnsOpen = [&](int from) {
        int first = height, last = -1;
        for (int row = 0; row < height; ++row) {
            if (raster.RowWritten(row)) continue;
            for (int column = from; column < from + wide; ++column) {
                if (raster.Written(column, row)) continue;
                first = std::min(first, row), last = row;
                break;
            }
        }
        return last < 0 ? cv::Rect() : cv::Rect(from, first, wide, last - first + 1);
    };
    const auto rowsOpen = [&](int from) {
        int first = width, last = -1;
        for (int row = from; row < from + high; ++row) {
            if (raster.RowWritten(row)) continue;
            const uint64_t* bits = raster.RowBits(row);
            for (int word = 0; word * 64 < width; ++word) {
                const int count = std::min(64, width - word * 64);
                const uint64_t unwritten = ~bits[word] & (~uint64_t{0} >> (64 - count));
                if (unwritten == 0) continue;
                first = std::min(first, word * 64 + std::countr_zero(unwritten));
                last = std::max(last, word * 64 + 63 - std::countl_zero(unwritten));
            }
        }
        return last < 0 ? cv::Rect() : cv::Rect(first, from, last - first + 1, high);
    };
    open = {columnsOpen(0), columnsOpen(width - wide), rowsOpen(0), rowsOpen(height - high)};
    if (std::all_of(open.begin(), open.end(), [](const cv::Rect& r) { return r.empty(); })) return;
    if (style.solid) {
        if (lines) {
            FillNearEdges(*lines, style, origin, raster, open);
            return;
        }
        FillNearEdges(EdgeLines(tool), style, origin, raster, open);
        return;
    }
    // A circle, where its box meets an open box.
    const auto circle = [&](cv::Point2f centre, float radiusAsScaled) {
        cv::Point center;
        int radius = 0;
        if (CToolDatabase::CirclePixels(centre, radiusAsScaled, origin, center, radius) &&
            std::any_of(open.begin(), open.end(), [&](const cv::Rect& r) {
                return BoxMeets(center.x - radius, center.x + radius, center.y - radius, center.y + radius, r);
            }))
            Circle(raster, center, radius, false);
    };
    // A line's pixels in each open box its box meets: the pixels of the
    // whole line there (WholeLinePixels, which lie within the box of its
    // ends), as the painters put them wherever the image cuts it.
    const auto line = [&](cv::Point a, cv::Point b) {
        const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
        for (const cv::Rect& r : open) {
            if (!BoxMeets(left, right, top, bottom, r)) continue;
            const cv::Point by = r.tl();
            WholeLinePixels(a - by, b - by, r.width, r.height,
                            [&raster, &by](int y, int x) { raster.Dot(y + by.y, x + by.x); });
        }
    };
    if (lines) {
        // The items whose bounds come near an open box, in the order drawn,
        // each drawn as below.
        thread_local std::vector<uint32_t> found;
        found.clear();
        for (const cv::Rect& r : open) lines->Near(origin, r, found);
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        // A place's pixel as CToolDatabase::PolygonPixels puts it.
        const auto pixel = [&origin](cv::Point2f p) {
            return cv::Point(PixelCoordinate(p.x + origin.x), PixelCoordinate(-p.y + origin.y));
        };
        for (const uint32_t i : found) {
            const EdgeLines::Item& item = lines->Items()[i];
            raster.SetColor(item.odd ? style.odd : style.even);
            if (item.circle)
                circle(item.a, item.b.x);
            else
                line(pixel(item.a), pixel(item.b));
        }
        return;
    }
    thread_local std::vector<const CMyPolygon*> outlines;
    thread_local std::vector<cv::Point> points;
    outlines.clear();
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) outlines.push_back(tool.GetNextPolygon(pos));
    // The outlines from the last to the first, as PaintOutlinesOnce takes them.
    for (auto it = outlines.rbegin(); it != outlines.rend(); ++it) {
        const CMyPolygon& outline = **it;
        raster.SetColor(outline.GetNestingLevel() % 2 != 0 ? style.odd : style.even);
        if (!outline.IsPolygon()) {
            circle({outline.GetRotatedCenterX(), outline.GetRotatedCenterY()}, outline.GetScaledRadius());
            continue;
        }
        if (outline.m_vecRotated.empty()) continue;
        CToolDatabase::PolygonPixels(outline.m_vecRotated, origin, points);
        cv::Point a = points.back();
        for (const cv::Point& b : points) {
            line(a, b);
            a = b;
        }
    }
}

double PaintOutlinesOnceCost(const CToolDatabase& tool, bool solid, cv::Size size) {
    const double rows = size.height, area = static_cast<double>(size.area()), reach = size.width + size.height;
    double cost = 0;
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        cost += kOutlineCost;
        if (!outline->IsPolygon()) {
            const double r = std::fabs(static_cast<double>(outline->GetScaledRadius())) + 1;
            cost += (solid ? kDiskRowCost : kCircleRowCost) * std::min(2 * r, rows);
            if (solid) cost += kWordCost * std::min(4 * r * r, area) / 64;
            continue;
        }
        const std::vector<cv::Point2f>& points = outline->m_vecRotated;
        if (points.empty()) continue;
        float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
        double line = 0, crossings = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const cv::Point2f& a = points[i];
            const cv::Point2f& b = points[(i + 1) % points.size()];
            const double dx = std::fabs(static_cast<double>(b.x) - a.x), dy = std::fabs(static_cast<double>(b.y) - a.y);
            line += std::min(std::max(dx, dy) + 1, reach);
            crossings += std::min(dy, rows);
            minX = std::min(minX, a.x), maxX = std::max(maxX, a.x), minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
        }
        cost += kPointCost * static_cast<double>(points.size()) + kLinePixelCost * line;
        if (solid) {
            const double height = std::min(static_cast<double>(maxY) - minY + 1, rows);
            const double width = std::min(static_cast<double>(maxX) - minX + 1, static_cast<double>(size.width));
            const double edges = static_cast<double>(points.size());
            // An outline of a patch's size is filled without sorting its edges.
            const bool patch = height * (width / 64 + 2) <= static_cast<double>(kMostPatchWords);
            cost += kRowCost * height + kCrossingCost * crossings +
                    (patch ? 0 : kSortCost * edges * std::log2(edges + 1)) + kWordCost * height * (width / 64 + 1);
        }
    }
    return cost;
}
