#pragma once
// The ranges of the stored numbers, in one table that the library grids'
// cells, the dialogs, the readers and the writers of every file take them
// from. A cell or a dialog takes what its own range holds; a file holds what
// any of them, or any conversion of the program and of its earlier builds,
// can store: a reader refuses only a number that none of them could have
// made, as damaged data, as it refuses a file cut short; no number that is
// no finite number is taken anywhere. A writer refuses what its reader would.
//
// Tools keep the unit their flag names where they are edited, and each
// editor takes its own ranges, whatever that unit: the grid's cells, and the
// custom tool import, which keeps any angle up to 360 (negative ones
// included), any station and any circle centre. A document converts the
// tools it works with into its own unit and keeps their flag, as native
// pattern files hold them; earlier builds converted the selection itself so
// and stored it in projects, and a project's tool joins the library as it
// stands, to be converted again there. So a stored tool's lengths may be any
// finite ones (its sizes from 0 up), as long as the tool stays within the
// reach its outline may have (CToolDatabase::WithinStoredExtent, checked
// where the record is read).
//
// The lengths of a settings template are in the template's unit, and a
// template is converted when a document of the other unit takes it: a stored
// length may be one typed in either unit, converted. Numbers that no dialog
// edits are held to what the program makes of them.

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

// ---- Tools ------------------------------------------------------------------
// The library grid's cells, whatever the tool's unit.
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

// As a tool is stored. Widths, heights and radii: the smallest the grid takes
// become 0 in inches. Offsets: either sign, as converted. Angles: the custom
// tool import keeps negative ones and 360 (a larger one loses whole turns),
// the laser tools take up to 360. Circle centres: any number the import
// takes. Stations: any integer it takes, so they have no range.
inline constexpr FloatRange kStoredToolSize = kFiniteNotNegative;
inline constexpr FloatRange kStoredToolOffset = kFinite;
inline constexpr FloatRange kStoredToolAngle{-kLargestFloat, 360.0f};
inline constexpr FloatRange kStoredClusterCenter = kFinite;
// The unit flag: 1 millimetres, 0 inches.
inline constexpr IntRange kToolMetric{0, 1};
// AutoCAD Color Index of the tool colour; 0 before it is first matched.
inline constexpr IntRange kColorIndex{0, 255};
// Colours are 0x00BBGGRR.
inline constexpr uint32_t kLargestColor = 0x00FFFFFF;

// ---- Settings template ------------------------------------------------------
// Lengths, as the dialogs take them in the document's unit (see StoredLength).
// The sheet dialog takes no sheet of 0, on which no hit fits, and holds the
// sheet and its borders to a bound that keeps a length typed in inches
// finite in millimetres. The sheet dialogs of other builds keep a sheet of 0
// and take any finite size and border: a stored sheet is any finite size
// from 0 up, a stored border any finite length, in either unit.
inline constexpr float kLargestLength = 1.0e37f;
inline constexpr FloatRange kSheetSize{0.0f, kLargestLength, false, true};
inline constexpr FloatRange kBorder{-kLargestLength, kLargestLength};
inline constexpr FloatRange kStoredSheetSize = kFiniteNotNegative;
inline constexpr FloatRange kStoredBorder = kFinite;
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
// float), so a converted value always lies in the range of its new unit. The
// conversion never turns one length ahead of another, and each bound comes
// back from the other unit as it was, so no conversion there and back, however
// often, takes a length out of its range.
FloatRange StoredLength(const FloatRange& typed, int32_t unit);

// Whether every number of a stored record lies in its range.
// A tool of the library, of a project or of a native pattern file (there,
// one a generation worked with: converted into the document's unit, or an
// automatic laser tool), its elements and outlines included.
bool ToolAccepted(const CToolDatabase& tool);
bool TemplateAccepted(const CTemplateDatabase& templ);
bool MaterialAccepted(const CMaterialDatabase& material);
// A hit of a pattern of `toolCount` tools.
bool HitAccepted(const CRenderData& hit, int toolCount);

// Why a file that would hold a value these rules refuse is not written.
inline constexpr char kOutOfRange[] = "A value is out of its range: the file could not be read back.";

}  // namespace value_rules
