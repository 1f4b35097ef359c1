/*
 * Carries tooling settings from a template to the tooling page's values, and from those values to
 * a CToolingSettings. PushTemplateToPage brings flags and choices into the numbers the page uses
 * and makes the pattern caption; MakeToolingSettings copies the page values out. Neither limits
 * the stipple numbers or the rectangle ratio: ClampPatternValues and CheckRectangleRatio do that
 * in place and have to be called separately. The last two functions work as a pair that sets a
 * punch tool selection aside and brings it back.
 */
#include "ToolingPageModel.h"

#include <cmath>
#include <memory>

#include "pattern/TaldorPerf.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"
#include "records/TemplateDatabase.h"
#include "records/ValueRules.h"

namespace {

// Turns any non-zero number into 1. This also keeps the casts to uint8_t further down from losing
// a set flag: 256 cast directly would become 0.
int32_t Flag(int32_t value) { return value != 0 ? 1 : 0; }

// Forces a value into the range in place, both bounds included, for whole numbers and floats
// alike.
template <class T, class Range>
void Clamp(T& value, const Range& range) {
    // The comparison is negated so that a NaN, which is not greater than anything, lands on the
    // lower bound instead of slipping through both tests.
    if (!(value > range.lower)) value = range.lower;
    else if (value >= range.upper) value = range.upper;
}

}  // namespace

// A share read from a file may be anything.
int32_t WholePercent(float share) {
    // NaN needs a test of its own: it would fail both comparisons below and reach the cast, where
    // its conversion to an integer is undefined.
    if (std::isnan(share)) return 0;
    // As a float this limit is 2147483648, one above the largest int32_t. The next smaller float
    // is 2147483520, so whatever gets past this test fits the cast.
    if (share >= 2147483647.0f) return 2147483647;
    // The lowest int32_t is written as a subtraction because the literal 2147483648 does not fit
    // an int before the minus sign is applied.
    if (share <= -2147483648.0f) return -2147483647 - 1;
    // The cast cuts towards zero: 12.9 gives 12 and -3.7 gives -3.
    return static_cast<int32_t>(share);
}

// Copies field by field. Five switches pass through Flag and come out as 0 or 1; the other fields
// are taken as they stand, so any limits must be applied to p beforehand. The page's tool count
// and cluster recognition are not carried over.
CToolingSettings MakeToolingSettings(const ToolingPageValues& p) {
    CToolingSettings s;
    s.m_fMinClearance = p.m_fMinClearance;
    s.m_nToolOrder = p.m_nToolOrder;
    s.m_nMappingMode = p.m_nMappingMode;
    s.m_nCircularCoverage = Flag(p.m_bCircularCoverage);
    s.m_nSpiralCoverage = Flag(p.m_bSpiralCoverage);
    s.m_nToolingMode = p.m_nToolingMode;
    s.m_fRectangleRatio = p.m_fRectangleRatio;
    s.m_nPatternType = p.m_nPatternType;
    s.m_nPixelSampling = p.m_nPixelSampling;
    s.m_nDataRangeType = p.m_nDataRangeType;
    s.m_nColorTolerance = p.m_nColorTolerance;
    s.m_nPixelCalculation = p.m_nPixelCalculation;
    s.m_strMaterialName = p.m_strMaterialName;
    s.m_nCircularAngleDirection = p.m_nCircularAngleDirection;
    s.m_nSpiralAngleDirection = p.m_nSpiralAngleDirection;
    s.m_fThickness = p.m_fThickness;
    s.m_fSheetWidth = p.m_fSheetWidth;
    s.m_fSheetHeight = p.m_fSheetHeight;
    s.m_nPatternAngle = p.m_nPatternAngle;
    s.m_fSpiralAngleFactor = p.m_fSpiralAngleFactor;
    s.m_nNonPunchPercent = p.m_nNonPunchPercent;
    s.m_nRandom1Candidates = p.m_nRandom1Candidates;
    s.m_nRandom2Candidates = p.m_nRandom2Candidates;
    s.m_nRandom3Candidates = p.m_nRandom3Candidates;
    s.m_fBorderTop = p.m_fBorderTop;
    s.m_fBorderBottom = p.m_fBorderBottom;
    s.m_fBorderLeft = p.m_fBorderLeft;
    s.m_fBorderRight = p.m_fBorderRight;
    s.m_fStipple1Velocity = p.m_fStipple1Velocity;
    s.m_fStipple1Damping = p.m_fStipple1Damping;
    s.m_fStipple1MinForce = p.m_fStipple1MinForce;
    s.m_nStipple1Samples = p.m_nStipple1Samples;
    s.m_nStipple1Seeding = p.m_nStipple1Seeding;
    s.m_bStipple1Adaptive = p.m_bStipple1Adaptive;
    s.m_nStipple1Iterations = p.m_nStipple1Iterations;
    s.m_nCircularSeedingFactor = p.m_nCircularSeedingFactor;
    s.m_nStipple2Seeding = p.m_nStipple2Seeding;
    s.m_nRectInclination = p.m_nRectInclination;
    s.m_nAngleInclination = p.m_nAngleInclination;
    s.m_nGapCalculation = Flag(p.m_bGapCalculation);
    s.m_nRectToolRotation = Flag(p.m_bRectToolRotation);
    s.m_nAngleToolRotation = Flag(p.m_bAngleToolRotation);
    s.m_bRandom1Reuse = p.m_bRandom1Reuse;
    s.m_bRandom2Reuse = p.m_bRandom2Reuse;
    s.m_bStipple1Reuse = p.m_bStipple1Reuse;
    s.m_bStipple2Reuse = p.m_bStipple2Reuse;
    s.m_bStipple1Reverse = p.m_bStipple1Reverse;
    s.m_bStipple2Reverse = p.m_bStipple2Reverse;
    s.m_nStipple2Samples = p.m_nStipple2Samples;
    s.m_nStipple2Iterations = p.m_nStipple2Iterations;
    s.m_bStipple2ToolRotation = p.m_bStipple2ToolRotation;
    s.m_nStipple2RotationOffset = p.m_nStipple2RotationOffset;
    s.m_fCustomRed = p.m_fCustomRed;
    s.m_fCustomGreen = p.m_fCustomGreen;
    s.m_fCustomBlue = p.m_fCustomBlue;
    return s;
}

// Types 1 to 4 and 5 have their own texts, and everything else reads as the second random pattern,
// which agrees with the 6 that PushTemplateToPage puts in for an unknown type. The angle matters
// to type 2 only: 45 gives "45 Degree Pattern". The caption sets differ in wording just for the
// types 1, 5 and the default.
std::string PatternTypeCaption(int32_t type, int32_t angle, PatternCaptions set) {
    const bool document = set == PatternCaptions::document;
    switch (type) {
    case 1: return document ? "Square Pattern" : "Rectangular Pattern";
    case 2: return std::to_string(angle) + " Degree Pattern";
    case 3: return "Circular Pattern";
    case 4: return "Spiral Pattern";
    case 5: return document ? "Random Pattern 1" : "Random 1 Pattern";
    default: return document ? "Random Pattern 2" : "Random 2 Pattern";
    }
}

std::string ToolOrderCaption(int32_t order) { return order != 0 ? "Reverse Tool Order" : "Normal Tool Order"; }

// Exactly 1 reads as punch, and 0 or 2 alike as laser. MappingModeCaption tests its mode the same
// way, whereas the tool order and cluster captions ask only for non-zero.
std::string ToolingModeCaption(int32_t mode) { return mode == 1 ? "Punch Mode Tooling" : "Laser Mode Tooling"; }

std::string ClusterRecognitionCaption(int32_t on) {
    return on != 0 ? "Cluster Recognition ON" : "Cluster Recognition OFF";
}

std::string MappingModeCaption(int32_t mode) { return mode == 1 ? "Stretching Mode" : "Proportional Mode"; }

std::string ClearanceCaption(float clearance) { return FormatFixed(clearance, 3); }

// Fills a new record from the template and leaves the template unchanged. The number of selected
// tools comes from the caller, not from the template.
ToolingPagePush PushTemplateToPage(const CTemplateDatabase& t, int selectedToolCount, PatternCaptions set) {
    ToolingPagePush push;
    ToolingPageValues& p = push.values;
    p.m_nToolsUsed = selectedToolCount;
    p.m_bClusterRecognition = Flag(t.m_bClusterRecognition);
    p.m_fMinClearance = t.m_fMinClearance;
    p.m_nToolOrder = Flag(t.m_nToolOrder);
    p.m_nMappingMode = t.m_nMappingMode;
    p.m_bCircularCoverage = static_cast<uint8_t>(Flag(t.m_nCircularCoverage));
    p.m_bSpiralCoverage = static_cast<uint8_t>(Flag(t.m_nSpiralCoverage));
    p.m_nToolingMode = t.m_nToolingMode;
    p.m_fRectangleRatio = t.m_fRectangleRatio;
    // A number outside the listed choices falls to the last one, so a type of 0 or 9 becomes 6.
    // Pixel sampling and data range type follow the same rule, with 2 and 8 as their last choices.
    p.m_nPatternType = t.m_nPatternType >= 1 && t.m_nPatternType <= 5 ? t.m_nPatternType : 6;
    p.m_nPixelSampling = t.m_nPixelSampling == 1 ? 1 : 2;
    p.m_nDataRangeType = t.m_nDataRangeType >= 1 && t.m_nDataRangeType <= 7 ? t.m_nDataRangeType : 8;
    p.m_nColorTolerance = t.m_nColorTolerance;
    p.m_nPixelCalculation = t.m_nPixelCalculation;
    p.m_strMaterialName = t.m_strMaterialName;
    p.m_nCircularAngleDirection = t.m_nCircularAngleDirection;
    p.m_nSpiralAngleDirection = t.m_nSpiralAngleDirection;
    p.m_fThickness = t.m_fThickness;
    p.m_fSheetWidth = t.m_fSheetWidth;
    p.m_fSheetHeight = t.m_fSheetHeight;
    p.m_nPatternAngle = t.m_nPatternAngle;
    p.m_fSpiralAngleFactor = t.m_fSpiralAngleFactor;
    // The template holds this share as a float but the page holds whole percent. A stored 12.5
    // becomes 12, and MakeToolingSettings passes on that 12.
    p.m_nNonPunchPercent = WholePercent(t.m_fNonPunchPercent);
    p.m_nRandom1Candidates = t.m_nRandom1Candidates;
    p.m_nRandom2Candidates = t.m_nRandom2Candidates;
    p.m_nRandom3Candidates = t.m_nRandom3Candidates;
    p.m_fBorderTop = t.m_fBorderTop;
    p.m_fBorderBottom = t.m_fBorderBottom;
    p.m_fBorderLeft = t.m_fBorderLeft;
    p.m_fBorderRight = t.m_fBorderRight;
    p.m_fStipple1Velocity = t.m_fStipple1Velocity;
    p.m_fStipple1Damping = t.m_fStipple1Damping;
    p.m_fStipple1MinForce = t.m_fStipple1MinForce;
    p.m_nStipple1Samples = t.m_nStipple1Samples;
    p.m_nStipple1Seeding = t.m_nStipple1Seeding;
    p.m_bStipple1Adaptive = t.m_bStipple1Adaptive;
    p.m_nStipple1Iterations = t.m_nStipple1Iterations;
    p.m_nCircularSeedingFactor = t.m_nCircularSeedingFactor;
    p.m_nStipple2Seeding = t.m_nStipple2Seeding;
    p.m_nRectInclination = t.m_nRectInclination;
    p.m_nAngleInclination = t.m_nAngleInclination;
    p.m_bGapCalculation = static_cast<uint8_t>(Flag(t.m_nGapCalculation));
    p.m_bRectToolRotation = static_cast<uint8_t>(Flag(t.m_nRectToolRotation));
    p.m_bAngleToolRotation = static_cast<uint8_t>(Flag(t.m_nAngleToolRotation));
    p.m_bRandom1Reuse = t.m_bRandom1Reuse;
    p.m_bRandom2Reuse = t.m_bRandom2Reuse;
    p.m_bStipple1Reuse = t.m_bStipple1Reuse;
    p.m_bStipple2Reuse = t.m_bStipple2Reuse;
    p.m_bStipple1Reverse = t.m_bStipple1Reverse;
    p.m_bStipple2Reverse = t.m_bStipple2Reverse;
    p.m_nStipple2Samples = t.m_nStipple2Samples;
    p.m_nStipple2Iterations = t.m_nStipple2Iterations;
    p.m_bStipple2ToolRotation = t.m_bStipple2ToolRotation;
    p.m_nStipple2RotationOffset = t.m_nStipple2RotationOffset;
    p.m_fCustomRed = t.m_fCustomRed;
    p.m_fCustomGreen = t.m_fCustomGreen;
    p.m_fCustomBlue = t.m_fCustomBlue;
    // Reads the type already corrected in p, not the template's, so that the caption and the
    // page's number name the same pattern.
    push.patternCaption = PatternTypeCaption(p.m_nPatternType, p.m_nPatternAngle, set);
    return push;
}

// Changes only the stipple fields and the circular seeding factor, in place and without a message.
// All limits but one are fixed in value_rules.
void ClampPatternValues(ToolingPageValues& p, int32_t stipple2SamplesMax) {
    using namespace value_rules;
    Clamp(p.m_fStipple1Damping, kStipple1Damping);
    Clamp(p.m_fStipple1Velocity, kStipple1Velocity);
    Clamp(p.m_fStipple1MinForce, kStipple1MinForce);
    Clamp(p.m_nStipple1Samples, kStipple1Samples);
    Clamp(p.m_nStipple1Seeding, kStippleSeeding);
    Clamp(p.m_nStipple2Seeding, kStippleSeeding);
    Clamp(p.m_nStipple1Iterations, kStipple1Iterations);
    Clamp(p.m_nCircularSeedingFactor, kCircularSeedingFactor);
    // The caller supplies this upper bound, which must not lie below the fixed lower one. With
    // bounds of 10 and 5, for instance, 7 would rise to 10 while 12 would drop to 5.
    Clamp(p.m_nStipple2Samples, IntRange{kStipple2Samples.lower, stipple2SamplesMax});
    Clamp(p.m_nStipple2Iterations, kStipple2Iterations);
    Clamp(p.m_nStipple2RotationOffset, kStipple2RotationOffset);
}

// Tests the lower bound only, and unlike the silent clamping above it tells the user before it
// changes the value.
void CheckRectangleRatio(float& ratio) {
    if (value_rules::kRectangleRatio.AboveLower(ratio)) return;
    // The text spells out 0.001, so it has to be changed together with the lower bound in
    // value_rules.
    ShowMessage("The Ratio of Rectangle Perforated Pattern cannot be defined less than 0.001\n"
                "The Ratio will be changed to 0.001");
    ratio = value_rules::kRectangleRatio.lower;
}

// Call it once before each RestorePunchSelection. A second call in between would discard the tools
// saved first and save whatever is selected by then.
void ParkPunchSelection(CTaldorPerf& perf) {
    // Clears the leftovers of an earlier call, so that the saved list matches the present
    // selection and ends up empty when nothing is selected.
    perf.DeleteSavedPunchTools();
    if (perf.GetSelectedToolCount() > 0) {
        // Saves a new CToolDatabase for each selected tool, so the saved list does not depend on
        // the originals deleted after the loop.
        for (auto pos = perf.GetSelectedToolHeadPosition(); pos;)
            perf.AddSavedPunchTool(std::make_unique<CToolDatabase>(*perf.GetNextSelectedTool(pos), true));
        perf.DeleteSelectedTools();
    }
    // Runs even when nothing was selected, and only after the punch tools have been copied and
    // removed.
    perf.CreateAutoTools();
}

// Puts the parked tools back and empties the saved list. A second call in a row therefore leaves
// the selection empty.
void RestorePunchSelection(CTaldorPerf& perf) {
    // The present selection goes in every case, also when no tools were saved; otherwise the
    // restored tools would be added to it.
    perf.DeleteSelectedTools();
    if (perf.GetSavedPunchToolCount() > 0) {
        for (auto pos = perf.GetSavedPunchToolHeadPosition(); pos;)
            perf.AddSelectedTool(std::make_unique<CToolDatabase>(*perf.GetNextSavedPunchTool(pos), true));
        perf.DeleteSavedPunchTools();
    }
}
