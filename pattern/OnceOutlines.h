#pragma once
// A tool's closed outlines painted onto a OnceRaster: the pixels of each
// outline are those CToolDatabase's painters draw (cv::circle, cv::polylines
// and cv::fillPoly, each with 8-connected lines and no subpixels), and
// each pixel takes the colour of the last outline that covers it, as
// painting them one over another leaves it. The outlines are taken from
// the last to the first, so that each pixel is written once and an outline
// whose rows are all written costs a look at them.

#include <cstdint>
#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "pattern/OnceRaster.h"
#include "records/ToolDatabase.h"

// Paints the outlines as they are scaled and turned, the tool's origin at
// `origin`, onto the pixels of `raster` not written yet; with
// `circleMark`, the pixels of circles take it in a fourth channel. With
// `angle` (0 to 360), the outlines are painted turned to it from their
// scaled points, each turned as CToolDatabase::RotatePolygons turns it,
// but left as they are.
// The tool's scaled points and circles' centres, outline by outline, as the
// tool's own turn (CMyPolygon::RotatePointAbout) starts from them: their
// distance and direction from the origin. Made once for many turns, they
// spare each its square root and arc tangent.
struct TurnStarts {
    std::vector<float> distance, direction;
};
TurnStarts TurnStartsOf(const CToolDatabase& tool);

// CBasicGeo::PolarOffset's very result in a fraction of its time: the
// sine and cosine worked out by their series, and the library's taken only
// where the product by the distance lies too near the middle between two
// floats to tell which it rounds to.
cv::Point2f SettledPolarOffset(float angle, float distance);

// `starts`, where given, are TurnStartsOf the tool as it is scaled. Each
// pixel the painters would put at column x, row y is put at x - shift.x,
// y - shift.y: a picture of a hit's very pixels, whatever its place.
// Places are rounded as the painters round them on an image whose top left
// pixel is `edge` (the raster's own by default): down at or right of
// (below) it, toward it left of (above) it, where the painters cut the sums
// toward zero; so a picture made at one hit may take the rounding of
// another, farther right and down. With `lifted`, a place whose distance
// from the origin (y down) is less than lifted.x across (lifted.y down) is
// put on the pixel right of (below) its own from the origin's whole pixel:
// the pixel of a picture shared by hits at every place within the pixel,
// where the place may lie left of (above) the image at one of them
// (ToolStamp::Make).
void PaintOutlinesOnce(const CToolDatabase& tool, const CToolDatabase::PaintStyle& style, cv::Point2f origin,
                       OnceRaster& raster, uint8_t circleMark = 0, std::optional<float> angle = std::nullopt,
                       const TurnStarts* starts = nullptr, cv::Point shift = cv::Point(),
                       cv::Point edge = cv::Point(), std::optional<cv::Point> lifted = std::nullopt);

// The pixels of the outlines that the painters put within `band` pixels of
// the raster's edges, the tool's origin at `origin`, painted as
// PaintOutlinesOnce paints them: a picture of the tool shared by hits at
// other places within the pixel puts each corner within a pixel of the
// hit's, which at the raster's edges may move a line off it or onto it,
// and these are the hit's own there. Outlined (style.solid false), a
// circle reaching there is drawn whole. Filled, only the pixels within the
// band are written: those of cv::fillPoly's spans on the band's rows and
// columns, worked out from the edges crossing them (not the rows between),
// and of its edges' lines as it draws them, cut at the raster's edges; and
// a disk's rows there.
// With `lines`, an EdgeLines of the tool as it stands (its m_vecRotated),
// only the lines and circles whose place lies near the open pixels by the
// edges are looked at (filled, the outlines whose bounds come near them);
// the pixels are the same.
class EdgeLines;
void PaintOutlinesNearEdges(const CToolDatabase& tool, const CToolDatabase::PaintStyle& style, cv::Point2f origin,
                            OnceRaster& raster, int band, const EdgeLines* lines = nullptr);

// The lines of a tool's outlines as they stand (m_vecRotated) and its
// circles, with their bounds in the tool's frame (x right, y down from the
// origin) and those of each run of them: for the hits of one picture,
// PaintOutlinesNearEdges takes only those whose bounds come near the
// pixels left to write by the image's edges, not all of a tool's lines
// (20,000 for a comb) at every hit. Made once for the tool at one angle;
// it holds the outlines' points, not the tool.
class EdgeLines {
public:
    explicit EdgeLines(const CToolDatabase& tool);

    // An outline's or circle's line, in the order PaintOutlinesNearEdges
    // draws them: the outlines from the last to the first, each outline's
    // lines from the one that closes it (last point to first) on.
    struct Item {
        bool odd;  // its nesting level
        bool circle;
        cv::Point2f a, b;  // the ends (m_vecRotated, y up); a circle's centre and, in b.x, its scaled radius
    };
    const std::vector<Item>& Items() const { return m_items; }
    // Each outline's or circle's items, the first and how many, in the
    // order of the items; a polygon's points are its items' ends b.
    struct Outline {
        uint32_t first, count;
    };
    const std::vector<Outline>& Outlines() const { return m_outlines; }
    // Whether an outline's items at a hit with its origin at `origin` may
    // put pixels in `box` (pixels), or the fill between them: all that do,
    // and some near.
    bool OutlineNear(size_t outline, cv::Point2f origin, const cv::Rect& box) const;

    // Bounds in the tool's frame (y down).
    struct Bounds {
        double left, top, right, bottom;
    };
    // Items are bounded in runs of kRun one after another (from item 0).
    static constexpr size_t kRun = 32;
    // The bounds of the items from `first` to before `last`, within one run.
    Bounds BoundsOf(size_t first, size_t last) const;
    // How far a pixel of a place may lie from the place plus the origin at
    // a hit with its origin at `origin`, on pixels within `within` of the
    // origin: two, and the float's rounding of the sum; none where the
    // origin is not a number.
    std::optional<double> Slack(cv::Point2f origin, double within) const;

    // Appends to `found` the items (their indices, in order, each once)
    // whose pixels at a hit with its origin at `origin` may meet `box`
    // (pixels): all that do, and some near.
    void Near(cv::Point2f origin, const cv::Rect& box, std::vector<uint32_t>& found) const;

private:
    std::vector<Item> m_items;
    // Each item's bounds, and those of each run: a box is looked for in
    // the runs first.
    std::vector<Bounds> m_bounds, m_runs;
    std::vector<Outline> m_outlines;
    std::vector<Bounds> m_outlineBounds;
    double m_reach = 0;  // the farthest bound from the origin
    // The bounds near a box at a hit, as far as a pixel may lie from its
    // place plus the origin.
    std::optional<Bounds> NearBox(cv::Point2f origin, const cv::Rect& box) const;
};

// What PaintOutlinesOnce costs at most, in nanoseconds, onto an image of
// `size` (its rows and pixels bound what is drawn of a large outline): a
// share for each outline and each of its points, each row it spans, each
// pixel of its edges and, filled, each crossing of a row by an edge, the
// sorting of its edges as they enter the rows (for an outline larger than
// a few thousand words of 64 pixels: a smaller one is filled by the parity
// of its crossings, unsorted) and each 64 pixels of its area.
double PaintOutlinesOnceCost(const CToolDatabase& tool, bool solid, cv::Size size);
