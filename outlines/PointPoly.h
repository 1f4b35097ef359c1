#pragma once
// One vertex of a vertex outline, with the bulge of the segment that runs
// from it to the next vertex: 0 = straight, otherwise the tangent of a quarter
// of the arc's included angle, positive counter-clockwise.

#include "platform/core/Archive.h"

class CPointPoly : public CObject {
    VELMORA_DECLARE_SERIAL(CPointPoly)

public:
    // The values of a vertex that nothing was read into yet.
    CPointPoly() = default;
    CPointPoly(float x, float y, float bulge) : m_fX(x), m_fY(y), m_fBulge(bulge) {}

    void Serialize(CArchive& ar) override;

    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetBulge() const { return m_fBulge; }
    // A straight segment that stands for a part of an arc (chained from a
    // piece, CBasicGeo::GetArcPieceSweep): the degrees that part turns, 0
    // for none. Not kept in files; copies of the outline keep it.
    float GetArcPieceSweep() const { return m_fArcPieceSweep; }
    void SetArcPieceSweep(float v) { m_fArcPieceSweep = v; }

private:
    float m_fX = 0.02f;
    float m_fY = 0.03f;
    float m_fBulge = 0.04f;
    float m_fArcPieceSweep = 0;
};
