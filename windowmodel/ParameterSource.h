#pragma once
// Where the apply routine gets the parameters of an image operation, and the
// document its text tool's custom size and angle: in the window from the
// dialog, in tests from canned answers. Each
// request carries the members of one dialog under the dialog's names; the
// caller sets the members its comment marks "in" (the others keep the
// dialog's own start values), and on OK the source writes every member back
// and answers true. Any other end answers false and changes nothing.

#include <array>
#include <cstdint>

// CDialogTextAngle.
struct TextAngleValues {
    int32_t m_bTextAngle = 0;  // in: 1 text angle, 0 image rotation (the title)
    int32_t m_nAngle = 0;      // degrees
};

// CDialogTextSize.
struct TextSizeValues {
    int32_t m_nTextSize = 0;  // pixels
};

// CDialogFilter1: one value whose meaning and range the mode gives.
struct Filter1Values {
    int32_t m_nMode = 0;  // in: the operation code
    float m_fValue = 0.0f;
};

// CDialogFilter1B: dithering.
struct Filter1BValues {
    int32_t m_nPixels = 0;     // level divisor
    int32_t m_bGrayscale = 0;  // 1 grey output, 0 colour
};

// CDialogFilter1C: trimming.
struct Filter1CValues {
    int32_t m_nImageWidth = 0;   // in
    int32_t m_nImageHeight = 0;  // in
    int32_t m_nSide = 0;         // 1 top, 2 bottom, 3 left, 4 right
    int32_t m_nPixels = 0;
};

// CDialogFilter1E: stripping.
struct Filter1EValues {
    int32_t m_nDirection = 0;  // 1 horizontal, 0 vertical
    int32_t m_nPixels = 0;     // period
};

// CDialogFilter2: pixelate.
struct Filter2Values {
    int32_t m_nPixelHeight = 0;
    int32_t m_nPixelWidth = 0;
};

// CDialogFilter3: emboss.
struct Filter3Values {
    int32_t m_nRange = 0;
    int32_t m_nElevation = 0;  // degrees
    int32_t m_nAzimuth = 0;    // degrees
};

// CDialogFilter4: saturation, in tenths.
struct Filter4Values {
    int32_t m_nSaturation = 0;
};

// CDialogFilterEdMatrix: edge detection with a 3x3 kernel.
struct FilterEdMatrixValues {
    int32_t m_nDirection = 0;  // 1 horizontal, 2 vertical, 3 both
    int32_t m_nMask = 0;       // 1 Sobel, 2 Prewitt, 3 Kirsch, 4 Roberts, 5 Frei-Chen
};

// CDialogFilterGrayscale.
struct FilterGrayscaleValues {
    int32_t m_nMethod = 0;
    int32_t m_nScaling = 0;  // exponent in percent
};

// CDialogResize.
struct ResizeValues {
    int32_t m_nImageWidth = 0;   // in
    int32_t m_nImageHeight = 0;  // in
    int32_t m_bByPercent = 0;
    float m_fWidthPercent = 0.0f;
    double m_dHeightPercent = 0.0;
    int32_t m_nNewWidth = 0;
    int32_t m_nNewHeight = 0;
};

// CDialogNoise.
struct NoiseValues {
    int32_t m_nNoiseType = 5;  // in: 1 random, 2 salt and pepper, 3 gamma, 4 uniform, other Gaussian
    float m_fParam1 = 50.0f;   // in
    float m_fParam2 = 50.0f;   // in
};

// CDialogDiffusion.
struct DiffusionValues {
    int32_t m_nPreset = 1;           // in
    float m_fWeightFactor = 50.0f;   // in: percent
    // The weights in the dialog's order of boxes (diffusion::IDC_WEIGHT_n,
    // n in the reading order of the cells): 1, 10, 11, 12, 2, 3, .. 9.
    std::array<float, 12> m_fWeight{};
};

class ParameterSource {
public:
    virtual ~ParameterSource() = default;
    virtual bool AskTextAngle(TextAngleValues& values) = 0;
    virtual bool AskTextSize(TextSizeValues& values) = 0;
    virtual bool AskFilter1(Filter1Values& values) = 0;
    virtual bool AskFilter1B(Filter1BValues& values) = 0;
    virtual bool AskFilter1C(Filter1CValues& values) = 0;
    virtual bool AskFilter1E(Filter1EValues& values) = 0;
    virtual bool AskFilter2(Filter2Values& values) = 0;
    virtual bool AskFilter3(Filter3Values& values) = 0;
    virtual bool AskFilter4(Filter4Values& values) = 0;
    virtual bool AskFilterEdMatrix(FilterEdMatrixValues& values) = 0;
    virtual bool AskFilterGrayscale(FilterGrayscaleValues& values) = 0;
    virtual bool AskResize(ResizeValues& values) = 0;
    virtual bool AskNoise(NoiseValues& values) = 0;
    virtual bool AskDiffusion(DiffusionValues& values) = 0;
};

// Installs a source (not owned); null removes it. The window's parameter
// dialogs plug in here: without a source, an operation that needs
// parameters (or the text tool's custom size or angle) ends as if its dialog
// was cancelled.
void SetParameterSource(ParameterSource* source);
ParameterSource* GetParameterSource();
