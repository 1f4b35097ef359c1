/*
 * Saves and loads a vertex; both directions must keep the same field order.
 */
#include "PointPoly.h"

VELMORA_IMPLEMENT_SERIAL(CPointPoly, 1)

void CPointPoly::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_fX << m_fY << m_fBulge;
    else
        ar >> m_fX >> m_fY >> m_fBulge;
}
