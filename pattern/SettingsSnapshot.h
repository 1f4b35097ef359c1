#pragma once
// The settings of the last generation (or of the view's first showing), copied
// from the document's template and engine. The statistics report, the native
// pattern export, the material background of the pattern views and the
// Random 1 reuse test read these copies, never the template itself, so that
// they describe the pattern on screen and not settings changed since.

#include <cstdint>
#include <string>

class CTaldorPerf;

// When the snapshot is taken: the view's first showing leaves
// m_nRandom3Candidates as it was; every generation copies it too.
enum class SnapshotOccasion { firstShowing, generation };

struct SettingsSnapshot {
    // Every member is named after the field of the engine's template it
    // copies, except the three engine values m_nElimHitsB, m_nElimHitsA and
    // m_fLargestTool.
    void Take(SnapshotOccasion occasion, const CTaldorPerf& perf);

    float m_fThickness = 0.0f;
    std::string m_strMaterialName;
    float m_fMinClearance = 0.0f;
    int32_t m_fNonPunchPercent = 0;  // the template's percentage truncated toward zero
    int32_t m_nDataRangeType = 0;
    int32_t m_nColorTolerance = 0;
    int32_t m_nPixelCalculation = 0;
    int32_t m_nPatternType = 0;
    int32_t m_nPatternAngle = 0;
    int32_t m_nMappingMode = 0;
    int32_t m_nToolOrder = 0;
    float m_fSpiralAngleFactor = 0.0f;
    int32_t m_nToolingMode = 0;
    int32_t m_bClusterRecognition = 0;
    std::string m_strClusterToolName;
    int32_t m_nElimHitsB = 0;  // the engine's m_nClusterEliminatedB
    int32_t m_nElimHitsA = 0;  // the engine's m_nClusterEliminatedA
    int32_t m_nUnit = 0;
    float m_fLaserMinWidth = 0.0f;
    float m_fLaserMinHeight = 0.0f;
    float m_fLaserMinRadius = 0.0f;
    float m_fLaserMaxWidth = 0.0f;
    float m_fLaserMaxHeight = 0.0f;
    float m_fLaserMaxRadius = 0.0f;
    float m_fRectangleRatio = 0.0f;
    float m_fLargestTool = 0.0f;  // the engine's m_fMaxToolSize
    int32_t m_nClusterSegmentsV = 0;
    int32_t m_nClusterSegmentsH = 0;
    int32_t m_nCircularAngleDirection = 0;
    int32_t m_nSpiralAngleDirection = 0;
    int32_t m_nRectInclination = 0;
    int32_t m_nAngleInclination = 0;
    int32_t m_nGapCalculation = 0;
    int32_t m_nRectToolRotation = 0;
    int32_t m_nAngleToolRotation = 0;
    int32_t m_nRandom1Candidates = 0;
    int32_t m_nRandom2Candidates = 0;
    int32_t m_nRandom3Candidates = 0;
    int32_t m_nCircularCoverage = 0;
    int32_t m_nSpiralCoverage = 0;
    float m_fBorderTop = 0.0f;
    float m_fBorderBottom = 0.0f;
    float m_fBorderLeft = 0.0f;
    float m_fBorderRight = 0.0f;
    float m_fStipple1Velocity = 0.0f;
    float m_fStipple1Damping = 0.0f;
    float m_fStipple1MinForce = 0.0f;
    int32_t m_nStipple1Samples = 0;
    int32_t m_nStipple1Seeding = 0;
    int32_t m_bStipple1Adaptive = 0;
    int32_t m_nStipple1Iterations = 0;
    int32_t m_nCircularSeedingFactor = 0;
    int32_t m_nStipple2Seeding = 0;
    int32_t m_bRandom1Reuse = 0;
    int32_t m_bRandom2Reuse = 0;
    int32_t m_bStipple1Reuse = 0;
    int32_t m_bStipple2Reuse = 0;
    int32_t m_bStipple1Reverse = 0;
    int32_t m_bStipple2Reverse = 0;
    int32_t m_nStipple2Samples = 0;
    int32_t m_nStipple2Iterations = 0;
    int32_t m_bStipple2ToolRotation = 0;
    int32_t m_nStipple2RotationOffset = 0;
    float m_fCustomRed = 0.0f;
    float m_fCustomGreen = 0.0f;
    float m_fCustomBlue = 0.0f;
};
