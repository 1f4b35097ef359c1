// Stippling 1 (force repulsion): particles seeded over the effective area
// push each other apart, each with a repulsion radius that follows the grey
// value under it, and are held in by the four walls of the area.
//
// Particle positions are local to the effective area (origin at its
// lower-left corner, y up), in the sheet's length unit; hits are in the sheet
// frame (origin at the sheet centre, y up). Arithmetic is in single precision.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "TaldorPerf.h"
#include "pattern/Stippling.h"
#include "outlines/BasicGeo.h"

namespace {

using stippling::Area;

// Pair forces reach at most this many radii of the larger particle; the grid
// that finds the neighbours uses cells a little wider than that reach, so
// that rounding of a cell index never hides a pair.
constexpr double kCellMargin = 1.0001;
// Cells per side beyond which the grid's cells grow instead.
constexpr double kMaxCellsPerSide = 2048;

// The particles that may push particle k: those in the 3 x 3 grid cells
// about it, or all of them when those cells cover the whole grid. Particles
// sit in their cells in index order.
class NeighbourGrid {
public:
    NeighbourGrid(const std::vector<CSimplePoint>& particles, int active, double reach)
        : m_particles(particles), m_active(active) {
        double minX = particles[0].m_fX, maxX = minX, minY = particles[0].m_fY, maxY = minY;
        for (int k = 1; k < active; ++k) {
            minX = std::min<double>(minX, particles[k].m_fX);
            maxX = std::max<double>(maxX, particles[k].m_fX);
            minY = std::min<double>(minY, particles[k].m_fY);
            maxY = std::max<double>(maxY, particles[k].m_fY);
        }
        const double cell = std::max({reach * kCellMargin, (maxX - minX) / kMaxCellsPerSide,
                                      (maxY - minY) / kMaxCellsPerSide});
        if (!std::isfinite(cell) || !(cell > 0) || !std::isfinite(minX + maxX + minY + maxY)) return;
        m_minX = minX;
        m_minY = minY;
        m_cell = cell;
        m_columns = CellIndex(maxX, minX) + 1;
        m_rows = CellIndex(maxY, minY) + 1;
        m_start.assign(static_cast<size_t>(m_columns) * m_rows + 1, 0);
        for (int k = 0; k < active; ++k) ++m_start[CellOf(k) + 1];
        for (size_t c = 1; c < m_start.size(); ++c) m_start[c] += m_start[c - 1];
        m_members.resize(active);
        std::vector<int> fill(m_start.begin(), m_start.end() - 1);
        for (int k = 0; k < active; ++k) m_members[fill[CellOf(k)]++] = k;
    }

    // The candidates for particle k within `window` on both axes, in rising
    // index order (k included).
    const std::vector<int>& CandidatesOf(int k, float window) {
        m_candidates.clear();
        const CSimplePoint& p = m_particles[k];
        const auto near = [&](int m) {
            const CSimplePoint& q = m_particles[m];
            return std::fabs(q.m_fX - p.m_fX) <= window && std::fabs(q.m_fY - p.m_fY) <= window;
        };
        const int column = m_cell > 0 ? CellIndex(p.m_fX, m_minX) : 0;
        const int row = m_cell > 0 ? CellIndex(p.m_fY, m_minY) : 0;
        if (m_cell == 0 || (column <= 1 && column >= m_columns - 2 && row <= 1 && row >= m_rows - 2)) {
            for (int m = 0; m < m_active; ++m)
                if (near(m)) m_candidates.push_back(m);
            return m_candidates;
        }
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, m_rows - 1); ++r)
            for (int c = std::max(column - 1, 0); c <= std::min(column + 1, m_columns - 1); ++c) {
                const size_t cell = static_cast<size_t>(r) * m_columns + c;
                for (int i = m_start[cell]; i < m_start[cell + 1]; ++i)
                    if (near(m_members[i])) m_candidates.push_back(m_members[i]);
            }
        std::sort(m_candidates.begin(), m_candidates.end());
        return m_candidates;
    }

private:
    int CellIndex(double value, double origin) const { return static_cast<int>((value - origin) / m_cell); }
    size_t CellOf(int k) const {
        return static_cast<size_t>(CellIndex(m_particles[k].m_fY, m_minY)) * m_columns +
               CellIndex(m_particles[k].m_fX, m_minX);
    }

    const std::vector<CSimplePoint>& m_particles;
    int m_active;
    double m_minX = 0, m_minY = 0;
    double m_cell = 0;  // 0: no grid, every particle is a candidate
    int m_columns = 1, m_rows = 1;
    std::vector<int> m_start;    // per cell, the first of its members in m_members
    std::vector<int> m_members;  // particle indices, cell by cell
    std::vector<int> m_candidates;
};

// The push between particles i < j: both force weights grow by the squared
// overlap share, and i is pushed away from j. Particles that overlap
// within the window of i's radius times `reach` push each other; particles
// at the same spot do not (they have no direction to push in).
struct PairPush {
    bool pushes = false;
    float weight = 0;  // added to both force weights
    float x = 0, y = 0;  // added to i's force, taken from j's
};

PairPush Push(const CSimplePoint& i, const CSimplePoint& j, float reach, float gain) {
    const float window = i.m_fWeight * reach;
    if (!(std::fabs(i.m_fX - j.m_fX) <= window && std::fabs(i.m_fY - j.m_fY) <= window)) return {};
    const float dx = i.m_fX - j.m_fX;
    const float dy = i.m_fY - j.m_fY;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (!(d > 0)) return {};
    const float sum = i.m_fWeight + j.m_fWeight;
    const float overlap = sum - d;
    if (!(overlap > 0)) return {};
    const float share = overlap / sum;
    const float weight = share * share;
    const float m = weight * gain / d;
    return {true, weight, dx * m, dy * m};
}

// Sums the pair pushes on every active particle. Each particle takes its
// pushes in the rising index order of the other particle, the order in which
// a walk over all pairs (i < j) would add them, so the sums are the same.
void AddPairForces(std::vector<CSimplePoint>& particles, int active, float reach, float gain) {
    if (active < 2 || !(reach > 0)) return;
    float largest = 0;
    for (int k = 0; k < active; ++k) largest = std::max(largest, particles[k].m_fWeight);
    // No pair's window is wider than this: a radius no larger than the
    // largest gives a product no larger, rounding included.
    const float window = largest * reach;
    NeighbourGrid grid(particles, active, window);
    for (int k = 0; k < active; ++k) {
        CSimplePoint& p = particles[k];
        for (int m : grid.CandidatesOf(k, window)) {
            if (m == k) continue;
            const bool first = k < m;
            const PairPush push = first ? Push(p, particles[m], reach, gain) : Push(particles[m], p, reach, gain);
            if (!push.pushes) continue;
            p.m_fForceSum += push.weight;
            if (first) {
                p.m_fForceX += push.x;
                p.m_fForceY += push.y;
            } else {
                p.m_fForceX -= push.x;
                p.m_fForceY -= push.y;
            }
        }
    }
}

// The walls push a particle back inside: left, right, top, bottom. A particle
// exactly on a wall is not pushed by it (there is no direction to push in).
void AddWallForces(CSimplePoint& p, const Area& area, float gain) {
    const float radius = p.m_fWeight;
    struct Wall {
        float distance, x, y;
    };
    const Wall walls[] = {{p.m_fX, p.m_fX, 0},
                          {area.width - p.m_fX, p.m_fX - area.width, 0},
                          {area.height - p.m_fY, 0, p.m_fY - area.height},
                          {p.m_fY, 0, p.m_fY}};
    for (const Wall& wall : walls) {
        const float overlap = radius - wall.distance;
        if (!(overlap > 0) || wall.distance == 0) continue;
        const float share = overlap / radius;
        float m = share * share;
        p.m_fForceSum += m;
        m = m * gain / wall.distance;
        p.m_fForceX += wall.x * m;
        p.m_fForceY += wall.y * m;
    }
}

// Force repulsion over the template's iterations. The particles join in
// index order, `step` more per iteration; once all have joined every one of
// them moves.
void RelaxParticles(std::vector<CSimplePoint>& particles, const Area& area, const CTemplateDatabase& t,
                    const stippling::GreyAt& greyAt) {
    const int count = static_cast<int>(particles.size());
    const int iterations = t.m_nStipple1Iterations;
    const int step = stippling::ActiveStep(count, iterations, t.m_bStipple1Adaptive == 1);
    if (count == 0 || step == 0) return;
    // r0: the radius of `count` equal discs that together cover the area. A
    // particle on black takes r0, one on white r0 x r0 (the other way round
    // with reverse); so which of them is larger depends on the length unit.
    const float r0 = std::sqrt(area.width * area.height / (static_cast<float>(count) * 3.14159265359f));
    const float r2 = r0 * r0;
    const bool reverse = t.m_bStipple1Reverse == 1;
    int active = 0;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        active = std::min(active + step, count);
        for (int k = 0; k < active; ++k) {
            CSimplePoint& p = particles[k];
            const float grey = greyAt(p.m_fX, p.m_fY);
            const float brightness = reverse ? 1.0f - grey / 255.0f : grey / 255.0f;
            p.m_fWeight = r0 + (r2 - r0) * brightness;
            p.m_fForceX = p.m_fForceY = p.m_fForceSum = 0;
            p.m_fVelocityX *= t.m_fStipple1Damping;
            p.m_fVelocityY *= t.m_fStipple1Damping;
        }
        AddPairForces(particles, active, t.m_fStipple1MinForce, t.m_fStipple1Velocity);
        for (int k = 0; k < active; ++k) {
            CSimplePoint& p = particles[k];
            AddWallForces(p, area, t.m_fStipple1Velocity);
            if (p.m_fForceSum > 0) {
                p.m_fVelocityX += p.m_fForceX / p.m_fForceSum;
                p.m_fVelocityY += p.m_fForceY / p.m_fForceSum;
            }
            p.m_fX += p.m_fVelocityX;
            p.m_fY += p.m_fVelocityY;
        }
    }
}

}  // namespace

bool CTaldorPerf::StipplingUsable(const Area& area, int32_t samples, std::initializer_list<float> factors) {
    const bool finite = std::all_of(factors.begin(), factors.end(), [](float f) { return std::isfinite(f); });
    if (area.IsUsable() && samples > 0 && finite) return true;
    RefusePattern("The stippling pattern cannot be laid out: it needs an area of the sheet within its borders, at "
                  "least one data sample and factors that are numbers.\nNo hits were made.");
    return false;
}

cv::Point2f CTaldorPerf::PolarToXY(float angle, float length) { return CBasicGeo::PolarOffset(angle, length); }

void CTaldorPerf::GenerateForceStippling(const cv::Mat& image, int reuse) {
    if (m_pFrame) m_pFrame->SetStatusText("Pattern calculation");
    const Area area = stippling::EffectiveArea(m_template, image.cols, image.rows, m_fMaxToolSize);
    m_fPitch = m_template.m_fMinClearance + m_fMaxToolSize;
    const CTemplateDatabase& s = m_template;
    if (!StipplingUsable(area, s.m_nStipple1Samples,
                         {s.m_fStipple1Damping, s.m_fStipple1Velocity, s.m_fStipple1MinForce}))
        return;
    CV_Assert(image.type() == CV_8UC3);
    const auto greyAt = [&](float x, float y) { return PixelGreyValue(image.at<cv::Vec3b>(area.PixelOf(x, y))); };

    if (reuse == 0 || m_vecParticles.empty()) {
        m_vecParticles.clear();
        m_vecParticlesWork.clear();
        for (const cv::Point2f& seed : stippling::SeedPoints(m_template.m_nStipple1Seeding,
                                                             m_template.m_nStipple1Samples, area,
                                                             m_template.m_bStipple1Reverse == 1, greyAt)) {
            m_vecParticles.emplace_back(seed.x, seed.y);
            m_vecParticlesWork.emplace_back(seed.x, seed.y);
        }
        RelaxParticles(m_vecParticles, area, m_template, greyAt);
    }

    if (m_vecParticles.empty() || m_vecParticlesWork.empty()) return;
    m_nHitCount = 0;
    const CTemplateDatabase& t = m_template;
    const size_t count = std::min(m_vecParticles.size(), m_vecParticlesWork.size());
    for (size_t i = 0; i < count; ++i) {
        const CSimplePoint& p = m_vecParticles[i];
        const CSimplePoint& seed = m_vecParticlesWork[i];
        if (!(0 <= p.m_fX && p.m_fX <= area.width && 0 <= p.m_fY && p.m_fY <= area.height)) continue;
        const int column = stippling::OutputPixelIndex(static_cast<double>(p.m_fX) * area.scaleX, area.columns);
        const int row = stippling::OutputPixelIndex(area.rows - static_cast<double>(p.m_fY) * area.scaleY, area.rows);
        std::optional<float> angle;
        if (t.m_bStipple2ToolRotation == 1)
            angle = GetVectorAngle(seed.m_fX, seed.m_fY, p.m_fX, p.m_fY) +
                    static_cast<float>(t.m_nStipple2RotationOffset);
        // The area is centred between the borders.
        const float x = p.m_fX - area.width / 2 + (t.m_fBorderLeft - t.m_fBorderRight) / 2;
        const float y = p.m_fY - area.height / 2 + (t.m_fBorderBottom - t.m_fBorderTop) / 2;
        ProcessCandidate(image, row, column, x, y, angle);
    }
}
