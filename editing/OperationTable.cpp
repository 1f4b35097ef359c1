// The operation codes: what each one records, from fixed values or from its
// dialog. A record holds the parameters exactly as the operation receives
// them, after every conversion; floats that become integers are truncated.

#include <algorithm>
#include <cmath>

#include "history/ImageOperations.h"
#include "windowmodel/ParameterSource.h"
#include "history/UndoRedoList.h"
#include "platform/core/MessageSink.h"

namespace {

// The cast cuts toward zero, so 7.9 becomes 7 and -7.9 becomes -7.
int Trunc(double value) { return static_cast<int>(value); }

// Accepts at once and leaves the record's parameters as they came. The source is not looked at, so
// these operations run without one.
bool NoParameters(int, ParameterSource*, cv::Size, CUndoRedoList&) { return true; }

// The flag of the mirror and 90-degree rotations: 1 upside down or
// counter-clockwise.
bool FlagOff(int, ParameterSource*, cv::Size, CUndoRedoList& r) {
    // The two flips share one undo name, as do the two quarter turns, so this field alone tells
    // them apart at replay, where it is read as m_nParam1 != 0.
    r.m_nParam1 = 0;
    return true;
}

// Must write the same field as FlagOff; the table picks one or the other by operation code.
bool FlagOn(int, ParameterSource*, cv::Size, CUndoRedoList& r) {
    r.m_nParam1 = 1;
    return true;
}

// The plain stretch of each channel from its minimum and maximum; the 1 and
// the 1.0 are not used by it.
bool PlainStretch(int, ParameterSource*, cv::Size, CUndoRedoList& r) {
    // The replay row hands these on in this order, as false, 1 and 1.0.
    r.m_nParam1 = 0;
    r.m_nParam3 = 1;
    r.m_fParam1 = 1.0f;
    return true;
}

// A null source counts as a cancelled dialog. The test comes before the first write to the record,
// so a refusal leaves the record as it was; the other Ask functions keep the same order.
bool AskRotateAngle(int, ParameterSource* source, cv::Size, CUndoRedoList& r) {
    TextAngleValues v;
    v.m_bTextAngle = 0;
    if (!source || !source->AskTextAngle(v)) return false;
    r.m_fParam1 = static_cast<float>(v.m_nAngle);
    return true;
}

// One-slider operations that take a whole number.
bool AskWholeValue(int code, ParameterSource* source, cv::Size, CUndoRedoList& r) {
    // Several operations share this dialog, so the code has to be set as its mode before asking.
    // The value goes to m_nParam3, the field that the replay rows of skew, wave, sharpen, blur and
    // moire read; 12.8 is recorded as 12.
    Filter1Values v;
    v.m_nMode = code;
    if (!source || !source->AskFilter1(v)) return false;
    r.m_nParam3 = Trunc(v.m_fValue);
    return true;
}

// One-slider operations that take a float.
bool AskFloatValue(int code, ParameterSource* source, cv::Size, CUndoRedoList& r) {
    // Differs from AskWholeValue in the field it fills: the rows of sphere, back warp, swirl,
    // brightness and contrast read m_fParam1. Moving an operation from one function to the other
    // means changing its replay row too.
    Filter1Values v;
    v.m_nMode = code;
    if (!source || !source->AskFilter1(v)) return false;
    r.m_fParam1 = v.m_fValue;
    return true;
}

bool AskTrim(int, ParameterSource* source, cv::Size image, CUndoRedoList& r) {
    Filter1CValues v;
    // The size must be in place before asking, because the largest trim depends on it: an image
    // 200 pixels wide can lose at most 199 columns.
    v.m_nImageWidth = image.width;
    v.m_nImageHeight = image.height;
    if (!source || !source->AskFilter1C(v)) return false;
    r.m_nParam3 = v.m_nSide;
    r.m_nParam4 = v.m_nPixels;
    return true;
}

// The table gives this operation no undo name, so the record gets its name here, by direction.
// Directions 1 and 2 share the HV name and differ in the flag; any other direction takes the plain
// 3X3 name, whose replay row does not read m_nParam1.
bool AskEdgeMatrix(int, ParameterSource* source, cv::Size, CUndoRedoList& r) {
    FilterEdMatrixValues v;
    if (!source || !source->AskFilterEdMatrix(v)) return false;
    r.m_nParam3 = v.m_nMask;
    if (v.m_nDirection == 1 || v.m_nDirection == 2) {
        r.SetOperationName("ColorCEdgeDetectionHV3X3");
        r.m_nParam1 = v.m_nDirection == 1 ? 1 : 0;
    } else {
        r.SetOperationName("ColorCEdgeDetection3X3");
    }
    return true;
}

bool AskPixelate(int, ParameterSource* source, cv::Size, CUndoRedoList& r) {
    Filter2Values v;
    if (!source || !source->AskFilter2(v)) return false;
    // Height comes before width here, the reverse of AskResize; the replay row passes both by
    // position.
    r.m_nParam3 = v.m_nPixelHeight;
    r.m_nParam4 = v.m_nPixelWidth;
    r.m_nParam5 = 100;  // the percentage that leaves the block means unscaled
    return true;
}

bool AskDither(int, ParameterSource* source, cv::Size, CUndoRedoList& r) {
    Filter1BValues v;
    if (!source || !source->AskFilter1B(v)) return false;
    r.m_nParam3 = v.m_nPixels;
    r.m_nParam4 = 100;  // the output level is the plain level
    // Replay reads this as a flag, passed after the two numbers although it sits in m_nParam1.
    r.m_nParam1 = v.m_bGrayscale;
    return true;
}

bool AskStripping(int, ParameterSource* source, cv::Size, CUndoRedoList& r) {
    Filter1EValues v;
    if (!source || !source->AskFilter1E(v)) return false;
    // Replay turns the direction into a flag: 0 is false, any other number true.
    r.m_nParam1 = v.m_nDirection;
    r.m_nParam3 = v.m_nPixels;
    return true;
}

bool AskEmboss(int, ParameterSource* source, cv::Size, CUndoRedoList& r) {
    Filter3Values v;
    if (!source || !source->AskFilter3(v)) return false;
    // The order range, elevation, azimuth is the argument order of the replay row.
    r.m_fParam1 = static_cast<float>(v.m_nRange);
    r.m_fParam2 = static_cast<float>(v.m_nElevation);
    r.m_fParam3 = static_cast<float>(v.m_nAzimuth);
    return true;
}

// The exponent is the percentage divided by 100 in whole numbers (150 gives
// 1.0), as users of the grey-scale dialog have always had it.
bool AskGrayscale(int, ParameterSource* source, cv::Size, CUndoRedoList& r) {
    FilterGrayscaleValues v;
    if (!source || !source->AskFilterGrayscale(v)) return false;
    r.m_nParam3 = v.m_nMethod;
    // The division has to come before the cast to stay in whole numbers: 100 to 199 all give 1.0,
    // and 250 gives 2.0.
    r.m_fParam1 = static_cast<float>(v.m_nScaling / 100);
    return true;
}

// The amount is kept in tenths untruncated; the operation takes it truncated.
bool AskSaturation(int, ParameterSource* source, cv::Size, CUndoRedoList& r) {
    Filter4Values v;
    if (!source || !source->AskFilter4(v)) return false;
    // Dividing by 10.0 keeps the tenths, so 25 is recorded as 2.5; the replay row cuts it to 2.
    r.m_fParam1 = static_cast<float>(v.m_nSaturation / 10.0);
    return true;
}

bool AskResize(int, ParameterSource* source, cv::Size image, CUndoRedoList& r) {
    ResizeValues v;
    v.m_nImageWidth = image.width;
    v.m_nImageHeight = image.height;
    if (!source || !source->AskResize(v)) return false;
    // Percentages and the size cap are settled now, so the record holds final pixels and replay
    // has nothing left to work out.
    const cv::Size size = ResizeTarget(v);
    r.m_nParam3 = size.width;
    r.m_nParam4 = size.height;
    return true;
}

bool AskNoise(int, ParameterSource* source, cv::Size, CUndoRedoList& r) {
    NoiseValues v;
    // The dialog opens on Gaussian with 50 and 50, the same defaults as that kind's row in
    // NoiseKinds.cpp.
    v.m_nNoiseType = 5;
    v.m_fParam1 = 50.0f;
    v.m_fParam2 = 50.0f;
    if (!source || !source->AskNoise(v)) return false;
    const double p1 = v.m_fParam1, p2 = v.m_fParam2;
    // Each kind has its own undo name and its own scaling from slider units to operation units.
    // The names must match rows of the replay table, or the record cannot be run.
    switch (v.m_nNoiseType) {
    case 1:
        r.SetOperationName("ColorNoiseRandom");
        break;
    case 2:
        r.SetOperationName("ColorNoiseSaltPepper");
        // The default of 50 becomes 5.0.
        r.m_fParam1 = static_cast<float>(p1 / 10.0);
        break;
    case 3:
        r.SetOperationName("ColorNoiseGamma");
        // The defaults 12 and 50 become 120.0 and the whole number 5.
        r.m_fParam1 = static_cast<float>(p1 * 10.0);
        r.m_nParam3 = Trunc(p2 / 10.0);
        break;
    case 4:
        r.SetOperationName("ColorNoiseUniform");
        // The defaults 10 and 10 become 1.0 and 0.1.
        r.m_fParam1 = static_cast<float>(p1 / 10.0);
        r.m_fParam2 = static_cast<float>(p2 / 100.0);
        break;
    default:
        // The defaults 50 and 50 become 500.0 and 5.0. A type outside 1 to 4 also lands here, as
        // KindOf falls back to Gaussian.
        r.SetOperationName("ColorNoiseGaussian");
        r.m_fParam1 = static_cast<float>(p1 * 10.0);
        r.m_fParam2 = static_cast<float>(p2 / 10.0);
        break;
    }
    return true;
}

bool AskDiffusion(int, ParameterSource* source, cv::Size, CUndoRedoList& r) {
    DiffusionValues v;
    v.m_nPreset = 1;
    v.m_fWeightFactor = 50.0f;
    if (!source || !source->AskDiffusion(v)) return false;
    // Dialog boxes in the reading order of the cells after the pixel:
    // (0,+1) (0,+2) (+1,-2) .. (+1,+2) (+2,-2) .. (+2,+2).
    constexpr size_t kReadingOrder[12] = {0, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2, 3};
    // Pointers to the first twelve float fields let the loop fill them by index, in the order in
    // which replay passes them.
    float* weights[12] = {&r.m_fParam1, &r.m_fParam2, &r.m_fParam3, &r.m_fParam4,  &r.m_fParam5,  &r.m_fParam6,
                          &r.m_fParam7, &r.m_fParam8, &r.m_fParam9, &r.m_fParam10, &r.m_fParam11, &r.m_fParam12};
    // Field 1 takes box 0, field 2 box 4, fields 3 to 9 boxes 5 to 11, and fields 10 to 12 boxes 1
    // to 3.
    for (size_t i = 0; i < 12; ++i) *weights[i] = v.m_fWeight[kReadingOrder[i]];
    // The factor is a percentage in the dialog and a fraction in the record: 50 becomes 0.5.
    r.m_fParam13 = static_cast<float>(v.m_fWeightFactor / 100.0);
    return true;
}

// code, geometric, undo name, dialog, parameters.
const ImageOperation kOperations[] = {
    {IMAGEOP_FLIP_VERTICAL, true, "TransformMirror", false, FlagOff},
    {IMAGEOP_FLIP_HORIZONTAL, true, "TransformMirror", false, FlagOn},
    {IMAGEOP_ROTATE_ARBITRARY, true, "TransformRotate", true, AskRotateAngle},
    {IMAGEOP_ROTATE_180, true, "Transform180Rotate", false, NoParameters},
    {IMAGEOP_ROTATE_90_CCW, true, "Transform90Rotate", false, FlagOn},
    {IMAGEOP_ROTATE_90_CW, true, "Transform90Rotate", false, FlagOff},
    {IMAGEOP_SKEW, true, "TransformSkew", true, AskWholeValue},
    {IMAGEOP_TRIM, true, "TransformTrimming", true, AskTrim},
    {IMAGEOP_WAVE, false, "DislocationWave", true, AskWholeValue},
    {IMAGEOP_SPHERE, false, "DislocationSphere", true, AskFloatValue},
    {IMAGEOP_BACKWARP, false, "DislocationBackWarp", true, AskFloatValue},
    {IMAGEOP_SWIRL, false, "DislocationSwirl", true, AskFloatValue},
    {IMAGEOP_EDGE_HOMOGEN, false, "ColorEdgeDetectionHomogen", false, NoParameters},
    {IMAGEOP_EDGE_MATRIX, false, nullptr, true, AskEdgeMatrix},
    {IMAGEOP_PIXELATE, false, "ColorPixelate", true, AskPixelate},
    {IMAGEOP_DITHER, false, "ColorDithering", true, AskDither},
    {IMAGEOP_STRIPPING, false, "ColorStripping", true, AskStripping},
    {IMAGEOP_EMBOSS, false, "ColorEmboss", true, AskEmboss},
    {IMAGEOP_SHARPEN, false, "ColorCSharpen3X3", true, AskWholeValue},
    {IMAGEOP_BLUR, false, "ColorCBlur3X3Gaussian", true, AskWholeValue},
    {IMAGEOP_SOLARIZE, false, "ColorSolarize", false, NoParameters},
    {IMAGEOP_INVERT, false, "ColorInvert", false, NoParameters},
    {IMAGEOP_BLACK_WHITE, false, "ColorBlackAndWhite", false, NoParameters},
    {IMAGEOP_GRAYSCALE, false, "ColorGrayScale", true, AskGrayscale},
    {IMAGEOP_BRIGHTNESS, false, "ColorCBrightness", true, AskFloatValue},
    {IMAGEOP_SATURATION, false, "ColorSaturation", true, AskSaturation},
    {IMAGEOP_RESIZE, true, "TransformScale", true, AskResize},
    {IMAGEOP_MOIRE, false, "DislocationMoire", true, AskWholeValue},
    {IMAGEOP_SHEAR, false, "DislocationShear", false, NoParameters},
    {IMAGEOP_CONTRAST_STRETCH, false, "ColorContrastStretching", false, PlainStretch},
    {IMAGEOP_HISTOGRAM_EQUALIZE, false, "ColorHistogramEqualization", false, NoParameters},
    {IMAGEOP_CONTRAST, false, "ColorContrast", true, AskFloatValue},
    {IMAGEOP_NOISE, false, nullptr, true, AskNoise},
    {IMAGEOP_DIFFUSION, false, "ColorDiffusionEngine", true, AskDiffusion},
};

}  // namespace

// Returns a pointer into the constant table, which the caller must not free, or null for a code
// without a row.
const ImageOperation* FindImageOperation(int code) {
    for (const ImageOperation& op : kOperations)
        if (op.code == code) return &op;
    return nullptr;
}

// The pixel count that a capped resize aims at.
constexpr double kResizeAllowance = 100000000.0;

// Gives the pixel size for a resize, from the percentages when m_bByPercent is 1 and otherwise
// from the new width and height as given. The work is done in double so that the product of two
// large sides does not overflow an int.
cv::Size ResizeTarget(const ResizeValues& v) {
    double W = v.m_nNewWidth, H = v.m_nNewHeight;
    if (v.m_bByPercent == 1) {
        const auto sx = static_cast<float>(v.m_fWidthPercent / 100.0);
        const auto sy = static_cast<float>(static_cast<float>(v.m_dHeightPercent) / 100.0);
        // A small image at a small percentage keeps at least one pixel a side.
        W = std::max(1.0, std::trunc(static_cast<double>(v.m_nImageWidth) * sx));
        // For example, 33 percent of 3 pixels is 0.99, which is cut to 0 and raised to 1.
        H = std::max(1.0, std::trunc(static_cast<double>(v.m_nImageHeight) * sy));
    }
    // The limit sits just above the allowance, so 10000 x 10000 passes and 10000 x 10001 is
    // reduced.
    if (W * H >= 100000005.0) {
        ShowMessage("The New Image size is too large !\nIt will be resize to a total maximum of 10000 x 10000 pixels");
        const auto r = static_cast<float>(W / H);
        // With r as width over height, the wanted height is the root of allowance / r. For 20000 x
        // 10000, r is 2 and t is 50000000, giving h = 7071 and w = 14142, just under the
        // allowance.
        const float t = static_cast<float>(kResizeAllowance) / r;
        const int h = static_cast<int>(static_cast<float>(std::sqrt(t)));
        const int w = static_cast<int>(static_cast<float>(h) * r);
        // So long and thin that the aspect leaves the short side no pixel:
        // it keeps one, and the long side takes the whole allowance.
        if (h < 1) return {static_cast<int>(std::min(W, kResizeAllowance)), 1};
        // For 1 x 200000000, h comes out near 141 million and w near 0.7, which is cut to 0; the
        // result is 1 x 100000000.
        if (w < 1) return {1, static_cast<int>(std::min(H, kResizeAllowance))};
        return {w, h};
    }
    return {static_cast<int>(W), static_cast<int>(H)};
}
