#include "PreviewRaster.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

namespace {

constexpr int kBlock = 8;   // pixels along each side of a block
constexpr int kRegion = 32;  // pixels along each side of a region, 4 x 4 blocks
constexpr int kBlocksAlongRegion = kRegion / kBlock;
constexpr uint8_t kFull = 255;
constexpr double kPi = std::numbers::pi;
// An ellipse is drawn as pieces whose middles lie within this of it (pixels).
constexpr double kCurveTolerance = 0.05;
constexpr int kMostCurvePieces = 2048;
// A pixel touched this often without a change is done: each stroke covers
// too little of it to add to its colour (under the preview's pen, less than
// a twelfth near full, less than a five hundredth when untouched).
constexpr uint8_t kMostIdleTouches = 64;

double Clamped(double v) { return std::clamp(v, 0.0, 1.0); }

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The pieces that a curve of `radius` pixels turned through `radians` is drawn in.
int CurvePieces(double radius, double radians) {
    if (!(radius > kCurveTolerance)) return 1;
    const double step = 2 * std::acos(1 - kCurveTolerance / radius);
    return static_cast<int>(std::clamp(std::ceil(std::fabs(radians) / step), 1.0, static_cast<double>(kMostCurvePieces)));
}

int Floor(double v) { return static_cast<int>(std::floor(std::clamp(v, -1e9, 1e9))); }

// The same for a value within -1e9 to 1e9, and its ceiling (no call of the
// library's floor: the preview's lines of pixels take them by the million).
int FloorWithin(double v) {
    const int truncated = static_cast<int>(v);
    return truncated > v ? truncated - 1 : truncated;
}
int CeilWithin(double v) {
    const int truncated = static_cast<int>(v);
    return truncated < v ? truncated + 1 : truncated;
}

// Narrows the open interval (low, high) of steps t to those where base + t
// * step lies strictly between min and max (perStep is 1 / step); empties
// it where step is 0 and base does not.
void Clip(double base, double step, double perStep, double min, double max, double& low, double& high) {
    if (step == 0) {
        if (!(base > min && base < max)) high = low - 1;
        return;
    }
    const double t0 = (min - base) * perStep, t1 = (max - base) * perStep;
    low = std::max(low, std::min(t0, t1));
    high = std::min(high, std::max(t0, t1));
}

// Whether the bits from `from` to `to` of the words are all set.
inline bool AllSet(const uint64_t* words, int from, int to) {
    if (from / 64 == to / 64) {
        const uint64_t need = (~uint64_t{0} << (from % 64)) & (~uint64_t{0} >> (63 - to % 64));
        return (words[from / 64] & need) == need;
    }
    for (int w = from / 64; w <= to / 64; ++w) {
        uint64_t need = ~uint64_t{0};
        if (w == from / 64) need &= ~uint64_t{0} << (from % 64);
        if (w == to / 64) need &= ~uint64_t{0} >> (63 - to % 64);
        if ((words[w] & need) != need) return false;
    }
    return true;
}

}  // namespace

PreviewRaster::PreviewRaster(int width, int height)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_blockColumns((m_width + kBlock - 1) / kBlock),
      m_level(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0),
      m_done(m_level.size(), 0),
      m_idleTouches(m_level.size(), 0),
      m_rowWords((m_width + 63) / 64),
      m_columnWords((m_height + 63) / 64),
      m_doneInRow(static_cast<size_t>(m_height) * static_cast<size_t>(m_rowWords), 0),
      m_doneInColumn(static_cast<size_t>(m_width) * static_cast<size_t>(m_columnWords), 0),
      m_doneInDiagonal(static_cast<size_t>(std::max(m_width + m_height - 1, 0)) * static_cast<size_t>(m_columnWords), 0),
      m_doneInAntidiagonal(m_doneInDiagonal.size(), 0),
      m_coverage(m_level.size(), 0.0f) {
    const int blockRows = (m_height + kBlock - 1) / kBlock;
    m_fullInBlock.assign(static_cast<size_t>(m_blockColumns) * static_cast<size_t>(blockRows), 0);
    m_blockPixels.assign(m_fullInBlock.size(), 0);
    m_regionColumns = (m_width + kRegion - 1) / kRegion;
    const int regionRows = (m_height + kRegion - 1) / kRegion;
    m_fullInRegion.assign(static_cast<size_t>(m_regionColumns) * static_cast<size_t>(regionRows), 0);
    m_regionBlocks.assign(m_fullInRegion.size(), 0);
    for (int by = 0; by < blockRows; ++by) {
        for (int bx = 0; bx < m_blockColumns; ++bx) {
            m_blockPixels[static_cast<size_t>(by * m_blockColumns + bx)] = static_cast<uint8_t>(
                (std::min(m_width, (bx + 1) * kBlock) - bx * kBlock) * (std::min(m_height, (by + 1) * kBlock) - by * kBlock));
            ++m_regionBlocks[static_cast<size_t>((by / kBlocksAlongRegion) * m_regionColumns + bx / kBlocksAlongRegion)];
        }
    }
}

void PreviewRaster::SetPen(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, float width) {
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_alpha = alpha / 255.0;
    m_fullLevel = static_cast<uint8_t>(std::max(1L, std::lround(m_alpha * kFull)));
    // A pen of no width is one pixel wide, as a painter's is.
    m_halfWidth = std::max(static_cast<double>(width), 1.0) / 2;
}

void PreviewRaster::TranslateTransform(float dx, float dy) {
    m_transform[2] += m_transform[0] * dx + m_transform[1] * dy;
    m_transform[5] += m_transform[3] * dx + m_transform[4] * dy;
}

void PreviewRaster::RotateTransform(float degrees) {
    if (degrees == 0) return;
    const double r = degrees * kPi / 180;
    const double c = std::cos(r), s = std::sin(r);
    const double m0 = m_transform[0], m1 = m_transform[1], m3 = m_transform[3], m4 = m_transform[4];
    m_transform[0] = m0 * c + m1 * s;
    m_transform[1] = -m0 * s + m1 * c;
    m_transform[3] = m3 * c + m4 * s;
    m_transform[4] = -m3 * s + m4 * c;
    m_turn += r;
}

PreviewRaster::Point PreviewRaster::Transformed(double x, double y) const {
    return {m_transform[0] * x + m_transform[1] * y + m_transform[2], m_transform[3] * x + m_transform[4] * y + m_transform[5]};
}

// A single segment covers each pixel once: each is blended at once.
void PreviewRaster::DrawLine(float x1, float y1, float x2, float y2) {
    m_blendAtOnce = true;
    CoverSegment(Transformed(x1, y1), Transformed(x2, y2), true, true);
    m_blendAtOnce = false;
}

// An ellipse or arc of no size draws nothing, as a painter's does.
void PreviewRaster::DrawEllipse(float x, float y, float width, float height) {
    if (!(width > 0 && height > 0)) return;
    const double rx = width / 2.0, ry = height / 2.0;
    if (rx == ry)
        CoverArc({Transformed(x + rx, y + ry), rx, 0, 2 * kPi});
    else
        StrokeCurve(x + rx, y + ry, rx, ry, 0, 2 * kPi, false);
    Blend();
}

void PreviewRaster::DrawArc(int x, int y, int width, int height, float startAngle, float sweepAngle) {
    if (width <= 0 || height <= 0 || !std::isfinite(startAngle) || !std::isfinite(sweepAngle)) return;
    const double rx = width / 2.0, ry = height / 2.0;
    const double start = startAngle * kPi / 180, sweep = sweepAngle * kPi / 180;
    if (rx == ry)
        CoverArc({Transformed(x + rx, y + ry), rx, start + m_turn, sweep});
    else
        StrokeCurve(x + rx, y + ry, rx, ry, start, sweep, true);
    Blend();
}

// Pieces of the curve, joined round; the ends of an arc square.
void PreviewRaster::StrokeCurve(double cx, double cy, double rx, double ry, double start, double sweep,
                                bool squareEnds) {
    const int pieces = CurvePieces(std::max(rx, ry), sweep);
    m_curve.clear();
    for (int k = 0; k <= pieces; ++k) {
        const double t = start + sweep * k / pieces;
        m_curve.push_back(Transformed(cx + rx * std::cos(t), cy + ry * std::sin(t)));
    }
    for (int k = 0; k < pieces; ++k)
        CoverSegment(m_curve[static_cast<size_t>(k)], m_curve[static_cast<size_t>(k) + 1], squareEnds && k == 0,
                     squareEnds && k + 1 == pieces);
}

// True when every block (or region) that holds a pixel of the columns and
// rows given, within the picture, is full.
bool PreviewRaster::FullBlocks(int firstColumn, int lastColumn, int firstRow, int lastRow, bool regions) {
    firstColumn = std::max(firstColumn, 0);
    firstRow = std::max(firstRow, 0);
    lastColumn = std::min(lastColumn, m_width - 1);
    lastRow = std::min(lastRow, m_height - 1);
    const int side = regions ? kRegion : kBlock, columns = regions ? m_regionColumns : m_blockColumns;
    const std::vector<uint8_t>& full = regions ? m_fullInRegion : m_fullInBlock;
    const std::vector<uint8_t>& all = regions ? m_regionBlocks : m_blockPixels;
    for (int by = firstRow / side; by <= lastRow / side && firstColumn <= lastColumn; ++by) {
        for (int bx = firstColumn / side; bx <= lastColumn / side; ++bx) {
            ++m_work;
            const size_t b = static_cast<size_t>(by * columns + bx);
            if (full[b] != all[b]) return false;
        }
    }
    return true;
}

// The pixels whose centres lie within half the pen's width and half a pixel
// of the segment are covered: by as much of them as lies within the stroke,
// taken across the stroke and, beyond a square end, along it; about a round
// end, by the distance from the end. A segment whose pixels are all done
// is passed over whole (SegmentDone); otherwise it is walked along its
// longer axis in runs of a block, a run in full blocks (or regions) passed
// over, and of the others only the lines of pixels across it that are not
// done are drawn.
void PreviewRaster::CoverSegment(Point a, Point b, bool squareStart, bool squareEnd) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    const double reach = m_halfWidth + 0.5;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!std::isfinite(length)) return;
    const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
    // Along the major axis u, across it v.
    const bool alongRows = std::fabs(b.y - a.y) > std::fabs(b.x - a.x);
    const double au = alongRows ? a.y : a.x, av = alongRows ? a.x : a.y;
    const double bu = alongRows ? b.y : b.x, bv = alongRows ? b.x : b.y;
    const int majorSize = alongRows ? m_height : m_width, minorSize = alongRows ? m_width : m_height;
    // How far the stroke reaches beyond the segment along either axis.
    const double margin = reach + m_halfWidth;
    const double slope = bu == au ? 0 : (bv - av) / (bu - au);
    const double uLow = std::min(au, bu), uHigh = std::max(au, bu);
    const auto vAt = [&](double u) { return av + (std::clamp(u, uLow, uHigh) - au) * slope; };
    const auto evaluate = [&](int column, int row) {
        ++m_work;
        if (m_done[static_cast<size_t>(row * m_width + column)]) return;
        const double rx = column + 0.5 - a.x, ry = row + 0.5 - a.y;
        const double s = rx * ux + ry * uy, p = std::fabs(rx * uy - ry * ux);
        if (s >= 0 && s <= length) {
            Cover(column, row, reach - p);
            return;
        }
        const double beyond = s < 0 ? -s : s - length;
        if (s < 0 ? squareStart : squareEnd)
            Cover(column, row, std::min(reach - p, 1.0) * Clamped(reach - beyond));
        else
            Cover(column, row, reach - std::sqrt(beyond * beyond + p * p));
    };
    const int first = std::max(0, Floor(std::min(au, bu) - margin));
    const int last = std::min(majorSize - 1, Floor(std::max(au, bu) + margin));
    // Checked whole first where that looks at no more lines of pixels than
    // it is drawn along.
    if (SegmentDone(a, b, reach, last - first + 1)) return;
    // Within the segment's length a pixel is covered when its centre lies
    // within this of the line, across the major axis.
    const double within = reach * std::sqrt(1 + slope * slope);
    // Whether the stroke's pixels from runStart to runEnd lie in full blocks (or regions).
    const auto full = [&](int runStart, int runEnd, bool regions) {
        const double v0 = vAt(runStart + 0.5 - margin), v1 = vAt(runEnd + 0.5 + margin);
        const int low = Floor(std::min(v0, v1) - margin), high = Floor(std::max(v0, v1) + margin);
        return alongRows ? FullBlocks(low, high, runStart, runEnd, regions)
                         : FullBlocks(runStart, runEnd, low, high, regions);
    };
    // Away from the ends a line of pixels across the major axis is covered
    // where the centres lie within `within` of the line (those from `from`
    // to `to`); near them the cap's pixels are looked at too.
    const int interiorFirst = std::max(first, -Floor(-(uLow + margin - 0.5)));
    const int interiorLast = std::min(last, Floor(uHigh - margin - 0.5));
    const auto coveredAt = [&](int u) {
        const double v = std::clamp(av + (u + 0.5 - au) * slope, -1e9, 1e9);
        return std::pair<int, int>{std::max(0, FloorWithin(v - within + 0.5)),
                                   std::min(minorSize - 1, CeilWithin(v + within - 0.5) - 1)};
    };
    // Near the ends, the pixels whose centres lie within `reach` of the
    // segment's line and of its ends pushed out by `reach` along it (the
    // stroke covers no other, whatever its ends), a hair wider.
    const double minorStepAlong = alongRows ? ux : uy, minorStepAcross = alongRows ? uy : -ux;
    const double perStepAlong = minorStepAlong != 0 ? 1 / minorStepAlong : 0;
    const double perStepAcross = minorStepAcross != 0 ? 1 / minorStepAcross : 0;
    const auto capRange = [&](int u) {
        const double rx = (alongRows ? 0.5 : u + 0.5) - a.x, ry = (alongRows ? u + 0.5 : 0.5) - a.y;
        double low = -1e9, high = 1e9;
        Clip(rx * ux + ry * uy, minorStepAlong, perStepAlong, -reach - 1e-9, length + reach + 1e-9, low, high);
        Clip(rx * uy - ry * ux, minorStepAcross, perStepAcross, -reach - 1e-9, reach + 1e-9, low, high);
        if (!(low < high)) return std::pair<int, int>{0, -1};
        return std::pair<int, int>{std::max(0, FloorWithin(low) + 1), std::min(minorSize - 1, CeilWithin(high) - 1)};
    };
    const auto visit = [&](int u, int from, int to) {
        VisitOpen(alongRows, u, from, to, [&](int v) {
            if (alongRows)
                evaluate(v, u);
            else
                evaluate(u, v);
        });
    };
    // The lines of pixels from `walkFirst` to `walkLast`, in runs of a block:
    // a run in full blocks (or a region's length in full regions) is passed
    // over, `lines` is given the others. `blocks` false checks regions only.
    const auto walk = [&](int walkFirst, int walkLast, bool blocks, const auto& lines) {
        for (int runStart = walkFirst; runStart <= walkLast; runStart = (runStart / kBlock + 1) * kBlock) {
            if (runStart % kRegion == 0 && full(runStart, std::min(walkLast, runStart + kRegion - 1), true)) {
                runStart += kRegion - kBlock;
                continue;
            }
            const int runEnd = std::min(walkLast, (runStart / kBlock + 1) * kBlock - 1);
            if (!blocks || !full(runStart, runEnd, false)) lines(runStart, runEnd);
        }
    };
    // The lines away from the ends are checked first, and only those not
    // done are drawn: a stroke along a band already drawn (which fills no
    // block) costs a few operations a line of pixels, and its ends. (Stepped
    // from line to line: the rounding that the steps add, a few billionths
    // of a pixel, moves no pixel that the stroke would change.)
    const uint64_t* doneBits = alongRows ? m_doneInRow.data() : m_doneInColumn.data();
    const int lineWords = alongRows ? m_rowWords : m_columnWords;
    m_openLines.clear();
    // Where the segment lies within a million pixels of the picture, the
    // edges of each line's pixels are stepped in fixed point, 32 bits of a
    // pixel, and found by shifts.
    const bool bFixed = std::fabs(av) < 1e6 && std::fabs(bv) < 1e6;
    const double kOne = 4294967296.0;
    const auto fixed = [kOne](double v) { return static_cast<int64_t>(std::floor(v * kOne)); };
    const int64_t fixedStep = bFixed ? fixed(slope) : 0;
    walk(interiorFirst, interiorLast, false, [&](int runStart, int runEnd) {
        const double v = av + (runStart + 0.5 - au) * slope;
        if (bFixed) {
            // As FloorWithin and CeilWithin - 1 give them below.
            int64_t lower = fixed(v - within + 0.5), upper = fixed(v + within - 0.5) - 1;
            for (int u = runStart; u <= runEnd; ++u, lower += fixedStep, upper += fixedStep) {
                const int from = std::max(0, static_cast<int>(lower >> 32));
                const int to = std::min(minorSize - 1, static_cast<int>(upper >> 32));
                if (from <= to && !AllSet(doneBits + static_cast<size_t>(u) * static_cast<size_t>(lineWords), from, to))
                    m_openLines.push_back(u);
            }
        } else {
            double at = v;
            for (int u = runStart; u <= runEnd; ++u, at += slope) {
                const double clamped = std::clamp(at, -1e9, 1e9);
                const int from = std::max(0, FloorWithin(clamped - within + 0.5));
                const int to = std::min(minorSize - 1, CeilWithin(clamped + within - 0.5) - 1);
                if (from <= to && !AllSet(doneBits + static_cast<size_t>(u) * static_cast<size_t>(lineWords), from, to))
                    m_openLines.push_back(u);
            }
        }
        m_work += static_cast<uint64_t>(runEnd - runStart + 1);
    });
    for (const int u : m_openLines) {
        const auto [from, to] = coveredAt(u);
        visit(u, from, to);
    }
    const auto caps = [&](int runStart, int runEnd) {
        for (int u = runStart; u <= runEnd; ++u) {
            const auto [from, to] = capRange(u);
            visit(u, from, to);
        }
    };
    if (interiorFirst <= interiorLast) {
        walk(first, interiorFirst - 1, true, caps);
        walk(interiorLast + 1, last, true, caps);
    } else {
        walk(first, last, true, caps);
    }
}

// A circle, or an arc of one with square ends: a pixel within the arc's
// directions is covered by its distance from the circle, one beyond an end
// by how much of it the square end covers. The rows are walked in runs of a
// block; in each row only the columns of the ring about the circle are
// looked at, and a run whose ring lies in full blocks is passed over.
void PreviewRaster::CoverArc(const Arc& arc) {
    const double cx = arc.center.x, cy = arc.center.y, r = arc.radius;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || !std::isfinite(arc.from) ||
        !std::isfinite(arc.sweep))
        return;
    const double reach = m_halfWidth + 0.5;
    const double margin = reach + m_halfWidth;
    const double outer = r + margin, inner = r - margin;
    const bool whole = std::fabs(arc.sweep) >= 2 * kPi;
    // The arc runs clockwise from direction s to direction e.
    const double from = arc.sweep >= 0 ? arc.from : arc.from + arc.sweep;
    const double sweep = std::fabs(arc.sweep);
    const double sx = std::cos(from), sy = std::sin(from);
    const double ex = std::cos(from + sweep), ey = std::sin(from + sweep);
    const auto within = [&](double vx, double vy) {
        if (whole) return true;
        if (sweep <= kPi) return Cross(sx, sy, vx, vy) >= 0 && Cross(vx, vy, ex, ey) >= 0;
        return !(Cross(ex, ey, vx, vy) > 0 && Cross(vx, vy, sx, sy) > 0);
    };
    // The box about the arc: its ends and the sides of the circle it passes.
    double left = cx + r * std::min(sx, ex), right = cx + r * std::max(sx, ex);
    double top = cy + r * std::min(sy, ey), bottom = cy + r * std::max(sy, ey);
    if (within(1, 0)) right = cx + r;
    if (within(0, 1)) bottom = cy + r;
    if (within(-1, 0)) left = cx - r;
    if (within(0, -1)) top = cy - r;
    const int firstColumn = std::max(0, Floor(left - margin)), lastColumn = std::min(m_width - 1, Floor(right + margin));
    const int firstRow = std::max(0, Floor(top - margin)), lastRow = std::min(m_height - 1, Floor(bottom + margin));
    // The columns of the ring in the rows whose centres lie dyNear to dyFar
    // from the centre's row: left of the hole and right of it.
    const auto ring = [&](double dyNear, double dyFar) {
        const double half = std::sqrt(std::max(0.0, outer * outer - dyNear * dyNear));
        const int leftmost = std::max(firstColumn, Floor(cx - half)), rightmost = std::min(lastColumn, Floor(cx + half));
        if (!(inner > 0 && dyFar < inner)) return std::array<int, 4>{leftmost, rightmost, 1, 0};
        const double hole = std::sqrt(inner * inner - dyFar * dyFar);
        return std::array<int, 4>{leftmost, std::min(lastColumn, Floor(cx - hole)), std::max(firstColumn, Floor(cx + hole)),
                                  rightmost};
    };
    // The columns of the pixels that the arc may cover in a row whose
    // centre lies dy from the centre's: those whose centres lie nearer the
    // centre than its ends' square caps reach and farther than r - reach,
    // left of the hole and right of it. An end's square cap covers the band
    // across its radius behind it too, which reaches beyond these where the
    // arc turns less than a quarter or lies within reach of its centre:
    // there the whole ring is looked at.
    const bool bTight = whole || (sweep >= kPi / 2 && r > reach);
    const double coverOuter = bTight ? std::sqrt((r + reach) * (r + reach) + reach * reach) + 1e-9 : outer;
    const double coverInner = bTight ? r - reach - 1e-9 : inner;
    const auto covered = [&](double dy) {
        if (!bTight) return ring(dy, dy);
        const double half = std::sqrt(std::max(0.0, coverOuter * coverOuter - dy * dy));
        const int leftmost = std::max(firstColumn, Floor(cx - half + 0.5));
        const int rightmost = std::min(lastColumn, Floor(std::ceil(cx + half - 0.5) - 1));
        if (!(coverInner > 0 && dy < coverInner)) return std::array<int, 4>{leftmost, rightmost, 1, 0};
        const double hole = std::sqrt(coverInner * coverInner - dy * dy);
        return std::array<int, 4>{leftmost, std::min(lastColumn, Floor(std::ceil(cx - hole - 0.5) - 1)),
                                  std::max(firstColumn, Floor(cx + hole + 0.5)), rightmost};
    };
    const auto coverage = [&](int column, int row) {
        const double vx = column + 0.5 - cx, vy = row + 0.5 - cy;
        if (within(vx, vy)) return reach - std::fabs(std::sqrt(vx * vx + vy * vy) - r);
        double most = 0;
        for (const auto& [px, py, out] : {std::tuple{sx, sy, -1.0}, std::tuple{ex, ey, 1.0}}) {
            // Across the stroke along the radius at the end, along it on the tangent out of the arc.
            const double dx = vx - r * px, dy = vy - r * py;
            const double across = std::fabs(dx * px + dy * py), along = out * Cross(px, py, dx, dy);
            most = std::max(most, std::min(reach - across, 1.0) * Clamped(reach - std::max(along, 0.0)));
        }
        return most;
    };
    // Whether the ring lies in full blocks (or regions), or not at all, in the rows given.
    const auto full = [&](int runStart, int runEnd, bool regions) {
        const double dyTop = runStart - cy, dyBottom = runEnd + 1 - cy;
        const double dyNear = dyTop > 0 ? dyTop : dyBottom < 0 ? -dyBottom : 0;
        const double dyFar = std::max(std::fabs(dyTop), std::fabs(dyBottom));
        if (dyNear > outer) return true;
        const auto run = ring(dyNear, dyFar);
        return FullBlocks(run[0], run[1], runStart, runEnd, regions) &&
               FullBlocks(run[2], run[3], runStart, runEnd, regions);
    };
    for (int runStart = firstRow; runStart <= lastRow; runStart = (runStart / kBlock + 1) * kBlock) {
        if (runStart % kRegion == 0 && full(runStart, std::min(lastRow, runStart + kRegion - 1), true)) {
            runStart += kRegion - kBlock;
            continue;
        }
        const int runEnd = std::min(lastRow, (runStart / kBlock + 1) * kBlock - 1);
        if (full(runStart, runEnd, false)) continue;
        for (int row = runStart; row <= runEnd; ++row) {
            const double dy = std::fabs(row + 0.5 - cy);
            if (dy > coverOuter) continue;
            const auto columns = covered(dy);
            for (int side = 0; side < 2; ++side) {
                VisitOpen(true, row, columns[static_cast<size_t>(2 * side)], columns[static_cast<size_t>(2 * side + 1)],
                          [&](int column) {
                              ++m_work;
                              Cover(column, row, coverage(column, row));
                          });
            }
        }
    }
}

void PreviewRaster::Cover(int column, int row, double coverage) {
    if (!(coverage > 0)) return;
    const int index = row * m_width + column;
    if (m_blendAtOnce) {
        BlendPixel(index, std::min(coverage, 1.0));
        return;
    }
    float& held = m_coverage[static_cast<size_t>(index)];
    if (held == 0) m_covered.push_back(index);
    held = std::max(held, static_cast<float>(std::min(coverage, 1.0)));
}

void PreviewRaster::Blend() {
    for (const int index : m_covered) {
        float& coverage = m_coverage[static_cast<size_t>(index)];
        BlendPixel(index, coverage);
        coverage = 0;
    }
    m_covered.clear();
}

// The pixel comes towards the pen's colour as a translucent pen over it
// brings it: by the pen's alpha times the coverage. Once a stroke has covered
// it whole it is full: what more strokes would add (a fiftieth of the colour
// under the preview's pen) is not drawn. It is done as well once
// kMostIdleTouches strokes have left it as it was.
void PreviewRaster::BlendPixel(int index, double coverage) {
    uint8_t& level = m_level[static_cast<size_t>(index)];
    const int before = level;
    level = static_cast<uint8_t>(std::min<long>(kFull, before + std::lround(m_alpha * coverage * (kFull - before))));
    if (before >= m_fullLevel) return;
    if (level >= m_fullLevel || (level == before && ++m_idleTouches[static_cast<size_t>(index)] == kMostIdleTouches))
        MarkDone(index);
}

void PreviewRaster::MarkDone(int index) {
    m_done[static_cast<size_t>(index)] = 1;
    const int row = index / m_width, column = index % m_width;
    m_doneInRow[static_cast<size_t>(row * m_rowWords + column / 64)] |= uint64_t{1} << (column % 64);
    m_doneInColumn[static_cast<size_t>(column * m_columnWords + row / 64)] |= uint64_t{1} << (row % 64);
    m_doneInDiagonal[static_cast<size_t>((column - row + m_height - 1) * m_columnWords + row / 64)] |= uint64_t{1} << (row % 64);
    m_doneInAntidiagonal[static_cast<size_t>((column + row) * m_columnWords + row / 64)] |= uint64_t{1} << (row % 64);
    const size_t block = static_cast<size_t>((row / kBlock) * m_blockColumns + column / kBlock);
    if (++m_fullInBlock[block] == m_blockPixels[block])
        ++m_fullInRegion[static_cast<size_t>((row / kRegion) * m_regionColumns + column / kRegion)];
}

// Calls visit with each pixel from `from` to `to` of a row (alongRows) or
// column that is not done.
template <typename Visit>
void PreviewRaster::VisitOpen(bool alongRows, int line, int from, int to, Visit&& visit) {
    if (from > to) return;
    ++m_work;
    const uint64_t* words = alongRows ? &m_doneInRow[static_cast<size_t>(line * m_rowWords)]
                                      : &m_doneInColumn[static_cast<size_t>(line * m_columnWords)];
    for (int w = from / 64; w <= to / 64; ++w) {
        uint64_t open = ~words[w];
        if (w == from / 64) open &= ~uint64_t{0} << (from % 64);
        if (w == to / 64) open &= ~uint64_t{0} >> (63 - to % 64);
        for (; open != 0; open &= open - 1) visit(w * 64 + std::countr_zero(open));
    }
}

// True when every pixel that the segment from a to b may cover is done,
// checked along the family of straight lines of pixels (rows, columns,
// diagonals or anti-diagonals) that runs nearest to the segment's direction,
// so that it crosses the fewest of them: on each line the pixels whose
// centres lie within `reach` of the segment's line and of its ends pushed
// out by `reach`. False without a look when more lines than `mostLines`
// would be checked.
bool PreviewRaster::SegmentDone(Point a, Point b, double reach, int mostLines) {
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
    // Each family: the step from one pixel of a line to the next, and the
    // line's number for a pixel's centre (x, y).
    struct Family {
        int stepX, stepY;
        double kx, ky, k0;
    };
    static constexpr Family kFamilies[4] = {
        {1, 0, 0, 1, -0.5},  // rows: y
        {0, 1, 1, 0, -0.5},  // columns: x
        {1, 1, 1, -1, 0},    // diagonals: x - y
        {-1, 1, 1, 1, -1},   // anti-diagonals: x + y
    };
    // The corners of the pixels' box about the segment: its ends pushed out
    // by `reach` along it and across it.
    const double ox = reach * ux, oy = reach * uy;
    const Point corners[4] = {{a.x - ox - oy, a.y - oy + ox}, {a.x - ox + oy, a.y - oy - ox},
                              {b.x + ox - oy, b.y + oy + ox}, {b.x + ox + oy, b.y + oy - ox}};
    // The family whose lines the box spans the fewest of.
    int best = 0;
    double bestLowAt = 0, bestHighAt = 0;
    for (int f = 0; f < 4; ++f) {
        double low = INFINITY, high = -INFINITY;
        for (const Point& c : corners) {
            const double k = kFamilies[f].kx * c.x + kFamilies[f].ky * c.y + kFamilies[f].k0;
            low = std::min(low, k);
            high = std::max(high, k);
        }
        if (f == 0 || high - low < bestHighAt - bestLowAt) {
            best = f;
            bestLowAt = low;
            bestHighAt = high;
        }
    }
    if (!(bestHighAt - bestLowAt < mostLines)) return false;
    const int bestLow = Floor(bestLowAt), bestHigh = Floor(bestHighAt) + 1;
    if (bestHigh - bestLow + 1 > mostLines) return false;
    const Family& family = kFamilies[best];
    // Along the line: s and p of the pixel centres, linear in the step t.
    const double alongStep = family.stepX * ux + family.stepY * uy, acrossStep = family.stepX * uy - family.stepY * ux;
    const double alongPerStep = alongStep != 0 ? 1 / alongStep : 0, acrossPerStep = acrossStep != 0 ? 1 / acrossStep : 0;
    if (alongStep != 0 && acrossStep != 0) return LinesDone(a, {ux, uy}, length, reach, best, bestLow, bestHigh);
    for (int k = bestLow; k <= bestHigh; ++k) {
        // The line's first pixel (t = 0), its pixels within the picture, and its bits.
        int x0, y0, tFirst, tLast;
        const uint64_t* words;
        switch (best) {
        case 0:
            if (k < 0 || k >= m_height) continue;
            x0 = 0, y0 = k, tFirst = 0, tLast = m_width - 1;
            words = &m_doneInRow[static_cast<size_t>(k) * static_cast<size_t>(m_rowWords)];
            break;
        case 1:
            if (k < 0 || k >= m_width) continue;
            x0 = k, y0 = 0, tFirst = 0, tLast = m_height - 1;
            words = &m_doneInColumn[static_cast<size_t>(k) * static_cast<size_t>(m_columnWords)];
            break;
        case 2:
            if (k <= -m_height || k >= m_width) continue;
            x0 = k, y0 = 0, tFirst = std::max(0, -k), tLast = std::min(m_height, m_width - k) - 1;
            words = &m_doneInDiagonal[static_cast<size_t>(k + m_height - 1) * static_cast<size_t>(m_columnWords)];
            break;
        default:
            if (k < 0 || k > m_width + m_height - 2) continue;
            x0 = k, y0 = 0, tFirst = std::max(0, k - m_width + 1), tLast = std::min(m_height - 1, k);
            words = &m_doneInAntidiagonal[static_cast<size_t>(k) * static_cast<size_t>(m_columnWords)];
            break;
        }
        const double rx = x0 + 0.5 - a.x, ry = y0 + 0.5 - a.y;
        double low = -1e9, high = 1e9;
        Clip(rx * ux + ry * uy, alongStep, alongPerStep, -reach, length + reach, low, high);
        Clip(rx * uy - ry * ux, acrossStep, acrossPerStep, -reach, reach, low, high);
        if (!(low < high)) continue;
        const int from = std::max(tFirst, FloorWithin(low) + 1), to = std::min(tLast, CeilWithin(high) - 1);
        if (from > to) continue;
        ++m_work;
        if (!AllSet(words, from, to)) return false;
    }
    return true;
}

// SegmentDone's check of the lines from kLow to kHigh of one family, where
// the segment runs along none of the family's steps nor across them: on each
// line the ends of the pixels to check (the steps t where the centres lie
// within `reach` of the segment's line and of its ends pushed out by
// `reach`) move by the same amount from one line to the next, and are
// stepped so, in fixed point (32 bits of a step), rather than worked out
// anew. They are taken a hair wider, so that a pixel on the edge is checked
// rather than passed over. False, without a look, where the steps lie
// beyond the reach of fixed point.
bool PreviewRaster::LinesDone(Point a, Point u, double length, double reach, int family, int kLow, int kHigh) {
    // The step from one pixel of a line to the next; the first pixel of
    // line k is (k, 0), but for rows, whose first is (0, k).
    static constexpr int kSteps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
    const int stepX = kSteps[family][0], stepY = kSteps[family][1];
    const int lineX = family == 0 ? 0 : 1, lineY = family == 0 ? 1 : 0;
    const double alongStep = stepX * u.x + stepY * u.y, acrossStep = stepX * u.y - stepY * u.x;
    const double alongPerStep = 1 / alongStep, acrossPerStep = 1 / acrossStep;
    // Along and across the segment, for the first pixel of line k: base + k * perLine.
    const double alongBase = (0.5 - a.x) * u.x + (0.5 - a.y) * u.y, acrossBase = (0.5 - a.x) * u.y - (0.5 - a.y) * u.x;
    const double alongPerLine = lineX * u.x + lineY * u.y, acrossPerLine = lineX * u.y - lineY * u.x;
    // The steps t where along is -reach and length + reach, across -reach
    // and reach, on line k: value + k * perK.
    const double along0 = (-reach - alongBase) * alongPerStep, along1 = (length + reach - alongBase) * alongPerStep;
    const double across0 = (-reach - acrossBase) * acrossPerStep, across1 = (reach - acrossBase) * acrossPerStep;
    const double alongPerK = -alongPerLine * alongPerStep, acrossPerK = -acrossPerLine * acrossPerStep;
    // The lower and upper ends of either interval, by the sign of its step.
    const double alongLow = alongStep > 0 ? along0 : along1, alongHigh = alongStep > 0 ? along1 : along0;
    const double acrossLow = acrossStep > 0 ? across0 : across1, acrossHigh = acrossStep > 0 ? across1 : across0;
    // The lines of the picture, and the pixels of line k within it.
    const int firstLine = family == 2 ? 1 - m_height : 0;
    const int lastLine = family == 0 ? m_height - 1 : family == 1 ? m_width - 1 : family == 2 ? m_width - 1 : m_width + m_height - 2;
    kLow = std::max(kLow, firstLine);
    kHigh = std::min(kHigh, lastLine);
    if (kLow > kHigh) return true;
    constexpr double kOne = 4294967296.0;
    constexpr int64_t kHair = 16;  // of a step's 2^32 parts, more than the rounding of the steps
    const double perK[4] = {alongPerK, acrossPerK, alongPerK, acrossPerK};
    const double at[4] = {alongLow, acrossLow, alongHigh, acrossHigh};
    int64_t fixed[4], fixedPerK[4];
    for (int i = 0; i < 4; ++i) {
        const double first = at[i] + kLow * perK[i], last = at[i] + kHigh * perK[i];
        if (!(std::fabs(first) < 1e9 && std::fabs(last) < 1e9 && std::fabs(perK[i]) < 1e9)) return false;
        fixed[i] = static_cast<int64_t>(std::floor(first * kOne)) + (i < 2 ? -kHair : kHair);
        fixedPerK[i] = static_cast<int64_t>(std::floor(perK[i] * kOne));
    }
    // The stepped ends stray from the true ones by at most a 2^32nd part a
    // line, which the hair is widened by as well.
    const int64_t drift = static_cast<int64_t>(kHigh - kLow) + 2;
    fixed[0] -= drift, fixed[1] -= drift, fixed[2] += drift, fixed[3] += drift;
    const uint64_t* words = family == 0 ? m_doneInRow.data() : family == 1 ? m_doneInColumn.data()
                          : family == 2 ? m_doneInDiagonal.data() : m_doneInAntidiagonal.data();
    const size_t lineWords = static_cast<size_t>(family == 0 ? m_rowWords : m_columnWords);
    const auto check = [&](auto lineEnds) {
        for (int k = kLow; k <= kHigh; ++k) {
            auto [tFirst, tLast] = lineEnds(k);
            const int64_t low = std::max(fixed[0], fixed[1]), high = std::min(fixed[2], fixed[3]);
            for (int i = 0; i < 4; ++i) fixed[i] += fixedPerK[i];
            // The steps above low and not above high.
            const int from = std::max(tFirst, static_cast<int>(low >> 32) + 1);
            const int to = std::min(tLast, static_cast<int>(high >> 32));
            if (from > to) continue;
            ++m_work;
            const int index = family == 2 ? k + m_height - 1 : k;
            if (!AllSet(words + static_cast<size_t>(index) * lineWords, from, to)) return false;
        }
        return true;
    };
    switch (family) {
    case 0: return check([w = m_width](int) { return std::pair{0, w - 1}; });
    case 1: return check([h = m_height](int) { return std::pair{0, h - 1}; });
    case 2:
        return check([w = m_width, h = m_height](int k) { return std::pair{std::max(0, -k), std::min(h, w - k) - 1}; });
    default:
        return check([w = m_width, h = m_height](int k) { return std::pair{std::max(0, k - w + 1), std::min(h - 1, k)}; });
    }
}

cv::Mat PreviewRaster::Picture() const {
    cv::Mat picture(m_height, m_width, CV_8UC3);
    const auto shade = [](uint8_t channel, int level) { return static_cast<uint8_t>((channel * level + 127) / 255); };
    for (int row = 0; row < m_height; ++row) {
        for (int column = 0; column < m_width; ++column) {
            const int level = m_level[static_cast<size_t>(row * m_width + column)];
            picture.at<cv::Vec3b>(row, column) = cv::Vec3b(shade(m_blue, level), shade(m_green, level), shade(m_red, level));
        }
    }
    return picture;
}
