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

private:
    float m_fX = 0.02f;
    float m_fY = 0.03f;
    float m_fBulge = 0.04f;
};
