#pragma once
// A tool preview drawn into a picture of its own pixels, on black: the
// strokes of the canvas's pen (lines with square ends, circles, arcs and
// ellipses) antialiased as a painter draws them, each pixel covered by the
// part of the stroke that lies on it, and strokes over one another adding
// up towards the pen's colour as a translucent pen's do.
//
// Drawing costs what the pixels can show, not what the drawing holds: a
// pixel that a stroke has covered whole is done and not drawn again, and
// the parts of a stroke that lie in blocks of such pixels are passed over a
// block, or a region of blocks, at a time, so that thousands of strokes on
// one another cost little more than the first few. Where the done pixels
// fill no block (a thin band that thousands of long strokes run along), a
// stroke is first checked whole along the rows, columns or diagonals of
// pixels that it crosses the fewest of, a few operations a line, and passed
// over when the pixels it covers are done; otherwise each line of pixels
// across it is passed over at once when the pixels it covers there are. A pixel that strokes have
// touched many times without changing it (each covering too little of it to
// add to its colour) is done as well.

#include <cstdint>
#include <vector>

#include <opencv2/core/mat.hpp>

#include "outlines/PreviewCanvas.h"

class PreviewRaster : public PreviewCanvas {
public:
    PreviewRaster(int width, int height);

    void SetPen(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, float width) override;
    void TranslateTransform(float dx, float dy) override;
    void RotateTransform(float degrees) override;
    void DrawLine(float x1, float y1, float x2, float y2) override;
    void DrawEllipse(float x, float y, float width, float height) override;
    void DrawArc(int x, int y, int width, int height, float startAngle, float sweepAngle) override;

    // The picture, 8-bit blue-green-red, in the last pen's colour.
    cv::Mat Picture() const;
    // The pixels looked at, and the blocks, rows and columns checked so far:
    // tests measure the work of drawing with it.
    uint64_t Work() const { return m_work; }

private:
    struct Point {
        double x, y;
    };
    // An arc of a circle in the picture: from the direction `from`, turned
    // by `sweep` radians (positive clockwise on the screen).
    struct Arc {
        Point center;
        double radius;
        double from;
        double sweep;
    };

    Point Transformed(double x, double y) const;
    void StrokeCurve(double cx, double cy, double rx, double ry, double start, double sweep, bool squareEnds);
    void CoverSegment(Point a, Point b, bool squareStart, bool squareEnd);
    void CoverArc(const Arc& arc);
    bool FullBlocks(int firstColumn, int lastColumn, int firstRow, int lastRow, bool regions);
    bool SegmentDone(Point a, Point b, double reach, int mostLines);
    bool LinesDone(Point a, Point u, double length, double reach, int family, int kLow, int kHigh);
    template <typename Visit>
    void VisitOpen(bool alongRows, int line, int from, int to, Visit&& visit);
    void Cover(int column, int row, double coverage);
    void Blend();
    void BlendPixel(int index, double coverage);
    void MarkDone(int index);

    int m_width;
    int m_height;
    int m_blockColumns;
    // 0 to 255: how far each pixel has come towards the pen's colour.
    std::vector<uint8_t> m_level;
    // Whether each pixel is done: covered whole, or touched kMostIdleTouches
    // times without a change; how often it was touched so.
    std::vector<uint8_t> m_done;
    std::vector<uint8_t> m_idleTouches;
    // The done pixels as bits, a row's columns in its words (m_rowWords of
    // them), a column's rows in its words (m_columnWords), and the rows of
    // each diagonal (x - y, from 1 - height) and anti-diagonal (x + y) in
    // as many words as a column's.
    int m_rowWords = 0;
    int m_columnWords = 0;
    std::vector<uint64_t> m_doneInRow;
    std::vector<uint64_t> m_doneInColumn;
    std::vector<uint64_t> m_doneInDiagonal;
    std::vector<uint64_t> m_doneInAntidiagonal;
    // The pixels of each 8 x 8 block covered whole, and in the
    // picture; the full blocks of each region of 4 x 4 blocks, and its blocks.
    std::vector<uint8_t> m_fullInBlock;
    std::vector<uint8_t> m_blockPixels;
    int m_regionColumns = 0;
    std::vector<uint8_t> m_fullInRegion;
    std::vector<uint8_t> m_regionBlocks;
    // The stroke being drawn: its coverage of each pixel and the pixels it covers.
    std::vector<float> m_coverage;
    std::vector<int> m_covered;
    std::vector<int> m_openLines;  // the lines of a segment's middle not yet done
    bool m_blendAtOnce = false;  // a stroke of one segment
    std::vector<Point> m_curve;

    uint8_t m_red = 0, m_green = 0, m_blue = 0;
    double m_alpha = 1;
    uint8_t m_fullLevel = 255;  // a pixel covered whole once, by the pen set before drawing
    double m_halfWidth = 0.5;
    // Screen point = (m[0] x + m[1] y + m[2], m[3] x + m[4] y + m[5]); a
    // turn only, never a stretch. Its angle, radians clockwise on the screen.
    double m_transform[6] = {1, 0, 0, 0, 1, 0};
    double m_turn = 0;
    uint64_t m_work = 0;
};
