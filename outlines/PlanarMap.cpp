#include "PlanarMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <bit>
#include <memory>
#include <tuple>
#include <utility>

#include "BoxTree.h"
#include "ChainingParts.h"
#include "GeoMath.h"

namespace tool_chaining {

bool HalvesHold(const Round& round) {
    return std::isfinite(round.x) && std::isfinite(round.y) && std::isfinite(round.radius) && round.radius > kGap;
}

std::unique_ptr<CBasicGeo> HalfOf(const Round& round, int half) {
    return std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, round.x, round.y, round.radius,
                                       half == 0 ? 0.0f : 180.0f, half == 0 ? 180.0f : 0.0f, 1);
}

void PlanarMap::CountRepeated(const std::vector<const Side*>& outline) {
    uint32_t cover = UINT32_MAX;
    for (const Side* side : outline) cover = std::min(cover, side->cover);
    if (cover < 2) return;
    repeatedOutlines += static_cast<int>(cover - 1);
    for (const Side* side : outline)
        if (side->merge != kNoMerge) ++m_repeatedOfMerge[side->merge];
}

int PlanarMap::RepeatedElements() const {
    int repeated = 0;
    for (size_t m = 0; m < m_merged.taken.size(); ++m)
        if (m_repeatedOfMerge[m] < m_piecesOfMerge[m]) repeated += static_cast<int>(m_merged.taken[m] - 1);
    return repeated + m_copiesLeftOut;
}

namespace {

using namespace parts;

// Whether the line or circle that one side lies on touches the other's
// within kRepeatGap: a line and a circle, or two circles (from outside or
// inside); two lines never do.
bool Tangent(const CBasicGeo& p, const CBasicGeo& q) {
    const bool arcP = p.GetGeoType() == CBasicGeo::geoArc, arcQ = q.GetGeoType() == CBasicGeo::geoArc;
    if (!arcP && !arcQ) return false;
    const CBasicGeo& arc = arcP ? p : q;
    const CBasicGeo& other = arcP ? q : p;
    const cv::Point2d centre(arc.GetCenterX(), arc.GetCenterY());
    const double r = std::fabs(double{arc.GetRadius()});
    if (!arcP || !arcQ) {
        const cv::Point2d a(StartOf(other)), d = cv::Point2d(EndOf(other)) - a;
        const double length = std::sqrt(d.dot(d));
        if (!(length > 0)) return false;
        const double apart = std::fabs(d.cross(centre - a)) / length;
        return std::fabs(apart - r) <= kRepeatGap + 1e-6 * (r + apart);
    }
    const double d = Distance(centre, cv::Point2d(other.GetCenterX(), other.GetCenterY()));
    const double s = std::fabs(double{other.GetRadius()});
    const double slack = kRepeatGap + 1e-6 * (r + s + d);
    return std::fabs(d - (r + s)) <= slack || (d > slack && std::fabs(d - std::fabs(r - s)) <= slack);
}

// The most sides of a shape that a crossed piece of another is tested
// against, whether it lies inside it.
constexpr uint32_t kInsideTestSides = 64;

// Per side before the split, whether it bounds its closed shape (`shapeOf`
// per side): whether a piece of it lies on the outline round the shape,
// each shape walked apart from the others. A diagonal, a centre line or a
// bend line across a shape bounds none of it.
std::vector<uint8_t> BoundingSides(const std::vector<const CBasicGeo*>& pieces, const std::vector<uint32_t>& points,
                                   const std::vector<uint32_t>& pieceOf, const std::vector<uint32_t>& shapeOf,
                                   NestingWork& work) {
    std::vector<uint8_t> bounds(shapeOf.size(), 0);
    // The pieces of shapes, the points of each shape numbered apart.
    std::vector<const CBasicGeo*> ofShapes;
    std::vector<uint32_t> at;
    LargeVector<std::pair<uint64_t, uint32_t>> keyed;  // (shape, point), end among ofShapes'
    for (uint32_t k = 0; k < pieces.size(); ++k) {
        const uint32_t shape = shapeOf[pieceOf[k]];
        if (shape == kNone) continue;
        const auto n = static_cast<uint32_t>(ofShapes.size());
        for (const uint32_t end : {0u, 1u}) keyed.emplace_back(uint64_t{shape} << 32 | points[2 * k + end], 2 * n + end);
        ofShapes.push_back(pieces[k]);
        at.push_back(k);
    }
    work.Add(NestingStep::endPoint, keyed.size());
    SortByKey(keyed);
    std::vector<uint32_t> shapePoints(keyed.size());
    uint32_t numbered = 0;
    for (size_t e = 0; e < keyed.size(); ++e) {
        if (e > 0 && keyed[e].first != keyed[e - 1].first) ++numbered;
        shapePoints[keyed[e].second] = numbered;
    }
    const std::vector<uint8_t> round = OnOutlinesRound(ofShapes, shapePoints, std::vector<uint8_t>(ofShapes.size(), 1), work);
    for (uint32_t n = 0; n < ofShapes.size(); ++n)
        if (round[n]) bounds[pieceOf[at[n]]] = 1;
    return bounds;
}

// Per side before the split (of `shapeOf`, with `bounds` from
// BoundingSides), whether it lies inside its closed shape from a point where
// a stretch drawn twice or more ends and the sides drawn over each other
// there go on drawn once (`sideOf` per piece): two closed shapes whose
// sides lie on the same lines and overlap, where the side of one runs
// inside the other. A diagonal, a centre line or a bend line reaches no such
// point.
std::vector<uint8_t> SidesOfShapesOnTheSameLines(const std::vector<const Side*>& sideOf, const std::vector<uint32_t>& pieceOf,
                                                 const std::vector<uint32_t>& before, uint32_t beforePoints,
                                                 const std::vector<uint32_t>& shapeOf, const std::vector<uint8_t>& bounds) {
    std::vector<uint8_t> inside(shapeOf.size(), 0);
    std::vector<std::pair<uint32_t, uint32_t>> onceEnds;  // (merge, point) of the pieces of merges drawn once
    for (uint32_t k = 0; k < sideOf.size(); ++k)
        if (sideOf[k]->merge != kNoMerge && sideOf[k]->cover < 2)
            for (const uint32_t end : {0u, 1u}) onceEnds.emplace_back(sideOf[k]->merge, before[2 * pieceOf[k] + end]);
    if (onceEnds.empty()) return inside;
    std::sort(onceEnds.begin(), onceEnds.end());
    std::vector<uint8_t> twiceEnds(beforePoints, 0);
    bool any = false;
    for (uint32_t k = 0; k < sideOf.size(); ++k)
        if (sideOf[k]->merge != kNoMerge && sideOf[k]->cover >= 2)
            for (const uint32_t end : {0u, 1u}) {
                const uint32_t p = before[2 * pieceOf[k] + end];
                if (std::binary_search(onceEnds.begin(), onceEnds.end(), std::pair{sideOf[k]->merge, p})) twiceEnds[p] = any = true;
            }
    if (!any) return inside;
    for (uint32_t i = 0; i < shapeOf.size(); ++i)
        inside[i] = shapeOf[i] != kNone && !bounds[i] && (twiceEnds[before[2 * i]] || twiceEnds[before[2 * i + 1]]);
    return inside;
}

// Two closed shapes that cross where a corner of one, or the point where a
// circle's halves meet, lies on the other: at a point where two ends of
// pieces of each of two shapes meet, those of the one lie between those of
// the other round the point, one on either side, each piece longer than
// kGap, and not touching each other there (Tangent). Marks the four pieces
// as overlapping and adds the pair of shapes.
void CrossingAtPoints(const std::vector<const CBasicGeo*>& pieces, const std::vector<uint32_t>& points,
                      const std::vector<uint32_t>& pieceOf, const std::vector<uint32_t>& shapeOf,
                      std::vector<uint8_t>& overlapping, std::vector<std::pair<uint32_t, uint32_t>>& crossed,
                      NestingWork& work) {
    const auto shape = [&](uint32_t piece) { return shapeOf[pieceOf[piece]]; };
    // The ends at points where four ends of pieces of shapes meet.
    const uint32_t pointCount = PointCount(points);
    std::vector<uint32_t> endsAt(pointCount, 0);
    work.Add(NestingStep::endPoint, points.size());
    for (uint32_t i = 0; i < pieces.size(); ++i)
        if (shape(i) != kNone && points[2 * i] != points[2 * i + 1]) ++endsAt[points[2 * i]], ++endsAt[points[2 * i + 1]];
    std::vector<std::pair<uint32_t, uint32_t>> ends;  // (point, end)
    for (uint32_t i = 0; i < pieces.size(); ++i)
        if (shape(i) != kNone && points[2 * i] != points[2 * i + 1])
            for (const uint32_t end : {2 * i, 2 * i + 1})
                if (endsAt[points[end]] == 4) ends.emplace_back(points[end], end);
    work.Add(NestingStep::endPoint, 4 * static_cast<uint64_t>(ends.size()));
    std::sort(ends.begin(), ends.end());
    for (size_t k = 0; k + 3 < ends.size(); ++k) {
        if (k > 0 && ends[k - 1].first == ends[k].first) continue;
        if (ends[k + 3].first != ends[k].first || (k + 4 < ends.size() && ends[k + 4].first == ends[k].first)) continue;
        // Four ends at the point: two of each of two shapes.
        uint32_t four[4];
        for (int e = 0; e < 4; ++e) four[e] = ends[k + static_cast<size_t>(e)].second;
        const uint32_t a = shape(four[0] / 2);
        int ofA = 0;
        uint32_t b = kNone;
        for (const uint32_t end : four) {
            if (shape(end / 2) == a) {
                ++ofA;
            } else if (b == kNone || shape(end / 2) == b) {
                b = shape(end / 2);
            } else {
                b = a;  // a third shape
            }
        }
        if (ofA != 2 || b == kNone || b == a) continue;
        // The direction each leaves the point in, towards its middle.
        double angle[4];
        bool long_enough = true;
        for (int e = 0; e < 4; ++e) {
            const CBasicGeo& geo = *pieces[four[e] / 2];
            const cv::Point2d at(four[e] % 2 == 0 ? StartOf(geo) : EndOf(geo));
            const cv::Point2d to = MiddleOf(geo) - at;
            long_enough = long_enough && Distance(StartOf(geo), EndOf(geo)) > kGap;
            angle[e] = std::atan2(to.y, to.x);
        }
        if (!long_enough) continue;
        // Round the point, the ends of one shape and the other take turns.
        int order[4] = {0, 1, 2, 3};
        std::sort(order, order + 4, [&](int x, int y) { return angle[x] < angle[y]; });
        bool turns = true;
        for (int e = 0; e < 4; ++e)
            turns = turns && (shape(four[order[e]] / 2) == a) != (shape(four[order[(e + 1) % 4]] / 2) == a);
        if (!turns) continue;
        // Each side of the one touching each of the other there within
        // kRepeatGap (a circle drawn against a side or another circle, made
        // to meet it at one point): the shapes touch.
        bool touching = true;
        for (int e = 0; e < 4 && touching; ++e)
            for (int f = 0; f < 4 && touching; ++f)
                if (shape(four[e] / 2) == a && shape(four[f] / 2) != a) touching = Tangent(*pieces[four[e] / 2], *pieces[four[f] / 2]);
        if (touching) continue;
        for (const uint32_t end : four) overlapping[end / 2] = 1;
        crossed.emplace_back(std::min(a, b), std::max(a, b));
    }
}

// Of the crossed pieces (`overlapping`, per piece), those whose middle lies
// inside (or on) a shape that their own overlaps (`crossedShapes`, pairs of
// the shapes `shapeOf` gives per side before the split, of `shapeCount`)
// are inside the outline round the two, and stay marked; so do the pieces
// of sides inside their own shape (`within`, per side before the split).
// The others bound it, or a hole the shapes close between them. A shape of
// more than kInsideTestSides sides is not walked round: the pieces in its
// box stay marked.
void MarkPiecesInsideOthers(const std::vector<const CBasicGeo*>& pieces, const std::vector<const CBasicGeo*>& unsplit,
                            const std::vector<uint32_t>& pieceOf, const std::vector<uint32_t>& shapeOf, uint32_t shapeCount,
                            const std::vector<uint8_t>& within,
                            const std::vector<std::pair<uint32_t, uint32_t>>& crossedShapes, std::vector<uint8_t>& overlapping,
                            NestingWork& work) {
    std::vector<std::pair<uint32_t, uint32_t>> partners, bySide;
    for (const auto& [a, b] : crossedShapes) {
        partners.emplace_back(a, b);
        partners.emplace_back(b, a);
    }
    for (uint32_t i = 0; i < shapeOf.size(); ++i)
        if (shapeOf[i] != kNone) bySide.emplace_back(shapeOf[i], i);
    work.Add(NestingStep::endPoint, 4 * static_cast<uint64_t>(partners.size() + bySide.size()));
    std::sort(partners.begin(), partners.end());
    partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
    std::sort(bySide.begin(), bySide.end());
    std::vector<uint32_t> sideList(bySide.size());
    for (size_t n = 0; n < bySide.size(); ++n) sideList[n] = bySide[n].second;
    // The box of each shape (an arc's whole circle), and where its sides lie in the list.
    struct ShapeSides {
        cv::Point2d low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
        uint32_t first = 0, last = 0;
    };
    std::vector<ShapeSides> shapeSides(shapeCount);
    for (uint32_t n = 0; n < bySide.size(); ++n) {
        ShapeSides& shape = shapeSides[bySide[n].first];
        if (shape.last == 0) shape.first = n;
        shape.last = n + 1;
        const CBasicGeo& geo = *unsplit[bySide[n].second];
        const bool arc = geo.GetGeoType() == CBasicGeo::geoArc;
        const double r = arc ? std::fabs(double{geo.GetRadius()}) : 0;
        for (const cv::Point2d p : {cv::Point2d(StartOf(geo)), cv::Point2d(EndOf(geo)),
                                    arc ? cv::Point2d(geo.GetCenterX() - r, geo.GetCenterY() - r) : cv::Point2d(StartOf(geo)),
                                    arc ? cv::Point2d(geo.GetCenterX() + r, geo.GetCenterY() + r) : cv::Point2d(EndOf(geo))}) {
            shape.low = {std::min(shape.low.x, p.x), std::min(shape.low.y, p.y)};
            shape.high = {std::max(shape.high.x, p.x), std::max(shape.high.y, p.y)};
        }
    }
    // The shapes that overlap others, in a tree of their boxes.
    BoxTree::Entries entries;
    entries.reserve(BoxTree::Capacity(shapeSides.size()));
    for (uint32_t shape = 0; shape < shapeSides.size(); ++shape) {
        const ShapeSides& sides = shapeSides[shape];
        if (sides.last == 0 || !std::binary_search(partners.begin(), partners.end(), std::pair<uint32_t, uint32_t>{shape, 0},
                                                   [](const auto& x, const auto& y) { return x.first < y.first; }))
            continue;
        entries.push_back({{std::nextafter(static_cast<float>(sides.low.x), -INFINITY),
                            std::nextafter(static_cast<float>(sides.low.y), -INFINITY),
                            std::nextafter(static_cast<float>(sides.high.x), INFINITY),
                            std::nextafter(static_cast<float>(sides.high.y), INFINITY)},
                           shape, 0});
    }
    work.Add(NestingStep::endPoint, 8 * static_cast<uint64_t>(entries.size()));
    const BoxTree shapeTree(std::move(entries));
    for (uint32_t k = 0; k < pieces.size(); ++k) {
        if (!overlapping[k] || within[pieceOf[k]]) continue;
        const uint32_t own = shapeOf[pieceOf[k]];
        bool inside = false, told = true;
        const cv::Point2d middle = MiddleOf(*pieces[k]);
        const auto x = static_cast<float>(middle.x), y = static_cast<float>(middle.y);
        const uint64_t compared = shapeTree.Search(
            {std::nextafter(x, -INFINITY), std::nextafter(y, -INFINITY), std::nextafter(x, INFINITY), std::nextafter(y, INFINITY)},
            [&](uint32_t shape) {
                if (inside || shape == own || !std::binary_search(partners.begin(), partners.end(), std::pair{own, shape}))
                    return;
                const ShapeSides& sides = shapeSides[shape];
                // A shape of many sides is not walked round for each
                // piece: the piece goes if it reaches the outline.
                if (sides.last - sides.first > kInsideTestSides) {
                    told = false;
                    return;
                }
                inside = InsideOrOn(unsplit, sideList.data() + sides.first, sideList.data() + sides.last, middle, work);
            });
        work.Add(NestingStep::sideNear, compared);
        overlapping[k] = inside || !told;
    }
}

// How far the point lies from the side (below).
double ApartFromSide(const CBasicGeo& side, const cv::Point2d& p);

// Per element, its loop as drawn (elements joined at their own ends,
// `points` as JoinEnds gave them, into one loop each point of which two
// ends meet), or kNone; returns the number of loops. Where `elements` and
// `copies` are given, an element between the same two points as another of
// its part, and the same line or arc between them, is a copy of it (marked
// in `copies`): a part each point of which two ends of elements not copies
// meet is a loop as well, its copies in it (a rectangle of LINEs with a side
// drawn again corner to corner, a closed polyline running along a side,
// back and along it again).
uint32_t ElementLoops(const std::vector<uint32_t>& points, std::vector<uint32_t>& elementLoop, NestingWork& work,
                      const std::vector<const CBasicGeo*>* elements = nullptr, std::vector<uint8_t>* copies = nullptr) {
    const auto count = static_cast<uint32_t>(points.size() / 2);
    const uint32_t pointCount = PointCount(points);
    work.Add(NestingStep::endPoint, 4 * static_cast<uint64_t>(count));
    std::vector<uint32_t> degree(pointCount, 0);
    Joined joined(pointCount);
    for (uint32_t i = 0; i < count; ++i) {
        ++degree[points[2 * i]];
        ++degree[points[2 * i + 1]];
        joined.Join(points[2 * i], points[2 * i + 1]);
    }
    std::vector<uint8_t> simple(pointCount, 1);
    for (uint32_t p = 0; p < pointCount; ++p)
        if (degree[p] != 2) simple[joined.Find(p)] = 0;
    if (elements && copies) {
        copies->assign(count, 0);
        // The elements of the parts that are no loop, by their two points
        // and their bulge, taken from the lesser point: copies side by side.
        struct Between {
            uint32_t low, high;
            double bulge;
            uint32_t element;
            bool operator<(const Between& o) const {
                return std::tie(low, high, bulge, element) < std::tie(o.low, o.high, o.bulge, o.element);
            }
        };
        std::vector<Between> between;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t a = points[2 * i], b = points[2 * i + 1];
            if (simple[joined.Find(a)] || a == b) continue;
            const double bulge = BulgeOf(*(*elements)[i]);
            between.push_back({std::min(a, b), std::max(a, b), a < b ? bulge : -bulge, i});
        }
        if (!between.empty()) {
            work.Add(NestingStep::endPoint, 2 * between.size() * (1 + std::bit_width(between.size())));
            std::sort(between.begin(), between.end());
            for (size_t k = 1; k < between.size(); ++k) {
                const Between &x = between[k - 1], &y = between[k];
                if (x.low != y.low || x.high != y.high || x.bulge != y.bulge) continue;
                (*copies)[y.element] = 1;
                --degree[y.low];
                --degree[y.high];
            }
            std::vector<uint8_t> mended(pointCount, 0);
            for (const Between& b : between) mended[joined.Find(b.low)] = 1;
            for (const Between& b : between)
                for (const uint32_t p : {b.low, b.high})
                    if (degree[p] != 2) mended[joined.Find(p)] = 0;
            for (const Between& b : between)
                if (mended[joined.Find(b.low)]) simple[joined.Find(b.low)] = 1;
        }
    }
    std::vector<uint32_t> loopAt(pointCount, kNone);
    elementLoop.assign(count, kNone);
    uint32_t loops = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t root = joined.Find(points[2 * i]);
        if (!simple[root] || points[2 * i] == points[2 * i + 1]) continue;
        if (loopAt[root] == kNone) loopAt[root] = loops++;
        elementLoop[i] = loopAt[root];
    }
    return loops;
}

// The loops of the elements as drawn (`points` as JoinEnds gave them
// before the merges, `mergeOf` per element its merge), the loops of each
// piece of the map, and the loops that cross (`crossing`, pairs of sides
// before the split, `sideOf` per side), into the map.
// Adds to `told` the pairs of a loop of a closed polyline or a circle and a
// loop of lines and arcs (`closedOf` per place, `places` per element) cross
// at the pairs of sides `oneShape` (of `crossing`) that the map takes for
// one closed shape, which the map tells none of.
void FindLoops(const std::vector<const CBasicGeo*>& elements, const std::vector<size_t>& places,
              const std::vector<uint32_t>& closedOf, const std::vector<uint32_t>& points,
              const std::vector<uint32_t>& mergeOf, const std::vector<const Side*>& sideOf,
              const std::vector<std::pair<uint32_t, uint32_t>>& crossing, const std::vector<uint8_t>& oneShape,
              std::vector<std::pair<uint32_t, uint32_t>>& told, PlanarMap& map, NestingWork& work) {
    const auto count = static_cast<uint32_t>(elements.size());
    std::vector<uint32_t> elementLoop;
    std::vector<uint8_t> copies;
    const uint32_t loops = ElementLoops(points, elementLoop, work, &elements, &copies);
    work.Add(NestingStep::endPoint, 2 * static_cast<uint64_t>(count));
    // Each loop's sides, its copies left out (the parity of the sides a ray
    // crosses tells what lies inside).
    map.loopFirst.assign(loops + 1, 0);
    for (uint32_t i = 0; i < count; ++i)
        if (elementLoop[i] != kNone && !copies[i]) ++map.loopFirst[elementLoop[i] + 1];
    for (uint32_t l = 0; l < loops; ++l) map.loopFirst[l + 1] += map.loopFirst[l];
    map.loopSides.resize(map.loopFirst.back());
    {
        std::vector<uint32_t> fill(map.loopFirst.begin(), map.loopFirst.end() - 1);
        for (uint32_t i = 0; i < count; ++i)
            if (elementLoop[i] != kNone && !copies[i]) map.loopSides[fill[elementLoop[i]]++] = elements[i];
    }
    // The elements of each merge that lie in loops, by merge, then loop.
    std::vector<std::array<uint32_t, 3>> ofMerge;  // (merge, loop, element)
    for (uint32_t i = 0; i < count; ++i)
        if (mergeOf[i] != kNoMerge && elementLoop[i] != kNone) ofMerge.push_back({mergeOf[i], elementLoop[i], i});
    work.Add(NestingStep::endPoint, ofMerge.size());
    std::sort(ofMerge.begin(), ofMerge.end());
    // The loops of the elements a side is drawn from: of a merge's side (a
    // stretch of it between cuts, drawn by the same members all along),
    // the loops of those members along which its middle lies, not of the
    // rest of the merge (the stretch of a line across beyond the corner of
    // a hole whose side it runs along draws no side of the hole). A whole
    // circle is drawn by all its members.
    const auto loopsOf = [&](const Side* side, auto each) {
        if (side->merge == kNoMerge) {
            if (elementLoop[side->first] != kNone) each(elementLoop[side->first]);
            return;
        }
        const bool whole = side->geo->GetGeoType() == CBasicGeo::geoCircle;
        const cv::Point2d middle = whole ? cv::Point2d() : MiddleOf(*side->geo);
        uint32_t found = kNone;
        for (auto it = std::lower_bound(ofMerge.begin(), ofMerge.end(), std::array<uint32_t, 3>{side->merge, 0, 0});
             it != ofMerge.end() && (*it)[0] == side->merge; ++it) {
            const uint32_t loop = (*it)[1];
            if (loop == found) continue;
            work.Add(NestingStep::repeatTest, 1);
            if (!whole && !(ApartFromSide(*elements[(*it)[2]], middle) <= kDrawnOverGap)) continue;
            found = loop;
            each(loop);
        }
    };
    map.pieceLoopFirst.assign(map.sides.size() + 1, 0);
    map.pieceLoops.clear();
    for (uint32_t k = 0; k < map.sides.size(); ++k) {
        loopsOf(map.mergedOf[k], [&](uint32_t loop) { map.pieceLoops.push_back(loop); });
        map.pieceLoopFirst[k + 1] = static_cast<uint32_t>(map.pieceLoops.size());
    }
    // Whether every element a side of the map is drawn from lies in a loop:
    // of a merge's side, the members along which its middle lies.
    std::vector<std::pair<uint32_t, uint32_t>> loose;  // (merge, element) of the members in no loop
    for (uint32_t i = 0; i < count; ++i)
        if (mergeOf[i] != kNoMerge && elementLoop[i] == kNone) loose.emplace_back(mergeOf[i], i);
    work.Add(NestingStep::endPoint, loose.size());
    std::sort(loose.begin(), loose.end());
    map.pieceOfLoopsOnly.assign(map.sides.size(), 0);
    for (uint32_t k = 0; k < map.sides.size(); ++k) {
        const Side* side = map.mergedOf[k];
        if (map.pieceLoopFirst[k + 1] == map.pieceLoopFirst[k]) continue;
        if (side->merge == kNoMerge) {
            map.pieceOfLoopsOnly[k] = elementLoop[side->first] != kNone;
            continue;
        }
        const bool whole = side->geo->GetGeoType() == CBasicGeo::geoCircle;
        const cv::Point2d middle = whole ? cv::Point2d() : MiddleOf(*side->geo);
        bool only = true;
        for (auto it = std::lower_bound(loose.begin(), loose.end(), std::pair<uint32_t, uint32_t>{side->merge, 0});
             only && it != loose.end() && it->first == side->merge; ++it) {
            work.Add(NestingStep::repeatTest, 1);
            only = !whole && !(ApartFromSide(*elements[it->second], middle) <= kDrawnOverGap);
        }
        map.pieceOfLoopsOnly[k] = only;
    }
    std::vector<uint8_t> closed(loops, 0);
    for (uint32_t i = 0; i < count; ++i)
        if (elementLoop[i] != kNone && closedOf[places[i]] != kNone) closed[elementLoop[i]] = 1;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (size_t c = 0; c < crossing.size(); ++c)
        loopsOf(sideOf[crossing[c].first], [&](uint32_t a) {
            loopsOf(sideOf[crossing[c].second], [&](uint32_t b) {
                if (a == b) return;
                pairs.emplace_back(a, b);
                pairs.emplace_back(b, a);
                if (oneShape[c] && closed[a] != closed[b]) told.emplace_back(std::min(a, b), std::max(a, b));
            });
        });
    work.Add(NestingStep::endPoint, 2 * static_cast<uint64_t>(pairs.size() + map.pieceLoops.size()));
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    map.crossedFirst.assign(loops + 1, 0);
    for (const auto& pair : pairs) ++map.crossedFirst[pair.first + 1];
    for (uint32_t l = 0; l < loops; ++l) map.crossedFirst[l + 1] += map.crossedFirst[l];
    map.loopCrossed.clear();
    for (const auto& pair : pairs) map.loopCrossed.push_back(pair.second);
}

bool ChainWithin(const std::vector<const CBasicGeo*>& sides, const std::vector<uint32_t>& of,
                 const std::vector<uint32_t>& to, double within, NestingWork& work);

// Adds to `told` the pairs of a loop of a closed polyline and a loop of
// lines (`closedOf` per place, `places` per element; loops as ElementLoops
// finds them) that share a stretch drawn twice (a merge of `mergeOf` per
// element) with the insides of both on one side of it, and of which
// neither lies within the other: two squares on the same lines that
// overlap, the one drawn as a closed polyline, the other in LINEs. Two
// loops each within the join gap of the other all along are one outline
// drawn again a little apart, not two that overlap (a keyhole polyline
// drawn again in pieces 0.0019 beside it, its points moved). Loops of more
// than kInsideTestSides sides are not weighed.
void SharingSidesOverlap(const std::vector<const CBasicGeo*>& elements, const std::vector<size_t>& places,
                         const std::vector<uint32_t>& closedOf, const std::vector<uint32_t>& points,
                         const std::vector<uint32_t>& mergeOf, std::vector<std::pair<uint32_t, uint32_t>>& told,
                         NestingWork& work) {
    const auto count = static_cast<uint32_t>(elements.size());
    const auto closed = [&](uint32_t i) { return closedOf[places[i]] != kNone; };
    // Of the merges of straight sides, a few sides of closed polylines and
    // lines of each, in pairs drawn over each other, at most kInsideTestSides.
    constexpr size_t kFew = 4;
    std::vector<std::array<uint32_t, 2 * kFew>> few;
    std::vector<uint32_t> fewOf;  // per merge, its entry in `few`, or kNone
    work.Add(NestingStep::endPoint, count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t m = mergeOf[i];
        if (m == kNoMerge || elements[i]->GetGeoType() != CBasicGeo::geoLine) continue;
        if (fewOf.size() <= m) fewOf.resize(static_cast<size_t>(m) + 1, kNone);
        if (fewOf[m] == kNone) {
            fewOf[m] = static_cast<uint32_t>(few.size());
            few.emplace_back();
            few.back().fill(kNone);
        }
        auto& slots = few[fewOf[m]];
        for (size_t k = closed(i) ? 0 : kFew, end = k + kFew; k < end; ++k)
            if (slots[k] == kNone) {
                slots[k] = i;
                break;
            }
    }
    std::vector<std::pair<uint32_t, uint32_t>> pairs;  // (side of a closed polyline, line) drawn over each other
    for (const auto& slots : few)
        for (size_t x = 0; x < kFew && slots[x] != kNone; ++x)
            for (size_t y = kFew; y < 2 * kFew && slots[y] != kNone && pairs.size() < kInsideTestSides; ++y)
                pairs.emplace_back(slots[x], slots[y]);
    if (pairs.empty()) return;
    std::vector<uint32_t> elementLoop;
    const uint32_t loops = ElementLoops(points, elementLoop, work);
    std::vector<uint32_t> first(loops + 1, 0), sides;
    for (uint32_t i = 0; i < count; ++i)
        if (elementLoop[i] != kNone) ++first[elementLoop[i] + 1];
    for (uint32_t l = 0; l < loops; ++l) first[l + 1] += first[l];
    sides.resize(first.back());
    {
        std::vector<uint32_t> fill(first.begin(), first.end() - 1);
        for (uint32_t i = 0; i < count; ++i)
            if (elementLoop[i] != kNone) sides[fill[elementLoop[i]]++] = i;
    }
    const auto inside = [&](uint32_t loop, const cv::Point2d& p) {
        return InsideOrOn(elements, sides.data() + first[loop], sides.data() + first[loop + 1], p, work);
    };
    // Whether an end of a side of the one loop lies outside the other.
    const auto reachesOut = [&](uint32_t loop, uint32_t of) {
        for (uint32_t n = first[loop]; n < first[loop + 1]; ++n)
            if (!inside(of, cv::Point2d(StartOf(*elements[sides[n]])))) return true;
        return false;
    };
    for (const auto& [p, q] : pairs) {
        const uint32_t a = elementLoop[p], b = elementLoop[q];
        if (a == kNone || b == kNone || a == b || first[a + 1] - first[a] > kInsideTestSides ||
            first[b + 1] - first[b] > kInsideTestSides)
            continue;
        // The middle of the stretch they share, and points on either side of it.
        const cv::Point2d from(StartOf(*elements[p])), to(EndOf(*elements[p]));
        const double length = Distance(from, to);
        if (!(length > 4 * kGap)) continue;
        const cv::Point2d u = (to - from) / length;
        const double s0 = u.dot(cv::Point2d(StartOf(*elements[q])) - from), s1 = u.dot(cv::Point2d(EndOf(*elements[q])) - from);
        const double low = std::max(0.0, std::min(s0, s1)), high = std::min(length, std::max(s0, s1));
        if (!(high - low > 4 * kGap)) continue;
        const cv::Point2d middle = from + u * ((low + high) / 2), aside = cv::Point2d(-u.y, u.x) * std::min(kGap, (high - low) / 8);
        const bool sameSide = (inside(a, middle + aside) && inside(b, middle + aside)) ||
                              (inside(a, middle - aside) && inside(b, middle - aside));
        if (!sameSide || !reachesOut(a, b) || !reachesOut(b, a)) continue;
        const std::vector<uint32_t> ofA(sides.begin() + first[a], sides.begin() + first[a + 1]),
            ofB(sides.begin() + first[b], sides.begin() + first[b + 1]);
        if (ChainWithin(elements, ofA, ofB, kGap, work) && ChainWithin(elements, ofB, ofA, kGap, work)) continue;
        told.emplace_back(std::min(a, b), std::max(a, b));
    }
}


// The points of the ends of the sides before the split (`before`, of
// `beforePoints`), but that where a merge (of `mergeOf` per element) is cut
// and none of its own elements ends (within kGap), the merge's two pieces
// there are at a point of their own, apart from the other sides at it
// (`sideOf` per side, `sides` their lines and arcs). Each merge at a point
// is weighed on its own: the arcs of a circle drawn twice ending on a
// circle drawn twice are a merge that ends there among the other's pieces.
std::vector<uint32_t> EndsApartFromMerges(const std::vector<const CBasicGeo*>& elements, const std::vector<uint32_t>& mergeOf,
                                          const std::vector<const CBasicGeo*>& sides, const std::vector<uint32_t>& before,
                                          uint32_t beforePoints, const std::vector<const Side*>& sideOf, NestingWork& work) {
    std::vector<uint32_t> ends = before;
    // (point, merge, end) of each end of a merge's piece, sorted: the
    // pieces of each merge at each point side by side.
    std::vector<std::array<uint32_t, 3>> mergeEnds;
    work.Add(NestingStep::endPoint, 2 * static_cast<uint64_t>(sides.size()));
    for (uint32_t i = 0; i < sides.size(); ++i) {
        const uint32_t m = sideOf[i]->merge;
        if (m == kNoMerge) continue;
        for (const uint32_t end : {2 * i, 2 * i + 1}) mergeEnds.push_back({before[end], m, end});
    }
    std::sort(mergeEnds.begin(), mergeEnds.end());
    // (merge, point, first of its ends in mergeEnds) where two of its pieces meet.
    std::vector<std::array<uint32_t, 3>> cuts;
    for (size_t begin = 0, end = 0; begin < mergeEnds.size(); begin = end) {
        end = begin + 1;
        while (end < mergeEnds.size() && mergeEnds[end][0] == mergeEnds[begin][0] && mergeEnds[end][1] == mergeEnds[begin][1]) ++end;
        if (end - begin == 2) cuts.push_back({mergeEnds[begin][1], mergeEnds[begin][0], static_cast<uint32_t>(begin)});
    }
    if (cuts.empty()) return ends;
    std::sort(cuts.begin(), cuts.end());
    std::vector<cv::Point2f> at(beforePoints);
    for (uint32_t i = 0; i < sides.size(); ++i) {
        at[before[2 * i]] = StartOf(*sides[i]);
        at[before[2 * i + 1]] = EndOf(*sides[i]);
    }
    // Cuts where an element of the merge ends are its own.
    std::vector<uint8_t> own(cuts.size(), 0);
    for (uint32_t e = 0; e < elements.size(); ++e) {
        const uint32_t m = mergeOf[e];
        if (m == kNoMerge) continue;
        auto it = std::lower_bound(cuts.begin(), cuts.end(), std::array<uint32_t, 3>{m, 0, 0});
        for (; it != cuts.end() && (*it)[0] == m; ++it) {
            work.Add(NestingStep::endPoint, 1);
            for (const cv::Point2f end : {StartOf(*elements[e]), EndOf(*elements[e])})
                if (Distance(end, at[(*it)[1]]) <= kGap) own[static_cast<size_t>(it - cuts.begin())] = 1;
        }
    }
    uint32_t next = beforePoints;
    for (size_t c = 0; c < cuts.size(); ++c) {
        if (own[c]) continue;
        for (uint32_t k = cuts[c][2]; k < cuts[c][2] + 2; ++k) ends[mergeEnds[k][2]] = next;
        ++next;
    }
    return ends;
}

// How far the point lies from the side: from a line between its ends, or
// from an arc's circle on the arc's side of its chord, else from its
// nearer end.
double ApartFromSide(const CBasicGeo& side, const cv::Point2d& p) {
    const cv::Point2d a(StartOf(side)), b(EndOf(side)), chord = b - a;
    const double toEnds = std::min(cv::norm(p - a), cv::norm(p - b));
    if (side.GetGeoType() == CBasicGeo::geoArc) {
        const cv::Point2d centre(side.GetCenterX(), side.GetCenterY());
        if (chord.cross(p - a) * chord.cross(MiddleOf(side) - a) < 0) return toEnds;
        return std::fabs(cv::norm(p - centre) - std::fabs(side.GetRadius()));
    }
    const double length2 = chord.dot(chord);
    if (!(length2 > 0)) return toEnds;
    const double t = std::clamp((p - a).dot(chord) / length2, 0.0, 1.0);
    return cv::norm(p - (a + t * chord));
}

// Whether every side of the chain `of` lies within `within` of the chain
// `to` (its ends and middle, each of some side of it).
bool ChainWithin(const std::vector<const CBasicGeo*>& sides, const std::vector<uint32_t>& of,
                 const std::vector<uint32_t>& to, double within, NestingWork& work) {
    for (const uint32_t i : of)
        for (const cv::Point2d& p : {cv::Point2d(StartOf(*sides[i])), cv::Point2d(EndOf(*sides[i])), MiddleOf(*sides[i])}) {
            work.Add(NestingStep::repeatTest, to.size());
            if (std::none_of(to.begin(), to.end(), [&](uint32_t k) { return ApartFromSide(*sides[k], p) <= within; }))
                return false;
        }
    return true;
}

// Whether two pieces between the same two points are one side drawn twice:
// two lines or two arcs as DrawnTwiceBetweenTheSamePoints weighs them, or a
// line and an arc whose middles lie within kGap (and half the chord) of
// each other, the arc nearly flat between them (the stretch of a line
// running on past a slot's corner and the end of the arc tangent to it there).
bool PiecesDrawnTwice(const CBasicGeo& a, const CBasicGeo& b) {
    const bool arcA = a.GetGeoType() == CBasicGeo::geoArc, arcB = b.GetGeoType() == CBasicGeo::geoArc;
    if (arcA == arcB) return DrawnTwiceBetweenTheSamePoints(a, b);
    if (a.GetGeoType() != CBasicGeo::geoLine && b.GetGeoType() != CBasicGeo::geoLine) return false;
    const double chord = Distance(StartOf(a), EndOf(a));
    return Distance(MiddleOf(a), MiddleOf(b)) <= std::min(kGap, chord / 2);
}

// The runs of sides (not `left`) through points where only they meet, from
// a point where other than two sides end to another (each run of at most
// kLongestRun sides), that share their two end points with another such
// run of several sides and lie within kGap of it all along (and half the
// distance between those points): of each such pair the run of the later
// first side is marked in `left`, one side drawn twice in pieces split
// otherwise, whatever the order of the pieces. Where `marked` is given (per
// point), only runs from or to a point marked are weighed, two single sides
// among them as DrawnTwiceBetweenTheSamePoints weighs them; and where
// `copying` is given, only pairs of which a run has a side marked in it are,
// and that run goes before one with none. Where `over` is given, each side
// marked gets the first side of the run it is drawn twice over.
constexpr size_t kLongestRun = 64;
bool LeaveRunsDrawnTwice(const std::vector<const CBasicGeo*>& sides, const std::vector<uint32_t>& points,
                         std::vector<uint8_t>& left, NestingWork& work, const std::vector<uint8_t>* marked = nullptr,
                         const std::vector<uint8_t>* copying = nullptr, std::vector<uint32_t>* over = nullptr) {
    const uint32_t pointCount = PointCount(points);
    std::vector<uint32_t> first(pointCount + 1, 0), at;
    for (uint32_t i = 0; i < sides.size(); ++i)
        if (!left[i] && points[2 * i] != points[2 * i + 1]) {
            ++first[points[2 * i] + 1];
            ++first[points[2 * i + 1] + 1];
        }
    for (uint32_t p = 0; p < pointCount; ++p) first[p + 1] += first[p];
    at.resize(first[pointCount]);
    {
        std::vector<uint32_t> next(first.begin(), first.end() - 1);
        for (uint32_t i = 0; i < sides.size(); ++i)
            if (!left[i] && points[2 * i] != points[2 * i + 1]) {
                at[next[points[2 * i]]++] = i;
                at[next[points[2 * i + 1]]++] = i;
            }
    }
    work.Add(NestingStep::endPoint, at.size());
    const auto ends = [&](uint32_t p) { return first[p + 1] - first[p]; };
    // The runs from each point where other than two ends meet.
    struct Run {
        uint64_t key;
        uint32_t from, to;
        std::vector<uint32_t> sides;
    };
    std::vector<Run> runs;
    std::vector<uint8_t> walked(sides.size(), 0);
    bool several = false;
    for (uint32_t p = 0; p < pointCount; ++p) {
        if (ends(p) == 2) continue;
        for (uint32_t k = first[p]; k < first[p + 1]; ++k) {
            uint32_t side = at[k], from = p;
            if (walked[side]) continue;
            Run run{0, p, p, {}};
            while (true) {
                walked[side] = 1;
                run.sides.push_back(side);
                const uint32_t onward = points[2 * side] == from ? points[2 * side + 1] : points[2 * side];
                if (ends(onward) != 2 || run.sides.size() > kLongestRun) {
                    run.to = onward;
                    break;
                }
                const uint32_t a = at[first[onward]], b = at[first[onward] + 1];
                side = a == side ? b : a;
                from = onward;
            }
            work.Add(NestingStep::endPoint, run.sides.size());
            if (run.sides.size() > kLongestRun || run.to == run.from) continue;
            several = several || run.sides.size() > 1;
            run.key = static_cast<uint64_t>(std::min(run.from, run.to)) << 32 | std::max(run.from, run.to);
            runs.push_back(std::move(run));
        }
    }
    if (!several && !marked) return false;
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.key != b.key ? a.key < b.key : a.sides.front() < b.sides.front();
    });
    // Whether a run has a side marked in `copying`.
    const auto copies = [&](const Run& r) {
        return copying && std::any_of(r.sides.begin(), r.sides.end(), [&](uint32_t i) { return (*copying)[i] != 0; });
    };
    bool any = false;
    for (size_t begin = 0, end = 0; begin < runs.size(); begin = end) {
        end = begin + 1;
        while (end < runs.size() && runs[end].key == runs[begin].key) ++end;
        if (marked && !(*marked)[runs[begin].from] && !(*marked)[runs[begin].to]) continue;
        for (size_t k = begin + 1; k < end; ++k) {
            const Run& run = runs[k];
            const cv::Point2d a(run.from == points[2 * run.sides.front()] ? StartOf(*sides[run.sides.front()])
                                                                          : EndOf(*sides[run.sides.front()]));
            const cv::Point2d b(run.to == points[2 * run.sides.back()] ? StartOf(*sides[run.sides.back()])
                                                                       : EndOf(*sides[run.sides.back()]));
            const double within = std::min(kGap, cv::norm(b - a) / 2);
            for (size_t j = begin; j < k; ++j) {
                const Run& other = runs[j];
                // Two single sides between the same points are weighed as
                // MergeDrawnOver weighs them, but between points cut at.
                if (left[other.sides.front()] || (copying && !copies(run) && !copies(other))) continue;
                if (run.sides.size() == 1 && other.sides.size() == 1 &&
                    (!marked || !DrawnTwiceBetweenTheSamePoints(*sides[other.sides.front()], *sides[run.sides.front()])))
                    continue;
                if (!ChainWithin(sides, run.sides, other.sides, within, work) ||
                    !ChainWithin(sides, other.sides, run.sides, within, work))
                    continue;
                // A run of a copy goes before one of none.
                if (copies(other) && !copies(run)) {
                    for (const uint32_t i : other.sides) {
                        left[i] = 1;
                        if (over) (*over)[i] = run.sides.front();
                    }
                    any = true;
                    continue;
                }
                for (const uint32_t i : run.sides) {
                    left[i] = 1;
                    if (over) (*over)[i] = other.sides.front();
                }
                any = true;
                break;
            }
        }
    }
    return any;
}

}  // namespace

PlanarMap BuildPlanarMap(const std::vector<const CBasicGeo*>& elements, const std::vector<size_t>& places,
                         const std::vector<uint32_t>& roundOf, const std::vector<uint32_t>& closedOf,
                         std::vector<Round>& rounds, NestingWork& work) {
    // The map's arrays, by the names the steps below give them.
    PlanarMap map;
    std::vector<uint32_t>& points = map.points;
    points = JoinEnds(elements, work);
    map.m_merged = MergeDrawnOver(elements, points, work, roundOf);
    // The points of the elements as drawn, where merges renumber them.
    std::vector<uint32_t> asDrawn;
    const MergedSides& merged = map.m_merged;
    std::vector<size_t>& placeOf = map.placeOf;
    std::vector<const CBasicGeo*>& drawn = map.sides;
    std::vector<const Side*>& sideOf = map.mergedOf;
    std::vector<uint32_t>& pieces = map.m_piecesOfMerge;
    pieces.assign(merged.taken.size(), 0);
    map.m_repeatedOfMerge.assign(merged.taken.size(), 0);
    std::vector<uint32_t>& roundAt = map.roundAt;
    for (const Side& side : merged.sides) {
        if (side.merge != kNoMerge) ++pieces[side.merge];
        // Arcs drawn together all round their circle are its halves.
        if (side.geo->GetGeoType() == CBasicGeo::geoCircle) {
            const Round round{side.geo->GetCenterX(), side.geo->GetCenterY(), std::fabs(side.geo->GetRadius()),
                              places[side.first]};
            if (!HalvesHold(round)) {
                map.whole.push_back(round);
                map.CountRepeated({&side});
                continue;
            }
            rounds.push_back(round);
            for (int half = 0; half < 2; ++half) {
                map.m_made.push_back(HalfOf(round, half));
                placeOf.push_back(round.place);
                drawn.push_back(map.m_made.back().get());
                sideOf.push_back(&side);
                roundAt.push_back(static_cast<uint32_t>(rounds.size() - 1));
            }
            work.Add(NestingStep::endPoint, 2);
            continue;
        }
        placeOf.push_back(places[side.first]);
        drawn.push_back(side.geo);
        sideOf.push_back(&side);
        roundAt.push_back(side.merge == kNoMerge ? roundOf[side.first] : kNone);
    }
    // The merged sides' ends join the others.
    std::vector<uint8_t> again(drawn.size(), 0);
    bool any = false;
    if (!merged.taken.empty()) {
        asDrawn.swap(points);
        points = JoinEnds(drawn, work);
        // Where copies lie a little apart, the merges of two sides that meet
        // at a corner each reach past it by as much, along the same short
        // line between the copies' corners: such a piece is one side. And a
        // side and its copy that come to lie between the same two points
        // only as the merges of the sides about them joined their ends (a
        // rounded rectangle drawn again 0.002 away, its arcs merged and its
        // lines not) are one side drawn twice, as between the same points
        // before: the first stays.
        std::vector<std::pair<uint64_t, uint32_t>> byEnds;
        for (uint32_t i = 0; i < drawn.size(); ++i) {
            const uint32_t a = points[2 * i], b = points[2 * i + 1];
            if (a == b || (sideOf[i]->merge == kNoMerge && drawn[i]->GetGeoType() == CBasicGeo::geoCircle)) continue;
            byEnds.emplace_back(static_cast<uint64_t>(std::min(a, b)) << 32 | std::max(a, b), i);
        }
        work.Add(NestingStep::endPoint, byEnds.size());
        std::sort(byEnds.begin(), byEnds.end());
        const auto mergedLine = [&](uint32_t i) { return sideOf[i]->merge != kNoMerge && drawn[i]->GetGeoType() == CBasicGeo::geoLine; };
        // Pieces of two merges between the same two points whose middles
        // lie within kGap (and half the radius of an arc, so never a
        // circle's two halves): the same stretch, where the merges of copies
        // whose ends lie a little apart each reach past the other's end (a
        // circle's halves), or past a corner (an arc and a line), however
        // short.
        const auto sameStretch = [&](uint32_t i, uint32_t o) {
            if (sideOf[i]->merge == kNoMerge || sideOf[o]->merge == kNoMerge || sideOf[i]->merge == sideOf[o]->merge)
                return false;
            const CBasicGeo &a = *drawn[i], &b = *drawn[o];
            double r = HUGE_VAL;
            for (const CBasicGeo* side : {&a, &b})
                if (side->GetGeoType() == CBasicGeo::geoArc) r = std::min(r, static_cast<double>(std::fabs(side->GetRadius())));
            return cv::norm(MiddleOf(a) - MiddleOf(b)) <= std::min(kGap, r / 2);
        };
        for (size_t begin = 0, end = 0; begin < byEnds.size(); begin = end) {
            end = begin + 1;
            while (end < byEnds.size() && byEnds[end].first == byEnds[begin].first) ++end;
            for (size_t k = begin + 1; k < end; ++k) {
                const uint32_t i = byEnds[k].second;
                for (size_t j = begin; j < k && !again[i]; ++j) {
                    const uint32_t o = byEnds[j].second;
                    if (again[o]) continue;
                    work.Add(NestingStep::repeatTest, 1);
                    if ((mergedLine(i) && mergedLine(o)) ||
                        ((sideOf[i]->merge == kNoMerge || sideOf[o]->merge == kNoMerge) &&
                         DrawnTwiceBetweenTheSamePoints(*drawn[o], *drawn[i])) ||
                        sameStretch(i, o))
                        again[i] = any = true;
                }
            }
        }
    }
    // So are a side and its copy drawn in pieces, or two copies split at
    // other points, between the same two points, where no two sides lie
    // near enough to merge as well (the copies of an arc drawn as chords
    // 0.002 apart or more). The elements' points as drawn stay for the
    // loops they draw.
    any = LeaveRunsDrawnTwice(drawn, points, again, work) || any;
    if (any) {
        if (asDrawn.empty()) asDrawn = points;
        size_t kept = 0;
        for (uint32_t i = 0; i < drawn.size(); ++i) {
            if (again[i]) {
                if (sideOf[i]->merge != kNoMerge)
                    --pieces[sideOf[i]->merge];
                else
                    ++map.m_copiesLeftOut;
                continue;
            }
            drawn[kept] = drawn[i];
            placeOf[kept] = placeOf[i];
            sideOf[kept] = sideOf[i];
            roundAt[kept] = roundAt[i];
            ++kept;
        }
        drawn.resize(kept);
        placeOf.resize(kept);
        sideOf.resize(kept);
        roundAt.resize(kept);
        points = JoinEnds(drawn, work);
    }
    // Sides that cross or touch are split there, and their pieces' ends join.
    std::vector<uint8_t>& overlapping = map.overlapping;
    std::vector<uint32_t> shapeOf;  // per side before the split, its closed shape (of shapeCount), or kNone
    uint32_t shapeCount = 0;
    std::vector<std::pair<uint32_t, uint32_t>> crossedShapes;
    // Per pair of sides that cross, whether the map takes their shapes for
    // one; the pairs of a closed polyline or circle and lines so taken.
    std::vector<uint8_t> oneShape;
    std::vector<std::pair<uint32_t, uint32_t>> told;
    std::vector<uint32_t>& pieceOf = map.pieceOf;
    pieceOf.resize(drawn.size());
    for (uint32_t i = 0; i < drawn.size(); ++i) pieceOf[i] = i;
    {
        std::vector<uint8_t> apart(drawn.size(), 0);
        for (uint32_t i = 0; i < drawn.size(); ++i) apart[i] = points[2 * i] != points[2 * i + 1];
        const std::vector<uint32_t> before = points;
        const uint32_t beforePoints = PointCount(before);
        const std::vector<size_t> placeBefore = placeOf;
        CrossedSides crossed = SplitWhereCrossed(drawn, points, apart, work);
        const auto sides = static_cast<uint32_t>(drawn.size());
        if (crossed.split > 0) {
            std::vector<size_t> piecePlace;
            std::vector<const Side*> pieceSide;
            std::vector<uint32_t> pieceRound;
            for (const uint32_t i : crossed.of) {
                piecePlace.push_back(placeOf[i]);
                pieceSide.push_back(sideOf[i]);
                pieceRound.push_back(roundAt[i]);
            }
            placeOf.swap(piecePlace);
            sideOf.swap(pieceSide);
            roundAt.swap(pieceRound);
            drawn.swap(crossed.pieces);
            pieceOf.swap(crossed.of);
            map.alongCircle.swap(crossed.alongCircle);
            for (auto& made : crossed.made) map.m_made.push_back(std::move(made));
            points = JoinEnds(drawn, work);
        }
        // The side each element before the split was merged into, kept for
        // elements whose pieces all go as drawn twice below.
        std::vector<const Side*> sideBefore(sides, nullptr);
        for (uint32_t k = 0; k < pieceOf.size(); ++k) sideBefore[pieceOf[k]] = sideOf[k];
        // The closed shapes of the drawing, where sides cross or four ends
        // meet: the sides that close among themselves, each set joined at
        // its ends one shape.
        bool four = false;
        {
            const uint32_t pointCount = PointCount(points);
            std::vector<uint32_t> endsAt(pointCount, 0);
            work.Add(NestingStep::endPoint, points.size());
            for (const uint32_t p : points) four = ++endsAt[p] >= 4 || four;
        }
        if (!crossed.crossing.empty() || four) {
            shapeOf.assign(sides, kNone);
            std::vector<uint8_t> closing = apart;
            PruneFreeEnds(before, closing, work);
            // Where a merge is cut only at the end of another side lying on
            // it (a circle's arcs meeting on a circle drawn twice), that
            // side meets the merge's pieces there as it would meet the side
            // drawn once, split after: it joins no shape of theirs.
            const std::vector<uint32_t> ends =
                EndsApartFromMerges(elements, merged.mergeOf, crossed.split > 0 ? crossed.pieces : drawn, before, beforePoints,
                                    sideBefore, work);
            shapeCount = PointCount(ends);
            Joined shapes(shapeCount);
            work.Add(NestingStep::endPoint, 2 * static_cast<uint64_t>(sides));
            for (uint32_t i = 0; i < sides; ++i)
                if (closing[i]) shapes.Join(ends[2 * i], ends[2 * i + 1]);
            for (uint32_t i = 0; i < sides; ++i)
                if (closing[i]) shapeOf[i] = shapes.Find(ends[2 * i]);
            // Sides that bound two shapes and cross: the shapes overlap. A
            // line across one that crosses the other is no overlap: the
            // other lies inside it, or their bounding sides cross too.
            const std::vector<uint8_t> bounds = BoundingSides(drawn, points, pieceOf, shapeOf, work);
            // A side inside its shape from where a stretch drawn twice ends
            // is a side of one of two shapes on the same lines that overlap:
            // a shape it crosses overlaps them.
            const std::vector<uint8_t> inside = SidesOfShapesOnTheSameLines(sideOf, pieceOf, before, beforePoints, shapeOf, bounds);
            std::vector<uint8_t> crossedSide(sides, 0);
            oneShape.assign(crossed.crossing.size(), 0);
            for (size_t c = 0; c < crossed.crossing.size(); ++c)
                oneShape[c] = shapeOf[crossed.crossing[c].first] != kNone &&
                              shapeOf[crossed.crossing[c].first] == shapeOf[crossed.crossing[c].second];
            for (const auto& [i, j] : crossed.crossing) {
                const uint32_t a = shapeOf[i], b = shapeOf[j];
                if (a == kNone || b == kNone || a == b || !(bounds[i] || inside[i]) || !(bounds[j] || inside[j])) continue;
                crossedSide[i] = crossedSide[j] = 1;
                crossedShapes.emplace_back(std::min(a, b), std::max(a, b));
            }
            overlapping.assign(drawn.size(), 0);
            for (uint32_t k = 0; k < drawn.size(); ++k) overlapping[k] = crossedSide[pieceOf[k]];
            // Corners of shapes on others, of the sides that bound them.
            if (four) {
                std::vector<uint32_t> bounding = shapeOf;
                for (uint32_t i = 0; i < sides; ++i)
                    if (!bounds[i]) bounding[i] = kNone;
                CrossingAtPoints(drawn, points, pieceOf, bounding, overlapping, crossedShapes, work);
            }
            MarkPiecesInsideOthers(drawn, crossed.split > 0 ? crossed.pieces : drawn, pieceOf, shapeOf, shapeCount, inside, crossedShapes,
                                   overlapping, work);
        }
        // Pieces of two sides between the same two points, one of them a
        // point where a side was cut at another's end, within the join gap
        // of each other, are one side: the piece of a corner's side from
        // where it crosses a side to the corner just beyond it (or on it),
        // and the piece of that side cut at the corner; a line and the end
        // of an arc tangent to it as well. The one inside another shape
        // goes, or else the line of a line and an arc, or else the later.
        if (crossed.split > 0) {
            const auto cutAtAnEnd = [&](const cv::Point2f& at) {
                return std::binary_search(crossed.cutAtEnds.begin(), crossed.cutAtEnds.end(), at, [](const cv::Point2f& a, const cv::Point2f& b) {
                    return a.x < b.x || (a.x == b.x && a.y < b.y);
                });
            };
            std::vector<std::pair<uint64_t, uint32_t>> byEnds;
            for (uint32_t k = 0; k < drawn.size(); ++k) {
                const uint32_t a = points[2 * k], b = points[2 * k + 1];
                if (a != b && (cutAtAnEnd(StartOf(*drawn[k])) || cutAtAnEnd(EndOf(*drawn[k]))))
                    byEnds.emplace_back(static_cast<uint64_t>(std::min(a, b)) << 32 | std::max(a, b), k);
            }
            work.Add(NestingStep::endPoint, byEnds.size());
            std::sort(byEnds.begin(), byEnds.end());
            std::vector<uint8_t> gone(drawn.size(), 0);
            std::vector<uint32_t> over(drawn.size(), kNone);  // per piece gone, the piece it is drawn twice over
            bool any = false;
            for (size_t begin = 0, end = 0; begin < byEnds.size(); begin = end) {
                end = begin + 1;
                while (end < byEnds.size() && byEnds[end].first == byEnds[begin].first) ++end;
                for (size_t k = begin + 1; k < end; ++k)
                    for (size_t j = begin; j < k; ++j) {
                        const uint32_t i = byEnds[k].second, o = byEnds[j].second;
                        if (gone[i] || gone[o]) continue;
                        work.Add(NestingStep::repeatTest, 1);
                        if (pieceOf[i] == pieceOf[o] || !PiecesDrawnTwice(*drawn[o], *drawn[i])) continue;
                        const bool firstInside = !overlapping.empty() && overlapping[o] && !overlapping[i];
                        const bool secondInside = !overlapping.empty() && overlapping[i] && !overlapping[o];
                        // Of a line and an arc, the line goes: the arc bounds its shape, as no line across does.
                        const bool firstLine = drawn[o]->GetGeoType() == CBasicGeo::geoLine && drawn[i]->GetGeoType() == CBasicGeo::geoArc;
                        const uint32_t goes = firstInside || (!secondInside && firstLine) ? o : i;
                        gone[goes] = any = true;
                        over[goes] = goes == o ? i : o;
                    }
            }
            // So are runs of pieces between the same two points, one of them
            // a point a side was cut at (at another's end, where they touch
            // or cross), that lie within the join gap of each other all
            // along: an arc drawn again on its own too far off its circle to
            // merge, within kRepeatGap of it along a stretch only, is cut
            // where it starts on the circle and where it touches or crosses
            // it, and the circle's arcs may end between those points. Of two
            // such runs, one with a piece of an element an end of which met
            // no other before the split (the copy) goes, or else the later.
            std::vector<uint8_t> atCut(PointCount(points), 0), copying(drawn.size(), 0);
            const std::vector<const CBasicGeo*>& unsplit = crossed.pieces;
            for (uint32_t k = 0; k < drawn.size(); ++k) {
                const CBasicGeo& side = *unsplit[pieceOf[k]];
                if (StartOf(*drawn[k]) != StartOf(side)) atCut[points[2 * k]] = 1;
                if (EndOf(*drawn[k]) != EndOf(side)) atCut[points[2 * k + 1]] = 1;
            }
            std::vector<uint32_t> endsBefore(beforePoints, 0);
            for (const uint32_t p : before) ++endsBefore[p];
            work.Add(NestingStep::endPoint, before.size());
            // A copy drawn in pieces is a copy all along: the sides before
            // the split joined through points where only two ends meet, a
            // chain of which with an end that met no other is a copy.
            Joined chains(sides);
            std::vector<uint32_t> firstAt(beforePoints, kNone);
            std::vector<uint8_t> freeChain(sides, 0);
            work.Add(NestingStep::endPoint, 2 * static_cast<uint64_t>(sides));
            for (uint32_t i = 0; i < sides; ++i)
                for (const uint32_t p : {before[2 * i], before[2 * i + 1]})
                    if (endsBefore[p] == 2) {
                        if (firstAt[p] == kNone)
                            firstAt[p] = i;
                        else
                            chains.Join(firstAt[p], i);
                    }
            for (uint32_t i = 0; i < sides; ++i)
                if (endsBefore[before[2 * i]] == 1 || endsBefore[before[2 * i + 1]] == 1) freeChain[chains.Find(i)] = 1;
            for (uint32_t k = 0; k < drawn.size(); ++k) copying[k] = freeChain[chains.Find(pieceOf[k])];
            const std::vector<uint8_t> goneBefore = gone;
            if (LeaveRunsDrawnTwice(drawn, points, gone, work, &atCut, &copying, &over)) {
                any = true;
                // An element drawn once whose pieces all go so, some as a
                // run, is an element drawn over another.
                std::vector<uint32_t> piecesLeft(sides, 0);
                std::vector<uint8_t> ofRun(sides, 0);
                for (uint32_t k = 0; k < drawn.size(); ++k) {
                    piecesLeft[pieceOf[k]] += !gone[k];
                    ofRun[pieceOf[k]] |= gone[k] && !goneBefore[k];
                }
                for (uint32_t i = 0; i < sides; ++i)
                    if (ofRun[i] && piecesLeft[i] == 0 && sideBefore[i]->merge == kNoMerge) ++map.m_copiesLeftOut;
            }
            if (any) {
                // The pieces gone of sides with pieces left, and the kept
                // pieces they go over, by their places once the gone are out.
                std::vector<uint32_t> left(sides, 0), placed(drawn.size(), kNone);
                for (uint32_t k = 0, n = 0; k < drawn.size(); ++k) {
                    left[pieceOf[k]] += !gone[k];
                    if (!gone[k]) placed[k] = n++;
                }
                for (uint32_t k = 0; k < drawn.size(); ++k)
                    if (gone[k] && over[k] != kNone && left[pieceOf[k]] > 0 && placed[over[k]] != kNone)
                        map.piecesGone.push_back({points[2 * k], points[2 * k + 1], placed[over[k]]});
                size_t kept = 0;
                for (uint32_t k = 0; k < drawn.size(); ++k) {
                    if (gone[k]) continue;
                    drawn[kept] = drawn[k];
                    placeOf[kept] = placeOf[k];
                    sideOf[kept] = sideOf[k];
                    roundAt[kept] = roundAt[k];
                    pieceOf[kept] = pieceOf[k];
                    if (!map.alongCircle.empty()) map.alongCircle[kept] = map.alongCircle[k];
                    if (!overlapping.empty()) overlapping[kept] = overlapping[k];
                    points[2 * kept] = points[2 * k];
                    points[2 * kept + 1] = points[2 * k + 1];
                    ++kept;
                }
                drawn.resize(kept);
                placeOf.resize(kept);
                sideOf.resize(kept);
                roundAt.resize(kept);
                pieceOf.resize(kept);
                if (!map.alongCircle.empty()) map.alongCircle.resize(kept);
                if (!overlapping.empty()) overlapping.resize(kept);
                points.resize(2 * kept);
            }
        }
        if (!crossed.crossing.empty()) {
            oneShape.resize(crossed.crossing.size(), 0);
            FindLoops(elements, places, closedOf, asDrawn.empty() ? before : asDrawn, merged.mergeOf, sideBefore, crossed.crossing,
                      oneShape, told, map, work);
        }
        if (!merged.taken.empty()) SharingSidesOverlap(elements, places, closedOf, asDrawn, merged.mergeOf, told, work);
        std::sort(told.begin(), told.end());
        told.erase(std::unique(told.begin(), told.end()), told.end());
        // Shapes made only of closed polylines' and circles' sides were told
        // above, as drawn.
        if (!crossedShapes.empty()) {
            std::vector<uint8_t> loose(shapeCount, 0);  // per shape, whether a line or arc of its own is in it
            work.Add(NestingStep::endPoint, shapeOf.size());
            for (uint32_t i = 0; i < shapeOf.size(); ++i)
                if (shapeOf[i] != kNone && closedOf[placeBefore[i]] == kNone) loose[shapeOf[i]] = 1;
            std::erase_if(crossedShapes, [&](const auto& pair) { return !loose[pair.first] && !loose[pair.second]; });
        }
        std::sort(crossedShapes.begin(), crossedShapes.end());
        crossedShapes.erase(std::unique(crossedShapes.begin(), crossedShapes.end()), crossedShapes.end());
        // A closed polyline or a circle crossing shapes of lines on the same
        // lines as its sides (which the map takes for one shape with it), or
        // overlapping one along a side they share, is told by the loops as
        // drawn, where the map tells no other pair.
        map.overlappingShapes = static_cast<int>(crossedShapes.empty() ? told.size() : crossedShapes.size());
    }
    return map;
}

}  // namespace tool_chaining
