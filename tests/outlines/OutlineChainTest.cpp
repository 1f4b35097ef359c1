#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "outlines/GeoMath.h"
#include "outlines/OutlineChain.h"
#include "platform/core/CrtRandom.h"
#include "platform/core/MessageSink.h"
#include "support/TestSupport.h"

namespace {

// The chaining by a walk over the whole list for every join: of the ends of
// the elements not yet taken within the gap of the chain end, the one at its
// very point, then the nearest, then the first in list order, a start point
// before an end point. It fixes which element joins.
namespace walk {

constexpr double kGap = 0.01;

float Distance(cv::Point2f a, cv::Point2f b) { return geo::Distance(a.x, a.y, b.x, b.y); }
cv::Point2f StartOf(const CBasicGeo& geo) { return {geo.GetStartX(), geo.GetStartY()}; }
cv::Point2f EndOf(const CBasicGeo& geo) { return {geo.GetEndX(), geo.GetEndY()}; }
bool Finite(cv::Point2f p) { return std::isfinite(p.x) && std::isfinite(p.y); }

struct Join {
    CBasicGeo* geo = nullptr;
    bool reversed = false;
    bool exact = false;
    float distance = 0;
    cv::Point2f FarEnd() const { return reversed ? StartOf(*geo) : EndOf(*geo); }
};

Join FindJoin(const OwnedList<CBasicGeo>& elements, cv::Point2f at) {
    Join best;
    if (!Finite(at)) return best;
    for (auto pos = elements.GetHeadPosition(); pos;) {
        CBasicGeo* geo = elements.GetNext(pos);
        if (geo->GetUsed()) continue;
        for (const bool reversed : {false, true}) {
            const cv::Point2f end = reversed ? EndOf(*geo) : StartOf(*geo);
            if (!Finite(end)) continue;
            const bool exact = end == at;
            const float distance = Distance(at, end);
            if (!exact && !(distance <= kGap)) continue;
            // Only a better end replaces the best: of ends alike, the one met first wins.
            const bool better = !best.geo || (exact && !best.exact) || (!exact && !best.exact && distance < best.distance);
            if (better) best = {geo, reversed, exact, exact ? 0.0f : distance};
        }
    }
    return best;
}

std::unique_ptr<CPointPoly> TakeElement(CBasicGeo& geo, bool backwards) {
    geo.SetUsed(1);
    const cv::Point2f from = backwards ? EndOf(geo) : StartOf(geo);
    switch (geo.GetGeoType()) {
    case CBasicGeo::geoLine:
        return std::make_unique<CPointPoly>(from.x, from.y, 0.0f);
    case CBasicGeo::geoArc:
        return std::make_unique<CPointPoly>(from.x, from.y, backwards ? -geo.GetBulge() : geo.GetBulge());
    default:
        ShowMessage("Error Geo element code!");
        return nullptr;
    }
}

// The chain's start closes it within the gap unless an element meets the
// chain end exactly or lies nearer; one element closes only on itself.
std::unique_ptr<CMyPolygon> ChainFrom(const OwnedList<CBasicGeo>& elements, CBasicGeo& first) {
    auto outline = std::make_unique<CMyPolygon>();
    if (auto vertex = TakeElement(first, false)) outline->AddPoint(std::move(vertex));
    cv::Point2f chainStart = StartOf(first);
    cv::Point2f chainEnd = EndOf(first);
    for (int taken = 1;; ++taken) {
        const Join j = FindJoin(elements, chainEnd);
        if (!j.exact) {
            const float distance = Distance(chainStart, chainEnd);
            const bool meets = chainStart == chainEnd && Finite(chainEnd);
            if (meets || (taken > 1 && distance <= kGap && (!j.geo || distance <= j.distance))) {
                outline->SetClosed(1);
                return outline;
            }
            if (!j.geo) break;
        }
        if (auto vertex = TakeElement(*j.geo, j.reversed)) outline->AddPoint(std::move(vertex));
        chainEnd = j.FarEnd();
    }
    outline->AddPoint(std::make_unique<CPointPoly>(chainEnd.x, chainEnd.y, 0.0f));
    for (Join j = FindJoin(elements, chainStart); j.geo; j = FindJoin(elements, chainStart)) {
        if (auto vertex = TakeElement(*j.geo, !j.reversed)) outline->AddPointHead(std::move(vertex));
        chainStart = j.FarEnd();
    }
    outline->SetClosed(0);
    return outline;
}

void ChainOutlines(const OwnedList<CBasicGeo>& elements, OwnedList<CMyPolygon>& outlines) {
    for (auto pos = elements.GetHeadPosition(); pos;) elements.GetNext(pos)->SetUsed(0);
    for (auto pos = elements.GetHeadPosition(); pos;) {
        CBasicGeo* geo = elements.GetNext(pos);
        if (geo->GetGeoType() == CBasicGeo::geoCircle) {
            geo->SetUsed(1);
            outlines.AddTail(std::make_unique<CMyPolygon>(geo->GetCenterX(), geo->GetCenterY(), geo->GetRadius(), 0));
        } else {
            geo->ComputeArcEndPoints();
        }
    }
    for (auto pos = elements.GetHeadPosition(); pos;) {
        CBasicGeo* geo = elements.GetNext(pos);
        if (!geo->GetUsed()) outlines.AddTail(ChainFrom(elements, *geo));
    }
}

}  // namespace walk

// An element as its constructor takes it.
struct Piece {
    int type;
    float x1, y1, x2, y2, cx, cy, r, a0, a1;
    int direction;
};

Piece LinePiece(float x1, float y1, float x2, float y2) { return {CBasicGeo::geoLine, x1, y1, x2, y2, 0, 0, 0, 0, 360, 1}; }
Piece ArcPiece(float cx, float cy, float r, float a0, float a1, int direction = 1) {
    return {CBasicGeo::geoArc, 0, 0, 0, 0, cx, cy, r, a0, a1, direction};
}
Piece CirclePiece(float cx, float cy, float r) { return {CBasicGeo::geoCircle, 0, 0, 0, 0, cx, cy, r, 0, 360, 1}; }

void Fill(const std::vector<Piece>& pieces, OwnedList<CBasicGeo>& elements) {
    for (const Piece& p : pieces)
        elements.AddTail(std::make_unique<CBasicGeo>(p.type, p.x1, p.y1, p.x2, p.y2, p.cx, p.cy, p.r, p.a0, p.a1,
                                                     p.direction));
}

// Every outline as text, bit for bit: kind, closed flag, centre and radius
// or the vertices with their bulges; then the messages shown.
std::string Describe(const OwnedList<CMyPolygon>& outlines, const std::vector<std::string>& messages) {
    std::string text;
    const auto number = [](float v) { return std::to_string(v) + "/" + std::to_string(std::signbit(v)) + " "; };
    for (const auto& outline : outlines) {
        text += outline->IsPolygon() ? "polygon " : "circle ";
        text += outline->IsClosed() ? "closed: " : "open: ";
        if (!outline->IsPolygon())
            text += number(outline->GetCenterX()) + number(outline->GetCenterY()) + number(outline->GetRadius());
        for (auto pos = outline->GetPointHeadPosition(); pos;) {
            const CPointPoly* v = outline->GetNextPoint(pos);
            text += "(" + number(v->GetX()) + number(v->GetY()) + number(v->GetBulge()) + ")";
        }
        text += "\n";
    }
    for (const std::string& m : messages) text += m + "\n";
    return text;
}

template <class Chain>
std::string Chained(const std::vector<Piece>& pieces, Chain chain) {
    OwnedList<CBasicGeo> elements;
    Fill(pieces, elements);
    OwnedList<CMyPolygon> outlines;
    ScopedMessageRecorder recorder;
    chain(elements, outlines);
    for (const auto& geo : elements) EXPECT_EQ(geo->GetUsed(), 1);
    return Describe(outlines, recorder.Texts());
}

void Indexed(const OwnedList<CBasicGeo>& elements, OwnedList<CMyPolygon>& outlines) {
    ChainOutlines(elements, outlines);
}

// As they are, and among lines far away from them, so that they are many
// enough to be looked up in the chaining's trees.
void ExpectSameJoinsAsTheWalk(std::vector<Piece> pieces) {
    EXPECT_EQ(Chained(pieces, Indexed), Chained(pieces, walk::ChainOutlines));
    for (int i = 0; i < 20; ++i)
        pieces.insert(pieces.begin() + i % (pieces.size() + 1), LinePiece(-5000, 3.0f * i, -4990, 3.0f * i));
    EXPECT_EQ(Chained(pieces, Indexed), Chained(pieces, walk::ChainOutlines));
}

// Elements between the points of a fine lattice, their ends moved by amounts
// about the two gaps, so that ends meet, nearly meet or miss, and several
// elements compete for one chain end. Arcs are quarter and half circles
// about lattice points; a few elements are of no known type.
std::vector<Piece> Soup(unsigned seed, int count, float origin) {
    crt::srand(seed);
    const auto lattice = [&] { return origin + 0.02f * static_cast<float>(crt::rand() % 8); };
    const float nudges[] = {0, 0, 0, 0.0005f, -0.0005f, 0.004f, -0.009f, 0.0099f, 0.011f, -0.001f};
    const auto nudge = [&] { return nudges[crt::rand() % 10]; };
    std::vector<Piece> pieces;
    for (int i = 0; i < count; ++i) {
        const int kind = crt::rand() % 20;
        if (kind < 13) {
            pieces.push_back(LinePiece(lattice() + nudge(), lattice() + nudge(), lattice() + nudge(),
                                       lattice() + nudge()));
        } else if (kind < 18) {
            const float a0 = 90.0f * static_cast<float>(crt::rand() % 4);
            const float sweep = crt::rand() % 2 ? 90.0f : 180.0f;
            pieces.push_back(ArcPiece(lattice(), lattice(), 0.02f * static_cast<float>(1 + crt::rand() % 3), a0,
                                      std::fmod(a0 + sweep, 360.0f), crt::rand() % 2));
        } else if (kind < 19) {
            pieces.push_back(CirclePiece(lattice(), lattice(), 0.01f));
        } else {
            pieces.push_back({7, lattice(), lattice(), lattice(), lattice(), 0, 0, 0, 0, 360, 1});
        }
    }
    return pieces;
}

// Lines between a few points all within one cell's reach of each other, of
// length 0 among them: chain ends come back to the same points again and
// again, past ends that lie beside them without joining.
std::vector<Piece> FewPoints(unsigned seed, int count) {
    crt::srand(seed);
    const cv::Point2f points[] = {{0, 0}, {0.015f, 0}, {0.0005f, 0}, {0.009f, 0.005f}, {-0.0101f, 0}, {0.3f, 0}};
    const auto point = [&] { return points[crt::rand() % 6]; };
    std::vector<Piece> pieces;
    for (int i = 0; i < count; ++i) {
        const cv::Point2f a = point();
        const cv::Point2f b = crt::rand() % 3 == 0 ? a : point();
        pieces.push_back(LinePiece(a.x, a.y, b.x, b.y));
    }
    return pieces;
}

// Short elements crowded about a few points, each end within a gap or two of
// many others, pointing every way: some start nearer a chain end than they
// end, some the other way round, some at both gaps' edges. With ends that are
// no number or infinite among them.
std::vector<Piece> Crowd(unsigned seed, int count) {
    crt::srand(seed);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto unit = [] { return static_cast<float>(crt::rand() % 2001 - 1000) / 1000.0f; };
    const float lengths[] = {0, 0.0005f, 0.001f, 0.002f, 0.006f, 0.0099f, 0.0101f, 0.015f};
    const cv::Point2f middles[] = {{0, 0}, {0.004f, 0.001f}, {-0.007f, 0.002f}};
    std::vector<Piece> pieces;
    for (int i = 0; i < count; ++i) {
        const cv::Point2f middle = middles[crt::rand() % 3];
        const cv::Point2f a{middle.x + 0.008f * unit(), middle.y + 0.008f * unit()};
        const float length = lengths[crt::rand() % 8], angle = 3.14159265f * unit();
        cv::Point2f b{a.x + length * std::cos(angle), a.y + length * std::sin(angle)};
        if (crt::rand() % 40 == 0) b.x = crt::rand() % 2 ? nan : inf;
        pieces.push_back(crt::rand() % 5 == 0 ? LinePiece(b.x, b.y, a.x, a.y) : LinePiece(a.x, a.y, b.x, b.y));
    }
    return pieces;
}

// A chain through points a millionth apart, and after its first element,
// lines round it within the gap of every one of its points, which the
// chain's own elements come before: `ring` of them 0.005 away, each ending
// nearer than it starts, and as many ending 0.003 beside it and starting far off.
std::vector<Piece> ChainPastEnds(int count, int ring) {
    std::vector<Piece> pieces;
    const auto at = [](int k) { return cv::Point2f(1e-6f * static_cast<float>(k), 1e-6f * static_cast<float>(k % 2)); };
    pieces.push_back(LinePiece(at(0).x, at(0).y, at(1).x, at(1).y));
    for (int b = 0; b < ring; ++b) {
        const double angle = 6.283185307179586 * b / ring;
        const auto c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
        const float nearer = 0.005f - 0.0005f * static_cast<float>(b % 8);
        pieces.push_back(LinePiece(0.005f * c, 0.005f * s, nearer * s, -nearer * c));
        pieces.push_back(LinePiece(static_cast<float>(b + 2), 3, 0.005f, 0.003f));
    }
    for (int k = 1; k + 1 < count; ++k) pieces.push_back(LinePiece(at(k).x, at(k).y, at(k + 1).x, at(k + 1).y));
    pieces.push_back(LinePiece(at(count - 1).x, at(count - 1).y, at(0).x, at(0).y));
    return pieces;
}

}  // namespace

TEST(OutlineChain, JoinsAsAWalkOverTheWholeListDoes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
    };
    const std::vector<Case> cases = {
        {"a square in shuffled order, one side given backwards",
         {LinePiece(5, -5, -5, -5), LinePiece(-5, 5, 5, 5), LinePiece(-5, 5, -5, -5), LinePiece(5, 5, 5, -5)}},
        {"two elements at a chain end: the nearer joins, though the other comes first in list order",
         {LinePiece(0, 0, 1, 0), LinePiece(1.008f, 0, 1, 1), LinePiece(1, 0, 2, 0), LinePiece(1, 1, 0, 0)}},
        {"a gap of 0.005 joins at either end of an element",
         {LinePiece(0, 0, 1, 0), LinePiece(1.005f, 0, 1, 1), LinePiece(0, 1, 1, 1.005f), LinePiece(0, 1, 0, 0)}},
        {"an end at the very point comes before one nearer than a float distance tells",
         {LinePiece(-1, 0, 0, 0), LinePiece(1e-23f, 0, 0, 1), LinePiece(0, 0, 1, 1), LinePiece(0, 1, -1, 0)}},
        {"a chain's start closes it before an element's end farther off, after one at the very point",
         {LinePiece(0, 0, 1, 0), LinePiece(1, 0, 0.004f, 0.003f), LinePiece(0.004f, 0.003f, 0.004f, 0.003f),
          LinePiece(0.009f, 0.003f, 3, 3), LinePiece(0.003f, 0, -2, -2)}},
        {"a fillet between two sides, shorter than the gap, in the order CAD programs write",
         {LinePiece(0, 0.005f, 0, 1), LinePiece(1, 1, 1, 0), LinePiece(0.005f, 0, 1, 0), ArcPiece(0.005f, 0.005f, 0.005f, 180, 270),
          LinePiece(1, 1, 0, 1)}},
        {"an open chain grows backwards from its start",
         {LinePiece(1, 0, 2, 0), LinePiece(0, 0, 1, 0), LinePiece(-1, 0, 0, 0.0005f), LinePiece(-1, 0, -2, 0)}},
        {"ends on both sides of a cell border",
         {LinePiece(0.0195f, 0, 0.0205f + 1, 0), LinePiece(1.0295f, 0, 1.0205f, 0.04f), LinePiece(1.0205f, 0.04f, 0.0195f, 0)}},
        {"ends at both gaps exactly",
         {LinePiece(0, 0, 1, 0), LinePiece(1.01f, 0, 1, 1), LinePiece(1, 1.001f, 0, 1), LinePiece(0, 1, 0, 0.001f)}},
        {"far from the origin, where floats lie coarser than the gaps",
         {LinePiece(3e6f, 3e6f, 3.0000005e6f, 3e6f), LinePiece(3.0000005e6f, 3e6f, 3e6f, 3.0000005e6f),
          LinePiece(3e6f, 3.0000005e6f, 3e6f, 3e6f), LinePiece(-1e9f, 1e9f, 1e9f, 1e9f), LinePiece(1e9f, 1e9f, -1e9f, 1e9f),
          LinePiece(1048575.94f, 0, 1048576, 0), LinePiece(1048576, 0, 1048575.94f, 0)}},
        {"ends that are no number or infinite",
         {LinePiece(0, 0, 1, 0), LinePiece(nan, 0, 1, 0), LinePiece(1, 0, nan, 1), LinePiece(inf, 0, 0, 0),
          LinePiece(0, 0, -inf, -inf), LinePiece(nan, nan, nan, nan), LinePiece(0, 0, 0, 0)}},
        {"lines of length 0 at one point, with lines beside it that never join between them",
         {LinePiece(0, 0, 0, 0), LinePiece(0.015f, 0, 1, 7), LinePiece(0, 0, 0, 0), LinePiece(0.015f, 0, 2, 7),
          LinePiece(0, 0, 0.0005f, 0), LinePiece(0.0005f, 0, 0, 0), LinePiece(0.012f, 0.001f, 0.006f, 0.001f),
          LinePiece(0, 0, 0, 0), LinePiece(0.015f, 0, 3, 7), LinePiece(0, 0, 0, 0)}},
        {"zero-length lines, repeated elements and an element of no known type",
         {LinePiece(0, 0, 0, 0), LinePiece(0, 0, 1, 0), LinePiece(0, 0, 1, 0), LinePiece(1, 0, 0, 0),
          {7, 1, 0, 0, 0, 0, 0, 0, 0, 360, 1}, LinePiece(0, 0, 0, 0)}},
        {"arcs in either direction with circles among them",
         {CirclePiece(0, 0, 1), ArcPiece(0, 0, 2, 0, 180), LinePiece(-2, 0, 2, 0), ArcPiece(5, 0, 1, 180, 0, 0),
          ArcPiece(5, 0, 1, 180, 0, 1), CirclePiece(5, 0, 0.5f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameJoinsAsTheWalk(c.pieces);
    }
}

TEST(OutlineChain, RandomElementSoupsJoinAsTheWalkDoes) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectSameJoinsAsTheWalk(Soup(seed, 60 + static_cast<int>(seed) * 5, seed % 4 == 0 ? 1048575.5f : -0.07f));
        ExpectSameJoinsAsTheWalk(FewPoints(seed, 20 + static_cast<int>(seed) * 3));
    }
}

TEST(OutlineChain, EndsCrowdedAboutEachOtherJoinAsTheWalkDoes) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectSameJoinsAsTheWalk(Crowd(seed, 100 + 40 * static_cast<int>(seed)));
    }
    ExpectSameJoinsAsTheWalk(ChainPastEnds(300, 150));
}
