#pragma once
// A custom tool drawn once into a picture of its own, at the scale and angle
// its outlines are turned to, and stamped at each hit: what a hit shows of a
// tool is its pixels, however many outlines make them. A drawing of
// thousands of points, painted outline by outline at every hit, took
// seconds for a screen of hits; its picture takes what its pixels do.
//
// The picture is painted as the view mode paints the tool (PaintOutlinesOnce)
// at the hit it is made for, the painters' very pixels moved by whole
// pixels; a hit whose outlines' bounds land on the same pixels (SidesAt)
// gets it moved back by whole pixels, so that it lies within a pixel of
// where the painter would draw, its bounds on the painter's very pixels.
// A picture may be turned to another angle,
// made for a hit's place within a pixel: each of its pixels takes the
// painted pixel whose place, turned, the painter would put in it (a
// polygon's pixel shows the place at its centre, a circle's the place half
// a pixel left and down of it), and each painted pixel whose colour that
// leaves nowhere near where it turns to is put there as well, so that no
// painted pixel is lost (a picture of one pixel turned by 45 degrees still
// shows one).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "pattern/OnceRaster.h"
#include "records/ToolDatabase.h"

class ToolStamp {
public:
    // The painters of CToolDatabase, one for each view mode.
    using Painter = void (CToolDatabase::*)(cv::Mat&, float, float, float, float, float, float, int, int) const;

    // The largest picture made where no other bound is given, in pixels; a
    // tool larger is painted.
    static constexpr double kMostPixels = 4e6;

    // The size of the picture of the tool's outlines as they are scaled and
    // turned; none where it would be larger than `most` pixels or holds no
    // number. With `window`, the picture holds only the pixels of the tool
    // within it, a box of pixels from the pixel of the tool's origin (the
    // part of a large tool that may lie on the image at its hits).
    static std::optional<cv::Size> PictureSize(const CToolDatabase& tool, double most = kMostPixels,
                                               const std::optional<cv::Rect>& window = std::nullopt);
    // The box of the pixels the painters may put the tool's outlines on as
    // they are scaled and turned, from the pixel of its origin (the
    // picture's box before it is cut to the painted pixels); none where it
    // holds no number or lies beyond the pixel range.
    static std::optional<cv::Rect> Box(const CToolDatabase& tool);
    // The part of the picture's box `box` within `window` (a pixel of the
    // window where none of it lies in it); `box` itself without a window.
    static cv::Rect Cut(const cv::Rect& box, const std::optional<cv::Rect>& window);
    // The picture of the tool's outlines as they are scaled and turned,
    // painted in `style` with the tool's origin at `origin`: stamped there,
    // it gives the painters' very pixels (the picture holds them moved by
    // whole pixels); none where PictureSize is none. With `window`, the
    // pixels within it, its lines cut at its edges as the painters cut them
    // at the image's.
    // With `farthest`, the pixel of the hit farthest right and down of
    // those it is stamped at: the painters cut a place left of or above
    // the image toward its edge, and so a place that lies so at the hit the
    // picture is made for but on the image at another is rounded as there
    // (a large tool at hits stacked on one another).
    // With `nearest`, the pixel of the hit farthest left and up, the
    // picture is shared by hits at every place within the pixel: a place
    // that may lie left of (above) the image at one of them, where the
    // painters cut it toward the edge and elsewhere round it down, is put
    // on the pixel right of (below) its own from the hit's whole pixel,
    // within a pixel of the painters' at each.
    static std::optional<ToolStamp> Make(const CToolDatabase& tool, const CToolDatabase::PaintStyle& style,
                                         cv::Point2f origin, double most = kMostPixels,
                                         const std::optional<cv::Rect>& window = std::nullopt,
                                         std::optional<cv::Point> farthest = std::nullopt,
                                         std::optional<cv::Point> nearest = std::nullopt);

    // The one colour every outline of the tool is painted in, in `style`;
    // none where they are painted in more.
    static std::optional<cv::Scalar> OneColour(const CToolDatabase& tool, const CToolDatabase::PaintStyle& style);

    // What stamping a picture of `size` costs at a hit, and turning it, in
    // nanoseconds, besides writing its pixels (about a nanosecond each).
    static double StampCost(cv::Size size);
    static double TurnCost(cv::Size size);
    // What a picture of `size` costs besides painting it: its memory, its
    // pixels set out, looked at and cut to those painted, and keeping it.
    static double MakeCost(cv::Size size);

    // The angle of the hit the picture is made for (the tool's drawn angle then).
    float Angle() const { return m_angle; }
    size_t Pixels() const { return m_picture.total(); }
    // Whether a picture made at Angle() may be turned to `angle`: both
    // within 0 to 360, where turning the outlines is a turn.
    bool TurnsTo(float angle) const;
    // The picture turned to `angle`, as CToolDatabase::RotatePolygons turns
    // the outlines (clockwise with y up), for a hit whose origin lies
    // `phase` from a pixel's corner; none where it would be larger than
    // twice kMostPixels.
    std::optional<ToolStamp> Turned(float angle, cv::Point2f phase) const;

    // Writes the picture's painted pixels onto those of `raster` not
    // written yet, the tool's origin at `origin`. Stamped again at the
    // pixel it was last stamped at on `raster`, before that forgets what
    // is written (hits stacked on one another whose places share a
    // picture), it writes nothing and is passed by. With `inset`, the
    // pixels within that many of the raster's edges are not written.
    void Stamp(OnceRaster& raster, cv::Point2f origin, int inset = 0) const;
    // Whether the picture stamped with the tool's origin at `origin` lies
    // wholly on an image of `size`: the painters then cut nothing of the
    // tool's lines at the image's edges.
    bool Inside(cv::Point2f origin, cv::Size size) const;

    // Where the painters put the bounds of the tool's outlines as they are
    // scaled and turned, as far as it changes with the place of its origin:
    // each outline's left, right, top and bottom (y down) as a polygon's
    // corner, or with `everyCorner` each of its corners, each circle's
    // centre, each place once; with `outermost`, of the outlines that lie
    // within no other only; none where there are more than `most` places
    // one way (a polygon's corners and circles' centres together).
    struct Sides {
        std::vector<float> x, y, circleX, circleY;
        // Where, as the origin moves right (down) within its pixel, each
        // place's pixel steps from `low` to `high` (`at`), in order: a hit's
        // places land as the steps its part of a pixel passes say, but those
        // whose step lies within a float's rounding of it, which are summed
        // as the painters sum them.
        struct Step {
            double at;
            float place;
            bool circle;
            int low, high;
            bool operator<(const Step& other) const { return at < other.at; }
        };
        std::vector<Step> stepsX, stepsY;
        // The least place each way, as the painters sum it, and the largest size of one.
        double leastX = 0, leastY = 0, largest = 0;
        size_t Size() const { return x.size() + y.size() + circleX.size() + circleY.size(); }
    };
    static Sides SidesOf(const CToolDatabase& tool, bool everyCorner = false, bool outermost = false,
                         size_t most = SIZE_MAX);
    // The pixels the painters put those places on with the tool's origin
    // at `origin`, from the pixel of the origin, as one number, worked out
    // as the painters work them (CToolDatabase::PolygonPixels and
    // CirclePixels): two hits of one number get the very pixels of each
    // outline's bounds, of an upright rectangle and of a circle, and a
    // picture of each other's within a pixel elsewhere.
    // Worked out from the steps a hit's part of a pixel passes (away from
    // the image's left and top edges), else place by place.
    static uint64_t SidesAt(const Sides& sides, cv::Point2f origin);
    // What SidesAt costs at a hit, in nanoseconds.
    static double SidesCost(const Sides& sides);

private:
    ToolStamp() = default;
    // Cuts the picture to the box of its painted pixels and notes them in
    // m_bits and m_bCircles: those `painted` wrote, where given (circles
    // among them where `circles`), else those its fourth channel marks.
    void CutToPainted(const OnceRaster* painted = nullptr, bool circles = true);

    // The fourth channel: 255 where nothing is painted, kCircleMark where a
    // circle painted the pixel, 0 where a polygon did.
    cv::Mat m_picture;
    // The painted pixels of each row, m_rowWords words a row.
    std::vector<uint64_t> m_bits;
    size_t m_rowWords = 0;
    // The runs of words holding painted pixels, first word and count, of
    // each row: those from m_rowRuns[row] to m_rowRuns[row + 1].
    std::vector<std::pair<uint32_t, uint32_t>> m_runs;
    std::vector<uint32_t> m_rowRuns;
    // Whether a circle painted any of its pixels.
    bool m_bCircles = false;
    // The colour of every painted pixel of a large picture of a tool whose
    // outlines are all painted in one colour: stamped without reading its
    // pixels, which lie beyond the caches' reach.
    std::optional<cv::Scalar> m_colour;
    // Whether the picture holds only the part of the tool within a window
    // (ToolStamp::Make), its lines cut at the window's edges.
    bool m_cut = false;
    // Where the tool's origin lies in the picture: whole pixels and the phase.
    cv::Point m_corner;
    cv::Point2f m_phase;
    float m_angle = 0;
    // Where it was stamped last: the raster's writing then and the place.
    mutable uint64_t m_lastWriting = 0;
    mutable cv::Point m_lastPlace;
};
