#include "ToolDatabase.h"

#include "outlines/SampleBudget.h"
#include "ToolUnit.h"
#include "VersionTag.h"

VELMORA_IMPLEMENT_SERIAL(CToolDatabase, 1)

namespace {

constexpr const char* kWrittenVersion = "Velmora Database version 4";
constexpr double kMillimetresPerInch = 25.4;

CArchiveException TooLarge() {
    return CArchiveException(CArchiveException::badValue, "tool outline larger than any tool in archive");
}

}  // namespace

CToolDatabase::CToolDatabase() { SetDefaults(); }

CToolDatabase::CToolDatabase(int32_t toolType, int32_t station, const std::string& toolName,
                             uint32_t color, float radius, float width, float height, double offset,
                             float angle, float clusterCenterRadius, int32_t metric) {
    SetDefaults();
    m_nToolType = toolType;
    m_nStation = station;
    m_strToolName = toolName;
    m_clrTool = color;
    m_fRadius = radius;
    m_fWidth = width;
    m_fHeight = height;
    m_fOffset = static_cast<float>(offset);
    m_fAngle = angle;
    m_fDrawnAngle = angle;
    m_fClusterCenterRadius = clusterCenterRadius;
    m_bMetric = metric;
    // The derived and per-run values keep their defaults of 0.
    GenerateOutline();
    BuildPolygons();
}

CToolDatabase::CToolDatabase(const CToolDatabase& source, bool bRegenerate) {
    SetDefaults();
    CopyFrom(source, bRegenerate);
}

void CToolDatabase::SetDefaults() {
    m_nToolType = toolRound;
    m_nStation = 1;
    m_strToolName.clear();
    m_clrTool = 0;
    m_fClusterCenterRadius = 0.75f;
    m_fAngle = 0;
    m_fDrawnAngle = 0;
    m_nColorIndex = 0;
    m_fDiameterMax = 0;
    m_fArea = 0;
    m_fPerimeter = 0;
    m_fSpare1 = 0;
    m_fSpare2 = 0;
    m_fWidth = 1.0f;
    m_fHeight = 1.0f;
    m_fRadius = 1.0f;
    m_fOffset = 1.0f;
    m_fWidthMax = 0;
    m_fHeightMax = 0;
    m_nHitCount = 0;
    m_bTaken = 0;
    m_bMetric = 1;
}

void CToolDatabase::CopyFrom(const CToolDatabase& source, bool bRegenerate) {
    m_nToolType = source.m_nToolType;
    m_nStation = source.m_nStation;
    m_strToolName = source.m_strToolName;
    m_clrTool = source.m_clrTool;
    m_fClusterCenterRadius = source.m_fClusterCenterRadius;
    m_nColorIndex = source.m_nColorIndex;
    m_fAngle = source.m_fAngle;
    m_bMetric = source.m_bMetric;
    m_fDrawnAngle = source.m_fDrawnAngle;
    m_fWidth = source.m_fWidth;
    m_fHeight = source.m_fHeight;
    m_fRadius = source.m_fRadius;
    m_fOffset = source.m_fOffset;
    m_fDiameterMax = source.m_fDiameterMax;
    m_fArea = source.m_fArea;
    m_fPerimeter = source.m_fPerimeter;
    m_nHitCount = source.m_nHitCount;
    m_fSpare1 = source.m_fSpare1;
    m_fSpare2 = source.m_fSpare2;
    m_bTaken = source.m_bTaken;
    // The bounding box is not copied: it is measured again when needed.

    if (!bRegenerate) {
        CopyElementsFrom(source);
        CopyPolygonsFrom(source);
        return;
    }
    // A custom shape has no sizes to rebuild from: its imported elements are
    // kept, and with them the analysis of their outlines where the source
    // holds it (the elements copied chain as the source's did).
    if (m_nToolType != toolCustom) {
        GenerateOutline();
        BuildPolygons();
        return;
    }
    CopyElementsFrom(source);
    if (source.m_bAnalysisHeld)
        CopyPolygonsFrom(source);
    else
        BuildPolygons();
}

// Copies go through the value constructor, so an arc's end points are
// recomputed from its centre, radius and angles; what the reader knows of
// them goes too.
void CToolDatabase::CopyElementsFrom(const CToolDatabase& source) {
    DeleteAllGeo();
    for (const auto& geo : source.m_GeoList) {
        auto copy = std::make_unique<CBasicGeo>(geo->GetGeoType(), geo->GetStartX(), geo->GetStartY(), geo->GetEndX(),
                                                geo->GetEndY(), geo->GetCenterX(), geo->GetCenterY(), geo->GetRadius(),
                                                geo->GetStartAngle(), geo->GetEndAngle(), geo->GetDirection());
        copy->SetClosedPolyline(geo->GetClosedPolyline());
        copy->SetArcPieceSweep(geo->GetArcPieceSweep());
        AddGeo(std::move(copy));
    }
}

// With the outlines goes what their analysis found.
void CToolDatabase::CopyPolygonsFrom(const CToolDatabase& source) {
    DeleteAllPolygons();
    for (const auto& polygon : source.m_PolygonList) AddPolygon(std::make_unique<CMyPolygon>(*polygon));
    m_strNestingRefusal = source.m_strNestingRefusal;
    m_nestingWarnings = source.m_nestingWarnings;
    m_nOpenChains = source.m_nOpenChains;
    m_nEmptyOutlines = source.m_nEmptyOutlines;
    m_nRepeatedElements = source.m_nRepeatedElements;
    m_nRepeatedOutlines = source.m_nRepeatedOutlines;
    m_nOverlappingShapes = source.m_nOverlappingShapes;
    m_nOverlappingPolygonCircle = source.m_nOverlappingPolygonCircle;
    m_nOverlappingCircles = source.m_nOverlappingCircles;
    m_bAnalysisHeld = source.m_bAnalysisHeld;
}

void CToolDatabase::ConvertToInch() {
    if (m_bMetric == 1) ConvertLengths(true);
}

void CToolDatabase::ConvertToMetric() {
    if (m_bMetric == 0) ConvertLengths(false);
}

void ConvertToSystemUnit(CToolDatabase& tool, int32_t systemUnit) {
    if (systemUnit == 1)
        tool.ConvertToMetric();
    else
        tool.ConvertToInch();
}

// Converts the sizes and the outline; m_bMetric stays as it was. The largest
// diameter and the bounding box keep their values until they are measured again.
void CToolDatabase::ConvertLengths(bool toInch) {
    const auto convert = [toInch](float value) {
        return static_cast<float>(toInch ? value / kMillimetresPerInch : value * kMillimetresPerInch);
    };
    m_fWidth = convert(m_fWidth);
    m_fHeight = convert(m_fHeight);
    m_fRadius = convert(m_fRadius);
    m_fOffset = convert(m_fOffset);
    m_fClusterCenterRadius = convert(m_fClusterCenterRadius);
    if (m_nToolType != toolCustom) {
        GenerateOutline();
        BuildPolygons();
        return;
    }
    // Imported elements: lengths change, angles and directions stay.
    for (const auto& geo : m_GeoList) {
        geo->SetStartX(convert(geo->GetStartX()));
        geo->SetStartY(convert(geo->GetStartY()));
        geo->SetEndX(convert(geo->GetEndX()));
        geo->SetEndY(convert(geo->GetEndY()));
        geo->SetCenterX(convert(geo->GetCenterX()));
        geo->SetCenterY(convert(geo->GetCenterY()));
        geo->SetRadius(convert(geo->GetRadius()));
    }
    // A stored tool may reach as far in inches as one in millimetres
    // (WithinStoredExtent); the analysis it holds is kept only within the
    // bound, as BuildPolygons keeps its own.
    if (const double extent = ElementExtent(); !(extent <= kMaxOutlineExtent + kSampledExtentSlack)) {
        RefuseDrawing(ExtentMessage(extent, kMaxOutlineExtent));
        return;
    }
    // Millimetres sample a long arc into 25.4 times the points of inches.
    SampleBudget budget;
    if (!budget.ChargeElements(ElementSampleCount())) {
        RefuseDrawing(kShapeTooLargeMessage);
        return;
    }
    if (m_bAnalysisHeld)
        ConvertOutlines(convert, budget);
    else
        BuildPolygons();
}

// The outlines that chaining joined from the elements, and their nesting,
// stay the tool's whatever its unit: a join or a touch within the chaining's
// gaps or the point test's tolerance, which are lengths of the tool's own
// unit, is not undone, nor a new one made, by converting. The vertices and
// circles are converted as the elements are, so that they are the ends the
// elements have, and counted against the bounds of a tool before they are
// sampled in the new unit; `budget` holds the elements' charge.
void CToolDatabase::ConvertOutlines(const std::function<float(float)>& convert, SampleBudget& budget) {
    OwnedList<CMyPolygon> converted;
    bool fits = true;
    for (const auto& outline : m_PolygonList) {
        std::unique_ptr<CMyPolygon> copy;
        if (outline->IsPolygon()) {
            copy = std::make_unique<CMyPolygon>();
            for (auto pos = outline->GetPointHeadPosition(); pos;) {
                const CPointPoly* vertex = outline->GetNextPoint(pos);
                copy->AddPoint(std::make_unique<CPointPoly>(convert(vertex->GetX()), convert(vertex->GetY()),
                                                            vertex->GetBulge()));
            }
            copy->SetClosed(outline->IsClosed());
        } else {
            copy = std::make_unique<CMyPolygon>(convert(outline->GetCenterX()), convert(outline->GetCenterY()),
                                                convert(outline->GetRadius()), 0);
        }
        copy->SetNestingLevel(outline->GetNestingLevel());
        copy->SetParentIndex(outline->GetParentIndex());
        fits = fits && budget.ChargeOutline(SampleBudget::OutlinePoints(*copy));
        converted.AddTail(std::move(copy));
    }
    if (!fits) {
        RefuseDrawing(kShapeTooLargeMessage);
        return;
    }
    m_PolygonList = std::move(converted);
    m_fPerimeter = 0;
    for (const auto& outline : m_PolygonList) {
        outline->Rebuild();
        m_fPerimeter += outline->GetPerimeter();
    }
    ComputeArea();
}

std::string CToolDatabase::MakeVersionTag() { return ::MakeVersionTag(kWrittenVersion, RecordKeyPhrase()); }

void CToolDatabase::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        StoreFields(ar);
    else
        LoadFields(ar);
}

void CToolDatabase::StoreFields(CArchive& ar) const {
    ar << MakeVersionTag();
    ar << m_nToolType << m_nStation << m_strToolName << m_clrTool << m_fWidth << m_fHeight
       << m_fRadius << m_fOffset << m_fArea << m_fPerimeter << m_fDiameterMax << m_fSpare1
       << m_fSpare2 << m_nHitCount << m_nColorIndex << m_fAngle << m_fClusterCenterRadius
       << m_bMetric;
    m_GeoList.Write(ar);
    m_PolygonList.Write(ar);
}

// Reads the layout of the version that the tag names; a field that an older
// version lacks keeps the value it had (the default, for a record made by the
// archive). An unknown tag shows the messages and fails the read.
void CToolDatabase::LoadFields(CArchive& ar) {
    const int version = 4 - ReadVersionTag(ar, RecordKeyPhrase(),
                                           {kWrittenVersion, "Velmora Database version 3",
                                            "Velmora Database version 2", "Velmora Database version 1"},
                                           {"Invalid tool database file version !",
                                            "Please remove *** ToolDatabase.dat *** file from the "
                                            "application folder"});
    ar >> m_nToolType >> m_nStation >> m_strToolName >> m_clrTool >> m_fWidth >> m_fHeight >>
        m_fRadius >> m_fOffset >> m_fArea >> m_fPerimeter >> m_fDiameterMax >> m_fSpare1 >>
        m_fSpare2 >> m_nHitCount;
    // A shape type outside 1..19 has no outline; such a file is damaged.
    if (!IsKnownToolType(m_nToolType))
        throw CArchiveException(CArchiveException::badValue, "unknown tool shape type in archive");
    if (version >= 2) ar >> m_nColorIndex;
    if (version >= 3) ar >> m_fAngle >> m_fClusterCenterRadius >> m_bMetric;
    // Elements and outlines far larger than any tool, or too many large
    // tools or records in one file, would be sampled into more points, or
    // take longer to read, than a file may: such a file is damaged. Each
    // record is charged to the budget as it is read, each outline before it
    // is sampled.
    SampleBudget& budget = ar.Shared<SampleBudget>();
    if (!budget.StartTool(m_strToolName.size())) throw TooLarge();
    const auto chargeRecord = [&budget](const CObject&) {
        if (!budget.ChargeRecords(1)) throw TooLarge();
    };
    if (version >= 4) {
        m_GeoList.Read(ar, chargeRecord);
        if (!budget.ChargeElements(ElementSampleCount())) throw TooLarge();
        m_PolygonList.Read(ar, chargeRecord);
        // Nor does any tool reach farther from its origin than the largest.
        if (!WithinStoredExtent()) throw TooLarge();
    }
    // The program writes a custom shape's outlines as its analysis made them
    // from the elements written with them (a record of versions 1 to 3 has
    // neither). What that analysis warned of is not stored.
    m_strNestingRefusal.clear();
    m_nestingWarnings = {};
    m_bAnalysisHeld = m_nToolType == toolCustom;
}

// The charges in the order in which LoadFields and CMyPolygon::Serialize make them.
bool CToolDatabase::ChargeReadBounds(SampleBudget& budget) const {
    if (!IsKnownToolType(m_nToolType) || !WithinStoredExtent()) return false;
    if (!budget.StartTool(m_strToolName.size())) return false;
    if (!budget.ChargeRecords(static_cast<size_t>(GetGeoCount())) || !budget.ChargeElements(ElementSampleCount()))
        return false;
    for (const auto& outline : m_PolygonList) {
        if (!budget.ChargeRecords(1 + static_cast<size_t>(outline->GetPointCount())) ||
            !budget.ChargeOutline(SampleBudget::OutlinePoints(*outline)))
            return false;
    }
    return true;
}

bool ToolsFitOneFile(const std::vector<const CToolDatabase*>& tools) {
    SampleBudget budget;
    for (const CToolDatabase* tool : tools)
        if (!tool->ChargeReadBounds(budget)) return false;
    return true;
}

bool ToolsFitOneFile(const OwnedList<CToolDatabase>& tools) {
    SampleBudget budget;
    for (const auto& tool : tools)
        if (!tool->ChargeReadBounds(budget)) return false;
    return true;
}
