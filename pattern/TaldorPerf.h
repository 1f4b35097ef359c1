#pragma once
// The pattern engine of one document: the job settings, the tool lists, the
// grey-level data ranges of the working tools and the generated hits.
//
// Ownership: every tool in the selected, parked, project and working lists
// belongs to its list and to no other; tools enter as objects of their own
// (copies, automatic tools, tools read from a project), never as the tool
// library's. m_vecWorkingTools borrows the working list's tools in list order;
// a hit's tool index is a position in it.

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "pattern/PatternFrame.h"
#include "pattern/SimplePoint.h"
#include "platform/core/OwnedList.h"
#include "records/MyVoronoiCell.h"
#include "records/RenderData.h"
#include "records/TemplateDatabase.h"
#include "records/ToolDatabase.h"

namespace stippling { struct Area; }

// The data range type that chooses tools by their colours, not by grey
// ranges (CTemplateDatabase::m_nDataRangeType).
inline constexpr int32_t kClassifyByToolColor = 8;

class CTaldorPerf {
public:
    using ToolPosition = OwnedList<CToolDatabase>::Position;

    CTaldorPerf() = default;
    ~CTaldorPerf();
    CTaldorPerf(const CTaldorPerf&) = delete;
    CTaldorPerf& operator=(const CTaldorPerf&) = delete;

    // The user's selection, in its order (in laser mode the automatic tools).
    int GetSelectedToolCount() const { return m_listSelectedTools.GetCount(); }
    ToolPosition GetSelectedToolHeadPosition() const { return m_listSelectedTools.GetHeadPosition(); }
    CToolDatabase* GetNextSelectedTool(ToolPosition& pos) const { return m_listSelectedTools.GetNext(pos); }
    void AddSelectedTool(std::unique_ptr<CToolDatabase> tool) { m_listSelectedTools.AddTail(std::move(tool)); }
    void DeleteSelectedTools() { DeleteAllTools(m_listSelectedTools); }
    // Moves the selected tool at `from` so that it ends at `to` (positions from 0).
    // A position outside the list is refused with a message.
    void MoveSelectedTool(int from, int to);
    // The selected tool that the user picked in the punch-mode selection
    // dialog (a position from 0), -1 for none.
    int m_nSelectedToolIndex = -1;

    // The punch selection, parked while laser tooling mode is on.
    int GetSavedPunchToolCount() const { return m_listSavedPunchTools.GetCount(); }
    ToolPosition GetSavedPunchToolHeadPosition() const { return m_listSavedPunchTools.GetHeadPosition(); }
    CToolDatabase* GetNextSavedPunchTool(ToolPosition& pos) const { return m_listSavedPunchTools.GetNext(pos); }
    void AddSavedPunchTool(std::unique_ptr<CToolDatabase> tool) { m_listSavedPunchTools.AddTail(std::move(tool)); }
    void DeleteSavedPunchTools() { DeleteAllTools(m_listSavedPunchTools); }

    // The tools read from the last opened project.
    int GetProjectToolCount() const { return m_listProjectTools.GetCount(); }
    ToolPosition GetProjectToolHeadPosition() const { return m_listProjectTools.GetHeadPosition(); }
    CToolDatabase* GetNextProjectTool(ToolPosition& pos) const { return m_listProjectTools.GetNext(pos); }
    void AddProjectTool(std::unique_ptr<CToolDatabase> tool) { m_listProjectTools.AddTail(std::move(tool)); }
    void DeleteAllProjectTools() { DeleteAllTools(m_listProjectTools); }

    // The copies of the selected tools that one generation works with.
    int GetWorkingToolCount() const { return m_listWorkingTools.GetCount(); }
    ToolPosition GetWorkingToolHeadPosition() const { return m_listWorkingTools.GetHeadPosition(); }
    CToolDatabase* GetNextWorkingTool(ToolPosition& pos) const { return m_listWorkingTools.GetNext(pos); }
    void AddWorkingTool(std::unique_ptr<CToolDatabase> tool) { m_listWorkingTools.AddTail(std::move(tool)); }
    // Also empties m_vecWorkingTools, which would otherwise point at deleted tools.
    void ClearWorkingTools();

    // The hit step's end: unless the hit count is above the hit limit, counts a
    // hit on `tool`, appends the hit (in the tool's colour index) and raises the
    // hit count. The test comes before the count is raised, so a generation
    // makes at most m_nHitLimit + 1 hits. Returns whether the hit was made.
    bool AppendHit(CToolDatabase& tool, int32_t toolIndex, float x, float y, float angle);

    // Grey value 0..255 of a colour by pixel calculation `method`: 1 mean,
    // 2 luminance, 3 desaturation, 4 largest, 5 smallest, 6 red, 7 green,
    // 8 blue, any other value the custom weights rescaled to a sum of 1.
    static float GetPixelGreyValue(float red, float green, float blue, int32_t method,
                                   float weightRed, float weightGreen, float weightBlue);
    // Grey value at a pixel of an 8-bit blue-green-red image, sampled and
    // calculated as the template says; a position outside is moved to the nearest pixel.
    float GetSampledGreyValue(const cv::Mat& image, int row, int column) const;

    // Direction from (x1, y1) to (x2, y2) in degrees, 0 up to 360, measured
    // with y growing DOWNWARD: (0, 0) to (0, -1) is 90. Equal points give 270.
    static float GetVectorAngle(float x1, float y1, float x2, float y2);
    // (px, py) turned about (cx, cy) by `angle` degrees. The direction is taken
    // with GetVectorAngle (y down) but the point is placed with y growing UPWARD,
    // so the point is first mirrored about the horizontal line through the
    // centre: with angle 0, (0, -1) about (0, 0) gives (0, 1). The order of the
    // rectangular and angled patterns' hits depends on this.
    static cv::Point2f RotatePoint(float cx, float cy, float px, float py, float angle);

    // ---- Automatic tools and random patterns ---------------------------------
    // Defined in TaldorPerfAutoTools.cpp and TaldorPerfRandom.cpp.

    // Replaces the selection by the template's automatic laser tools: one
    // shape, sizes evenly spaced from the laser minimum to the maximum, in that
    // order (a single tool at the minimum). A count of 0 or less leaves the
    // selection empty; a count above 10000 or a size that is not above 0 is
    // refused with a message and leaves it empty too.
    void CreateAutoTools();

    // Points of the random patterns in thousandths of the length unit: Random 1
    // keeps its accepted points here, local to the effective area (origin at
    // its lower-left corner, y upward), so that a later run can reuse them.
    std::vector<cv::Point> m_vecSamplePoints;
    // Empties the point caches; the driver calls it before every generator
    // except a Random 1 run that reuses its points.
    void ClearRandomCaches();

    // Random 1: points at least one pitch (clearance + largest tool) apart,
    // each punched with the tool its pixel selects. With `reuse` not 0 and
    // points in the cache, the cached layout is classified again instead of
    // sampling a new one. Reseeds the random generator from the clock.
    void GenerateRandomPattern1(const cv::Mat& image, int reuse);
    // Random 2: the tool is chosen at every candidate point, and two points
    // stay apart by the clearance plus half of each one's tool size. Hits come
    // in grid order (top row first). Reseeds the random generator from the clock.
    // Both refuse with a message, and make no hits, when the area, the pitch
    // or the candidate count leaves nothing to sample.
    void GenerateRandomPattern2(const cv::Mat& image);

    // A point at a random distance between `radius` and radius x (1 + spread)
    // from `point`, at a random angle; its other fields at their defaults.
    static CSimplePoint RandomCandidatePoint(CSimplePoint point, float radius, float spread);
    // The tool at a point of the effective area (areaWidth x areaHeight,
    // origin at its upper-left corner, y downward): its largest diameter, with
    // its name in `toolName`; the largest working tool size and "N/A" when the
    // pixel there selects no tool.
    float GetToolForPoint(float x, float y, float areaWidth, float areaHeight, const cv::Mat& image,
                          std::string& toolName) const;

    // ---- end of automatic tools and random patterns --------------------------

    // ---- Stippling ---------------------------------------------------------
    // Defined in TaldorPerfStippling.cpp and TaldorPerfVoronoiStippling.cpp.
    // Nothing in the generation driver calls them yet. Both work in the
    // effective area (the sheet less the borders and the largest tool size,
    // shortened to the image's proportions unless the image is stretched) and
    // punch through the hit step; the preconditions are those of the regular
    // patterns (working tools with their data ranges, an empty hit list).

    // Stippling 1: particles seeded over the area push each other apart, each
    // with a repulsion radius that follows the grey value under it; every
    // particle that ends inside the area becomes a hit. With `reuse` not 0 and
    // particles kept from an earlier run, those are punched again as they are.
    void GenerateForceStippling(const cv::Mat& image, int reuse);
    // Stippling 2: sites seeded over the area move to the grey-weighted
    // centroids of their Voronoi cells (iterations + 1 passes); every site
    // inside the area becomes a hit. With `reuse` not 0 and sites kept from an
    // earlier run, those are punched again as they are.
    // Both refuse with a message, and make no hits, when the area, the sample
    // count or a factor leaves nothing to place.
    void GenerateVoronoiStippling(const cv::Mat& image, int reuse);
    // The offset of `length` in the direction `angle` (degrees counter-clockwise
    // from +x, y up); (0, 0) for an angle outside 0..360.
    static cv::Point2f PolarToXY(float angle, float length);

    // Stippling 1's particles (positions local to the effective area, origin
    // at its lower-left corner, y up) and a copy of each as seeded.
    std::vector<CSimplePoint> m_vecParticles;
    std::vector<CSimplePoint> m_vecParticlesWork;
    // Stippling 2, in thousandths, local to the effective area: the seeds as
    // placed, the new sites of one relaxation pass (empty between passes), and
    // for each site in m_vecSamplePoints the index of the seed it descends from.
    std::vector<cv::Point> m_vecSeedPoints;
    std::vector<cv::Point> m_vecCentroidPoints;
    std::vector<int> m_vecSampleSeeds;
    // Voronoi cells kept by the engine; nothing fills the list yet.
    OwnedList<CMyVoronoiCell> m_listVoronoiCells;
    // Deletes the cells from the tail towards the head.
    void DeleteVoronoiCells();

    // ---- end of stippling --------------------------------------------------

    // Data ranges, grey level x 100 (0 black .. 25500 white): element i belongs
    // to working tool i; one element after the last tool is the blank range.
    std::vector<uint32_t> m_arrRangeUpper;
    std::vector<uint32_t> m_arrRangeLower;
    std::vector<uint32_t> m_arrDiameterShare;  // range widths proportional to the tool sizes
    std::vector<uint32_t> m_arrAreaShare;      // range widths proportional to the tool areas

    OwnedList<CToolDatabase> m_listSavedPunchTools;
    OwnedList<CToolDatabase> m_listProjectTools;

    int32_t m_nHitLimit = 50000;
    std::vector<CRenderData> m_listHits;  // the generated pattern, in generation order

    // What a generation met besides its hits, which the generators keep
    // without a word and the generation driver tells the user of: the
    // candidate centres whose tool the hit step looked up (in Random 2 the
    // points it placed), and whether a generator refused its settings, or
    // ran out of memory, with a message of its own. The driver clears it
    // before it runs a generator.
    struct GenerationOutcome {
        int64_t candidates = 0;
        bool messageShown = false;
    };
    GenerationOutcome m_outcome;

    OwnedList<CToolDatabase> m_listSelectedTools;
    std::vector<CToolDatabase*> m_vecWorkingTools;  // borrowed; rebuilt by the generation driver
    OwnedList<CToolDatabase> m_listWorkingTools;
    std::unique_ptr<CToolDatabase> m_pClusterTool;  // nothing sets it yet

    float m_fPitch = 1.0f;   // base centre distance of the last pattern
    float m_fPitchX = 1.0f;  // horizontal and vertical pitch of the last rectangular or angled pattern
    float m_fPitchY = 1.0f;
    float m_fMaxToolSize = 0.0f;  // largest m_fDiameterMax over the working tools
    float m_fMaxToolWidth = 0.0f;
    float m_fMaxToolHeight = 0.0f;
    int32_t m_nHitCount = 0;      // hits of the last generation
    int32_t m_nClusterEliminatedA = 0;
    int32_t m_nClusterEliminatedB = 0;
    // Wall-clock times of the last generation in whole seconds, shown by the
    // statistics report. The generation driver measures the region
    // calculation and the pattern (generator and screen render); nothing
    // computes cluster recognition, so its time stays 0.
    std::chrono::seconds m_tsClusterTime{0};
    std::chrono::seconds m_tsPatternTime{0};
    std::chrono::seconds m_tsRegionTime{0};

    CTemplateDatabase m_template;  // the job settings of the document

    // ---- Data ranges, the hit step and the regular patterns ----------------
    // Defined in TaldorPerfRegions.cpp, TaldorPerfHitStep.cpp,
    // TaldorPerfLattice.cpp and TaldorPerfCircular.cpp.

    // The main frame whose Generate button shows the stage captions ("Region
    // Calculation", "Pattern calculation"); not owned, null for none.
    void SetFrame(PatternFrame* frame) { m_pFrame = frame; }

    // Partitions the grey scale (hundredths, 0..25500) into one range per
    // working tool plus, in most cases, a blank range, by the template's
    // classification, tool order and non-punch share; classifications 4 to 7
    // (and unknown ones) first reorder the working tools' contents by size or
    // area. Also sets the three maxima. Returns false, after "Error:
    // Insufficient memory!", when a range array cannot be sized.
    bool CalculateRegions();

    // The hit step that every generator runs for a candidate centre: the
    // sampled grey value at (row, column) of the 8-bit blue-green-red image,
    // the tool it selects (ChooseTool), then AppendHit at (x, y) with `angle`,
    // or with the chosen tool's own angle when none is given. Returns whether
    // a hit was made.
    bool ProcessCandidate(const cv::Mat& image, int row, int column, float x, float y,
                          std::optional<float> angle);
    // Working-list index of the tool for a grey value 0..255: by tool colour
    // within half the colour tolerance (classification 8), otherwise by the
    // data ranges. -1 for the blank range or when no tool colour matches.
    int ChooseTool(float grey) const;
    // The working tool at `index` (from 0), walking the list from its head; null past the end.
    CToolDatabase* GetWorkingToolAt(int index) const;

    // Pattern types 1 to 4 over the 8-bit blue-green-red image, mapped into
    // the area that the borders leave free. Each sets the caption, sets
    // m_nHitCount to 0, sets its pitches and appends its hits through the hit
    // step. Preconditions: at least one working tool, the data ranges
    // calculated for it, an empty hit list. A pitch (or spiral angle factor,
    // or circular seeding factor) with which the walk cannot advance is
    // refused with a message and no hits.
    void GenerateRectangularPattern(const cv::Mat& image);
    void GenerateAngledPattern(const cv::Mat& image);
    void GenerateCircularPattern(const cv::Mat& image);
    void GenerateSpiralPattern(const cv::Mat& image);

private:
    void ShowCaption(const char* text) const;
    // Lays out the rectangular (staggered false) or angled lattice, then runs
    // the hit step on every accepted centre, the last accepted first.
    void GenerateLatticePattern(const cv::Mat& image, int inclination, bool staggered, bool toolRotation);
    void RefusePattern(const char* text);
    // Whether a stippling generator has an area, at least one sample and
    // factors that are finite numbers; refuses with the message otherwise.
    bool StipplingUsable(const stippling::Area& area, int32_t samples, std::initializer_list<float> factors);
    // Whether AppendHit would refuse every further hit. Generators stop
    // there, after at least one candidate, so that an image the hit step
    // cannot read is still reported.
    bool HitListFull() const { return m_nHitCount > m_nHitLimit; }

    PatternFrame* m_pFrame = nullptr;
    // ---- end of data ranges, the hit step and the regular patterns ---------

private:
    // Deletes the tools from the tail towards the head.
    static void DeleteAllTools(OwnedList<CToolDatabase>& list);
    float PixelGreyValue(const cv::Vec3b& pixel) const;
};
