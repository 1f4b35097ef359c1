// The custom tool shape (type 19): reading it from a DXF file, centring it,
// and the element trace.

#include <algorithm>
#include <cmath>
#include <string>

#include "outlines/DxfReader.h"
#include "outlines/NestingWork.h"
#include "outlines/SampleBudget.h"
#include "ToolDatabase.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"

namespace {

constexpr char kGeoTraceFile[] = "MyGeoTrack.txt";

// Bounding box in tool coordinates; starts empty (min above max).
struct Box {
    float minX = 100000000.0f, minY = 100000000.0f;
    float maxX = -100000000.0f, maxY = -100000000.0f;

    void Widen(float x, float y) {
        Widen(x, y, x, y);
    }
    void Widen(float x0, float y0, float x1, float y1) {
        minX = std::min(minX, x0);
        minY = std::min(minY, y0);
        maxX = std::max(maxX, x1);
        maxY = std::max(maxY, y1);
    }
};

// The box of an arc: its end points, pushed out to the circle where the arc
// passes the directions 0, 90, 180 and 270 degrees.
void WidenByArc(CBasicGeo& arc, Box& box) {
    arc.ComputeArcEndPoints();
    Box own;
    own.Widen(arc.GetStartX(), arc.GetStartY());
    own.Widen(arc.GetEndX(), arc.GetEndY());
    const float cx = arc.GetCenterX(), cy = arc.GetCenterY(), r = arc.GetRadius();
    auto passes = [&](float angle) {
        return CToolDatabase::IsAngleOnArc(angle, arc.GetStartAngle(), arc.GetEndAngle(),
                                           arc.GetDirection());
    };
    if (passes(0.0f)) own.maxX = cx + r;
    if (passes(90.0f)) own.maxY = cy + r;
    if (passes(180.0f)) own.minX = cx - r;
    if (passes(270.0f)) own.minY = cy - r;
    box.Widen(own.minX, own.minY, own.maxX, own.maxY);
}

void WidenByElement(CBasicGeo& geo, Box& box) {
    switch (geo.GetGeoType()) {
    case CBasicGeo::geoLine:
        box.Widen(geo.GetStartX(), geo.GetStartY());
        box.Widen(geo.GetEndX(), geo.GetEndY());
        break;
    case CBasicGeo::geoCircle:
        box.Widen(geo.GetCenterX() - geo.GetRadius(), geo.GetCenterY() - geo.GetRadius(),
                  geo.GetCenterX() + geo.GetRadius(), geo.GetCenterY() + geo.GetRadius());
        break;
    case CBasicGeo::geoArc:
        WidenByArc(geo, box);
        break;
    default:
        break;
    }
}

void Shift(CBasicGeo& geo, float dx, float dy) {
    switch (geo.GetGeoType()) {
    case CBasicGeo::geoLine:
        geo.SetStartX(geo.GetStartX() + dx);
        geo.SetStartY(geo.GetStartY() + dy);
        geo.SetEndX(geo.GetEndX() + dx);
        geo.SetEndY(geo.GetEndY() + dy);
        break;
    case CBasicGeo::geoCircle:
    case CBasicGeo::geoArc:
        geo.SetCenterX(geo.GetCenterX() + dx);
        geo.SetCenterY(geo.GetCenterY() + dy);
        geo.ComputeArcEndPoints();  // arcs only
        break;
    default:
        break;
    }
}

// Appends the element's lines of the element trace to `text`, its numbers
// as FormatFixed writes them, without a string of its own for each.
void AppendTraceLines(std::string& text, const CBasicGeo& geo) {
    char number[kFixedTextSize];
    const auto put = [&](std::string_view label, float value) {
        text.append(label);
        text.append(number, WriteFixed(number, value));
    };
    const auto circle = [&] {
        put("\tI= ", geo.GetCenterX());
        put(", J= ", geo.GetCenterY());
        put(", Radius= ", geo.GetRadius());
        text.append("\n");
    };
    switch (geo.GetGeoType()) {
    case CBasicGeo::geoLine:
        text.append("GeoType = LINE *****\n");
        put("\tX1= ", geo.GetStartX());
        put(", Y1= ", geo.GetStartY());
        put(", X2= ", geo.GetEndX());
        put(", Y2= ", geo.GetEndY());
        text.append("\n\n");
        break;
    case CBasicGeo::geoCircle:
        text.append("GeoType = CIRCLE *****\n");
        circle();
        text.append("\n");
        break;
    case CBasicGeo::geoArc:
        text.append("GeoType = ARC *****\n");
        circle();
        put("\tAngle1= ", geo.GetStartAngle());
        put(", Angle2= ", geo.GetEndAngle());
        text.append(geo.GetDirection() == 1 ? ", IsCCW = TRUE\n\n" : ", IsCCW = FALSE\n\n");
        break;
    default:
        break;
    }
}

}  // namespace

int CToolDatabase::ReadDxf(const std::string& path) {
    NestingWork work(kNestingWorkBudget);
    return ReadDxf(path, work);
}

int CToolDatabase::ReadDxf(const std::string& path, NestingWork& work) {
    DeleteAllGeo();
    m_skippedEntities.clear();
    m_nPaperSpaceEntities = m_nHiddenLayerEntities = m_nOffPlaneEntities = 0;
    DxfReader reader;
    if (!reader.Load(path) || !reader.CheckVersion()) return 0;
    // The entities take no more than the file's size allows; the straight
    // pieces of arcs (counted as they are made), and every element's steps
    // below, count in the budget.
    const auto refuse = [this](const std::string& what) {
        DeleteAllGeo();
        ShowMessage(TooComplexMessage(what));
        return 0;
    };
    try {
        if (!reader.ReadEntities(m_GeoList, work)) {
            DeleteAllGeo();
            return 0;
        }
    } catch (const NestingTooComplex&) {
        return refuse("making the straight pieces of its arcs");
    }
    try {
        work.Add(NestingStep::element, static_cast<uint64_t>(GetGeoCount()));
    } catch (const NestingTooComplex&) {
        return refuse("reading its " + std::to_string(GetGeoCount()) + " elements");
    }
    m_skippedEntities = reader.Skipped();
    m_nPaperSpaceEntities = reader.PaperSpaceEntities();
    m_nHiddenLayerEntities = reader.HiddenLayerEntities();
    m_nOffPlaneEntities = reader.OffPlaneEntities();
    // Arcs far larger than any tool would be sampled into more points than
    // memory holds once the outline is built. (The custom tool import checks the
    // outlines too, once chained: BuildPolygons' keep.)
    if (!SampleBudget().ChargeElements(ElementSampleCount())) {
        DeleteAllGeo();
        ShowMessage(kShapeTooLargeMessage);
        return 0;
    }
    ShowMessage(" Total Entity = " + std::to_string(GetGeoCount()));
    CenterGeometry();
    // Beyond the largest tool, float coordinates no longer hold the
    // outlines' points finely enough for the checks of their nesting.
    const double extent = ElementExtent();
    if (!(extent <= MaxExtent(m_bMetric))) {
        ShowMessage(ExtentMessage(extent, MaxExtent(m_bMetric)));
        DeleteAllGeo();
        return 0;
    }
    WriteGeoTrace();
    return 1;
}

double CToolDatabase::ElementExtent() const {
    if (GetGeoCount() == 0) return 0;
    Box box;
    bool finite = true;
    for (GeoPosition pos = GetGeoHeadPosition(); pos;) {
        CBasicGeo geo(*GetNextGeo(pos));
        for (const float v : {geo.GetStartX(), geo.GetStartY(), geo.GetEndX(), geo.GetEndY(), geo.GetCenterX(),
                              geo.GetCenterY(), geo.GetRadius(), geo.GetStartAngle(), geo.GetEndAngle()})
            finite = finite && std::isfinite(v);
        WidenByElement(geo, box);
    }
    if (!finite) return INFINITY;
    return std::max({std::fabs(box.minX), std::fabs(box.maxX), std::fabs(box.minY), std::fabs(box.maxY)});
}

void CToolDatabase::CenterGeometry() {
    if (GetGeoCount() == 0) return;
    Box box;
    for (GeoPosition pos = GetGeoHeadPosition(); pos;) WidenByElement(*GetNextGeo(pos), box);
    m_fWidthMax = box.maxX - box.minX;
    m_fHeightMax = box.maxY - box.minY;
    const float dx = -(box.minX + m_fWidthMax / 2.0f);
    const float dy = -(box.minY + m_fHeightMax / 2.0f);
    for (GeoPosition pos = GetGeoHeadPosition(); pos;) Shift(*GetNextGeo(pos), dx, dy);
}

// In pieces of about 64 KB: the text of a large drawing, megabytes, would
// cost more in memory new to the process than in its numbers.
void CToolDatabase::WriteGeoTrace() const {
    constexpr size_t kPiece = 64 * 1024;
    WriteTraceFileOrReport(kGeoTraceFile, [this](TraceFile& file) {
        std::string text;
        text.reserve(kPiece + 1024);
        for (GeoPosition pos = GetGeoHeadPosition(); pos;) {
            AppendTraceLines(text, *GetNextGeo(pos));
            if (text.size() < kPiece) continue;
            file.Write(text);
            text.clear();
        }
        file.Write(text);
    });
}
