/*
 * Copies the template's settings and three engine values into the snapshot by plain assignment, so
 * that its readers see one fixed state until the next call. The work is a flat list without range
 * checks; only one truncation and one field that depends on the occasion break the pattern. A
 * setting added to the template reaches the snapshot's readers only after a member and a line for
 * it are added here.
 */
#include "SettingsSnapshot.h"

#include "pattern/TaldorPerf.h"
#include "platform/core/TruncatedInt.h"

// The three engine values are read as they stand at the call, so a snapshot that is to describe a
// run has to be taken after the engine has set them. Calling it again on the same snapshot simply
// overwrites the earlier copies.
void SettingsSnapshot::Take(SnapshotOccasion occasion, const CTaldorPerf& perf) {
    const CTemplateDatabase& t = perf.m_template;
    m_fThickness = t.m_fThickness;
    m_strMaterialName = t.m_strMaterialName;
    m_fMinClearance = t.m_fMinClearance;
    // The member is an integer in spite of its prefix: 12.9 is kept as 12.
    m_fNonPunchPercent = TruncatedInt(t.m_fNonPunchPercent);
    m_nDataRangeType = t.m_nDataRangeType;
    m_nColorTolerance = t.m_nColorTolerance;
    m_nPixelCalculation = t.m_nPixelCalculation;
    m_nPatternType = t.m_nPatternType;
    m_nPatternAngle = t.m_nPatternAngle;
    m_nMappingMode = t.m_nMappingMode;
    m_nToolOrder = t.m_nToolOrder;
    m_fSpiralAngleFactor = t.m_fSpiralAngleFactor;
    m_nToolingMode = t.m_nToolingMode;
    m_bClusterRecognition = t.m_bClusterRecognition;
    m_strClusterToolName = t.m_strClusterToolName;
    m_nElimHitsB = perf.m_nClusterEliminatedB;
    m_nElimHitsA = perf.m_nClusterEliminatedA;
    m_nUnit = t.m_nUnit;
    m_fLaserMinWidth = t.m_fLaserMinWidth;
    m_fLaserMinHeight = t.m_fLaserMinHeight;
    m_fLaserMinRadius = t.m_fLaserMinRadius;
    m_fLaserMaxWidth = t.m_fLaserMaxWidth;
    m_fLaserMaxHeight = t.m_fLaserMaxHeight;
    m_fLaserMaxRadius = t.m_fLaserMaxRadius;
    m_fRectangleRatio = t.m_fRectangleRatio;
    m_fLargestTool = perf.m_fMaxToolSize;
    m_nClusterSegmentsV = t.m_nClusterSegmentsV;
    m_nClusterSegmentsH = t.m_nClusterSegmentsH;
    m_nCircularAngleDirection = t.m_nCircularAngleDirection;
    m_nSpiralAngleDirection = t.m_nSpiralAngleDirection;
    m_nRectInclination = t.m_nRectInclination;
    m_nAngleInclination = t.m_nAngleInclination;
    m_nGapCalculation = t.m_nGapCalculation;
    m_nRectToolRotation = t.m_nRectToolRotation;
    m_nAngleToolRotation = t.m_nAngleToolRotation;
    m_nRandom1Candidates = t.m_nRandom1Candidates;
    m_nRandom2Candidates = t.m_nRandom2Candidates;
    // With firstShowing the member keeps the value of the last generation, or its initial 0 if
    // there was none.
    if (occasion == SnapshotOccasion::generation) m_nRandom3Candidates = t.m_nRandom3Candidates;
    m_nCircularCoverage = t.m_nCircularCoverage;
    m_nSpiralCoverage = t.m_nSpiralCoverage;
    m_fBorderTop = t.m_fBorderTop;
    m_fBorderBottom = t.m_fBorderBottom;
    m_fBorderLeft = t.m_fBorderLeft;
    m_fBorderRight = t.m_fBorderRight;
    m_fStipple1Velocity = t.m_fStipple1Velocity;
    m_fStipple1Damping = t.m_fStipple1Damping;
    m_fStipple1MinForce = t.m_fStipple1MinForce;
    m_nStipple1Samples = t.m_nStipple1Samples;
    m_nStipple1Seeding = t.m_nStipple1Seeding;
    m_bStipple1Adaptive = t.m_bStipple1Adaptive;
    m_nStipple1Iterations = t.m_nStipple1Iterations;
    m_nCircularSeedingFactor = t.m_nCircularSeedingFactor;
    m_nStipple2Seeding = t.m_nStipple2Seeding;
    m_bRandom1Reuse = t.m_bRandom1Reuse;
    m_bRandom2Reuse = t.m_bRandom2Reuse;
    m_bStipple1Reuse = t.m_bStipple1Reuse;
    m_bStipple2Reuse = t.m_bStipple2Reuse;
    m_bStipple1Reverse = t.m_bStipple1Reverse;
    m_bStipple2Reverse = t.m_bStipple2Reverse;
    m_nStipple2Samples = t.m_nStipple2Samples;
    m_nStipple2Iterations = t.m_nStipple2Iterations;
    m_bStipple2ToolRotation = t.m_bStipple2ToolRotation;
    m_nStipple2RotationOffset = t.m_nStipple2RotationOffset;
    m_fCustomRed = t.m_fCustomRed;
    m_fCustomGreen = t.m_fCustomGreen;
    m_fCustomBlue = t.m_fCustomBlue;
}
