#pragma once
// One element of a tool outline: a line, a full circle or an arc, in the
// tool's length unit with y pointing up. Angles are degrees counter-clockwise
// from the positive x axis, expected within 0..360.

#include <cstdint>

#include <opencv2/core/types.hpp>

#include "platform/core/Archive.h"

class CBasicGeo : public CObject {
    VELMORA_DECLARE_SERIAL(CBasicGeo)

public:
    enum GeoType : int32_t { geoLine = 1, geoCircle = 2, geoArc = 3 };

    CBasicGeo() = default;
    // For an arc the given start and end points are replaced by the ones that
    // its centre, radius and angles give.
    CBasicGeo(int32_t type, float startX, float startY, float endX, float endY, float centerX,
              float centerY, float radius, float startAngle, float endAngle, int32_t direction);

    void Serialize(CArchive& ar) override;

    // Arc only: start and end point from centre, radius and the two angles.
    void ComputeArcEndPoints();
    // The degrees an arc turns from its start angle to its end angle in its
    // own direction: counter-clockwise, equal angles a whole turn of 360;
    // clockwise, equal angles none.
    float Sweep() const;
    // An arc that turns a whole circle (Sweep 360 or more): the circle it draws.
    bool IsWholeTurn() const { return m_nGeoType == geoArc && Sweep() >= 360; }
    // Tangent of a quarter of the arc's sweep; negative for a clockwise arc.
    float GetBulge() const;
    // Makes this element the arc from (x1, y1) to (x2, y2) with bulge b, or
    // the line between them when the arc is flat (ArcOfBulge).
    void ArcFromBulge(float x1, float y1, float x2, float y2, double bulge, double extent = 0);

    // The arc from (x1, y1) to (x2, y2) with bulge b, in double precision:
    // its centre and radius, the direction of its start from the centre and
    // its sweep (degrees, negative for a clockwise arc). `straight` (the rest
    // 0) when it is flat: its sagitta is at most geo::kFlatSagitta of the
    // drawing's extent, taken as `extent` or, when they reach farther, the
    // coordinates of the two points; a segment of no length is straight.
    struct BulgeArc {
        bool straight = true;
        double centerX = 0, centerY = 0, radius = 0;
        double startAngle = 0, sweep = 0;
    };
    static BulgeArc ArcOfBulge(double x1, double y1, double x2, double y2, double bulge, double extent = 0);

    // The vector of length `distance` at `angle`; (0, 0) for an angle outside 0..360.
    static cv::Point2f PolarOffset(float angle, float distance);
    // Direction of the vector from point 1 to point 2, 0..360; 270 for equal points.
    static float DirectionAngle(float x1, float y1, float x2, float y2);
    // The point at `distance` from (x, y) in direction `angle`.
    static cv::Point2f PointFromPolar(float x, float y, float distance, float angle);

    int32_t GetGeoType() const { return m_nGeoType; }
    float GetStartX() const { return m_fStartX; }
    float GetStartY() const { return m_fStartY; }
    float GetEndX() const { return m_fEndX; }
    float GetEndY() const { return m_fEndY; }
    float GetCenterX() const { return m_fCenterX; }
    float GetCenterY() const { return m_fCenterY; }
    float GetRadius() const { return m_fRadius; }
    float GetStartAngle() const { return m_fStartAngle; }
    float GetEndAngle() const { return m_fEndAngle; }
    int32_t GetDirection() const { return m_nDirection; }
    int32_t GetUsed() const { return m_bUsed; }

    void SetStartX(float v) { m_fStartX = v; }
    void SetStartY(float v) { m_fStartY = v; }
    void SetEndX(float v) { m_fEndX = v; }
    void SetEndY(float v) { m_fEndY = v; }
    void SetCenterX(float v) { m_fCenterX = v; }
    void SetCenterY(float v) { m_fCenterY = v; }
    void SetRadius(float v) { m_fRadius = v; }
    void SetStartAngle(float v) { m_fStartAngle = v; }
    void SetEndAngle(float v) { m_fEndAngle = v; }
    void SetUsed(int32_t v) { m_bUsed = v; }

    // What the DXF reader knows of an element and chaining reads; not kept
    // in files (a stored tool keeps the outlines chained with them), kept by
    // copies. The closed polyline the element is a segment of (1, 2, ...;
    // the segments of one in their order), 0 for none.
    uint32_t GetClosedPolyline() const { return m_nClosedPolyline; }
    void SetClosedPolyline(uint32_t v) { m_nClosedPolyline = v; }
    // A straight piece that stands for a part of an arc floats cannot hold:
    // the degrees that part turns, 0 for none.
    float GetArcPieceSweep() const { return m_fArcPieceSweep; }
    void SetArcPieceSweep(float v) { m_fArcPieceSweep = v; }

private:
    int32_t m_nGeoType = geoLine;
    float m_fStartX = 0, m_fStartY = 0;
    float m_fEndX = 0, m_fEndY = 0;
    float m_fCenterX = 0, m_fCenterY = 0;
    float m_fRadius = 0;
    float m_fStartAngle = 0;
    float m_fEndAngle = 360;
    float m_fSpare = 0;     // always 0; kept in files
    int32_t m_bUsed = 0;    // 1 = already taken while the outlines are chained
    int32_t m_nDirection = 1;  // 1 = counter-clockwise from start to end angle, else clockwise
    uint32_t m_nClosedPolyline = 0;  // not stored: see GetClosedPolyline
    float m_fArcPieceSweep = 0;      // not stored: see GetArcPieceSweep
};
