#pragma once
// One closed outline of a tool: a circle (centre and radius) or a chain of
// vertices whose segments are straight or circular. Coordinates are in the
// tool's length unit with y pointing up. Besides the stored shape it keeps the
// outline sampled into points (Rebuild) and the scaled and rotated copies that
// the drawing routines draw from (Scale, then Rotate).

#include <cstddef>
#include <cstdint>
#include <vector>

#include <opencv2/core/types.hpp>

#include "outlines/PointPoly.h"
#include "platform/core/Archive.h"
#include "platform/core/OwnedList.h"

class CMyPolygon : public CObject {
    VELMORA_DECLARE_SERIAL(CMyPolygon)

public:
    using PointPosition = OwnedList<CPointPoly>::Position;

    // An empty, open vertex outline.
    CMyPolygon() = default;
    // A closed circle; every caller passes 0 as the polygon flag.
    CMyPolygon(float centerX, float centerY, float radius, int32_t polygon);
    // Copies shape, flags, measures and sampled points, not the scaled and rotated values.
    CMyPolygon(const CMyPolygon& other);
    CMyPolygon& operator=(const CMyPolygon&) = delete;

    void Serialize(CArchive& ar) override;

    // Takes over `other`'s shape as the copy constructor does; `other` must not be this outline.
    void Assign(const CMyPolygon& other);

    void AddPoint(std::unique_ptr<CPointPoly> point) { m_PointList.AddTail(std::move(point)); }
    void AddPointHead(std::unique_ptr<CPointPoly> point) { m_PointList.AddHead(std::move(point)); }
    void DeleteAllPoints() { m_PointList.RemoveAll(); }
    PointPosition GetPointHeadPosition() const { return m_PointList.GetHeadPosition(); }
    CPointPoly* GetNextPoint(PointPosition& pos) const { return m_PointList.GetNext(pos); }
    int GetPointCount() const { return m_PointList.GetCount(); }

    // Bounds of the sampled points. No tool is larger than 10000 length units
    // (the largest size the tool dialogs take), and arcs are sampled in pieces
    // of about 0.1: one arc needs at most the pieces of the full circle of
    // that size (pi x 10000 / 0.1, rounded up), one outline twice that (it may
    // wind about the tool, as a star's does), a whole tool twice an outline.
    static constexpr size_t kMaxArcPieces = 314160;
    static constexpr size_t kMaxOutlinePoints = 2 * kMaxArcPieces;
    static constexpr size_t kMaxToolPoints = 2 * kMaxOutlinePoints;
    // The message of a drawing whose elements or outlines pass kMaxToolPoints.
    static constexpr const char* kShapeTooLargeMessage =
        "The DXF file holds a shape too large for a tool: it cannot be read!";
    // The tools of one file (a tool library, a project, a native pattern
    // file) together: their elements and their outlines, each counted as it
    // is sampled, and their records (SampleBudget). No real library comes
    // near it: a few hundred tools of up to 150 mm across, sampled every
    // 0.1 mm, make a few million points (about 4700 for the outline of a
    // 150 mm circle, counted once for the elements and once for the
    // outline), and most tools are circles, rectangles and polygons, which
    // make a few hundred points at most. The outlines of a file at the bound
    // hold 64 MB of points (8 bytes each); without it, 100 tools at
    // kMaxToolPoints, a file of 26 KB, made 1 GB of them. A file at the bound
    // holds at most about 600,000 records (a file of some 30 MB), which take
    // about a second and 100 MB to read whatever they are.
    static constexpr size_t kMaxFilePoints = 8000000;

    // Samples the outline into m_vecPoints and recomputes perimeter and area.
    // Reading an outline charges its points to the archive's SampleBudget
    // before it is sampled, and refuses it beyond a bound.
    void Rebuild();
    // The points that Rebuild has sampled in this process so far: tests and
    // benchmarks measure with it the work that reading a file makes.
    static uint64_t SampledPointTotal();
    // The number of points Rebuild gives, found without sampling.
    size_t SampleCount() const;
    // The pieces that an arc of `length` turning `sweep` degrees is cut into
    // (the points between them are sampled): length / 0.1 rounded up, or
    // more where that leaves pieces of more than 6 degrees, but none shorter
    // than 0.001; at most kMaxArcPieces; 0 for an arc of no finite length.
    static int ArcPieceCount(float length, float sweep);
    // Area of a vertex outline from its sampled points (shoelace formula).
    void ComputeArea();
    // How far the sampled points' edges may lie inside the arcs they stand
    // for: the largest sagitta of a piece of an arc; 0 for a circle and for
    // straight segments.
    double SamplingSagitta() const;
    // The points that the nesting analysis takes the outline by: the sampled
    // points, an arc whose sampled pieces' chords lie more than 0.0005 (half
    // the analysis' tolerance of a point on an edge) inside it sampled into
    // as many finer pieces as keep them within that (an arc of radius about
    // 0.4 to 2.5, in at most twice its sampled pieces), and along a straight
    // segment that stands for a part of an arc (CPointPoly::GetArcPieceSweep)
    // points as the arc would be sampled. Whether there are any such straight
    // segments; whether the analysis points are other than the sampled points.
    bool HasArcPieces() const;
    bool HasAnalysisPoints() const;
    std::vector<cv::Point2f> AnalysisPoints() const;
    // Drawing copies: Scale multiplies by the drawing scale, Rotate turns the
    // scaled values clockwise by `angle` degrees about the origin (y up).
    void Scale(float factor);
    void Rotate(float angle);

    // (x, y) turned clockwise by `angle` degrees about (cx, cy), y up.
    static cv::Point2f RotatePointAbout(float cx, float cy, float x, float y, float angle);
    // Direction from point 1 to point 2 measured with the y axis reversed.
    static float DirectionAngleYDown(float x1, float y1, float x2, float y2);
    static cv::Point2f PolarOffset(float angle, float distance);

    int32_t IsClosed() const { return m_bClosed; }
    void SetClosed(int32_t v) { m_bClosed = v; }
    int32_t IsPolygon() const { return m_bPolygon; }
    float GetCenterX() const { return m_fCenterX; }
    float GetCenterY() const { return m_fCenterY; }
    float GetScaledCenterX() const { return m_fScaledCenterX; }
    float GetScaledCenterY() const { return m_fScaledCenterY; }
    float GetRotatedCenterX() const { return m_fRotatedCenterX; }
    float GetRotatedCenterY() const { return m_fRotatedCenterY; }
    // A circle's centre as Rotate turned it, kept from an earlier turn to the same angle.
    void SetRotatedCenter(float x, float y) { m_fRotatedCenterX = x, m_fRotatedCenterY = y; }
    float GetRadius() const { return m_fRadius; }
    float GetScaledRadius() const { return m_fScaledRadius; }
    float GetPerimeter() const { return m_fPerimeter; }
    float GetArea() const { return m_fArea; }
    int32_t GetParentIndex() const { return m_nParentIndex; }
    void SetParentIndex(int32_t v) { m_nParentIndex = v; }
    int32_t GetNestingLevel() const { return m_nNestingLevel; }
    void SetNestingLevel(int32_t v) { m_nNestingLevel = v; }
    int32_t GetUnderTest() const { return m_bUnderTest; }
    void SetUnderTest(int32_t v) { m_bUnderTest = v; }

    std::vector<cv::Point2f> m_vecPoints;   // sampled outline (Rebuild); empty for a circle
    std::vector<cv::Point2f> m_vecScaled;   // m_vecPoints times the drawing scale (Scale)
    std::vector<cv::Point2f> m_vecRotated;  // m_vecScaled turned by the drawing angle (Rotate)
    std::vector<cv::Point> m_vecDrawPoints;  // raster points, filled by the drawing routines

private:
    void RebuildCircle();
    void RebuildVertexOutline();
    void AddSegment(const CPointPoly& from, const CPointPoly& to);
    void AddArcSegment(const CPointPoly& from, const CPointPoly& to);
    template <class Arc>
    void ForEachArc(Arc arc) const;

    OwnedList<CPointPoly> m_PointList;  // vertices in order; empty for a circle
    int32_t m_bClosed = 0;   // 1 = closed outline, 0 = open chain
    int32_t m_bPolygon = 1;  // 1 = vertex outline, 0 = circle
    float m_fCenterX = 0, m_fCenterY = 0;
    float m_fScaledCenterX = 0, m_fScaledCenterY = 0;
    float m_fRotatedCenterX = 0, m_fRotatedCenterY = 0;
    float m_fRadius = 0;
    float m_fScaledRadius = 0;
    float m_fPerimeter = 0;
    float m_fArea = 0;            // always >= 0
    int32_t m_nParentIndex = -1;  // position of the directly enclosing outline in the tool; -1 none
    int32_t m_nNestingLevel = 0;  // number of the tool's outlines that enclose this one
    int32_t m_bUnderTest = 0;     // 1 while the nesting checks test this outline
};
