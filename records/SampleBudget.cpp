#include "SampleBudget.h"

#include "MyPolygon.h"

bool SampleBudget::ChargeElements(size_t points) {
    return points <= CMyPolygon::kMaxToolPoints && ChargeFile(points);
}

bool SampleBudget::ChargeOutline(size_t points) {
    if (points > CMyPolygon::kMaxOutlinePoints) return false;
    m_toolOutlinePoints += points;
    return m_toolOutlinePoints <= CMyPolygon::kMaxToolPoints && ChargeFile(points);
}

// Each charge is at most kMaxToolPoints, so the sum cannot wrap.
bool SampleBudget::ChargeFile(size_t points) {
    m_filePoints += points;
    return m_filePoints <= CMyPolygon::kMaxFilePoints;
}
