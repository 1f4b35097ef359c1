#pragma once
// The second catalogue of image operations, on 24-bit bitmaps (Bitmap24).
//
// The object owns one bitmap, m_pBitmap, which holds the result of the last
// operation. Every operation first makes it a copy of its source (read only,
// still the caller's) and then turns that copy into the result; the caller
// fetches it with GetImage. An operation that refuses its arguments says why
// in a message and leaves the unchanged copy of the source as the result; a
// missing (null or empty) source leaves no bitmap at all.
//
// Masked operations take, after their own parameters, a masked flag and a
// CMatrix<int> with one element per pixel (row = image row, column = image
// column): with the flag set only pixels whose element is 1 are written, while
// whole-image statistics (histograms, minima and maxima) still come from every
// pixel. Without the flag the mask is not read and may be null.
//
// Several operations share their names with CImageCV's but not their
// meaning: here contrast is centred at 128 and brightness adds; the mirror
// flag true exchanges left and right; skew and free rotation give a white
// background and a larger bitmap; the Frei-Chen kernels hold sqrt(2)
// truncated to 1; the emboss takes pi as 3.14159265; sphere, back warp and
// moire fall back and read otherwise. The drawn transforms (free rotation, skew, scaling) resample
// through OpenCV, bicubic (area averaging when scaling down), mapping pixel
// edges onto pixel edges; mirror and the quarter and half turns are exact.

#include <memory>
#include <string>

#include "Bitmap24.h"
#include "TaldorMatrix.h"
#include "platform/core/Matrix.h"

// Hue in degrees (0 up to 360, -1 for black), saturation 0..1, value on the
// scale of the channels given.
struct HsvTriple {
    float hue, saturation, value;
};

// Channels on the scale of the value they were made from.
struct RgbTriple {
    float red, green, blue;
};

class CTaldorImage {
public:
    CTaldorImage() = default;
    virtual ~CTaldorImage() = default;
    CTaldorImage(const CTaldorImage&) = delete;
    CTaldorImage& operator=(const CTaldorImage&) = delete;

    // m_pBitmap becomes a copy of the whole source; a null source (or no
    // memory for the copy) leaves no bitmap.
    void SetImage(const Bitmap24* source);
    // A new copy of m_pBitmap that the caller owns; null while there is none.
    std::unique_ptr<Bitmap24> GetImage() const;

    // 256 and above give 254 (not 255), 0 and below give 0; 1..255 are kept.
    static int ClampByte(int value);
    // A grey triple (not black) has hue 0.
    static HsvTriple RgbToHsv(int red, int green, int blue);
    static RgbTriple HsvToRgb(float hue, float saturation, float value);

    // ---- Geometric transforms (no mask) ----
    // Counter-clockwise on screen for positive angles; the result is the
    // bounding box of the turned picture on white.
    void TransformRotate(const Bitmap24* source, float angle);
    void TransformMirror(const Bitmap24* source, bool leftRight);
    void Transform90Rotate(const Bitmap24* source, bool counterClockwise);
    void Transform180Rotate(const Bitmap24* source);
    // Sizes below 2 x 2 are refused.
    void TransformScaleByFactor(const Bitmap24* source, float factorX, float factorY);
    void TransformScale(const Bitmap24* source, int width, int height);
    // side: 1 top, 2 bottom, 3 left, 4 right; amount in pixels.
    void TransformTrimming(const Bitmap24* source, int side, int amount);
    // A horizontal shear on white, widening the bitmap; a positive angle moves
    // the top edge right, a negative one the bottom edge.
    void TransformSkew(const Bitmap24* source, int angle);
    // A bitmap of the rectangle's size (right and bottom excluded) holding
    // what lies on the source, white elsewhere. A rectangle under 2 x 2
    // pixels is refused, and so is one beyond what a bitmap can hold, as out
    // of memory.
    void TransformCropping(const Bitmap24* source, int left, int top, int right, int bottom);
    // Resizes `bitmap` itself from four neighbours per pixel (bilinear);
    // m_pBitmap keeps the copy of the original.
    void TransformResample(std::unique_ptr<Bitmap24>& bitmap, int width, int height);

    // ---- Colour-matrix operations ----
    // Factors 1 keep the channels; an alpha factor below 1 lets the light grey
    // background (225) show through.
    void ColorScaleChannels(const Bitmap24* source, float alphaFactor, float redFactor, float greenFactor,
                            float blueFactor, bool masked, const CMatrix<int>* mask);
    // s = 1 keeps the colours, 0 gives grey; additions of 1.0 stand for 255.
    void ColorSaturation(const Bitmap24* source, float saturation, float redAddition, float greenAddition,
                         float blueAddition, bool masked, const CMatrix<int>* mask);
    // axis: 1 about red, 2 about green, any other value about blue.
    void ColorHueRotate(const Bitmap24* source, int axis, float angle, float redAddition, float greenAddition,
                        float blueAddition, bool masked, const CMatrix<int>* mask);

    // ---- Point and block operations ----
    void ColorInvert(const Bitmap24* source, bool masked, const CMatrix<int>* mask);
    void ColorSolarize(const Bitmap24* source, bool masked, const CMatrix<int>* mask);
    void ColorHistogramEqualization(const Bitmap24* source, bool masked, const CMatrix<int>* mask);
    // Weighting: 1 (0.299, 0.587, 0.114), 2 (0.2125, 0.7154, 0.0721), other
    // values equal thirds; each weight raised to the exponent.
    void ColorContrastStretching(const Bitmap24* source, bool grey, int weighting, float exponent, bool masked,
                                 const CMatrix<int>* mask);
    void ColorGrayScale(const Bitmap24* source, int weighting, float exponent, bool masked,
                        const CMatrix<int>* mask);
    // Each gamma within 0.2..5, otherwise nothing changes.
    void ColorGamma(const Bitmap24* source, float gammaBlue, float gammaGreen, float gammaRed, bool masked,
                    const CMatrix<int>* mask);
    void ColorCBrightness(const Bitmap24* source, float percent, bool masked, const CMatrix<int>* mask);
    void ColorContrast(const Bitmap24* source, float percent, bool masked, const CMatrix<int>* mask);
    void ColorDithering(const Bitmap24* source, int levels, int percent, bool grey, bool masked,
                        const CMatrix<int>* mask);
    // Masked: a block is painted when the element at its centre is 1.
    void ColorPixelate(const Bitmap24* source, int blockHeight, int blockWidth, int percent, bool masked,
                       const CMatrix<int>* mask);
    void ColorEdgeDetectionHomogen(const Bitmap24* source, int threshold, bool masked, const CMatrix<int>* mask);

    // ---- Convolution and kernel filters ----
    // Applies the kernel to m_pBitmap as it is now (no source copied first).
    // The frame of the kernel's radii keeps its pixels.
    void Convolve(CTaldorMatrix kernel, bool masked, const CMatrix<int>* mask);
    void ColorCBlur3X3Gaussian(const Bitmap24* source, int offset, float scale, bool masked,
                               const CMatrix<int>* mask);
    void ColorCSharpen3X3(const Bitmap24* source, int offset, float scale, bool masked, const CMatrix<int>* mask);
    void ColorCMeanRemoval3X3(const Bitmap24* source, int weight, float scale, bool masked,
                              const CMatrix<int>* mask);
    void ColorCLaplacian3X3(const Bitmap24* source, int offset, float scale, bool masked,
                            const CMatrix<int>* mask);
    // The scale is not used.
    void ColorCSmooth3X3(const Bitmap24* source, int weight, float scale, bool masked, const CMatrix<int>* mask);
    void ColorCEdgeQuick3X3(const Bitmap24* source, bool masked, const CMatrix<int>* mask);
    // cells: nine weights, row after row.
    void ColorCCustom3X3(const Bitmap24* source, int offset, float scale, const int cells[9], bool masked,
                         const CMatrix<int>* mask);
    // type: 1 Sobel, 2 Prewitt, 3 Kirsch, 4 Roberts, any other value Frei-Chen.
    void ColorCEdgeDetection3X3(const Bitmap24* source, int type, int offset, bool masked,
                                const CMatrix<int>* mask);
    void ColorCEdgeDetectionHV3X3(const Bitmap24* source, int type, bool horizontal, int offset, bool masked,
                                  const CMatrix<int>* mask);

    // ---- Displacement effects (centre: width / 2, height / 2) ----
    void DislocationSwirl(const Bitmap24* source, float amount, bool masked, const CMatrix<int>* mask);
    void DislocationSphere(const Bitmap24* source, float amount, bool masked, const CMatrix<int>* mask);
    void DislocationWave(const Bitmap24* source, int amplitude, bool masked, const CMatrix<int>* mask);
    void DislocationMoire(const Bitmap24* source, int amount, bool masked, const CMatrix<int>* mask);
    // A random walk drawn from the shared 15-bit generator.
    void DislocationShear(const Bitmap24* source, bool masked, const CMatrix<int>* mask);
    void DislocationBackWarp(const Bitmap24* source, float amount, bool masked, const CMatrix<int>* mask);

    // ---- Oil paint, emboss, stripping, negative black and white ----
    void ColorOilPaint(const Bitmap24* source, int radius, int levels, bool masked, const CMatrix<int>* mask);
    // Angles in degrees.
    void ColorEmboss(const Bitmap24* source, float scale, float elevation, float azimuth, bool masked,
                     const CMatrix<int>* mask);
    void ColorStripping(const Bitmap24* source, bool rows, int period, bool masked, const CMatrix<int>* mask);
    void ColorNegativeBlackAndWhite(const Bitmap24* source, bool masked, const CMatrix<int>* mask);

    // ---- Error diffusion to 0 or 255 per channel ----
    // kernel: 1 Floyd-Steinberg, 2 Jarvis-Judice-Ninke, 3 Stucki, 4 Atkinson,
    // 5 DiffuseBurkes, any other value DiffuseSierra.
    void ColorDiffusion(const Bitmap24* source, int kernel, float strength, bool masked, const CMatrix<int>* mask);
    void DiffuseFloydSteinberg(const Bitmap24* source, float strength, bool masked, const CMatrix<int>* mask);
    void DiffuseJarvisJudiceNinke(const Bitmap24* source, float strength, bool masked, const CMatrix<int>* mask);
    void DiffuseStucki(const Bitmap24* source, float strength, bool masked, const CMatrix<int>* mask);
    void DiffuseAtkinson(const Bitmap24* source, float strength, bool masked, const CMatrix<int>* mask);
    void DiffuseBurkes(const Bitmap24* source, float strength, bool masked, const CMatrix<int>* mask);
    void DiffuseSierra(const Bitmap24* source, float strength, bool masked, const CMatrix<int>* mask);
    // The weights belong to the cells (row, column) (0,+1) (0,+2) (+1,-2) ..
    // (+1,+2) (+2,-2) .. (+2,+2) after the pixel; strength scales them all.
    void ColorDiffusionEngine(const Bitmap24* source, float w1, float w2, float w3, float w4, float w5, float w6,
                              float w7, float w8, float w9, float w10, float w11, float w12, float strength,
                              bool masked, const CMatrix<int>* mask);

    // ---- Noise: one value per pixel added to all three channels ----
    void ColorNoiseRandom(const Bitmap24* source, bool masked, const CMatrix<int>* mask);
    void ColorNoiseGamma(const Bitmap24* source, float amount, int samples, bool masked, const CMatrix<int>* mask);
    void ColorNoiseSaltPepper(const Bitmap24* source, float percent, bool masked, const CMatrix<int>* mask);
    void ColorNoiseUniform(const Bitmap24* source, float spread, float level, bool masked,
                           const CMatrix<int>* mask);
    void ColorNoiseGaussian(const Bitmap24* source, float variance, float mean, bool masked,
                            const CMatrix<int>* mask);

private:
    // The pixels an operation may write: all, or those whose mask element is 1.
    class Selection {
    public:
        explicit Selection(const CMatrix<int>* mask) : m_mask(mask) {}
        bool Admits(int row, int column) const { return !m_mask || *m_mask->ElementAt(row, column) == 1; }
        bool operator()(int row, int column) const { return Admits(row, column); }

    private:
        const CMatrix<int>* m_mask;
    };

    // The first step of an operation: m_pBitmap becomes a copy of the source.
    // False, with a message, when there is no source or no memory for the copy.
    bool Begin(const Bitmap24* source);
    // The same for a masked operation; a masked call also needs a mask of the
    // source's size.
    bool Begin(const Bitmap24* source, bool masked, const CMatrix<int>* mask);
    // The mask check alone, for operations on m_pBitmap as it is.
    bool MaskFits(const Bitmap24& image, bool masked, const CMatrix<int>* mask) const;
    static Selection SelectionOf(bool masked, const CMatrix<int>* mask) { return Selection(masked ? mask : nullptr); }

    // Tells the user why an operation does nothing.
    static void ReportRefused(const std::string& text);

    // Helpers of the operation families, each in its family's source file.
    void ReplaceBitmap(Bitmap24&& result);
    void ApplyColorMatrix(const Bitmap24* source, const float matrix[5][5], bool masked, const CMatrix<int>* mask);
    void DiffuseFixed(const Bitmap24* source, int kernel, float strength, bool masked, const CMatrix<int>* mask);
    // lo + rand() / 32767 * (hi - lo), from the shared 15-bit generator.
    static float RandomFloat(float lo, float hi);

    std::unique_ptr<Bitmap24> m_pBitmap;
};
