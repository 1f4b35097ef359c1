#include "Snapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "BoxTree.h"
#include "ChainingParts.h"
#include "ToolChaining.h"

namespace tool_chaining {

namespace {

using namespace parts;

// The box of a line, an arc (its ends and the points of its circle it
// passes east, north, west and south) or a circle, widened by `gap`.
BoxTree::Box BoxOf(const CBasicGeo& geo, double gap) {
    const bool round = IsRound(geo);
    // A circle's ends are no points of it.
    const double r = std::fabs(double{geo.GetRadius()});
    cv::Point2d low = round ? cv::Point2d(geo.GetCenterX() + r, geo.GetCenterY()) : cv::Point2d(StartOf(geo)), high = low;
    const auto add = [&](const cv::Point2d& p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    };
    if (!round) add(cv::Point2d(EndOf(geo)));
    if (geo.GetGeoType() != CBasicGeo::geoLine) {
        const double cx = geo.GetCenterX(), cy = geo.GetCenterY();
        // The arc runs counter-clockwise from `from` through `sweep` degrees.
        const double sweep = round ? 360.0 : std::fabs(double{geo.Sweep()});
        const double from = round ? 0.0 : geo.GetDirection() == 1 ? geo.GetStartAngle() : geo.GetEndAngle();
        for (int quarter = 0; quarter < 4; ++quarter)
            if (geo::WrapDegrees(90.0 * quarter - from) <= sweep)
                add({cx + (quarter == 0 ? r : quarter == 2 ? -r : 0), cy + (quarter == 1 ? r : quarter == 3 ? -r : 0)});
    }
    return {std::nextafter(static_cast<float>(low.x - gap), -INFINITY), std::nextafter(static_cast<float>(low.y - gap), -INFINITY),
            std::nextafter(static_cast<float>(high.x + gap), INFINITY), std::nextafter(static_cast<float>(high.y + gap), INFINITY)};
}

// The float at or below v, and at or above it.
float FloatBelow(double v) {
    const auto f = static_cast<float>(v);
    return f <= v ? f : std::nextafter(f, -INFINITY);
}
float FloatAbove(double v) {
    const auto f = static_cast<float>(v);
    return f >= v ? f : std::nextafter(f, INFINITY);
}

// The box of the points within `gap` of p.
// (A little wider, however it rounds.)
BoxTree::Box BoxAbout(const cv::Point2d& p, double gap) {
    const double x = gap + 1e-9 * (std::fabs(p.x) + gap), y = gap + 1e-9 * (std::fabs(p.y) + gap);
    return {FloatBelow(p.x - x), FloatBelow(p.y - y), FloatAbove(p.x + x), FloatAbove(p.y + y)};
}

// Where an element that may copy a side is looked for: the sides passing
// near its start (within the gap of the side's line, its foot beyond the
// side's end by no more than the gap: within 1.5 times the gap; not every
// side crossing it, as the lines of a hatch), and near its end and middle
// (an arc's turn reaches a gap beyond its ends: a point of it there lies
// within twice the gap of its box). The gap is at most an eighth of the
// element's length. A box meets the boxes about all three points where it
// meets `meets`: the greatest of their minima and the least of their
// maxima (no box where they lie apart), which a search compares at once.
struct LookAlong {
    bool line;
    double gap;
    cv::Point2d points[3];  // start, end, middle
    BoxTree::Box meets;
    explicit LookAlong(const CBasicGeo& geo)
        : line(geo.GetGeoType() == CBasicGeo::geoLine),
          gap(std::min(kGap, (line ? Distance(StartOf(geo), EndOf(geo))
                                   : std::fabs(double{geo.GetRadius()}) * std::fabs(double{geo.Sweep()}) * std::numbers::pi / 180) /
                                 8)),
          points{cv::Point2d(StartOf(geo)), cv::Point2d(EndOf(geo)), MiddleOf(geo)} {
        const BoxTree::Box about[3] = {BoxAbout(points[0], 1.5 * gap), BoxAbout(points[1], 2.5 * gap),
                                       BoxAbout(points[2], 2.5 * gap)};
        meets = about[0];
        for (const BoxTree::Box& box : {about[1], about[2]}) {
            meets.minX = std::max(meets.minX, box.minX);
            meets.minY = std::max(meets.minY, box.minY);
            meets.maxX = std::min(meets.maxX, box.maxX);
            meets.maxY = std::min(meets.maxY, box.maxY);
        }
    }
};

// How far the point lies from the line through a and b, where its foot lies
// between them or beyond them by no more than `slack` (as a point of an arc
// is weighed against the arc's circle, OnArc); infinity elsewhere.
double DistanceAlong(const cv::Point2d& p, const cv::Point2d& a, const cv::Point2d& b, double slack) {
    const cv::Point2d d = b - a;
    const double length = std::sqrt(d.dot(d));
    if (!(length > 0)) return Distance(p, a);
    const double along = (p - a).dot(d) / length;
    if (!(along >= -slack && along <= length + slack)) return INFINITY;
    return std::fabs((p - a).cross(d)) / length;
}

// The counter-clockwise angle (degrees, 0..360) of the point about the centre.
double AngleOf(const cv::Point2d& p, const cv::Point2d& centre) {
    return geo::WrapDegrees(std::atan2(p.y - centre.y, p.x - centre.x) * 180 / std::numbers::pi);
}

// Whether the point lies on the arc (a circle: anywhere), or beyond its
// ends by no more than `gap` along its circle.
bool OnArc(const CBasicGeo& arc, const cv::Point2d& p, double gap) {
    if (IsRound(arc)) return true;
    const cv::Point2d centre(arc.GetCenterX(), arc.GetCenterY());
    const double r = std::fabs(double{arc.GetRadius()});
    const double from = arc.GetDirection() == 1 ? arc.GetStartAngle() : arc.GetEndAngle();
    const double sweep = std::fabs(double{arc.Sweep()});
    const double slack = r > 0 ? gap / r * 180 / std::numbers::pi : 360.0;
    const double at = geo::WrapDegrees(AngleOf(p, centre) - from + slack);
    return at <= sweep + 2 * slack;
}

// Whether the point lies within kRepeatGap of the element.
bool OnElement(const CBasicGeo& geo, const cv::Point2d& p) {
    if (geo.GetGeoType() == CBasicGeo::geoLine) return DistanceToSegment(p, cv::Point2d(StartOf(geo)), cv::Point2d(EndOf(geo))) <= kRepeatGap;
    const cv::Point2d centre(geo.GetCenterX(), geo.GetCenterY());
    const double r = std::fabs(double{geo.GetRadius()});
    // Far off the circle, told without a square root.
    const cv::Point2d d = p - centre;
    const double outer = r + kRepeatGap, inner = r - kRepeatGap;
    if (d.dot(d) > outer * outer * (1 + 1e-9) || (inner > 0 && d.dot(d) < inner * inner * (1 - 1e-9))) return false;
    return std::fabs(Distance(p, centre) - r) <= kRepeatGap && OnArc(geo, p, 0);
}

// The ends of the line or arc `side` that the start and the end of `geo`
// lie within `gap` of (each another), or none: {p, q} in their order. Each
// end is weighed where LineOn and ArcOn draw it: at its foot on the side's
// line, or where the ray from the side's centre through it meets its circle.
std::optional<std::array<cv::Point2f, 2>> EndsBeside(const CBasicGeo& geo, const CBasicGeo& side, double gap) {
    if (IsRound(side)) return std::nullopt;
    const cv::Point2f p = StartOf(side), q = EndOf(side);
    const auto onSide = [&](const cv::Point2d& e) {
        if (side.GetGeoType() == CBasicGeo::geoLine) {
            const cv::Point2d a(p), d = cv::Point2d(q) - a;
            const double length2 = d.dot(d);
            return length2 > 0 ? a + (e - a).dot(d) / length2 * d : e;
        }
        const cv::Point2d centre(side.GetCenterX(), side.GetCenterY());
        const double apart = Distance(e, centre);
        return apart > 0 ? centre + (e - centre) * (std::fabs(double{side.GetRadius()}) / apart) : e;
    };
    const cv::Point2d a = onSide(cv::Point2d(StartOf(geo))), b = onSide(cv::Point2d(EndOf(geo)));
    const auto within = [gap](const cv::Point2d& u, const cv::Point2f& v) { return Distance(u, cv::Point2d(v)) <= gap; };
    if (within(a, p) && within(b, q)) return std::array<cv::Point2f, 2>{p, q};
    if (within(a, q) && within(b, p)) return std::array<cv::Point2f, 2>{q, p};
    return std::nullopt;
}

// The line `lone` drawn on the line `side`, or none.
std::unique_ptr<CBasicGeo> LineOn(const CBasicGeo& lone, const CBasicGeo& side) {
    const cv::Point2d a(StartOf(side)), b(EndOf(side));
    const cv::Point2d d = b - a;
    const double length = std::sqrt(d.dot(d));
    if (!(length > 0)) return nullptr;
    cv::Point2f ends[2];
    for (int e = 0; e < 2; ++e) {
        const cv::Point2d p(e == 0 ? StartOf(lone) : EndOf(lone));
        const cv::Point2d foot = a + (p - a).dot(d) / (length * length) * d;
        if (Distance(foot, a) <= kGap && Distance(foot, a) <= Distance(foot, b))
            ends[e] = StartOf(side);
        else if (Distance(foot, b) <= kGap)
            ends[e] = EndOf(side);
        else
            ends[e] = {static_cast<float>(foot.x), static_cast<float>(foot.y)};
    }
    if (ends[0] == ends[1]) return nullptr;
    return std::make_unique<CBasicGeo>(CBasicGeo::geoLine, ends[0].x, ends[0].y, ends[1].x, ends[1].y, 0.0f, 0.0f, 0.0f, 0.0f,
                                       0.0f, 1);
}

// The arc `lone` drawn on the circle of the arc or circle `side`, or none.
std::unique_ptr<CBasicGeo> ArcOn(const CBasicGeo& lone, const CBasicGeo& side) {
    const cv::Point2d centre(side.GetCenterX(), side.GetCenterY());
    const float radius = std::fabs(side.GetRadius());
    float angles[2];
    for (int e = 0; e < 2; ++e) {
        const cv::Point2d p(e == 0 ? StartOf(lone) : EndOf(lone));
        const double at = AngleOf(p, centre);
        const cv::Point2d on = centre + radius * cv::Point2d(std::cos(at * std::numbers::pi / 180), std::sin(at * std::numbers::pi / 180));
        angles[e] = static_cast<float>(at);
        if (IsRound(side)) continue;
        const double toStart = Distance(on, cv::Point2d(StartOf(side))), toEnd = Distance(on, cv::Point2d(EndOf(side)));
        if (toStart <= kGap && toStart <= toEnd)
            angles[e] = side.GetStartAngle();
        else if (toEnd <= kGap)
            angles[e] = side.GetEndAngle();
    }
    auto arc = std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, side.GetCenterX(), side.GetCenterY(), radius,
                                           angles[0], angles[1], lone.GetDirection());
    if (geo::WrapDegrees(angles[0]) == geo::WrapDegrees(angles[1]) || arc->IsWholeTurn()) return nullptr;
    arc->ComputeArcEndPoints();
    return arc;
}

// Whether the side a lies before the side b by place: its lower end (by x,
// then y) first, then its other end, then its centre and radius.
bool PlacedBefore(const CBasicGeo& a, const CBasicGeo& b) {
    const auto placed = [](const CBasicGeo& geo) {
        std::array<cv::Point2f, 2> ends = {StartOf(geo), EndOf(geo)};
        const auto lower = [](const cv::Point2f& p, const cv::Point2f& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); };
        if (lower(ends[1], ends[0])) std::swap(ends[0], ends[1]);
        return std::array<float, 7>{ends[0].x, ends[0].y, ends[1].x, ends[1].y, geo.GetCenterX(), geo.GetCenterY(),
                                    std::fabs(geo.GetRadius())};
    };
    return placed(a) < placed(b);
}

// How far the lone element lies from the side at its ends and middle, or
// infinity where it does not lie along it: lines along lines, arcs along
// arcs and circles. Its start is weighed first, and the turn of an arc last:
// most sides found about the start lie farther from it than the gap.
// `points`: the lone element's start, end and middle. Farther than
// `within` (at most the gap) is infinity too, told as soon as a point lies
// that far.
double ApartFrom(const cv::Point2d (&points)[3], bool line, const CBasicGeo& side, double gap, double within, NestingWork& work) {
    if (line != (side.GetGeoType() == CBasicGeo::geoLine)) return INFINITY;
    double apart = 0;
    for (const cv::Point2d& p : points) {
        // A distance: a square root.
        work.Add(NestingStep::repeatTest, 1);
        if (line) {
            apart = std::max(apart, DistanceAlong(p, cv::Point2d(StartOf(side)), cv::Point2d(EndOf(side)), gap));
        } else {
            const cv::Point2d centre(side.GetCenterX(), side.GetCenterY());
            apart = std::max(apart, std::fabs(Distance(p, centre) - std::fabs(double{side.GetRadius()})));
        }
        if (!(apart <= within)) return INFINITY;
    }
    if (!line)
        for (const cv::Point2d& p : points) {
            // An arc tangent.
            work.Add(NestingStep::repeatTest, 2);
            if (!OnArc(side, p, gap)) return INFINITY;
        }
    return apart;
}

// Within the gap.
double ApartFrom(const cv::Point2d (&points)[3], bool line, const CBasicGeo& side, double gap, NestingWork& work) {
    return ApartFrom(points, line, side, gap, gap, work);
}

}  // namespace

SnappedSides SnapSidesDrawnAgain(std::vector<CBasicGeo*>& elements, const std::vector<uint8_t>& loose, NestingWork& work) {
    SnappedSides snapped;
    const auto finite = [](const CBasicGeo& geo) {
        if (geo.GetGeoType() == CBasicGeo::geoLine) return Finite(StartOf(geo)) && Finite(EndOf(geo));
        return (geo.GetGeoType() == CBasicGeo::geoArc || geo.GetGeoType() == CBasicGeo::geoCircle) &&
               Finite(StartOf(geo)) && Finite(EndOf(geo)) && std::isfinite(geo.GetCenterX()) &&
               std::isfinite(geo.GetCenterY()) && std::isfinite(geo.GetRadius());
    };
    const auto count = static_cast<uint32_t>(elements.size());
    const auto usable = [&](uint32_t k) { return !IsRound(*elements[k]) && finite(*elements[k]); };
    // The free lines and arcs whose ends lie apart, and at no end of the
    // element before or after them (most chains are written in order): in
    // most drawings none, and nothing more is looked at.
    std::vector<uint32_t> lone;
    for (uint32_t k = 0; k < count; ++k)
        if (loose[k] && usable(k) && StartOf(*elements[k]) != EndOf(*elements[k])) lone.push_back(k);
    if (lone.empty()) return snapped;
    const auto beside = [&](uint32_t k, uint32_t other) {
        if (other >= count || !usable(other)) return false;
        for (const cv::Point2f end : {StartOf(*elements[k]), EndOf(*elements[k])})
            if (end == StartOf(*elements[other]) || end == EndOf(*elements[other])) return true;
        return false;
    };
    std::erase_if(lone, [&](uint32_t k) { return beside(k, k - 1) || beside(k, k + 1); });
    if (lone.empty()) return snapped;
    // Of many, those with an end at the very point of any other's end, by
    // the ends sorted by their place, are none. (Of a few, their ends are
    // looked at one by one below.)
    if (lone.size() > 8) {
        LargeVector<std::pair<uint64_t, uint32_t>> ends;
        for (uint32_t k = 0; k < count; ++k) {
            if (!usable(k)) continue;
            ends.emplace_back(SortingKey(StartOf(*elements[k])), 2 * k);
            ends.emplace_back(SortingKey(EndOf(*elements[k])), 2 * k + 1);
        }
        work.Add(NestingStep::endPoint, ends.size());
        SortByKey(ends);
        std::vector<uint8_t> shared(2 * static_cast<size_t>(count), 0);  // per end, whether another end lies at its very point
        for (size_t n = 1; n < ends.size(); ++n)
            if (ends[n].first == ends[n - 1].first) shared[ends[n].second] = shared[ends[n - 1].second] = 1;
        std::erase_if(lone, [&](uint32_t k) { return shared[2 * k] || shared[2 * k + 1]; });
        if (lone.empty()) return snapped;
    }
    // The lines of the drawing filed by their boxes, its arcs and circles
    // apart: in a tree of boxes, made when first searched, where they are
    // searched for many; each weighed in turn where for a few.
    BoxTree trees[2];
    bool made[2] = {false, false};
    const auto searchSides = [&](bool lines, const BoxTree::Box& about, const auto& found) {
        if (lone.size() <= 2) {
            for (uint32_t k = 0; k < count; ++k) {
                if (!finite(*elements[k]) || (elements[k]->GetGeoType() == CBasicGeo::geoLine) != lines) continue;
                work.Add(NestingStep::sideNear, 4);
                if (BoxOf(*elements[k], 0).Meets(about) && found(k)) return;
            }
            return;
        }
        if (!made[lines]) {
            BoxTree::Entries entries;
            for (uint32_t k = 0; k < count; ++k)
                if (finite(*elements[k]) && (elements[k]->GetGeoType() == CBasicGeo::geoLine) == lines)
                    entries.push_back({BoxOf(*elements[k], 0), k, 0});
            work.Add(NestingStep::endPoint, 8 * static_cast<uint64_t>(entries.size()));
            trees[lines] = BoxTree(std::move(entries));
            made[lines] = true;
        }
        work.Add(NestingStep::sideNear, trees[lines].Search(about, found));
    };
    // Whether a lone one is none, and what it is, told where first asked.
    // One an end of another lies within kRepeatGap of (a side of a shape
    // whose ends are placed from arcs' angles) is none. Those both of whose
    // ends lie on other elements (a line between two sides) are drawn on no
    // side that is lone too, and are the sides that lone ones of another kind
    // are drawn on.
    constexpr uint8_t kJoined = 0, kAnchored = 1, kFree = 2, kUntold = 3, kApart = 4;
    std::vector<uint8_t> isLone(count, kJoined);
    for (const uint32_t k : lone) isLone[k] = kUntold;
    const auto endsOf = [&](uint32_t k) { return std::array<cv::Point2f, 2>{StartOf(*elements[k]), EndOf(*elements[k])}; };
    // The ends of the drawing's lines and arcs, filed as its sides are.
    BoxTree endTree;
    bool endsMade = false;
    const auto searchEnds = [&](const BoxTree::Box& about, const auto& found) {
        const auto point = [&](uint32_t end) { return end % 2 == 0 ? StartOf(*elements[end / 2]) : EndOf(*elements[end / 2]); };
        if (lone.size() <= 2) {
            for (uint32_t end = 0; end < 2 * count; ++end) {
                if (!usable(end / 2)) continue;
                work.Add(NestingStep::sideNear, 1);
                if (about.Holds(point(end).x, point(end).y) && found(end)) return;
            }
            return;
        }
        if (!endsMade) {
            BoxTree::Entries entries;
            for (uint32_t end = 0; end < 2 * count; ++end)
                if (usable(end / 2)) entries.push_back({{point(end).x, point(end).y, point(end).x, point(end).y}, end, 0});
            work.Add(NestingStep::endPoint, 8 * static_cast<uint64_t>(entries.size()));
            endTree = BoxTree(std::move(entries));
            endsMade = true;
        }
        work.Add(NestingStep::sideNear, endTree.Search(about, found));
    };
    const auto near = [&](uint32_t k) {
        if (isLone[k] == kUntold) {
            bool found = false;
            for (const cv::Point2f end : endsOf(k)) {
                searchEnds(BoxAbout(end, kRepeatGap), [&](uint32_t other) {
                    if (other / 2 == k) return false;
                    work.Add(NestingStep::chainEnd, 1);
                    const cv::Point2f p = other % 2 == 0 ? StartOf(*elements[other / 2]) : EndOf(*elements[other / 2]);
                    const double dx = double{p.x} - end.x, dy = double{p.y} - end.y;
                    return found = dx * dx + dy * dy <= kRepeatGap * kRepeatGap;
                });
                if (found) break;
            }
            isLone[k] = found ? kJoined : kApart;
        }
        return isLone[k] == kJoined;
    };
    const auto loneness = [&](uint32_t k) {
        if (near(k) || isLone[k] != kApart) return isLone[k];
        int onOthers = 0;
        for (const cv::Point2f end : endsOf(k)) {
            const BoxTree::Box about = BoxAbout(end, kRepeatGap);
            bool on = false;
            for (const bool lines : {true, false}) {
                searchSides(lines, about, [&](uint32_t other) {
                    if (other == k) return false;
                    // The distance from the element: a square root; an
                    // arc's turn, an arc tangent.
                    work.Add(NestingStep::chainEnd, 4);
                    return on = OnElement(*elements[other], end);
                });
                if (on) break;
            }
            onOthers += on;
        }
        return isLone[k] = onOthers == 2 ? kAnchored : kFree;
    };
    // How far the ends of one lie from the nearest ends of others (but
    // `besides`) within the join gap, in all; an end with none there counts
    // twice the gap. Per end, the nearest two of other elements, found once.
    struct NearestEnds {
        double apart[2] = {2 * kGap, 2 * kGap};
        uint32_t of[2] = {kNone, kNone};
    };
    std::vector<std::array<NearestEnds, 2>> nearestEnds;
    std::vector<uint8_t> nearestFound;
    const auto endsApart = [&](uint32_t k, uint32_t besides) {
        if (nearestEnds.empty()) {
            nearestEnds.resize(count);
            nearestFound.assign(count, 0);
        }
        if (!nearestFound[k]) {
            nearestFound[k] = 1;
            for (uint32_t e = 0; e < 2; ++e) {
                const cv::Point2f end = endsOf(k)[e];
                NearestEnds& nearest = nearestEnds[k][e];
                searchEnds(BoxAbout(end, kGap), [&](uint32_t other) {
                    const uint32_t o = other / 2;
                    if (o == k) return false;
                    work.Add(NestingStep::chainEnd, 1);
                    const double d = Distance(other % 2 == 0 ? StartOf(*elements[o]) : EndOf(*elements[o]), end);
                    if (!(d <= kGap)) return false;
                    if (o == nearest.of[0] || o == nearest.of[1]) {
                        const int at = o == nearest.of[0] ? 0 : 1;
                        nearest.apart[at] = std::min(nearest.apart[at], d);
                    } else if (d < nearest.apart[1]) {
                        nearest.apart[1] = d;
                        nearest.of[1] = o;
                    }
                    if (nearest.apart[1] < nearest.apart[0]) {
                        std::swap(nearest.apart[0], nearest.apart[1]);
                        std::swap(nearest.of[0], nearest.of[1]);
                    }
                    return false;
                });
            }
        }
        double apart = 0;
        for (const NearestEnds& nearest : nearestEnds[k]) apart += nearest.of[0] != besides ? nearest.apart[0] : nearest.apart[1];
        return apart;
    };
    // Whether an end of an element (but `k` and `besides`) lies within
    // kRepeatGap of end e of element k.
    const auto joinedAt = [&](uint32_t k, uint32_t besides, int e) {
        const cv::Point2f end = endsOf(k)[static_cast<size_t>(e)];
        bool joinedThere = false;
        searchEnds(BoxAbout(end, kRepeatGap), [&](uint32_t other) {
            if (other / 2 == k || other / 2 == besides) return false;
            work.Add(NestingStep::chainEnd, 1);
            const cv::Point2f p = other % 2 == 0 ? StartOf(*elements[other / 2]) : EndOf(*elements[other / 2]);
            const double dx = double{p.x} - end.x, dy = double{p.y} - end.y;
            return joinedThere = dx * dx + dy * dy <= kRepeatGap * kRepeatGap;
        });
        return joinedThere;
    };
    // Whether one joined to another's end lies between the ends of the side
    // (each of its ends within `gap` of one of the side's), joined at one of
    // its corners only: each of its ends at which another end lies within
    // kRepeatGap lies that near the side's end, or near an end that near it.
    // Not a side of an outline drawn again whole, its ends joined to the
    // copy's, nor one of a chain of copies meeting beside the corners
    // (below). The side it is drawn on has other ends within kRepeatGap of
    // both its own: the copy's free end lies at none.
    const auto betweenEnds = [&](uint32_t k, uint32_t side, double gap) {
        const auto ends = EndsBeside(*elements[k], *elements[side], gap);
        if (!ends) return false;
        const auto own = endsOf(k);
        // One joined at both corners is a side drawn again between the
        // same points already, which the merges take (PlanarMap.h).
        // At a corner also through another end within kRepeatGap of both
        // (the corner of an outline drawn again a rounding apart).
        const auto atCornerOf = [&](int e) {
            const cv::Point2f end = own[static_cast<size_t>(e)], corner = (*ends)[static_cast<size_t>(e)];
            if (Distance(end, corner) <= kRepeatGap) return true;
            bool through = false;
            searchEnds(BoxAbout(end, kRepeatGap), [&](uint32_t other) {
                if (other / 2 == k) return false;
                work.Add(NestingStep::chainEnd, 1);
                const cv::Point2f p = other % 2 == 0 ? StartOf(*elements[other / 2]) : EndOf(*elements[other / 2]);
                return through = Distance(p, end) <= kRepeatGap && Distance(p, corner) <= kRepeatGap;
            });
            return through;
        };
        const bool atCorner[2] = {atCornerOf(0), atCornerOf(1)};
        if (atCorner[0] && atCorner[1]) return false;
        for (int e = 0; e < 2; ++e)
            if (!atCorner[e] && joinedAt(k, kNone, e)) return false;
        return true;
    };
    // Each drawn on the side of the others it lies nearest along.
    std::vector<std::pair<uint32_t, uint32_t>> snaps;  // (element, side)
    std::vector<uint8_t> moved(count, 0);
    struct Along {
        uint32_t element, side;
        double apart;
    };
    std::vector<Along> alongFree;  // free ones along free sides, by element
    std::vector<uint32_t> joinedAlong;  // lone ones joined to another's end, found along a side
    std::vector<std::pair<uint32_t, uint32_t>> joinedBetween;  // of those, ones between the ends of a side, and the side
    for (const uint32_t k : lone) {
        const LookAlong look(*elements[k]);
        const bool line = look.line;
        const double gap = look.gap;
        const auto& points = look.points;
        uint32_t best = kNone;
        double nearest = INFINITY;
        bool joined = false;  // one that is none found along a side
        bool bestBetween = false;  // whether the best side lies between the same two points
        int joinedBoth = -1;  // whether it is joined to other ends at both its ends, once asked
        // A lone side, once told, is passed over first (but a free one,
        // kept for below); one that is none is left to the chains of copies
        // below, and where it is none of them, drawn on the side it lies
        // nearest along of those that lie between the same two points (each
        // end within the gap of one of the side's) and both of whose ends
        // meet other ends: a copy of a side joined to a corner at one end,
        // not the side of a thin slot beside it. Every side it lies along is
        // weighed, so neither the order of the entities nor that of the
        // search decides; of two as near, the one placed first.
        const auto passed = [&](uint8_t other) { return other != kJoined && (other != kAnchored || loneness(k) == kAnchored); };
        searchSides(line, look.meets, [&](uint32_t side) {
            if (side == k || (isLone[side] != kUntold && isLone[side] != kApart && isLone[side] != kFree && passed(isLone[side])))
                return false;
            // Of those joined, no side farther than the nearest found yet is
            // weighed further.
            const bool nearer = joined && best != kNone;
            const double apart = ApartFrom(points, line, *elements[side], gap, nearer ? nearest : gap, work);
            if (!(apart <= gap)) return false;
            if (near(k)) {
                joined = true;
                // One joined to other ends at both of its own lies between
                // the ends of no side (betweenEnds): no more is weighed.
                if (joinedBoth < 0) joinedBoth = joinedAt(k, kNone, 0) && joinedAt(k, kNone, 1);
                if (joinedBoth) return true;
                if (nearer && !(apart < nearest || (apart == nearest && PlacedBefore(*elements[side], *elements[best]))))
                    return false;
                if (betweenEnds(k, side, gap) && loneness(side) == kJoined && joinedAt(side, k, 0) && joinedAt(side, k, 1)) {
                    nearest = apart;
                    best = side;
                }
                return false;
            }
            if (passed(loneness(side))) {
                if (isLone[side] == kFree) alongFree.push_back({k, side, apart});
                return false;
            }
            // A side between the same two points as it (each end within
            // the gap of one of the side's) first, then the nearest: a copy
            // of the half of a side split at its middle goes on that half,
            // not on a whole side drawn again beside it.
            const bool between = EndsBeside(*elements[k], *elements[side], gap).has_value();
            if (between > bestBetween || (between == bestBetween && (apart < nearest || (apart == nearest && side < best)))) {
                nearest = apart;
                best = side;
                bestBetween = between;
            }
            return false;
        });
        if (joined) {
            joinedAlong.push_back(k);
            if (best != kNone) joinedBetween.emplace_back(k, best);
        } else if (best != kNone) {
            snaps.emplace_back(k, best);
            moved[k] = 1;
        }
    }
    // Copies whose ends meet each other (within kRepeatGap) but no other
    // end: an open chain of a few lone ones, each of which lies along a side
    // of the drawing that is none of them (two sides of a plate drawn again
    // inside it, the copies meeting at the corner). Each is drawn on its
    // side, the ends where they meet at the corner of the sides where they
    // lie within kGap of it, as a lone one is. A closed chain of them (an
    // outline drawn again whole) is left as it is.
    {
        std::vector<uint8_t> inLone(count, 0), seen(count, 0), inChain(count, 0);
        for (const uint32_t k : lone) inLone[k] = 1;
        constexpr size_t kLongestChain = 64;
        std::vector<uint32_t> chain;
        for (const uint32_t start : joinedAlong) {
            if (seen[start] || moved[start]) continue;
            chain.assign(1, start);
            seen[start] = 1;
            size_t freeEnds = 0;
            std::array<std::pair<uint32_t, uint32_t>, 2> extremities{};  // (element, end: 0 start, 1 end)
            bool simple = true;
            for (size_t at = 0; at < chain.size() && simple; ++at) {
                const uint32_t k = chain[at];
                for (uint32_t e = 0; e < 2; ++e) {
                    const cv::Point2f end = endsOf(k)[e];
                    uint32_t partners = 0, partner = kNone;
                    searchEnds(BoxAbout(end, kRepeatGap), [&](uint32_t other) {
                        if (other / 2 == k) return false;
                        work.Add(NestingStep::chainEnd, 1);
                        const cv::Point2f p = other % 2 == 0 ? StartOf(*elements[other / 2]) : EndOf(*elements[other / 2]);
                        const double dx = double{p.x} - end.x, dy = double{p.y} - end.y;
                        if (dx * dx + dy * dy <= kRepeatGap * kRepeatGap) {
                            ++partners;
                            partner = other / 2;
                        }
                        return partners > 1;
                    });
                    if (partners == 0) {
                        if (freeEnds < 2) extremities[freeEnds] = {k, e};
                        ++freeEnds;
                    } else if (partners > 1 || !inLone[partner] || moved[partner]) {
                        simple = false;
                    } else if (!seen[partner]) {
                        seen[partner] = 1;
                        chain.push_back(partner);
                    }
                }
                if (chain.size() > kLongestChain) simple = false;
            }
            if (!simple || freeEnds != 2) continue;
            std::vector<std::pair<uint32_t, uint32_t>> chainSnaps;
            for (const uint32_t k : chain) inChain[k] = 1;
            for (const uint32_t k : chain) {
                const LookAlong look(*elements[k]);
                uint32_t best = kNone;
                double nearest = INFINITY;
                bool bestBetween = false;
                searchSides(look.line, look.meets,
                            [&](uint32_t side) {
                                // A side of the drawing: none of the chain, and
                                // of the lone ones only one joined to other
                                // ends that stays (a piece of a side drawn
                                // again in pieces, its ends a rounding apart).
                                if (inChain[side] || (inLone[side] && (moved[side] || !near(side)))) return false;
                                const double apart = ApartFrom(look.points, look.line, *elements[side], look.gap, work);
                                if (!(apart <= look.gap)) return false;
                                // One between the same two points first, as above.
                                const bool between = EndsBeside(*elements[k], *elements[side], look.gap).has_value();
                                if (between > bestBetween ||
                                    (between == bestBetween && (apart < nearest || (apart == nearest && side < best)))) {
                                    nearest = apart;
                                    best = side;
                                    bestBetween = between;
                                }
                                return false;
                            });
                if (best == kNone) break;
                chainSnaps.emplace_back(k, best);
            }
            for (const uint32_t k : chain) inChain[k] = 0;
            if (chainSnaps.size() != chain.size()) continue;
            // Each end of the chain lies at no other end within kGap but
            // those of its own side (a copy reaching to the corner it
            // copies), not nearer another's (a copy of a side meeting a copy
            // of the whole outline).
            const auto atItsSide = [&](uint32_t k, uint32_t e) {
                const uint32_t side = std::find_if(chainSnaps.begin(), chainSnaps.end(), [&](const auto& s) { return s.first == k; })->second;
                const cv::Point2f end = endsOf(k)[e];
                double nearest = INFINITY, ofSide = INFINITY;
                searchEnds(BoxAbout(end, kGap), [&](uint32_t other) {
                    // A copy drawn on its side already ends at the side's ends.
                    if (other / 2 == k || (moved[other / 2] && other / 2 != side)) return false;
                    work.Add(NestingStep::chainEnd, 1);
                    const double d = Distance(other % 2 == 0 ? StartOf(*elements[other / 2]) : EndOf(*elements[other / 2]), end);
                    nearest = std::min(nearest, d);
                    if (other / 2 == side) ofSide = std::min(ofSide, d);
                    return false;
                });
                return !(nearest <= kGap) || ofSide <= nearest + kRepeatGap;
            };
            if (!atItsSide(extremities[0].first, extremities[0].second) || !atItsSide(extremities[1].first, extremities[1].second))
                continue;
            for (const auto& [k, side] : chainSnaps) {
                snaps.emplace_back(k, side);
                moved[k] = 1;
            }
        }
    }
    for (const auto& [k, side] : joinedBetween)
        if (!moved[k]) {
            snaps.emplace_back(k, side);
            moved[k] = 1;
        }
    // Of two free ones along each other only (a side of a plate whose
    // corners all have gaps, and its copy), the one whose ends lie nearer
    // other ends within the join gap (the side, joined across the gaps), or
    // else the one drawn before, stays, and the other is drawn on the
    // nearest it lies along that stays.
    for (size_t begin = 0, end = 0; begin < alongFree.size(); begin = end) {
        const uint32_t k = alongFree[begin].element;
        while (end < alongFree.size() && alongFree[end].element == k) ++end;
        if (moved[k] || loneness(k) != kFree) continue;
        uint32_t best = kNone;
        double nearest = INFINITY;
        for (size_t n = begin; n < end; ++n) {
            const auto [element, side, apart] = alongFree[n];
            if (moved[side]) continue;
            const double sideApart = endsApart(side, k), ownApart = endsApart(k, side);
            if (!(sideApart < ownApart || (sideApart == ownApart && side < k))) continue;
            if (apart < nearest || (apart == nearest && side < best)) {
                nearest = apart;
                best = side;
            }
        }
        if (best != kNone) {
            snaps.emplace_back(k, best);
            moved[k] = 1;
        }
    }
    // One drawn on a side that is itself drawn on another is drawn on that
    // other, where it lies along it too: a copy along a copy of a side
    // goes where that copy goes, never where the copy lay.
    std::vector<uint32_t> snappedOnto(count, kNone);
    for (const auto& [k, side] : snaps) snappedOnto[k] = side;
    for (auto& [k, best] : snaps) {
        if (snappedOnto[best] == kNone) continue;
        const LookAlong look(*elements[k]);
        uint32_t side = best;
        for (uint32_t steps = 0; snappedOnto[side] != kNone && steps < count; ++steps) {
            side = snappedOnto[side];
            if (side == k) break;
            if (ApartFrom(look.points, look.line, *elements[side], look.gap, work) <= look.gap) best = side;
        }
    }
    for (const auto& [k, best] : snaps) {
        const CBasicGeo& geo = *elements[k];
        const CBasicGeo& side = *elements[best];
        auto on = geo.GetGeoType() == CBasicGeo::geoLine ? LineOn(geo, side) : ArcOn(geo, side);
        if (!on) continue;
        on->SetUsed(geo.GetUsed());
        on->SetArcPieceSweep(geo.GetArcPieceSweep());
        elements[k] = on.get();
        snapped.made.push_back(std::move(on));
        snapped.onto.push_back(best);
    }
    return snapped;
}

}  // namespace tool_chaining
