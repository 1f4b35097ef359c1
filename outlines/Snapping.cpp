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
BoxTree::Box BoxAbout(const cv::Point2d& p, double gap) {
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
// arcs and circles. Its start is weighed first, and the turn of an arc last:
// most sides found about the start lie farther from it than the gap.
// `points`: the lone element's start, end and middle.
double ApartFrom(const cv::Point2d (&points)[3], bool line, const CBasicGeo& side, double gap, NestingWork& work) {
    if (line != (side.GetGeoType() == CBasicGeo::geoLine)) return INFINITY;
    double apart = 0;
    for (const cv::Point2d& p : points) {
        // A distance: a square root.
        work.Add(NestingStep::repeatTest, 1);
        if (line) {
            apart = std::max(apart, DistanceToSegment(p, cv::Point2d(StartOf(side)), cv::Point2d(EndOf(side))));
        } else {
            const cv::Point2d centre(side.GetCenterX(), side.GetCenterY());
            apart = std::max(apart, std::fabs(Distance(p, centre) - std::fabs(double{side.GetRadius()})));
        }
        if (!(apart <= gap)) return INFINITY;
    }
    if (!line)
        for (const cv::Point2d& p : points) {
            // An arc tangent.
            work.Add(NestingStep::repeatTest, 2);
            if (!OnArc(side, p, gap)) return INFINITY;
        }
    return apart;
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
    // The free lines and arcs whose ends lie apart: in most drawings none,
    // and nothing more is looked at.
    std::vector<uint32_t> lone;
    for (uint32_t k = 0; k < count; ++k)
        if (loose[k] && !IsRound(*elements[k]) && finite(*elements[k]) && StartOf(*elements[k]) != EndOf(*elements[k]))
            lone.push_back(k);
    if (lone.empty()) return snapped;
    // The ends at each very point, by their place: an element none of whose
    // ends lies at another's may be drawn again on its own.
    LargeVector<std::pair<uint64_t, uint32_t>> ends;
    for (uint32_t k = 0; k < count; ++k) {
        const CBasicGeo& geo = *elements[k];
        if (IsRound(geo) || !finite(geo)) continue;
        ends.emplace_back(SortingKey(StartOf(geo)), 2 * k);
        ends.emplace_back(SortingKey(EndOf(geo)), 2 * k + 1);
    }
    work.Add(NestingStep::endPoint, ends.size());
    SortByKey(ends);
    std::vector<uint8_t> shared(2 * static_cast<size_t>(count), 0);  // per end, whether another end lies at its very point
    for (size_t n = 1; n < ends.size(); ++n)
        if (ends[n].first == ends[n - 1].first) shared[ends[n].second] = shared[ends[n - 1].second] = 1;
    std::erase_if(lone, [&](uint32_t k) { return shared[2 * k] || shared[2 * k + 1]; });
    if (lone.empty()) return snapped;
    // Of those, the ones an end of another lies within kRepeatGap of (a side
    // of a shape whose ends are placed from arcs' angles) are none: every end
    // of the drawing is looked for among theirs, filed in a tree of points.
    constexpr uint8_t kJoined = 0, kAnchored = 1, kFree = 2, kUntold = 3;
    std::vector<uint8_t> isLone(count, kJoined);
    {
        BoxTree::Entries entries;
        entries.reserve(BoxTree::Capacity(2 * lone.size()));
        for (const uint32_t k : lone) {
            isLone[k] = kUntold;
            for (uint32_t e = 0; e < 2; ++e) {
                const cv::Point2f p = e == 0 ? StartOf(*elements[k]) : EndOf(*elements[k]);
                entries.push_back({{p.x, p.y, p.x, p.y}, 2 * k + e, 0});
            }
        }
        work.Add(NestingStep::endPoint, 8 * static_cast<uint64_t>(entries.size()));
        const BoxTree loneEnds(std::move(entries));
        for (uint32_t other = 0; other < count; ++other) {
            const CBasicGeo& geo = *elements[other];
            if (IsRound(geo) || !finite(geo)) continue;
            for (const cv::Point2f p : {StartOf(geo), EndOf(geo)}) {
                const uint64_t compared = loneEnds.Search(BoxAbout(p, kRepeatGap), [&](uint32_t end) {
                    const uint32_t k = end / 2;
                    if (k == other || isLone[k] == kJoined) return;
                    work.Add(NestingStep::chainEnd, 1);
                    const cv::Point2f q = end % 2 == 0 ? StartOf(*elements[k]) : EndOf(*elements[k]);
                    const double dx = double{p.x} - q.x, dy = double{p.y} - q.y;
                    if (dx * dx + dy * dy <= kRepeatGap * kRepeatGap) isLone[k] = kJoined;
                });
                work.Add(NestingStep::treeBox, compared);
            }
        }
    }
    std::erase_if(lone, [&](uint32_t k) { return isLone[k] == kJoined; });
    if (lone.empty()) return snapped;
    // The lines of the drawing in one tree of boxes, its arcs and circles in
    // another, each made when first searched.
    BoxTree trees[2];
    bool made[2] = {false, false};
    const auto treeOf = [&](bool lines) -> const BoxTree& {
        if (!made[lines]) {
            BoxTree::Entries entries;
            for (uint32_t k = 0; k < count; ++k)
                if (finite(*elements[k]) && (elements[k]->GetGeoType() == CBasicGeo::geoLine) == lines)
                    entries.push_back({BoxOf(*elements[k], 0), k, 0});
            work.Add(NestingStep::endPoint, 8 * static_cast<uint64_t>(entries.size()));
            trees[lines] = BoxTree(std::move(entries));
            made[lines] = true;
        }
        return trees[lines];
    };
    // Those both of whose ends lie on other elements (a line between two
    // sides) are drawn on no side that is lone too, and are the sides that
    // lone ones of another kind are drawn on; told where first asked.
    const auto loneness = [&](uint32_t k) {
        if (isLone[k] != kUntold) return isLone[k];
        int onOthers = 0;
        for (const cv::Point2f end : {StartOf(*elements[k]), EndOf(*elements[k])}) {
            bool on = false;
            for (const bool lines : {true, false}) {
                const uint64_t compared = treeOf(lines).Search(BoxAbout(end, kRepeatGap), [&](uint32_t other) {
                    if (other == k) return false;
                    // The distance from the element: a square root; an
                    // arc's turn, an arc tangent.
                    work.Add(NestingStep::chainEnd, 4);
                    return on = OnElement(*elements[other], end);
                });
                work.Add(NestingStep::treeBox, compared);
                if (on) break;
            }
            onOthers += on;
        }
        return isLone[k] = onOthers == 2 ? kAnchored : kFree;
    };
    // Each drawn on the side of the others it lies nearest along.
    std::vector<std::pair<uint32_t, uint32_t>> snaps;  // (element, side)
    for (const uint32_t k : lone) {
        const CBasicGeo& geo = *elements[k];
        const bool line = geo.GetGeoType() == CBasicGeo::geoLine;
        const double length = line ? Distance(StartOf(geo), EndOf(geo))
                                   : std::fabs(double{geo.GetRadius()}) * std::fabs(double{geo.Sweep()}) * std::numbers::pi / 180;
        const double gap = std::min(kGap, length / 8);
        const cv::Point2d points[3] = {cv::Point2d(StartOf(geo)), cv::Point2d(EndOf(geo)), MiddleOf(geo)};
        uint32_t best = kNone;
        double nearest = INFINITY;
        // The side passes within the gap of its start: the sides whose boxes
        // hold that (not every side crossing it, as the lines of a hatch),
        // and near its end and middle (an arc's turn reaches a gap beyond its
        // ends: a point of it there lies within twice the gap of its box).
        const BoxTree::Box about[3] = {BoxAbout(StartOf(geo), gap), BoxAbout(points[1], 2.5 * gap), BoxAbout(points[2], 2.5 * gap)};
        const auto meets = [&about](const BoxTree::Box& box) {
            return box.Meets(about[0]) && box.Meets(about[1]) && box.Meets(about[2]);
        };
        // A lone side, once told, is passed over first.
        const auto passed = [&](uint8_t other) { return other != kJoined && (other != kAnchored || loneness(k) == kAnchored); };
        const uint64_t compared = treeOf(line).SearchWhere(meets, [&](uint32_t side) {
            if (side == k || (isLone[side] != kUntold && passed(isLone[side]))) return;
            const double apart = ApartFrom(points, line, *elements[side], gap, work);
            if (!(apart <= gap) || passed(loneness(side))) return;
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
