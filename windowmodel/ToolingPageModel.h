#pragma once
// What the tooling page keeps and decides without any window: its own copy of
// the job settings of the document it shows, the block it sends from them,
// the values and captions that a document or a view pushes into it from a
// settings template, the clamps of its pattern type button, and the switch
// of the document's tools between punch and laser tooling.

#include <cstdint>
#include <string>

#include "windowmodel/ToolingSettings.h"

class CTaldorPerf;
class CTemplateDatabase;

// One value per field of the settings block, under the field's name; the
// coverage, gap and tool-rotation choices are byte flags (0 or 1) here.
struct ToolingPageValues {
    int32_t m_nToolsUsed = 0;             // tools in the document's selection; not sent
    int32_t m_bClusterRecognition = 0;    // shown on its button; not sent
    float m_fMinClearance = 0.0f;
    int32_t m_nToolOrder = 0;             // 0 normal, 1 reverse
    int32_t m_nMappingMode = 0;           // 1 stretching, any other value proportional
    uint8_t m_bCircularCoverage = 0;
    uint8_t m_bSpiralCoverage = 0;
    int32_t m_nToolingMode = 1;           // 1 punch, any other value laser
    float m_fRectangleRatio = 1.0f;
    int32_t m_nPatternType = 1;           // 1 rectangular .. 6 Random 2
    int32_t m_nPixelSampling = 1;         // 1 single pixel, 2 neighbouring pixels
    int32_t m_nDataRangeType = 1;
    int32_t m_nColorTolerance = 1;
    int32_t m_nPixelCalculation = 1;
    std::string m_strMaterialName;
    int32_t m_nCircularAngleDirection = 1;
    int32_t m_nSpiralAngleDirection = 1;
    float m_fThickness = 0.0f;
    float m_fSheetWidth = 0.0f;
    float m_fSheetHeight = 0.0f;
    int32_t m_nPatternAngle = 45;
    float m_fSpiralAngleFactor = 1.0f;
    int32_t m_nNonPunchPercent = 0;
    int32_t m_nRandom1Candidates = 20;
    int32_t m_nRandom2Candidates = 20;
    int32_t m_nRandom3Candidates = 20;
    float m_fBorderTop = 0.0f;
    float m_fBorderBottom = 0.0f;
    float m_fBorderLeft = 0.0f;
    float m_fBorderRight = 0.0f;
    float m_fStipple1Velocity = 2.5f;
    float m_fStipple1Damping = 0.5f;
    float m_fStipple1MinForce = 2.0f;
    int32_t m_nStipple1Samples = 1000;
    int32_t m_nStipple1Seeding = 3;
    int32_t m_bStipple1Adaptive = 0;
    int32_t m_nStipple1Iterations = 35;
    int32_t m_nCircularSeedingFactor = 6;
    int32_t m_nStipple2Seeding = 3;
    int32_t m_nRectInclination = 0;
    int32_t m_nAngleInclination = 0;
    uint8_t m_bGapCalculation = 1;
    uint8_t m_bRectToolRotation = 0;
    uint8_t m_bAngleToolRotation = 0;
    int32_t m_bRandom1Reuse = 0;
    int32_t m_bRandom2Reuse = 0;
    int32_t m_bStipple1Reuse = 0;
    int32_t m_bStipple2Reuse = 0;
    int32_t m_bStipple1Reverse = 0;
    int32_t m_bStipple2Reverse = 0;
    int32_t m_nStipple2Samples = 2000;
    int32_t m_nStipple2Iterations = 50;
    int32_t m_bStipple2ToolRotation = 0;
    int32_t m_nStipple2RotationOffset = 0;
    float m_fCustomRed = 0.334f;
    float m_fCustomGreen = 0.334f;
    float m_fCustomBlue = 0.334f;

    bool operator==(const ToolingPageValues&) const = default;
};

// The block the page sends: every value, the byte flags widened to 0 or 1.
CToolingSettings MakeToolingSettings(const ToolingPageValues& page);

// The two sets of names of the pattern types on the page's "Pattern Type"
// button: a document that applies its template names them its own way
// ("Square Pattern", "Random Pattern 1"); the page after its pattern type
// dialog, and a view that gets the focus, name them as the page does
// ("Rectangular Pattern", "Random 1 Pattern").
enum class PatternCaptions { document, page };

// Type 2 names the angle ("45 Degree Pattern"); a type outside 1..5 is Random 2.
std::string PatternTypeCaption(int32_t type, int32_t angle, PatternCaptions set);
std::string ToolOrderCaption(int32_t order);          // 0 normal, otherwise reverse
std::string ToolingModeCaption(int32_t mode);         // 1 punch, otherwise laser
std::string ClusterRecognitionCaption(int32_t on);
std::string MappingModeCaption(int32_t mode);         // 1 stretching, otherwise proportional
// The minimum clearance with three decimals, whatever the user's locale.
std::string ClearanceCaption(float clearance);

// What a settings template puts on the page: every value of the block, the
// cluster recognition and the count of selected tools, with the page's
// ranges (data range 1..7 else 8, pixel sampling 1 else 2, pattern type 1..5
// else 6, flags 1 when not 0, the non-punch share truncated toward zero),
// and the caption of the "Pattern Type" button. The mapping and tooling modes
// come as the template holds them, so that a change made elsewhere on the
// page sends them back unchanged.
struct ToolingPagePush {
    ToolingPageValues values;
    std::string patternCaption;
};
ToolingPagePush PushTemplateToPage(const CTemplateDatabase& templ, int selectedToolCount,
                                   PatternCaptions set);

// The template's non-punch share as the page shows it: truncated toward zero,
// kept within the range of an int (a share that is no number is 0).
int32_t WholePercent(float share);

// The pattern type button's clamps of the stippling and seeding values: each
// value at or beyond a bound takes the bound (a float that is no number takes
// the lower one). The stippling 2 samples are kept within 10..stipple2SamplesMax.
void ClampPatternValues(ToolingPageValues& page, int32_t stipple2SamplesMax);
// A rectangle ratio below 0.001 (or no number) becomes 0.001 after the
// message that says so.
void CheckRectangleRatio(float& ratio);

// Punch to laser: the selected tools are parked, in order, as copies with
// their outlines rebuilt, and the automatic laser tools of the template take
// their place (also when nothing was selected).
void ParkPunchSelection(CTaldorPerf& perf);
// Laser to punch: the automatic tools go and the parked tools come back, in
// order, as copies with their outlines rebuilt.
void RestorePunchSelection(CTaldorPerf& perf);
