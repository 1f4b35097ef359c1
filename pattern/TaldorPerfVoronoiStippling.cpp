// Stippling 2 (Voronoi iteration): sites seeded over the effective area move,
// pass after pass, to the grey-weighted centroids of their Voronoi cells
// (Lloyd's relaxation); the diagram comes from Boost.Polygon.
//
// Sites are integer points in thousandths of the length unit, local to the
// effective area (origin at its lower-left corner, y up), because the
// Voronoi builder takes integer input. A cell's outline is clipped to the
// area in thousandths, then turned into pixels (rows growing downward) to
// weigh the pixels inside it. Arithmetic is in single precision unless noted.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <boost/polygon/voronoi.hpp>

#include "TaldorPerf.h"
#include "pattern/Stippling.h"

namespace boost::polygon {

template <>
struct geometry_concept<cv::Point> {
    using type = point_concept;
};

template <>
struct point_traits<cv::Point> {
    using coordinate_type = int;
    static coordinate_type get(const cv::Point& p, orientation_2d orientation) {
        return orientation == HORIZONTAL ? p.x : p.y;
    }
};

}  // namespace boost::polygon

namespace {

using stippling::Area;
using Diagram = boost::polygon::voronoi_diagram<double>;
using Outline = std::vector<cv::Point2f>;

// The area in thousandths: 0 <= x <= width, 0 <= y <= height, bounds included.
struct Frame {
    float width;
    float height;
    bool Holds(float x, float y) const { return 0 <= x && x <= width && 0 <= y && y <= height; }
};

void AddEdge(Outline& outline, cv::Point2f from, cv::Point2f to) {
    if (!std::isfinite(from.x + from.y + to.x + to.y)) return;
    if (outline.empty() || outline.back() != from) outline.push_back(from);
    outline.push_back(to);
}

// A finite edge with one end inside the frame: the other end moves along the
// edge's slope to the sides it lies beyond, left and right first.
void ClipEnd(cv::Point2f& end, cv::Point2f inside, float k, const Frame& frame) {
    if (end.x < 0) {
        end.y = inside.y + (0 - inside.x) * k;
        end.x = 0;
    }
    if (end.x > frame.width) {
        end.y = (frame.width - inside.x) * k + inside.y;
        end.x = frame.width;
    }
    if (end.y < 0) {
        end.x = (0 - inside.y) / k + inside.x;
        end.y = 0;
    }
    if (end.y > frame.height) {
        end.x = (frame.height - inside.y) / k + inside.x;
        end.y = frame.height;
    }
}

// The same moves for the start of an edge, each from the start's current place.
void ClipStart(cv::Point2f& start, float k, const Frame& frame) {
    if (start.x < 0) {
        start.y = start.y + (0 - start.x) * k;
        start.x = 0;
    }
    if (start.x > frame.width) {
        start.y = (frame.width - start.x) * k + start.y;
        start.x = frame.width;
    }
    if (start.y < 0) {
        start.x = start.x + (0 - start.y) / k;
        start.y = 0;
    }
    if (start.y > frame.height) {
        start.x = start.x + (frame.height - start.y) / k;
        start.y = frame.height;
    }
}

void AddFiniteEdge(Outline& outline, const Diagram::edge_type& edge, const Frame& frame) {
    cv::Point2f from(static_cast<float>(edge.vertex0()->x()), static_cast<float>(edge.vertex0()->y()));
    cv::Point2f to(static_cast<float>(edge.vertex1()->x()), static_cast<float>(edge.vertex1()->y()));
    const bool fromInside = frame.Holds(from.x, from.y);
    const bool toInside = frame.Holds(to.x, to.y);
    if (!fromInside && !toInside) return;
    // The ends are distinct points, so a vertical edge has an infinite slope,
    // which the moves above take in their stride.
    const float k = (from.y - to.y) / (from.x - to.x);
    if (!toInside) ClipEnd(to, from, k, frame);
    if (!fromInside) ClipStart(from, k, frame);
    AddEdge(outline, from, to);
}

// An infinite edge from a vertex inside the frame runs to the sides nearest
// to the midpoint of its two sites. Its line passes through that midpoint;
// when the vertex is the midpoint itself, the line is the bisector of the
// two sites all the same.
void AddInfiniteEdge(Outline& outline, const Diagram::edge_type& edge, const std::vector<cv::Point>& sites,
                     const Frame& frame) {
    const cv::Point2f from(static_cast<float>(edge.vertex0()->x()), static_cast<float>(edge.vertex0()->y()));
    const cv::Point& a = sites[edge.cell()->source_index()];
    const cv::Point& b = sites[edge.twin()->cell()->source_index()];
    const float ax = static_cast<float>(a.x), ay = static_cast<float>(a.y);
    const float bx = static_cast<float>(b.x), by = static_cast<float>(b.y);
    const cv::Point2f mid((ax + bx) * 0.5f, (ay + by) * 0.5f);
    float dx = from.x - mid.x;
    float dy = from.y - mid.y;
    if (dx == 0 && dy == 0) {
        dx = -(by - ay);
        dy = bx - ax;
    }
    const bool right = std::fabs(mid.x) > std::fabs(mid.x - frame.width);
    const bool left = std::fabs(mid.x) < std::fabs(mid.x - frame.width);
    const bool top = std::fabs(mid.y) > std::fabs(mid.y - frame.height);
    const bool bottom = std::fabs(mid.y) < std::fabs(mid.y - frame.height);
    cv::Point2f to = mid;  // the midpoint lies halfway across the frame in x or in y
    if ((right || left) && (top || bottom)) {
        const float sideX = right ? frame.width : 0;
        const float sideY = top ? frame.height : 0;
        if (dx == 0) {
            to = {from.x, sideY};
        } else {
            const float k = dy / dx;
            to = {sideX, (sideX - from.x) * k + from.y};
            if (to.y > frame.height || to.y < 0) to = {from.x + (sideY - from.y) / k, sideY};
        }
    }
    AddEdge(outline, from, to);
}

// The cell's outline in thousandths: its primary edges walked from the
// incident edge, clipped to the frame, then the frame's corners that it runs past.
Outline CellOutline(const Diagram::cell_type& cell, const std::vector<cv::Point>& sites, const Frame& frame) {
    Outline outline;
    const Diagram::edge_type* first = cell.incident_edge();
    if (!first) return outline;  // a single site has no edges
    const Diagram::edge_type* edge = first;
    do {
        if (edge->is_primary()) {
            if (edge->is_finite())
                AddFiniteEdge(outline, *edge, frame);
            else if (edge->vertex0() && frame.Holds(static_cast<float>(edge->vertex0()->x()),
                                                    static_cast<float>(edge->vertex0()->y())))
                AddInfiniteEdge(outline, *edge, sites, frame);
        }
        edge = edge->next();
    } while (edge != first);

    if (outline.size() > 1 && outline.front() == outline.back()) outline.pop_back();
    if (outline.size() > 2) {
        const cv::Point2f corners[] = {{0, 0}, {frame.width, 0}, {0, frame.height}, {frame.width, frame.height}};
        for (const cv::Point2f& corner : corners) {
            const cv::Point2f firstPoint = outline.front(), last = outline.back();
            if ((firstPoint.x == corner.x && last.y == corner.y) || (last.x == corner.x && firstPoint.y == corner.y))
                outline.push_back(corner);
        }
    }
    return outline;
}

// Centroid of a closed polygon by the shoelace sums; none when it has no
// area or, through rounding on a sliver, lands outside the polygon's box.
std::optional<cv::Point2f> PolygonCentroid(const Outline& polygon) {
    float sum = 0, sumX = 0, sumY = 0;
    float minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const cv::Point2f& p = polygon[i];
        const cv::Point2f& q = polygon[(i + 1) % polygon.size()];
        const float c = p.x * q.y - q.x * p.y;
        sum += c;
        sumX += (p.x + q.x) * c;
        sumY += (p.y + q.y) * c;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float area = sum / 2;
    if (!(std::fabs(area) > 0)) return std::nullopt;
    const cv::Point2f centroid(sumX / (6 * area), sumY / (6 * area));
    if (!(minX <= centroid.x && centroid.x <= maxX && minY <= centroid.y && centroid.y <= maxY)) return std::nullopt;
    return centroid;
}

// The cell's new site: the centroid of the pixels inside its outline, each
// weighed by `weights`; without weight the centroid of the outline itself;
// without either the site stays where it is.
cv::Point NewSite(const Outline& outline, cv::Point site, const cv::Mat_<float>& weights, const Area& area) {
    Outline pixels;
    for (const cv::Point2f& p : outline) {
        float x = p.x / 1000 * area.scaleX;
        float y = static_cast<float>(area.rows) - p.y / 1000 * area.scaleY;
        if (y <= 0) y = 0;
        if (y >= area.rows - 1) y = static_cast<float>(area.rows - 1);
        if (x <= 0) x = 0;
        if (x >= area.columns - 1) x = static_cast<float>(area.columns - 1);
        pixels.emplace_back(x, y);
    }
    if (pixels.empty()) return site;

    float minX = pixels[0].x, maxX = minX, minY = pixels[0].y, maxY = minY;
    for (const cv::Point2f& p : pixels) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Even-odd rule, row by row: a pixel is inside when an odd number of the
    // outline's crossings of its row lie to its right.
    float sumX = 0, sumY = 0, sumWeight = 0;
    std::vector<double> crossings;
    for (int py = static_cast<int>(minY); py <= static_cast<int>(maxY); ++py) {
        crossings.clear();
        for (size_t i = 0, j = pixels.size() - 1; i < pixels.size(); j = i++) {
            const double xi = pixels[i].x, yi = pixels[i].y, xj = pixels[j].x, yj = pixels[j].y;
            if ((yi > py) != (yj > py)) crossings.push_back((xj - xi) * (py - yi) / (yj - yi) + xi);
        }
        if (crossings.empty()) continue;
        std::sort(crossings.begin(), crossings.end());
        size_t passed = 0;  // crossings at or left of the pixel
        const float* row = weights[py];
        for (int px = static_cast<int>(minX); px <= static_cast<int>(maxX); ++px) {
            while (passed < crossings.size() && !(px < crossings[passed])) ++passed;
            if ((crossings.size() - passed) % 2 == 0) continue;
            const float u = row[px];
            sumX += static_cast<float>(px) * u;
            sumY += static_cast<float>(py) * u;
            sumWeight += u;
        }
    }

    std::optional<cv::Point2f> centroid;
    if (sumWeight > 0)
        centroid = cv::Point2f(sumX / sumWeight, sumY / sumWeight);
    else if (pixels.size() > 2)
        centroid = PolygonCentroid(pixels);
    if (!centroid) return site;
    const float x = centroid->x / area.scaleX;
    const float y = area.height - centroid->y / area.scaleY;
    return {static_cast<int>(x * 1000), static_cast<int>(y * 1000)};
}

// Lloyd's relaxation: iterations + 1 passes, each building the diagram of the
// sites and replacing every site by its cell's new site, in the diagram's
// cell order. Sites on the same point share one cell and leave one site.
// `siteSeeds` follows the sites through the renumbering.
void RelaxSites(std::vector<cv::Point>& sites, std::vector<cv::Point>& centroids, std::vector<int>& siteSeeds,
                int iterations, const cv::Mat_<float>& weights, const Area& area) {
    const Frame frame{area.width * 1000, area.height * 1000};
    Diagram diagram;
    std::vector<int> seeds;
    for (int pass = 0; pass <= iterations; ++pass) {
        diagram.clear();
        boost::polygon::construct_voronoi(sites.begin(), sites.end(), &diagram);
        seeds.clear();
        for (const Diagram::cell_type& cell : diagram.cells()) {
            const size_t index = cell.source_index();
            centroids.push_back(NewSite(CellOutline(cell, sites, frame), sites[index], weights, area));
            seeds.push_back(siteSeeds[index]);
        }
        sites = centroids;
        centroids.clear();
        siteSeeds.swap(seeds);
    }
}

}  // namespace

void CTaldorPerf::GenerateVoronoiStippling(const cv::Mat& image, int reuse) {
    if (m_pFrame) m_pFrame->SetStatusText("Pattern calculation");
    const Area area = stippling::EffectiveArea(m_template, image.cols, image.rows, m_fMaxToolSize);
    m_fPitch = m_template.m_fMinClearance + m_fMaxToolSize;
    if (!StipplingUsable(area, m_template.m_nStipple2Samples, {})) return;
    CV_Assert(image.type() == CV_8UC3);
    const CTemplateDatabase& t = m_template;
    const bool reverse = t.m_bStipple2Reverse == 1;

    if (reuse == 0 || m_vecSamplePoints.empty()) {
        m_vecSamplePoints.clear();
        m_vecSampleSeeds.clear();
        m_vecSeedPoints.clear();
        m_vecCentroidPoints.clear();
        const auto greyAt = [&](float x, float y) { return PixelGreyValue(image.at<cv::Vec3b>(area.PixelOf(x, y))); };
        for (const cv::Point2f& seed :
             stippling::SeedPoints(t.m_nStipple2Seeding, t.m_nStipple2Samples, area, reverse, greyAt)) {
            const cv::Point site(static_cast<int>(seed.x * 1000), static_cast<int>(seed.y * 1000));
            m_vecSampleSeeds.push_back(static_cast<int>(m_vecSeedPoints.size()));
            m_vecSamplePoints.push_back(site);
            m_vecSeedPoints.push_back(site);
            if (t.m_nStipple2Seeding == 1) {
                m_vecParticles.emplace_back(seed.x, seed.y);
                m_vecParticlesWork.emplace_back(seed.x, seed.y);
            }
        }
        // The weight of every pixel: without reverse dark pixels weigh most,
        // so the sites gather in the dark parts of the image.
        cv::Mat_<float> weights(image.rows, image.cols);
        for (int r = 0; r < image.rows; ++r)
            for (int c = 0; c < image.cols; ++c) {
                const float grey = PixelGreyValue(image.at<cv::Vec3b>(r, c));
                weights(r, c) = reverse ? grey / 255.0f : 1.0f - grey / 255.0f;
            }
        RelaxSites(m_vecSamplePoints, m_vecCentroidPoints, m_vecSampleSeeds, t.m_nStipple2Iterations, weights, area);
    }

    if (m_vecSamplePoints.empty() || m_vecSeedPoints.empty()) return;
    m_nHitCount = 0;
    // Each site remembers its seed only when the relaxation ran here; sites
    // kept from elsewhere pair with the seed at their own index.
    const bool seedsKnown = m_vecSampleSeeds.size() == m_vecSamplePoints.size();
    // The area is centred between the borders.
    const double shiftX = (static_cast<double>(t.m_fBorderLeft) - t.m_fBorderRight) / 2.0;
    const double shiftY = (static_cast<double>(t.m_fBorderTop) - t.m_fBorderBottom) / 2.0;
    for (size_t i = 0; i < m_vecSamplePoints.size(); ++i) {
        const cv::Point& site = m_vecSamplePoints[i];
        const double x = site.x / 1000.0;
        const double y = site.y / 1000.0;
        // A site whose cell has nothing inside the area stays where it was
        // seeded, which for the square grid can be a step beyond the edge:
        // it must not perforate the border.
        if (!(0 <= x && x <= area.width && 0 <= y && y <= area.height)) continue;
        const int column = stippling::OutputPixelIndex(x * area.scaleX, area.columns);
        const int row = stippling::OutputPixelIndex(area.rows - y * area.scaleY, area.rows);
        std::optional<float> angle;
        const size_t seedIndex = seedsKnown ? static_cast<size_t>(m_vecSampleSeeds[i]) : i;
        if (t.m_bStipple2ToolRotation == 1 && seedIndex < m_vecSeedPoints.size()) {
            const cv::Point& seed = m_vecSeedPoints[seedIndex];
            angle = GetVectorAngle(static_cast<float>(seed.x), static_cast<float>(seed.y), static_cast<float>(site.x),
                                   static_cast<float>(site.y)) +
                    static_cast<float>(t.m_nStipple2RotationOffset);
        }
        const float hitX = static_cast<float>(x - area.width / 2.0 + shiftX);
        const float hitY = static_cast<float>(y - area.height / 2.0 - shiftY);
        ProcessCandidate(image, row, column, hitX, hitY, angle);
    }
}
