#include "ToolChaining.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <unordered_map>
#include <utility>

#include "ChainingParts.h"
#include "GeoMath.h"
#include "LargeBlocks.h"
#include "OutlineIndex.h"
#include "PlanarMap.h"
#include "Snapping.h"
#include "platform/core/MessageSink.h"

namespace tool_chaining {

namespace {

using namespace parts;

// Points of several ends each are one when they lie this many times nearer
// than the shortest element at them is long.
constexpr double kShortBeside = 100;

// End 2 i is the start of element i, end 2 i + 1 its end.
cv::Point2f EndAt(const std::vector<const CBasicGeo*>& elements, uint32_t end) {
    const CBasicGeo& geo = *elements[end / 2];
    return end % 2 == 0 ? StartOf(geo) : EndOf(geo);
}

// ---- The ends at each point ---------------------------------------------------------

// The ends of the live elements at each point, that are not both at one point.
struct Incidence {
    std::vector<uint32_t> first;  // per point, where its ends begin in `ends`; one more for the end
    std::vector<uint32_t> ends;

    Incidence(const std::vector<uint32_t>& points, const std::vector<uint8_t>& live, NestingWork& work) {
        // The highest point, as PointCount finds it, in one pass a compiler
        // may run several at a time.
        uint32_t highest = 0;
        for (const uint32_t p : points) highest = std::max(highest, p);
        const uint32_t count = points.empty() ? 0 : highest + 1;
        first.assign(count + 1, 0);
        work.Add(NestingStep::endPoint, points.size());
        // Per element, both its ends, in the order of the ends.
        const auto elements = static_cast<uint32_t>(points.size() / 2);
        for (uint32_t element = 0; element < elements; ++element) {
            const uint32_t a = points[2 * element], b = points[2 * element + 1];
            if (!live[element] || a == b) continue;
            ++first[a + 1];
            ++first[b + 1];
        }
        for (uint32_t p = 0; p < count; ++p) first[p + 1] += first[p];
        ends.resize(first[count]);
        // Each point's next place, counted down from the one after it.
        for (uint32_t element = elements; element-- > 0;) {
            const uint32_t a = points[2 * element], b = points[2 * element + 1];
            if (!live[element] || a == b) continue;
            ends[--first[b + 1]] = 2 * element + 1;
            ends[--first[a + 1]] = 2 * element;
        }
        // first[p + 1] is now where p's ends begin: each moved one place down.
        for (uint32_t p = 0; p < count; ++p) first[p] = first[p + 1];
        first[count] = static_cast<uint32_t>(ends.size());
    }
};

// ---- Ways of closing ----------------------------------------------------------------

// The signed area that the step adds to its outline's (counter-clockwise
// positive): the chord's share of the shoelace sum, and the circular
// segment between the chord and an arc.
double AreaOf(cv::Point2d p, cv::Point2d q, double bulge) {
    double area = (p.x * q.y - q.x * p.y) / 2;
    if (bulge == 0 || !std::isfinite(bulge)) return area;
    const double theta = 4 * std::atan(std::fabs(bulge));
    const double chord = Distance(p, q);
    const double half = std::sin(theta / 2);
    if (!(half > 0)) return area;
    const double radius = chord / (2 * half);
    const double segment = radius * radius / 2 * (theta - std::sin(theta));
    return bulge > 0 ? area + segment : area - segment;
}

// The length of the step: its chord, or its arc.
double LengthOf(cv::Point2d p, cv::Point2d q, double bulge) {
    const double chord = Distance(p, q);
    if (bulge == 0 || !std::isfinite(bulge)) return chord;
    const double theta = 4 * std::atan(std::fabs(bulge));
    const double half = std::sin(theta / 2);
    return half > 0 ? chord / (2 * half) * theta : chord;
}

double ReachOf(cv::Point2d p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }

// The direction in which a step leaves its first point (radians): along
// the chord, turned by half the arc's sweep; or, where the arc leaves along
// its circle (`alongCircle`: it was cut there where its circle touches
// another side, at the one point between them, off the circle by up to the
// gap), square to the radius from its centre to the point, as the side it
// touches leaves it, however short the arc.
double LeavingAngle(cv::Point2d p, cv::Point2d q, double bulge, cv::Point2d centre = {}, bool alongCircle = false) {
    double angle = std::atan2(q.y - p.y, q.x - p.x) - 2 * std::atan(bulge);
    if (alongCircle && bulge != 0 && std::isfinite(bulge)) {
        const cv::Point2d radial = p - centre;
        const double tangent = std::atan2(radial.y, radial.x) + (bulge > 0 ? 1 : -1) * std::numbers::pi / 2;
        if ((radial.x != 0 || radial.y != 0) && std::isfinite(tangent)) angle = tangent;
    }
    while (angle < 0) angle += 2 * std::numbers::pi;
    while (angle >= 2 * std::numbers::pi) angle -= 2 * std::numbers::pi;
    return std::isfinite(angle) ? angle : 0.0;
}

// The signed curvature with which a step leaves its first point: 0 for a
// line, positive where it turns counter-clockwise.
double LeavingBend(cv::Point2d p, cv::Point2d q, double bulge) {
    const double chord = Distance(p, q);
    if (bulge == 0 || !std::isfinite(bulge) || !(chord > 0)) return 0.0;
    const double bend = 2 * std::sin(2 * std::atan(std::fabs(bulge))) / chord;
    return bulge > 0 ? bend : -bend;
}

// Directions within this (radians) of each other leave a point alike, as a
// line and an arc touching it there: of such ends, the one that bends
// clockwise comes first counter-clockwise round the point.
constexpr double kAlike = 1e-6;

// An element's ends and bulge, kept side by side for the elements of a
// drawing, which lie apart in memory, and its number among the elements
// measured (Measures).
struct Segment {
    cv::Point2f start, end;
    double bulge;
    uint32_t measured;
    cv::Point2f centre;   // an arc's
    uint8_t alongCircle;  // the ends it leaves along its circle: 1 its start, 2 its end
};

// What a walk takes of the elements it runs along, worked out with arc
// tangents and sines from their ends and bulges, each element the first
// time a walk takes it: the elements that round after round of closing
// (CloseAcross) walks again are measured once. Of each, [0] run from its
// start, [1] from its end.
class Measures {
public:
    struct Of {
        double area[2];   // AreaOf
        double leave[2];  // LeavingAngle
        double bend[2];   // LeavingBend
        double length;    // LengthOf, alike both ways
    };

    // Left unwritten until measured: a drawing that no walk takes whole
    // writes no more of it than it measures.
    explicit Measures(size_t elements)
        : m_of(std::make_unique_for_overwrite<Of[]>(elements)), m_done(elements, 0) {}

    const Of& operator()(const Segment& segment, NestingWork& work) {
        Of& of = m_of[segment.measured];
        if (m_done[segment.measured]) return of;
        m_done[segment.measured] = 1;
        work.Add(NestingStep::closingWay, segment.bulge != 0 ? kArcSteps : kLineSteps);
        const cv::Point2d s = segment.start, e = segment.end;
        const double b = segment.bulge;
        of.area[0] = AreaOf(s, e, b);
        of.area[1] = AreaOf(e, s, -b);
        of.leave[0] = LeavingAngle(s, e, b, segment.centre, (segment.alongCircle & 1) != 0);
        of.leave[1] = LeavingAngle(e, s, -b, segment.centre, (segment.alongCircle & 2) != 0);
        of.bend[0] = LeavingBend(s, e, b);
        of.bend[1] = LeavingBend(e, s, -b);
        of.length = LengthOf(s, e, b);
        return of;
    }

private:
    // An element measured, in ways of closing: a line's two directions and
    // length; an arc's, with its areas and bends, some twenty arc tangents,
    // sines and square roots.
    static constexpr uint64_t kLineSteps = 4, kArcSteps = 16;

    std::unique_ptr<Of[]> m_of;
    std::vector<uint8_t> m_done;
};

// The elements of one group connected through points where more than two
// ends meet (junctions), as branches between them: runs of elements through
// points where two ends meet.
class Junctions {
public:
    // `taken`, per end, none of the group's set: the ends that its branches
    // take are set.
    Junctions(const std::vector<Segment>& elements, Measures& measures, const std::vector<uint32_t>& points,
              const Incidence& incidence, const std::vector<uint32_t>& component, std::vector<uint8_t>& taken,
              NestingWork& work)
        : m_elements(elements), m_measures(measures), m_points(points), m_incidence(incidence), m_taken(taken),
          m_work(work) {
        m_work.Add(NestingStep::closingWay, kGroupSteps);
        // Every end at a point of the group is a step's, every end at a
        // junction a branch's: the arrays are made as large as they become.
        size_t ends = 0, junctionEnds = 0;
        for (const uint32_t p : component) {
            ends += Degree(p);
            if (Degree(p) >= 3) {
                junctionEnds += Degree(p);
                m_junctionOf.emplace_back(p, static_cast<uint32_t>(m_junctions.size()));
                m_junctions.push_back(p);
            }
        }
        std::sort(m_junctionOf.begin(), m_junctionOf.end());
        m_steps.reserve(ends / 2);
        m_branches.reserve(junctionEnds / 2);
        m_ringFirst.assign(m_junctions.size() + 1, 0);
        for (uint32_t j = 0; j < m_junctions.size(); ++j) m_ringFirst[j + 1] = m_ringFirst[j] + Degree(m_junctions[j]);
        m_ringEnds.resize(m_ringFirst.back());
        m_ringSize.assign(m_junctions.size(), 0);
        PlaceJunctions(junctionEnds);
        for (uint32_t j = 0; j < m_junctions.size(); ++j) {
            const uint32_t p = m_junctions[j];
            for (uint32_t k = m_incidence.first[p]; k < m_incidence.first[p + 1]; ++k) {
                const uint32_t end = m_incidence.ends[k];
                if (!m_taken[end]) Trace(j, end);
            }
        }
        // The ends of the branches at each junction in the order of the
        // directions they leave it in, counter-clockwise from east.
        m_work.Add(NestingStep::closingWay, 2 * (m_junctions.size() + m_branches.size()));
        for (uint32_t j = 0; j < m_junctions.size(); ++j) {
            const std::span<uint32_t> ring = Ring(j);
            std::sort(ring.begin(), ring.end(), [&](uint32_t a, uint32_t b) {
                const double da = Leaving(a), db = Leaving(b);
                return da < db || (da == db && a < b);
            });
            for (size_t begin = 0, end = 0; begin < ring.size(); begin = end) {
                end = begin + 1;
                while (end < ring.size() && Leaving(ring[end]) - Leaving(ring[begin]) <= kAlike) ++end;
                std::sort(ring.begin() + static_cast<ptrdiff_t>(begin), ring.begin() + static_cast<ptrdiff_t>(end),
                          [&](uint32_t a, uint32_t b) {
                              const double ba = Bend(a), bb = Bend(b);
                              if (ba != bb) return ba < bb;
                              // Alike and bending alike, from ends joined a
                              // little apart (a side drawn again beside
                              // another): the one to the right first, as it
                              // would come first round one point.
                              const double side = Side(a, b);
                              return side < 0 || (side == 0 && a < b);
                          });
            }
        }
        MirrorAlikeBetweenTheSameJunctions();
    }

    // The outlines made, as runs of elements: of each block, the outline
    // round it; clears `live` of the elements of the branches left out.
    std::vector<Cycle> Close(std::vector<uint8_t>& live) {
        const size_t count = m_branches.size();
        std::vector<std::vector<std::pair<uint32_t, bool>>> found = OuterFaces(Blocks());
        SplitWherePassedTwice(found);
        std::vector<uint8_t> chosen(count, 0);
        for (const auto& outline : found)
            for (const auto& [b, reversed] : outline) chosen[b] = 1;
        for (uint32_t b = 0; b < count; ++b)
            if (!chosen[b])
                for (uint32_t s = m_branches[b].stepsBegin; s < m_branches[b].stepsEnd; ++s) live[m_steps[s].element] = 0;
        std::vector<Cycle> cycles;
        for (const auto& branches : found) {
            Cycle cycle;
            for (const auto& [b, reversed] : branches) AppendBranch(cycle, b, reversed);
            cycles.push_back(std::move(cycle));
        }
        return cycles;
    }

private:
    // Setting up a group takes as long as some hundreds of its branches.
    static constexpr uint64_t kGroupSteps = 300;
    // Making a branch, in ways of closing.
    static constexpr uint64_t kBranchSteps = 4;

    struct Branch {
        uint32_t from, to;                // junctions
        uint32_t stepsBegin, stepsEnd;    // in m_steps, from `from` to `to`
        uint64_t elements;
        double area;                      // run from `from` to `to`
        double leave, arrive;             // directions leaving `from`, and leaving `to` backwards
        double leaveBend, arriveBend;     // their curvatures (LeavingBend)
        cv::Point2d leaveMiddle, arriveMiddle;  // the middles of the chords of their first and last steps
        double rounding;                  // see EnclosesNoArea: of its points, its ends' with its own step alone
    };

    uint32_t Degree(uint32_t p) const { return m_incidence.first[p + 1] - m_incidence.first[p]; }

    std::span<uint32_t> Ring(uint32_t j) { return {m_ringEnds.data() + m_ringFirst[j], m_ringSize[j]}; }
    std::span<const uint32_t> Ring(uint32_t j) const { return {m_ringEnds.data() + m_ringFirst[j], m_ringSize[j]}; }

    uint32_t JunctionOf(uint32_t p) const {
        const auto it = std::lower_bound(m_junctionOf.begin(), m_junctionOf.end(), std::pair<uint32_t, uint32_t>{p, 0});
        return it != m_junctionOf.end() && it->first == p ? it->second : kNone;
    }

    // The other end at a point where two ends meet.
    uint32_t OtherEnd(uint32_t p, uint32_t end) const {
        const uint32_t k = m_incidence.first[p];
        return m_incidence.ends[k] == end ? m_incidence.ends[k + 1] : m_incidence.ends[k];
    }

    Step StepFrom(uint32_t end) const { return {end / 2, end % 2 == 1}; }

    // The step's first and last point, in the direction run.
    void Ends(const Step& step, cv::Point2d& p, cv::Point2d& q) const {
        const Segment& segment = m_elements[step.element];
        const cv::Point2d s = segment.start, e = segment.end;
        p = step.reversed ? e : s;
        q = step.reversed ? s : e;
    }

    // Where an end lies (as drawn).
    cv::Point2f EndPlace(uint32_t end) const {
        const Segment& segment = m_elements[end / 2];
        return end % 2 == 0 ? segment.start : segment.end;
    }

    // Each junction's place: where most of its ends lie (of places held
    // alike, the least by x, then y). Ends joined there from a little apart
    // (an end alone within the join gap of a corner) leave it as seen from
    // that one place, so that the order of the directions round the junction
    // is the order of where its sides go: a long line joined to a corner
    // from a little along one of the corner's sides, running beside the
    // corner's other side, lies on the side of that other side it lies on
    // as drawn, not beyond it as its own end, off the corner, would see it.
    void PlaceJunctions(size_t junctionEnds) {
        m_work.Add(NestingStep::endPoint, junctionEnds);
        m_place.resize(m_junctions.size());
        std::vector<cv::Point2f> at;
        const auto before = [](const cv::Point2f& a, const cv::Point2f& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
        for (uint32_t j = 0; j < m_junctions.size(); ++j) {
            const uint32_t p = m_junctions[j];
            at.clear();
            for (uint32_t k = m_incidence.first[p]; k < m_incidence.first[p + 1]; ++k) at.push_back(EndPlace(m_incidence.ends[k]));
            std::sort(at.begin(), at.end(), before);
            size_t most = 0;
            for (size_t from = 0, to = 0; from < at.size(); from = to) {
                to = from + 1;
                while (to < at.size() && at[to] == at[from]) ++to;
                if (to - from > most) most = to - from, m_place[j] = at[from];
            }
        }
    }

    // The direction (LeavingAngle) in which a step leaves junction j from
    // `p`, its end there, towards `q`: a line whose end lies apart from the
    // junction's place, by far less than it is long, as seen from that place.
    double LeavingFrom(uint32_t j, const Segment& segment, cv::Point2d p, cv::Point2d q, double measured) const {
        if (segment.bulge != 0 || j == kNone) return measured;
        const cv::Point2d place(m_place[j]);
        const double apart = Distance(p, place);
        if (!(apart > 0) || !(kFarShorter * apart <= Distance(p, q))) return measured;
        return LeavingAngle(place, q, 0);
    }

    // The branch that leaves junction j by `end`.
    void Trace(uint32_t j, uint32_t end) {
        Branch branch{j, j, static_cast<uint32_t>(m_steps.size()), 0, 0, 0, 0, 0, 0, 0, {}, {}, 0};
        cv::Point2d before;  // the previous step's start
        m_work.Add(NestingStep::closingWay, kBranchSteps);
        for (;;) {
            m_work.Add(NestingStep::endPoint, 1);
            const Step step = StepFrom(end);
            m_steps.push_back(step);
            m_taken[end] = 1;
            const uint32_t arrival = end ^ 1;
            m_taken[arrival] = 1;
            ++branch.elements;
            cv::Point2d p, q;
            Ends(step, p, q);
            const Measures::Of& measured = m_measures(m_elements[step.element], m_work);
            const int run = step.reversed ? 1 : 0;
            branch.area += measured.area[run];
            const double length = measured.length;
            // An inner point's neighbours are the previous step's start and
            // this step's end; an end's, a step of this branch and one of another.
            branch.rounding += ReachOf(p) * (branch.elements == 1 ? length : Distance(before, q));
            before = p;
            if (branch.elements == 1) {
                branch.leave = LeavingFrom(j, m_elements[step.element], p, q, measured.leave[run]);
                branch.leaveBend = measured.bend[run];
                branch.leaveMiddle = (p + q) / 2;
            }
            const uint32_t p2 = m_points[arrival];
            if (Degree(p2) >= 3) {
                branch.arrive = LeavingFrom(JunctionOf(p2), m_elements[step.element], q, p, measured.leave[1 - run]);
                branch.arriveBend = measured.bend[1 - run];
                branch.arriveMiddle = (p + q) / 2;
                branch.rounding += ReachOf(q) * length;
                branch.to = JunctionOf(p2);
                break;
            }
            end = OtherEnd(p2, arrival);
        }
        branch.stepsEnd = static_cast<uint32_t>(m_steps.size());
        const auto b = static_cast<uint32_t>(m_branches.size());
        m_branches.push_back(branch);
        m_ringEnds[m_ringFirst[branch.from] + m_ringSize[branch.from]++] = 2 * b;
        m_ringEnds[m_ringFirst[branch.to] + m_ringSize[branch.to]++] = 2 * b + 1;
    }

    // The direction in which a branch end leaves its junction, counter-
    // clockwise from east, those alike east (kAlike) a little below 0.
    double Leaving(uint32_t branchEnd) const {
        const Branch& b = m_branches[branchEnd / 2];
        const double angle = branchEnd % 2 == 0 ? b.leave : b.arrive;
        return angle > 2 * std::numbers::pi - kAlike ? angle - 2 * std::numbers::pi : angle;
    }
    double Bend(uint32_t branchEnd) const {
        const Branch& b = m_branches[branchEnd / 2];
        return branchEnd % 2 == 0 ? b.leaveBend : b.arriveBend;
    }
    // Where branch end a leaves beside b, alike: below 0 to its right, above
    // 0 to its left, 0 on one line.
    double Side(uint32_t a, uint32_t b) const {
        const Branch& ba = m_branches[a / 2];
        const Branch& bb = m_branches[b / 2];
        const cv::Point2d ma = a % 2 == 0 ? ba.leaveMiddle : ba.arriveMiddle;
        const cv::Point2d mb = b % 2 == 0 ? bb.leaveMiddle : bb.arriveMiddle;
        const double angle = Leaving(a);
        const cv::Point2d u(std::cos(angle), std::sin(angle));
        const double side = u.cross(ma - mb);
        return std::isfinite(side) ? side : 0.0;
    }
    // Two branches between the same two junctions that leave one of them
    // alike (a side and another between the same two points, within the gap
    // of each other: an arc cut where its circle touches another side and
    // again where a third crosses both, a line that two others cross at
    // points a hair apart) lie round the two junctions in mirrored order, as
    // sides that do not cross each other do: the one to the right of the
    // other leaving the one junction is to its left leaving the other. Where
    // they leave the other junction apart (within a quarter turn), their
    // directions there tell which lies to the right; where they leave both
    // alike, the order at the junction of the lower number holds. Else the
    // walk round would cross from the one to the other between the points,
    // taking the sides on either side of them as one outline's (a hole joined
    // to it, a pocket where the shapes overlap).
    void MirrorAlikeBetweenTheSameJunctions() {
        // A stack of more alike between the same two junctions than this
        // (copies of a side that nothing merged) is left in its order.
        constexpr size_t kMostAlike = 8;
        const auto junctions = static_cast<uint32_t>(m_junctions.size());
        std::vector<std::pair<uint32_t, uint32_t>> byOther;  // per end of an alike run, its other junction and place
        for (uint32_t j = 0; j < junctions; ++j) {
            const std::span<uint32_t> ring = Ring(j);
            for (size_t begin = 0, end = 0; begin < ring.size(); begin = end) {
                end = begin + 1;
                while (end < ring.size() && Leaving(ring[end]) - Leaving(ring[begin]) <= kAlike) ++end;
                if (end - begin < 2) continue;
                byOther.clear();
                for (size_t a = begin; a < end; ++a)
                    if (const uint32_t k = JunctionAt(ring[a] ^ 1); k != j) byOther.emplace_back(k, static_cast<uint32_t>(a));
                m_work.Add(NestingStep::closingWay, (end - begin) * (1 + std::bit_width(end - begin)));
                std::sort(byOther.begin(), byOther.end());
                for (size_t first = 0, last = 0; first < byOther.size(); first = last) {
                    last = first + 1;
                    while (last < byOther.size() && byOther[last].first == byOther[first].first) ++last;
                    if (last - first < 2 || last - first > kMostAlike) continue;
                    const uint32_t k = byOther[first].first;
                    for (size_t x = first; x + 1 < last; ++x)
                        for (size_t y = x + 1; y < last; ++y) {
                            const size_t a = byOther[x].second, b = byOther[y].second;  // a before b
                            // How far the end of b leaves the other junction
                            // counter-clockwise from a's.
                            double turn = Leaving(ring[b] ^ 1) - Leaving(ring[a] ^ 1);
                            if (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
                            if (turn <= -std::numbers::pi) turn += 2 * std::numbers::pi;
                            bool swap = false;
                            if (std::fabs(turn) > kAlike) {
                                if (std::fabs(turn) >= std::numbers::pi / 2) continue;
                                swap = turn > 0;
                            } else {
                                if (k > j) continue;
                                const std::span<const uint32_t> there = Ring(k);
                                m_work.Add(NestingStep::closingWay, there.size());
                                for (const uint32_t e : there) {
                                    if (e == (ring[a] ^ 1)) {
                                        swap = true;
                                        break;
                                    }
                                    if (e == (ring[b] ^ 1)) break;
                                }
                            }
                            if (swap) std::swap(ring[a], ring[b]);
                        }
                }
            }
        }
    }
    uint32_t JunctionAt(uint32_t branchEnd) const {
        const Branch& b = m_branches[branchEnd / 2];
        return branchEnd % 2 == 0 ? b.from : b.to;
    }
    uint32_t OtherJunction(uint32_t b, uint32_t j) const { return m_branches[b].from == j ? m_branches[b].to : m_branches[b].from; }

    // Per branch, the block it belongs to: the branches that stay joined
    // when any one junction is taken away (the biconnected components of the
    // junctions and branches, found by one walk in depth). A branch that
    // begins and ends at one junction is a block of its own; so is one
    // whose taking away parts the group (a bridge).
    std::vector<uint32_t> Blocks() {
        const auto junctions = static_cast<uint32_t>(m_junctions.size());
        m_work.Add(NestingStep::closingWay, 2 * (junctions + m_branches.size()));
        std::vector<uint32_t> blockOf(m_branches.size(), kNone);
        uint32_t blocks = 0;
        std::vector<uint32_t> first(junctions + 1, 0), around;
        for (uint32_t b = 0; b < m_branches.size(); ++b) {
            if (m_branches[b].from == m_branches[b].to) {
                blockOf[b] = blocks++;
                continue;
            }
            ++first[m_branches[b].from + 1];
            ++first[m_branches[b].to + 1];
        }
        for (uint32_t j = 0; j < junctions; ++j) first[j + 1] += first[j];
        around.resize(first[junctions]);
        std::vector<uint32_t> filled(first.begin(), first.end() - 1);
        for (uint32_t b = 0; b < m_branches.size(); ++b)
            if (m_branches[b].from != m_branches[b].to) {
                around[filled[m_branches[b].from]++] = b;
                around[filled[m_branches[b].to]++] = b;
            }
        std::vector<uint32_t> order(junctions, kNone), low(junctions, 0), stack;
        struct Frame {
            uint32_t junction, via, next;
        };
        std::vector<Frame> frames;
        uint32_t time = 0;
        for (uint32_t root = 0; root < junctions; ++root) {
            if (order[root] != kNone) continue;
            order[root] = low[root] = time++;
            frames.push_back({root, kNone, first[root]});
            while (!frames.empty()) {
                const uint32_t j = frames.back().junction;
                if (frames.back().next < first[j + 1]) {
                    const uint32_t b = around[frames.back().next++];
                    if (b == frames.back().via) continue;
                    const uint32_t k = OtherJunction(b, j);
                    if (order[k] == kNone) {
                        stack.push_back(b);
                        order[k] = low[k] = time++;
                        frames.push_back({k, b, first[k]});
                    } else if (order[k] < order[j]) {
                        stack.push_back(b);
                        low[j] = std::min(low[j], order[k]);
                    }
                    continue;
                }
                const uint32_t via = frames.back().via;
                frames.pop_back();
                if (frames.empty()) break;
                const uint32_t parent = frames.back().junction;
                low[parent] = std::min(low[parent], low[j]);
                if (low[j] < order[parent]) continue;
                // The branches from `via` on are a block.
                for (uint32_t b = kNone; b != via;) {
                    b = stack.back();
                    stack.pop_back();
                    blockOf[b] = blocks;
                }
                ++blocks;
            }
        }
        return blockOf;
    }

    // Of each block, the face round it, as its branches: the walk that keeps
    // the block on its right, at each junction going on along the end next
    // clockwise from the one it came by, of least area (the outline round
    // the block, run clockwise; the other walks are the faces within it). A
    // block of one branch between two junctions has none.
    std::vector<std::vector<std::pair<uint32_t, bool>>> OuterFaces(const std::vector<uint32_t>& blockOf) {
        const uint32_t blocks = m_branches.empty() ? 0 : *std::max_element(blockOf.begin(), blockOf.end()) + 1;
        // The ends of each block, by junction in the order of their rings.
        std::vector<uint32_t> first(blocks + 1, 0);
        for (uint32_t j = 0; j < m_junctions.size(); ++j)
            for (const uint32_t end : Ring(j)) ++first[blockOf[end / 2] + 1];
        for (uint32_t k = 0; k < blocks; ++k) first[k + 1] += first[k];
        std::vector<uint32_t> ends(first[blocks]), runOf(first[blocks]), placeOf(2 * m_branches.size());
        std::vector<uint32_t> filled(first.begin(), first.end() - 1);
        m_work.Add(NestingStep::closingWay, ends.size());
        for (uint32_t j = 0; j < m_junctions.size(); ++j) {
            for (const uint32_t end : Ring(j)) {
                const uint32_t at = filled[blockOf[end / 2]]++;
                ends[at] = end;
                placeOf[end] = at;
            }
        }
        // Where each run of one junction's ends begins.
        for (uint32_t i = 0; i < ends.size(); ++i)
            runOf[i] = i > 0 && JunctionAt(ends[i - 1]) == JunctionAt(ends[i]) &&
                               blockOf[ends[i - 1] / 2] == blockOf[ends[i] / 2]
                           ? runOf[i - 1]
                           : i;
        std::vector<uint32_t> runEnd(ends.size());
        for (uint32_t i = static_cast<uint32_t>(ends.size()); i-- > 0;)
            runEnd[i] = i + 1 < ends.size() && runOf[i + 1] == runOf[i] ? runEnd[i + 1] : i + 1;
        // The end by which a walk arriving by `arrival` leaves its junction.
        const auto next = [&](uint32_t arrival) {
            const uint32_t i = placeOf[arrival];
            return ends[i == runOf[i] ? runEnd[i] - 1 : i - 1];
        };
        std::vector<uint8_t> walked(2 * m_branches.size(), 0);
        std::vector<std::vector<std::pair<uint32_t, bool>>> faces;
        for (uint32_t block = 0; block < blocks; ++block) {
            if (first[block + 1] - first[block] == 2 && m_branches[ends[first[block]] / 2].from == m_branches[ends[first[block]] / 2].to) {
                faces.push_back({{ends[first[block]] / 2, false}});
                continue;
            }
            if (first[block + 1] - first[block] < 4) continue;
            uint32_t least = kNone;
            double leastArea = INFINITY;
            for (uint32_t i = first[block]; i < first[block + 1]; ++i) {
                if (walked[ends[i]]) continue;
                double area = 0;
                uint32_t leaving = ends[i];
                do {
                    m_work.Add(NestingStep::closingWay, 1);
                    walked[leaving] = 1;
                    area += leaving % 2 == 0 ? m_branches[leaving / 2].area : -m_branches[leaving / 2].area;
                    leaving = next(leaving ^ 1);
                } while (leaving != ends[i]);
                if (area < leastArea) {
                    leastArea = area;
                    least = ends[i];
                }
            }
            std::vector<std::pair<uint32_t, bool>> face;
            uint32_t leaving = least;
            do {
                m_work.Add(NestingStep::closingWay, 1);
                face.emplace_back(leaving / 2, leaving % 2 == 1);
                leaving = next(leaving ^ 1);
            } while (leaving != least);
            faces.push_back(std::move(face));
        }
        return faces;
    }

    // Each branch end's place in the ring of its junction.
    std::vector<uint32_t> PlacesInRings() const {
        std::vector<uint32_t> placeOf(2 * m_branches.size());
        for (uint32_t j = 0; j < m_junctions.size(); ++j) {
            const std::span<const uint32_t> ring = Ring(j);
            for (uint32_t k = 0; k < ring.size(); ++k) placeOf[ring[k]] = k;
        }
        return placeOf;
    }

    // The end that a walk arriving by `arrival` leaves by: the one before it
    // in its junction's ring.
    uint32_t NextLeaving(const std::vector<uint32_t>& placeOf, uint32_t arrival) const {
        const std::span<const uint32_t> ring = Ring(JunctionAt(arrival));
        const uint32_t k = placeOf[arrival];
        return ring[k == 0 ? ring.size() - 1 : k - 1];
    }

public:
    // Marks in `outline` the elements of the branches that the walk round the
    // whole group (the face of least area, run clockwise) passes once: the
    // outline round it, without the lines it passes there and back.
    void MarkOuter(std::vector<uint8_t>& outline) {
        const auto ends = static_cast<uint32_t>(2 * m_branches.size());
        const std::vector<uint32_t> placeOf = PlacesInRings();
        const auto next = [&](uint32_t arrival) { return NextLeaving(placeOf, arrival); };
        std::vector<uint8_t> walked(ends, 0);
        uint32_t least = kNone;
        double leastArea = INFINITY;
        for (uint32_t e = 0; e < ends; ++e) {
            if (walked[e]) continue;
            double area = 0;
            uint32_t leaving = e;
            do {
                m_work.Add(NestingStep::closingWay, 1);
                walked[leaving] = 1;
                area += leaving % 2 == 0 ? m_branches[leaving / 2].area : -m_branches[leaving / 2].area;
                leaving = next(leaving ^ 1);
            } while (leaving != e);
            if (area < leastArea) {
                leastArea = area;
                least = e;
            }
        }
        if (least == kNone) return;
        std::vector<uint8_t> passed(m_branches.size(), 0);
        uint32_t leaving = least;
        do {
            ++passed[leaving / 2];
            leaving = next(leaving ^ 1);
        } while (leaving != least);
        for (uint32_t b = 0; b < m_branches.size(); ++b)
            if (passed[b] == 1)
                for (uint32_t s = m_branches[b].stepsBegin; s < m_branches[b].stepsEnd; ++s) outline[m_steps[s].element] = 1;
    }

    // The faces within the group (the walks run counter-clockwise, of area)
    // that pass no branch twice and whose elements `take` takes all, as
    // runs of elements.
    template <class Take>
    std::vector<Cycle> InnerFaces(const Take& take) {
        const auto ends = static_cast<uint32_t>(2 * m_branches.size());
        const std::vector<uint32_t> placeOf = PlacesInRings();
        const auto next = [&](uint32_t arrival) { return NextLeaving(placeOf, arrival); };
        std::vector<uint8_t> taken(m_branches.size(), 1);
        for (uint32_t b = 0; b < m_branches.size(); ++b)
            for (uint32_t s = m_branches[b].stepsBegin; s < m_branches[b].stepsEnd && taken[b]; ++s)
                taken[b] = take(m_steps[s].element) ? 1 : 0;
        m_work.Add(NestingStep::closingWay, m_steps.size());
        std::vector<uint8_t> walked(ends, 0);
        std::vector<uint32_t> passedIn(m_branches.size(), kNone), face;
        std::vector<Cycle> faces;
        for (uint32_t e = 0; e < ends; ++e) {
            if (walked[e]) continue;
            face.clear();
            double area = 0, rounding = 0;
            bool all = true;
            uint32_t leaving = e;
            do {
                m_work.Add(NestingStep::closingWay, 1);
                walked[leaving] = 1;
                const Branch& branch = m_branches[leaving / 2];
                area += leaving % 2 == 0 ? branch.area : -branch.area;
                rounding += branch.rounding;
                all = all && taken[leaving / 2] && passedIn[leaving / 2] != e;
                passedIn[leaving / 2] = e;
                face.push_back(leaving);
                leaving = next(leaving ^ 1);
            } while (leaving != e);
            if (!all || !(area > 0) || EnclosesNoArea(area, rounding)) continue;
            Cycle cycle;
            for (const uint32_t end : face) AppendBranch(cycle, end / 2, end % 2 != 0);
            faces.push_back(std::move(cycle));
        }
        return faces;
    }

private:
    // The steps of branch `b` onto `cycle`, walked from its end back to its
    // start where `reversed`.
    void AppendBranch(Cycle& cycle, uint32_t b, bool reversed) const {
        const Branch& branch = m_branches[b];
        if (!reversed) {
            for (uint32_t s = branch.stepsBegin; s < branch.stepsEnd; ++s) cycle.push_back(m_steps[s]);
        } else {
            for (uint32_t s = branch.stepsEnd; s-- > branch.stepsBegin;) cycle.push_back({m_steps[s].element, !m_steps[s].reversed});
        }
    }

    // An outline that passes a junction twice (an outline drawn twice, its
    // copies joined where their ends meet, runs round twice) is two
    // outlines there, where both have area: it is split at the first such
    // junction, and each part again, until none passes a junction twice.
    void SplitWherePassedTwice(std::vector<std::vector<std::pair<uint32_t, bool>>>& outlines) {
        std::vector<std::vector<std::pair<uint32_t, bool>>> pending;
        pending.swap(outlines);
        std::vector<uint32_t> seenAt(m_junctions.size(), kNone), seenIn(m_junctions.size(), kNone);
        std::vector<double> area, rounding;  // of the branches before each place
        uint32_t round = 0;
        while (!pending.empty()) {
            std::vector<std::pair<uint32_t, bool>> outline = std::move(pending.back());
            pending.pop_back();
            ++round;
            m_work.Add(NestingStep::closingWay, outline.size());
            area.assign(1, 0.0);
            rounding.assign(1, 0.0);
            for (const auto& [b, reversed] : outline) {
                area.push_back(area.back() + (reversed ? -m_branches[b].area : m_branches[b].area));
                rounding.push_back(rounding.back() + m_branches[b].rounding);
            }
            const auto hasArea = [](double a, double r) { return !EnclosesNoArea(a, r); };
            bool split = false;
            for (uint32_t i = 0; i < outline.size() && !split; ++i) {
                const uint32_t j = JunctionAt(2 * outline[i].first + (outline[i].second ? 1 : 0));
                if (seenIn[j] != round) {
                    seenIn[j] = round;
                    seenAt[j] = i;
                    continue;
                }
                const uint32_t k = seenAt[j];
                const double inner = area[i] - area[k], innerRounding = rounding[i] - rounding[k];
                if (!hasArea(inner, innerRounding) || !hasArea(area.back() - inner, rounding.back() - innerRounding))
                    continue;
                pending.emplace_back(outline.begin() + k, outline.begin() + i);
                outline.erase(outline.begin() + k, outline.begin() + i);
                pending.push_back(std::move(outline));
                split = true;
            }
            if (!split) outlines.push_back(std::move(outline));
        }
    }

    const std::vector<Segment>& m_elements;
    Measures& m_measures;
    const std::vector<uint32_t>& m_points;
    const Incidence& m_incidence;
    std::vector<uint8_t>& m_taken;
    NestingWork& m_work;
    std::vector<uint32_t> m_junctions;                           // their points
    std::vector<std::pair<uint32_t, uint32_t>> m_junctionOf;     // (point, junction), by point
    std::vector<cv::Point2f> m_place;                            // per junction, PlaceJunctions
    // A line's end lies apart from its junction's place by no more than its
    // length over this, to leave it as seen from there.
    static constexpr double kFarShorter = 100;
    // Per junction, its branch ends: the run of m_ringEnds from
    // m_ringFirst[j], room for as many as the junction has ends, of which
    // m_ringSize[j] are made.
    std::vector<uint32_t> m_ringFirst, m_ringSize, m_ringEnds;
    LargeVector<Branch> m_branches;
    LargeVector<Step> m_steps;
};

// The outline run from its first element in list order, in that element's
// direction.
void StartAtFirst(Cycle& cycle) {
    const auto first = std::min_element(cycle.begin(), cycle.end(),
                                        [](const Step& a, const Step& b) { return a.element < b.element; });
    std::rotate(cycle.begin(), first, cycle.end());
    if (!cycle.front().reversed) return;
    std::reverse(cycle.begin() + 1, cycle.end());
    for (Step& step : cycle) step.reversed = !step.reversed;
}

}  // namespace

std::vector<uint32_t> JoinEnds(const std::vector<const CBasicGeo*>& elements, NestingWork& work) {
    const auto ends = static_cast<uint32_t>(2 * elements.size());
    work.Add(NestingStep::endPoint, ends);
    // The ends at the very same point (-0 and 0 alike), in the order of their place.
    LargeVector<std::pair<uint64_t, uint32_t>> filed;
    filed.reserve(ends);
    for (uint32_t end = 0; end < ends; ++end) {
        const cv::Point2f p = EndAt(elements, end);
        if (Finite(p)) filed.emplace_back(SortingKey(p), end);
    }
    SortByKey(filed);
    std::vector<uint32_t> pointOf(ends, kNone);
    std::vector<cv::Point2f> at;
    std::vector<uint32_t> size;
    for (size_t k = 0; k < filed.size(); ++k) {
        if (k == 0 || filed[k].first != filed[k - 1].first) {
            at.push_back(EndAt(elements, filed[k].second) + cv::Point2f(0.0f, 0.0f));
            size.push_back(0);
        }
        pointOf[filed[k].second] = static_cast<uint32_t>(at.size() - 1);
        ++size.back();
    }
    const auto finitePoints = static_cast<uint32_t>(at.size());
    uint32_t points = finitePoints;
    for (uint32_t end = 0; end < ends; ++end)
        if (pointOf[end] == kNone) pointOf[end] = points++;
    Joined joined(points);
    std::unique_ptr<PointTree> tree;
    const auto treeOfPoints = [&]() -> const PointTree& {
        if (!tree) tree = std::make_unique<PointTree>(at);
        return *tree;
    };
    // Points of several ends each that lie within kRepeatGap of each other,
    // and far nearer than the elements at them are long, are one point: the
    // ends of a side and of the same side drawn again in pieces, beside the
    // ends of arcs placed from their angles, lie a rounding apart. The
    // points are in the order of their x, then y: those within the gap of
    // each come after it, or it after them, those of its x first (from one
    // beyond the gap on, the rest of its x are passed over); where many lie
    // that near in x, the tree finds the nearest.
    std::vector<float> shortest(finitePoints, INFINITY);
    for (uint32_t end = 0; end < ends; ++end) {
        const uint32_t p = pointOf[end];
        if (p >= finitePoints || size[p] < 2) continue;
        const cv::Point2f a = EndAt(elements, end), b = EndAt(elements, end ^ 1);
        shortest[p] = std::min(shortest[p], geo::Distance(a.x, a.y, b.x, b.y));
    }
    const auto joinIfOne = [&](uint32_t p, uint32_t q, float distance) {
        if (size[q] >= 2 && distance <= kRepeatGap && kShortBeside * distance <= std::min(shortest[p], shortest[q]))
            joined.Join(p, q);
    };
    constexpr uint32_t kMostScanned = 64;
    for (uint32_t p = 0; p < finitePoints; ++p) {
        if (size[p] < 2) continue;
        // As far as a point may lie to be one with p.
        const double within = std::min<double>(kRepeatGap, shortest[p] / kShortBeside);
        uint32_t q = p + 1, scanned = 0;
        while (q < finitePoints && scanned <= kMostScanned && !(at[q].x - at[p].x > within)) {
            ++scanned;
            if (at[q].x == at[p].x && at[q].y - at[p].y > within) {
                q = static_cast<uint32_t>(std::partition_point(at.begin() + q, at.begin() + finitePoints,
                                                               [&](cv::Point2f v) { return v.x <= at[p].x; }) -
                                          at.begin());
                continue;
            }
            joinIfOne(p, q, geo::Distance(at[p].x, at[p].y, at[q].x, at[q].y));
            ++q;
        }
        work.Add(NestingStep::chainEnd, scanned);
        if (scanned > kMostScanned) {
            const auto [to, distance] = treeOfPoints().Nearest(at[p], kGap, p, kNone, work);
            if (to != kNone) joinIfOne(p, to, distance);
        }
    }
    // An end alone at its point joins the nearest point within the gap, not
    // that of its own element's other end: of all such, the nearest first.
    struct Nearest {
        float distance;
        uint32_t point, to;
        bool operator<(const Nearest& o) const { return distance != o.distance ? distance < o.distance : point < o.point; }
    };
    std::vector<Nearest> nearest;
    std::vector<uint32_t> endAt(finitePoints, kNone);
    for (uint32_t end = 0; end < ends; ++end)
        if (pointOf[end] < finitePoints && size[pointOf[end]] == 1) endAt[pointOf[end]] = end;
    if (std::find_if(endAt.begin(), endAt.end(), [](uint32_t e) { return e != kNone; }) != endAt.end()) {
        for (uint32_t p = 0; p < finitePoints; ++p) {
            if (endAt[p] == kNone) continue;
            const auto [to, distance] = treeOfPoints().Nearest(at[p], kGap, p, pointOf[endAt[p] ^ 1], work);
            if (to != kNone) nearest.push_back({distance, p, to});
        }
        std::sort(nearest.begin(), nearest.end());
        std::vector<uint8_t> attached(finitePoints, 0);
        for (const Nearest& n : nearest) {
            if (attached[n.point]) continue;
            // Not where its own element's other end has joined.
            if (joined.Find(n.to) == joined.Find(pointOf[endAt[n.point] ^ 1])) continue;
            joined.Join(n.point, n.to);
            attached[n.point] = attached[n.to] = 1;
        }
        // Two ends alone that joined each other within kRepeatGap (the ends
        // of two arcs, placed from their angles a rounding apart) are a point
        // of several ends as well, one with such a point of others within
        // that gap (the corner of lines there), whatever the last digits.
        for (const Nearest& n : nearest) {
            // Each pair once, from its first point.
            if (!(n.distance <= kRepeatGap) || n.to < n.point || endAt[n.to] == kNone || joined.Find(n.point) != joined.Find(n.to))
                continue;
            double shorter = INFINITY;
            for (const uint32_t p : {n.point, n.to}) {
                const cv::Point2f a = EndAt(elements, endAt[p]), b = EndAt(elements, endAt[p] ^ 1);
                shorter = std::min<double>(shorter, geo::Distance(a.x, a.y, b.x, b.y));
            }
            const auto [to, distance] = treeOfPoints().Nearest(at[n.point], kRepeatGap, n.point, n.to, work);
            if (to != kNone && size[to] >= 2 && distance <= kRepeatGap &&
                kShortBeside * distance <= std::min<double>(shorter, shortest[to]))
                joined.Join(n.point, to);
        }
    }
    std::vector<uint32_t> number(points, kNone);
    uint32_t numbered = 0;
    for (uint32_t p = 0; p < points; ++p) {
        const uint32_t root = joined.Find(p);
        if (number[root] == kNone) number[root] = numbered++;
    }
    std::vector<uint32_t> result(ends);
    for (uint32_t end = 0; end < ends; ++end) result[end] = number[joined.Find(pointOf[end])];
    return result;
}

void PruneFreeEnds(const std::vector<uint32_t>& points, std::vector<uint8_t>& live, NestingWork& work) {
    const Incidence incidence(points, live, work);
    const auto count = static_cast<uint32_t>(incidence.first.size() - 1);
    std::vector<uint32_t> degree(count);
    std::vector<uint32_t> free;
    for (uint32_t p = 0; p < count; ++p) {
        degree[p] = incidence.first[p + 1] - incidence.first[p];
        if (degree[p] == 1) free.push_back(p);
    }
    while (!free.empty()) {
        const uint32_t p = free.back();
        free.pop_back();
        if (degree[p] != 1) continue;
        for (uint32_t k = incidence.first[p]; k < incidence.first[p + 1]; ++k) {
            work.Add(NestingStep::endPoint, 1);
            const uint32_t end = incidence.ends[k];
            if (!live[end / 2]) continue;
            live[end / 2] = 0;
            --degree[p];
            const uint32_t other = points[end ^ 1];
            if (--degree[other] == 1) free.push_back(other);
            break;
        }
    }
}

namespace {

// What GatherPart finds of a connected part: a point where three or more
// ends meet, and a point that ends one element only.
struct ConnectedPart {
    bool junctions = false, loose = false;
};

// The points (component) and elements (members) connected to the point
// start, each point marked seen as it is reached.
ConnectedPart GatherPart(const Incidence& incidence, const std::vector<uint32_t>& points, uint32_t start,
                         std::vector<uint8_t>& seen, std::vector<uint32_t>& component, std::vector<uint32_t>& members,
                         NestingWork& work) {
    ConnectedPart part;
    component.clear();
    members.clear();
    component.push_back(start);
    seen[start] = 1;
    for (size_t k = 0; k < component.size(); ++k) {
        const uint32_t p = component[k];
        const uint32_t degree = incidence.first[p + 1] - incidence.first[p];
        part.junctions = part.junctions || degree >= 3;
        part.loose = part.loose || degree < 2;
        for (uint32_t e = incidence.first[p]; e < incidence.first[p + 1]; ++e) {
            work.Add(NestingStep::endPoint, 1);
            const uint32_t end = incidence.ends[e];
            if (end % 2 == 0) members.push_back(end / 2);
            const uint32_t other = points[end ^ 1];
            if (!seen[other]) {
                seen[other] = 1;
                component.push_back(other);
            }
        }
    }
    return part;
}

// The elements' segments, measured as the elements `measured` gives (per
// element, its number among those `Measures` holds), or as the elements
// themselves are numbered.
std::vector<Segment> SegmentsOf(const std::vector<const CBasicGeo*>& elements,
                                const std::vector<uint32_t>* measured = nullptr,
                                const std::vector<uint8_t>* alongCircle = nullptr) {
    std::vector<Segment> segments;
    segments.reserve(elements.size());
    for (uint32_t k = 0; k < elements.size(); ++k) {
        const CBasicGeo& geo = *elements[k];
        const double bulge = BulgeOf(geo);
        const uint32_t at = measured ? (*measured)[k] : k;
        const uint8_t along = bulge != 0 && alongCircle && at < alongCircle->size() ? (*alongCircle)[at] : 0;
        segments.push_back({StartOf(geo), EndOf(geo), bulge, at,
                            along ? cv::Point2f(geo.GetCenterX(), geo.GetCenterY()) : cv::Point2f(), along});
    }
    return segments;
}

// CloseOutlines of the segments.
std::vector<Cycle> CloseSegments(const std::vector<Segment>& segments, Measures& measures,
                                 const std::vector<uint32_t>& points, std::vector<uint8_t>& live, NestingWork& work) {
    const Incidence incidence(points, live, work);
    const auto count = static_cast<uint32_t>(segments.size());
    std::vector<Cycle> cycles;
    std::vector<uint8_t> seen(incidence.first.size(), 0), taken(points.size(), 0);
    std::vector<uint32_t> component, members;
    for (uint32_t first = 0; first < count; ++first) {
        if (!live[first] || points[2 * first] == points[2 * first + 1] || seen[points[2 * first]]) continue;
        const ConnectedPart part = GatherPart(incidence, points, points[2 * first], seen, component, members, work);
        if (part.loose) {
            // Not pruned: an end that meets none closes nothing.
            for (const uint32_t element : members) live[element] = 0;
            continue;
        }
        if (part.junctions) {
            Junctions group(segments, measures, points, incidence, component, taken, work);
            for (Cycle& cycle : group.Close(live)) cycles.push_back(std::move(cycle));
            continue;
        }
        // Each point passes the outline on.
        Cycle cycle;
        const uint32_t start = *std::min_element(members.begin(), members.end());
        for (uint32_t leaving = 2 * start;;) {
            cycle.push_back({leaving / 2, leaving % 2 == 1});
            const uint32_t arrival = leaving ^ 1;
            const uint32_t p = points[arrival];
            const uint32_t k = incidence.first[p];
            const uint32_t next = incidence.ends[k] == arrival ? incidence.ends[k + 1] : incidence.ends[k];
            if (next == 2 * start) break;
            leaving = next;
        }
        cycles.push_back(std::move(cycle));
    }
    for (Cycle& cycle : cycles) StartAtFirst(cycle);
    std::sort(cycles.begin(), cycles.end(), [](const Cycle& a, const Cycle& b) { return a[0].element < b[0].element; });
    return cycles;
}

}  // namespace

std::vector<Cycle> CloseOutlines(const std::vector<const CBasicGeo*>& elements, const std::vector<uint32_t>& points,
                                 std::vector<uint8_t>& live, NestingWork& work) {
    Measures measures(elements.size());
    return CloseSegments(SegmentsOf(elements), measures, points, live, work);
}

namespace {

// The outline round each connected part of the live elements (none of which
// has an end that meets no other), per element.
std::vector<uint8_t> OutlinesRound(const std::vector<Segment>& segments, Measures& measures,
                                   const std::vector<uint32_t>& points, const std::vector<uint8_t>& live,
                                   NestingWork& work) {
    const Incidence incidence(points, live, work);
    const auto count = static_cast<uint32_t>(segments.size());
    std::vector<uint8_t> outline(count, 0), seen(incidence.first.size(), 0), taken(points.size(), 0);
    std::vector<uint32_t> component, members;
    for (uint32_t first = 0; first < count; ++first) {
        if (!live[first] || points[2 * first] == points[2 * first + 1] || seen[points[2 * first]]) continue;
        if (GatherPart(incidence, points, points[2 * first], seen, component, members, work).junctions) {
            Junctions group(segments, measures, points, incidence, component, taken, work);
            group.MarkOuter(outline);
        }
        // A part whose walk round it finds nothing (a single loop, or no area
        // at all) is its own outline.
        if (std::none_of(members.begin(), members.end(), [&](uint32_t m) { return outline[m] != 0; }))
            for (const uint32_t m : members) outline[m] = 1;
    }
    return outline;
}

// The faces within the connected parts of the live elements (none of which
// has an end that meets no other) all of which are sides of closed shapes
// (`ofLoop`, per element), none of the face's sides on the outline round
// the part or gone inside another shape (not `rest`), one of them at least
// a line across: per face, its elements, run counter-clockwise. Only the
// parts that hold such a line across are walked.
std::vector<Cycle> FacesOfLoopsAcross(const std::vector<Segment>& segments, Measures& measures,
                                      const std::vector<uint32_t>& points, const std::vector<uint8_t>& live,
                                      const std::vector<uint8_t>& rest, const std::vector<uint8_t>& outline,
                                      const std::vector<uint8_t>& across, const std::vector<uint8_t>& ofLoop,
                                      NestingWork& work) {
    const auto count = static_cast<uint32_t>(segments.size());
    const auto side = [&](uint32_t k) { return rest[k] && !outline[k] && ofLoop[k]; };
    std::vector<Cycle> faces;
    if (ofLoop.size() != count) return faces;
    std::vector<uint32_t> starts;
    for (uint32_t k = 0; k < count; ++k)
        if (side(k) && across[k]) starts.push_back(k);
    if (starts.empty()) return faces;
    const Incidence incidence(points, live, work);
    std::vector<uint8_t> seen(incidence.first.size(), 0), taken(points.size(), 0);
    std::vector<uint32_t> component, members;
    for (const uint32_t first : starts) {
        if (points[2 * first] == points[2 * first + 1] || seen[points[2 * first]]) continue;
        if (!GatherPart(incidence, points, points[2 * first], seen, component, members, work).junctions ||
            !std::all_of(members.begin(), members.end(), [&](uint32_t m) { return ofLoop[m] != 0; }))
            continue;
        Junctions group(segments, measures, points, incidence, component, taken, work);
        for (Cycle& face : group.InnerFaces(side))
            if (std::any_of(face.begin(), face.end(), [&](const Step& step) { return across[step.element] != 0; }))
                faces.push_back(std::move(face));
    }
    return faces;
}

// The elements that are lines across the parts (see CloseAcross), per
// element, of the live ones, given the outline round each part and which
// elements are drawn twice or more all along (`twice`).
std::vector<uint8_t> LinesAcross(const std::vector<const CBasicGeo*>& elements, const std::vector<uint32_t>& points,
                                 const std::vector<uint32_t>& of, const std::vector<uint8_t>& whole,
                                 const std::vector<uint8_t>& live, const std::vector<uint8_t>& outline,
                                 const std::vector<uint8_t>& twice, const std::vector<uint8_t>& ofLoop,
                                 const OtherOutlines& others, NestingWork& work) {
    const auto count = static_cast<uint32_t>(elements.size());
    std::vector<uint8_t> across(count, 0);
    const Incidence incidence(points, whole, work);
    const auto pointCount = static_cast<uint32_t>(incidence.first.size() - 1);
    const auto straight = [&](uint32_t i) { return whole[i] && elements[i]->GetGeoType() == CBasicGeo::geoLine; };
    const auto at = [&](uint32_t end) {
        return cv::Point2d(end % 2 == 0 ? StartOf(*elements[end / 2]) : EndOf(*elements[end / 2]));
    };
    // The direction in which an end's element leaves its point.
    const auto leaving = [&](uint32_t end) {
        const cv::Point2d d = at(end ^ 1) - at(end);
        const double length = std::hypot(d.x, d.y);
        return length > 0 ? d / length : cv::Point2d();
    };
    // Straight elements that continue one another through a point: of each
    // end, the one that leaves the point most nearly opposite it.
    Joined lines(count);
    std::vector<uint32_t> partner(points.size(), kNone);
    std::vector<uint8_t> onOutline(pointCount, 0);
    std::vector<uint32_t> here;
    std::vector<std::pair<double, uint32_t>> angles;
    for (uint32_t p = 0; p < pointCount; ++p) {
        here.clear();
        for (uint32_t k = incidence.first[p]; k < incidence.first[p + 1]; ++k) {
            const uint32_t end = incidence.ends[k];
            if (outline[end / 2]) onOutline[p] = 1;
            if (straight(end / 2)) here.push_back(end);
        }
        if (here.size() < 2) continue;
        // By the direction each leaves in: each looks for its partner about
        // the opposite direction only.
        work.Add(NestingStep::closingWay, 4 * here.size());
        angles.clear();
        for (const uint32_t end : here) {
            const cv::Point2d u = leaving(end);
            angles.emplace_back(std::atan2(u.y, u.x), end);
        }
        std::sort(angles.begin(), angles.end());
        for (const auto& filed : angles) {
            const double angle = filed.first;
            const uint32_t end = filed.second;
            if (partner[end] != kNone) continue;
            const cv::Point2d u = leaving(end);
            const double opposite = angle > 0 ? angle - std::numbers::pi : angle + std::numbers::pi;
            uint32_t best = kNone;
            double bestDot = 0;
            const auto weigh = [&](size_t k) {
                const uint32_t other = angles[k].second;
                if (other == end || partner[other] != kNone) return;
                const cv::Point2d v = leaving(other);
                const double dot = u.dot(v);
                // On one line: the far end of the shorter (longer than the
                // gap) within kRepeatGap of the other's line (a bend line
                // drawn in pieces whose points where they cross lie a
                // rounding off it).
                const double shorter = std::min(Distance(at(end), at(end ^ 1)), Distance(at(other), at(other ^ 1)));
                const bool along = of[end / 2] == of[other / 2] || std::fabs(u.cross(v)) <= 1e-6 ||
                                   (shorter > kGap && std::fabs(u.cross(v)) * shorter <= kRepeatGap);
                if (dot < 0 && along && (dot < bestDot || (dot == bestDot && other < best))) {
                    bestDot = dot;
                    best = other;
                }
            };
            // Those within a thousandth of a radian of it, or within the
            // angle at which one no longer than it may lie on one line with
            // it (its far end kRepeatGap off the line: pieces of a side 0.4
            // long whose ends lie a rounding off turn by more than a
            // thousandth of a radian), round past half a turn. A longer one
            // farther off finds it from its own end.
            const double length = Distance(at(end), at(end ^ 1));
            const double kNear = length > kGap ? std::max(1e-3, std::asin(kRepeatGap / length)) : 1e-3;
            for (const double from : {opposite - kNear, opposite - kNear + 2 * std::numbers::pi, opposite - kNear - 2 * std::numbers::pi}) {
                auto k = static_cast<size_t>(std::lower_bound(angles.begin(), angles.end(), std::pair<double, uint32_t>{from, 0}) - angles.begin());
                for (; k < angles.size() && angles[k].first <= from + 2 * kNear; ++k) {
                    work.Add(NestingStep::closingWay, 1);
                    weigh(k);
                }
            }
            if (best == kNone) continue;
            partner[end] = best;
            partner[best] = end;
            lines.Join(end / 2, best / 2);
        }
    }
    // Per line (by its least element): its ends, whether it lies on the
    // outline in part and inside in part, whether it reaches an outline.
    struct Line {
        uint32_t ends[2] = {kNone, kNone};
        bool onOutline = false, inside = false, loose = false, reaches = false, reachesOther = false, runsOn = false;
        bool alongOther = true;  // every element of it lies along a side of another outline
        int endsReaching = 0;  // of its two ends, those on an outline
    };
    std::vector<uint32_t> lineOf(count, kNone);
    std::vector<Line> found;
    for (uint32_t i = 0; i < count; ++i) {
        if (!straight(i)) continue;
        const uint32_t root = lines.Find(i);
        if (lineOf[root] == kNone) {
            lineOf[root] = static_cast<uint32_t>(found.size());
            found.emplace_back();
        }
        lineOf[i] = lineOf[root];
        Line& line = found[lineOf[i]];
        (!live[i] ? line.loose : outline[i] ? line.onOutline : line.inside) = true;
        if (line.alongOther) line.alongOther = !others.Empty() && others.Along(at(2 * i), at(2 * i + 1), work);
        for (const uint32_t end : {2 * i, 2 * i + 1}) {
            if (partner[end] != kNone) continue;
            (line.ends[0] == kNone ? line.ends[0] : line.ends[1]) = end;
        }
    }
    // A line that reaches another outline goes whole, with the part of it
    // that the outline round its own drawing runs along (bend lines that
    // close a square within a closed polyline); one that reaches the outline
    // round its own drawing, or runs along it and on into the part, goes
    // but for that part.
    for (Line& line : found) {
        line.runsOn = line.onOutline && (line.inside || line.loose);
        for (const uint32_t end : line.ends) {
            if (end == kNone) continue;
            bool reaching = onOutline[points[end]];
            if (onOutline[points[end]] && line.inside) line.reaches = true;
            // A line drawn again along another outline's side reaches
            // nothing: it closes with the rest of its copy, if any.
            if (!others.Empty() && !line.alongOther) {
                const cv::Point2d onward = -leaving(end);
                const uint8_t other = others.At(at(end), onward, work);
                if (other & OtherOutlines::kOnOutline) line.reaches = line.reachesOther = reaching = true;
                if (other & OtherOutlines::kRunsOn) line.runsOn = line.reachesOther = true;
            }
            line.endsReaching += reaching ? 1 : 0;
        }
        if (!line.inside && !line.reachesOther) line.reaches = line.runsOn = false;
    }
    // Lines across that close a polygon among themselves, every end meeting
    // the end of another, stay: the others are taken away one by one.
    std::vector<uint32_t> endsAt(pointCount, 0);
    std::vector<uint8_t> keeps(found.size(), 0);
    std::vector<uint32_t> pending;
    for (uint32_t l = 0; l < found.size(); ++l) {
        const Line& line = found[l];
        if (!(line.runsOn || line.reaches)) continue;
        if (line.runsOn || line.ends[0] == kNone || line.ends[1] == kNone) {
            pending.push_back(l);
            continue;
        }
        keeps[l] = 1;
        for (const uint32_t end : line.ends) ++endsAt[points[end]];
    }
    for (uint32_t l = 0; l < found.size(); ++l)
        if (keeps[l])
            for (const uint32_t end : found[l].ends)
                if (endsAt[points[end]] < 2) {
                    pending.push_back(l);
                    break;
                }
    std::vector<uint8_t> out(found.size(), 0);
    while (!pending.empty()) {
        const uint32_t l = pending.back();
        pending.pop_back();
        if (out[l]) continue;
        out[l] = 1;
        work.Add(NestingStep::closingWay, 1);
        if (!keeps[l]) continue;
        keeps[l] = 0;
        for (const uint32_t end : found[l].ends) {
            const uint32_t p = points[end];
            if (--endsAt[p] != 1) continue;
            // The one line left ending there goes too.
            for (uint32_t k = incidence.first[p]; k < incidence.first[p + 1]; ++k) {
                const uint32_t other = incidence.ends[k];
                if (lineOf[other / 2] != kNone && keeps[lineOf[other / 2]] && partner[other] == kNone)
                    pending.push_back(lineOf[other / 2]);
            }
        }
    }
    for (uint32_t i = 0; i < count; ++i)
        if (live[i] && lineOf[i] != kNone && out[lineOf[i]] && (!outline[i] || found[lineOf[i]].reachesOther)) across[i] = 1;
    // Lines across that are sides of closed shapes and close a pocket with
    // other sides of closed shapes inside, the pocket touching the outline at
    // one point (a point of it, or one that a piece no longer than the gap,
    // gone within another shape or going, joins to the outline), stay: a
    // hole of the union touching the outline there, whatever its sides are
    // (the floor of a notch, its wall and a side of a triangle whose corner
    // rests on the floor or dips a rounding below it, crossing that wall).
    // Pockets touching the outline at two points or more, or at none, are
    // left to the rules below.
    std::vector<uint8_t> pocket(ofLoop.empty() ? 0 : count, 0);
    bool some = false;
    for (uint32_t i = 0; i < pocket.size(); ++i) {
        pocket[i] = live[i] && !outline[i] && ofLoop[i];
        some = some || (pocket[i] && across[i]);
    }
    if (some) {
        PruneFreeEnds(points, pocket, work);
        // Points that a piece no longer than the gap (gone within another
        // shape, or a line across) joins to the outline: the pocket touches
        // the outline there.
        std::vector<uint8_t> goneAt(pointCount, 0);
        for (uint32_t i = 0; i < count; ++i) {
            if (pocket[i] || (live[i] && !across[i]) || Distance(at(2 * i), at(2 * i + 1)) > kGap) continue;
            for (const uint32_t end : {2 * i, 2 * i + 1})
                if (onOutline[points[end ^ 1]]) goneAt[points[end]] = 1;
        }
        Joined apart(pointCount);
        std::vector<std::pair<uint32_t, uint32_t>> touching;  // (the pocket, by its least point; a point it touches at)
        for (uint32_t i = 0; i < count; ++i) {
            if (!pocket[i]) continue;
            apart.Join(points[2 * i], points[2 * i + 1]);
        }
        for (uint32_t i = 0; i < count; ++i)
            if (pocket[i])
                for (const uint32_t end : {2 * i, 2 * i + 1})
                    if (onOutline[points[end]] || goneAt[points[end]]) touching.emplace_back(apart.Find(points[end]), points[end]);
        work.Add(NestingStep::closingWay, touching.size());
        std::sort(touching.begin(), touching.end());
        touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
        std::vector<uint32_t> once;  // the pockets that touch the outline at one point
        for (size_t k = 0; k < touching.size(); ++k) {
            const bool alone = (k == 0 || touching[k - 1].first != touching[k].first) &&
                               (k + 1 == touching.size() || touching[k + 1].first != touching[k].first);
            if (alone) once.push_back(touching[k].first);
        }
        for (uint32_t i = 0; i < count && !once.empty(); ++i)
            if (pocket[i] && across[i] && std::binary_search(once.begin(), once.end(), apart.Find(points[2 * i]))) across[i] = 0;
    }
    // A line across from the outline that ends inside where, without it,
    // another element inside would have an end that meets none stays: the
    // sides of a hole touching the outline at a corner. Lines from edge to
    // edge go whatever they leave (the courses of a brick wall).
    std::vector<uint8_t> rest(count, 0);
    for (uint32_t i = 0; i < count; ++i) rest[i] = live[i] && !across[i];
    std::vector<uint8_t> pruned = rest;
    PruneFreeEnds(points, pruned, work);
    std::vector<uint8_t> opened(pointCount, 0);
    bool any = false;
    for (uint32_t i = 0; i < count; ++i)
        if (rest[i] && !pruned[i]) {
            opened[points[2 * i]] = opened[points[2 * i + 1]] = 1;
            any = true;
        }
    if (!any) return across;
    std::vector<uint8_t> restore(found.size(), 0);
    for (uint32_t l = 0; l < found.size(); ++l) {
        const Line& line = found[l];
        if (!out[l] || line.endsReaching != 1) continue;
        for (const uint32_t end : line.ends)
            if (end != kNone && !onOutline[points[end]] && opened[points[end]]) restore[l] = 1;
    }
    // So does one whose part inside begins where the line leaves the
    // outline, or goes on past a piece of it gone, at such a point: the side
    // of a hole that touches the outline at one point of a side running on
    // inside it (a pocket between the floor of a notch, its wall and a
    // circle resting on the floor).
    for (uint32_t i = 0; i < count; ++i) {
        if (!live[i] || outline[i] || lineOf[i] == kNone || !out[lineOf[i]] || found[lineOf[i]].endsReaching != 1) continue;
        for (const uint32_t end : {2 * i, 2 * i + 1}) {
            const uint32_t on = partner[end];
            if (on != kNone && (outline[on / 2] || !live[on / 2]) && opened[points[end]]) restore[lineOf[i]] = 1;
        }
    }
    // A line that runs along the outline and on inside stays so only where
    // its part inside lies away from the outline (the sides of a slot running
    // on past a block that closes a hole in it), not where the part runs
    // beside a side of it within the gap (a side drawn again a little apart).
    bool runningOn = false;
    for (uint32_t l = 0; l < found.size(); ++l) runningOn = runningOn || (found[l].runsOn && restore[l]);
    if (runningOn) {
        std::vector<const CBasicGeo*> sides;
        for (uint32_t i = 0; i < count; ++i)
            if (live[i] && outline[i]) sides.push_back(elements[i]);
        const OtherOutlines own(sides, work);
        std::vector<uint8_t> away(found.size(), 0);
        for (uint32_t i = 0; i < count; ++i)
            if (across[i] && restore[lineOf[i]] && found[lineOf[i]].runsOn && !away[lineOf[i]] &&
                !own.Along(at(2 * i), at(2 * i + 1), work, kGap))
                away[lineOf[i]] = 1;
        for (uint32_t l = 0; l < found.size(); ++l)
            if (found[l].runsOn && !away[l]) restore[l] = 0;
    }
    for (uint32_t i = 0; i < count; ++i)
        if (across[i] && restore[lineOf[i]]) across[i] = 0;
    // The stretch of a line across that a side of a hole or of an outline
    // runs along (drawn twice or more) stays that side, where without it an
    // element inside would have an end that meets none, whatever the rest of
    // the line does: a line from edge to edge along a hole's side. Each
    // such stretch runs on through the pieces of the line drawn twice.
    std::vector<uint32_t> sides;
    for (uint32_t i = 0; i < count; ++i)
        if (across[i] && twice[i] && (opened[points[2 * i]] || opened[points[2 * i + 1]])) sides.push_back(i);
    while (!sides.empty()) {
        const uint32_t i = sides.back();
        sides.pop_back();
        if (!across[i]) continue;
        across[i] = 0;
        work.Add(NestingStep::closingWay, 1);
        for (const uint32_t end : {2 * i, 2 * i + 1}) {
            const uint32_t on = partner[end];
            if (on != kNone && across[on / 2] && twice[on / 2]) sides.push_back(on / 2);
        }
    }
    return across;
}

// The elements `walked` (per element) that the points of the elements
// `start` reach, through the walked elements' other ends, each once.
template <class Start, class Walked>
std::vector<uint32_t> ReachedFrom(const std::vector<uint32_t>& points, size_t pointCount, Start start, Walked walked,
                                  NestingWork& work) {
    const size_t count = points.size() / 2;
    work.Add(NestingStep::endPoint, 6 * static_cast<uint64_t>(count));
    // The walked elements at each point, as a list per point.
    std::vector<uint32_t> first(pointCount + 1, 0), at, queue, found;
    for (size_t k = 0; k < count; ++k)
        if (walked(k)) ++first[points[2 * k] + 1], ++first[points[2 * k + 1] + 1];
    for (size_t p = 0; p < pointCount; ++p) first[p + 1] += first[p];
    at.resize(first.back());
    {
        std::vector<uint32_t> fill(first.begin(), first.end() - 1);
        for (size_t k = 0; k < count; ++k)
            if (walked(k))
                for (const uint32_t p : {points[2 * k], points[2 * k + 1]}) at[fill[p]++] = static_cast<uint32_t>(k);
    }
    std::vector<uint8_t> reached(pointCount, 0), taken(count, 0);
    for (size_t k = 0; k < count; ++k)
        if (start(k))
            for (const uint32_t p : {points[2 * k], points[2 * k + 1]})
                if (!reached[p]) reached[p] = 1, queue.push_back(p);
    while (!queue.empty()) {
        const uint32_t p = queue.back();
        queue.pop_back();
        for (uint32_t n = first[p]; n < first[p + 1]; ++n) {
            const uint32_t k = at[n];
            if (taken[k]) continue;
            taken[k] = 1;
            found.push_back(k);
            for (const uint32_t q : {points[2 * k], points[2 * k + 1]})
                if (!reached[q]) reached[q] = 1, queue.push_back(q);
        }
    }
    return found;
}

// Per loop of the map (PlanarMap::pieceLoops), whether it reaches the outlines
// that the first round closes (`closing`, per element of `current`), or
// crosses a loop that does, or one that crosses such a loop, and so on.
std::vector<uint8_t> LoopsOfOutlines(const PlanarMap& map, const std::vector<uint32_t>& current,
                                     const std::vector<uint8_t>& closing, NestingWork& work) {
    const size_t loops = map.loopFirst.size() - 1;
    std::vector<uint8_t> outer(loops, 0);
    std::vector<uint32_t> pending;
    work.Add(NestingStep::endPoint, current.size() + map.loopCrossed.size());
    for (size_t k = 0; k < current.size(); ++k) {
        if (!closing[k]) continue;
        for (uint32_t n = map.pieceLoopFirst[current[k]]; n < map.pieceLoopFirst[current[k] + 1]; ++n)
            if (const uint32_t loop = map.pieceLoops[n]; !outer[loop]) {
                outer[loop] = 1;
                pending.push_back(loop);
            }
    }
    while (!pending.empty()) {
        const uint32_t loop = pending.back();
        pending.pop_back();
        for (uint32_t n = map.crossedFirst[loop]; n < map.crossedFirst[loop + 1]; ++n)
            if (!outer[map.loopCrossed[n]]) {
                outer[map.loopCrossed[n]] = 1;
                pending.push_back(map.loopCrossed[n]);
            }
    }
    return outer;
}

// A point within the closed run of points, away from its edges where it
// can be: the middle of the widest span that the line across its box at the
// middle of its height passes inside (as point_test::PointWithin finds it)
// or, where that lies within the join gap of an edge, of those that lines at
// sixteenths of its height and of its width find, the one farthest from
// every edge. So a sliver a few thousandths wide (a thin pocket between
// shapes overlapping) is looked at near its widest, not where its middle
// lies within the gap that puts a point on a side.
cv::Point2d PointAwayWithin(const std::vector<cv::Point2d>& points, NestingWork& work) {
    if (points.empty()) return {};
    const size_t n = points.size();
    cv::Point2d low = points[0], high = points[0];
    for (const cv::Point2d& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    std::vector<double> across;
    // The middle of the widest span inside along the line across the axis
    // (0: the line y = at; 1: the line x = at), if it finds one.
    const auto widest = [&](int axis, double at, cv::Point2d& middle) {
        work.Add(NestingStep::rayTest, n);
        across.clear();
        for (size_t g = 0; g < n; ++g) {
            const cv::Point2d a = points[g], b = points[g + 1 < n ? g + 1 : 0];
            const double ua = axis ? a.x : a.y, ub = axis ? b.x : b.y, va = axis ? a.y : a.x, vb = axis ? b.y : b.x;
            if (at > std::min(ua, ub) && at <= std::max(ua, ub) && ua != ub) across.push_back(va + (at - ua) * (vb - va) / (ub - ua));
        }
        std::sort(across.begin(), across.end());
        double wide = -1;
        for (size_t k = 0; k + 1 < across.size(); k += 2) {
            if (across[k + 1] - across[k] <= wide) continue;
            wide = across[k + 1] - across[k];
            const double m = across[k] + wide / 2;
            middle = axis ? cv::Point2d(at, m) : cv::Point2d(m, at);
        }
        return wide >= 0;
    };
    const auto clearance = [&](const cv::Point2d& t) {
        work.Add(NestingStep::rayTest, n);
        double nearest = INFINITY;
        for (size_t g = 0; g < n; ++g) nearest = std::min(nearest, DistanceToSegment(t, points[g], points[g + 1 < n ? g + 1 : 0]));
        return nearest;
    };
    cv::Point2d best = points[0];
    double bestClear = -1;
    const auto weigh = [&](int axis, double at) {
        cv::Point2d middle;
        if (!widest(axis, at, middle)) return;
        const double clear = clearance(middle);
        if (clear > bestClear) {
            bestClear = clear;
            best = middle;
        }
    };
    weigh(0, low.y + (high.y - low.y) / 2);
    if (bestClear >= kGap) return best;
    for (int e = 1; e < 16; ++e) {
        weigh(0, low.y + (high.y - low.y) * e / 16);
        weigh(1, low.x + (high.x - low.x) * e / 16);
    }
    return best;
}

// A point within the outline of the cycle, its arcs taken by a few points
// each.
cv::Point2d PointWithinCycle(const PlanarMap& map, const Cycle& cycle, NestingWork& work) {
    std::vector<cv::Point2d> around;
    for (const Step& step : cycle) {
        const CBasicGeo& geo = *map.sides[step.element];
        const cv::Point2d from = step.reversed ? EndOf(geo) : StartOf(geo), to = step.reversed ? StartOf(geo) : EndOf(geo);
        around.push_back(from);
        const double bulge = step.reversed ? -BulgeOf(geo) : BulgeOf(geo);
        if (bulge == 0) continue;
        // The arc's points at eighths of its turn.
        const CBasicGeo::BulgeArc arc = CBasicGeo::ArcOfBulge(from.x, from.y, to.x, to.y, bulge);
        if (arc.straight) continue;
        for (int e = 1; e < 8; ++e) {
            const double at = (arc.startAngle + arc.sweep * e / 8) * std::numbers::pi / 180;
            around.emplace_back(arc.centerX + arc.radius * std::cos(at), arc.centerY + arc.radius * std::sin(at));
        }
    }
    return PointAwayWithin(around, work);
}

// Per outline closed after the first round (a hole, as the rounds find
// them), whether it lies inside a loop of `outer` joined through loops
// crossing one another to a loop of one of its sides: shapes that overlap
// cover it (the middle of three squares overlapping one another, a hole
// that four squares close between them under a fifth, a plate over a ring
// of shapes, crossing none of them but joined to one by a bar crossing
// both), where it would be a hole of the outline round them. A shape
// joined to none of them (a plate round them all, crossing nothing) covers
// nothing: they are its hole. All the outlines of a round at once: each
// loop of `outer` joined so to a loop of theirs is walked once, against the
// points within them across the ray from its stretch. Marks in `weighed`,
// where given, the outlines so weighed: those with a loop that crosses a
// loop of `outer`.
std::vector<uint8_t> Covered(const PlanarMap& map, const std::vector<Cycle>& cycles, const std::vector<uint8_t>& outer,
                             NestingWork& work, std::vector<uint8_t>* weighed = nullptr) {
    const size_t loops = map.loopFirst.size() - 1;
    const auto crossedOf = [&](uint32_t loop) {
        return std::pair(map.loopCrossed.begin() + map.crossedFirst[loop], map.loopCrossed.begin() + map.crossedFirst[loop + 1]);
    };
    // Per loop, whether it crosses a loop of `outer`, and the loops joined
    // through loops crossing one another.
    std::vector<uint8_t> crossesOuter(loops, 0);
    Joined joined(loops);
    work.Add(NestingStep::endPoint, loops + 2 * map.loopCrossed.size());
    for (uint32_t loop = 0; loop < loops; ++loop) {
        const auto [begin, end] = crossedOf(loop);
        crossesOuter[loop] = std::any_of(begin, end, [&](uint32_t other) { return outer[other] != 0; });
        for (auto it = begin; it != end; ++it) joined.Join(loop, *it);
    }
    // Per outline that crosses one, its loops and the point within it.
    std::vector<uint32_t> asked, ownFirst{0}, own;
    std::vector<cv::Point2d> within;
    for (uint32_t c = 0; c < cycles.size(); ++c) {
        const size_t start = own.size();
        for (const Step& step : cycles[c])
            for (uint32_t n = map.pieceLoopFirst[step.element]; n < map.pieceLoopFirst[step.element + 1]; ++n)
                own.push_back(map.pieceLoops[n]);
        work.Add(NestingStep::endPoint, 2 * (own.size() - start) * (1 + std::bit_width(own.size() - start)));
        std::sort(own.begin() + static_cast<std::ptrdiff_t>(start), own.end());
        own.erase(std::unique(own.begin() + static_cast<std::ptrdiff_t>(start), own.end()), own.end());
        if (!std::any_of(own.begin() + static_cast<std::ptrdiff_t>(start), own.end(), [&](uint32_t loop) { return crossesOuter[loop] != 0; })) {
            own.resize(start);
            continue;
        }
        asked.push_back(c);
        ownFirst.push_back(static_cast<uint32_t>(own.size()));
        within.push_back(PointWithinCycle(map, cycles[c], work));
    }
    std::vector<uint8_t> covered(cycles.size(), 0);
    if (weighed) {
        weighed->assign(cycles.size(), 0);
        for (const uint32_t c : asked) (*weighed)[c] = 1;
    }
    if (asked.empty()) return covered;
    // Per outline asked, the groups of loops joined through crossings that
    // its loops lie in, and the groups so asked about.
    std::vector<uint32_t> groupFirst{0}, groups;
    std::vector<uint8_t> askedGroup(loops, 0);
    for (size_t k = 0; k < asked.size(); ++k) {
        const size_t start = groups.size();
        for (uint32_t n = ownFirst[k]; n < ownFirst[k + 1]; ++n) groups.push_back(joined.Find(own[n]));
        work.Add(NestingStep::endPoint, 2 * (groups.size() - start) * (1 + std::bit_width(groups.size() - start)));
        std::sort(groups.begin() + static_cast<std::ptrdiff_t>(start), groups.end());
        groups.erase(std::unique(groups.begin() + static_cast<std::ptrdiff_t>(start), groups.end()), groups.end());
        for (size_t g = start; g < groups.size(); ++g) askedGroup[groups[g]] = 1;
        groupFirst.push_back(static_cast<uint32_t>(groups.size()));
    }
    // The loops of `outer` to walk: those of a group asked about.
    const PointsAcrossTheRay points(std::move(within), work);
    std::vector<uint8_t> inside(asked.size(), 0);
    work.Add(NestingStep::endPoint, loops);
    for (uint32_t loop = 0; loop < loops; ++loop) {
        if (!outer[loop]) continue;
        const uint32_t group = joined.Find(loop);
        if (!askedGroup[group]) continue;
        // Whether the outline asked has a loop of this one's group.
        const auto joinedTo = [&](uint32_t k) {
            work.Add(NestingStep::endPoint, 1 + std::bit_width(static_cast<size_t>(groupFirst[k + 1] - groupFirst[k])));
            return std::binary_search(groups.begin() + groupFirst[k], groups.begin() + groupFirst[k + 1], group);
        };
        points.MarkInside(map.loopSides.data() + map.loopFirst[loop], map.loopSides.data() + map.loopFirst[loop + 1], joinedTo,
                          inside, work);
    }
    for (size_t k = 0; k < asked.size(); ++k) covered[asked[k]] = inside[k];
    return covered;
}

}  // namespace

std::vector<uint8_t> OnOutlinesRound(const std::vector<const CBasicGeo*>& elements, const std::vector<uint32_t>& points,
                                     std::vector<uint8_t> live, NestingWork& work) {
    PruneFreeEnds(points, live, work);
    Measures measures(elements.size());
    return OutlinesRound(SegmentsOf(elements), measures, points, live, work);
}

std::vector<Cycle> CloseAcross(const PlanarMap& map, const OtherOutlines& others, std::vector<uint8_t>& live,
                               NestingWork& work) {
    const std::vector<const CBasicGeo*>& elements = map.sides;
    const std::vector<uint32_t>& points = map.points;
    const std::vector<uint32_t>& of = map.pieceOf;
    const std::vector<uint8_t>& overlapping = map.overlapping;
    const auto count = static_cast<uint32_t>(elements.size());
    std::vector<Cycle> cycles;
    std::vector<uint32_t> current;
    for (uint32_t i = 0; i < count; ++i)
        if (live[i]) current.push_back(i);
    std::vector<uint8_t> taken(count, 0);
    const uint32_t pointCount = PointCount(points);
    std::vector<uint32_t> remap(pointCount, kNone), used;
    std::vector<const CBasicGeo*> sub;
    std::vector<uint32_t> subPoints, subOf, next;
    std::vector<uint8_t> subTwice;  // per element of the round, whether it is drawn twice or more all along
    // The sides are measured once, for every round that walks them.
    Measures measures(count);
    // Where closed shapes cross, the loops that reach the outlines of the
    // first round, and the sides of the outlines found covered after it.
    bool first = true;
    std::vector<uint8_t> outer, covered(count, 0);
    while (!current.empty()) {
        // The elements of this round, their points numbered anew.
        work.Add(NestingStep::endPoint, 2 * current.size());
        sub.clear();
        subPoints.clear();
        subOf.clear();
        subTwice.clear();
        used.clear();
        for (const uint32_t i : current) {
            sub.push_back(elements[i]);
            subOf.push_back(of[i]);
            subTwice.push_back(map.mergedOf[i]->cover >= 2);
            for (const uint32_t end : {2 * i, 2 * i + 1}) {
                const uint32_t p = points[end];
                if (remap[p] == kNone) {
                    remap[p] = static_cast<uint32_t>(used.size());
                    used.push_back(p);
                }
                subPoints.push_back(remap[p]);
            }
        }
        for (const uint32_t p : used) remap[p] = kNone;
        std::vector<uint8_t> subLive(sub.size(), 1);
        PruneFreeEnds(subPoints, subLive, work);
        const std::vector<Segment> segments = SegmentsOf(sub, &current, &map.alongCircle);
        const std::vector<uint8_t> outline = OutlinesRound(segments, measures, subPoints, subLive, work);
        const std::vector<uint8_t> whole(sub.size(), 1);
        // Of shapes that overlap, the pieces of their crossed sides that lie
        // inside another of them and reach the outline, directly or through
        // other such pieces, go first, so that the outline round them is
        // taken, and what they leave hanging goes with them; the lines across
        // are told among the rest, which may close a hole between the shapes.
        std::vector<uint8_t> rest = subLive;
        bool gone = false;
        if (std::any_of(current.begin(), current.end(), [&](uint32_t i) { return i < overlapping.size() && overlapping[i]; })) {
            // Those that reach the outline, directly or through others.
            const auto crossed = [&](size_t k) { return overlapping[current[k]] && subLive[k] && !outline[k]; };
            const auto start = [&](size_t k) { return subLive[k] && outline[k]; };
            for (const uint32_t k : ReachedFrom(subPoints, used.size(), start, crossed, work)) {
                rest[k] = 0;
                gone = true;
            }
        }
        if (gone) PruneFreeEnds(subPoints, rest, work);
        // Per element of the round, whether it is a piece of a side of a
        // closed shape as drawn (known where closed shapes cross).
        std::vector<uint8_t> subLoop;
        if (!map.pieceLoopFirst.empty())
            for (const uint32_t i : current) subLoop.push_back(map.pieceLoopFirst[i + 1] > map.pieceLoopFirst[i]);
        std::vector<uint8_t> across = LinesAcross(sub, subPoints, subOf, whole, rest, outline, subTwice, subLoop, others, work);
        if (gone) {
            // What the pieces gone leave apart from the outline is told in a
            // round of its own, as a part inside.
            const auto left = [&](size_t k) { return rest[k] != 0; };
            const auto start = [&](size_t k) { return rest[k] && outline[k]; };
            std::vector<uint8_t> joinsOutline(sub.size(), 0);
            for (const uint32_t k : ReachedFrom(subPoints, used.size(), start, left, work)) joinsOutline[k] = 1;
            for (size_t k = 0; k < sub.size(); ++k)
                if (!joinsOutline[k]) across[k] = 0;
        }
        for (size_t k = 0; k < sub.size(); ++k)
            if (subLive[k] && !rest[k]) across[k] = 1;
        std::vector<uint8_t> closing(sub.size(), 0);
        for (size_t k = 0; k < sub.size(); ++k) closing[k] = subLive[k] && outline[k] && !across[k];
        if (first && !map.pieceLoopFirst.empty()) outer = LoopsOfOutlines(map, current, closing, work);
        if (!outer.empty()) {
            // A face that sides of closed shapes that cross close among
            // themselves, lines across among them, is a hole of the union
            // where it lies within none of the shapes that cross its sides'
            // shapes (as Covered tells the outlines of a round): its sides
            // stay, to close in the next round, wherever it touches the
            // outline (four rectangles in a pinwheel round an empty
            // square, each starting on the line of the outer side of the
            // one before, their inner sides running on straight to the
            // outline). One that such a shape covers is no hole (a plate
            // under them). Only in a part every side of which is drawn by
            // elements of loops alone: a line of no closed shape (a
            // lattice of lines over a plate), or one that draws a side
            // along with a loop's, may be of a shape the loops as drawn
            // miss (a side drawn again joined to its corners breaks a loop).
            std::vector<uint8_t> onlyOfLoops;
            for (const uint32_t i : current) onlyOfLoops.push_back(map.pieceOfLoopsOnly[i]);
            std::vector<Cycle> faces = FacesOfLoopsAcross(segments, measures, subPoints, subLive, rest, outline, across, onlyOfLoops, work);
            if (!faces.empty()) {
                std::vector<Cycle> onMap = faces;
                for (Cycle& face : onMap)
                    for (Step& step : face) step.element = current[step.element];
                std::vector<uint8_t> weighed;
                const std::vector<uint8_t> coveredFaces = Covered(map, onMap, outer, work, &weighed);
                for (size_t f = 0; f < faces.size(); ++f)
                    if (weighed[f] && !coveredFaces[f])
                        for (const Step& step : faces[f]) across[step.element] = 0;
            }
        }
        std::vector<Cycle> closed = CloseSegments(segments, measures, subPoints, closing, work);
        for (Cycle& cycle : closed)
            for (Step& step : cycle) step.element = current[step.element];
        const std::vector<uint8_t> coveredCycles =
            !first && !outer.empty() ? Covered(map, closed, outer, work) : std::vector<uint8_t>(closed.size(), 0);
        for (size_t c = 0; c < closed.size(); ++c) {
            if (coveredCycles[c]) {
                for (const Step& step : closed[c]) covered[step.element] = 1;
                continue;
            }
            for (const Step& step : closed[c]) taken[step.element] = 1;
            cycles.push_back(std::move(closed[c]));
        }
        first = false;
        // What is left inside, and the outline's pieces that close no more.
        next.clear();
        for (size_t k = 0; k < sub.size(); ++k)
            if (subLive[k] && !across[k] && !taken[current[k]] && !covered[current[k]]) next.push_back(current[k]);
        if (next.size() == current.size()) break;
        current.swap(next);
    }
    live = taken;
    std::stable_sort(cycles.begin(), cycles.end(), [](const Cycle& a, const Cycle& b) { return a[0].element < b[0].element; });
    return cycles;
}

bool EnclosesNoArea(double area, double rounding) {
    // Floats round each coordinate by up to 6e-8 of it: a point moves by up
    // to 8.5e-8 of its distance, and the area by half that times the span of
    // its neighbours; ten times that allows for arcs placed from angles.
    return std::fabs(area) <= 4.3e-7 * rounding;
}

int OpenChainsOf(const std::vector<uint32_t>& points, const std::vector<uint8_t>& out,
                 const std::vector<std::pair<uint32_t, uint32_t>>& alsoOut) {
    const uint32_t count = PointCount(points);
    Joined joined(count);
    std::vector<uint32_t> degree(count, 0);
    std::vector<uint8_t> used(count, 0);
    const auto take = [&](uint32_t a, uint32_t b) {
        ++degree[a];
        ++degree[b];
        used[a] = used[b] = 1;
        joined.Join(a, b);
    };
    for (uint32_t element = 0; element < out.size(); ++element)
        if (out[element]) take(points[2 * element], points[2 * element + 1]);
    for (const auto& [a, b] : alsoOut)
        if (a < count && b < count) take(a, b);
    std::vector<uint32_t> odd(count, 0);
    std::vector<uint8_t> group(count, 0);
    for (uint32_t p = 0; p < count; ++p) {
        if (!used[p]) continue;
        const uint32_t root = joined.Find(p);
        group[root] = 1;
        odd[root] += degree[p] % 2;
    }
    int chains = 0;
    for (uint32_t p = 0; p < count; ++p)
        if (group[p]) chains += static_cast<int>(std::max<uint32_t>(1, odd[p] / 2));
    return chains;
}

}  // namespace tool_chaining

namespace {

using namespace tool_chaining;
using parts::IsRound;

// The vertex that starts the element's segment when an outline runs through
// it from its start, or (`reversed`) from its end; none for an element that
// is neither line nor arc.
std::unique_ptr<CPointPoly> VertexOf(const CBasicGeo& geo, bool reversed) {
    const float x = reversed ? geo.GetEndX() : geo.GetStartX();
    const float y = reversed ? geo.GetEndY() : geo.GetStartY();
    std::unique_ptr<CPointPoly> vertex;
    if (geo.GetGeoType() == CBasicGeo::geoLine)
        vertex = std::make_unique<CPointPoly>(x, y, 0.0f);
    else if (geo.GetGeoType() == CBasicGeo::geoArc)
        vertex = std::make_unique<CPointPoly>(x, y, reversed ? -geo.GetBulge() : geo.GetBulge());
    if (vertex) vertex->SetArcPieceSweep(geo.GetArcPieceSweep());
    return vertex;
}

// The outlines of a closed polyline of its own (the elements `first` to
// `end`), given to `make` by the place of their first element. One that
// passes through one of its vertices again is split there into its loops,
// as the same drawn in lines is: each segment is put on a stack, and where
// one starts at a vertex the stack holds, the segments from there on close
// a loop.
template <class Make>
void PolylineOutlines(const std::vector<CBasicGeo*>& all, size_t k, size_t end, const Make& make, NestingWork& work) {
    work.Add(NestingStep::endPoint, end - k);
    std::vector<size_t> stack;
    std::unordered_map<uint64_t, size_t> held;  // vertex: its place in the stack
    std::vector<uint64_t> keys;
    for (size_t s = k; s < end; ++s) {
        const uint64_t key = SortingKey(StartOf(*all[s]) + cv::Point2f(0.0f, 0.0f));
        const auto it = held.find(key);
        if (it != held.end() && Finite(StartOf(*all[s]))) {
            const size_t from = it->second;
            const size_t loop = stack.size() - from;
            // Loops of two segments or more, leaving two or more.
            if (loop >= 2 && (end - k) - loop >= 2) {
                std::vector<std::pair<const CBasicGeo*, bool>> steps;
                for (size_t t = from; t < stack.size(); ++t) steps.emplace_back(all[stack[t]], false);
                make(stack[from], steps);
                for (size_t t = from; t < stack.size(); ++t) {
                    const auto at = held.find(keys[t]);
                    if (at != held.end() && at->second == t) held.erase(at);
                }
                stack.resize(from);
                keys.resize(from);
            }
        }
        held.try_emplace(key, stack.size());
        stack.push_back(s);
        keys.push_back(key);
    }
    std::vector<std::pair<const CBasicGeo*, bool>> steps;
    for (const size_t t : stack) steps.emplace_back(all[t], false);
    make(stack.front(), steps);
}


// Whether the point lies along the side within kDrawnOverGap: within it of
// a line between its ends, or of an arc's circle on the arc's side of its
// chord (where the arc's middle lies).
bool AlongSide(const CBasicGeo& side, const cv::Point2d& p) {
    const cv::Point2d a = StartOf(side), b = EndOf(side), chord = b - a;
    if (side.GetGeoType() != CBasicGeo::geoArc) {
        const double length = cv::norm(chord);
        if (!(length > 0)) return false;
        const double along = (p - a).dot(chord) / length, across = std::fabs(chord.cross(p - a)) / length;
        return along >= -kDrawnOverGap && along <= length + kDrawnOverGap && across <= kDrawnOverGap;
    }
    const cv::Point2d centre(side.GetCenterX(), side.GetCenterY());
    if (!(std::fabs(cv::norm(p - centre) - std::fabs(side.GetRadius())) <= kDrawnOverGap)) return false;
    return chord.cross(p - a) * chord.cross(MiddleOf(side) - a) >= 0 || Distance(p, a) <= kDrawnOverGap ||
           Distance(p, b) <= kDrawnOverGap;
}

// Per side left out (`out`), piece of a merge, whether it lies along a side
// of an outline (`live`) that ends where it does, within kDrawnOverGap (its
// middle and its other end), or reaches no farther than kGap from such a
// point to an end that meets no other: the merges of copies whose ends lie a
// little apart each reach past where the other begins, or past the corner
// the copies' corners meet at, and the piece past it is drawn over another,
// no open chain.
std::vector<uint8_t> LeftOutAlongOutlines(const PlanarMap& map, const std::vector<uint8_t>& out,
                                          const std::vector<uint8_t>& live, NestingWork& work) {
    const std::vector<const CBasicGeo*>& drawn = map.sides;
    const std::vector<uint32_t>& points = map.points;
    std::vector<uint8_t> along(drawn.size(), 0);
    std::vector<uint32_t> pieces;
    for (uint32_t i = 0; i < drawn.size(); ++i)
        if (out[i] && map.mergedOf[i]->merge != kNoMerge) pieces.push_back(i);
    if (pieces.empty()) return along;
    std::vector<std::pair<uint32_t, uint32_t>> ends;  // (point, side) of the sides of outlines
    for (uint32_t i = 0; i < drawn.size(); ++i)
        if (live[i]) {
            ends.emplace_back(points[2 * i], i);
            ends.emplace_back(points[2 * i + 1], i);
        }
    work.Add(NestingStep::endPoint, ends.size());
    std::sort(ends.begin(), ends.end());
    // How many sides end at each point.
    std::vector<uint32_t> endsAt(PointCount(points), 0);
    for (const uint32_t p : points) ++endsAt[p];
    work.Add(NestingStep::endPoint, points.size());
    for (const uint32_t i : pieces)
        for (int end = 0; end < 2 && !along[i]; ++end) {
            // A piece no longer than kGap from a point of an outline to an
            // end that meets no other: the end of a copy past a corner it
            // meets within the join gap.
            const uint32_t at = points[2 * i + end], other = points[2 * i + 1 - end];
            if (endsAt[other] == 1 && Distance(StartOf(*drawn[i]), EndOf(*drawn[i])) <= kGap &&
                std::binary_search(ends.begin(), ends.end(), std::pair<uint32_t, uint32_t>{at, 0},
                                   [](const auto& x, const auto& y) { return x.first < y.first; })) {
                along[i] = 1;
                break;
            }
            const cv::Point2d far = end == 0 ? EndOf(*drawn[i]) : StartOf(*drawn[i]), middle = MiddleOf(*drawn[i]);
            for (auto it = std::lower_bound(ends.begin(), ends.end(), std::pair<uint32_t, uint32_t>{points[2 * i + end], 0});
                 it != ends.end() && it->first == points[2 * i + end] && !along[i]; ++it) {
                work.Add(NestingStep::repeatTest, 1);
                along[i] = AlongSide(*drawn[it->second], far) && AlongSide(*drawn[it->second], middle);
            }
        }
    return along;
}

}  // namespace

ChainedDrawing ChainDrawing(const OwnedList<CBasicGeo>& elements, OwnedList<CMyPolygon>& outlines, NestingWork& work) {
    ChainedDrawing result;
    std::vector<CBasicGeo*> all;
    all.reserve(static_cast<size_t>(elements.GetCount()));
    for (auto pos = elements.GetHeadPosition(); pos;) all.push_back(elements.GetNext(pos));
    work.Add(NestingStep::chainElement, all.size());
    // The circles of the drawing, each of the halves of its sides: one that
    // closes on its own, unsplit, is the circle outline again.
    std::vector<Round> rounds;
    std::vector<std::pair<size_t, std::unique_ptr<CMyPolygon>>> circles;  // by the circle's place
    for (size_t k = 0; k < all.size(); ++k) {
        CBasicGeo* geo = all[k];
        geo->SetUsed(1);
        if (IsRound(*geo)) {
            const Round round{geo->GetCenterX(), geo->GetCenterY(), std::fabs(geo->GetRadius()), k};
            // A circle too small for its halves' ends to stay apart, or one
            // of no finite place, is an outline of its own.
            if (!HalvesHold(round))
                circles.emplace_back(k, std::make_unique<CMyPolygon>(round.x, round.y, round.radius, 0));
            else
                rounds.push_back(round);
            continue;
        }
        geo->ComputeArcEndPoints();
        if (geo->GetGeoType() != CBasicGeo::geoLine && geo->GetGeoType() != CBasicGeo::geoArc)
            ShowMessage("Error Geo element code!");
    }
    // Sides drawn again on their own within the join gap are drawn on the
    // sides they copy.
    std::vector<uint8_t> snappable(all.size(), 0);
    for (size_t k = 0; k < all.size(); ++k) snappable[k] = all[k]->GetClosedPolyline() == 0 && !IsRound(*all[k]);
    const SnappedSides snapped = SnapSidesDrawnAgain(all, snappable, work);
    // The vertex outlines, each by the place of its first element.
    std::vector<std::pair<size_t, std::unique_ptr<CMyPolygon>>> made;
    const auto make = [&](size_t first, const std::vector<std::pair<const CBasicGeo*, bool>>& steps) {
        auto outline = std::make_unique<CMyPolygon>();
        for (const auto& [geo, reversed] : steps)
            if (auto vertex = VertexOf(*geo, reversed)) outline->AddPoint(std::move(vertex));
        outline->SetClosed(1);
        made.emplace_back(first, std::move(outline));
    };
    // The closed polylines (whose segments close in order, as a polyline's
    // do: each ends where the next starts, the last where the first starts)
    // and the circles: outlines of their own, unless they meet another line
    // or arc of the drawing.
    std::vector<uint32_t> closedOf(all.size(), kNone);  // per element, its closed polyline or circle
    std::vector<std::pair<size_t, size_t>> closed;      // their elements, from first to past the last
    for (size_t k = 0, r = 0; k < all.size();) {
        if (r < rounds.size() && rounds[r].place == k) {
            closedOf[k] = static_cast<uint32_t>(closed.size());
            closed.emplace_back(k, k + 1);
            ++r;
            ++k;
            continue;
        }
        const uint32_t polyline = all[k]->GetClosedPolyline();
        if (IsRound(*all[k]) || polyline == 0) {
            ++k;
            continue;
        }
        size_t end = k;
        while (end < all.size() && all[end]->GetClosedPolyline() == polyline && !IsRound(*all[end])) ++end;
        bool inOrder = true;
        for (size_t s = k; s < end && inOrder; ++s) {
            const CBasicGeo& a = *all[s];
            const CBasicGeo& b = *all[s + 1 < end ? s + 1 : k];
            inOrder = geo::Distance(a.GetEndX(), a.GetEndY(), b.GetStartX(), b.GetStartY()) <= kGap;
        }
        if (inOrder) {
            for (size_t s = k; s < end; ++s) closedOf[s] = static_cast<uint32_t>(closed.size());
            closed.emplace_back(k, end);
        }
        k = end;
    }
    // Every line and arc: the segments of each closed polyline and the
    // halves of each circle that meets another, or that another meets, as
    // sides of one planar drawing among the rest; so a closed polyline or a
    // circle there is the outline its sides close into, as the same drawn in
    // lines and arcs is.
    std::vector<std::unique_ptr<CBasicGeo>> halves;
    std::vector<uint8_t> joined(closed.size(), 0);
    {
        std::vector<const CBasicGeo*> sides;
        std::vector<uint32_t> sideClosed;
        std::vector<uint8_t> sideHalf;
        for (size_t k = 0, r = 0; k < all.size(); ++k) {
            if (r < rounds.size() && rounds[r].place == k) {
                for (int half = 0; half < 2; ++half) {
                    halves.push_back(HalfOf(rounds[r], half));
                    sides.push_back(halves.back().get());
                    sideClosed.push_back(closedOf[k]);
                    sideHalf.push_back(1);
                }
                ++r;
                continue;
            }
            if (IsRound(*all[k])) continue;
            sides.push_back(all[k]);
            sideClosed.push_back(closedOf[k]);
            sideHalf.push_back(0);
        }
        work.Add(NestingStep::endPoint, halves.size());
        if (!closed.empty()) {
            MetOutlines met = OutlinesMet(sides, sideClosed, sideHalf, closed.size(), work);
            joined.swap(met.met);
            // A closed polyline or circle with a side drawn again on its own
            // is its sides, the copy merged with the side it copies.
            for (const uint32_t side : snapped.onto)
                if (closedOf[side] != kNone) joined[closedOf[side]] = 1;
            // Closed shapes that overlap each other are told here, by the
            // shapes as drawn; the map below tells those that other lines
            // and arcs make.
            const auto isCircle = [&](uint32_t c) { return closed[c].second == closed[c].first + 1 && IsRound(*all[closed[c].first]); };
            for (const auto& [a, b] : met.crossing)
                ++(isCircle(a) && isCircle(b)   ? result.overlappingCircles
                   : isCircle(a) || isCircle(b) ? result.overlappingPolygonCircle
                                                : result.overlappingShapes);
        }
    }
    std::vector<size_t> loose;
    std::vector<const CBasicGeo*> pool;
    std::vector<uint32_t> roundOf;  // per element of the pool, the circle it is a half of, or kNone
    for (size_t k = 0, r = 0; k < all.size(); ++k) {
        const uint32_t c = closedOf[k];
        if (r < rounds.size() && rounds[r].place == k) {
            if (joined[c]) {
                for (int half = 0; half < 2; ++half) {
                    pool.push_back(halves[2 * r + half].get());
                    loose.push_back(k);
                    roundOf.push_back(static_cast<uint32_t>(r));
                }
            } else {
                circles.emplace_back(k, std::make_unique<CMyPolygon>(rounds[r].x, rounds[r].y, rounds[r].radius, 0));
            }
            ++r;
            continue;
        }
        if (IsRound(*all[k])) continue;
        if (c != kNone && !joined[c]) {
            if (closed[c].first == k) PolylineOutlines(all, closed[c].first, closed[c].second, make, work);
            continue;
        }
        pool.push_back(all[k]);
        loose.push_back(k);
        roundOf.push_back(kNone);
    }
    PlanarMap map = BuildPlanarMap(pool, loose, roundOf, closedOf, rounds, work);
    for (const Round& round : map.whole)
        circles.emplace_back(round.place, std::make_unique<CMyPolygon>(round.x, round.y, round.radius, 0));
    const std::vector<const CBasicGeo*>& drawn = map.sides;
    const std::vector<uint32_t>& points = map.points;
    result.overlappingShapes += map.overlappingShapes;
    // An element whose two ends lie at one point closes on itself: one of no
    // length is a repeated vertex of an outline through its point, if any.
    std::vector<uint8_t> live(drawn.size(), 1);
    std::vector<std::pair<uint32_t, uint32_t>> noLength;  // (point, element) of lines of no length
    std::vector<uint32_t> loops;
    for (uint32_t i = 0; i < drawn.size(); ++i) {
        if (points[2 * i] != points[2 * i + 1]) continue;
        live[i] = 0;
        const CBasicGeo& geo = *drawn[i];
        if (StartOf(geo) == EndOf(geo) && BulgeOf(geo) == 0)
            noLength.emplace_back(points[2 * i], i);
        else
            loops.push_back(i);
    }
    std::vector<uint8_t> before = live;
    // The closed polylines and circles, which lines across a part may end on.
    std::vector<const CBasicGeo*> otherSides;
    if (!drawn.empty())
        for (size_t k = 0; k < all.size(); ++k)
            if (IsRound(*all[k]) ? closedOf[k] == kNone || !joined[closedOf[k]] : closedOf[k] != kNone && !joined[closedOf[k]])
                otherSides.push_back(all[k]);
    const OtherOutlines others = otherSides.empty() ? OtherOutlines() : OtherOutlines(otherSides, work);
    std::vector<Cycle> cycles = CloseAcross(map, others, live, work);
    std::vector<uint8_t> out(drawn.size(), 0);
    for (size_t i = 0; i < drawn.size(); ++i) out[i] = before[i] && !live[i];
    const std::vector<uint8_t> along = LeftOutAlongOutlines(map, out, live, work);
    for (size_t i = 0; i < drawn.size(); ++i) out[i] = out[i] && !along[i];
    // A piece of a line left out that went as drawn twice over another
    // piece left out (lines through nearly one point that meet at two points
    // a little apart, running between them together) is left out with it:
    // the line is one chain, not two ending where the piece went.
    std::vector<std::pair<uint32_t, uint32_t>> goneOut;
    for (const PlanarMap::PieceGone& gone : map.piecesGone)
        if (out[gone.over]) goneOut.emplace_back(gone.from, gone.to);
    result.openChains = OpenChainsOf(points, out, goneOut);
    // Lines of no length join the first outline through their point.
    std::sort(noLength.begin(), noLength.end());
    std::vector<uint8_t> joinedOutline(drawn.size(), 0);
    for (const Cycle& cycle : cycles) {
        double area = 0, rounding = 0;
        const auto startOf = [&](size_t k) {
            const CBasicGeo& geo = *drawn[cycle[k % cycle.size()].element];
            return cv::Point2d(cycle[k % cycle.size()].reversed ? EndOf(geo) : StartOf(geo));
        };
        for (size_t k = 0; k < cycle.size(); ++k) {
            const CBasicGeo& geo = *drawn[cycle[k].element];
            const double bulge = cycle[k].reversed ? -BulgeOf(geo) : BulgeOf(geo);
            area += AreaOf(startOf(k), startOf(k + 1), bulge);
            rounding += ReachOf(startOf(k)) * Distance(startOf(k + cycle.size() - 1), startOf(k + 1));
        }
        if (cycle.size() > 1 && EnclosesNoArea(area, rounding)) {
            ++result.emptyOutlines;
            continue;
        }
        std::vector<const Side*> sides;
        for (const Step& step : cycle) sides.push_back(map.mergedOf[step.element]);
        map.CountRepeated(sides);
        // The halves of a circle, or its pieces, closing on their own: the circle.
        const uint32_t round = map.roundAt[cycle.front().element];
        if (round != kNone &&
            std::all_of(cycle.begin(), cycle.end(), [&](const Step& step) { return map.roundAt[step.element] == round; })) {
            circles.emplace_back(rounds[round].place,
                                 std::make_unique<CMyPolygon>(rounds[round].x, rounds[round].y, rounds[round].radius, 0));
            continue;
        }
        std::vector<std::pair<const CBasicGeo*, bool>> steps;
        for (const Step& step : cycle) {
            const uint32_t at = points[2 * step.element + (step.reversed ? 1 : 0)];
            auto it = std::lower_bound(noLength.begin(), noLength.end(), std::pair<uint32_t, uint32_t>{at, 0});
            for (; it != noLength.end() && it->first == at; ++it) {
                if (joinedOutline[it->second]) continue;
                joinedOutline[it->second] = 1;
                steps.emplace_back(drawn[it->second], false);
            }
            steps.emplace_back(drawn[step.element], step.reversed);
        }
        make(map.placeOf[cycle.front().element], steps);
    }
    for (const auto& [at, i] : noLength)
        if (!joinedOutline[i]) make(map.placeOf[i], {{drawn[i], false}});
    for (const uint32_t i : loops) make(map.placeOf[i], {{drawn[i], false}});
    result.repeatedOutlines += map.repeatedOutlines;
    result.repeatedElements += map.RepeatedElements();
    std::stable_sort(circles.begin(), circles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [place, circle] : circles) outlines.AddTail(std::move(circle));
    std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    work.Add(NestingStep::chainElement, made.size());
    for (auto& [first, outline] : made) outlines.AddTail(std::move(outline));
    return result;
}
