#include "SampleBudget.h"

#include "MyPolygon.h"

bool SampleBudget::StartTool(size_t nameBytes) {
    m_toolOutlinePoints = 0;
    return ChargeFile(kToolRecordPoints + nameBytes / 4);
}

bool SampleBudget::ChargeElements(size_t points) {
    return points <= CMyPolygon::kMaxToolPoints && ChargeFile(points);
}

bool SampleBudget::ChargeOutline(size_t points) {
    if (points > CMyPolygon::kMaxOutlinePoints) return false;
    m_toolOutlinePoints += points;
    return m_toolOutlinePoints <= CMyPolygon::kMaxToolPoints && ChargeFile(points);
}

bool SampleBudget::ChargeRecords(size_t records) {
    // More records than any file holds (a count read from a damaged one) pass the bound at once.
    return records <= CMyPolygon::kMaxFilePoints && ChargeFile(static_cast<uint64_t>(records) * kRecordPoints);
}

size_t SampleBudget::OutlinePoints(const CMyPolygon& outline) {
    return outline.IsPolygon() ? outline.SampleCount() : kCirclePoints;
}

// Each charge is at most kMaxFilePoints times kRecordPoints, so the sum cannot wrap.
bool SampleBudget::ChargeFile(uint64_t points) {
    m_filePoints += points;
    return m_filePoints <= CMyPolygon::kMaxFilePoints;
}
