#pragma once
// The ranges that the stored numbers keep: what the library grids' cells and
// the dialogs accept, in one table that the cells, the dialogs, the readers
// and the writers of every file all take them from, so that none of them can
// take a value that another refuses. A number outside its range, or no finite
// number at all, in a file is damaged data: the readers refuse such a file as
// they refuse a file cut short.
//
// Tools of the library keep their ranges whatever their unit: a tool is never
// converted where it is stored. The lengths of a settings template are in the
// template's unit, and a template is converted when a document of the other
// unit takes it: a stored length may be one typed in either unit, converted.
// Numbers that no dialog edits are held to what the program makes of them.

#include <cstdint>

class CMaterialDatabase;
class CRenderData;
class CTemplateDatabase;
class CToolDatabase;

namespace value_rules {

// A range of floats, each bound included or not. No range holds a value that
// is no finite number.
struct FloatRange {
    float lower;
    float upper;
    bool lowerIncluded = true;
    bool upperIncluded = true;

    bool Accepts(float value) const { return AboveLower(value) && BelowUpper(value); }
    // The lower bound alone, and the upper bound alone; each false for a
    // value that is no number.
    bool AboveLower(float value) const { return lowerIncluded ? value >= lower : value > lower; }
    bool BelowUpper(float value) const { return upperIncluded ? value <= upper : value < upper; }
};

struct IntRange {
    int32_t lower;
    int32_t upper;

    bool Accepts(int32_t value) const { return value >= lower && value <= upper; }
};

// Every finite float.
inline constexpr float kLargestFloat = 3.40282347e+38f;
inline constexpr FloatRange kFinite{-kLargestFloat, kLargestFloat};
inline constexpr FloatRange kFiniteNotNegative{0.0f, kLargestFloat};
inline constexpr FloatRange kFinitePositive{0.0f, kLargestFloat, false, true};

// ---- Tools of the library (the grid's cells), whatever the tool's unit ------
inline constexpr FloatRange kToolWidth{0.0f, 150.0f, false, false};
inline constexpr FloatRange kToolHeight{0.0f, 150.0f, false, false};
// The diameter cell checks half the diameter, the stored radius.
inline constexpr FloatRange kToolRadius{0.0f, 75.0f, false, false};
inline constexpr FloatRange kToolOffset{-150.0f, 150.0f, false, false};
// A minus sign cannot be typed into the angle and cluster centre cells.
inline constexpr FloatRange kToolAngle{0.0f, 360.0f, true, false};
inline constexpr FloatRange kToolClusterCenter{0.0f, 75.0f, true, false};
// Stations go up to five digits.
inline constexpr IntRange kToolStation{1, 99999};
// The unit flag: 1 millimetres, 0 inches.
inline constexpr IntRange kToolMetric{0, 1};
// AutoCAD Color Index of the tool colour; 0 before it is first matched.
inline constexpr IntRange kColorIndex{0, 255};
// Colours are 0x00BBGGRR.
inline constexpr uint32_t kLargestColor = 0x00FFFFFF;

// ---- Settings template ------------------------------------------------------
// Lengths, as the dialogs take them in the document's unit (see StoredLength).
// The sheet and its borders have no bound of their own: theirs keeps a length
// typed in inches finite in millimetres.
inline constexpr float kLargestLength = 1.0e37f;
inline constexpr FloatRange kSheetSize{0.0f, kLargestLength, false, true};
inline constexpr FloatRange kBorder{-kLargestLength, kLargestLength};
inline constexpr FloatRange kThickness{0.001f, 10.0f};
inline constexpr FloatRange kMinClearance{0.0f, 100.0f};
// The laser tooling and group range dialogs: diameters, widths and heights
// of the smallest and the largest tool. The template keeps radii, half the
// diameters.
inline constexpr FloatRange kRangeDiameter{0.001f, 1000.0f};
inline constexpr FloatRange kRangeRadius{kRangeDiameter.lower / 2, kRangeDiameter.upper / 2};
inline constexpr FloatRange kRangeMinWidth{0.001f, 10000.0f};
inline constexpr FloatRange kRangeMaxWidth{0.001f, 1000.0f};
inline constexpr FloatRange kRangeMinHeight{0.001f, 1000.0f};
inline constexpr FloatRange kRangeMaxHeight{0.001f, 10000.0f};
inline constexpr IntRange kRangeToolCount{2, 250};
inline constexpr IntRange kRangeToolShape{1, 9};
inline constexpr FloatRange kLaserToolAngle{0.0f, 360.0f};

// Values without a unit.
inline constexpr IntRange kColorTolerance{1, 10};
inline constexpr FloatRange kNonPunchPercent{0.0f, 100.0f};
inline constexpr IntRange kTemplateUnit{0, 1};  // 1 millimetres, 0 inches
// The rectangle ratio has no upper bound.
inline constexpr FloatRange kRectangleRatio{0.001f, kLargestFloat};
// The spiral's factor edit caps the factor at 100 and takes any lower value.
inline constexpr FloatRange kSpiralAngleFactor{-kLargestFloat, 100.0f};
inline constexpr IntRange kPatternAngle{15, 75};
inline constexpr IntRange kInclination{-60, 60};
inline constexpr IntRange kRandomCandidates{10, 60};
inline constexpr IntRange kCircularSeedingFactor{3, 9};
inline constexpr FloatRange kStipple1Damping{0.1f, 1.0f};
inline constexpr FloatRange kStipple1Velocity{1.0f, 10.0f};
inline constexpr FloatRange kStipple1MinForce{1.0f, 10.0f};
inline constexpr IntRange kStipple1Samples{2, 100000};
inline constexpr IntRange kStipple1Iterations{1, 1000};
inline constexpr IntRange kStipple2Samples{10, 50000};
// What the tooling page lets through to its pattern type dialog, which gives
// back at most kStipple2Samples.
inline constexpr int32_t kStipple2SamplesShown = 100000;
inline constexpr IntRange kStipple2Iterations{2, 1000};
inline constexpr IntRange kStipple2RotationOffset{0, 90};
inline constexpr IntRange kStippleSeeding{1, 3};
// The custom weights of the pixel calculation: any finite number.
inline constexpr FloatRange kCustomWeight = kFinite;

// ---- Material library -------------------------------------------------------
// The density and tensile cells take digits and points only.
inline constexpr FloatRange kMaterialDensity = kFiniteNotNegative;
inline constexpr FloatRange kMaterialTensile = kFiniteNotNegative;

// ---- Preferences ------------------------------------------------------------
inline constexpr FloatRange kPixelPerUnit = kFinite;

// The range of a template length in a template of `unit` (1 millimetres, any
// other value inches): `typed`, the range the dialog takes in the document's
// unit, widened by what the same range typed in the other unit becomes when
// converted, worked out as the conversion works it out (in double, kept as
// float), so a converted value always lies in the range of its new unit.
FloatRange StoredLength(const FloatRange& typed, int32_t unit);

// Whether every number of a stored record lies in its range.
// A tool of the library or of a project, its elements and outlines included.
bool ToolAccepted(const CToolDatabase& tool);
// A tool that a generation worked with, as a native pattern file holds it:
// converted into the document's unit (its unit flag left as it was), or made
// from the template's laser tool range.
bool WorkingToolAccepted(const CToolDatabase& tool);
bool TemplateAccepted(const CTemplateDatabase& templ);
bool MaterialAccepted(const CMaterialDatabase& material);
// A hit of a pattern of `toolCount` tools.
bool HitAccepted(const CRenderData& hit, int toolCount);

// Why a file that would hold a value these rules refuse is not written.
inline constexpr char kOutOfRange[] = "A value is out of its range: the file could not be read back.";

}  // namespace value_rules
