#pragma once
// A custom tool drawn once into a picture of its own, at the scale and angle
// its outlines are turned to, and stamped at each hit: what a hit shows of a
// tool is its pixels, however many outlines make them. A drawing of
// thousands of holes below a pixel each, painted outline by outline at
// every hit, took seconds for a screen of hits; its picture takes what its
// pixels do.
//
// The picture is painted by the view mode's painter itself, so it holds
// what the painter draws; a hit gets it shifted by whole pixels, so that it
// lies within a pixel of where the painter would draw (the picture's place
// within a pixel is that of the hit it was made for). A hit at another
// angle gets the picture turned by the difference, each of its pixels taken
// from the pixel of the picture under its centre, within a pixel or two of
// the outlines turned and painted.

#include <cstddef>

#include <opencv2/core.hpp>

#include "records/ToolDatabase.h"

class ToolStamp {
public:
    using Painter = void (CToolDatabase::*)(cv::Mat&, float, float, float, float, float, float, int, int) const;

    // Whether the tool is better stamped than painted at each hit: a custom
    // tool whose outlines cost a painter more than kPaintedPoints points.
    static bool Worth(const CToolDatabase& tool);
    // An outline costs a painter as much as this many points besides its own.
    static constexpr size_t kOutlinePoints = 16;
    static constexpr size_t kPaintedPoints = 4096;
    // The largest picture made; a tool larger in pixels is painted.
    static constexpr double kMostPixels = 4e6;

    // The tool as `painter` paints it, its outlines scaled and turned as they
    // are, its origin `phase` (0 to 1 each way) from a pixel's corner. Empty
    // when the picture would be larger than kMostPixels.
    ToolStamp(const CToolDatabase& tool, Painter painter, cv::Point2f phase);

    bool Empty() const { return m_picture.empty(); }
    // The angle of the hit the picture is made for (the tool's drawn angle then).
    float Angle() const { return m_angle; }
    // Whether a picture made at Angle() may be turned to `angle`: both
    // within 0 to 360, where turning the outlines is a turn.
    bool TurnsTo(float angle) const;
    // The picture turned to `angle`, as CToolDatabase::RotatePolygons turns
    // the outlines (clockwise with y up).
    ToolStamp Turned(float angle) const;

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
