#pragma once
// One press of the Generate button: checks the job, prepares the tools, runs
// the region calculation and the generator of the template's pattern type on
// the document's engine, fills the per-tool statistics rows and the settings
// snapshot, then sizes and renders the screen raster.
//
// A run that fails a check still leaves engine and view consistent: working
// tools rebuilt from the selection, hit list empty, rows (with 0 hits) and
// snapshot rewritten. Only a run that passes every check runs a generator.
//
// The generators say nothing of a pattern without hits or one cut short at
// the hit limit; the driver tells the user of either once, at the end of the
// run: why no hit was made, where it can tell, and where the cut pattern
// stops when its hits were laid in the order of reading.

#include <cstdint>
#include <string>

#include <opencv2/core.hpp>

#include "pattern/PatternFrame.h"
#include "pattern/PatternRenderer.h"
#include "pattern/PatternViewState.h"
#include "pattern/TaldorPerf.h"

// What the driver uses of the document.
struct GenerationDocument {
    CTaldorPerf& m_Perf;
    int32_t m_nSystemUnit = 1;  // 1 millimetre, otherwise inch
};

class GenerationDriver {
public:
    GenerationDriver(PatternViewState& view, PatternFrame& frame, GenerationDocument document);

    // The screen scale from the screen's resolution, the generation, the raster
    // size, the render into a client area of the given size and the size pane.
    // The caller repaints the view afterwards.
    void OnGeneratePattern(const cv::Mat& matImage, double dpiX, double dpiY, int clientWidth,
                           int clientHeight);
    // `matImage` is the working image (8-bit blue-green-red) the generators sample.
    void GeneratePattern(const cv::Mat& matImage);

private:
    bool CheckBorders() const;
    bool PrepareSelection();
    bool ReloadPunchTools();
    bool BuildAutoTools();
    bool BuildWorkingTools();
    void WarnClearanceBelowThickness() const;
    bool CalculateRegions();
    void RebuildWorkingVector();
    void RunGenerator(const cv::Mat& matImage);
    bool CanReuseRandom1Points() const;
    void FillStatisticsRows();
    // After a generator ran: the message of a pattern without hits or of
    // one that reached the hit limit; nothing when the generator spoke.
    void TellOutcome(const cv::Mat& matImage) const;
    std::string NoHitsText(const cv::Mat& matImage) const;
    std::string HitLimitText() const;
    // Whether the job's generator lays its hits in the order of reading, so
    // that a pattern cut at the hit limit has none after its last hit.
    static bool LaidInReadingOrder(const CTemplateDatabase& t);
    // A length of the document's unit with the unit's name.
    std::string LengthText(float length) const;
    PatternRenderer Renderer();

    PatternViewState& m_view;
    PatternFrame& m_frame;
    CTaldorPerf& m_perf;
    int32_t m_nSystemUnit;
};
