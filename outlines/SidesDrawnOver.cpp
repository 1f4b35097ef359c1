// The merging of sides drawn again before a drawing is chained
// (MergeDrawnOver, ToolChaining.h).

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <tuple>
#include <utility>

#include "ChainingParts.h"
#include "LargeBlocks.h"
#include "ToolChaining.h"

namespace tool_chaining {

namespace {

using namespace parts;

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kDegrees = 180 / std::numbers::pi;

// An element as the merge weighs it, in double: a line from `a` to `b`, or
// an arc of the circle of `radius` about `centre` that turns
// counter-clockwise by `sweep` radians from the direction `start`, from `a`
// to `b`. Any other element, or one not finite, is left as it is. Of every
// element, its own ends, the length of its chord and its middle (MiddleOf,
// whose bulge takes a tangent), which elements between the same points are
// compared by, each with many others.
struct Shape {
    enum Kind { other, line, arc } kind = other;
    cv::Point2d a, b, centre;
    double radius = 0, start = 0, sweep = 0;
    double length = 0;
    cv::Point2d from, to, middle;
    double chord = 0;
    cv::Point2d u;  // a line's direction, from a to b, as LiesAlong weighs it against many others
};

double Apart(const cv::Point2d& p, const cv::Point2d& q);

Shape ShapeOf(const CBasicGeo& geo) {
    Shape s;
    const cv::Point2f from = StartOf(geo), to = EndOf(geo);
    s.from = from;
    s.to = to;
    s.chord = Apart(s.from, s.to);
    s.middle = MiddleOf(geo);
    if (!Finite(from) || !Finite(to)) return s;
    if (geo.GetGeoType() == CBasicGeo::geoLine) {
        s.a = from;
        s.b = to;
        s.length = std::sqrt((s.b - s.a).dot(s.b - s.a));
        s.u = (s.b - s.a) / s.length;
        if (std::isfinite(s.length)) s.kind = Shape::line;
        return s;
    }
    if (geo.GetGeoType() != CBasicGeo::geoArc) return s;
    const bool counterClockwise = geo.GetDirection() == 1;
    s.centre = {geo.GetCenterX(), geo.GetCenterY()};
    s.radius = std::fabs(double{geo.GetRadius()});
    s.sweep = double{geo.Sweep()} / kDegrees;
    // A negative radius places the arc's points half a turn round.
    s.start = double{counterClockwise ? geo.GetStartAngle() : geo.GetEndAngle()} / kDegrees +
              (geo.GetRadius() < 0 ? std::numbers::pi : 0.0);
    s.a = counterClockwise ? from : to;
    s.b = counterClockwise ? to : from;
    s.length = s.radius * s.sweep;
    const bool finite = std::isfinite(s.centre.x) && std::isfinite(s.centre.y) && std::isfinite(s.length) &&
                        std::isfinite(s.start);
    if (finite && s.sweep > 0 && s.sweep < kTurn) s.kind = Shape::arc;
    return s;
}

// The distance of two points (no farther apart than floats reach, so that
// their squares stay within a double).
double Apart(const cv::Point2d& p, const cv::Point2d& q) {
    const double dx = p.x - q.x, dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The direction of `p` from `centre`, turned back by `from`: 0 to a whole turn.
double TurnFrom(const cv::Point2d& centre, const cv::Point2d& p, double from) {
    double turn = std::fmod(std::atan2(p.y - centre.y, p.x - centre.x) - from, kTurn);
    if (turn < 0) turn += kTurn;
    return turn < kTurn ? turn : 0.0;
}

// How near a side lies to another to be one drawn twice: kDrawnOverGap, and
// within an eighth of the shorter one's length, so that short sides side by
// side or across each other (the pieces of a font's curves, the sides of a
// square smaller than that gap, a short line across a side) are not taken
// for one.
double Within(double length) { return std::min(kDrawnOverGap, length / 8); }
double Within(const Shape& p, const Shape& q) { return Within(std::min(p.length, q.length)); }
// How far two sides overlap to be one drawn twice: pieces one after another,
// which meet but do not overlap, stay apart.
double Overlapping(const Shape& p, const Shape& q) { return std::min(kRepeatGap, std::min(p.length, q.length) / 2); }

// Whether line q lies along line p: Within of p's line along all of the
// span they share, which is Overlapping.
bool LiesAlong(const Shape& p, const Shape& q) {
    if (!(p.length > 0) || !(q.length > 0)) return false;
    const cv::Point2d u = p.u, n(-u.y, u.x);
    const double within = Within(p, q);
    // Nor lines across each other that overlap a little at a corner: the
    // shorter one turned from the other leaves it by twice that at most.
    // (Weighed first: most lines weighed against a line turn from it.)
    const cv::Point2d v = q.u;
    if (!(std::fabs(u.cross(v)) * std::min(p.length, q.length) <= 2 * within)) return false;
    double t0 = (q.a - p.a).dot(u), t1 = (q.b - p.a).dot(u);
    double h0 = (q.a - p.a).dot(n), h1 = (q.b - p.a).dot(n);
    if (t0 > t1) {
        std::swap(t0, t1);
        std::swap(h0, h1);
    }
    const double lo = std::max(0.0, t0), hi = std::min(p.length, t1);
    if (!(hi - lo > Overlapping(p, q))) return false;
    const auto across = [&](double t) { return t1 > t0 ? h0 + (h1 - h0) * (t - t0) / (t1 - t0) : h0; };
    return std::fabs(across(lo)) <= within && std::fabs(across(hi)) <= within;
}

double Shared(double a0, double a1, double b0, double b1) { return std::max(0.0, std::min(a1, b1) - std::max(a0, b0)); }

// Whether two circles are one drawn twice: their centres lie, and their
// radii agree, each within `within` of the other.
bool OneCircle(const cv::Point2d& c, double r, const cv::Point2d& d, double s, double within) {
    return Apart(c, d) <= within && std::fabs(r - s) <= within;
}

// Whether two arcs lie on one circle, Within of each other, and the turns
// they share are Overlapping.
bool OnOneCircle(const Shape& p, const Shape& q) {
    if (!OneCircle(p.centre, p.radius, q.centre, q.radius, Within(p, q))) return false;
    // Arcs one after another round a circle, the end of one at the start of
    // the next (within kRepeatGap), only touch there, however their centres
    // set the angles of that point apart (arcs between a hexagon's corners,
    // each by its own centre).
    if (Apart(p.b, q.a) <= kRepeatGap || Apart(q.b, p.a) <= kRepeatGap) return false;
    double offset = std::fmod(q.start - p.start, kTurn);
    if (offset < 0) offset += kTurn;
    const double shared = Shared(0, p.sweep, offset, offset + q.sweep) +
                          Shared(0, p.sweep, offset - kTurn, offset - kTurn + q.sweep);
    return shared * std::min(p.radius, q.radius) > Overlapping(p, q);
}

// Whether two elements of a kind between the same points are one drawn
// twice: their ends, either way round, and their middles lie within kGap of
// each other (a side drawn again between the corners it joins, however near:
// what lies between the two is no part of a tool), and within half the
// length of either's chord, so that short elements one after another (the
// pieces of a font's curves in inches) are not taken for one.
bool DrawnOver(const Shape& p, const Shape& q) {
    const double within = std::min(kGap, std::min(p.chord, q.chord) / 2);
    const bool ends = (Apart(p.from, q.from) <= within && Apart(p.to, q.to) <= within) ||
                      (Apart(p.from, q.to) <= within && Apart(p.to, q.from) <= within);
    return ends && Apart(p.middle, q.middle) <= within;
}

bool OneSide(const Shape& p, const Shape& q) {
    if (p.kind != q.kind) return false;
    if (p.kind == Shape::line) return LiesAlong(p, q) && LiesAlong(q, p);
    return p.kind == Shape::arc && OnOneCircle(p, q);
}

// Whether a box of points may hold one within `g` of an arc's circle: not
// when it lies wholly outside the circle or wholly within it, that far.
bool MayBeNearCircle(const Shape& s, const PointTree::Box& box, double g) {
    const double dx = std::max({0.0, box.minX - s.centre.x, s.centre.x - box.maxX});
    const double dy = std::max({0.0, box.minY - s.centre.y, s.centre.y - box.maxY});
    const double fx = std::max(std::fabs(box.minX - s.centre.x), std::fabs(box.maxX - s.centre.x));
    const double fy = std::max(std::fabs(box.minY - s.centre.y), std::fabs(box.maxY - s.centre.y));
    return std::hypot(dx, dy) <= s.radius + g && std::hypot(fx, fy) >= s.radius - g;
}

// Where along the shape a point within `g` of it lies (the distance from
// its first end along a line, the turn from its start round an arc), or NAN
// when it lies farther.
double PlaceOn(const Shape& s, const cv::Point2d& p, double g) {
    if (s.kind == Shape::line) {
        const cv::Point2d u = (s.b - s.a) / s.length;
        const double t = (p - s.a).dot(u);
        const double along = std::clamp(t, 0.0, s.length);
        return Apart(p, s.a + along * u) <= g ? t : NAN;
    }
    if (!(std::fabs(Apart(p, s.centre) - s.radius) <= g)) return NAN;
    const double turn = TurnFrom(s.centre, p, s.start);
    if (turn <= s.sweep) return turn;
    // Just before its start, or just past its end.
    if (Apart(p, s.a) <= g) return turn - kTurn;
    return Apart(p, s.b) <= g ? turn : NAN;
}

// The box of the points within `g` of the shape, to a float's rounding.
PointTree::Box RegionOf(const Shape& s, double g) {
    double minX = std::min(s.a.x, s.b.x), maxX = std::max(s.a.x, s.b.x);
    double minY = std::min(s.a.y, s.b.y), maxY = std::max(s.a.y, s.b.y);
    if (s.kind == Shape::arc)
        for (int quarter = 0; quarter < 4; ++quarter) {
            const double at = quarter * std::numbers::pi / 2;
            if (std::fmod(at - s.start + 2 * kTurn, kTurn) > s.sweep) continue;
            const cv::Point2d p = s.centre + s.radius * cv::Point2d(std::cos(at), std::sin(at));
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    const auto down = [](double v) { return FloatBelow(static_cast<float>(v)); };
    const auto up = [](double v) { return FloatAbove(static_cast<float>(v)); };
    return {down(minX - g), down(minY - g), up(maxX + g), up(maxY + g)};
}

// The least number of the spans that cover each piece between consecutive
// cuts (cuts rising), into `covers`; `events` is room to work in.
void Covers(std::span<const std::pair<double, double>> spans, const std::vector<double>& cuts,
            std::vector<std::pair<double, int>>& events, std::vector<uint32_t>& covers) {
    events.clear();
    for (const auto& [lo, hi] : spans) {
        events.emplace_back(lo, 1);
        events.emplace_back(hi, -1);
    }
    // Where one span ends as another begins, the other counts first.
    std::sort(events.begin(), events.end(),
              [](const auto& a, const auto& b) { return a.first < b.first || (a.first == b.first && a.second > b.second); });
    covers.clear();
    int count = 0;
    size_t e = 0;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        while (e < events.size() && events[e].first <= cuts[k]) count += events[e++].second;
        int least = count;
        while (e < events.size() && events[e].first < cuts[k + 1]) {
            count += events[e++].second;
            least = std::min(least, count);
        }
        covers.push_back(static_cast<uint32_t>(std::max(least, 0)));
    }
}

// Where along a line a point lies: its distance from the line's first end.
double Along(const Shape& line, const cv::Point2d& p) { return (p - line.a).dot((line.b - line.a) / line.length); }

// The elements of one merge, and what they draw together.
struct Merge {
    std::span<const uint32_t> members;  // rising
    Shape shape;                        // the line or arc they draw together
    bool whole = false;                 // an arc all round its circle
    // The member it is drawn along (Carrier), and whether all its members
    // lie between the same two points.
    uint32_t along = kNone;
    bool samePoints = false;
    const CBasicGeo* carrier = nullptr;
    bool asCarrier = false;  // it draws what its carrier draws
    // Of the members, along the shape (see PlaceOn), widened by Within: in
    // the merges' list of them, from spansBegin to spansEnd.
    size_t spansBegin = 0, spansEnd = 0;
    std::array<cv::Point2f, 2> ends{};  // ends of members at its ends, which other sides may end on; none round a whole circle
};

// Room that the merges work in, one after another.
struct MergeRoom {
    std::vector<std::pair<double, double>> spans;  // of every merge
    struct Turn {
        double from, sweep;
        uint32_t member;
    };
    std::vector<Turn> turns;
    std::vector<std::pair<double, uint32_t>> splits;
    std::vector<std::pair<uint32_t, uint32_t>> takenIn;
    std::vector<std::pair<double, int>> events;
    std::vector<uint32_t> covers;
};

// The longest member, of alike ones the lowest by its ends (SortingKey), one
// run from its lower end and counter-clockwise first, then by its circle: so
// that the merge does not depend on the order of the elements.
uint32_t Longest(std::span<const uint32_t> members, const LargeVector<Shape>& shapes,
                 const std::vector<const CBasicGeo*>& elements) {
    const auto key = [&](uint32_t i) {
        const CBasicGeo& g = *elements[i];
        const uint64_t s = SortingKey(StartOf(g)), e = SortingKey(EndOf(g));
        return std::tuple(-shapes[i].length, std::min(s, e), std::max(s, e), s > e, g.GetDirection() != 1,
                          SortingBits(g.GetCenterX()), SortingBits(g.GetCenterY()), SortingBits(g.GetRadius()));
    };
    return *std::min_element(members.begin(), members.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
}

// The member a merge is drawn along: the longest (Longest); but of members
// all between the same two points (a side drawn again from corner to corner
// a little apart), one of those whose own ends the most other ends meet
// (`met`, per element), the side that the rest of the drawing is drawn to,
// so that the merge keeps the corners where they are drawn, not where a
// copy beside them ends.
uint32_t Carrier(std::span<const uint32_t> members, bool samePoints, const LargeVector<Shape>& shapes,
                 const std::vector<const CBasicGeo*>& elements, const std::vector<uint32_t>& met,
                 std::vector<uint32_t>& room) {
    if (!samePoints) return Longest(members, shapes, elements);
    uint32_t most = 0;
    for (const uint32_t m : members) most = std::max(most, met[m]);
    room.clear();
    for (const uint32_t m : members)
        if (met[m] == most) room.push_back(m);
    return Longest(room, shapes, elements);
}

bool SameEnds(const CBasicGeo& geo, cv::Point2f a, cv::Point2f b) {
    return (StartOf(geo) == a && EndOf(geo) == b) || (StartOf(geo) == b && EndOf(geo) == a);
}

// The line that the members draw together: from the first of their ends
// along the longest one's line (run from its lower end) to the last; of ends
// alike, the lower.
void MergeLines(Merge& merge, const LargeVector<Shape>& shapes, const std::vector<const CBasicGeo*>& elements,
                MergeRoom& room) {
    const uint32_t longest = merge.along;
    merge.carrier = elements[longest];
    Shape along = shapes[longest];
    if (SortingKey(StartOf(*merge.carrier)) > SortingKey(EndOf(*merge.carrier))) std::swap(along.a, along.b);
    cv::Point2f first, last;
    double lo = INFINITY, hi = -INFINITY;
    for (const uint32_t m : merge.members)
        for (const cv::Point2f end : {StartOf(*elements[m]), EndOf(*elements[m])}) {
            const double t = along.length > 0 ? Along(along, end) : 0.0;
            if (t < lo || (t == lo && SortingKey(end) < SortingKey(first))) {
                lo = t;
                first = end;
            }
            if (t > hi || (t == hi && SortingKey(end) < SortingKey(last))) {
                hi = t;
                last = end;
            }
        }
    // Between the same two points: the carrier's own ends.
    if (merge.samePoints) {
        first = StartOf(*merge.carrier);
        last = EndOf(*merge.carrier);
        if (SortingKey(first) > SortingKey(last)) std::swap(first, last);
    }
    merge.shape.kind = Shape::line;
    merge.shape.a = first;
    merge.shape.b = last;
    merge.shape.length = Apart(merge.shape.a, merge.shape.b);
    merge.asCarrier = SameEnds(*merge.carrier, first, last);
    merge.ends = {first, last};
    merge.spansBegin = merge.spansEnd = room.spans.size();
    if (!(merge.shape.length > 0)) return;
    for (const uint32_t m : merge.members) {
        const double t0 = Along(merge.shape, shapes[m].a), t1 = Along(merge.shape, shapes[m].b);
        const double widen = Within(shapes[m].length);
        room.spans.emplace_back(std::min(t0, t1) - widen, std::max(t0, t1) + widen);
    }
    merge.spansEnd = room.spans.size();
}

// The arc of the longest one's circle that the members draw together: all
// of it but the largest turn that none of them draws, or the whole circle
// where that is Within the longest one.
void MergeArcs(Merge& merge, const LargeVector<Shape>& shapes, const std::vector<const CBasicGeo*>& elements,
               MergeRoom& room) {
    const uint32_t longest = merge.along;
    merge.carrier = elements[longest];
    const Shape& carrier = shapes[longest];
    // Each member's turn about the circle's centre, from the direction of its start.
    using Turn = MergeRoom::Turn;
    std::vector<Turn>& turns = room.turns;
    turns.clear();
    for (const uint32_t m : merge.members) {
        const Shape& arc = shapes[m];
        const double from = TurnFrom(carrier.centre, arc.a, carrier.start);
        double sweep = std::fmod(TurnFrom(carrier.centre, arc.b, carrier.start) - from + kTurn, kTurn);
        // Ends too near each other to tell its turn.
        if (std::fabs(sweep - arc.sweep) > std::numbers::pi) sweep = arc.sweep;
        turns.push_back({from, sweep, m});
    }
    // Of turns from one direction, the longest member's first.
    std::sort(turns.begin(), turns.end(), [&](const Turn& a, const Turn& b) {
        return std::tuple(a.from, a.member != longest, a.member) < std::tuple(b.from, b.member != longest, b.member);
    });
    // The gaps between what the turns draw, round from the first of them (a
    // turn drawn), what turns past it drawn first.
    const double origin = turns.front().from;
    double reach = 0, largest = 0;
    uint32_t reaching = turns.front().member;
    for (const Turn& t : turns)
        if (t.from - origin + t.sweep - kTurn > reach) {
            reach = t.from - origin + t.sweep - kTurn;
            reaching = t.member;
        }
    const Turn* after = &turns.front();
    uint32_t before = reaching;
    for (const Turn& t : turns) {
        if (t.from - origin - reach > largest) {
            largest = t.from - origin - reach;
            after = &t;
            before = reaching;
        }
        if (t.from - origin + t.sweep > reach) {
            reach = t.from - origin + t.sweep;
            reaching = t.member;
        }
    }
    if (kTurn - reach > largest) {
        largest = kTurn - reach;
        after = &turns.front();
        before = reaching;
    }
    const double radius = carrier.radius;
    merge.whole = largest * radius <= Within(carrier.length);
    Shape& arc = merge.shape;
    arc.kind = Shape::arc;
    arc.centre = carrier.centre;
    arc.radius = radius;
    arc.start = merge.whole ? carrier.start : carrier.start + after->from;
    arc.sweep = merge.whole ? kTurn : kTurn - largest;
    arc.a = arc.centre + radius * cv::Point2d(std::cos(arc.start), std::sin(arc.start));
    arc.b = arc.centre + radius * cv::Point2d(std::cos(arc.start + arc.sweep), std::sin(arc.start + arc.sweep));
    arc.length = radius * arc.sweep;
    const Turn& own = *std::find_if(turns.begin(), turns.end(), [&](const Turn& t) { return t.member == longest; });
    merge.asCarrier = !merge.whole && &own == after && std::fabs(own.sweep - arc.sweep) <= 1e-12;
    if (!merge.whole) merge.ends = {cv::Point2f(shapes[after->member].a), cv::Point2f(shapes[before].b)};
    const double unionFrom = merge.whole ? 0.0 : after->from;
    merge.spansBegin = room.spans.size();
    for (const Turn& t : turns) {
        const double widen = Within(shapes[t.member].length) / radius;
        double from = std::fmod(t.from - unionFrom + kTurn, kTurn);
        if (!merge.whole && from > arc.sweep) from -= kTurn;
        room.spans.emplace_back(from - widen, from + t.sweep + widen);
        if (merge.whole) {
            room.spans.emplace_back(from - kTurn - widen, from - kTurn + t.sweep + widen);
            room.spans.emplace_back(from + kTurn - widen, from + kTurn + t.sweep + widen);
        }
    }
    merge.spansEnd = room.spans.size();
}

// The places of the drawing's ends, each once: its point, and whether a
// side ends there once the merges are made.
struct Places {
    std::vector<cv::Point2f> at;
    std::vector<uint32_t> point;
    std::vector<uint8_t> ended;
    std::vector<uint32_t> ofEnd;  // per end, its place; kNone for an end that is no finite point

    uint32_t Of(cv::Point2f p) const {
        const auto it = std::lower_bound(keys.begin(), keys.end(), SortingKey(p));
        return it != keys.end() && *it == SortingKey(p) ? static_cast<uint32_t>(it - keys.begin()) : kNone;
    }
    std::vector<uint64_t> keys;  // of `at`, rising
};

// Calls `found(place, along)` for each place that `keep(place)` keeps and
// that lies within `g` of the shape, and where along it (PlaceOn), looked
// for about the place `from` on it.
template <class Keep, class Found>
void PlacesOn(const Shape& shape, double g, uint32_t from, const PointTree& tree, NestingWork& work, const Keep& keep,
              const Found& found) {
    const cv::Point2d u = shape.kind == Shape::line ? (shape.b - shape.a) / shape.length : cv::Point2d();
    const cv::Point2d n(-u.y, u.x);
    const PointTree::Box region = RegionOf(shape, g);
    tree.SearchAbout(
        from, region,
        [&](const PointTree::Box& box) {
            if (box.maxX < region.minX || box.minX > region.maxX || box.maxY < region.minY || box.minY > region.maxY)
                return false;
            if (shape.kind != Shape::line) return MayBeNearCircle(shape, box, g);
            // Not when all its corners lie farther than `g` on one side of the line.
            const double x0 = (box.minX - shape.a.x) * n.x, x1 = (box.maxX - shape.a.x) * n.x;
            const double y0 = (box.minY - shape.a.y) * n.y, y1 = (box.maxY - shape.a.y) * n.y;
            return std::min(x0, x1) + std::min(y0, y1) <= g && std::max(x0, x1) + std::max(y0, y1) >= -g;
        },
        [&](uint32_t place, cv::Point2f at) {
            const cv::Point2d p = at;
            if ((shape.kind == Shape::line && !(std::fabs((p - shape.a).dot(n)) <= g)) || !keep(place)) return;
            // An arc's place takes about three of a line's.
            work.Add(NestingStep::chainEnd, shape.kind == Shape::line ? 1 : 3);
            const double t = PlaceOn(shape, p, g);
            if (!std::isnan(t)) found(place, t);
        },
        work);
}

Places PlacesOf(const std::vector<cv::Point2f>& ends, const std::vector<uint32_t>& points, NestingWork& work) {
    Places places;
    const auto count = static_cast<uint32_t>(ends.size());
    // Each end sorted in passes and filed: about four steps of an end's.
    work.Add(NestingStep::endPoint, 4 * static_cast<uint64_t>(count));
    LargeVector<std::pair<uint64_t, uint32_t>> filed;
    filed.reserve(count);
    for (uint32_t end = 0; end < count; ++end)
        if (Finite(ends[end])) filed.emplace_back(SortingKey(ends[end] + cv::Point2f(0.0f, 0.0f)), end);
    SortByKey(filed);
    places.ofEnd.assign(count, kNone);
    places.keys.reserve(filed.size());
    places.at.reserve(filed.size());
    places.point.reserve(filed.size());
    for (size_t k = 0; k < filed.size(); ++k) {
        const uint32_t end = filed[k].second;
        if (k == 0 || filed[k].first != filed[k - 1].first) {
            places.keys.push_back(filed[k].first);
            places.at.push_back(ends[end] + cv::Point2f(0.0f, 0.0f));
            places.point.push_back(points[end]);
        }
        places.ofEnd[end] = static_cast<uint32_t>(places.at.size() - 1);
    }
    places.ended.assign(places.at.size(), 0);
    return places;
}

// Arcs drawn over each other, found by their circles and turns rather than
// by the ends on each: arcs whose circles lie in one cell of kDrawnOverGap
// (or in cells beside each other, their first arcs' circles within it)
// are taken together, in the order of the direction they start in from the
// first one's centre; each is weighed against the arc reaching farthest round
// of each set of them still open there. So a circle drawn thousands of times
// over itself takes time in proportion to its arcs.
void JoinArcsOnOneCircle(const LargeVector<Shape>& shapes, Joined& joined, NestingWork& work) {
    struct Filed {
        std::array<int64_t, 3> cell;
        uint32_t arc;
    };
    std::vector<Filed> filed;
    for (uint32_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        if (s.kind != Shape::arc || !(s.length > 0)) continue;
        const auto at = [](double v) { return SaturatedCell(v, kDrawnOverGap); };
        filed.push_back({{at(s.centre.x), at(s.centre.y), at(s.radius)}, i});
    }
    work.Add(NestingStep::endPoint, 2 * filed.size());
    std::sort(filed.begin(), filed.end(), [](const Filed& a, const Filed& b) {
        if (a.cell[0] != b.cell[0]) return a.cell[0] < b.cell[0];
        if (a.cell[1] != b.cell[1]) return a.cell[1] < b.cell[1];
        if (a.cell[2] != b.cell[2]) return a.cell[2] < b.cell[2];
        return a.arc < b.arc;
    });
    // The cells, and those beside each other whose first arcs' circles lie within kDrawnOverGap.
    std::vector<size_t> cellBegin;
    for (size_t k = 0; k < filed.size(); ++k)
        if (k == 0 || filed[k].cell != filed[k - 1].cell) cellBegin.push_back(k);
    cellBegin.push_back(filed.size());
    const auto cells = static_cast<uint32_t>(cellBegin.size() - 1);
    Joined near(cells);
    // The cell beside each, one way at a time: the cells moved so keep
    // their order, so one pass along the sorted cells finds them all.
    const auto cellOf = [&](uint32_t c) -> const std::array<int64_t, 3>& { return filed[cellBegin[c]].cell; };
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dr = -1; dr <= 1; ++dr) {
                if (std::tuple(dx, dy, dr) <= std::tuple(0, 0, 0)) continue;
                uint32_t at = 0;
                for (uint32_t c = 0; c < cells; ++c) {
                    work.Add(NestingStep::sideNear, 1);
                    const std::array<int64_t, 3> beside = {cellOf(c)[0] + dx, cellOf(c)[1] + dy, cellOf(c)[2] + dr};
                    while (at < cells && cellOf(at) < beside) ++at;
                    if (at == cells || cellOf(at) != beside) continue;
                    const Shape& p = shapes[filed[cellBegin[c]].arc];
                    const Shape& q = shapes[filed[cellBegin[at]].arc];
                    if (OneCircle(p.centre, p.radius, q.centre, q.radius, kDrawnOverGap)) near.Join(c, at);
                }
            }
    // The arcs of each set of cells, by the direction they start in.
    std::vector<std::pair<uint32_t, uint32_t>> byCells;  // (set of cells, arc)
    for (uint32_t c = 0; c < cells; ++c)
        for (size_t k = cellBegin[c]; k < cellBegin[c + 1]; ++k) byCells.emplace_back(near.Find(c), filed[k].arc);
    std::sort(byCells.begin(), byCells.end());
    struct Turning {
        double from;
        uint32_t arc;
    };
    struct Open {
        double reach;
        uint32_t arc;  // the one reaching farthest
    };
    std::vector<Turning> turns;
    std::vector<Open> open;
    for (size_t begin = 0, end = 0; begin < byCells.size(); begin = end) {
        end = begin;
        while (end < byCells.size() && byCells[end].first == byCells[begin].first) ++end;
        if (end - begin < 2) continue;
        const cv::Point2d centre = shapes[byCells[begin].second].centre;
        turns.clear();
        work.Add(NestingStep::chainEnd, 3 * (end - begin));
        for (size_t k = begin; k < end; ++k) turns.push_back({TurnFrom(centre, shapes[byCells[k].second].a, 0), byCells[k].second});
        std::sort(turns.begin(), turns.end(), [](const Turning& a, const Turning& b) { return std::pair(a.from, a.arc) < std::pair(b.from, b.arc); });
        const auto weigh = [&](Open& set, uint32_t arc) {
            work.Add(NestingStep::repeatTest, 1);
            if (joined.Find(set.arc) != joined.Find(arc) && !OneSide(shapes[set.arc], shapes[arc])) return false;
            joined.Join(set.arc, arc);
            return true;
        };
        // Round once, and past the start again as far as the sets then open reach.
        open.clear();
        for (size_t k = 0; k < 2 * turns.size(); ++k) {
            const bool again = k >= turns.size();
            const Turning& t = turns[k % turns.size()];
            const double from = t.from + (again ? kTurn : 0.0), reach = from + shapes[t.arc].sweep;
            std::erase_if(open, [&](const Open& set) { return set.reach <= from; });
            if (again && open.empty()) break;
            Open* into = nullptr;
            for (Open& set : open) {
                if (!weigh(set, t.arc)) continue;
                if (into) {
                    into->reach = std::max(into->reach, set.reach);
                    set.reach = -INFINITY;
                } else {
                    into = &set;
                }
            }
            if (!into) {
                if (!again) open.push_back({reach, t.arc});
                continue;
            }
            if (reach > into->reach) *into = {reach, t.arc};
        }
    }
}

// The elements drawn over each other, in sets (Joined) of elements that
// each draws over another of its set.
Joined FindDrawnOver(const std::vector<const CBasicGeo*>& elements, const std::vector<uint32_t>& points,
                     const LargeVector<Shape>& shapes, const Places& places, const PointTree& tree, NestingWork& work) {
    const auto count = static_cast<uint32_t>(elements.size());
    Joined joined(count);
    const auto weigh = [&](uint32_t i, uint32_t j, bool samePoints) {
        if (joined.Find(i) == joined.Find(j) || shapes[i].kind != shapes[j].kind) return false;
        // Two arcs: their circles and turns, and their ends and middles
        // between the same points, about twice the comparisons of two lines.
        work.Add(NestingStep::repeatTest, shapes[i].kind == Shape::arc ? 2 : 1);
        if (OneSide(shapes[i], shapes[j]) || (samePoints && DrawnOver(shapes[i], shapes[j]))) {
            joined.Join(i, j);
            return true;
        }
        return false;
    };
    // Elements between the same two points, in the order of their ends:
    // those alike to the last bit are one at once, and each other is weighed
    // against the first of each set before it (so a stack of copies of a side,
    // each a little beside the last, takes time in proportion to its sets).
    const auto alike = [&](uint32_t i) {
        const CBasicGeo& g = *elements[i];
        return std::tuple(SortingKey(StartOf(g)), SortingKey(EndOf(g)), g.GetGeoType(), SortingBits(g.GetCenterX()),
                          SortingBits(g.GetCenterY()), SortingBits(g.GetRadius()), SortingBits(g.GetStartAngle()),
                          SortingBits(g.GetEndAngle()), g.GetDirection());
    };
    LargeVector<std::pair<uint64_t, uint32_t>> byPoints;
    byPoints.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t a = points[2 * i], b = points[2 * i + 1];
        byPoints.emplace_back(uint64_t{std::min(a, b)} << 32 | std::max(a, b), i);
    }
    SortByKey(byPoints);
    work.Add(NestingStep::endPoint, count);
    std::vector<uint32_t> sets;
    for (size_t begin = 0, end = 0; begin < byPoints.size(); begin = end) {
        end = begin + 1;
        while (end < byPoints.size() && byPoints[end].first == byPoints[begin].first) ++end;
        if (end - begin < 2) continue;
        std::sort(byPoints.begin() + static_cast<ptrdiff_t>(begin), byPoints.begin() + static_cast<ptrdiff_t>(end),
                  [&](const auto& a, const auto& b) { return std::pair(alike(a.second), a.second) < std::pair(alike(b.second), b.second); });
        work.Add(NestingStep::endPoint, end - begin);
        sets.clear();
        for (size_t k = begin; k < end; ++k) {
            const uint32_t i = byPoints[k].second;
            if (k > begin && alike(i) == alike(byPoints[k - 1].second)) {
                joined.Join(i, byPoints[k - 1].second);
                continue;
            }
            bool found = false;
            for (const uint32_t other : sets) found = weigh(i, other, true) || found;
            if (!found) sets.push_back(i);
        }
    }
    // The ends at each point.
    const uint32_t pointCount = PointCount(points);
    std::vector<uint32_t> first(pointCount + 1, 0), endsAt(points.size());
    for (const uint32_t p : points) ++first[p + 1];
    for (uint32_t p = 0; p < pointCount; ++p) first[p + 1] += first[p];
    std::vector<uint32_t> filled(first.begin(), first.end() - 1);
    for (uint32_t end = 0; end < points.size(); ++end) endsAt[filled[points[end]]++] = end;
    JoinArcsOnOneCircle(shapes, joined, work);
    // A line is weighed against those that end on it, away from its own
    // ends: the lines in the order of their starts in the tree, so that one
    // search follows another about the same places.
    LargeVector<std::pair<uint64_t, uint32_t>> order;
    order.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        if (shapes[i].kind == Shape::line && shapes[i].length > 0) order.emplace_back(tree.LeafOf(places.ofEnd[2 * i]), i);
    SortByKey(order);
    work.Add(NestingStep::endPoint, order.size());
    for (const auto& ranked : order) {
        const uint32_t i = ranked.second;
        const Shape& shape = shapes[i];
        const auto away = [&](uint32_t place) { return places.point[place] != points[2 * i] && places.point[place] != points[2 * i + 1]; };
        PlacesOn(shape, Within(shape.length), places.ofEnd[2 * i], tree, work, away, [&](uint32_t place, double) {
            const uint32_t p = places.point[place];
            // Each end there looked at, as a node of a tree of ends is.
            work.Add(NestingStep::chainNode, first[p + 1] - first[p]);
            for (uint32_t k = first[p]; k < first[p + 1]; ++k)
                if (endsAt[k] / 2 != i) weigh(i, endsAt[k] / 2, false);
        });
    }
    return joined;
}

// Where a merge is cut, along it (PlaceOn), and the places there: at the
// ends of other sides that lie on it, within its ends and apart from each
// other, as near as they may lie to its shortest member (and its own ends,
// but round a whole circle). A whole circle cut at one place at most is
// not cut.
struct Cuts {
    std::vector<double> along;
    std::vector<uint32_t> places;  // kNone at its own ends
};

void CutsOf(const Merge& merge, const LargeVector<Shape>& shapes, const Places& places, const PointTree& tree,
            NestingWork& work, MergeRoom& room, Cuts& cuts) {
    const Shape& shape = merge.shape;
    double within = Within(shape.length);
    for (const uint32_t member : merge.members) within = std::min(within, Within(shapes[member].length));
    const double gap = shape.kind == Shape::line ? within : within / shape.radius;
    const double end = shape.kind == Shape::line ? shape.length : shape.sweep;
    room.splits.clear();
    // Points of other sides within the gap of an end of a line merge, other
    // than the one its end meets, are no cuts: the end takes them in (the
    // corner where a slot's arc leaves its side, a little short of where a
    // line drawn along it ends). A member that ends at such a point reaches
    // that end, as one ending within the gap of it does, however the
    // roundings of the two points fall about the gap.
    std::vector<std::pair<uint32_t, uint32_t>>& takenIn = room.takenIn;  // (end, point)
    takenIn.clear();
    const auto take = [&](uint32_t place, double t) {
        if (merge.whole || (t > gap && t < end - gap)) {
            room.splits.emplace_back(t, place);
            return;
        }
        if (shape.kind != Shape::line) return;
        const uint32_t k = t < end / 2 ? 0 : 1;
        const uint32_t own = places.Of(merge.ends[k]);
        if (own == kNone || places.point[place] != places.point[own]) takenIn.emplace_back(k, places.point[place]);
    };
    PlacesOn(shape, within, places.Of(merge.whole ? StartOf(*merge.carrier) : merge.ends[0]), tree, work,
             [&](uint32_t place) { return places.ended[place] != 0; }, take);
    // A line drawn from the ends of members that lie apart (a copy slanted
    // against a short piece of a side, its far end a few thousandths off)
    // may pass farther than that from a member's own end that other sides
    // end at (where the side's pieces meet): such an end is a cut as well,
    // so that the merge keeps every point that other sides end at.
    if (shape.kind == Shape::line)
        for (const uint32_t member : merge.members)
            for (const uint32_t e : {2 * member, 2 * member + 1}) {
                const uint32_t place = places.ofEnd[e];
                if (place == kNone || !places.ended[place]) continue;
                const cv::Point2d at = places.at[place];
                if (std::isnan(PlaceOn(shape, at, within))) take(place, Along(shape, at));
            }
    if (!takenIn.empty() && merge.spansEnd - merge.spansBegin == merge.members.size()) {
        // The members' spans lie in the order of the members (MergeLines).
        std::sort(takenIn.begin(), takenIn.end());
        work.Add(NestingStep::endPoint, takenIn.size() + 2 * merge.members.size());
        for (size_t j = 0; j < merge.members.size(); ++j)
            for (const uint32_t e : {2 * merge.members[j], 2 * merge.members[j] + 1}) {
                if (places.ofEnd[e] == kNone) continue;
                const uint32_t point = places.point[places.ofEnd[e]];
                auto& span = room.spans[merge.spansBegin + j];
                if (std::binary_search(takenIn.begin(), takenIn.end(), std::pair<uint32_t, uint32_t>{0, point}))
                    span.first = std::min(span.first, 0.0);
                if (std::binary_search(takenIn.begin(), takenIn.end(), std::pair<uint32_t, uint32_t>{1, point}))
                    span.second = std::max(span.second, end);
            }
    }
    std::sort(room.splits.begin(), room.splits.end());
    cuts.along.clear();
    cuts.places.clear();
    if (!merge.whole) {
        cuts.along.push_back(0);
        cuts.places.push_back(kNone);
    }
    for (const auto& [t, place] : room.splits) {
        if (!cuts.along.empty() && t - cuts.along.back() <= gap) continue;
        cuts.along.push_back(t);
        cuts.places.push_back(place);
    }
    if (!merge.whole) {
        cuts.along.push_back(end);
        cuts.places.push_back(kNone);
        return;
    }
    if (cuts.along.size() > 1 && cuts.along.front() + kTurn - cuts.along.back() <= gap) {
        cuts.along.pop_back();
        cuts.places.pop_back();
    }
    if (cuts.along.size() < 2) {
        cuts.along = {0.0, kTurn};
        cuts.places = {kNone, kNone};
        return;
    }
    cuts.along.push_back(cuts.along.front() + kTurn);
    cuts.places.push_back(cuts.places.front());
}

// Calls `side(geo, cover)` for each side that a merge cut at `cuts` makes,
// with how many of its members draw all of it: elements made, or null where
// it is its longest member as it is; a circle where a whole circle is not cut.
template <class Side>
void PiecesOf(const Merge& merge, const Cuts& cuts, const Places& places, NestingWork& work, MergeRoom& room,
              const Side& side) {
    const Shape& shape = merge.shape;
    if (!(shape.length > 0)) {
        side(nullptr, static_cast<uint32_t>(merge.members.size()));
        return;
    }
    Covers(std::span(room.spans).subspan(merge.spansBegin, merge.spansEnd - merge.spansBegin), cuts.along, room.events,
           room.covers);
    const std::vector<uint32_t>& covers = room.covers;
    const auto centreX = static_cast<float>(shape.centre.x), centreY = static_cast<float>(shape.centre.y);
    if (merge.whole && cuts.places.front() == kNone) {
        side(std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f, centreX, centreY,
                                         static_cast<float>(shape.radius), 0.0f, 360.0f, 1),
             covers[0]);
        return;
    }
    if (merge.asCarrier && covers.size() == 1) {
        side(nullptr, covers[0]);
        return;
    }
    work.Add(NestingStep::chainElement, covers.size());
    for (size_t k = 0; k < covers.size(); ++k) {
        if (shape.kind == Shape::line) {
            const cv::Point2f from = k == 0 ? cv::Point2f(shape.a) : places.at[cuts.places[k]];
            const cv::Point2f to = k + 1 == covers.size() ? cv::Point2f(shape.b) : places.at[cuts.places[k + 1]];
            side(std::make_unique<CBasicGeo>(CBasicGeo::geoLine, from.x, from.y, to.x, to.y, 0.0f, 0.0f, 0.0f, 0.0f,
                                             360.0f, 1),
                 covers[k]);
            continue;
        }
        const auto degrees = [&](double turn) {
            return static_cast<float>(geo::WrapDegrees(std::fmod((shape.start + turn) * kDegrees, 360.0)));
        };
        const float from = degrees(cuts.along[k]), to = degrees(cuts.along[k + 1]);
        // A piece too short for floats to tell its ends apart is none.
        if (from == to) continue;
        auto arc = std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, centreX, centreY,
                                               static_cast<float>(shape.radius), from, to, 1);
        // Cut at the end of another side lying on it, the piece ends at that
        // very point, as a line's pieces do (and as the sides split where
        // they cross do): an end a little off the circle meets the merge
        // there however short the piece beside it.
        for (const size_t at : {k, k + 1})
            if (cuts.places[at] != kNone) {
                const cv::Point2f place = places.at[cuts.places[at]];
                if (at == k) {
                    arc->SetStartX(place.x);
                    arc->SetStartY(place.y);
                } else {
                    arc->SetEndX(place.x);
                    arc->SetEndY(place.y);
                }
            }
        side(std::move(arc), covers[k]);
    }
}

}  // namespace

bool OneSideDrawnTwice(const CBasicGeo& a, const CBasicGeo& b) { return OneSide(ShapeOf(a), ShapeOf(b)); }

bool DrawnTwiceBetweenTheSamePoints(const CBasicGeo& a, const CBasicGeo& b) {
    const Shape p = ShapeOf(a), q = ShapeOf(b);
    return p.kind == q.kind && (p.kind == Shape::line || p.kind == Shape::arc) && DrawnOver(p, q);
}

MergedSides MergeDrawnOver(const std::vector<const CBasicGeo*>& elements, const std::vector<uint32_t>& points,
                           NestingWork& work, const std::vector<uint32_t>& roundOf) {
    const auto count = static_cast<uint32_t>(elements.size());
    work.Add(NestingStep::repeatTest, count);
    // Each element read once, its ends kept side by side.
    LargeVector<Shape> shapes;
    shapes.reserve(count);
    std::vector<cv::Point2f> ends(2 * static_cast<size_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
        shapes.push_back(ShapeOf(*elements[i]));
        ends[2 * i] = StartOf(*elements[i]);
        ends[2 * i + 1] = EndOf(*elements[i]);
    }
    Places places = PlacesOf(ends, points, work);
    // The tree of the places is built a level at a time, each place looked
    // at about twice a level, and moved.
    for (size_t level = places.at.size(); level > 8; level /= 2) work.Add(NestingStep::sideNear, 3 * places.at.size());
    const PointTree tree(places.at, true);
    Joined joined = FindDrawnOver(elements, points, shapes, places, tree, work);

    // The sets of more than one, each by its first element, their members one after another.
    std::vector<uint32_t> setOf(count, kNone), sets;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t root = joined.Find(i);
        if (root == i || setOf[root] != kNone) continue;
        setOf[root] = static_cast<uint32_t>(sets.size());
        sets.push_back(root);
    }
    std::vector<uint32_t> memberBegin(sets.size() + 1, 0), members;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t root = joined.Find(i);
        if (setOf[root] == kNone) continue;
        setOf[i] = setOf[root];
        ++memberBegin[setOf[i] + 1];
    }
    for (size_t m = 0; m < sets.size(); ++m) memberBegin[m + 1] += memberBegin[m];
    members.resize(memberBegin.back());
    std::vector<uint32_t> filled(memberBegin.begin(), memberBegin.end() - 1);
    for (uint32_t i = 0; i < count; ++i)
        if (setOf[i] != kNone) members[filled[setOf[i]]++] = i;
    // Per element, how many other ends meet its own two where they lie:
    // each end counted at its place, and its place's count read.
    work.Add(NestingStep::endPoint, places.ofEnd.size());
    std::vector<uint32_t> endsAt(places.at.size(), 0), met(count, 0);
    for (const uint32_t place : places.ofEnd)
        if (place != kNone) ++endsAt[place];
    for (uint32_t end = 0; end < places.ofEnd.size(); ++end)
        if (places.ofEnd[end] != kNone) met[end / 2] += endsAt[places.ofEnd[end]] - 1;
    MergeRoom room;
    std::vector<uint32_t> alike;
    std::vector<Merge> merges(sets.size());
    for (size_t m = 0; m < merges.size(); ++m) {
        Merge& merge = merges[m];
        merge.members = std::span(members).subspan(memberBegin[m], memberBegin[m + 1] - memberBegin[m]);
        work.Add(NestingStep::repeatTest, merge.members.size());
        const auto pointsOf = [&](uint32_t i) {
            return std::pair(std::min(points[2 * i], points[2 * i + 1]), std::max(points[2 * i], points[2 * i + 1]));
        };
        merge.samePoints = std::all_of(merge.members.begin(), merge.members.end(),
                                       [&](uint32_t i) { return pointsOf(i) == pointsOf(merge.members[0]); });
        merge.along = Carrier(merge.members, merge.samePoints, shapes, elements, met, alike);
        if (shapes[merge.members[0]].kind == Shape::line)
            MergeLines(merge, shapes, elements, room);
        else
            MergeArcs(merge, shapes, elements, room);
    }
    // Where the sides end once the merges are made. The two points where a
    // circle's halves meet are no point of the drawing: where no other
    // element ends there, a side drawn over that passes near one is not cut
    // at it, but meets the circle where the two cross.
    std::vector<uint32_t> circleAt;  // per point, the circle whose halves end there; kMany where another element ends too
    constexpr uint32_t kMany = kNone - 1;
    if (!roundOf.empty()) {
        circleAt.assign(points.empty() ? 0 : static_cast<size_t>(*std::max_element(points.begin(), points.end())) + 1, kNone);
        work.Add(NestingStep::endPoint, points.size());
        for (uint32_t end = 0; end < points.size(); ++end) {
            uint32_t& at = circleAt[points[end]];
            const uint32_t round = roundOf[end / 2];
            at = round != kNone && (at == kNone || at == round) ? round : kMany;
        }
    }
    for (uint32_t end = 0; end < points.size(); ++end) {
        if (setOf[end / 2] != kNone || places.ofEnd[end] == kNone) continue;
        if (!circleAt.empty() && circleAt[points[end]] != kMany) continue;
        places.ended[places.ofEnd[end]] = 1;
    }
    for (const Merge& merge : merges)
        if (!merge.whole)
            for (const cv::Point2f end : merge.ends)
                if (const uint32_t place = places.Of(end); place != kNone) places.ended[place] = 1;

    // The sides in the order of the elements, each merge's where its first member is.
    MergedSides result;
    result.sides.reserve(count);
    result.mergeOf.assign(count, kNoMerge);
    Cuts cuts;
    for (uint32_t i = 0; i < count; ++i) {
        if (setOf[i] == kNone) {
            result.sides.push_back(Side{elements[i], i, 1, kNoMerge});
            continue;
        }
        const uint32_t m = setOf[i];
        const Merge& merge = merges[m];
        if (merge.members.front() != i) continue;
        result.taken.push_back(static_cast<uint32_t>(merge.members.size()));
        for (const uint32_t member : merge.members) result.mergeOf[member] = static_cast<uint32_t>(result.taken.size() - 1);
        CutsOf(merge, shapes, places, tree, work, room, cuts);
        PiecesOf(merge, cuts, places, work, room, [&](std::unique_ptr<CBasicGeo> geo, uint32_t cover) {
            result.sides.push_back(Side{geo ? geo.get() : merge.carrier, i, cover, static_cast<uint32_t>(result.taken.size() - 1)});
            if (geo) result.made.push_back(std::move(geo));
        });
    }
    return result;
}

}  // namespace tool_chaining
