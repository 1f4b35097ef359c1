/*
 * Declares a plain value record: the fields are public, and the inline accessors read and set the
 * same storage without converting or checking anything. The member initialisers are the one source
 * of defaults, used by the constructors and, through a fresh object, by SetDefaults. Serialize is
 * the entry point for archives and hands over to Store or Load, which share the private Exchange
 * templates. Those templates fix the order in the file, so the order of the members here has no
 * effect on it, while the type of a member does, because each value is streamed as the type it is
 * declared with.
 */
#pragma once
// The settings of one pattern job: sheet, material, borders, tooling mode,
// pattern type and the parameters of every generator, grey-value sampling and
// classification, automatic laser tools, group range and the names of the
// selected tools. Lengths are in the template's own unit (m_nUnit: 1 millimetre,
// otherwise inch), angles in degrees; flags are ints holding 0 or 1. The record
// checks none of its values.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Archive.h"

class CTemplateDatabase : public CObject {
    VELMORA_DECLARE_SERIAL(CTemplateDatabase)

public:
    CTemplateDatabase() = default;
    // Only the name differs from a default record; every other field takes its initialiser below.
    explicit CTemplateDatabase(std::string templateName);
    CTemplateDatabase(const CTemplateDatabase& source) = default;
    // Declaring the copy operations keeps the compiler from adding move operations, so assigning
    // from a temporary or from std::move copies the strings and the name list. Being defaulted,
    // both operations take in a newly added member without further work.
    CTemplateDatabase& operator=(const CTemplateDatabase& source) = default;

    // Every field back to its default; the tool names stay.
    void SetDefaults();
    // Every field and the tool names of `source`.
    void Assign(const CTemplateDatabase& source);
    // Same effect as Assign, to which it forwards: the tool names are replaced as well, unlike in
    // SetDefaults.
    void CopyFrom(const CTemplateDatabase& source);

    // Writes the newest layout (version 5); reads versions 1 to 5. A field that
    // the version read does not hold keeps its value. A read that fails leaves
    // the record as it was.
    void Serialize(CArchive& ar) override;
    // The tag is that of the newest layout, whatever version the record was read from: a record
    // loaded from a version 2 file is written back as version 5.
    std::string MakeVersionTag() const;

    std::string GetTemplateName() const { return m_strTemplateName; }
    // Taken by value and moved in, so a caller that passes a temporary pays for no second copy of
    // the text.
    void SetTemplateName(std::string v) { m_strTemplateName = std::move(v); }
    float GetSheetWidth() const { return m_fSheetWidth; }
    void SetSheetWidth(float v) { m_fSheetWidth = v; }
    float GetSheetHeight() const { return m_fSheetHeight; }
    void SetSheetHeight(float v) { m_fSheetHeight = v; }
    float GetThickness() const { return m_fThickness; }
    void SetThickness(float v) { m_fThickness = v; }
    std::string GetMaterialName() const { return m_strMaterialName; }
    void SetMaterialName(std::string v) { m_strMaterialName = std::move(v); }
    float GetMinClearance() const { return m_fMinClearance; }
    void SetMinClearance(float v) { m_fMinClearance = v; }
    int32_t GetToolOrder() const { return m_nToolOrder; }
    void SetToolOrder(int32_t v) { m_nToolOrder = v; }
    int32_t GetMappingMode() const { return m_nMappingMode; }
    void SetMappingMode(int32_t v) { m_nMappingMode = v; }
    int32_t GetToolingMode() const { return m_nToolingMode; }
    void SetToolingMode(int32_t v) { m_nToolingMode = v; }
    int32_t GetClusterRecognition() const { return m_bClusterRecognition; }
    // The flag is an int32_t here and in the archive. Nothing reduces it to 0 or 1: a 2 passed in
    // is kept and written as 2.
    void SetClusterRecognition(int32_t v) { m_bClusterRecognition = v; }
    std::string GetClusterToolName() const { return m_strClusterToolName; }
    void SetClusterToolName(std::string v) { m_strClusterToolName = std::move(v); }
    int32_t GetPatternType() const { return m_nPatternType; }
    void SetPatternType(int32_t v) { m_nPatternType = v; }
    int32_t GetPixelSampling() const { return m_nPixelSampling; }
    void SetPixelSampling(int32_t v) { m_nPixelSampling = v; }
    int32_t GetDataRangeType() const { return m_nDataRangeType; }
    void SetDataRangeType(int32_t v) { m_nDataRangeType = v; }
    int32_t GetColorTolerance() const { return m_nColorTolerance; }
    void SetColorTolerance(int32_t v) { m_nColorTolerance = v; }
    int32_t GetPixelCalculation() const { return m_nPixelCalculation; }
    void SetPixelCalculation(int32_t v) { m_nPixelCalculation = v; }
    int32_t GetCircularAngleDirection() const { return m_nCircularAngleDirection; }
    void SetCircularAngleDirection(int32_t v) { m_nCircularAngleDirection = v; }
    int32_t GetSpiralAngleDirection() const { return m_nSpiralAngleDirection; }
    void SetSpiralAngleDirection(int32_t v) { m_nSpiralAngleDirection = v; }
    float GetRectangleRatio() const { return m_fRectangleRatio; }
    void SetRectangleRatio(float v) { m_fRectangleRatio = v; }
    int32_t GetCircularCoverage() const { return m_nCircularCoverage; }
    void SetCircularCoverage(int32_t v) { m_nCircularCoverage = v; }
    int32_t GetSpiralCoverage() const { return m_nSpiralCoverage; }
    void SetSpiralCoverage(int32_t v) { m_nSpiralCoverage = v; }
    float GetSpiralAngleFactor() const { return m_fSpiralAngleFactor; }
    void SetSpiralAngleFactor(float v) { m_fSpiralAngleFactor = v; }
    int32_t GetPatternAngle() const { return m_nPatternAngle; }
    void SetPatternAngle(int32_t v) { m_nPatternAngle = v; }
    int32_t GetRectInclination() const { return m_nRectInclination; }
    void SetRectInclination(int32_t v) { m_nRectInclination = v; }
    int32_t GetAngleInclination() const { return m_nAngleInclination; }
    void SetAngleInclination(int32_t v) { m_nAngleInclination = v; }
    int32_t GetGapCalculation() const { return m_nGapCalculation; }
    void SetGapCalculation(int32_t v) { m_nGapCalculation = v; }
    int32_t GetRectToolRotation() const { return m_nRectToolRotation; }
    void SetRectToolRotation(int32_t v) { m_nRectToolRotation = v; }
    int32_t GetAngleToolRotation() const { return m_nAngleToolRotation; }
    void SetAngleToolRotation(int32_t v) { m_nAngleToolRotation = v; }
    int32_t GetRandom1Candidates() const { return m_nRandom1Candidates; }
    void SetRandom1Candidates(int32_t v) { m_nRandom1Candidates = v; }
    int32_t GetRandom2Candidates() const { return m_nRandom2Candidates; }
    void SetRandom2Candidates(int32_t v) { m_nRandom2Candidates = v; }
    int32_t GetRandom3Candidates() const { return m_nRandom3Candidates; }
    void SetRandom3Candidates(int32_t v) { m_nRandom3Candidates = v; }
    int32_t GetUnit() const { return m_nUnit; }
    // Changes the unit alone and converts no length. A sheet width of 1220 stays 1220 and from
    // then on counts as inches when the unit is no longer 1, so the caller has to convert the
    // lengths itself.
    void SetUnit(int32_t v) { m_nUnit = v; }
    float GetNonPunchPercent() const { return m_fNonPunchPercent; }
    void SetNonPunchPercent(float v) { m_fNonPunchPercent = v; }
    int32_t GetLaserToolShape() const { return m_nLaserToolShape; }
    void SetLaserToolShape(int32_t v) { m_nLaserToolShape = v; }
    float GetLaserMinWidth() const { return m_fLaserMinWidth; }
    // The lower and upper limits are set independently, and neither setter compares them. A
    // minimum of 6 beside the default maximum of 5 is stored as given; the same goes for the group
    // limits below.
    void SetLaserMinWidth(float v) { m_fLaserMinWidth = v; }
    float GetLaserMaxWidth() const { return m_fLaserMaxWidth; }
    void SetLaserMaxWidth(float v) { m_fLaserMaxWidth = v; }
    float GetLaserMinHeight() const { return m_fLaserMinHeight; }
    void SetLaserMinHeight(float v) { m_fLaserMinHeight = v; }
    float GetLaserMaxHeight() const { return m_fLaserMaxHeight; }
    void SetLaserMaxHeight(float v) { m_fLaserMaxHeight = v; }
    float GetLaserMinRadius() const { return m_fLaserMinRadius; }
    void SetLaserMinRadius(float v) { m_fLaserMinRadius = v; }
    float GetLaserMaxRadius() const { return m_fLaserMaxRadius; }
    void SetLaserMaxRadius(float v) { m_fLaserMaxRadius = v; }
    int32_t GetLaserToolCount() const { return m_nLaserToolCount; }
    void SetLaserToolCount(int32_t v) { m_nLaserToolCount = v; }
    int32_t GetGroupToolShape() const { return m_nGroupToolShape; }
    void SetGroupToolShape(int32_t v) { m_nGroupToolShape = v; }
    float GetGroupMinWidth() const { return m_fGroupMinWidth; }
    void SetGroupMinWidth(float v) { m_fGroupMinWidth = v; }
    float GetGroupMaxWidth() const { return m_fGroupMaxWidth; }
    void SetGroupMaxWidth(float v) { m_fGroupMaxWidth = v; }
    float GetGroupMinHeight() const { return m_fGroupMinHeight; }
    void SetGroupMinHeight(float v) { m_fGroupMinHeight = v; }
    float GetGroupMaxHeight() const { return m_fGroupMaxHeight; }
    void SetGroupMaxHeight(float v) { m_fGroupMaxHeight = v; }
    float GetGroupMinRadius() const { return m_fGroupMinRadius; }
    void SetGroupMinRadius(float v) { m_fGroupMinRadius = v; }
    float GetGroupMaxRadius() const { return m_fGroupMaxRadius; }
    void SetGroupMaxRadius(float v) { m_fGroupMaxRadius = v; }
    int32_t GetGroupToolCount() const { return m_nGroupToolCount; }
    void SetGroupToolCount(int32_t v) { m_nGroupToolCount = v; }
    float GetLaserToolAngle() const { return m_fLaserToolAngle; }
    void SetLaserToolAngle(float v) { m_fLaserToolAngle = v; }
    int32_t GetClusterSegmentsV() const { return m_nClusterSegmentsV; }
    void SetClusterSegmentsV(int32_t v) { m_nClusterSegmentsV = v; }
    int32_t GetClusterSegmentsH() const { return m_nClusterSegmentsH; }
    void SetClusterSegmentsH(int32_t v) { m_nClusterSegmentsH = v; }
    float GetBorderTop() const { return m_fBorderTop; }
    void SetBorderTop(float v) { m_fBorderTop = v; }
    float GetBorderBottom() const { return m_fBorderBottom; }
    void SetBorderBottom(float v) { m_fBorderBottom = v; }
    float GetBorderLeft() const { return m_fBorderLeft; }
    void SetBorderLeft(float v) { m_fBorderLeft = v; }
    float GetBorderRight() const { return m_fBorderRight; }
    void SetBorderRight(float v) { m_fBorderRight = v; }
    int32_t GetRandom1Reuse() const { return m_bRandom1Reuse; }
    void SetRandom1Reuse(int32_t v) { m_bRandom1Reuse = v; }
    int32_t GetRandom2Reuse() const { return m_bRandom2Reuse; }
    void SetRandom2Reuse(int32_t v) { m_bRandom2Reuse = v; }
    int32_t GetStipple1Reuse() const { return m_bStipple1Reuse; }
    void SetStipple1Reuse(int32_t v) { m_bStipple1Reuse = v; }
    int32_t GetStipple2Reuse() const { return m_bStipple2Reuse; }
    void SetStipple2Reuse(int32_t v) { m_bStipple2Reuse = v; }
    int32_t GetStipple1Reverse() const { return m_bStipple1Reverse; }
    void SetStipple1Reverse(int32_t v) { m_bStipple1Reverse = v; }
    int32_t GetStipple2Reverse() const { return m_bStipple2Reverse; }
    void SetStipple2Reverse(int32_t v) { m_bStipple2Reverse = v; }
    int32_t GetStipple2Samples() const { return m_nStipple2Samples; }
    void SetStipple2Samples(int32_t v) { m_nStipple2Samples = v; }
    int32_t GetStipple2Iterations() const { return m_nStipple2Iterations; }
    void SetStipple2Iterations(int32_t v) { m_nStipple2Iterations = v; }
    int32_t GetStipple2ToolRotation() const { return m_bStipple2ToolRotation; }
    void SetStipple2ToolRotation(int32_t v) { m_bStipple2ToolRotation = v; }
    int32_t GetStipple2RotationOffset() const { return m_nStipple2RotationOffset; }
    void SetStipple2RotationOffset(int32_t v) { m_nStipple2RotationOffset = v; }
    float GetStipple1Damping() const { return m_fStipple1Damping; }
    void SetStipple1Damping(float v) { m_fStipple1Damping = v; }
    float GetStipple1Velocity() const { return m_fStipple1Velocity; }
    void SetStipple1Velocity(float v) { m_fStipple1Velocity = v; }
    float GetStipple1MinForce() const { return m_fStipple1MinForce; }
    void SetStipple1MinForce(float v) { m_fStipple1MinForce = v; }
    int32_t GetStipple1Samples() const { return m_nStipple1Samples; }
    void SetStipple1Samples(int32_t v) { m_nStipple1Samples = v; }
    int32_t GetStipple1Seeding() const { return m_nStipple1Seeding; }
    void SetStipple1Seeding(int32_t v) { m_nStipple1Seeding = v; }
    int32_t GetStipple1Adaptive() const { return m_bStipple1Adaptive; }
    void SetStipple1Adaptive(int32_t v) { m_bStipple1Adaptive = v; }
    int32_t GetStipple1Iterations() const { return m_nStipple1Iterations; }
    void SetStipple1Iterations(int32_t v) { m_nStipple1Iterations = v; }
    int32_t GetStipple2Seeding() const { return m_nStipple2Seeding; }
    void SetStipple2Seeding(int32_t v) { m_nStipple2Seeding = v; }
    int32_t GetCircularSeedingFactor() const { return m_nCircularSeedingFactor; }
    void SetCircularSeedingFactor(int32_t v) { m_nCircularSeedingFactor = v; }
    float GetCustomRed() const { return m_fCustomRed; }
    void SetCustomRed(float v) { m_fCustomRed = v; }
    float GetCustomGreen() const { return m_fCustomGreen; }
    void SetCustomGreen(float v) { m_fCustomGreen = v; }
    float GetCustomBlue() const { return m_fCustomBlue; }
    void SetCustomBlue(float v) { m_fCustomBlue = v; }

    // Names of the selected tools, in selection order.
    std::vector<std::string> m_ToolSelectedNameList;

    // SetDefaults brings this name back too, so a caller that resets a named template and wants to
    // keep its name has to set it again.
    std::string m_strTemplateName = "SYSTEM DEFAULT TEMPLATE";
    // The default lengths are millimetre figures and belong together with the default m_nUnit of
    // 1. Changing that default alone would turn this sheet into one of 1220 inches.
    float m_fSheetWidth = 1220.0f;
    float m_fSheetHeight = 1220.0f;
    // Stands after the sheet size here but before it in the file, where ExchangeSettings puts it
    // right after the template name.
    float m_fThickness = 2.5f;
    std::string m_strMaterialName;
    float m_fMinClearance = 2.5f;
    int32_t m_nToolOrder = 0;              // 0 first working tool at the light end, 1 reversed
    int32_t m_nMappingMode = 0;            // 1 stretch the image over the area, 0 keep its aspect
    int32_t m_nToolingMode = 1;            // 1 punch, 0 laser
    int32_t m_bClusterRecognition = 0;
    // The default is a visible text and not an empty string, so testing for emptiness does not
    // tell whether a cluster tool has been chosen. The text is archived like any other name.
    std::string m_strClusterToolName = "Select Cluster Tool";
    int32_t m_nPatternType = 2;            // 1 rectangular, 2 angled, 3 circular, 4 spiral, 5/6 random
    int32_t m_nPixelSampling = 1;          // 1 the pixel alone, else with its in-image 4-neighbours
    int32_t m_nDataRangeType = 1;          // 1..7 grey ranges, 8 by tool colour
    // Archived from version 5 on, together with the pixel calculation and the custom weights.
    // Reading an older file leaves these five fields as they were before the read.
    int32_t m_nColorTolerance = 1;
    int32_t m_nPixelCalculation = 1;       // 1..8, any other value the custom weights
    int32_t m_nCircularAngleDirection = 1;
    // Read from version 2 on, while its circular counterpart above is already in version 1. The
    // spiral coverage differs from the circular one in the same way.
    int32_t m_nSpiralAngleDirection = 1;
    // With a horizontal pitch of 10, a ratio of 1.5 means a vertical pitch of 15; the default of 1
    // makes both equal.
    float m_fRectangleRatio = 1.0f;        // vertical pitch / horizontal pitch
    int32_t m_nCircularCoverage = 0;
    int32_t m_nSpiralCoverage = 0;
    float m_fSpiralAngleFactor = 1.0f;
    // Whole degrees only: a float of 22.5 passed to the setter is cut to 22. The laser tool angle,
    // in contrast, is a float.
    int32_t m_nPatternAngle = 45;
    int32_t m_nRectInclination = 0;
    int32_t m_nAngleInclination = 0;
    int32_t m_nGapCalculation = 1;
    int32_t m_nRectToolRotation = 0;
    int32_t m_nAngleToolRotation = 0;
    int32_t m_nRandom1Candidates = 20;
    int32_t m_nRandom2Candidates = 20;
    // It still has its place in files of version 3 and later, at the head of the reuse group.
    // Dropping it from that group would make m_bRandom1Reuse take its value when such a file is
    // read.
    int32_t m_nRandom3Candidates = 20;     // stored and copied; no generator reads it
    int32_t m_nUnit = 1;                   // 1 millimetre, otherwise inch
    // The settings group holds this value twice. Store writes the same number in both places; on
    // reading, the later one overwrites the earlier, so a file with 10 and then 20 loads as 20.
    float m_fNonPunchPercent = 0.0f;       // share of the grey scale without hits, percent
    int32_t m_nLaserToolShape = 1;
    float m_fLaserMinWidth = 2.0f;
    float m_fLaserMaxWidth = 5.0f;
    float m_fLaserMinHeight = 2.0f;
    float m_fLaserMaxHeight = 5.0f;
    float m_fLaserMinRadius = 2.0f;
    float m_fLaserMaxRadius = 5.0f;
    int32_t m_nLaserToolCount = 3;
    int32_t m_nGroupToolShape = 1;
    float m_fGroupMinWidth = 2.0f;
    float m_fGroupMaxWidth = 5.0f;
    float m_fGroupMinHeight = 2.0f;
    float m_fGroupMaxHeight = 5.0f;
    float m_fGroupMinRadius = 2.0f;
    float m_fGroupMaxRadius = 5.0f;
    int32_t m_nGroupToolCount = 2;
    float m_fLaserToolAngle = 0.0f;
    int32_t m_nClusterSegmentsV = 1;
    int32_t m_nClusterSegmentsH = 1;
    // The four borders come with version 2. A version 1 file read into a new record therefore
    // leaves them at 0, and read into a used record leaves the borders already set.
    float m_fBorderTop = 0.0f;
    float m_fBorderBottom = 0.0f;
    float m_fBorderLeft = 0.0f;
    float m_fBorderRight = 0.0f;
    int32_t m_bRandom1Reuse = 0;
    int32_t m_bRandom2Reuse = 0;
    int32_t m_bStipple1Reuse = 0;
    int32_t m_bStipple2Reuse = 0;
    // The reverse flags are archived from version 4 on, one version later than the reuse flags
    // above, so they sit in a separate group. Moving them in with the reuse flags would break the
    // reading of version 3 files.
    int32_t m_bStipple1Reverse = 0;
    int32_t m_bStipple2Reverse = 0;
    int32_t m_nStipple2Samples = 2000;
    int32_t m_nStipple2Iterations = 50;
    int32_t m_bStipple2ToolRotation = 0;
    int32_t m_nStipple2RotationOffset = 0;
    // The Stipple1 parameters from here to the iterations are loaded from version 4 on. A version
    // 3 file does carry stippling values at that place, but Load discards them, so these fields
    // keep what they had.
    float m_fStipple1Damping = 0.5f;
    float m_fStipple1Velocity = 2.5f;
    float m_fStipple1MinForce = 2.0f;
    int32_t m_nStipple1Samples = 1000;
    int32_t m_nStipple1Seeding = 3;        // 1 square, 2 circular, 3 importance sampling
    int32_t m_bStipple1Adaptive = 0;
    int32_t m_nStipple1Iterations = 35;
    int32_t m_nStipple2Seeding = 3;
    // With the default of 6, ring 1 gets 6 points and ring 3 gets 18.
    int32_t m_nCircularSeedingFactor = 6;  // points of a ring = factor x ring number
    // The three default weights add up to 0.999 and not exactly 1. The record does not normalise
    // them, so weights set by a caller are kept with whatever sum they have.
    float m_fCustomRed = 0.333f;
    float m_fCustomGreen = 0.333f;
    float m_fCustomBlue = 0.333f;

private:
    // These templates are defined in the .cpp file, which is enough because only Store and Load
    // there instantiate them. The groups are split by the version that introduced them, so that
    // Load can take or skip each as a whole; a field for a new version belongs in a new group.
    template <class Field> void ExchangeSettings(Field&& field);
    template <class Field> void ExchangeInclinationsAndBorders(Field&& field);
    template <class Field> void ExchangeStipple1(Field&& field);
    template <class Field> void ExchangeReuseAndStipple2(Field&& field);
    template <class Field> void ExchangeSeeding(Field&& field);
    template <class Field> void ExchangePixelCalculation(Field&& field);

    // Not const although it changes nothing in the record: the Exchange templates it calls are
    // shared with Load, which needs to assign to the fields, so they are non-const members.
    void Store(CArchive& ar);
    // Fills the fields as it goes and can throw partway, leaving some of them new and others old.
    // Serialize therefore calls it on a copy; a direct call on a live record would lose that
    // protection.
    void Load(CArchive& ar);
    // Has to run right after the settings group, where Store writes the count and the names. When
    // a read fails, the names read so far stay in the list of the copy, which is then dropped.
    void LoadToolNames(CArchive& ar);
};
