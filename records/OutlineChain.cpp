#include "OutlineChain.h"

#include <memory>

#include "GeoMath.h"
#include "platform/core/MessageSink.h"

namespace {

// A forward chain joins an element at its start point across a gap of up to
// kStartJoinGap; every other join and the closing of a chain allow kGap.
constexpr double kStartJoinGap = 0.01;
constexpr double kGap = 0.001;

float Distance(cv::Point2f a, cv::Point2f b) { return geo::Distance(a.x, a.y, b.x, b.y); }

cv::Point2f StartOf(const CBasicGeo& geo) { return {geo.GetStartX(), geo.GetStartY()}; }
cv::Point2f EndOf(const CBasicGeo& geo) { return {geo.GetEndX(), geo.GetEndY()}; }

// An element that joins a chain end; `reversed` when it joins with its end
// point, so that the chain runs on from its start point.
struct Join {
    CBasicGeo* geo = nullptr;
    bool reversed = false;
    cv::Point2f FarEnd() const { return reversed ? StartOf(*geo) : EndOf(*geo); }
};

// The first element not yet taken whose nearer end lies within the gap for that end.
Join FindJoin(const OwnedList<CBasicGeo>& elements, cv::Point2f at, double startGap, double endGap) {
    for (auto pos = elements.GetHeadPosition(); pos;) {
        CBasicGeo* geo = elements.GetNext(pos);
        if (geo->GetUsed()) continue;
        const float ds = Distance(at, StartOf(*geo));
        const float de = Distance(at, EndOf(*geo));
        if (de >= ds) {
            if (ds <= startGap) return {geo, false};
        } else if (de <= endGap) {
            return {geo, true};
        }
    }
    return {};
}

// Marks the element as taken and returns the vertex that starts its segment
// when the chain runs through it from its start (or, `backwards`, from its
// end); none for an element that is neither line nor arc.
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

// Chains the elements not yet taken onto `first`: forwards from its end, and
// for an open chain also backwards from its start.
std::unique_ptr<CMyPolygon> ChainFrom(const OwnedList<CBasicGeo>& elements, CBasicGeo& first) {
    auto outline = std::make_unique<CMyPolygon>();
    if (auto vertex = TakeElement(first, false)) outline->AddPoint(std::move(vertex));
    cv::Point2f chainStart = StartOf(first);
    cv::Point2f chainEnd = EndOf(first);
    for (Join j = FindJoin(elements, chainEnd, kStartJoinGap, kGap); j.geo;
         j = FindJoin(elements, chainEnd, kStartJoinGap, kGap)) {
        if (auto vertex = TakeElement(*j.geo, j.reversed)) outline->AddPoint(std::move(vertex));
        chainEnd = j.FarEnd();
    }
    if (Distance(chainStart, chainEnd) <= kGap) {
        outline->SetClosed(1);
        return outline;
    }
    outline->AddPoint(std::make_unique<CPointPoly>(chainEnd.x, chainEnd.y, 0.0f));
    // Before the start the chain runs towards it: an element that leaves the
    // start from its start point is passed from its end, and the other way round.
    for (Join j = FindJoin(elements, chainStart, kGap, kGap); j.geo; j = FindJoin(elements, chainStart, kGap, kGap)) {
        if (auto vertex = TakeElement(*j.geo, !j.reversed)) outline->AddPointHead(std::move(vertex));
        chainStart = j.FarEnd();
    }
    outline->SetClosed(0);
    return outline;
}

}  // namespace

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
