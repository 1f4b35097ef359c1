#pragma once
// A custom tool drawn once into a picture of its own, at the scale and angle
// its outlines are turned to, and stamped at each hit: what a hit shows of a
// tool is its pixels, however many outlines make them. A drawing of
// thousands of points, painted outline by outline at every hit, took
// seconds for a screen of hits; its picture takes what its pixels do.
//
// A tool is stamped wherever that costs less than painting it: a painter
// takes time for each point and each outline, a stamp for each pixel of the
// picture. So a hit costs the lesser of the two, and a render of many hits
// costs about what its pixels do, whatever the tool.
//
// The picture is painted by the view mode's painter itself, so it holds
// what the painter draws; a hit gets it shifted by whole pixels, so that it
// lies within a pixel of where the painter would draw (the picture's place
// within a pixel is that of the hit it was made for). A hit at another
// angle gets the picture turned by the difference, each of its pixels taken
// from the pixel of the picture under its centre, within a pixel or two of
// the outlines turned and painted.

#include <cstddef>
#include <optional>

#include <opencv2/core.hpp>

#include "records/ToolDatabase.h"

class ToolStamp {
public:
    using Painter = void (CToolDatabase::*)(cv::Mat&, float, float, float, float, float, float, int, int) const;

    // What painting the tool's outlines, as they are turned, costs at one
    // hit, in painted points: the points of each outline and kOutlinePoints
    // for each outline (a circle has none of its own).
    static size_t PaintCost(const CToolDatabase& tool);
    static constexpr size_t kOutlinePoints = 16;
    // What stamping a pixel of a picture costs, in painted points; turning a
    // picture costs a few times that for each pixel of the turned one.
    static constexpr double kPixelCost = 1.0 / 16;
    // The largest picture made; a tool larger in pixels is painted.
    static constexpr double kMostPixels = 4e6;

    // The picture of a custom tool whose stamp costs less than painting it
    // (PaintCost against kPixelCost for each pixel of the picture), as
    // `painter` paints it, its outlines scaled and turned as they are, its
    // origin `phase` (0 to 1 each way) from a pixel's corner. None for other
    // tools, for a tool cheaper painted, and where the picture would be
    // larger than kMostPixels.
    static std::optional<ToolStamp> IfCheaper(const CToolDatabase& tool, Painter painter, cv::Point2f phase);

    // The angle of the hit the picture is made for (the tool's drawn angle then).
    float Angle() const { return m_angle; }
    size_t Pixels() const { return m_picture.total(); }
    // Whether a picture made at Angle() may be turned to `angle`: both
    // within 0 to 360, where turning the outlines is a turn.
    bool TurnsTo(float angle) const;
    // The picture turned to `angle`, as CToolDatabase::RotatePolygons turns
    // the outlines (clockwise with y up); none where it would be larger than
    // twice kMostPixels.
    std::optional<ToolStamp> Turned(float angle) const;

    // Draws the picture into `image` (3 or 4 channels, the fourth set to 0
    // as the painters leave it) with the tool's origin at `origin`.
    void Stamp(cv::Mat& image, cv::Point2f origin) const;

private:
    ToolStamp() = default;

    // Painted pixels have 0 in the fourth channel, others 255.
    cv::Mat m_picture;
    // Where the tool's origin lies in the picture: whole pixels and the phase.
    cv::Point m_corner;
    cv::Point2f m_phase;
    float m_angle = 0;
};
