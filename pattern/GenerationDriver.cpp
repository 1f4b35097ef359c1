#include "GenerationDriver.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "pattern/AciColor.h"
#include "pattern/PatternGeometry.h"
#include "platform/core/DataExchange.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ShortNames.h"
#include "platform/core/TruncatedInt.h"
#include "records/ToolDatabase.h"
#include "records/ToolUnit.h"

namespace {

const char kNoSelection[] = "Please select the tool(s) first from database !";

using Clock = std::chrono::steady_clock;

std::chrono::seconds WholeSeconds(Clock::duration elapsed) {
    return std::chrono::duration_cast<std::chrono::seconds>(elapsed);
}

// The first library tool of exactly that name (case counts), or null.
const CToolDatabase* FindLibraryTool(const PatternFrame& frame, const std::string& name) {
    for (auto pos = frame.GetToolHeadPosition(); pos;) {
        const CToolDatabase* tool = frame.GetNextTool(pos);
        if (tool->GetToolName() == name) return tool;
    }
    return nullptr;
}

}  // namespace

GenerationDriver::GenerationDriver(PatternViewState& view, PatternFrame& frame,
                                   GenerationDocument document)
    : m_view(view), m_frame(frame), m_perf(document.m_Perf),
      m_nSystemUnit(document.m_nSystemUnit) {}

void GenerationDriver::OnGeneratePattern(const cv::Mat& matImage, double dpiX, double dpiY,
                                         int clientWidth, int clientHeight) {
    m_view.m_fDpiFactor = ComputeDpiFactor(dpiX, dpiY, m_nSystemUnit);
    GeneratePattern(matImage);
    // Sheet times screen scale, then times the zoom, each product in float.
    m_view.m_sizeRaster =
        cv::Size(PixelCoordinate(m_view.m_fSheetWidth * m_view.m_fDpiFactor * m_view.m_fZoomPattern),
                 PixelCoordinate(m_view.m_fSheetHeight * m_view.m_fDpiFactor * m_view.m_fZoomPattern));
    m_view.m_sizeView = m_view.m_sizeRaster;
    Renderer().GenerateRasterImage(m_view.m_fZoomPattern, clientWidth, clientHeight);
    m_frame.SetImageSizeText(TruncatedInt(m_view.m_fSheetWidth), TruncatedInt(m_view.m_fSheetHeight), 0,
                             m_nSystemUnit);
}

void GenerationDriver::GeneratePattern(const cv::Mat& matImage) {
    m_perf.m_tsRegionTime = std::chrono::seconds(0);
    m_perf.m_tsPatternTime = std::chrono::seconds(0);
    bool bOk = CheckBorders();
    bOk = PrepareSelection() && bOk;
    bOk = BuildWorkingTools() && bOk;
    if (bOk) {
        WarnClearanceBelowThickness();
        bOk = CalculateRegions();
    }
    RebuildWorkingVector();
    if (bOk) {
        // The pattern time is the generator's alone; the screen render after it is not counted.
        const Clock::time_point start = Clock::now();
        m_perf.m_outcome = {};
        RunGenerator(matImage);
        m_perf.m_tsPatternTime = WholeSeconds(Clock::now() - start);
    }
    Renderer().ScaleWorkingTools(m_view.m_fZoomPattern * m_view.m_fDpiFactor);
    FillStatisticsRows();
    m_view.m_snap.Take(SnapshotOccasion::generation, m_perf);
    m_view.m_fSheetWidth = m_perf.m_template.m_fSheetWidth;
    m_view.m_fSheetHeight = m_perf.m_template.m_fSheetHeight;
    m_view.m_bMaterialMessageShown = false;
    m_frame.SetGenerateCaption("Generate");
    if (bOk) TellOutcome(matImage);
}

// Both pairs are checked, so a job can get both messages. The width message
// speaks of the height; its text is kept as it stands.
bool GenerationDriver::CheckBorders() const {
    const CTemplateDatabase& t = m_perf.m_template;
    bool bOk = true;
    if (t.m_fBorderTop + t.m_fBorderBottom >= t.m_fSheetHeight) {
        ShowMessage("Top and Bottom borders are larger than the material height!\nPlease rectify "
                    "as effective pattern area is NULL");
        bOk = false;
    }
    if (t.m_fBorderLeft + t.m_fBorderRight >= t.m_fSheetWidth) {
        ShowMessage("The Left and Right borders are larger than the material height!\nPlease "
                    "rectify as effective pattern area is NULL");
        bOk = false;
    }
    return bOk;
}

bool GenerationDriver::PrepareSelection() {
    if (m_perf.GetSelectedToolCount() == 0) {
        ShowMessage(kNoSelection);
        return false;
    }
    return m_perf.m_template.m_nToolingMode == 1 ? ReloadPunchTools() : BuildAutoTools();
}

// Every selected tool is read again from the library by its name; tools the
// library no longer holds leave the selection. The selection keeps each tool
// in the unit its flag names, as the library holds it: projects store the
// selection, and a project's tools may replace the library's. Only the
// working copies are brought into the document unit.
bool GenerationDriver::ReloadPunchTools() {
    for (auto pos = m_perf.GetSelectedToolHeadPosition(); pos;) {
        CToolDatabase* tool = m_perf.GetNextSelectedTool(pos);
        const CToolDatabase* source = FindLibraryTool(m_frame, tool->GetToolName());
        if (!source) {
            ShowMessage(" " + QuotedText(tool->GetToolName()) +
                        " Is not exist in tool database!\nThis tool will be eliminate from "
                        "selected tool list");
            m_perf.m_listSelectedTools.Remove(tool);
            m_frame.ShowSelectedToolCount(m_perf.GetSelectedToolCount());
            continue;
        }
        {
            // The working copy shows the outline's warnings (BuildWorkingTools).
            const QuietNestingWarnings quiet;
            tool->CopyFrom(*source, true);
        }
        tool->SetColorIndex(GetNearestAciColor(source->GetToolColor()));
        tool->ResetHitCount();
        tool->ComputeDiameterMax();
    }
    if (m_perf.GetSelectedToolCount() == 0) {
        ShowMessage(kNoSelection);
        return false;
    }
    return true;
}

// Automatic tools cannot be told apart by colour. A template whose tool count
// gives no tools leaves the selection empty, and a generator must not run
// without tools.
bool GenerationDriver::BuildAutoTools() {
    if (m_perf.m_template.m_nDataRangeType == kClassifyByToolColor) {
        ShowMessage("Laser Tooling Mode cannot be used together with Data Range classification by "
                    "Tool Color !\nPlease choose another datarange type.");
        return false;
    }
    m_perf.CreateAutoTools();
    if (m_perf.GetSelectedToolCount() == 0) {
        ShowMessage(kNoSelection);
        return false;
    }
    return true;
}

// Punch tools are converted into the document unit here, on copies; the
// conversion keeps the unit flag, so a converted tool must never leave the
// working list. The automatic laser tools are made in the document unit.
// A custom tool's copies and conversion carry the analysis of its outline
// that the library tool holds (made at its import or read with it), so a
// generation analyses no drawing again. A tool whose drawing is too large
// or too complex to check, or too large once converted, stops the
// generation where that is found.
bool GenerationDriver::BuildWorkingTools() {
    m_perf.ClearWorkingTools();
    const bool punch = m_perf.m_template.m_nToolingMode == 1;
    const auto refused = [](const CToolDatabase& tool) {
        if (tool.NestingRefusal().empty()) return false;
        ShowMessage(tool.NestingRefusal());
        return true;
    };
    for (auto pos = m_perf.GetSelectedToolHeadPosition(); pos;) {
        const CToolDatabase* selected = m_perf.GetNextSelectedTool(pos);
        std::unique_ptr<CToolDatabase> copy;
        // Only the tool the generation uses shows the outline's warnings.
        std::optional<QuietNestingWarnings> quiet(std::in_place);
        if (punch) {
            CToolDatabase converted(*selected, true);
            if (refused(converted)) return false;
            ConvertToSystemUnit(converted, m_nSystemUnit);
            if (refused(converted)) return false;
            // Copied again with a rebuild, so that an arc's end points come
            // from its converted centre and radius.
            copy = std::make_unique<CToolDatabase>(converted, true);
        } else {
            copy = std::make_unique<CToolDatabase>(*selected, true);
        }
        if (refused(*copy)) return false;
        quiet.reset();
        copy->ComputeDiameterMax();
        copy->BuildPolygonsUnlessHeld();
        m_perf.AddWorkingTool(std::move(copy));
    }
    return true;
}

// Equal values are allowed.
void GenerationDriver::WarnClearanceBelowThickness() const {
    if (m_perf.m_template.m_fThickness > m_perf.m_template.m_fMinClearance)
        ShowMessage(" Warning! The Minimum Gap should not be smaller than the material thickness");
}

bool GenerationDriver::CalculateRegions() {
    const Clock::time_point start = Clock::now();
    const bool bOk = m_perf.CalculateRegions();
    m_perf.m_tsRegionTime = WholeSeconds(Clock::now() - start);
    return bOk;
}

// The region calculation may have reordered the working list, so the vector
// that hits index is built after it.
void GenerationDriver::RebuildWorkingVector() {
    m_perf.m_vecWorkingTools.clear();
    m_perf.m_vecWorkingTools.reserve(static_cast<size_t>(m_perf.GetWorkingToolCount()));
    m_perf.m_listHits.clear();
    for (auto pos = m_perf.GetWorkingToolHeadPosition(); pos;)
        m_perf.m_vecWorkingTools.push_back(m_perf.GetNextWorkingTool(pos));
}

// Random 2 lays the points of its grid row by row from the top of the sheet,
// each row from the left, and so do the rectangular and angled lattices while
// they are not turned; a turned lattice runs along its own rows, the circular
// and spiral patterns grow from the centre of the sheet, and Random 1 from a
// seed point in all directions.
bool GenerationDriver::LaidInReadingOrder(const CTemplateDatabase& t) {
    switch (t.m_nPatternType) {
    case 1: return t.m_nRectInclination % 360 == 0;
    case 2: return t.m_nAngleInclination % 360 == 0;
    case 3:
    case 4:
    case 5: return false;
    default: return true;
    }
}

void GenerationDriver::RunGenerator(const cv::Mat& matImage) {
    switch (m_perf.m_template.m_nPatternType) {
    case 1:
        m_perf.ClearRandomCaches();
        m_perf.GenerateRectangularPattern(matImage);
        break;
    case 2:
        m_perf.ClearRandomCaches();
        m_perf.GenerateAngledPattern(matImage);
        break;
    case 3:
        m_perf.ClearRandomCaches();
        m_perf.GenerateCircularPattern(matImage);
        break;
    case 4:
        m_perf.ClearRandomCaches();
        m_perf.GenerateSpiralPattern(matImage);
        break;
    case 5: {
        const bool bReuse = CanReuseRandom1Points();
        if (!bReuse) m_perf.ClearRandomCaches();
        m_perf.GenerateRandomPattern1(matImage, bReuse ? 1 : 0);
        break;
    }
    default:
        m_perf.ClearRandomCaches();
        m_perf.GenerateRandomPattern2(matImage);
        break;
    }
}

// Random 1 may keep the points of the previous run only when everything that
// placed them is unchanged, compared exactly with the snapshot of that run:
// the point spacing is the clearance plus the largest tool, so the largest
// tool must match too, or larger tools would overlap at the old spacing.
bool GenerationDriver::CanReuseRandom1Points() const {
    const CTemplateDatabase& t = m_perf.m_template;
    const SettingsSnapshot& s = m_view.m_snap;
    return t.m_bRandom1Reuse == 1 && t.m_nRandom1Candidates == s.m_nRandom1Candidates &&
           t.m_fSheetWidth == m_view.m_fSheetWidth && t.m_fSheetHeight == m_view.m_fSheetHeight &&
           t.m_fBorderTop == s.m_fBorderTop && t.m_fBorderBottom == s.m_fBorderBottom &&
           t.m_fBorderRight == s.m_fBorderRight && t.m_fBorderLeft == s.m_fBorderLeft &&
           t.m_nUnit == s.m_nUnit && t.m_fMinClearance == s.m_fMinClearance &&
           t.m_nMappingMode == s.m_nMappingMode && t.m_nToolOrder == s.m_nToolOrder &&
           t.m_fNonPunchPercent == static_cast<float>(s.m_fNonPunchPercent) &&
           t.m_nPatternType == s.m_nPatternType && m_perf.m_fMaxToolSize == s.m_fLargestTool;
}

void GenerationDriver::TellOutcome(const cv::Mat& matImage) const {
    if (m_perf.m_outcome.messageShown) return;
    if (m_perf.m_listHits.empty())
        ShowMessage(NoHitsText(matImage), MsgButtons::ok, MsgIcon::warning);
    else if (static_cast<int64_t>(m_perf.m_listHits.size()) > m_perf.m_nHitLimit)
        ShowMessage(HitLimitText(), MsgButtons::ok, MsgIcon::warning);
}

// Points were looked at and none chose a tool; or no point was: the largest
// tool, or the pitch, leaves none within the area the image is mapped into.
std::string GenerationDriver::NoHitsText(const cv::Mat& matImage) const {
    const CTemplateDatabase& t = m_perf.m_template;
    if (m_perf.m_outcome.candidates > 0) {
        const char* reason = t.m_nDataRangeType == kClassifyByToolColor
                                 ? "the colour under every point of it matches no tool colour within the colour "
                                   "tolerance"
                                 : "the grey value under every point of it lies outside the data ranges of the tools";
        return std::string("The pattern was laid out, but ") + reason + ".\nNo hits were made.";
    }
    const LatticeArea area = MapLatticeArea(t, matImage.cols, matImage.rows);
    const std::string within = "the pattern area within the sheet's borders (" + NumberText(area.aW) + " x " +
                               LengthText(area.aH) + ")";
    if (!(m_perf.m_fMaxToolSize <= std::min(area.aW, area.aH)))
        return "The pattern cannot be laid out: its largest tool (" + LengthText(m_perf.m_fMaxToolSize) +
               ") does not fit into " + within + ".\nNo hits were made.";
    return "The pattern cannot be laid out: its pitch (the minimum clearance plus the tool size, " +
           LengthText(m_perf.m_fPitch) + ") leaves no room for a hit in " + within + ".\nNo hits were made.";
}

// Only a pattern laid in the order of reading stops at a place that tells
// which part of the sheet has no hits. Hits lie in the sheet frame: origin at
// the sheet's centre, y upward.
std::string GenerationDriver::HitLimitText() const {
    const CTemplateDatabase& t = m_perf.m_template;
    const std::string reached = "The pattern reached the limit of " +
                                std::to_string(int64_t{m_perf.m_nHitLimit} + 1) + " hits and was cut short: ";
    if (!LaidInReadingOrder(t)) return reached + "parts of the sheet are left without hits.";
    const CRenderData& last = m_perf.m_listHits.back();
    return reached + "it stops at its last hit, " + LengthText(last.m_fX + t.m_fSheetWidth / 2) +
           " from the left and " + LengthText(t.m_fSheetHeight / 2 - last.m_fY) +
           " from the top of the sheet, and leaves the rest of the sheet without hits.";
}

std::string GenerationDriver::LengthText(float length) const {
    return NumberText(length) + (m_nSystemUnit == 1 ? " mm" : " inch");
}

// One row per working tool in list order. Nothing computes cluster
// recognition results, so rows for a cluster tool never arise.
void GenerationDriver::FillStatisticsRows() {
    m_view.m_arrToolPrint.clear();
    for (auto pos = m_perf.GetWorkingToolHeadPosition(); pos;) {
        const CToolDatabase* tool = m_perf.GetNextWorkingTool(pos);
        m_view.m_arrToolPrint.emplace_back(tool->GetToolType(), tool->GetToolName(),
                                           tool->GetStation(), tool->GetHitCount(),
                                           tool->GetArea(), tool->GetPerimeter());
    }
}

PatternRenderer GenerationDriver::Renderer() {
    return PatternRenderer(m_view, m_frame, m_perf.m_listHits, m_perf.m_vecWorkingTools);
}
