#pragma once
// One cell of a Voronoi diagram as a record: its site, its centroid, the
// elements of its outline (lines, circles, arcs) and the outlines chained
// from them. Coordinates are in the length unit of the elements, y up.
// The archive knows the class by name, but a cell writes and reads nothing
// of its own: one read from an archive is a default cell.

#include <cstdint>
#include <memory>

#include "outlines/BasicGeo.h"
#include "outlines/MyPolygon.h"
#include "platform/core/Archive.h"
#include "platform/core/OwnedList.h"

class CMyVoronoiCell : public CObject {
    VELMORA_DECLARE_SERIAL(CMyVoronoiCell)

public:
    using GeoPosition = OwnedList<CBasicGeo>::Position;
    using PolygonPosition = OwnedList<CMyPolygon>::Position;

    CMyVoronoiCell() = default;
    // Copies as CopyFrom does.
    CMyVoronoiCell(const CMyVoronoiCell& other);
    CMyVoronoiCell& operator=(const CMyVoronoiCell&) = delete;

    void Serialize(CArchive& ar) override;

    // Takes the other cell's numbers and copies of its elements, then
    // rebuilds the outlines from them. Copying a cell onto itself does nothing.
    void CopyFrom(const CMyVoronoiCell& other);
    // Sets every number to 0.
    void InitValues();

    // Rebuilds the outlines from the elements: circle outlines first, then
    // the chains of lines and arcs, closed or open (see ChainOutlines).
    void BuildPolygons();
    // The centroid of the first outline when it is a vertex outline of more
    // than two vertices and some area (bulges ignored); otherwise the site.
    // Without outlines nothing changes.
    void ComputeCentroid();

    GeoPosition GetGeoHeadPosition() const { return m_GeoList.GetHeadPosition(); }
    CBasicGeo* GetNextGeo(GeoPosition& pos) const { return m_GeoList.GetNext(pos); }
    int GetGeoCount() const { return m_GeoList.GetCount(); }
    void AddGeo(std::unique_ptr<CBasicGeo> geo) { m_GeoList.AddTail(std::move(geo)); }
    // Removes and deletes the element; null or an element of another cell is ignored.
    void DeleteGeo(const CBasicGeo* geo) { m_GeoList.Remove(geo); }
    void DeleteAllGeos() { m_GeoList.RemoveAll(); }

    PolygonPosition GetPolygonHeadPosition() const { return m_PolygonList.GetHeadPosition(); }
    CMyPolygon* GetNextPolygon(PolygonPosition& pos) const { return m_PolygonList.GetNext(pos); }
    int GetPolygonCount() const { return m_PolygonList.GetCount(); }
    void AddPolygon(std::unique_ptr<CMyPolygon> polygon) { m_PolygonList.AddTail(std::move(polygon)); }
    void DeletePolygon(const CMyPolygon* polygon) { m_PolygonList.Remove(polygon); }
    void DeleteAllPolygons() { m_PolygonList.RemoveAll(); }

    double GetCentroidX() const { return m_dCentroidX; }
    double GetCentroidY() const { return m_dCentroidY; }
    double GetSiteX() const { return m_dSiteX; }
    double GetSiteY() const { return m_dSiteY; }
    void SetSite(double x, double y) {
        m_dSiteX = x;
        m_dSiteY = y;
    }
    double GetValue1() const { return m_dValue1; }
    double GetValue2() const { return m_dValue2; }
    double GetValue3() const { return m_dValue3; }
    double GetValue4() const { return m_dValue4; }

private:
    OwnedList<CBasicGeo> m_GeoList;       // outline elements
    OwnedList<CMyPolygon> m_PolygonList;  // outlines chained from the elements
    double m_dCentroidX = 0;
    double m_dCentroidY = 0;
    double m_dSiteX = 0;
    double m_dSiteY = 0;
    // Copied with the cell; nothing else gives them a meaning.
    double m_dValue1 = 0;
    double m_dValue2 = 0;
    double m_dValue3 = 0;
    double m_dValue4 = 0;
    int32_t m_nValue1 = 0;
    int32_t m_nValue2 = 0;
};
