// The two random patterns: Poisson-disk sampling on a background grid (cells
// of side radius / sqrt 2, an active list used as a stack, a fixed number of
// candidates around each active point). Random 1 keeps one pitch between all
// points; Random 2 chooses the tool at every candidate and keeps each pair of
// points apart by the clearance plus half of each one's tool size.
//
// Lengths are in the template's unit. Sample points are local to the
// effective area: Random 1 counts y upward from its lower edge, Random 2
// downward from its upper edge. Hits are in the sheet frame: origin at the
// sheet centre, y upward.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "TaldorPerf.h"
#include "pattern/PatternGeometry.h"
#include "platform/core/CrtRandom.h"
#include "platform/core/MessageSink.h"
#include "platform/core/TruncatedInt.h"

namespace {

// Candidates of Random 1 lie 1 to 1.01 pitches from their point, those of
// Random 2 1 to 2.1000005 radii.
constexpr float kRandom1Spread = 0.01f;
constexpr float kRandom2Spread = 1.1000005f;
// Random 1 looks at three cells before and two after its own in each direction.
constexpr int kRandom1Window = 3;
// Name of the tool at a point whose grey value chooses none.
const char* const kNoToolName = "N/A";

struct AreaSize {
    float width;
    float height;
};

// The sheet less its borders; in proportional mapping shrunk to the image's
// aspect ratio. It is centred between the borders.
AreaSize EffectiveArea(const CTemplateDatabase& t, const cv::Mat& image) {
    const LatticeArea mapped = MapLatticeArea(t, image.cols, image.rows);
    return {mapped.aW, mapped.aH};
}

bool Positive(float value) { return std::isfinite(value) && value > 0.0f; }

// The driver's border checks and the tool sizes keep these positive; without
// them there is no grid to sample on, and without candidates no point but the
// seed, which is never punched.
bool CanSample(const AreaSize& area, float pitch, int32_t candidates) {
    return Positive(area.width) && Positive(area.height) && Positive(pitch) && candidates > 0;
}

constexpr const char* kCannotSample =
    "The random pattern cannot be laid out: it needs an area of the sheet within its borders, a pitch (the "
    "minimum clearance plus the tool size) above 0 and at least one candidate point.\nNo hits were made.";

// Random 1 keeps its points in thousandths of the length unit, as int: an
// area up to this wide and high keeps them well within its range.
constexpr float kLargestRandom1Extent = 1.0e6f;

// Runs `sample`; false after the message, which the outcome notes, when its
// grid or point lists do not fit in memory (a sheet far larger than the pitch).
template <typename Sample>
bool WithinMemory(CTaldorPerf::GenerationOutcome& outcome, Sample&& sample) {
    try {
        sample();
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    outcome.messageShown = true;
    ShowMessage("Error: Insufficient memory!");
    return false;
}

// A random position from half the largest tool up to `extent`.
float SeedCoordinate(float extent, float maxToolSize) {
    return static_cast<float>(crt::rand()) / (32767.0f / (extent - maxToolSize / 2.0f)) + maxToolSize / 2.0f;
}

bool InsideArea(const CSimplePoint& p, const AreaSize& area, float maxToolSize) {
    const float margin = maxToolSize / 2.0f;
    return margin <= p.m_fX && p.m_fX <= area.width - margin && margin <= p.m_fY && p.m_fY <= area.height - margin;
}

// Squared distance as the generators compare it: squares summed in double, kept as a float.
float SquaredDistance(const CSimplePoint& a, const CSimplePoint& b) {
    const float dx = a.m_fX - b.m_fX;
    const float dy = a.m_fY - b.m_fY;
    return static_cast<float>(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
}

// The position of CTaldorPerf::RandomCandidatePoint, without a point to carry it.
cv::Point2f CandidateAround(float x, float y, float radius, float spread) {
    float share = 0.0f;
    if (spread > 0.0f) share = static_cast<float>(crt::rand()) / (32767.0f / spread);
    const float distance = (share + 1.0f) * radius;
    // 32767 maps just below 360 degrees.
    const float angle = static_cast<float>(crt::rand()) / 91.01945f;
    const float cosine = static_cast<float>(std::cos(angle * 0.0174532925));
    const float sine = static_cast<float>(std::sin(angle * 0.0174532925));
    return {x + cosine * distance, y + sine * distance};
}

struct Cell {
    int row;
    int column;
};

// The cells of a sampling run's background grid: squares of side pitch /
// sqrt 2 over the area. The first row and column never receive a point,
// because every point's cell index is its offset in cells plus 1.
struct GridGeometry {
    GridGeometry(float pitch, const AreaSize& area)
        : side(static_cast<float>(pitch / std::sqrt(2.0))),
          columns(TruncatedInt(area.width / side + 1.0f)),
          rows(TruncatedInt(area.height / side + 1.0f)) {}

    // The cell of a point: its offset in cells plus 1, kept inside the grid.
    Cell CellOf(float x, float y) const {
        return {std::clamp(TruncatedInt(y / side, -1, rows) + 1, 0, rows - 1),
                std::clamp(TruncatedInt(x / side, -1, columns) + 1, 0, columns - 1)};
    }

    float side;
    int columns;
    int rows;
};

// The background grid of one sampling run. A cell holds at most one accepted
// point (state 1).
class BackgroundGrid {
public:
    BackgroundGrid(float pitch, const AreaSize& area, const CSimplePoint& emptyCell)
        : m_geometry(pitch, area),
          m_cells(static_cast<size_t>(m_geometry.columns) * m_geometry.rows, emptyCell) {}

    float CellSide() const { return m_geometry.side; }
    int Rows() const { return m_geometry.rows; }
    int Columns() const { return m_geometry.columns; }
    CSimplePoint& At(Cell cell) { return m_cells[static_cast<size_t>(cell.row) * m_geometry.columns + cell.column]; }
    const CSimplePoint& At(int row, int column) const {
        return m_cells[static_cast<size_t>(row) * m_geometry.columns + column];
    }

    Cell CellOf(const CSimplePoint& p) const { return m_geometry.CellOf(p.m_fX, p.m_fY); }

    // The cell takes the point with its tool size and name.
    void Mark(Cell cell, const CSimplePoint& p) {
        At(cell) = p;
        At(cell).m_nState = 1;
    }

    // Calls `test` with every marked cell of the rows and columns from `before`
    // cells before the given cell up to `before - 1` after it; true when a test does.
    template <typename Test>
    bool AnyMarkedNear(Cell cell, int before, Test&& test) const {
        // In 64 bits: the window of a largest tool far above the smallest is wide.
        const int rowEnd = static_cast<int>(std::min<int64_t>(int64_t{cell.row} + before, Rows()));
        const int columnEnd = static_cast<int>(std::min<int64_t>(int64_t{cell.column} + before, Columns()));
        for (int row = std::max(cell.row - before, 0); row < rowEnd; ++row)
            for (int column = std::max(cell.column - before, 0); column < columnEnd; ++column) {
                const CSimplePoint& held = At(row, column);
                if (held.m_nState == 1 && test(held)) return true;
            }
        return false;
    }

private:
    GridGeometry m_geometry;
    std::vector<CSimplePoint> m_cells;
};

// ---- Random 1 ---------------------------------------------------------------

// Poisson-disk points at least one pitch apart, in thousandths of the length unit.
std::vector<cv::Point> SampleRandom1Points(const CTaldorPerf& perf, const AreaSize& area) {
    const float maxToolSize = perf.m_fMaxToolSize;
    const float pitch = perf.m_fPitch;
    BackgroundGrid grid(pitch, area, CSimplePoint());

    crt::srandFromTime();
    // The seed is no sample: it is neither stored nor punched.
    CSimplePoint seed;
    seed.m_fX = SeedCoordinate(area.width, maxToolSize);
    seed.m_fY = SeedCoordinate(area.height, maxToolSize);
    grid.Mark(grid.CellOf(seed), seed);
    std::vector<CSimplePoint> active{seed};

    std::vector<cv::Point> samples;
    const int candidates = perf.m_template.m_nRandom1Candidates;
    while (!active.empty()) {
        const CSimplePoint point = active.back();
        active.pop_back();
        for (int i = 0; i < candidates; ++i) {
            const CSimplePoint candidate = CTaldorPerf::RandomCandidatePoint(point, pitch, kRandom1Spread);
            if (!InsideArea(candidate, area, maxToolSize)) continue;
            const Cell cell = grid.CellOf(candidate);
            if (grid.At(cell).m_nState != -1) continue;
            const bool tooClose = grid.AnyMarkedNear(cell, kRandom1Window, [&](const CSimplePoint& held) {
                return std::sqrt(SquaredDistance(held, candidate)) < pitch;
            });
            if (tooClose) continue;
            grid.Mark(cell, candidate);
            active.push_back(candidate);
            samples.emplace_back(static_cast<int>(candidate.m_fX * 1000.0f),
                                 static_cast<int>(candidate.m_fY * 1000.0f));
        }
    }
    return samples;
}

void MakeRandom1Hits(CTaldorPerf& perf, const cv::Mat& image, const AreaSize& area) {
    if (perf.m_vecSamplePoints.empty()) return;
    const CTemplateDatabase& t = perf.m_template;
    const float scaleX = static_cast<float>(image.cols) / area.width;  // pixels per length unit
    const float scaleY = static_cast<float>(image.rows) / area.height;
    const double shiftX = (static_cast<double>(t.m_fBorderLeft) - t.m_fBorderRight) / 2.0;
    const double shiftY = (static_cast<double>(t.m_fBorderTop) - t.m_fBorderBottom) / 2.0;
    perf.m_nHitCount = 0;
    for (const cv::Point& sample : perf.m_vecSamplePoints) {
        // The pixel is looked up at the position cut to whole length units
        // (integer division); the image's bottom row is y = 0.
        const int column = PixelIndex(static_cast<float>(sample.x / 1000) * scaleX, image.cols);
        const int row =
            PixelIndex(static_cast<float>(image.rows) - static_cast<float>(sample.y / 1000) * scaleY, image.rows);
        const float x = static_cast<float>(sample.x / 1000.0 - area.width / 2.0 + shiftX);
        const float y = static_cast<float>(sample.y / 1000.0 - area.height / 2.0 - shiftY);
        perf.ProcessCandidate(image, row, column, x, y, std::nullopt);
    }
}

// ---- Random 2 ---------------------------------------------------------------

// What a cell of Random 2's grid holds: nothing, the seed, a point whose
// pixel selects no tool, or the index of the working tool chosen there.
constexpr int32_t kEmptyCell = -3;
constexpr int32_t kSeedCell = -2;
constexpr int32_t kNoToolCell = -1;

// A point with the size of the tool chosen there.
struct SizedPoint {
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;
    int32_t tool = kEmptyCell;
};

// Random 2's background grid: the cells of BackgroundGrid, each the point it
// holds with its tool size and tool.
class Random2Grid {
public:
    Random2Grid(float pitch, const AreaSize& area)
        : m_geometry(pitch, area), m_cells(static_cast<size_t>(m_geometry.columns) * m_geometry.rows) {}

    const GridGeometry& Geometry() const { return m_geometry; }
    const SizedPoint& At(int row, int column) const {
        return m_cells[static_cast<size_t>(row) * m_geometry.columns + column];
    }
    const SizedPoint& At(Cell cell) const { return At(cell.row, cell.column); }

    // Whether a held point lies within the spacing of the candidate: the
    // clearance plus half of each one's tool size, compared squared. Looks at
    // the rows and columns from `before` cells before the candidate's cell up
    // to `before - 1` after it, or at fewer where the largest spacing that
    // any held point can have ends sooner.
    bool TooClose(Cell cell, int before, const SizedPoint& candidate, float clearance) const {
        const int reach = Reach(before, candidate.size, clearance);
        const int rowBegin = std::max({cell.row - before, cell.row - reach, 0});
        const int rowEnd = static_cast<int>(std::min<int64_t>(
            {int64_t{cell.row} + before, int64_t{cell.row} + reach + 1, int64_t{m_geometry.rows}}));
        const int columnBegin = std::max({cell.column - before, cell.column - reach, 0});
        const int columnEnd = static_cast<int>(std::min<int64_t>(
            {int64_t{cell.column} + before, int64_t{cell.column} + reach + 1, int64_t{m_geometry.columns}}));
        // The candidate's own row first and then outward: a point that is too
        // close lies most often near, and ends the search.
        const auto rowTooClose = [&](int row) {
            const SizedPoint* held = &At(row, 0);
            for (int column = columnBegin; column < columnEnd; ++column) {
                const SizedPoint& h = held[column];
                if (h.tool == kEmptyCell) continue;
                const float spacing = clearance + h.size / 2.0f + candidate.size / 2.0f;
                const float dx = h.x - candidate.x;
                const float dy = h.y - candidate.y;
                if (spacing * spacing >= static_cast<float>(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy))
                    return true;
            }
            return false;
        };
        if (cell.row >= rowBegin && cell.row < rowEnd && rowTooClose(cell.row)) return true;
        for (int step = 1; cell.row - step >= rowBegin || cell.row + step < rowEnd; ++step) {
            if (cell.row - step >= rowBegin && cell.row - step < rowEnd && rowTooClose(cell.row - step)) return true;
            if (cell.row + step < rowEnd && cell.row + step >= rowBegin && rowTooClose(cell.row + step)) return true;
        }
        return false;
    }

    // The cell takes the point; its size may widen the largest spacing.
    void Mark(Cell cell, const SizedPoint& p) {
        m_cells[static_cast<size_t>(cell.row) * m_geometry.columns + cell.column] = p;
        // A size that is not a number makes no spacing, and counts for nothing here.
        const double magnitude = std::fabs(static_cast<double>(p.size));
        if (magnitude > m_largestHeldSize) m_largestHeldSize = magnitude;
    }

private:
    // How many cells from the candidate's cell a held point may lie within
    // its spacing; `before` when that is no nearer. A point k + 1 cells away
    // lies more than k cell sides off. The cells' bounds come from positions
    // rounded to float, which may put a point just across a bound: the slack
    // of one cell, and more on grids long enough for the rounding to reach
    // further, keeps every point that may count.
    int Reach(int before, float candidateSize, float clearance) const {
        const double largest = std::fabs(static_cast<double>(clearance)) + m_largestHeldSize / 2.0 +
                               std::fabs(static_cast<double>(candidateSize)) / 2.0;
        const double cells = largest / m_geometry.side;
        const double slack = 1.0 + std::max(m_geometry.rows, m_geometry.columns) * 2.5e-7;
        if (!(cells + slack + 1.0 < before)) return before;
        return static_cast<int>(cells + slack) + 1;
    }

    GridGeometry m_geometry;
    std::vector<SizedPoint> m_cells;
    double m_largestHeldSize = 0.0;
};
// The working tool chosen at a point of the area (origin at its upper-left
// corner, y downward) by the pixel there, or kNoToolCell.
int32_t ToolAtPoint(const CTaldorPerf& perf, float x, float y, const AreaSize& area, const cv::Mat& image) {
    const int column = TruncatedInt(image.cols * (static_cast<double>(x) / area.width));
    const int row = TruncatedInt(image.rows * (static_cast<double>(y) / area.height));
    const float grey = perf.GetSampledGreyValue(image, std::clamp(row, 0, image.rows - 1),
                                                std::clamp(column, 0, image.cols - 1));
    const int index = perf.ChooseTool(grey);
    return index >= 0 && index < perf.GetWorkingToolCount() ? index : kNoToolCell;
}

// The size of each working tool, for the tool indexes of the cells.
class ToolSizes {
public:
    explicit ToolSizes(const CTaldorPerf& perf) : m_noTool(perf.m_fMaxToolSize) {
        for (auto pos = perf.GetWorkingToolHeadPosition(); pos;)
            m_sizes.push_back(perf.GetNextWorkingTool(pos)->GetDiameterMax());
    }
    // Where no tool is chosen, the largest working tool size stands in.
    float Of(int32_t tool) const { return tool >= 0 ? m_sizes[static_cast<size_t>(tool)] : m_noTool; }

private:
    std::vector<float> m_sizes;
    float m_noTool;
};

// Poisson-disk points whose spacing follows the tool chosen at each of them;
// they stay in the grid cells with their tool size and tool. A candidate is
// placed by the area, then by its cell, and only then is its tool chosen:
// the spacing needs it, the first two tests do not.
void SampleRandom2Points(const CTaldorPerf& perf, const cv::Mat& image, const AreaSize& area, Random2Grid& grid) {
    const float maxToolSize = perf.m_fMaxToolSize;
    const float clearance = perf.m_template.m_fMinClearance;
    // The grid is sized by the smallest tool, the exclusion reaches up to the largest.
    const int window = TruncatedInt(maxToolSize / grid.Geometry().side + 5.0f);
    const ToolSizes sizes(perf);

    crt::srandFromTime();
    SizedPoint seed;
    seed.x = SeedCoordinate(area.width, maxToolSize);
    seed.y = SeedCoordinate(area.height, maxToolSize);
    seed.size = sizes.Of(ToolAtPoint(perf, seed.x, seed.y, area, image));
    // The seed keeps no tool, so it never becomes a hit.
    seed.tool = kSeedCell;
    grid.Mark(grid.Geometry().CellOf(seed.x, seed.y), seed);
    std::vector<SizedPoint> active{seed};

    const int candidates = perf.m_template.m_nRandom2Candidates;
    const float margin = maxToolSize / 2.0f;
    while (!active.empty()) {
        const SizedPoint point = active.back();
        active.pop_back();
        for (int i = 0; i < candidates; ++i) {
            const float radius = clearance + point.size / 2.0f + maxToolSize / 2.0f;
            const cv::Point2f drawn = CandidateAround(point.x, point.y, radius, kRandom2Spread);
            SizedPoint candidate{drawn.x, drawn.y};
            if (!(margin <= candidate.x && candidate.x <= area.width - margin && margin <= candidate.y &&
                  candidate.y <= area.height - margin))
                continue;
            const Cell cell = grid.Geometry().CellOf(candidate.x, candidate.y);
            if (grid.At(cell).tool != kEmptyCell) continue;
            candidate.tool = ToolAtPoint(perf, candidate.x, candidate.y, area, image);
            candidate.size = sizes.Of(candidate.tool);
            if (grid.TooClose(cell, window, candidate, clearance)) continue;
            grid.Mark(cell, candidate);
            active.push_back(candidate);
        }
    }
}

// The working tool that carries `name`, with its index, or none.
CToolDatabase* WorkingToolNamed(const CTaldorPerf& perf, const std::string& name, int32_t& index) {
    index = 0;
    for (auto pos = perf.GetWorkingToolHeadPosition(); pos; ++index) {
        CToolDatabase* tool = perf.GetNextWorkingTool(pos);
        if (tool->GetToolName() == name) return tool;
    }
    return nullptr;
}

// The tool that punches a point: the first working tool that carries the
// name of the tool chosen there ("N/A" where none was, and an empty name for
// the seed), or none.
class PunchingTools {
public:
    explicit PunchingTools(const CTaldorPerf& perf) {
        m_seed.tool = WorkingToolNamed(perf, "", m_seed.index);
        m_noTool.tool = WorkingToolNamed(perf, kNoToolName, m_noTool.index);
        for (auto pos = perf.GetWorkingToolHeadPosition(); pos;) {
            Punch punch;
            punch.tool = WorkingToolNamed(perf, perf.GetNextWorkingTool(pos)->GetToolName(), punch.index);
            m_chosen.push_back(punch);
        }
    }

    struct Punch {
        CToolDatabase* tool = nullptr;
        int32_t index = 0;
    };
    const Punch& For(int32_t tool) const {
        if (tool == kSeedCell) return m_seed;
        if (tool == kNoToolCell) return m_noTool;
        return m_chosen[static_cast<size_t>(tool)];
    }

private:
    Punch m_seed;
    Punch m_noTool;
    std::vector<Punch> m_chosen;
};

// Hits in grid order: the top row first, each row from the left.
void MakeRandom2Hits(CTaldorPerf& perf, const Random2Grid& grid, const AreaSize& area) {
    const CTemplateDatabase& t = perf.m_template;
    const double shiftX = (static_cast<double>(t.m_fBorderLeft) - t.m_fBorderRight) / 2.0;
    const double shiftY = (static_cast<double>(t.m_fBorderTop) - t.m_fBorderBottom) / 2.0;
    const PunchingTools tools(perf);
    perf.m_nHitCount = 0;
    for (int row = 0; row < grid.Geometry().rows; ++row)
        for (int column = 0; column < grid.Geometry().columns; ++column) {
            const SizedPoint& held = grid.At(row, column);
            if (held.tool == kEmptyCell) continue;
            if (held.tool != kSeedCell) ++perf.m_outcome.candidates;
            const PunchingTools::Punch& punch = tools.For(held.tool);
            if (!punch.tool) continue;
            const float x = static_cast<float>(held.x - area.width / 2.0 + shiftX);
            const float y = static_cast<float>((held.y - area.height / 2.0) * -1.0 - shiftY);
            perf.AppendHit(*punch.tool, punch.index, x, y, punch.tool->GetAngle());
        }
}

}  // namespace

void CTaldorPerf::ClearRandomCaches() {
    m_vecParticles.clear();
    m_vecParticlesWork.clear();
    m_vecSamplePoints.clear();
    m_vecSampleSeeds.clear();
    m_vecSeedPoints.clear();
    m_vecCentroidPoints.clear();
}

CSimplePoint CTaldorPerf::RandomCandidatePoint(CSimplePoint point, float radius, float spread) {
    const cv::Point2f p = CandidateAround(point.m_fX, point.m_fY, radius, spread);
    return CSimplePoint(p.x, p.y);
}

void CTaldorPerf::GenerateRandomPattern1(const cv::Mat& image, int reuse) {
    if (m_pFrame) m_pFrame->SetStatusText("Pattern calculation");
    const AreaSize area = EffectiveArea(m_template, image);
    m_fPitch = m_template.m_fMinClearance + m_fMaxToolSize;
    if (!CanSample(area, m_fPitch, m_template.m_nRandom1Candidates)) {
        m_vecSamplePoints.clear();
        RefusePattern(kCannotSample);
        return;
    }
    if (!(area.width <= kLargestRandom1Extent && area.height <= kLargestRandom1Extent)) {
        m_vecSamplePoints.clear();
        RefusePattern("The random pattern cannot be laid out: the sheet is too large for its point positions.\n"
                      "No hits were made.");
        return;
    }
    if (reuse == 0 || m_vecSamplePoints.empty()) {
        m_vecSamplePoints.clear();
        if (!WithinMemory(m_outcome, [&] { m_vecSamplePoints = SampleRandom1Points(*this, area); })) return;
    }
    MakeRandom1Hits(*this, image, area);
}

float CTaldorPerf::GetToolForPoint(float x, float y, float areaWidth, float areaHeight, const cv::Mat& image,
                                   std::string& toolName) const {
    toolName = kNoToolName;
    const CToolDatabase* tool = GetWorkingToolAt(ToolAtPoint(*this, x, y, {areaWidth, areaHeight}, image));
    if (!tool) return m_fMaxToolSize;
    toolName = tool->GetToolName();
    return tool->GetDiameterMax();
}

void CTaldorPerf::GenerateRandomPattern2(const cv::Mat& image) {
    // Random 2 keeps no layout, and leaves none of Random 1's or stippling 2's for reuse.
    m_vecSamplePoints.clear();
    m_vecSampleSeeds.clear();
    m_vecSeedPoints.clear();
    m_vecCentroidPoints.clear();
    if (m_pFrame) m_pFrame->SetStatusText("Pattern calculation");
    const AreaSize area = EffectiveArea(m_template, image);
    float smallest = 1000000000.0f;
    for (auto pos = GetWorkingToolHeadPosition(); pos;)
        smallest = std::min(smallest, GetNextWorkingTool(pos)->GetDiameterMax());
    m_fPitch = m_template.m_fMinClearance + smallest;
    if (!CanSample(area, m_fPitch, m_template.m_nRandom2Candidates)) {
        RefusePattern(kCannotSample);
        return;
    }
    WithinMemory(m_outcome, [&] {
        Random2Grid grid(m_fPitch, area);
        SampleRandom2Points(*this, image, area, grid);
        MakeRandom2Hits(*this, grid, area);
    });
}
