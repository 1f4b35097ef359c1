#include "PatternRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "pattern/LargeRasters.h"
#include "pattern/OnceOutlines.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"
#include "platform/core/TruncatedInt.h"

namespace {

const cv::Scalar kBackgroundGrey(245, 245, 245, 0);

const char kMaterialMissing[] =
    "The Material is not in the database!\nThe first material on the Material Database will be used!";

cv::Scalar MaterialColor(uint32_t color) {
    return cv::Scalar((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, 0);
}

// What turning a point of a tool's outlines costs, in nanoseconds, and
// turning it from its distance and direction (TurnStarts).
constexpr double kTurnPointCost = 40;
constexpr double kTurnStartCost = 25;
// The time a render may spend more on drawing a custom tool nearer painting
// than a cheaper way would (ChooseWays), in nanoseconds: 30 ms.
constexpr double kAccuracyCost = 30e6;
// What a print or saved picture may spend more on painting a custom tool at
// each hit, the painters' very pixels, than on stamping it: 250 ms.
constexpr double kPictureAccuracyCost = 250e6;
// What a render may spend more on painting a custom tool at each hit than on
// stamping it where its outlines show the other colour within a pixel or
// two of one another (ColourDetailsBelowAPixel) at turned hits: 250 ms.
constexpr double kColourDetailCost = 250e6;
// The most looks at the raster (OnceRaster::Looks) painting the hits of a
// tool larger than the pictures kept may hold takes rather than stamping
// them (some 0.12 s, measured here), and the most painting one of them may
// cost as estimated (PaintOutlinesOnceCost, nanoseconds).
constexpr double kCutPaintLooks = 40e6;
constexpr double kCutPaintHitCost = 10e6;
// The pixels along the image's edges a hit stamped from the one picture of
// a tool takes as painted at the hit; the picture's are stamped from a
// pixel within them.
constexpr int kEdgeBand = 2;

// The step of angle `step` (degrees) and the part of a pixel each way, of
// `parts` to a pixel (at most 8), of a hit's place.
uint64_t StepKey(float angle, cv::Point2f origin, double step, int parts) {
    const auto part = [parts](float at) {
        return static_cast<uint64_t>(std::clamp(static_cast<int>((at - std::floor(at)) * parts), 0, parts - 1));
    };
    const auto index = static_cast<uint64_t>(static_cast<int64_t>(std::floor(angle / step)));
    return index << 6 | part(origin.x) << 3 | part(origin.y);
}

// The part of a pixel each way a hit's place lies in, of `parts` to a
// pixel (at most 8): pictures of hits at one angle told apart by it put
// every corner within a pixel of where the painters put it, however many
// outlines the tool has.
uint64_t PhaseKey(cv::Point2f origin, int parts) { return StepKey(0, origin, 360, parts); }

// A key of `key` and `more`.
uint64_t Mixed(uint64_t key, uint64_t more) { return key * 0x100000001B3ull ^ more; }

// Whether the outlines, as they are scaled and turned, show the other colour
// than the one about them within a pixel or two: a hole or island (an
// outline within another) less than 3 pixels across, or whose box lies
// within 2 pixels of the box of an outline holding it. Its colours are
// then where its outlines' corners land on pixels, so a picture made for
// another angle or place within a pixel may show one where painting shows
// the other. The boxes of holes and islands are weighed against those of
// the outlines one level out for tools of up to 512 outlines.
bool ColourDetailsBelowAPixel(const CToolDatabase& tool) {
    constexpr double kSmallest = 3, kNearest = 2;
    constexpr size_t kMostPaired = 512;
    struct Box {
        double left, right, low, high;
        int level;
    };
    std::vector<Box> boxes;
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        Box box{INFINITY, -INFINITY, INFINITY, -INFINITY, outline->GetNestingLevel()};
        if (outline->IsPolygon()) {
            for (const cv::Point2f& p : outline->m_vecRotated) {
                box.left = std::min(box.left, double{p.x}), box.right = std::max(box.right, double{p.x});
                box.low = std::min(box.low, double{p.y}), box.high = std::max(box.high, double{p.y});
            }
        } else {
            const double r = std::fabs(double{outline->GetScaledRadius()});
            box = {outline->GetRotatedCenterX() - r, outline->GetRotatedCenterX() + r,
                   outline->GetRotatedCenterY() - r, outline->GetRotatedCenterY() + r, box.level};
        }
        if (!(box.left <= box.right && box.low <= box.high)) continue;
        if (box.level >= 1 && (box.right - box.left < kSmallest || box.high - box.low < kSmallest)) return true;
        boxes.push_back(box);
    }
    if (boxes.size() > kMostPaired) return false;
    for (const Box& inner : boxes) {
        if (inner.level < 1) continue;
        for (const Box& outer : boxes) {
            if (outer.level != inner.level - 1 || outer.left > inner.left || outer.right < inner.right ||
                outer.low > inner.low || outer.high < inner.high)
                continue;
            const double gap = std::min({inner.left - outer.left, outer.right - inner.right, inner.low - outer.low,
                                         outer.high - inner.high});
            if (gap < kNearest) return true;
        }
    }
    return false;
}

// Turns the tool's outlines to a hit's angle where they stand at another;
// written so that a NaN angle counts as a change.
void TurnToHit(CToolDatabase& tool, float angle) {
    if (angle == tool.GetDrawnAngle()) return;
    tool.SetDrawnAngle(angle);
    tool.RotatePolygons(angle);
}

// Turns the tool's outlines to the angle the pictures of the step of
// angle `step` holding `angle` are painted at: that of the first hit of the
// step met. Each step's turned points are kept (up to `most` points
// together) and set back where its pictures of other places are painted,
// so that the outlines are turned once a step, not once a picture.
void TurnToStep(CToolDatabase& tool, float angle, double step,
                std::unordered_map<int64_t, std::pair<float, std::vector<cv::Point2f>>>& turns, size_t& kept,
                size_t most) {
    const auto [at, fresh] = turns.try_emplace(static_cast<int64_t>(std::floor(angle / step)));
    auto& [turnedTo, points] = at->second;
    if (fresh) turnedTo = angle;
    if (tool.GetDrawnAngle() == turnedTo) return;
    if (!points.empty()) {
        tool.SetTurnedPoints(turnedTo, points);
        return;
    }
    TurnToHit(tool, turnedTo);
    std::vector<cv::Point2f> turned = tool.TurnedPoints();
    if (kept + turned.size() > most) return;
    kept += turned.size();
    points = std::move(turned);
}

// One trace line per closed outline, paired with the outline element at the
// same position (0 where the tool has fewer elements than outlines).
void AppendOutlineLines(std::string& text, const CToolDatabase& tool) {
    auto geoPos = tool.GetGeoHeadPosition();
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        const CBasicGeo* geo = geoPos ? tool.GetNextGeo(geoPos) : nullptr;
        text += "GeoX = " + FormatFixed(geo ? geo->GetCenterX() : 0.0f);
        text += ", X =" + FormatFixed(outline->GetCenterX());
        text += ", Xzoom =" + FormatFixed(outline->GetScaledCenterX());
        text += ", Xrot =" + FormatFixed(outline->GetRotatedCenterX());
        text += ", GeoY=" + FormatFixed(geo ? geo->GetCenterY() : 0.0f);
        text += ", Y =" + FormatFixed(outline->GetCenterY());
        text += ", Yzoom =" + FormatFixed(outline->GetScaledCenterY());
        text += ", Yrot =" + FormatFixed(outline->GetRotatedCenterY());
        text += ", Radius =" + FormatFixed(outline->GetRadius());
        text += ", RadiusZoom =" + FormatFixed(outline->GetScaledRadius());
        text += "\n";
    }
}

// Whether the trace file holds `text` as WriteTraceFile writes it, each
// line feed after a carriage return.
bool TraceFileHolds(const std::string& fileName, const std::string& text) {
    const std::filesystem::path path = data_folder::File(fileName);
    const auto lineFeeds = static_cast<std::uintmax_t>(std::count(text.begin(), text.end(), '\n'));
    const std::uintmax_t size = text.size() + lineFeeds;
    std::error_code error;
    if (std::filesystem::file_size(path, error) != size || error) return false;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes) || bytes.size() != size) return false;
    size_t at = 0;
    for (const char c : text) {
        if (c == '\n' && bytes[at++] != '\r') return false;
        if (bytes[at++] != static_cast<uint8_t>(c)) return false;
    }
    return true;
}

// The screen or print raster at `size`, filled with `color`. A raster of
// that size that nothing else shares is filled where it is: a new one costs
// several times more than filling it (the system hands its memory out page
// by page as it is first written).
void FillRaster(cv::Mat& raster, cv::Size size, const cv::Scalar& color) {
    const bool reusable = raster.size() == size && raster.type() == CV_8UC4 && raster.isContinuous() &&
                          raster.u != nullptr && raster.u->refcount == 1 && raster.data == raster.datastart;
    if (!reusable) {
        raster.release();
        raster.allocator = LargeRasterAllocator();
        raster.create(size, CV_8UC4);
    }
    raster.setTo(color);
}

}  // namespace

PatternRenderer::PatternRenderer(PatternViewState& view, PatternFrame& frame,
                                 const std::vector<CRenderData>& hits,
                                 const std::vector<CToolDatabase*>& workingTools)
    : m_view(view), m_frame(frame), m_hits(hits), m_tools(workingTools) {}

void PatternRenderer::ScaleWorkingTools(float scale) const {
    for (CToolDatabase* tool : m_tools) {
        tool->SetDrawnAngle(tool->GetAngle());
        tool->ScalePolygons(scale);
        tool->RotatePolygons(tool->GetAngle());
    }
}

void PatternRenderer::GenerateRasterImage(float fZoom, int clientWidth, int clientHeight) {
    m_frame.SetGenerateCaption("Pattern Rendering");
    m_view.m_rcRasterClip = ClipToClient(clientWidth, clientHeight);
    const ClientRect& clip = m_view.m_rcRasterClip;
    const bool bVisible = clip.Width() != 0 && clip.Height() != 0;
    const cv::Size size = bVisible ? cv::Size(clip.Width(), clip.Height()) : cv::Size(1, 1);
    FillRaster(m_view.m_matRaster, size, BackgroundColor());
    WriteRasterTrace("PopulateRasterData");
    if (!m_hits.empty() && bVisible) DrawVisibleHits(fZoom);
    m_frame.SetGenerateCaption("Generate");
}

void PatternRenderer::WriteRasterTrace(const std::string& phase) const {
    std::string text = "Currently is in = " + phase + "\n";
    text += "Current Zoom Factor dpi * ZoomScaleRaster = " + FormatFixed(m_view.m_fDpiFactor) +
            " * " + FormatFixed(m_view.m_fZoomPattern) + " = " +
            FormatFixed(m_view.m_fDpiFactor * m_view.m_fZoomPattern) + "\n\n";
    text += "Now we compare after and before zooming\n";
    // The working vector holds the working list's tools in list order.
    for (const CToolDatabase* tool : m_tools) AppendOutlineLines(text, *tool);
    // A trace that cannot be written is skipped: it must not stop the render.
    // Renders at one zoom give the same text, and the file is written again
    // only when it does not hold it already: rewriting costs far more.
    if (!TraceFileHolds(phase + ".txt", text)) WriteTraceFile(phase + ".txt", text);
}

void PatternRenderer::RenderPatternToSize(int nWidth, int nHeight) {
    // Pixels per length unit, from the height alone.
    const float scale = static_cast<float>(nHeight) / m_view.m_fSheetHeight;
    m_frame.SetProgressRange(0, 300);
    m_frame.SetProgressPos(0);
    m_frame.SetProgressPos(25);
    m_frame.SetProgressPos(80);
    m_frame.SetProgressPos(110);
    m_view.m_matExportRaster = cv::Mat(nHeight, nWidth, CV_8UC3, BackgroundColor());
    m_frame.SetProgressPos(150);
    if (!m_hits.empty()) {
        ScaleWorkingTools(scale);
        DrawEveryHit(m_view.m_matExportRaster, 1.0f, scale);
    }
    m_frame.SetProgressPos(220);
    ScaleToScreen();
    // The view's next paint sets the control back to 0.
    m_frame.SetProgressPos(270);
}

void PatternRenderer::RenderPatternForPrint(float fScale) {
    const int width = PixelCoordinate(m_view.m_fSheetWidth * m_view.m_fDpiFactor * fScale);
    const int height = PixelCoordinate(m_view.m_fSheetHeight * m_view.m_fDpiFactor * fScale);
    FillRaster(m_view.m_matPrintRaster, cv::Size(width, height), BackgroundColor());
    if (!m_hits.empty()) {
        ScaleWorkingTools(fScale * m_view.m_fDpiFactor);
        DrawEveryHit(m_view.m_matPrintRaster, m_view.m_fDpiFactor, fScale);
    }
    ScaleToScreen();
}

PatternRenderer::Painter PatternRenderer::PainterOfViewMode() const {
    switch (m_view.m_nPatternViewMode) {
    case 2: return &CToolDatabase::DrawBlackOutlined;
    case 3: return &CToolDatabase::DrawNormalSolid;
    case 4: return &CToolDatabase::DrawBlackSolid;
    case 5: return &CToolDatabase::DrawMaterialSolid;
    default: return &CToolDatabase::DrawNormalOutlined;
    }
}

// View mode 5 shows the material of the snapshot, found by exact name; when
// the list lacks it, the first material stands in. Without any material the
// background stays grey.
cv::Scalar PatternRenderer::BackgroundColor() {
    if (m_view.m_nPatternViewMode != 5) return kBackgroundGrey;
    const PatternFrame::MaterialPosition head = m_frame.GetMaterialHeadPosition();
    if (!head) return kBackgroundGrey;
    for (auto pos = head; pos;) {
        const CMaterialDatabase* material = m_frame.GetNextMaterial(pos);
        if (material->m_strName == m_view.m_snap.m_strMaterialName)
            return MaterialColor(material->m_clrMaterial);
    }
    if (!m_view.m_bMaterialMessageShown) {
        m_view.m_bMaterialMessageShown = true;
        ShowMessage(kMaterialMissing);
    }
    auto first = head;
    return MaterialColor(m_frame.GetNextMaterial(first)->m_clrMaterial);
}

// Horizontally the raster spans origin x .. origin x + width, cut to 0..client
// width; vertically the same.
ClientRect PatternRenderer::ClipToClient(int clientWidth, int clientHeight) const {
    const cv::Point& origin = m_view.m_ptPatternOrigin;
    const cv::Size& raster = m_view.m_sizeRaster;
    ClientRect clip;
    clip.left = std::clamp(origin.x, 0, clientWidth);
    clip.right = std::clamp(origin.x + raster.width, 0, clientWidth);
    clip.top = std::clamp(origin.y, 0, clientHeight);
    clip.bottom = std::clamp(origin.y + raster.height, 0, clientHeight);
    return clip;
}

// Only hits whose centre lies in the clip (edges included) are drawn, even
// where another hit's outline would reach into it.
void PatternRenderer::DrawVisibleHits(float fZoom) {
    const ClientRect& clip = m_view.m_rcRasterClip;
    // The full-raster pixel on the top-left pixel of m_matRaster.
    const int offsetX = std::max(0, -m_view.m_ptPatternOrigin.x);
    const int offsetY = std::max(0, -m_view.m_ptPatternOrigin.y);
    const double f = static_cast<double>(m_view.m_fDpiFactor) * fZoom;
    const double halfWidth = static_cast<double>(m_view.m_fSheetWidth) / 2;
    const double halfHeight = static_cast<double>(m_view.m_fSheetHeight) / 2;
    std::vector<const CRenderData*> visible;
    for (const CRenderData& hit : m_hits) {
        const double px = (halfWidth + hit.m_fX) * f;
        const double py = (halfHeight - hit.m_fY) * f;
        const bool bInside = offsetX <= px && px <= offsetX + clip.Width() && offsetY <= py &&
                             py <= offsetY + clip.Height();
        if (bInside) visible.push_back(&hit);
    }
    DrawHits(m_view.m_matRaster, visible, m_view.m_fDpiFactor, fZoom, offsetX, offsetY, kAccuracyCost);
}

void PatternRenderer::DrawEveryHit(cv::Mat& image, float scale, float zoom) {
    std::vector<const CRenderData*> every;
    every.reserve(m_hits.size());
    for (const CRenderData& hit : m_hits) every.push_back(&hit);
    DrawHits(image, every, scale, zoom, 0, 0, kPictureAccuracyCost);
}

// Hits whose tool index lies outside the working tools have nothing to be
// drawn with. Custom tools' hits between two of other tools are drawn from
// the last to the first onto the pixels not written yet.
void PatternRenderer::DrawHits(cv::Mat& image, const std::vector<const CRenderData*>& hits, float scale, float zoom,
                               int offsetX, int offsetY, double accuracy) {
    std::vector<Placed> placed;
    placed.reserve(hits.size());
    for (const CRenderData* hit : hits) {
        if (hit->m_nToolIndex < 0 || static_cast<size_t>(hit->m_nToolIndex) >= m_tools.size()) continue;
        placed.push_back({hit, CToolDatabase::PaintOrigin(m_view.m_fSheetWidth, m_view.m_fSheetHeight, scale, zoom,
                                                          hit->m_fX, hit->m_fY, offsetX, offsetY)});
    }
    std::vector<std::optional<CustomWay>> ways = ChooseWays(placed, image.size(), accuracy);
    const Painter painter = PainterOfViewMode();
    std::optional<OnceRaster> raster;
    std::vector<size_t> run;
    const auto drawRun = [&] {
        // The hits of a run of one tool painted in one colour write the
        // pixels any of them covers whatever their order: where its
        // picture waits for a second hit to draw, the hit nearest the
        // image's middle is drawn first.
        const int tool = run.empty() ? -1 : placed[run[0]].hit->m_nToolIndex;
        const CustomWay* first = run.empty() ? nullptr : &*ways[static_cast<size_t>(tool)];
        if (first && first->deferred &&
            std::all_of(run.begin(), run.end(), [&](size_t i) { return placed[i].hit->m_nToolIndex == tool; })) {
            // The middle of the tool's box from its origin, and the image's.
            const cv::Point2f middle = cv::Point2f(static_cast<float>(image.cols), static_cast<float>(image.rows)) / 2 -
                                       (first->box ? (cv::Point2f(first->box->tl()) + cv::Point2f(first->box->br())) / 2
                                                   : cv::Point2f());
            const auto distance = [&](size_t i) { return cv::norm(placed[i].origin - middle); };
            const auto nearest =
                std::min_element(run.begin(), run.end(), [&](size_t a, size_t b) { return distance(a) < distance(b); });
            // Painted first only where the image lies within the hull of
            // the tool there, which it may then cover; else the picture is
            // made at once.
            const cv::Point2f origin = placed[*nearest].origin;
            const auto within = [&](float x, float y) {
                return !first->hull.empty() && cv::pointPolygonTest(first->hull, cv::Point2f(x, y) - origin, false) > 0;
            };
            const auto w = static_cast<float>(image.cols), h = static_cast<float>(image.rows);
            if (within(0, 0) && within(w, 0) && within(0, h) && within(w, h))
                std::swap(*nearest, run.back());
            else
                ways[static_cast<size_t>(tool)]->firstPainted = true;
        }
        for (auto i = run.rbegin(); i != run.rend() && !raster->AllWritten(); ++i)
            DrawOnce(*raster, placed[*i], *ways[static_cast<size_t>(placed[*i].hit->m_nToolIndex)]);
        if (!run.empty()) raster->Forget();
        run.clear();
    };
    for (size_t i = 0; i < placed.size(); ++i) {
        const CRenderData& hit = *placed[i].hit;
        if (ways[static_cast<size_t>(hit.m_nToolIndex)]) {
            if (!raster) raster.emplace(image);
            run.push_back(i);
            continue;
        }
        drawRun();
        CToolDatabase* tool = m_tools[static_cast<size_t>(hit.m_nToolIndex)];
        TurnToHit(*tool, hit.m_fAngle);
        (tool->*painter)(image, m_view.m_fSheetWidth, m_view.m_fSheetHeight, scale, zoom, hit.m_fX, hit.m_fY,
                         offsetX, offsetY);
    }
    drawRun();
}

// Each custom tool is painted at each hit, which gives each hit's pixels
// as they are, unless that costs `accuracy` more than stamping it
// (kAccuracyCost on the screen, kPictureAccuracyCost for a print or saved
// picture). A
// stamp costs making its pictures, its rows at each hit and at most each
// pixel of the image twice, however many hits lie on one another. At the
// angle of the tool's first hit, where its outlines are turned and its
// first picture made, a picture is made for each way its outlines' bounds
// fall on pixels at the hits there (counted), each hit within a pixel of
// painting. The pictures of the other angles are made likewise at each
// angle (Angles::exact) unless that costs kAccuracyCost more than making
// them by steps of angle and place (Angles::steps, counted), also within a
// pixel of painting, which are painted unless that costs kAccuracyCost
// more than turning the first picture to each (Angles::turned), which
// costs what its pixels do whatever the tool, but keeps only details of a
// pixel or more within two pixels of where painting puts them.
std::vector<std::optional<PatternRenderer::CustomWay>> PatternRenderer::ChooseWays(std::vector<Placed>& placed,
                                                                                   cv::Size size,
                                                                                   double accuracy) const {
    struct Count {
        const Placed* first = nullptr;
        double hits = 0;
        std::unordered_set<float> angles;
        // The box of the pixels of the hits' places.
        double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    };
    std::vector<Count> counts(m_tools.size());
    for (const Placed& p : placed) {
        const size_t index = static_cast<size_t>(p.hit->m_nToolIndex);
        if (m_tools[index]->GetToolType() != CToolDatabase::toolCustom) continue;
        Count& count = counts[index];
        if (!count.first) count.first = &p;
        count.hits += 1;
        count.angles.insert(p.hit->m_fAngle);
        const double x = std::floor(static_cast<double>(p.origin.x)), y = std::floor(static_cast<double>(p.origin.y));
        count.left = std::min(count.left, x), count.right = std::max(count.right, x);
        count.top = std::min(count.top, y), count.bottom = std::max(count.bottom, y);
    }
    std::vector<std::optional<CustomWay>> ways(m_tools.size());
    const double imagePixels = static_cast<double>(size.area());
    for (size_t index = 0; index < m_tools.size(); ++index) {
        const Count& count = counts[index];
        if (!count.first) continue;
        CToolDatabase& tool = *m_tools[index];
        CustomWay& way = ways[index].emplace();
        way.style = tool.ViewModeStyle(m_view.m_nPatternViewMode);
        way.mostPixels = std::clamp(2 * static_cast<size_t>(size.area()), kMostTurnedPixels, kMostKeptPixels);
        const float firstAngle = count.first->hit->m_fAngle;
        TurnToHit(tool, firstAngle);
        if (count.angles.size() > 1) way.starts = TurnStartsOf(tool);
        // The points, and how far the outlines reach from the origin (pixels;
        // squared till all are seen).
        double points = 0, reach = 0;
        for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
            const CMyPolygon* outline = tool.GetNextPolygon(pos);
            points += static_cast<double>(outline->m_vecRotated.size());
            for (const cv::Point2f& p : outline->m_vecRotated)
                reach = std::max(reach, double{p.x} * p.x + double{p.y} * p.y);
            if (!outline->IsPolygon()) {
                const double centre = std::hypot(double{outline->GetRotatedCenterX()}, double{outline->GetRotatedCenterY()});
                reach = std::max(reach, std::pow(centre + std::fabs(double{outline->GetScaledRadius()}), 2));
            }
        }
        reach = std::sqrt(reach);
        way.reach = reach;
        way.firstAngle = firstAngle;
        way.box = ToolStamp::Box(tool);
        // Hits at one angle take pictures of the part of the tool that may
        // lie on the image at one of them (with two pixels to spare: the
        // painters' cutting at the image's edges), which a large tool's
        // pictures are cut to; such a picture is kept alone where the
        // pictures kept would hold no other, up to kMostKeptPixels. (Hits
        // at many angles may take pictures turned from another.)
        const double spare = 2, most = kLargestPixelCoordinate / 4;
        bool alone = false;
        if (count.angles.size() == 1 && count.left >= -most && count.right <= most && count.top >= -most &&
            count.bottom <= most) {
            way.farthest = cv::Point(static_cast<int>(count.right), static_cast<int>(count.bottom));
            way.window = cv::Rect(static_cast<int>(-count.right - spare), static_cast<int>(-count.bottom - spare),
                                  static_cast<int>(count.right - count.left + size.width + 2 * spare),
                                  static_cast<int>(count.bottom - count.top + size.height + 2 * spare));
            if (way.box) {
                const auto cut = static_cast<size_t>(ToolStamp::Cut(*way.box, way.window).area());
                if (2 * (cut + kPicturePixels) > way.mostPixels) {
                    alone = true;
                    way.mostPixels = std::max(way.mostPixels, std::min(cut + kPicturePixels, kMostKeptPixels));
                }
            }
        }
        // A picture as large as the pictures kept may hold.
        const double mostPicturePixels = static_cast<double>(way.mostPixels - kPicturePixels);
        if (!way.box) continue;
        const cv::Rect cut = ToolStamp::Cut(*way.box, way.window);
        if (!(static_cast<double>(cut.width) * cut.height <= mostPicturePixels)) continue;
        const std::optional<cv::Size> picture = cut.size();
        // Within a step no corner moves more than a quarter of a pixel.
        way.angleStep =
            std::isfinite(reach) ? std::min(360.0, 0.25 / std::max(reach, 1e-3) * 180 / std::numbers::pi) : 360;
        const double angles = static_cast<double>(count.angles.size());
        const double making = PaintOutlinesOnceCost(tool, way.style.solid, *picture) + ToolStamp::MakeCost(*picture);
        // Hits at other angles turn each point as the tool's own turn does.
        const double paintingAHit =
            PaintOutlinesOnceCost(tool, way.style.solid, size) + (angles > 1 ? kTurnStartCost * points : 0);
        const double painting = count.hits * paintingAHit;
        if (painting <= accuracy) continue;
        // Stamped, hits whose picture would reach past the image's edge are
        // painted; the hits at the first one's angle take a picture for each
        // way the bounds of the tool's outlines fall on pixels, and the others
        // one for each step or way at their angle.
        // Where the tool's colours lie within a pixel or two of one another
        // they change with where each corner lands on pixels: its pictures
        // are told apart by every corner's pixels, and it is painted at
        // each hit unless that costs kColourDetailCost more.
        way.everyCorner = way.style.solid && way.style.odd != way.style.even && ColourDetailsBelowAPixel(tool);
        way.sides = ToolStamp::SidesOf(tool, way.everyCorner);
        way.outer = ToolStamp::SidesOf(tool, true, true, kMostOuterPlaces);
        const double sideLooks = ToolStamp::SidesCost(way.sides);
        double edgeHits = 0, firstAngleHits = 0;
        std::unordered_set<uint64_t> firstKeys, phases, steps, halves;
        const bool countKeys = sideLooks * count.hits <= kAccuracyCost;
        for (Placed& p : placed) {
            if (static_cast<size_t>(p.hit->m_nToolIndex) != index) continue;
            edgeHits += p.origin.x < picture->width || p.origin.y < picture->height ||
                                p.origin.x + static_cast<float>(picture->width) > static_cast<float>(size.width) ||
                                p.origin.y + static_cast<float>(picture->height) > static_cast<float>(size.height)
                            ? 1
                            : 0;
            if (p.hit->m_fAngle == firstAngle) {
                firstAngleHits += 1;
                if (countKeys) firstKeys.insert(p.key = ToolStamp::SidesAt(way.sides, p.origin));
            } else {
                steps.insert(StepKey(p.hit->m_fAngle, p.origin, way.angleStep, 4));
                halves.insert(StepKey(p.hit->m_fAngle, p.origin, way.angleStep, 2));
            }
        }
        // Pictures told apart by where the outlines' bounds land on pixels
        // (each bound on the painters' very pixel) unless that costs
        // kAccuracyCost more than by the hit's place within the pixel.
        const double boundPictures = countKeys ? static_cast<double>(firstKeys.size()) : firstAngleHits;
        // The places within the pixel counted only where they may cost less.
        if (boundPictures * making + count.hits * sideLooks > kAccuracyCost) {
            for (const Placed& p : placed) {
                if (static_cast<size_t>(p.hit->m_nToolIndex) == index && p.hit->m_fAngle == firstAngle)
                    phases.insert(Mixed(PhaseKey(p.origin, 8), ToolStamp::SidesAt(way.outer, p.origin)));
            }
        }
        double phasePictures = static_cast<double>(phases.size());
        // Those of a large tool by a quarter, a half or a whole pixel where
        // those of the finer part cost kAccuracyCost more.
        if (phasePictures * making > kAccuracyCost) {
            std::unordered_set<uint64_t> coarser[3];
            for (const Placed& p : placed) {
                if (static_cast<size_t>(p.hit->m_nToolIndex) != index || p.hit->m_fAngle != firstAngle) continue;
                const uint64_t outer = ToolStamp::SidesAt(way.outer, p.origin);
                for (int k = 0; k < 3; ++k) coarser[k].insert(Mixed(PhaseKey(p.origin, 4 >> k), outer));
            }
            const auto whole = static_cast<double>(coarser[2].size());
            for (int k = 0; k < 3 && phasePictures * making > whole * making + kAccuracyCost; ++k) {
                way.phaseParts = 4 >> k;
                phasePictures = static_cast<double>(coarser[k].size());
            }
        }
        way.byBounds = boundPictures * making + count.hits * sideLooks <= phasePictures * making + kAccuracyCost;
        // Where the pictures kept hold one such picture alone, it is made for
        // all hits, each corner within a pixel of where painting puts it: the
        // pictures of hits at other places within the pixel would be made
        // again and again.
        if (alone) {
            way.nearest = cv::Point(static_cast<int>(count.left), static_cast<int>(count.top));
            way.byBounds = false;
            way.phaseParts = 1;
            way.outer = {};
            phasePictures = 1;
        }
        const double firstAnglePictures = way.byBounds ? boundPictures : phasePictures;
        const double otherHits = count.hits - firstAngleHits, stepPictures = static_cast<double>(steps.size());
        // Hits at the edge are painted where that costs at most kAccuracyCost.
        way.paintEdges = edgeHits * paintingAHit <= kAccuracyCost;
        const double stamping = count.hits * (ToolStamp::StampCost(*picture) + (way.byBounds ? sideLooks : 0)) +
                                std::min(count.hits * picture->area(), 2 * imagePixels) +
                                firstAnglePictures * making + (way.paintEdges ? edgeHits * paintingAHit : 0);
        const double turning = kTurnPointCost * points;
        const double exact = stamping + (angles - 1) * turning +
                             std::min(otherHits, (angles - 1) * firstAnglePictures) * (making + turning);
        const double stepped = stamping + stepPictures * (making + turning);
        const double turned = stamping + static_cast<double>(halves.size()) * ToolStamp::TurnCost(*picture);
        // Pictures made at another angle or place show a tool's colours
        // within a pixel or two of one another where that place puts them
        // (those told apart by every corner at one angle give the painters'
        // very pixels): such a tool is painted, each colour where painting
        // puts it, at up to kColourDetailCost more. A turned picture shows
        // the colours the first hit's picture shows: such a tool is painted
        // at each step of angle and place instead, at up to
        // kColourDetailCost more.
        // Pictures told apart by every corner at the one angle of all hits
        // give the painters' very pixels: painting buys nothing then.
        const bool paintersPixels = way.everyCorner && way.byBounds && otherHits == 0 && way.paintEdges;
        const bool placedColours = way.everyCorner && (otherHits > 0 || !way.byBounds);
        const double allowed = paintersPixels ? 0
                               : placedColours ? std::max(accuracy, kColourDetailCost)
                                               : accuracy;
        const double turnedOrNot = way.everyCorner && stepped <= turned + kColourDetailCost ? INFINITY : turned;
        if (painting <= std::min({exact, stepped, turnedOrNot}) + allowed) continue;
        way.angles = exact <= std::min(stepped, turnedOrNot) + kAccuracyCost ? Angles::exact
                     : stepped <= turnedOrNot + kAccuracyCost               ? Angles::steps
                                                                             : Angles::turned;
        way.mostPicturePixels = mostPicturePixels;
        way.madeKey = PlaceKey(way, count.first->origin);
        way.paintingAHit = paintingAHit;
        // Pictures told apart by the hit's place show a tool whose colours
        // lie within a pixel of one another with each corner within a
        // pixel, not each colour: the hits that would show most of theirs
        // are painted at up to `accuracy` more.
        if (way.everyCorner && !way.byBounds) way.shownBudget = accuracy;
        // The one picture for all hits of a tool painted in one colour,
        // upright, is made only where a hit is left to draw once the one
        // nearest the image's middle (DrawHits) is painted: a tool filled
        // or dense (a comb or a zigzag of lines closer than a pixel) writes
        // every pixel of the image there, and the others are passed by.
        // Turned, such lines leave pixels between them, which the others
        // write: the picture is made at once.
        way.hitsLeft = count.hits;
        way.paintWhileCheap = alone && paintingAHit <= kCutPaintHitCost;
        way.edgeBand = alone;
        if (alone && !way.paintEdges && std::fmod(firstAngle, 90.0f) == 0 && ToolStamp::OneColour(tool, way.style)) {
            way.deferred = true;
            std::vector<cv::Point2f> corners;
            for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
                const CMyPolygon* outline = tool.GetNextPolygon(pos);
                if (!outline->IsPolygon()) continue;
                for (const cv::Point2f& p : outline->m_vecRotated) corners.emplace_back(p.x, -p.y);
            }
            if (corners.size() >= 3) cv::convexHull(corners, way.hull);
        } else if (way.paintWhileCheap) {
            way.makeLater = true;
        } else {
            way.made = ToolStamp::Make(tool, way.style, count.first->origin, mostPicturePixels, way.window,
                                       way.farthest, way.nearest);
        }
        if (!way.byBounds || !countKeys) {
            for (Placed& p : placed) {
                if (static_cast<size_t>(p.hit->m_nToolIndex) == index && p.hit->m_fAngle == firstAngle)
                    p.key = PlaceKey(way, p.origin);
            }
        }
    }
    return ways;
}

uint64_t PatternRenderer::PlaceKey(const CustomWay& way, cv::Point2f origin) {
    return way.byBounds ? ToolStamp::SidesAt(way.sides, origin)
                        : Mixed(PhaseKey(origin, way.phaseParts), ToolStamp::SidesAt(way.outer, origin));
}

// A hit whose pixels on the image are all written already (hits stacked
// on one another, each pixel under hundreds) is passed by, its picture not
// made nor its outlines painted.
void PatternRenderer::DrawOnce(OnceRaster& raster, const Placed& placed, CustomWay& way) const {
    const CRenderData& hit = *placed.hit;
    way.hitsLeft -= 1;
    // The pixels the outlines may reach: their box at the first hit's
    // angle, at any other as far as they reach, a pixel to spare for the
    // painters' rounding.
    const double reach = std::ceil(way.reach) + 2;
    if (std::isfinite(hit.m_fAngle) && reach < kLargestPixelCoordinate &&
        std::fabs(placed.origin.x) < kLargestPixelCoordinate &&
        std::fabs(placed.origin.y) < kLargestPixelCoordinate) {
        const auto x = static_cast<int>(std::floor(placed.origin.x)), y = static_cast<int>(std::floor(placed.origin.y));
        const int r = static_cast<int>(reach);
        const cv::Rect box =
            hit.m_fAngle == way.firstAngle && way.box ? *way.box : cv::Rect(-r, -r, 2 * r + 1, 2 * r + 1);
        if (raster.BlockWritten(y + box.y, y + box.y + box.height - 1, x + box.x, x + box.x + box.width - 1)) return;
    }
    // Painted while painting the hits left to draw, at what the last one
    // painted cost, stays within kCutPaintLooks.
    if (way.paintWhileCheap &&
        static_cast<double>(way.paintedLooks) + static_cast<double>(way.lastLooks) * (way.hitsLeft + 1) > kCutPaintLooks)
        way.paintWhileCheap = false;
    if (way.paintWhileCheap) {
        CToolDatabase& tool = *m_tools[static_cast<size_t>(hit.m_nToolIndex)];
        TurnToHit(tool, way.firstAngle);
        const uint64_t looks = raster.Looks();
        PaintOutlinesOnce(tool, way.style, placed.origin, raster);
        way.lastLooks = raster.Looks() - looks;
        way.paintedLooks += way.lastLooks;
        way.firstPainted = true;
        return;
    }
    if ((way.deferred && way.firstPainted) || way.makeLater) {
        CToolDatabase& tool = *m_tools[static_cast<size_t>(hit.m_nToolIndex)];
        TurnToHit(tool, way.firstAngle);
        way.made = ToolStamp::Make(tool, way.style, placed.origin, way.mostPicturePixels, way.window, way.farthest,
                                   way.nearest);
        way.madeKey = placed.key;
        way.deferred = way.makeLater = false;
    }
    way.firstPainted = true;
    // A picture told apart by the hit's place within the pixel may lose a
    // band of colour narrower than a pixel that painting the hit shows: a
    // hit that would show most of it (the last of hits stacked on one
    // another) is painted while that stays within shownBudget.
    if (way.shownBudget >= way.paintingAHit && hit.m_fAngle == way.firstAngle && way.box &&
        std::fabs(placed.origin.x) < kLargestPixelCoordinate && std::fabs(placed.origin.y) < kLargestPixelCoordinate) {
        const auto x = static_cast<int>(std::floor(placed.origin.x)), y = static_cast<int>(std::floor(placed.origin.y));
        const cv::Rect box = cv::Rect(x + way.box->x, y + way.box->y, way.box->width, way.box->height) &
                             cv::Rect(0, 0, raster.Width(), raster.Height());
        if (2 * raster.Unwritten(box.y, box.y + box.height - 1, box.x, box.x + box.width - 1) >= box.area()) {
            way.shownBudget -= way.paintingAHit;
            CToolDatabase& tool = *m_tools[static_cast<size_t>(hit.m_nToolIndex)];
            TurnToHit(tool, way.firstAngle);
            PaintOutlinesOnce(tool, way.style, placed.origin, raster);
            return;
        }
    }
    if (way.made) {
        const ToolStamp* stamp =
            StampAt(*m_tools[static_cast<size_t>(hit.m_nToolIndex)], placed, way);
        if (stamp && (!way.paintEdges || stamp->Inside(placed.origin, cv::Size(raster.Width(), raster.Height())))) {
            if (!way.edgeBand) {
                stamp->Stamp(raster, placed.origin);
                return;
            }
            // The one picture puts each corner within a pixel of the hit's:
            // where a line runs along the image's side, or ends by it, that
            // pixel may move it off the image or onto it; and it holds a
            // filled tool's spans and edges whole where the painters cut
            // them at the image's edges. So the pixels by the edges are the
            // hit's own (filled: the spans crossing the bands' rows and
            // columns, from the tool's edges), and the picture's lie a pixel
            // or more within them, each within a pixel of one of the hit's,
            // which lie on the image.
            stamp->Stamp(raster, placed.origin, kEdgeBand - 1);
            CToolDatabase& tool = *m_tools[static_cast<size_t>(hit.m_nToolIndex)];
            TurnToHit(tool, way.firstAngle);
            if (!way.edgeLines) way.edgeLines.emplace(tool);
            PaintOutlinesNearEdges(tool, way.style, placed.origin, raster, kEdgeBand, &*way.edgeLines);
            return;
        }
    }
    CToolDatabase& tool = *m_tools[static_cast<size_t>(hit.m_nToolIndex)];
    if (hit.m_fAngle >= 0 && hit.m_fAngle <= 360) {
        PaintOutlinesOnce(tool, way.style, placed.origin, raster, 0, hit.m_fAngle, &way.starts);
        return;
    }
    TurnToHit(tool, hit.m_fAngle);
    PaintOutlinesOnce(tool, way.style, placed.origin, raster);
}

// A hit gets the picture made for where its outlines' bounds fall on
// pixels at its angle, or for its step of angle and place, made at the
// first hit drawn that has none (painted, or the first picture turned) and
// kept for the others. Making a picture costs about what its pixels do, a
// few stamps: so when the pictures kept would pass `mostPixels` (hits each
// at its own angle, at a large scale) they are let go, and the render still
// costs about what its pixels do. None where the tool is to be painted: a
// picture too large to make, an angle that turning the outlines does not
// turn them by.
const ToolStamp* PatternRenderer::StampAt(CToolDatabase& tool, const Placed& placed, CustomWay& way) {
    const float angle = placed.hit->m_fAngle;
    const cv::Point2f origin = placed.origin;
    const ToolStamp& made = *way.made;
    const auto keep = [&way](std::unordered_map<uint64_t, ToolStamp>& kept, uint64_t key, ToolStamp&& stamp) {
        const size_t pixels = stamp.Pixels() + kPicturePixels;
        if (way.turnedPixels + pixels > way.mostPixels) {
            way.turned.clear();
            way.atMadeAngle.clear();
            way.turnedPixels = 0;
        }
        way.turnedPixels += pixels;
        return &kept.emplace(key, std::move(stamp)).first->second;
    };
    if (angle == made.Angle()) {
        const uint64_t place = placed.key;
        if (place == way.madeKey) return &made;
        const auto kept = way.atMadeAngle.find(place);
        if (kept != way.atMadeAngle.end()) return &kept->second;
        TurnToHit(tool, made.Angle());
        std::optional<ToolStamp> stamp =
            ToolStamp::Make(tool, way.style, origin, way.mostPicturePixels, way.window, way.farthest, way.nearest);
        return stamp ? keep(way.atMadeAngle, place, std::move(*stamp)) : nullptr;
    }
    if (!made.TurnsTo(angle)) return nullptr;
    uint64_t key = 0;
    if (way.angles == Angles::exact && !way.byBounds) {
        key = Mixed(PhaseKey(origin, way.phaseParts), std::bit_cast<uint32_t>(angle));
    } else if (way.angles == Angles::exact) {
        auto sides = way.sidesAt.find(angle);
        if (sides == way.sidesAt.end()) {
            TurnToHit(tool, angle);
            sides = way.sidesAt.emplace(angle, ToolStamp::SidesOf(tool, way.everyCorner)).first;
        }
        key = Mixed(ToolStamp::SidesAt(sides->second, origin), std::bit_cast<uint32_t>(angle));
    } else {
        key = StepKey(angle, origin, way.angleStep, way.angles == Angles::turned ? 2 : 4);
    }
    const auto kept = way.turned.find(key);
    if (kept != way.turned.end()) return &kept->second;
    std::optional<ToolStamp> stamp;
    if (way.angles == Angles::turned) {
        // Turned for the middle of the step of angle and of the half of a
        // pixel each way, so that no hit of the step lies farther from it
        // than half the step and a quarter of a pixel.
        const auto middle = [](float at) {
            return static_cast<float>((std::clamp(std::floor((at - std::floor(at)) * 2.0), 0.0, 1.0) + 0.5) / 2);
        };
        const double step = way.angleStep;
        const auto turnTo = static_cast<float>(std::clamp((std::floor(angle / step) + 0.5) * step, 0.0, 360.0));
        stamp = made.Turned(turnTo, cv::Point2f(middle(origin.x), middle(origin.y)));
    } else {
        if (way.angles == Angles::steps)
            TurnToStep(tool, angle, way.angleStep, way.stepTurns, way.stepTurnPoints, kMostStepTurnPoints);
        else
            TurnToHit(tool, angle);
        stamp = ToolStamp::Make(tool, way.style, origin, way.mostPicturePixels, way.window);
    }
    return stamp ? keep(way.turned, key, std::move(*stamp)) : nullptr;
}

void PatternRenderer::ScaleToScreen() const {
    ScaleWorkingTools(m_view.m_fZoomPattern * m_view.m_fDpiFactor);
}
