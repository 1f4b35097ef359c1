#pragma once
// The block of job settings that the tooling page sends to the active view
// after every change made on it or in one of its dialogs; the view copies it
// into the settings template of its document. It carries no tools and none
// of the laser-tool, group-range or cluster settings, which go into the
// template by other roads. Lengths are in the document's unit, angles in
// degrees; the block converts nothing.

#include <cstdint>
#include <string>

class CTemplateDatabase;

struct CToolingSettings {
    float m_fMinClearance = 0.0f;         // between neighbouring hits
    int32_t m_nToolOrder = 0;             // 0 normal, 1 reverse
    int32_t m_nMappingMode = 0;           // 1 stretching, 0 proportional
    int32_t m_nCircularCoverage = 0;      // 1 circular, 0 rectangular coverage
    int32_t m_nSpiralCoverage = 0;
    int32_t m_nToolingMode = 0;           // 1 punch, 0 laser
    float m_fRectangleRatio = 0.0f;       // H/W of the rectangular pattern
    int32_t m_nPatternType = 0;           // 1 rectangular .. 6 Random 2
    int32_t m_nPixelSampling = 0;         // 1 single pixel, 2 with the neighbours
    int32_t m_nDataRangeType = 0;         // classification 1..8
    int32_t m_nColorTolerance = 0;        // pixels, classification by tool colour
    int32_t m_nPixelCalculation = 0;      // grey value 1..9
    std::string m_strMaterialName;
    int32_t m_nCircularAngleDirection = 0;  // 1 local, 2 global
    int32_t m_nSpiralAngleDirection = 0;    // 1 local, 2 global, 3 tangential
    float m_fThickness = 0.0f;
    float m_fSheetWidth = 0.0f;
    float m_fSheetHeight = 0.0f;
    int32_t m_nPatternAngle = 0;
    float m_fSpiralAngleFactor = 0.0f;
    int32_t m_nNonPunchPercent = 0;       // whole percent of the grey scale
    int32_t m_nRandom1Candidates = 0;
    int32_t m_nRandom2Candidates = 0;
    int32_t m_nRandom3Candidates = 0;
    float m_fBorderTop = 0.0f;
    float m_fBorderBottom = 0.0f;
    float m_fBorderLeft = 0.0f;
    float m_fBorderRight = 0.0f;
    float m_fStipple1Velocity = 0.0f;
    float m_fStipple1Damping = 0.0f;
    float m_fStipple1MinForce = 0.0f;
    int32_t m_nStipple1Samples = 0;
    int32_t m_nStipple1Seeding = 0;       // 1 square, 2 circular, 3 importance sampling
    int32_t m_bStipple1Adaptive = 0;
    int32_t m_nStipple1Iterations = 0;
    int32_t m_nCircularSeedingFactor = 0;
    int32_t m_nStipple2Seeding = 0;
    int32_t m_nRectInclination = 0;
    int32_t m_nAngleInclination = 0;
    int32_t m_nGapCalculation = 0;        // 1 from the largest diameter, 0 from width and height
    int32_t m_nRectToolRotation = 0;      // 1 tools follow the inclination
    int32_t m_nAngleToolRotation = 0;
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
    float m_fCustomRed = 0.0f;            // weights of the custom grey value
    float m_fCustomGreen = 0.0f;
    float m_fCustomBlue = 0.0f;
};

// Copies every value of the block into the member of the same name of the
// template (the whole-percent non-punch share into its float); nothing else
// of the template changes and nothing is checked.
void ApplyToolingSettings(const CToolingSettings& settings, CTemplateDatabase& templ);
