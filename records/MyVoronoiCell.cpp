/*
 * Keeps a cell as a list of outline elements, from which BuildPolygons chains polygons;
 * ComputeCentroid then works on the first polygon alone. After the elements change, BuildPolygons
 * has to run before ComputeCentroid, or the centroid comes from the old outline. CopyFrom does
 * this rebuild itself.
 */
#include "MyVoronoiCell.h"

#include <cmath>
#include <vector>

#include "outlines/OutlineChain.h"

VELMORA_IMPLEMENT_SERIAL(CMyVoronoiCell, 1)

CMyVoronoiCell::CMyVoronoiCell(const CMyVoronoiCell& other) : CObject() { CopyFrom(other); }

void CMyVoronoiCell::Serialize(CArchive&) {}

// Resets the numbers only; elements and polygons stay as they are.
void CMyVoronoiCell::InitValues() {
    m_dSiteX = m_dSiteY = 0;
    m_dCentroidX = m_dCentroidY = 0;
    m_dValue1 = m_dValue2 = m_dValue3 = m_dValue4 = 0;
    m_nValue1 = m_nValue2 = 0;
}

void CMyVoronoiCell::CopyFrom(const CMyVoronoiCell& other) {
    // Onto itself the copy would delete the elements it is about to read.
    if (&other == this) return;
    m_dSiteX = other.m_dSiteX;
    m_dSiteY = other.m_dSiteY;
    m_dCentroidX = other.m_dCentroidX;
    m_dCentroidY = other.m_dCentroidY;
    m_dValue1 = other.m_dValue1;
    m_dValue2 = other.m_dValue2;
    m_dValue3 = other.m_dValue3;
    m_dValue4 = other.m_dValue4;
    m_nValue1 = other.m_nValue1;
    m_nValue2 = other.m_nValue2;
    DeleteAllGeos();
    // Each element is built anew from its values, so the two cells share none and either can
    // delete its own.
    for (const auto& geo : other.m_GeoList)
        AddGeo(std::make_unique<CBasicGeo>(geo->GetGeoType(), geo->GetStartX(), geo->GetStartY(), geo->GetEndX(),
                                           geo->GetEndY(), geo->GetCenterX(), geo->GetCenterY(), geo->GetRadius(),
                                           geo->GetStartAngle(), geo->GetEndAngle(), geo->GetDirection()));
    BuildPolygons();
}

void CMyVoronoiCell::BuildPolygons() {
    DeleteAllPolygons();
    ChainOutlines(m_GeoList, m_PolygonList);
}

// Without polygons the centroid keeps its former value.
void CMyVoronoiCell::ComputeCentroid() {
    if (m_PolygonList.IsEmpty()) return;
    const CMyPolygon& outline = **m_PolygonList.begin();
    std::vector<double> x, y;
    for (auto pos = outline.GetPointHeadPosition(); pos;) {
        const CPointPoly* vertex = outline.GetNextPoint(pos);
        x.push_back(vertex->GetX());
        y.push_back(vertex->GetY());
    }
    const size_t n = x.size();
    double sum = 0, sumX = 0, sumY = 0;
    if (n > 2 && outline.IsPolygon() == 1) {
        for (size_t i = 0; i < n; ++i) {
            // The modulo closes the outline from the last vertex to the first. For the square
            // (0,0), (2,0), (2,2), (0,2) the values of c are 0, 4, 4, 0, so the area is 4, sumX is
            // 24 and the centroid x is 24 / (6 * 4) = 1.
            const size_t next = (i + 1) % n;
            const double c = x[i] * y[next] - x[next] * y[i];
            sum += c;
            sumX += (x[i] + x[next]) * c;
            sumY += (y[i] + y[next]) * c;
        }
    }
    const double area = sum / 2;
    // A circle, too few vertices or an outline without area has no centroid of
    // its own: the cell keeps its site.
    if (!(std::fabs(area) > 0)) {
        m_dCentroidX = m_dSiteX;
        m_dCentroidY = m_dSiteY;
        return;
    }
    // The area keeps its sign here: reversing the vertex order flips the sums and the area alike,
    // so the quotient is unchanged.
    m_dCentroidX = sumX / (6 * area);
    m_dCentroidY = sumY / (6 * area);
}
