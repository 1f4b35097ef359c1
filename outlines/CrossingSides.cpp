// The splitting of the drawing's sides where they cross or touch, and the
// index of the closed polylines and circles that the lines across a part may
// end on (ToolChaining.h).

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <numeric>
#include <span>
#include <tuple>
#include <utility>

#include "BoxTree.h"
#include "ChainingParts.h"
#include "GeoMath.h"
#include "LargeBlocks.h"
#include "ToolChaining.h"

namespace tool_chaining {

namespace {

using namespace parts;

constexpr double kDegrees = 180 / std::numbers::pi;

// A side as the splitting weighs it, in double: a line from `a` to `b`, or
// an arc of the circle of `radius` about `centre` that turns by `sweep`
// radians from the direction `start` (counter-clockwise, or clockwise when
// `clockwise`), from `a` to `b`, as the element runs.
struct Piece {
    enum Kind { other, line, arc } kind = other;
    cv::Point2d a, b, centre;
    double radius = 0, start = 0, sweep = 0, length = 0;
    bool clockwise = false;
};

double SquaredDistance(const cv::Point2d& a, const cv::Point2d& b) {
    const cv::Point2d d = a - b;
    return d.dot(d);
}

Piece PieceOf(const CBasicGeo& geo) {
    Piece s;
    const cv::Point2f from = StartOf(geo), to = EndOf(geo);
    if (!Finite(from) || !Finite(to) || from == to) return s;
    s.a = from;
    s.b = to;
    if (geo.GetGeoType() == CBasicGeo::geoLine) {
        s.length = Distance(s.a, s.b);
        if (std::isfinite(s.length)) s.kind = Piece::line;
        return s;
    }
    if (geo.GetGeoType() != CBasicGeo::geoArc) return s;
    s.centre = {geo.GetCenterX(), geo.GetCenterY()};
    s.radius = std::fabs(double{geo.GetRadius()});
    s.sweep = double{geo.Sweep()} / kDegrees;
    s.clockwise = geo.GetDirection() != 1;
    s.start = std::atan2(s.a.y - s.centre.y, s.a.x - s.centre.x);
    s.length = s.radius * s.sweep;
    const bool finite = std::isfinite(s.centre.x) && std::isfinite(s.centre.y) && std::isfinite(s.length) &&
                        std::isfinite(s.start) && s.radius > 0;
    if (finite && s.sweep > 0 && s.sweep < 2 * std::numbers::pi) s.kind = Piece::arc;
    return s;
}

// Whether the direction `v` from an arc's centre lies within its turn, told
// by the signs of cross products with the directions of its ends, without an
// arc tangent: as AlongOf finds it, but at the very ends of the turn, which
// lie within kAway of the arc's ends wherever this is asked.
bool WithinTurn(const Piece& s, const cv::Point2d& v) {
    // Counter-clockwise from `from` to `to`.
    const cv::Point2d from = (s.clockwise ? s.b : s.a) - s.centre, to = (s.clockwise ? s.a : s.b) - s.centre;
    if (s.sweep <= std::numbers::pi) return from.cross(v) >= 0 && v.cross(to) >= 0;
    // Beyond a half turn: outside it is the rest of the circle, less than one.
    return !(to.cross(v) > 0 && v.cross(from) > 0);
}

// How far along the side (its length from its start) the point lies, for a
// point on or near it; NAN off an arc's turn.
double AlongOf(const Piece& s, const cv::Point2d& p) {
    if (s.kind == Piece::line) return (p - s.a).dot(s.b - s.a) / s.length;
    double turn = std::atan2(p.y - s.centre.y, p.x - s.centre.x) - s.start;
    if (s.clockwise) turn = -turn;
    turn = std::fmod(turn, 2 * std::numbers::pi);
    if (turn < 0) turn += 2 * std::numbers::pi;
    // A point a little before the start counts as at it.
    if (turn > s.sweep && 2 * std::numbers::pi - turn < 1e-12) turn = 0;
    return turn <= s.sweep ? turn * s.radius : NAN;
}

// The distance of a point from the side; infinity off an arc's turn.
double DistanceTo(const Piece& s, const cv::Point2d& p) {
    if (s.kind == Piece::line) {
        const double t = std::clamp(AlongOf(s, p), 0.0, s.length);
        return Distance(p, s.a + (s.b - s.a) * (t / s.length));
    }
    if (std::isnan(AlongOf(s, p))) return INFINITY;
    return std::fabs(Distance(p, s.centre) - s.radius);
}

// A side is split only this far from its ends, or farther: nearer, other
// ends join its own (JoinEnds).
constexpr double kAway = 2 * kRepeatGap;
// An end lies on a side when it lies this many times nearer than its own
// element is long, as ends of several join.
constexpr double kShortBeside = 100;

// Whether a point lies on the side within the gap, away from its two ends
// (along a line, more than kAway from them along it).
bool WithinSide(const Piece& s, const cv::Point2d& p, double gap) {
    if (s.kind == Piece::line) {
        const cv::Point2d d = s.b - s.a, w = p - s.a;
        const double along = w.dot(d) / s.length;
        return along > kAway && along < s.length - kAway && std::fabs(d.cross(w)) / s.length <= gap;
    }
    // Its turn first, then its distance from the ends, then from the
    // circle: no arc tangent, and one square root at most.
    const cv::Point2d v = p - s.centre;
    if (!WithinTurn(s, v)) return false;
    if (SquaredDistance(p, s.a) <= kAway * kAway || SquaredDistance(p, s.b) <= kAway * kAway) return false;
    return std::fabs(std::sqrt(v.dot(v)) - s.radius) <= gap;
}

// As WithinSide, but for a point on an arc's turn, or a line's span, within
// kAway of an end and within the gap of its circle or line, which
// WithinSide leaves out, that end: 1 on the side, 2 beside its end `*end`,
// 0 neither.
int WithinSideOrBesideAnEnd(const Piece& s, const cv::Point2d& p, double gap, cv::Point2f* end) {
    if (s.kind == Piece::line) {
        const cv::Point2d d = s.b - s.a, w = p - s.a;
        const double along = w.dot(d) / s.length;
        if (!(along >= 0 && along <= s.length) || !(std::fabs(d.cross(w)) / s.length <= gap)) return 0;
        if (along > kAway && along < s.length - kAway) return 1;
        *end = cv::Point2f(along <= kAway ? s.a : s.b);
        return 2;
    }
    if (s.kind != Piece::arc) return WithinSide(s, p, gap) ? 1 : 0;
    const cv::Point2d v = p - s.centre;
    if (!WithinTurn(s, v)) return 0;
    const bool nearA = SquaredDistance(p, s.a) <= kAway * kAway, nearB = !nearA && SquaredDistance(p, s.b) <= kAway * kAway;
    if (!(std::fabs(std::sqrt(v.dot(v)) - s.radius) <= gap)) return 0;
    if (!nearA && !nearB) return 1;
    *end = cv::Point2f(nearA ? s.a : s.b);
    return 2;
}

// The part of the side from `from` to `to` along it.
Piece PartOf(const Piece& s, double from, double to) {
    Piece part = s;
    if (s.kind == Piece::line) {
        const cv::Point2d u = (s.b - s.a) / s.length;
        part.a = s.a + u * from;
        part.b = s.a + u * to;
    } else {
        const double turn0 = from / s.radius, turn1 = to / s.radius;
        const double sign = s.clockwise ? -1 : 1;
        part.start = s.start + sign * turn0;
        part.sweep = turn1 - turn0;
        const double end = s.start + sign * turn1;
        part.a = s.centre + cv::Point2d(std::cos(part.start), std::sin(part.start)) * s.radius;
        part.b = s.centre + cv::Point2d(std::cos(end), std::sin(end)) * s.radius;
    }
    part.length = to - from;
    return part;
}

// The float box round a point, however it rounds to floats.
BoxTree::Box PointBox(const cv::Point2d& p) {
    return {FloatBelow(static_cast<float>(p.x)), FloatBelow(static_cast<float>(p.y)), FloatAbove(static_cast<float>(p.x)),
            FloatAbove(static_cast<float>(p.y))};
}

BoxTree::Box BoxOf(const Piece& s, double gap) {
    double minX = std::min(s.a.x, s.b.x), maxX = std::max(s.a.x, s.b.x);
    double minY = std::min(s.a.y, s.b.y), maxY = std::max(s.a.y, s.b.y);
    if (s.kind == Piece::arc) {
        // The ends, and the points due east, north, west and south of the
        // centre that the arc passes (the directions worked out once).
        static const std::array<cv::Point2d, 4> kCardinal = [] {
            std::array<cv::Point2d, 4> directions;
            for (int k = 0; k < 4; ++k) {
                const double angle = k * std::numbers::pi / 2;
                directions[k] = {std::cos(angle), std::sin(angle)};
            }
            return directions;
        }();
        for (int k = 0; k < 4; ++k) {
            const double angle = k * std::numbers::pi / 2;
            const cv::Point2d p = s.centre + kCardinal[k] * s.radius;
            double turn = s.clockwise ? s.start - angle : angle - s.start;
            turn = std::fmod(turn, 2 * std::numbers::pi);
            if (turn < 0) turn += 2 * std::numbers::pi;
            if (turn > s.sweep) continue;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    // Widened by the gap, and by a float's rounding.
    const auto down = [&](double v) { return FloatBelow(static_cast<float>(v - gap)); };
    const auto up = [&](double v) { return FloatAbove(static_cast<float>(v + gap)); };
    return {down(minX), down(minY), up(maxX), up(maxY)};
}

// The points where two circles, or a circle and a line, meet: two, one
// where they touch within the gap (apart by no more than it, or crossing by
// no more than it, so that the last digits of a circle drawn against a side
// do not decide whether it touches once or crosses twice), or none.
int CircleAndLine(const cv::Point2d& centre, double radius, const cv::Point2d& a, const cv::Point2d& u, double gap,
                  cv::Point2d out[2]) {
    const double t = (centre - a).dot(u);
    const cv::Point2d foot = a + u * t;
    const double d = std::sqrt(SquaredDistance(centre, foot));
    if (d > radius + gap) return 0;
    const double half = d < radius ? std::sqrt(radius * radius - d * d) : 0.0;
    if (d >= radius - gap || half <= gap) {
        out[0] = foot;
        return 1;
    }
    out[0] = foot - u * half;
    out[1] = foot + u * half;
    return 2;
}

int TwoCircles(const Piece& p, const Piece& q, double gap, cv::Point2d out[2]) {
    // Circles apart, or one within the other, told by the square of the
    // distance of their centres.
    const double d2 = SquaredDistance(p.centre, q.centre);
    if (!(d2 > gap * gap)) return 0;  // one circle: arcs drawn over each other, merged or crossing at their ends
    const double reach = p.radius + q.radius + gap, within = std::fabs(p.radius - q.radius) - gap;
    if (d2 > reach * reach || (within > 0 && d2 < within * within)) return 0;
    const cv::Point2d apart = q.centre - p.centre;
    // Touching within the gap, outside each other or one inside the other:
    // the point halfway between the two circles on the line of their centres.
    const double touchOut = p.radius + q.radius - gap, touchIn = std::fabs(p.radius - q.radius) + gap;
    const bool outside = touchOut <= 0 || d2 >= touchOut * touchOut, inside = d2 <= touchIn * touchIn;
    if (outside || inside) {
        const cv::Point2d u = apart / std::sqrt(d2);
        const double towards = !outside && p.radius < q.radius ? -1 : 1;
        const cv::Point2d onP = p.centre + u * (towards * p.radius);
        const cv::Point2d onQ = q.centre + u * (outside ? -q.radius : towards * q.radius);
        out[0] = (onP + onQ) / 2;
        return 1;
    }
    // Along the line of the centres, from p's, the chord of the meeting
    // points, as shares of the distance of the centres: one division and
    // one square root.
    const double inverse = 1 / d2;
    const double share = (d2 + p.radius * p.radius - q.radius * q.radius) * (0.5 * inverse);
    const double h2 = p.radius * p.radius - share * share * d2;
    const cv::Point2d middle = p.centre + apart * share;
    if (!(h2 > gap * gap)) {
        out[0] = middle;
        return 1;
    }
    const cv::Point2d n = cv::Point2d(-apart.y, apart.x) * std::sqrt(h2 * inverse);
    out[0] = middle - n;
    out[1] = middle + n;
    return 2;
}

// Whether two sides that meet reach into each other by `depth`, more than
// they may as they touch (kRepeatGap, and a little of the rounding of
// floats about points `reach` from the origin of the drawing).
bool Deeper(double depth, double reach) {
    return depth > kRepeatGap + 2e-8 * reach;
}

// Whether two arcs, their centres `d` apart, lie on circles within the join
// gap of each other all round: a circle and its copy drawn a little apart,
// as lines within it of each other's are a side and its copy, which do not
// overlap (an outline drawn twice a little apart, below).
bool OneCircle(const Piece& p, const Piece& q, double d) {
    return d + std::fabs(p.radius - q.radius) <= kGap;
}

// Whether the line through `a` along `u` passes within the circle of `arc`
// beyond touching.
bool LinePassesDeeper(const Piece& arc, const cv::Point2d& a, const cv::Point2d& u) {
    const double apart = std::fabs(u.cross(arc.centre - a));
    return Deeper(arc.radius - apart, arc.radius + apart);
}

// Whether the rims of the circles of two arcs, their centres `d` apart,
// reach into each other beyond touching, and they are no circle and its copy.
bool RimsReachDeeper(const Piece& p, const Piece& q, double d) {
    const double reach = p.radius + q.radius + d;
    return !OneCircle(p, q, d) && Deeper(p.radius + q.radius - d, reach) && Deeper(d - std::fabs(p.radius - q.radius), reach);
}

// Whether the point where side `s` meets `other` lies on `s` beyond
// touching: away from its ends (WithinSide), or nearer an end than kAway
// but farther than kRepeatGap, where that end lies beyond the other side by
// more than kRepeatGap, as ends reach through a side they do not join.
bool ThroughSide(const Piece& s, const Piece& other, const cv::Point2d& p, double gap) {
    if (WithinSide(s, p, gap)) return true;
    // The cheap test first: most points WithinSide leaves out lie at an end.
    const double toA = SquaredDistance(p, s.a), toB = SquaredDistance(p, s.b);
    if (!(std::min(toA, toB) > kRepeatGap * kRepeatGap)) return false;
    if (!(DistanceTo(s, p) <= gap)) return false;
    return DistanceTo(other, toA <= toB ? s.a : s.b) > kRepeatGap;
}

// Where the two sides cross or touch, away from their ends: each such point
// once, for both to be split at. `strict`, when given, tells whether they
// cross there beyond touching (Deeper), not only touch nor lie a little
// apart: two lines each with its ends deeper on either side of the other's
// line, a line passing deeper within a circle, two circles whose rims reach
// deeper into each other. `throughEnds` keeps as well the points nearer
// their ends where an end reaches through the other side (ThroughSide).
// `atEnds`, when given, takes the points on the one side and on the other
// (an arc's turn, a line's span) but within kAway of its end, as that end
// (CrossingAtAnEnd); a line's end only where it lies beyond the one side
// by more than kRepeatGap (a corner reaching through it).
// Where two sides cross within kAway of an end of the one, which is not cut
// so near its end: that end, for the other side to be cut at, and the point
// where they cross. `onSide` where the end is a line's lying on the other
// side within kRepeatGap, which cuts that side there already.
struct CrossingAtAnEnd {
    cv::Point2f end;
    bool ofP;  // the end is p's
    cv::Point2f at;
    bool onSide = false;
};

int Crossings(const Piece& p, const Piece& q, double gap, cv::Point2d out[2], bool* strict = nullptr, int* weighed = nullptr,
              bool throughEnds = false, CrossingAtAnEnd* atEnds = nullptr, int* atEndCount = nullptr) {
    cv::Point2d found[2];
    int count = 0;
    if (p.kind == Piece::line && q.kind == Piece::line) {
        const cv::Point2d u = (p.b - p.a) / p.length, v = (q.b - q.a) / q.length;
        const double cross = u.cross(v);
        if (std::fabs(cross) < 1e-12) return 0;
        const double t = (q.a - p.a).cross(v) / cross;
        found[0] = p.a + u * t;
        count = 1;
        if (strict) {
            // Lines whose ends all lie within the join gap of each other's
            // lines are a side and its copy, not shapes that overlap.
            double farthest = 0;
            const auto across = [&](const Piece& line, const cv::Point2d& w, const Piece& other) {
                const double from = w.cross(other.a - line.a), to = w.cross(other.b - line.a);
                farthest = std::max({farthest, std::fabs(from), std::fabs(to)});
                return Deeper(std::min(std::fabs(from), std::fabs(to)), p.length + q.length) && (from < 0) != (to < 0);
            };
            *strict = across(p, u, q) && across(q, v, p) && farthest > kGap;
        }
    } else if (p.kind == Piece::arc && q.kind == Piece::arc) {
        count = TwoCircles(p, q, gap, found);
        if (strict) *strict = count == 2 && RimsReachDeeper(p, q, Distance(p.centre, q.centre));
    } else {
        const Piece& line = p.kind == Piece::line ? p : q;
        const Piece& arc = p.kind == Piece::line ? q : p;
        const cv::Point2d u = (line.b - line.a) / line.length;
        count = CircleAndLine(arc.centre, arc.radius, line.a, u, gap, found);
        if (strict) *strict = count == 2 && LinePassesDeeper(arc, line.a, u);
    }
    if (weighed) *weighed = count;
    // Where both sides end within the join gap of the point where they
    // cross, their corners are one point (a copy's corner beside the
    // corner it copies), and the sides do not overlap there.
    if (strict && *strict) {
        const auto nearEnd = [](const Piece& s, const cv::Point2d& at) {
            return SquaredDistance(at, s.a) <= kGap * kGap || SquaredDistance(at, s.b) <= kGap * kGap;
        };
        bool apart = false;
        for (int k = 0; k < count; ++k) apart = apart || !nearEnd(p, found[k]) || !nearEnd(q, found[k]);
        *strict = apart;
    }
    // Ends reaching through a side are looked for only where the sides
    // cross beyond touching; elsewhere no point of theirs is asked for.
    if (throughEnds && strict && !*strict) return 0;
    int kept = 0;
    if (atEndCount) *atEndCount = 0;
    for (int k = 0; k < count; ++k) {
        if (throughEnds) {
            if (ThroughSide(p, q, found[k], gap) && ThroughSide(q, p, found[k], gap)) out[kept++] = found[k];
            continue;
        }
        if (!atEnds) {
            if (WithinSide(p, found[k], gap) && WithinSide(q, found[k], gap)) out[kept++] = found[k];
            continue;
        }
        // On the one side, and beside an end of the other, an arc.
        cv::Point2f end;
        const int onP = WithinSideOrBesideAnEnd(p, found[k], gap, &end);
        if (onP == 0) continue;
        const int onQ = onP == 1 ? WithinSideOrBesideAnEnd(q, found[k], gap, &end) : WithinSide(q, found[k], gap) ? 1 : 0;
        if (onP == 1 && onQ == 1)
            out[kept++] = found[k];
        else if (onP + onQ == 3) {
            // A line's end counts only where it reaches through the other
            // side beyond touching; one on it within the gap meets it there
            // already (an end on a side).
            const Piece& own = onP == 2 ? p : q;
            const Piece& other = onP == 2 ? q : p;
            const bool onSide = own.kind == Piece::line && !(DistanceTo(other, cv::Point2d(end)) > kRepeatGap);
            atEnds[(*atEndCount)++] = {end, onP == 2, cv::Point2f(found[k]), onSide};
        }
    }
    return kept;
}

// Whether the circles of two sides, or a circle and a line, touch within
// kRepeatGap (apart by no more, or crossing by no more), and the one point
// where they meet so.
bool Touching(const Piece& p, const Piece& q, cv::Point2d& at) {
    cv::Point2d found[2];
    if (p.kind == Piece::arc && q.kind == Piece::arc) {
        if (TwoCircles(p, q, kRepeatGap, found) != 1) return false;
    } else if (p.kind == Piece::arc || q.kind == Piece::arc) {
        const Piece& line = p.kind == Piece::line ? p : q;
        const Piece& arc = p.kind == Piece::line ? q : p;
        if (line.kind != Piece::line || CircleAndLine(arc.centre, arc.radius, line.a, (line.b - line.a) / line.length, kRepeatGap, found) != 1)
            return false;
    } else {
        return false;
    }
    at = found[0];
    return true;
}

// Whether the whole circle that `half` is a half of crosses the side beyond
// touching (Deeper) where the side passes, away from the side's ends. The
// halves of a circle end where a side through its centre crosses it.
bool CircleCrosses(const Piece& half, const Piece& side) {
    cv::Point2d at[2];
    if (side.kind == Piece::line) {
        const cv::Point2d u = (side.b - side.a) / side.length;
        if (CircleAndLine(half.centre, half.radius, side.a, u, kRepeatGap, at) != 2 || !LinePassesDeeper(half, side.a, u))
            return false;
    } else {
        if (TwoCircles(half, side, kRepeatGap, at) != 2 || !RimsReachDeeper(half, side, Distance(half.centre, side.centre)))
            return false;
    }
    return WithinSide(side, at[0], kRepeatGap) || WithinSide(side, at[1], kRepeatGap);
}

// Whether the side `p` crosses `q` beyond touching; `qIsHalf` when `q` is a
// half of a circle, whose whole circle is weighed.
bool CrossesBeyondGap(const Piece& p, const Piece& q, bool qIsHalf) {
    cv::Point2d at[2];
    bool strict = false;
    return (Crossings(p, q, kRepeatGap, at, &strict, nullptr, true) > 0 && strict) || (qIsHalf && CircleCrosses(q, p));
}

// The points the sides are cut at (`splits`, per side; those that `cuts`,
// given a side and a point, keeps on its side, away from the side's ends,
// telling how far along it the point lies, NaN for one it does not keep),
// snapped together: points within kRepeatGap of each other, one after
// another, are one point, that every side cut at any of them is cut at
// (joined point after point by x, then y, each with every point within the
// gap of it; a set of them no wider than kAway across, with one end of a
// side cut there at most: of `ends`, sorted as SplitWhereCrossed sorts
// them; a crowd, cell by cell, one set no wider than kGap). So where three sides cross within the gap
// of one another, each is cut at the one point, and the map has one point
// there, not a side passing by the point where the other two meet. Two
// points of one side within kRepeatGap of each other along it (`cuts`
// gives how far along the side each point it keeps lies) are one point so
// too, wherever they lie off it, as the side is cut at one of them only:
// every side cut at the other is cut at that one, and the sides crossing
// there share the point they cross at. The
// point is the set's end, where it has one, else the least of its points
// where an arc's circle touches a side (`touchedAt`, per side, the places
// among its points), else the least of its points by x, then y: whatever
// the order of the sides. A point of an arc on the stretch of its rim that
// reaches across a side its circle touches (`onCap`, given the arc's side,
// the point where it touches and the other point) joins the touching
// point's set, within kGap of it, and so does the point next to it along a
// side crossing the rim there, where the side touched is cut too. Marks in
// `moved` (per side, per point, where any of its points moved) the points
// snapped.
template <class Cuts, class OnCap>
void SnapCutsTogether(std::vector<std::vector<cv::Point2f>>& splits, const std::vector<cv::Point2f>& ends,
                      const std::vector<std::pair<cv::Point2f, cv::Point2f>>& crossedBesideEnds, const Cuts& cuts,
                      const std::vector<std::vector<uint32_t>>& touchedAt, const OnCap& onCap,
                      std::vector<std::vector<uint8_t>>& moved, NestingWork& work) {
    LargeVector<std::pair<uint64_t, uint32_t>> filed;
    std::vector<cv::Point2f> at;
    std::vector<std::pair<uint32_t, uint32_t>> entries;  // per point filed, its side and its place in the side's
    std::vector<double> alongSide;                       // per point filed, how far along its side it lies
    for (uint32_t side = 0; side < splits.size(); ++side)
        for (uint32_t k = 0; k < splits[side].size(); ++k) {
            const cv::Point2f p = splits[side][k] + cv::Point2f(0.0f, 0.0f);
            const double t = cuts(side, p);
            if (std::isnan(t)) continue;
            filed.emplace_back(SortingKey(p), static_cast<uint32_t>(at.size()));
            at.push_back(p);
            entries.emplace_back(side, k);
            alongSide.push_back(t);
        }
    if (at.size() < 2) return;
    // Each point filed, sorted and looked up again: some four steps of an end's.
    work.Add(NestingStep::endPoint, 4 * static_cast<uint64_t>(at.size()));
    SortByKey(filed);
    // The distinct points, by x, then y, and which each point filed is.
    std::vector<cv::Point2f> distinct;
    std::vector<uint32_t> distinctOf(at.size());
    for (size_t k = 0; k < filed.size(); ++k) {
        if (k == 0 || filed[k].first != filed[k - 1].first) distinct.push_back(at[filed[k].second]);
        distinctOf[filed[k].second] = static_cast<uint32_t>(distinct.size() - 1);
    }
    const auto count = static_cast<uint32_t>(distinct.size());
    if (count < 2) return;
    // Per point, whether it is an end of a side cut there; per set of
    // points joined below, whether it holds one.
    std::vector<uint8_t> ownEnd(count, 0);
    for (uint32_t p = 0; p < count; ++p)
        ownEnd[p] = std::binary_search(ends.begin(), ends.end(), distinct[p], [](const cv::Point2f& a, const cv::Point2f& b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        });
    std::vector<uint8_t> isEnd = ownEnd;
    // Sets of points each within the gap of another of its set, joined
    // point after point by x, then y: a set holds one end at most (the ends
    // are points of the drawing, which stay where they are), and lies within
    // kAway across, so that a row of points each within the gap of the next
    // is no one point.
    Joined joined(count);
    std::vector<PointTree::Box> boxOf(count);
    for (uint32_t p = 0; p < count; ++p) boxOf[p] = {distinct[p].x, distinct[p].y, distinct[p].x, distinct[p].y};
    // Whether `p` and `q` are of one set (joined now, or before).
    const auto join = [&](uint32_t p, uint32_t q, double widest = kAway) {
        const uint32_t a = joined.Find(p), b = joined.Find(q);
        if (a == b) return true;
        if (isEnd[a] && isEnd[b]) return false;
        const PointTree::Box box{std::min(boxOf[a].minX, boxOf[b].minX), std::min(boxOf[a].minY, boxOf[b].minY),
                                 std::max(boxOf[a].maxX, boxOf[b].maxX), std::max(boxOf[a].maxY, boxOf[b].maxY)};
        if (double{box.maxX} - box.minX > widest || double{box.maxY} - box.minY > widest) return false;
        joined.Join(a, b);
        const uint32_t root = joined.Find(a);
        boxOf[root] = box;
        isEnd[root] = isEnd[a] || isEnd[b];
        return true;
    };
    // The points filed in cells a little wider than the gap, so that the
    // points within the gap of each lie in its cell or in the eight about
    // it: the cells sorted, each with its points in their order by x, then
    // y, and each cell's block of nine found once.
    constexpr double kCell = 1.0625 * kRepeatGap;
    struct Filed {
        int64_t x, y;
        uint32_t point;
    };
    std::vector<Filed> byCell(count);
    for (uint32_t p = 0; p < count; ++p)
        byCell[p] = {SaturatedCell(distinct[p].x, kCell), SaturatedCell(distinct[p].y, kCell), p};
    // Points by x come in cells by x already: each run of a cell's x sorted by y.
    for (uint32_t from = 0; from < count;) {
        uint32_t to = from + 1;
        while (to < count && byCell[to].x == byCell[from].x) ++to;
        std::sort(byCell.begin() + from, byCell.begin() + to, [](const Filed& a, const Filed& b) {
            return a.y < b.y || (a.y == b.y && a.point < b.point);
        });
        from = to;
    }
    struct Cell {
        int64_t x, y;
        uint32_t first, last;  // its points in byCell
        uint32_t block;        // the points of its block of nine
    };
    std::vector<Cell> cells;
    std::vector<uint32_t> cellOf(count);
    for (uint32_t k = 0; k < count; ++k) {
        if (k == 0 || byCell[k].x != byCell[k - 1].x || byCell[k].y != byCell[k - 1].y)
            cells.push_back({byCell[k].x, byCell[k].y, k, k, 0});
        cells.back().last = k + 1;
        cellOf[byCell[k].point] = static_cast<uint32_t>(cells.size() - 1);
    }
    const auto cellAt = [&](int64_t x, int64_t y) {
        const auto it = std::lower_bound(cells.begin(), cells.end(), std::pair{x, y}, [](const Cell& c, const std::pair<int64_t, int64_t>& v) {
            return c.x < v.first || (c.x == v.first && c.y < v.second);
        });
        return it != cells.end() && it->x == x && it->y == y ? static_cast<uint32_t>(it - cells.begin()) : kNone;
    };
    // Per cell, the cells of its block (kNone where none), and how many
    // points the block holds.
    std::vector<std::array<uint32_t, 9>> blockOf(cells.size());
    for (uint32_t c = 0; c < cells.size(); ++c) {
        int n = 0;
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const uint32_t found = cellAt(cells[c].x + dx, cells[c].y + dy);
                blockOf[c][n++] = found;
                if (found != kNone) cells[c].block += cells[found].last - cells[found].first;
            }
    }
    // Each cell filed and looked up, its block's nine: about an end's step each.
    work.Add(NestingStep::endPoint, 4 * static_cast<uint64_t>(count) + 10 * static_cast<uint64_t>(cells.size()));
    // A crowd (more than kCrowd points in a cell's block: lines crossing
    // one another about nearly one point) is not weighed point against
    // point, which would take the square of its points. It is one point:
    // each crowded cell, one after another, is joined with the crowded cells
    // and the points of the other cells within kCrowdReach cells of it (the
    // crossings of two of its sides a little way off it, which meet about
    // the crowd as well), the set no wider than kGap across (as ends within
    // kGap join) and holding one end at most. Every other point is weighed
    // against every point within the gap of it, in their order by x, then
    // y, so that no crossing beside it is missed however many points share
    // its x.
    constexpr uint32_t kCrowd = 64;
    constexpr int64_t kCrowdReach = 3;
    const auto crowded = [&](uint32_t c) { return cells[c].block > kCrowd; };
    std::vector<uint8_t> taken(cells.size(), 0);  // a cell's points joined to a crowd's
    for (uint32_t c = 0; c < cells.size(); ++c) {
        if (!crowded(c)) continue;
        const uint32_t first = byCell[cells[c].first].point;
        uint64_t weighed = cells[c].last - cells[c].first;
        for (uint32_t k = cells[c].first + 1; k < cells[c].last; ++k) join(first, byCell[k].point, kGap);
        for (int64_t dx = -kCrowdReach; dx <= kCrowdReach; ++dx)
            for (int64_t dy = -kCrowdReach; dy <= kCrowdReach; ++dy) {
                const uint32_t d = cellAt(cells[c].x + dx, cells[c].y + dy);
                if (d == kNone || d == c) continue;
                if (crowded(d)) {
                    if (d < c) join(byCell[cells[d].first].point, first, kGap);
                } else if (!taken[d]) {
                    taken[d] = 1;
                    for (uint32_t k = cells[d].first; k < cells[d].last; ++k) join(first, byCell[k].point, kGap);
                    weighed += cells[d].last - cells[d].first;
                }
            }
        // Each cell about it looked up: about an end's step each.
        work.Add(NestingStep::chainEnd, weighed + (2 * kCrowdReach + 1) * (2 * kCrowdReach + 1));
    }
    // Two points a side is cut at one after the other within the gap along
    // it are one point as well, wherever they lie off it: the side would
    // keep only the first of them, and the sides crossing it at the other
    // must meet it where it is cut (a corner within the gap of the side, and
    // a circle crossing the side beside it, less than the gap along from it).
    // Each pair once, by its points, the lesser first.
    std::vector<std::pair<uint32_t, uint32_t>> alongPairs;
    {
        std::vector<std::pair<double, uint32_t>> onSide;
        for (size_t from = 0; from < entries.size();) {
            size_t to = from + 1;
            while (to < entries.size() && entries[to].first == entries[from].first) ++to;
            if (to - from > 1) {
                onSide.clear();
                for (size_t e = from; e < to; ++e) onSide.emplace_back(alongSide[e], distinctOf[e]);
                std::sort(onSide.begin(), onSide.end());
                for (size_t k = 1; k < onSide.size(); ++k) {
                    const uint32_t p = onSide[k - 1].second, q = onSide[k].second;
                    if (p != q && onSide[k].first - onSide[k - 1].first <= kRepeatGap)
                        alongPairs.emplace_back(std::min(p, q), std::max(p, q));
                }
            }
            from = to;
        }
        std::sort(alongPairs.begin(), alongPairs.end());
        alongPairs.erase(std::unique(alongPairs.begin(), alongPairs.end()), alongPairs.end());
    }
    // The points of each side sorted along it: about an end's step each.
    work.Add(NestingStep::endPoint, static_cast<uint64_t>(entries.size()));
    std::vector<uint32_t> near;
    auto alongNext = alongPairs.begin();
    for (uint32_t p = 0; p < count; ++p) {
        const auto alongEnd = std::find_if(alongNext, alongPairs.end(), [&](const auto& pair) { return pair.first != p; });
        const auto alongFrom = alongNext;
        alongNext = alongEnd;
        const uint32_t own = cellOf[p];
        if (crowded(own)) continue;
        near.clear();
        for (const uint32_t c : blockOf[own]) {
            if (c == kNone || crowded(c)) continue;
            for (uint32_t k = cells[c].first; k < cells[c].last; ++k)
                if (byCell[k].point > p &&
                    geo::Distance(distinct[p].x, distinct[p].y, distinct[byCell[k].point].x, distinct[byCell[k].point].y) <= kRepeatGap)
                    near.push_back(byCell[k].point);
        }
        for (auto pair = alongFrom; pair != alongEnd; ++pair)
            if (cells[cellOf[pair->second]].block <= kCrowd) near.push_back(pair->second);
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        for (const uint32_t q : near) join(p, q);
        work.Add(NestingStep::chainEnd, cells[own].block + 1);
    }
    // Where two sides cross within kAway of an end of one of them (which is
    // not cut so near its end, the other cut at the end instead), the points
    // within the gap of that crossing, where a third side crosses either,
    // join the end's set: the three meet at the end, not the one passing by
    // the point where the other two meet (a corner within the gap of a side
    // and of a circle, which cross each other beside the corner where the
    // corner's side crosses both).
    for (const auto& [crossed, end] : crossedBesideEnds) {
        const auto it = std::lower_bound(distinct.begin(), distinct.end(), SortingKey(end),
                                         [](const cv::Point2f& a, uint64_t key) { return SortingKey(a) < key; });
        work.Add(NestingStep::chainEnd, 10);
        if (it == distinct.end() || SortingKey(*it) != SortingKey(end)) continue;
        const auto e = static_cast<uint32_t>(it - distinct.begin());
        const int64_t x = SaturatedCell(crossed.x, kCell), y = SaturatedCell(crossed.y, kCell);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const uint32_t c = cellAt(x + dx, y + dy);
                if (c == kNone || crowded(c)) continue;
                work.Add(NestingStep::chainEnd, cells[c].last - cells[c].first);
                for (uint32_t k = cells[c].first; k < cells[c].last; ++k) {
                    const uint32_t q = byCell[k].point;
                    if (q != e && geo::Distance(crossed.x, crossed.y, distinct[q].x, distinct[q].y) <= kRepeatGap) join(e, q);
                }
            }
    }
    // The points where an arc's circle touches a side. The entries come by
    // side, then place. Where the circle reaches across the side it touches
    // (by up to kRepeatGap), the stretch of its rim beyond the point, within
    // that gap of the side, is the point: another point of the arc there
    // (where a third side crosses that stretch), within kGap of it, joins
    // its set. Else the arc would leave the point along its circle on the
    // inner side of the side it touches, and reach the other point across
    // that side, crossing it where the map has no point.
    std::vector<uint8_t> touching(count, 0);
    std::vector<uint32_t> ofSide;  // the points of a side touched, by x
    // Per point, the entries of the sides cut there (built at the first
    // point of a touched side's cap).
    std::vector<uint32_t> entryAt, firstEntryAt;
    const auto entriesAt = [&](uint32_t point) {
        if (firstEntryAt.empty()) {
            firstEntryAt.assign(count + 1, 0);
            for (size_t e = 0; e < entries.size(); ++e) ++firstEntryAt[distinctOf[e] + 1];
            for (uint32_t p = 0; p < count; ++p) firstEntryAt[p + 1] += firstEntryAt[p];
            entryAt.resize(entries.size());
            std::vector<uint32_t> next(firstEntryAt.begin(), firstEntryAt.end() - 1);
            for (size_t e = 0; e < entries.size(); ++e) entryAt[next[distinctOf[e]]++] = static_cast<uint32_t>(e);
            work.Add(NestingStep::endPoint, 2 * static_cast<uint64_t>(entries.size()));
        }
        return std::span<const uint32_t>(entryAt.data() + firstEntryAt[point], entryAt.data() + firstEntryAt[point + 1]);
    };
    // Whether some side other than `a` and `b` is cut at both `p` and `q`.
    const auto sideThroughBoth = [&](uint32_t p, uint32_t q, uint32_t a, uint32_t b) {
        for (const uint32_t e : entriesAt(p)) {
            const uint32_t s = entries[e].first;
            if (s == a || s == b) continue;
            for (const uint32_t f : entriesAt(q))
                if (entries[f].first == s) return true;
        }
        return false;
    };
    // A point `cap` of the arc `arcSide` on the stretch of its rim beyond
    // the side it touches at `t`, joined to the touching point's set: a side
    // crossing the rim there has mostly crossed the side touched just
    // before, its piece between the two lying within that stretch. The
    // point next to `cap` along such a side, where a side cut at `t` is cut
    // too (the side touched), joins the set as well, within kGap of `t`:
    // else the piece would run from there to the touching point over the
    // side touched, a second side between the same two points, and the side
    // crossing would leave the circle there, not cross it.
    const auto joinCrossingIntoCap = [&](uint32_t t, uint32_t cap, uint32_t arcSide) {
        for (const uint32_t e : entriesAt(cap)) {
            const uint32_t s = entries[e].first;
            if (s == arcSide) continue;
            // The points next to it along its side: the side's entries come together.
            const auto first = std::lower_bound(entries.begin(), entries.end(), std::pair{s, 0u});
            double below = -INFINITY, above = INFINITY;
            uint32_t before = kNone, after = kNone;
            for (auto f = first; f != entries.end() && f->first == s; ++f) {
                const auto g = static_cast<size_t>(f - entries.begin());
                work.Add(NestingStep::chainEnd, 1);
                if (distinctOf[g] == cap) continue;
                if (alongSide[g] < alongSide[e] && alongSide[g] > below) below = alongSide[g], before = distinctOf[g];
                if (alongSide[g] >= alongSide[e] && alongSide[g] < above) above = alongSide[g], after = distinctOf[g];
            }
            for (const uint32_t x : {before, after})
                if (x != kNone && x != t && SquaredDistance(distinct[x], distinct[t]) <= kGap * kGap && sideThroughBoth(t, x, s, arcSide))
                    join(t, x, kGap);
        }
    };
    for (uint32_t side = 0; side < touchedAt.size(); ++side) {
        if (touchedAt[side].empty()) continue;
        ofSide.clear();
        for (auto f = std::lower_bound(entries.begin(), entries.end(), std::pair{side, 0u});
             f != entries.end() && f->first == side; ++f)
            ofSide.push_back(distinctOf[static_cast<size_t>(f - entries.begin())]);
        // The distinct points come by x, then y.
        std::sort(ofSide.begin(), ofSide.end());
        work.Add(NestingStep::chainEnd, ofSide.size() * std::bit_width(ofSide.size()));
        for (const uint32_t k : touchedAt[side]) {
            const auto e = std::lower_bound(entries.begin(), entries.end(), std::pair{side, k});
            if (e == entries.end() || *e != std::pair{side, k}) continue;
            const uint32_t t = distinctOf[static_cast<size_t>(e - entries.begin())];
            touching[t] = 1;
            const auto from = std::lower_bound(ofSide.begin(), ofSide.end(), distinct[t].x - kGap,
                                               [&](uint32_t p, double x) { return distinct[p].x < x; });
            for (auto f = from; f != ofSide.end() && distinct[*f].x <= distinct[t].x + kGap; ++f) {
                work.Add(NestingStep::chainEnd, 1);
                if (*f != t && onCap(side, distinct[t], distinct[*f]) && join(t, *f, kGap)) joinCrossingIntoCap(t, *f, side);
            }
        }
    }
    // Each set's point: its end, or else the least of its points where an
    // arc's circle touches a side (which the arc leaves along its circle,
    // square to its radius there, as the side it touches runs), or else the
    // least of its points (a set is named by its least member, the least by
    // x, then y).
    std::vector<uint32_t> pointOf(count);
    for (uint32_t p = 0; p < count; ++p) pointOf[p] = joined.Find(p);
    {
        std::vector<uint8_t> setTouches(count, 0);
        for (uint32_t p = 0; p < count; ++p) {
            const uint32_t root = joined.Find(p);
            if (touching[p] && !setTouches[root]) pointOf[root] = p, setTouches[root] = 1;
        }
    }
    for (uint32_t p = 0; p < count; ++p)
        if (ownEnd[p]) pointOf[joined.Find(p)] = p;
    bool any = false;
    for (uint32_t p = 0; p < count; ++p) {
        pointOf[p] = pointOf[joined.Find(p)];
        any = any || pointOf[p] != p;
    }
    if (!any) return;
    for (size_t e = 0; e < entries.size(); ++e) {
        const auto [side, k] = entries[e];
        const uint32_t d = distinctOf[e], to = pointOf[d];
        if (to == d) continue;
        splits[side][k] = distinct[to];
        if (moved[side].empty()) moved[side].assign(splits[side].size(), 0);
        moved[side][k] = 1;
    }
}

}  // namespace

CrossedSides SplitWhereCrossed(const std::vector<const CBasicGeo*>& elements, const std::vector<uint32_t>& points,
                               const std::vector<uint8_t>& live, NestingWork& work) {
    const auto count = static_cast<uint32_t>(elements.size());
    CrossedSides result;
    LargeVector<Piece> pieces(count);
    std::vector<double> lengths;
    for (uint32_t i = 0; i < count; ++i) {
        if (!live[i]) continue;
        pieces[i] = PieceOf(*elements[i]);
        if (pieces[i].kind != Piece::other) lengths.push_back(pieces[i].length);
    }
    work.Add(NestingStep::endPoint, 2 * static_cast<uint64_t>(count));
    if (lengths.empty()) return result;
    std::nth_element(lengths.begin(), lengths.begin() + static_cast<ptrdiff_t>(lengths.size() / 2), lengths.end());
    // The tree compares the boxes of a node's children side by side, about
    // two of them in the time of a step of sideNear.
    // The part of each side that may be split, in parts whose boxes are
    // about as wide as the sides mostly are long (so that long slanted sides
    // side by side do not all take each other's boxes), each filed by its box.
    const double chunk = std::max(lengths[lengths.size() / 2], 8 * kAway);
    constexpr int kMostParts = 16;
    // A part, with what the searches weigh of its side, kept in the order of
    // the index so that a search about a place finds its parts side by side.
    struct Part {
        uint32_t element, first, last;  // its side, the points of the side's ends
        uint32_t slot;                   // its side's place in `pieces` once they are placed
        bool start;                      // the side's first part
    };
    LargeVector<Part> parts;
    LargeVector<BoxTree::Box> boxes;
    // Lines from a point where many end (a hub: rays, a fan of bend lines)
    // meet one another nowhere else, but their boxes hold one another's near
    // it: the parts of the lines of each hub are filed in an index of their
    // own, which the hub's lines do not search.
    const uint32_t pointCount = PointCount(points);
    std::vector<uint32_t> lineEnds(pointCount, 0), groupOf(pointCount, kNone);
    for (uint32_t i = 0; i < count; ++i)
        if (pieces[i].kind == Piece::line) ++lineEnds[points[2 * i]], ++lineEnds[points[2 * i + 1]];
    constexpr uint32_t kHub = 64;
    std::vector<uint32_t> group(count, 0);
    uint32_t groups = 1;
    for (uint32_t i = 0; i < count; ++i) {
        if (pieces[i].kind != Piece::line) continue;
        const uint32_t a = points[2 * i], b = points[2 * i + 1];
        const uint32_t hub = lineEnds[a] > lineEnds[b] || (lineEnds[a] == lineEnds[b] && a < b) ? a : b;
        if (lineEnds[hub] < kHub) continue;
        if (groupOf[hub] == kNone) groupOf[hub] = groups++;
        group[i] = groupOf[hub];
    }
    // A side whose box is thin (along x or y) is one part, however long.
    const auto partsOf = [&](const Piece& p) {
        const BoxTree::Box box = BoxOf(p, 0);
        const double thin = std::min(double{box.maxX} - box.minX, double{box.maxY} - box.minY);
        return static_cast<int>(std::clamp(std::ceil(thin / chunk), 1.0, double{kMostParts}));
    };
    size_t partCount = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (pieces[i].kind != Piece::other && pieces[i].length > 2 * kAway) partCount += static_cast<size_t>(partsOf(pieces[i]));
    parts.reserve(partCount);
    boxes.reserve(partCount);
    for (uint32_t i = 0; i < count; ++i) {
        const Piece& p = pieces[i];
        if (p.kind == Piece::other || !(p.length > 2 * kAway)) continue;
        const double core = p.length - 2 * kAway;
        const int k = partsOf(p);
        for (int c = 0; c < k; ++c) {
            parts.push_back({i, points[2 * i], points[2 * i + 1], kNone, c == 0});
            boxes.push_back(BoxOf(PartOf(p, kAway + core * c / k, kAway + core * (c + 1) / k), kRepeatGap));
        }
    }
    // Each part filed, and sorted along the curve of the index: some four steps of an end's.
    work.Add(NestingStep::endPoint, 4 * static_cast<uint64_t>(parts.size()));
    BoxTree::Entries entries;
    entries.reserve(BoxTree::Capacity(parts.size()));
    for (uint32_t k = 0; k < parts.size(); ++k) entries.push_back({boxes[k], k, 0});
    BoxTree tree(std::move(entries));
    {
        const LargeVector<uint32_t> was = tree.NumberByPlace();
        LargeVector<Part> placed;
        LargeVector<BoxTree::Box> placedBoxes;
        placed.reserve(parts.size());
        placedBoxes.reserve(parts.size());
        for (const uint32_t k : was) {
            placed.push_back(parts[k]);
            placedBoxes.push_back(boxes[k]);
        }
        parts.swap(placed);
        boxes.swap(placedBoxes);
    }
    // The sides measured, in the order their parts first come in the index
    // (the sides with no part after them): the searches below weigh sides
    // lying near each other one after another, and read them side by side in
    // memory whatever order the drawing lists them in.
    std::vector<uint32_t> slotOf(count, kNone);
    LargeVector<Piece> placedPieces;
    placedPieces.reserve(count);
    for (Part& part : parts) {
        if (slotOf[part.element] == kNone) {
            slotOf[part.element] = static_cast<uint32_t>(placedPieces.size());
            placedPieces.push_back(pieces[part.element]);
        }
        part.slot = slotOf[part.element];
    }
    for (uint32_t i = 0; i < count; ++i)
        if (slotOf[i] == kNone) {
            slotOf[i] = static_cast<uint32_t>(placedPieces.size());
            placedPieces.push_back(pieces[i]);
        }
    pieces.swap(placedPieces);
    placedPieces = LargeVector<Piece>();
    // The parts of each group, in their places, and an index of each.
    std::vector<std::vector<uint32_t>> inGroup(groups);
    for (uint32_t k = 0; k < parts.size(); ++k) inGroup[group[parts[k].element]].push_back(k);
    std::vector<BoxTree> trees(groups);
    if (groups > 1) {
        work.Add(NestingStep::endPoint, 4 * static_cast<uint64_t>(parts.size()));
        for (uint32_t g = 0; g < groups; ++g) {
            BoxTree::Entries own;
            own.reserve(BoxTree::Capacity(inGroup[g].size()));
            for (const uint32_t k : inGroup[g]) own.push_back({boxes[k], k, 0});
            trees[g] = BoxTree(std::move(own));
        }
    }
    // Per side's slot, the points it is split at (float, as both sides end
    // there), and which of them are where an arc's circle touches another
    // side (their places among its points, which the snapping below may move).
    std::vector<std::vector<cv::Point2f>> splits(count);
    std::vector<std::vector<uint32_t>> touchedAt(count);
    // Each point makes a piece, taken through the steps after as the
    // drawing's elements are (joined at its ends, walked round, closed):
    // about three steps of chainElement, counted as it is found, so that a
    // drawing of more crossings than the budget holds ends here.
    const auto split = [&](uint32_t slot, cv::Point2f at) {
        work.Add(NestingStep::chainElement, 3);
        splits[slot].push_back(at);
    };
    // Per end, where an arc that ends beside the point where its circle
    // touches a line ends instead (NaN where it ends as drawn).
    std::vector<cv::Point2f> endMovedTo(2 * static_cast<size_t>(count), cv::Point2f(NAN, NAN));
    // An end of one side on another, away from that one's ends and not at
    // one of its points: the other is split there.
    const auto endsOn = [&](uint32_t i) {
        const Piece& own = pieces[slotOf[i]];
        for (const uint32_t end : {2 * i, 2 * i + 1}) {
            const cv::Point2f at(end % 2 == 0 ? own.a : own.b);
            const BoxTree::Box box{at.x, at.y, at.x, at.y};
            // As near as ends of several join (JoinEnds): far nearer than its
            // element is long, so that the points of a chain of pieces shorter
            // than the gap along a side are no ends on it.
            const double within = std::min(kRepeatGap, own.length / kShortBeside);
            const uint64_t compared = tree.Search(box, [&](uint32_t k) {
                const Part& part = parts[k];
                if (part.element == i || part.first == points[end] || part.last == points[end]) return;
                work.Add(NestingStep::chainEnd, 1);
                if (!WithinSide(pieces[part.slot], at, within)) return;
                // Where an arc's circle touches the other side within the
                // gap, the two meet at the one point where they touch (as
                // the sides that cross are split below), not again at an end
                // near it.
                const Piece& other = pieces[part.slot];
                if (own.kind == Piece::arc || other.kind == Piece::arc) {
                    cv::Point2d touching;
                    work.Add(NestingStep::repeatTest, 3);
                    if (Touching(own, other, touching) && WithinSide(other, touching, kRepeatGap)) {
                        // An arc that ends within kAway of the point where its
                        // circle touches a line is not cut there, so the line
                        // is, at that point, and the arc ends there instead,
                        // leaving it along its circle as the line does (a
                        // CIRCLE's halves against an upright side).
                        if (own.kind == Piece::arc && other.kind == Piece::line &&
                            SquaredDistance(cv::Point2d(at), touching) <= kAway * kAway && !WithinSide(own, touching, kRepeatGap) &&
                            std::isnan(endMovedTo[end].x)) {
                            const cv::Point2f point(static_cast<float>(touching.x), static_cast<float>(touching.y));
                            split(part.slot, point);
                            endMovedTo[end] = point;
                        }
                        return;
                    }
                }
                split(part.slot, at);
                result.cutAtEnds.push_back(at);
            });
            work.Add(NestingStep::sideNear, (compared + 1) / 2);
        }
    };
    for (const Part& part : parts)
        if (part.start) endsOn(part.element);
    for (uint32_t i = 0; i < count; ++i)
        if (const Piece& p = pieces[slotOf[i]]; p.kind != Piece::other && !(p.length > 2 * kAway)) endsOn(i);
    // Where two sides cross within kAway of an end of one of them, the point
    // where they cross and that end.
    std::vector<std::pair<cv::Point2f, cv::Point2f>> crossedBesideEnds;
    // Sides that cross, or touch away from their ends: each pair of parts
    // once, those of a hub's lines in the indexes after their own.
    const auto crossings = [&](uint32_t at, const BoxTree& in, bool same) {
        const Part& mine = parts[at];
        const Piece& p = pieces[mine.slot];
        const uint64_t compared = in.Search(boxes[at], [&](uint32_t k) {
            const Part& other = parts[k];
            if (same && other.element <= mine.element) return;
            if (other.element == mine.element) return;
            const Piece& q = pieces[other.slot];
            // Two lines from one point meet nowhere else.
            const bool sharing = other.first == mine.first || other.first == mine.last || other.last == mine.first ||
                                 other.last == mine.last;
            if (sharing && p.kind == Piece::line && q.kind == Piece::line) return;
            // The pair's two sides weighed against each other: two lines
            // about two comparisons of elements; a circle met by the other
            // side (a division and two square roots at most, and the turn of
            // each point), about three.
            work.Add(NestingStep::repeatTest, p.kind == Piece::line && q.kind == Piece::line ? 2 : 3);
            cv::Point2d crossings[2];
            bool strict = false;
            int weighed = 0;
            // Whether a circle crosses beyond touching (a square root and
            // more) is asked only where they meet away from their ends, as
            // few such pairs do: the points found do not depend on it. Two
            // lines, which mostly meet where they are weighed, are told at once.
            const bool lines = p.kind == Piece::line && q.kind == Piece::line;
            CrossingAtAnEnd atEnds[2];
            int atEndCount = 0;
            const int found = Crossings(p, q, kRepeatGap, crossings, lines ? &strict : nullptr, &weighed, false, atEnds, &atEndCount);
            // Ends lying on the other side cut it already.
            const bool atEnd = std::any_of(atEnds, atEnds + atEndCount, [](const CrossingAtAnEnd& c) { return !c.onSide; });
            if ((found > 0 || atEnd) && !lines) Crossings(p, q, kRepeatGap, crossings, &strict);
            // Each point where an arc's circle meets the other side is
            // placed on the arc's turn (an arc tangent), about one more.
            if (p.kind != Piece::line || q.kind != Piece::line) work.Add(NestingStep::repeatTest, weighed);
            if ((found > 0 || atEnd) && strict) result.crossing.emplace_back(mine.element, other.element);
            for (int c = 0; c < found; ++c) {
                const cv::Point2f point(static_cast<float>(crossings[c].x), static_cast<float>(crossings[c].y));
                const auto mineAt = static_cast<uint32_t>(splits[mine.slot].size());
                split(mine.slot, point);
                const auto otherAt = static_cast<uint32_t>(splits[other.slot].size());
                split(other.slot, point);
                // An arc's circle touching the other side: the one point
                // between them, where the arc leaves along its circle.
                if (weighed == 1 && !lines) {
                    if (p.kind == Piece::arc) touchedAt[mine.slot].push_back(mineAt);
                    if (q.kind == Piece::arc) touchedAt[other.slot].push_back(otherAt);
                }
            }
            // Where they cross beyond touching, a point within kAway of an
            // end of an arc or a line (which is not cut there) cuts the other
            // side at that end, so that the two meet: a line crossing a circle
            // beside where its halves meet, a corner reaching through a side
            // by less than kAway.
            // An end on the other side within kRepeatGap cuts it already.
            // The point where they cross is that end for the sides crossing
            // there as well (SnapCutsTogether).
            for (int c = 0; c < atEndCount; ++c) {
                crossedBesideEnds.emplace_back(atEnds[c].at, atEnds[c].end);
                if (!strict || atEnds[c].onSide) continue;
                if (!(DistanceTo(atEnds[c].ofP ? q : p, cv::Point2d(atEnds[c].end)) <= kRepeatGap)) {
                    split(atEnds[c].ofP ? other.slot : mine.slot, atEnds[c].end);
                    result.cutAtEnds.push_back(atEnds[c].end);
                }
            }
        });
        work.Add(NestingStep::sideNear, (compared + 1) / 2);
    };
    for (uint32_t at = 0; at < parts.size(); ++at) {
        const uint32_t g = group[parts[at].element];
        if (groups == 1) {
            crossings(at, tree, true);
            continue;
        }
        crossings(at, trees[0], g == 0);
        if (g == 0) continue;
        for (uint32_t h = g + 1; h < groups; ++h) crossings(at, trees[h], false);
    }
    const auto before = [](const cv::Point2f& a, const cv::Point2f& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    std::sort(result.cutAtEnds.begin(), result.cutAtEnds.end(), before);
    // The points each side is cut at (away from its ends), snapped together;
    // a point snapped cuts its side wherever it lies along it, away from the
    // side's own ends, as the sides about it are cut there.
    std::vector<std::vector<uint8_t>> moved(count);
    SnapCutsTogether(
        splits, result.cutAtEnds, crossedBesideEnds,
        [&](uint32_t slot, cv::Point2f at) {
            const Piece& p = pieces[slot];
            const double t = AlongOf(p, at);
            return t > kAway && p.length - t > kAway ? t : NAN;
        },
        touchedAt,
        // Beyond the line through the touching point square to the radius.
        [&](uint32_t slot, cv::Point2f touch, cv::Point2f at) {
            const Piece& p = pieces[slot];
            const cv::Point2d t(touch), q(at);
            return p.kind == Piece::arc && (q - t).dot(p.centre - t) < 0 && SquaredDistance(q, t) <= kGap * kGap;
        },
        moved, work);
    // A point snapped within kRepeatGap of an end of a side cut there, where
    // the side is not cut so near its end, is that end: the side and every
    // other ending where it ends end at the point instead (a circle's arcs
    // meeting beside a corner that a side crossing them was snapped to), so
    // that the side still meets the sides cut there.
    std::vector<cv::Point2f> endSnappedTo(2 * static_cast<size_t>(count), cv::Point2f(NAN, NAN));
    {
        std::vector<std::pair<uint32_t, cv::Point2f>> pointMoved;  // a point of the drawing, where its ends go
        for (uint32_t i = 0; i < count; ++i) {
            const std::vector<uint8_t>& snapped = moved[slotOf[i]];
            if (snapped.empty()) continue;
            const std::vector<cv::Point2f>& splitAt = splits[slotOf[i]];
            const Piece& p = pieces[slotOf[i]];
            for (size_t k = 0; k < splitAt.size(); ++k) {
                if (!snapped[k]) continue;
                for (const uint32_t end : {2 * i, 2 * i + 1}) {
                    const cv::Point2d e = end % 2 == 0 ? p.a : p.b;
                    const double apart = Distance(cv::Point2d(splitAt[k]), e);
                    if (apart > 0 && apart <= kRepeatGap) pointMoved.emplace_back(points[end], splitAt[k]);
                }
            }
        }
        work.Add(NestingStep::endPoint, pointMoved.size());
        if (!pointMoved.empty()) {
            std::sort(pointMoved.begin(), pointMoved.end(), [](const auto& a, const auto& b) {
                return a.first < b.first || (a.first == b.first && SortingKey(a.second) < SortingKey(b.second));
            });
            work.Add(NestingStep::endPoint, 2 * static_cast<uint64_t>(count));
            for (uint32_t end = 0; end < 2 * count; ++end) {
                const auto it = std::lower_bound(pointMoved.begin(), pointMoved.end(), points[end],
                                                 [](const auto& a, uint32_t point) { return a.first < point; });
                if (it != pointMoved.end() && it->first == points[end] && std::isnan(endMovedTo[end].x)) endSnappedTo[end] = it->second;
            }
        }
    }
    // The pieces, in the order of the elements, each along its element.
    result.pieces.reserve(count);
    result.of.reserve(count);
    std::vector<std::tuple<double, cv::Point2f, bool>> along;
    std::vector<cv::Point2f> touched;
    result.alongCircle.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const std::vector<cv::Point2f>& splitAt = splits[slotOf[i]];
        const bool startMoved = !std::isnan(endMovedTo[2 * i].x), endMoved = !std::isnan(endMovedTo[2 * i + 1].x);
        const bool startSnapped = !std::isnan(endSnappedTo[2 * i].x), endSnapped = !std::isnan(endSnappedTo[2 * i + 1].x);
        if (splitAt.empty() && !startMoved && !endMoved && !startSnapped && !endSnapped) {
            result.pieces.push_back(elements[i]);
            result.of.push_back(i);
            result.alongCircle.push_back(0);
            continue;
        }
        // The points where its circle touches another side, wherever the
        // snapping moved them.
        touched.clear();
        for (const uint32_t k : touchedAt[slotOf[i]]) touched.push_back(splitAt[k]);
        const auto touching = [&](cv::Point2f at) { return std::find(touched.begin(), touched.end(), at) != touched.end(); };
        const Piece& p = pieces[slotOf[i]];
        const CBasicGeo& geo = *elements[i];
        along.clear();
        const std::vector<uint8_t>& snapped = moved[slotOf[i]];
        for (size_t k = 0; k < splitAt.size(); ++k) {
            const double t = AlongOf(p, splitAt[k]);
            if (!std::isnan(t)) along.emplace_back(t, splitAt[k], !snapped.empty() && snapped[k]);
        }
        std::sort(along.begin(), along.end(), [](const auto& x, const auto& y) {
            return std::get<0>(x) < std::get<0>(y) ||
                   (std::get<0>(x) == std::get<0>(y) && SortingKey(std::get<1>(x)) < SortingKey(std::get<1>(y)));
        });

        // Points within the gap of each other, or of an end, are one.
        std::vector<cv::Point2f> cuts{startMoved ? endMovedTo[2 * i] : startSnapped ? endSnappedTo[2 * i] : StartOf(geo)};
        std::vector<double> cutAt{0.0};
        for (const auto& [t, at, wasSnapped] : along) {
            const double away = wasSnapped ? kRepeatGap : kAway;
            if (t - cutAt.back() <= kRepeatGap || t <= away || p.length - t <= away) continue;
            cuts.push_back(at);
            cutAt.push_back(t);
        }
        cuts.push_back(endMoved ? endMovedTo[2 * i + 1] : endSnapped ? endSnappedTo[2 * i + 1] : EndOf(geo));
        const float sweep = geo.GetArcPieceSweep();
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            const cv::Point2f from = cuts[k], to = cuts[k + 1];
            std::unique_ptr<CBasicGeo> made;
            if (p.kind == Piece::line) {
                made = std::make_unique<CBasicGeo>(CBasicGeo::geoLine, from.x, from.y, to.x, to.y, 0.0f, 0.0f, 0.0f,
                                                   0.0f, 360.0f, 1);
                if (sweep != 0) {
                    const double share = Distance(from, to) / p.length;
                    made->SetArcPieceSweep(static_cast<float>(sweep * share));
                }
            } else {
                const auto degrees = [&](cv::Point2f at) {
                    return static_cast<float>(geo::WrapDegrees(
                        std::atan2(double{at.y} - p.centre.y, double{at.x} - p.centre.x) * kDegrees + 0.0));
                };
                float a0 = degrees(from), a1 = degrees(to);
                if (a0 == 360) a0 = 0;
                if (a1 == 360) a1 = 0;
                // A piece too short for floats to tell its angles apart stays a line.
                if (a0 == a1)
                    made = std::make_unique<CBasicGeo>(CBasicGeo::geoLine, from.x, from.y, to.x, to.y, 0.0f, 0.0f,
                                                       0.0f, 0.0f, 360.0f, 1);
                else
                    made = std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f,
                                                       static_cast<float>(p.centre.x), static_cast<float>(p.centre.y),
                                                       static_cast<float>(p.radius), a0, a1, p.clockwise ? 0 : 1);
            }
            made->SetStartX(from.x);
            made->SetStartY(from.y);
            made->SetEndX(to.x);
            made->SetEndY(to.y);
            uint8_t leaves = 0;
            if (made->GetGeoType() == CBasicGeo::geoArc) {
                if (k > 0 ? touching(from) : startMoved) leaves |= 1;
                if (k + 2 < cuts.size() ? touching(to) : endMoved) leaves |= 2;
            }
            result.pieces.push_back(made.get());
            result.of.push_back(i);
            result.alongCircle.push_back(leaves);
            result.made.push_back(std::move(made));
        }
        ++result.split;
    }
    return result;
}

// ---- A point inside a closed shape ---------------------------------------------------

namespace {

// A ray from the point in a direction no drawing's sides follow, and the
// direction across it (its coordinate, `d` crossed with a point).
const cv::Point2d kRay(0.7648421872844885, 0.6442176872376910);
const cv::Point2d kAcrossRay(-kRay.y, kRay.x);

// What the ray from `p` meets of the side (a line or an arc): 2 where `p`
// lies within kRepeatGap of it, else how many times it crosses it, odd or
// even (1 or 0).
int RayMeets(const Piece& s, const cv::Point2d& p) {
    if (DistanceTo(s, p) <= kRepeatGap) return 2;
    const cv::Point2d& d = kRay;
    if (s.kind == Piece::line) {
        const cv::Point2d e = s.b - s.a, w = s.a - p;
        const double denom = d.cross(e);
        if (denom == 0) return 0;
        const double t = w.cross(e) / denom, u = w.cross(d) / denom;
        return t > 0 && u >= 0 && u < 1 ? 1 : 0;
    }
    const cv::Point2d w = p - s.centre;
    const double b = d.dot(w), c = w.dot(w) - s.radius * s.radius, disc = b * b - c;
    if (!(disc > 0)) return 0;
    const double root = std::sqrt(disc);
    int crossed = 0;
    for (const double t : {-b - root, -b + root})
        if (t > 0 && WithinTurn(s, w + t * d)) crossed ^= 1;
    return crossed;
}

double Largest(const cv::Point2d& p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }

}  // namespace

bool InsideOrOn(const std::vector<const CBasicGeo*>& sides, const uint32_t* first, const uint32_t* last, const cv::Point2d& p,
                NestingWork& work) {
    // A side within kRepeatGap of the point puts it on the shape.
    bool inside = false;
    for (const uint32_t* i = first; i != last; ++i) {
        const Piece s = PieceOf(*sides[*i]);
        // A line measured and crossed, about four comparisons of elements;
        // an arc, with the arc tangents of its turn and of the point, ten.
        work.Add(NestingStep::repeatTest, s.kind == Piece::arc ? 10 : 4);
        if (s.kind == Piece::other) continue;
        const int met = RayMeets(s, p);
        if (met == 2) return true;
        if (met == 1) inside = !inside;
    }
    return inside;
}

PointsAcrossTheRay::PointsAcrossTheRay(std::vector<cv::Point2d> points, NestingWork& work) : points_(std::move(points)) {
    const auto count = static_cast<uint32_t>(points_.size());
    work.Add(NestingStep::endPoint, 2 * static_cast<uint64_t>(count) * (1 + std::bit_width(count)));
    order_.resize(count);
    std::iota(order_.begin(), order_.end(), 0u);
    std::vector<double> across(count);
    for (uint32_t k = 0; k < count; ++k) {
        across[k] = kAcrossRay.dot(points_[k]);
        if (std::isfinite(across[k])) scale_ = std::max(scale_, Largest(points_[k]));
    }
    // Points of no number come last, never met.
    const auto key = [&](uint32_t k) { return std::isnan(across[k]) ? INFINITY : across[k]; };
    std::sort(order_.begin(), order_.end(), [&](uint32_t x, uint32_t y) { return key(x) < key(y) || (key(x) == key(y) && x < y); });
    across_.reserve(count);
    for (const uint32_t k : order_) across_.push_back(key(k));
}

void PointsAcrossTheRay::MarkInside(const CBasicGeo* const* first, const CBasicGeo* const* last,
                                    const std::function<bool(uint32_t)>& ask, std::vector<uint8_t>& inside,
                                    NestingWork& work) const {
    // Each side with the stretch across the ray within which a point may
    // meet it: a line's ends, an arc's turn between a little within and a
    // little beyond its circle, widened by the gap that puts a point on a
    // side and by far more than rounding can move a crossing.
    struct Span {
        Piece piece;
        double low, high;
    };
    std::vector<Span> spans;
    spans.reserve(static_cast<size_t>(last - first));
    double low = INFINITY, high = -INFINITY;
    for (const CBasicGeo* const* i = first; i != last; ++i) {
        const Piece s = PieceOf(**i);
        work.Add(NestingStep::repeatTest, s.kind == Piece::arc ? 10 : 4);
        if (s.kind == Piece::other) continue;
        Span span{s, 0, 0};
        if (s.kind == Piece::line) {
            const double margin = 2 * kRepeatGap + 1e-9 * (scale_ + std::max(Largest(s.a), Largest(s.b)));
            const double a = kAcrossRay.dot(s.a), b = kAcrossRay.dot(s.b);
            span.low = std::min(a, b) - margin;
            span.high = std::max(a, b) + margin;
        } else {
            const double size = scale_ + Largest(s.centre) + s.radius;
            const double margin = 2 * kRepeatGap + 1e-7 * size + 1e-14 * size * size / s.radius;
            // The directions of the turn across the ray, least and most.
            double least = 1, most = -1;
            for (const cv::Point2d& end : {s.a, s.b}) {
                const cv::Point2d v = end - s.centre;
                const double length = std::sqrt(v.dot(v));
                if (!(length > 0)) {
                    least = -1;
                    most = 1;
                    continue;
                }
                least = std::min(least, kAcrossRay.dot(v) / length);
                most = std::max(most, kAcrossRay.dot(v) / length);
            }
            if (WithinTurn(s, kAcrossRay)) most = 1;
            if (WithinTurn(s, -kAcrossRay)) least = -1;
            const double inner = std::max(0.0, s.radius - margin), outer = s.radius + margin, centre = kAcrossRay.dot(s.centre);
            span.low = centre + std::min(inner * least, outer * least) - margin;
            span.high = centre + std::max(inner * most, outer * most) + margin;
        }
        if (!(span.low <= span.high)) {
            // A side of no number: every point looks at it.
            span.low = -INFINITY;
            span.high = INFINITY;
        }
        low = std::min(low, span.low);
        high = std::max(high, span.high);
        spans.push_back(span);
    }
    if (spans.empty()) return;
    // The points across the shape's stretch that are asked about.
    const auto from = std::lower_bound(across_.begin(), across_.end(), low) - across_.begin();
    const auto to = std::upper_bound(across_.begin(), across_.end(), high) - across_.begin();
    std::vector<uint32_t> asked;
    std::vector<double> at;
    work.Add(NestingStep::endPoint, static_cast<uint64_t>(to - from) + 2 * std::bit_width(across_.size()));
    for (auto k = from; k < to; ++k)
        if (!inside[order_[k]] && ask(order_[k])) {
            asked.push_back(order_[k]);
            at.push_back(across_[k]);
        }
    if (asked.empty()) return;
    // Per point asked, 1 for an odd number of crossings, 2 on a side.
    std::vector<uint8_t> met(asked.size(), 0);
    const uint64_t search = 2 * std::bit_width(asked.size());
    for (const Span& span : spans) {
        const auto begin = std::lower_bound(at.begin(), at.end(), span.low) - at.begin();
        const auto end = std::upper_bound(at.begin(), at.end(), span.high) - at.begin();
        work.Add(NestingStep::endPoint, search);
        work.Add(NestingStep::repeatTest, static_cast<uint64_t>(end - begin) * (span.piece.kind == Piece::arc ? 10 : 4));
        for (auto k = begin; k < end; ++k) {
            if (met[k] == 2) continue;
            const int meets = RayMeets(span.piece, points_[asked[k]]);
            met[k] = meets == 2 ? 2 : static_cast<uint8_t>(met[k] ^ meets);
        }
    }
    for (size_t k = 0; k < asked.size(); ++k)
        if (met[k]) inside[asked[k]] = 1;
}

// ---- Closed polylines and circles ---------------------------------------------------

namespace {

// A closed polyline or circle as the meeting of outlines weighs it: its
// signed area (counter-clockwise positive) and its box.
struct ClosedShape {
    double area = 0;
    cv::Point2d low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
};

// The signed area that the side adds to its outline's: the chord's share of
// the shoelace sum, and the circular segment between the chord and an arc.
double AreaOf(const Piece& s) {
    double area = s.a.cross(s.b) / 2;
    if (s.kind == Piece::arc) area += (s.clockwise ? -1 : 1) * s.radius * s.radius / 2 * (s.sweep - std::sin(s.sweep));
    return area;
}

// Whether a corner of shape A at an end of its side `p` lies on the
// straight side `q` of shape B, away from q's ends, with `p` leaving it
// into B's inside (its middle farther than kGap within q's line), while A
// reaches out of B's box: A lies partly inside B and partly out, so their
// insides overlap. A hole touching its plate's edge from within stays
// inside the plate's box, and one touching it from without leaves it.
bool CornerEnters(const Piece& p, const cv::Point2d& middle, const Piece& q, const ClosedShape& a, const ClosedShape& b) {
    if (q.kind != Piece::line || !(b.area != 0)) return false;
    const cv::Point2d u = (q.b - q.a) / q.length;
    const auto onQ = [&](const cv::Point2d& corner) {
        const double t = u.dot(corner - q.a);
        return t > kGap && t < q.length - kGap && std::fabs(u.cross(corner - q.a)) <= kRepeatGap;
    };
    if (!onQ(p.a) && !onQ(p.b)) return false;
    if (!((b.area > 0 ? 1 : -1) * u.cross(middle - q.a) > kGap)) return false;
    return a.low.x < b.low.x - kGap || a.low.y < b.low.y - kGap || a.high.x > b.high.x + kGap || a.high.y > b.high.y + kGap;
}

}  // namespace

MetOutlines OutlinesMet(const std::vector<const CBasicGeo*>& sides, const std::vector<uint32_t>& outlineOf,
                        const std::vector<uint8_t>& halves, size_t outlines, NestingWork& work) {
    MetOutlines result;
    result.met.assign(outlines, 0);
    std::vector<uint8_t>& met = result.met;
    std::vector<ClosedShape> shapes(outlines);
    std::vector<uint32_t> toldBy(outlines, kNone);  // per outline, the last found to overlap it
    // How far the point lies from the side: off an arc's turn, from its nearer end.
    const auto Apart = [](const Piece& s, const cv::Point2d& p) {
        const double d = DistanceTo(s, p);
        return std::isfinite(d) ? d : std::min(Distance(p, s.a), Distance(p, s.b));
    };
    LargeVector<Piece> pieces(sides.size());
    // The sides of the outlines, boxed. Those of an outline of more than
    // kOwnTree sides are filed in a tree of their own, found through a tree
    // of such outlines' boxes, the others in one tree: a side's search looks
    // at its own outline's sides in its box only while they may tell
    // something (their outline not yet met), however many of them overlap,
    // and an element's at a large outline's only while it is not met.
    constexpr uint32_t kOwnTree = 64;
    std::vector<uint32_t> sidesOf(outlines, 0), largeOf(outlines, kNone), largeOutline;
    std::vector<uint32_t> firstSide(outlines, kNone), lastSide(outlines, kNone);  // of each outline, in order
    for (uint32_t i = 0; i < sides.size(); ++i)
        if (outlineOf[i] != kNone) {
            ++sidesOf[outlineOf[i]];
            if (firstSide[outlineOf[i]] == kNone) firstSide[outlineOf[i]] = i;
            lastSide[outlineOf[i]] = i;
        }
    for (uint32_t o = 0; o < outlines; ++o)
        if (sidesOf[o] > kOwnTree) {
            largeOf[o] = static_cast<uint32_t>(largeOutline.size());
            largeOutline.push_back(o);
        }
    BoxTree::Entries entries;
    std::vector<BoxTree::Entries> largeEntries(largeOutline.size());
    entries.reserve(BoxTree::Capacity(sides.size()));
    // Each side measured (its ends, and an arc's centre, radius and turn)
    // and boxed costs about as much as 12 ends sorted; each box filed in the
    // tree, 5.
    work.Add(NestingStep::endPoint, 12 * static_cast<uint64_t>(sides.size()));
    for (uint32_t i = 0; i < sides.size(); ++i) {
        pieces[i] = PieceOf(*sides[i]);
        if (outlineOf[i] != kNone && pieces[i].kind != Piece::other) {
            const BoxTree::Box box = BoxOf(pieces[i], kGap);
            const uint32_t large = largeOf[outlineOf[i]];
            (large == kNone ? entries : largeEntries[large]).push_back({box, i, 0});
            ClosedShape& shape = shapes[outlineOf[i]];
            shape.area += AreaOf(pieces[i]);
            shape.low = {std::min(shape.low.x, double{box.minX} + kGap), std::min(shape.low.y, double{box.minY} + kGap)};
            shape.high = {std::max(shape.high.x, double{box.maxX} - kGap), std::max(shape.high.y, double{box.maxY} - kGap)};
        }
    }
    size_t filed = entries.size();
    for (const BoxTree::Entries& own : largeEntries) filed += own.size();
    if (filed == 0) return result;
    work.Add(NestingStep::endPoint, 5 * static_cast<uint64_t>(filed));
    const BoxTree tree(std::move(entries));
    std::vector<BoxTree> largeTrees;
    BoxTree::Entries largeBoxes;
    for (uint32_t l = 0; l < largeOutline.size(); ++l) {
        const ClosedShape& shape = shapes[largeOutline[l]];
        largeBoxes.push_back({{std::nextafter(static_cast<float>(shape.low.x - kGap), -INFINITY),
                               std::nextafter(static_cast<float>(shape.low.y - kGap), -INFINITY),
                               std::nextafter(static_cast<float>(shape.high.x + kGap), INFINITY),
                               std::nextafter(static_cast<float>(shape.high.y + kGap), INFINITY)},
                              l, 0});
        largeTrees.emplace_back(std::move(largeEntries[l]));
    }
    const BoxTree largeTree(std::move(largeBoxes));
    // Calls found(k) for the sides k whose boxes meet `box`: of the small
    // outlines, and of each large one that `wanted(outline)` asks for. The
    // boxes compared.
    const auto searchSides = [&](const BoxTree::Box& box, const auto& wanted, const auto& found) {
        uint64_t compared = tree.Search(box, found);
        if (!largeOutline.empty())
            compared += largeTree.Search(box, [&](uint32_t l) {
                if (wanted(largeOutline[l])) compared += largeTrees[l].Search(box, found);
            });
        return compared;
    };
    // The outlines near each element, and whether it lies along a side of
    // each (within kDrawnOverGap at its ends and middle: a side drawn again);
    // per outline, the last element found to lie along one of its sides.
    std::vector<std::pair<uint32_t, bool>> near;
    std::vector<uint32_t> alongBy(outlines, kNone);
    for (uint32_t i = 0; i < sides.size(); ++i) {
        const Piece& p = pieces[i];
        if (p.kind == Piece::other) continue;
        const cv::Point2d middle = MiddleOf(*sides[i]);
        if (outlineOf[i] != kNone && halves[i]) continue;
        if (outlineOf[i] != kNone) {
            // Two outlines that overlap, their sides crossing or a corner of
            // one on the other leading into it, are both walked as sides
            // among the rest, as the same drawn in lines and arcs is; those
            // that only touch stay outlines of their own. Each pair of sides
            // is weighed once, from the side listed first, or from the
            // polyline's side against a circle's half.
            const uint32_t own = outlineOf[i];
            const auto wanted = [&](uint32_t other) { return other == own ? !met[own] : toldBy[other] != own; };
            const uint64_t compared = searchSides(BoxOf(p, 0), wanted, [&](uint32_t k) {
                const uint32_t other = outlineOf[k];
                // A closed polyline whose sides cross each other is walked as
                // its sides too: its loops are its outlines, as those of the
                // same drawn in lines are; so is one that runs back along its
                // own side from a vertex it passes again (a cut line in to
                // its hole returning along the hole's side past the corner
                // it left from), its doubled stretch left out. Two sides in a
                // row make a spike, however thin, which is its own, as are
                // sides of spikes side by side, but where they run straight
                // there and back between the very same two vertices (not a
                // circle of two half circles).
                if (other == own) {
                    if (k > i && !halves[k] && !met[own]) {
                        work.Add(NestingStep::repeatTest, 8);
                        const bool inRow = k == i + 1 || (i == firstSide[own] && k == lastSide[own]);
                        // The ends as drawn, read from the pieces beside each other.
                        const cv::Point2d &a = p.a, &b = p.b, &c = pieces[k].a, &d = pieces[k].b;
                        bool back = inRow && p.kind == Piece::line && pieces[k].kind == Piece::line && a == d && b == c;
                        if (!inRow && (a == c || a == d || b == c || b == d)) {
                            // Weighed as the merging of sides drawn again weighs them.
                            work.Add(NestingStep::repeatTest, 8);
                            back = OneSideDrawnTwice(*sides[i], *sides[k]);
                        }
                        if (back || CrossesBeyondGap(p, pieces[k], false)) met[own] = 1;
                    }
                    return;
                }
                // A pair found to overlap is not weighed again from this outline.
                if ((k < i && !halves[k]) || toldBy[other] == own) return;
                // Two lines weighed against each other (where they cross, and
                // up to four distances of a corner from a side), about twelve
                // comparisons of elements; with an arc, the arc tangents of
                // its turn at each point twice as many.
                const Piece& q = pieces[k];
                work.Add(NestingStep::repeatTest, p.kind == Piece::line && q.kind == Piece::line ? 12 : 24);
                const bool crossing = CrossesBeyondGap(p, q, halves[k]);
                const bool cornerOn = Apart(q, p.a) <= kRepeatGap || Apart(q, p.b) <= kRepeatGap ||
                                      (!halves[k] && (Apart(p, q.a) <= kRepeatGap || Apart(p, q.b) <= kRepeatGap));
                if (!crossing && !cornerOn) return;
                const bool overlap = crossing || CornerEnters(p, middle, q, shapes[own], shapes[other]) ||
                                     (!halves[k] && CornerEnters(q, MiddleOf(*sides[k]), p, shapes[other], shapes[own]));
                if (!overlap) return;
                met[own] = met[other] = 1;
                result.crossing.emplace_back(std::min(own, other), std::max(own, other));
                toldBy[other] = own;
            });
            work.Add(NestingStep::sideNear, compared);
            continue;
        }
        near.clear();
        const auto wanted = [&](uint32_t outline) { return !met[outline]; };
        const uint64_t compared = searchSides(BoxOf(p, 0), wanted, [&](uint32_t k) {
            const uint32_t outline = outlineOf[k];
            if (met[outline]) return;
            // Up to seven distances from a side and four between ends, and
            // where the two cross.
            work.Add(NestingStep::repeatTest, 16);
            const Piece& q = pieces[k];
            if (CrossesBeyondGap(p, q, halves[k])) {
                near.emplace_back(outline, false);
                return;
            }
            const bool along = Apart(q, p.a) <= kDrawnOverGap && Apart(q, p.b) <= kDrawnOverGap &&
                               Apart(q, middle) <= kDrawnOverGap;
            // An end of the element on the side, or a corner of the outline
            // on the element (a circle's halves end nowhere of the drawing);
            // or the circle touching the element within kRepeatGap, which
            // meets it at one point, however the element is drawn.
            cv::Point2d touching;
            const bool ends = (halves[k] && Touching(p, q, touching) && WithinSide(p, touching, kRepeatGap) &&
                               WithinSide(q, touching, kRepeatGap)) ||
                              Apart(q, p.a) <= kRepeatGap || Apart(q, p.b) <= kRepeatGap ||
                              (!halves[k] && (Apart(p, q.a) <= kRepeatGap || Apart(p, q.b) <= kRepeatGap ||
                                              std::min({Distance(p.a, q.a), Distance(p.a, q.b), Distance(p.b, q.a),
                                                        Distance(p.b, q.b)}) <= kGap));
            if (along || ends) near.emplace_back(outline, along);
        });
        // An element drawn again along an outline's side does not join it:
        // the sides found are looked at twice, whatever their number.
        work.Add(NestingStep::sideNear, compared + 2 * near.size());
        for (const auto& [outline, along] : near)
            if (along) alongBy[outline] = i;
        for (const auto& [outline, along] : near)
            if (!along && alongBy[outline] != i) met[outline] = 1;
    }
    // A circle that crosses a circle walked as its halves beyond touching is
    // walked so too, and the pair told, round after round: the outline round
    // them, as circles of arcs give. Circles that cross only each other stay
    // circles of their own, left to the nesting, which weighs circles
    // against circles far faster than the walk of their halves (a drawing of
    // 35,000 circles, 17,000 of them crossing, would pass the budget), and
    // warns of them.
    std::vector<uint32_t> walked;
    for (uint32_t i = 0; i < sides.size(); ++i)
        if (outlineOf[i] != kNone && halves[i] && met[outlineOf[i]]) walked.push_back(i);
    for (size_t n = 0; n < walked.size(); ++n) {
        const uint32_t i = walked[n], own = outlineOf[i];
        const Piece& p = pieces[i];
        const uint64_t compared = tree.Search(BoxOf(p, 0), [&](uint32_t k) {
            const uint32_t other = outlineOf[k];
            if (!halves[k] || other == own) return;
            // The distance of the centres and two comparisons.
            work.Add(NestingStep::repeatTest, 4);
            const Piece& q = pieces[k];
            if (!RimsReachDeeper(p, q, Distance(p.centre, q.centre))) return;
            result.crossing.emplace_back(std::min(own, other), std::max(own, other));
            if (met[other]) return;
            met[other] = 1;
            for (uint32_t h = firstSide[other]; h <= lastSide[other]; ++h)
                if (outlineOf[h] == other) walked.push_back(h);
        });
        work.Add(NestingStep::sideNear, compared);
    }
    std::sort(result.crossing.begin(), result.crossing.end());
    result.crossing.erase(std::unique(result.crossing.begin(), result.crossing.end()), result.crossing.end());
    work.Add(NestingStep::endPoint, 4 * static_cast<uint64_t>(result.crossing.size()));
    return result;
}

OtherOutlines::OtherOutlines(const std::vector<const CBasicGeo*>& sides, NestingWork& work) {
    BoxTree::Entries entries;
    entries.reserve(BoxTree::Capacity(sides.size()));
    work.Add(NestingStep::endPoint, 4 * static_cast<uint64_t>(sides.size()));
    for (const CBasicGeo* geo : sides) {
        Side side;
        if (geo->GetGeoType() == CBasicGeo::geoCircle || geo->IsWholeTurn()) {
            side.round = true;
            side.a = {geo->GetCenterX(), geo->GetCenterY()};
            side.radius = std::fabs(double{geo->GetRadius()});
            if (!std::isfinite(side.a.x) || !std::isfinite(side.a.y) || !std::isfinite(side.radius)) continue;
            const double r = side.radius + kDrawnOverGap;
            entries.push_back({{std::nextafter(static_cast<float>(side.a.x - r), -INFINITY),
                                std::nextafter(static_cast<float>(side.a.y - r), -INFINITY),
                                std::nextafter(static_cast<float>(side.a.x + r), INFINITY),
                                std::nextafter(static_cast<float>(side.a.y + r), INFINITY)},
                               static_cast<uint32_t>(m_sides.size()), 0});
            m_sides.push_back(side);
            continue;
        }
        const Piece piece = PieceOf(*geo);
        if (piece.kind == Piece::other) continue;
        side.a = piece.a;
        side.b = piece.b;
        if (piece.kind == Piece::arc) {
            side.arc = true;
            side.centre = piece.centre;
            side.radius = piece.radius;
        }
        side.geo = geo;
        entries.push_back({BoxOf(piece, kDrawnOverGap), static_cast<uint32_t>(m_sides.size()), 0});
        m_sides.push_back(side);
    }
    m_tree = BoxTree(std::move(entries));
}

uint8_t OtherOutlines::At(const cv::Point2d& p, const cv::Point2d& onward, NestingWork& work) const {
    uint8_t found = 0;
    const uint64_t compared = m_tree.Search(PointBox(p), [&](uint32_t k) {
        work.Add(NestingStep::repeatTest, 1);
        const Side& side = m_sides[k];
        if (side.round) {
            if (std::fabs(Distance(p, side.a) - side.radius) <= kRepeatGap) found |= kOnOutline;
            return;
        }
        const Piece piece = PieceOf(*side.geo);
        if (!(DistanceTo(piece, p) <= kRepeatGap)) return;
        found |= kOnOutline;
        if (piece.kind != Piece::line) return;
        // It runs on along the side: the side reaches beyond the point in
        // the direction the line leaves it, along the same line.
        const cv::Point2d u = (piece.b - piece.a) / piece.length;
        if (std::fabs(u.cross(onward)) > 1e-6) return;
        const double t = AlongOf(piece, p);
        const double beyond = u.dot(onward) > 0 ? piece.length - t : t;
        if (beyond > kRepeatGap) found |= kRunsOn;
    });
    work.Add(NestingStep::sideNear, compared);
    return found;
}

bool OtherOutlines::Along(const cv::Point2d& a, const cv::Point2d& b, NestingWork& work, double gap) const {
    const double within = std::min(gap, Distance(a, b) / 8);
    if (!(within > 0)) return false;
    bool along = false;
    // The sides are filed by their boxes widened by kDrawnOverGap: a wider
    // gap widens the box searched by the rest.
    BoxTree::Box around = PointBox(a);
    if (gap > kDrawnOverGap) {
        const auto reach = static_cast<float>(1.01 * (gap - kDrawnOverGap));
        around = {around.minX - reach, around.minY - reach, around.maxX + reach, around.maxY + reach};
    }
    const uint64_t compared = m_tree.Search(around, [&](uint32_t k) {
        work.Add(NestingStep::repeatTest, 1);
        const Side& side = m_sides[k];
        if (along || side.round || side.arc) return;
        // The distance to a side grows along the line no faster than at its
        // ends: both ends near one side is all of it near.
        const Piece piece = PieceOf(*side.geo);
        along = DistanceTo(piece, a) <= within && DistanceTo(piece, b) <= within;
    });
    work.Add(NestingStep::sideNear, compared);
    return along;
}

}  // namespace tool_chaining
