#include "Snapping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

// The box of the points within `gap` of p.
BoxTree::Box BoxAbout(cv::Point2f p, double gap) {
    return {std::nextafter(static_cast<float>(p.x - gap), -INFINITY), std::nextafter(static_cast<float>(p.y - gap), -INFINITY),
            std::nextafter(static_cast<float>(p.x + gap), INFINITY), std::nextafter(static_cast<float>(p.y + gap), INFINITY)};
}

double DistanceToSegment(const cv::Point2d& p, const cv::Point2d& a, const cv::Point2d& b) {
    const cv::Point2d d = b - a;
    const double length2 = d.dot(d);
    const double t = length2 > 0 ? std::clamp((p - a).dot(d) / length2, 0.0, 1.0) : 0.0;
    return Distance(p, a + t * d);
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
    return std::fabs(Distance(p, centre) - std::fabs(double{geo.GetRadius()})) <= kRepeatGap && OnArc(geo, p, 0);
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

// How far the lone element lies from the side at its ends and middle, or
// infinity where it does not lie along it: lines along lines, arcs along
// arcs and circles.
double ApartFrom(const CBasicGeo& lone, const CBasicGeo& side, double gap) {
    const bool line = lone.GetGeoType() == CBasicGeo::geoLine;
    if (line != (side.GetGeoType() == CBasicGeo::geoLine)) return INFINITY;
    const cv::Point2d points[3] = {cv::Point2d(StartOf(lone)), cv::Point2d(EndOf(lone)), MiddleOf(lone)};
    double apart = 0;
    for (const cv::Point2d& p : points) {
        if (line) {
            apart = std::max(apart, DistanceToSegment(p, cv::Point2d(StartOf(side)), cv::Point2d(EndOf(side))));
            continue;
        }
        const cv::Point2d centre(side.GetCenterX(), side.GetCenterY());
        apart = std::max(apart, std::fabs(Distance(p, centre) - std::fabs(double{side.GetRadius()})));
        if (!OnArc(side, p, gap)) return INFINITY;
    }
    return apart <= gap ? apart : INFINITY;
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
    // The ends at each very point, by their place: an element none of whose
    // ends lies at another's may be drawn again on its own.
    std::vector<std::pair<uint64_t, uint32_t>> ends;
    for (uint32_t k = 0; k < elements.size(); ++k) {
        const CBasicGeo& geo = *elements[k];
        if (IsRound(geo) || !finite(geo)) continue;
        ends.emplace_back(SortingKey(StartOf(geo)), 2 * k);
        ends.emplace_back(SortingKey(EndOf(geo)), 2 * k + 1);
    }
    work.Add(NestingStep::endPoint, ends.size());
    std::sort(ends.begin(), ends.end());
    std::vector<uint8_t> shared(2 * elements.size(), 0);  // per end, whether another end lies at its very point
    for (size_t n = 1; n < ends.size(); ++n)
        if (ends[n].first == ends[n - 1].first) shared[ends[n].second] = shared[ends[n - 1].second] = 1;
    std::vector<uint32_t> lone;
    for (uint32_t k = 0; k < elements.size(); ++k)
        if (loose[k] && !IsRound(*elements[k]) && finite(*elements[k]) && !shared[2 * k] && !shared[2 * k + 1] &&
            StartOf(*elements[k]) != EndOf(*elements[k]))
            lone.push_back(k);
    if (lone.empty()) return snapped;
    // Every element in a tree of boxes.
    BoxTree::Entries entries;
    entries.reserve(BoxTree::Capacity(elements.size()));
    for (uint32_t k = 0; k < elements.size(); ++k)
        if (finite(*elements[k])) entries.push_back({BoxOf(*elements[k], 0), k, 0});
    work.Add(NestingStep::endPoint, 8 * static_cast<uint64_t>(entries.size()));
    const BoxTree tree(std::move(entries));
    // Of those, the ones an end of another lies within kRepeatGap of (a side
    // of a shape whose ends are placed from arcs' angles) are none. Those
    // both of whose ends lie on other elements (a line between two sides)
    // are drawn on no side that is lone too, and are the sides that lone
    // ones of another kind are drawn on.
    constexpr uint8_t kJoined = 0, kAnchored = 1, kFree = 2;
    std::vector<uint8_t> isLone(elements.size(), kJoined);
    std::erase_if(lone, [&](uint32_t k) {
        int onOthers = 0;
        for (const cv::Point2f end : {StartOf(*elements[k]), EndOf(*elements[k])}) {
            bool near = false, on = false;
            const auto within = [&](cv::Point2f p) {
                const double dx = double{p.x} - end.x, dy = double{p.y} - end.y;
                return dx * dx + dy * dy <= kRepeatGap * kRepeatGap;
            };
            const uint64_t compared = tree.Search(BoxAbout(end, kRepeatGap), [&](uint32_t other) {
                if (other == k) return false;
                const CBasicGeo& geo = *elements[other];
                // Two ends weighed, and until one is found the distance from
                // the element (a square root; an arc's turn, an arc tangent).
                work.Add(NestingStep::chainEnd, on ? 1 : 4);
                near = !IsRound(geo) && (within(StartOf(geo)) || within(EndOf(geo)));
                on = on || OnElement(geo, end);
                return near;
            });
            work.Add(NestingStep::treeBox, compared);
            if (near) return true;
            onOthers += on;
        }
        isLone[k] = onOthers == 2 ? kAnchored : kFree;
        return false;
    });
    // Each drawn on the side of the others it lies nearest along.
    std::vector<std::pair<uint32_t, uint32_t>> snaps;  // (element, side)
    for (const uint32_t k : lone) {
        const CBasicGeo& geo = *elements[k];
        const double length = geo.GetGeoType() == CBasicGeo::geoLine
                                  ? Distance(StartOf(geo), EndOf(geo))
                                  : std::fabs(double{geo.GetRadius()}) * std::fabs(double{geo.Sweep()}) * std::numbers::pi / 180;
        const double gap = std::min(kGap, length / 8);
        uint32_t best = kNone;
        double nearest = INFINITY;
        // The side passes within the gap of its start: the sides whose boxes
        // hold that (not every side crossing it, as the lines of a hatch).
        const uint64_t compared = tree.Search(BoxAbout(StartOf(geo), gap), [&](uint32_t side) {
            if (isLone[side] != kJoined && (isLone[side] != kAnchored || isLone[k] == kAnchored)) return;
            work.Add(NestingStep::repeatTest, 1);
            const double apart = ApartFrom(geo, *elements[side], gap);
            if (!(apart <= gap)) return;
            if (apart < nearest || (apart == nearest && side < best)) {
                nearest = apart;
                best = side;
            }
        });
        work.Add(NestingStep::treeBox, compared);
        if (best != kNone) snaps.emplace_back(k, best);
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
