#pragma once
// The catalogue of operations with which the user edits the working image.
//
// Images are 8-bit blue-green-red matrices (CV_8UC3). Every operation reads a
// source and writes a destination; both may be the same matrix, and the result
// does not depend on it. The operations that take a selection mask (last
// parameter) change the whole destination when the mask is empty, otherwise
// only the pixels where the 8-bit one-channel mask is non-zero; statistics
// (minimum, maximum, histograms, neighbourhoods) always come from the whole
// source. The geometric transforms take no mask and write the whole
// destination, some with a new size.
//
// Values that would divide by zero or leave an empty image are refused with a
// message; the destination is then left as it was.

#include <string>

#include <opencv2/core.hpp>

class CImageCV {
public:
    // Colour operations.
    void ColorInvert(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) const;
    void ColorContrast(const cv::Mat& src, cv::Mat& dst, float percent, const cv::Mat& mask) const;
    void ColorCBrightness(const cv::Mat& src, cv::Mat& dst, float percent, const cv::Mat& mask) const;
    void ColorSolarize(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) const;
    void ColorGrayScale(const cv::Mat& src, cv::Mat& dst, int weighting, float exponent,
                        const cv::Mat& mask) const;
    void ColorContrastStretching(const cv::Mat& src, cv::Mat& dst, bool grey, int weighting,
                                 float exponent, const cv::Mat& mask) const;
    void ColorHistogramEqualization(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) const;
    void ColorBlackAndWhite(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) const;
    void ColorSaturation(const cv::Mat& src, cv::Mat& dst, int amount, const cv::Mat& mask) const;

    // Kernel filters and edge detection. Detectors: 1 Sobel, 2 Prewitt,
    // 3 Kirsch, 4 Roberts, any other value Frei-Chen.
    void ColorEdgeDetectionHomogen(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) const;
    void ColorCEdgeDetection3X3(const cv::Mat& src, cv::Mat& dst, int detector,
                                const cv::Mat& mask) const;
    void ColorCEdgeDetectionHV3X3(const cv::Mat& src, cv::Mat& dst, int detector, bool horizontal,
                                  const cv::Mat& mask) const;
    void ColorCSharpen3X3(const cv::Mat& src, cv::Mat& dst, int strength, const cv::Mat& mask) const;
    void ColorCBlur3X3Gaussian(const cv::Mat& src, cv::Mat& dst, int passes, const cv::Mat& mask) const;
    void ColorEmboss(const cv::Mat& src, cv::Mat& dst, float scale, float elevation, float azimuth,
                     const cv::Mat& mask) const;

    // Geometric transforms (no mask). Angles in degrees, positive turning the
    // content counter-clockwise on screen; sizes in pixels.
    void TransformMirror(const cv::Mat& src, cv::Mat& dst, bool upsideDown) const;
    void Transform180Rotate(const cv::Mat& src, cv::Mat& dst) const;
    void Transform90Rotate(const cv::Mat& src, cv::Mat& dst, bool counterClockwise) const;
    void TransformRotate(const cv::Mat& src, cv::Mat& dst, float degrees) const;
    // side: 1 top, 2 bottom, 3 left, any other value right.
    void TransformTrimming(const cv::Mat& src, cv::Mat& dst, int side, int pixels) const;
    void TransformScale(const cv::Mat& src, cv::Mat& dst, int width, int height) const;
    void TransformSkew(const cv::Mat& src, cv::Mat& dst, int degrees) const;

    // ---- Displacement, block, diffusion and noise operations: begin ----
    // Displacement effects: every pixel takes the colour of another pixel of
    // the source (the moire of the image being built, in row order). Centre
    // (columns / 2, rows / 2). "Error: Insufficient memory!" when the map of
    // one point per pixel cannot be allocated.
    void DislocationShear(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) const;
    void DislocationMoire(const cv::Mat& src, cv::Mat& dst, int factor, const cv::Mat& mask) const;
    void DislocationSwirl(const cv::Mat& src, cv::Mat& dst, float factor, const cv::Mat& mask) const;
    void DislocationBackWarp(const cv::Mat& src, cv::Mat& dst, float factor, const cv::Mat& mask) const;
    void DislocationSphere(const cv::Mat& src, cv::Mat& dst, float factor, const cv::Mat& mask) const;
    void DislocationWave(const cv::Mat& src, cv::Mat& dst, int amplitude, const cv::Mat& mask) const;

    // Block and level operations. Block sizes, levels (1..256) and periods
    // below 1 are refused.
    void ColorPixelate(const cv::Mat& src, cv::Mat& dst, int blockHeight, int blockWidth, int percent,
                       const cv::Mat& mask) const;
    void ColorDithering(const cv::Mat& src, cv::Mat& dst, int levels, int percent, bool grey,
                        const cv::Mat& mask) const;
    void ColorStripping(const cv::Mat& src, cv::Mat& dst, bool horizontal, int period,
                        const cv::Mat& mask) const;
    // Error diffusion to 0 or 255 per channel. The weights belong to the cells
    // after the pixel, (row, column) offsets (0,+1) (0,+2) (+1,-2) .. (+1,+2)
    // (+2,-2) .. (+2,+2); strength scales them all.
    void ColorDiffusionEngine(const cv::Mat& src, cv::Mat& dst, float w1, float w2, float w3, float w4,
                              float w5, float w6, float w7, float w8, float w9, float w10, float w11,
                              float w12, float strength, const cv::Mat& mask) const;

    // Noise: one value per pixel added to all three channels (grey noise),
    // drawn from the shared 15-bit generator, which they never seed.
    void ColorNoiseRandom(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) const;
    void ColorNoiseGamma(const cv::Mat& src, cv::Mat& dst, float amount, int samples,
                         const cv::Mat& mask) const;
    void ColorNoiseSaltPepper(const cv::Mat& src, cv::Mat& dst, float density, const cv::Mat& mask) const;
    void ColorNoiseUniform(const cv::Mat& src, cv::Mat& dst, float spread, float level,
                           const cv::Mat& mask) const;
    void ColorNoiseGaussian(const cv::Mat& src, cv::Mat& dst, float variance, float mean,
                            const cv::Mat& mask) const;
    // ---- Displacement, block, diffusion and noise operations: end ----

    // 256 and above give 254, 0 and below give 0; 1..255 are kept.
    static int ClampByte(int value);
    // lo + rand() / 32767 * (hi - lo), drawn from the shared 15-bit generator.
    static float RandomFloat(float lo, float hi);

private:
    // The common last step: the whole work image when the mask is empty,
    // otherwise only the pixels the mask selects.
    static void ApplyThroughMask(const cv::Mat& work, cv::Mat& dst, const cv::Mat& mask);
    // Raises the matrix library's assertion error (code -215) naming the
    // operation when the source is not 8-bit unsigned.
    static void CheckDepth8U(const cv::Mat& src, const char* function);
    // Tells the user why an operation does nothing.
    static void ReportRefused(const std::string& text);
    // A real channel value into 8 bits: above 255 gives 255, below 0 gives 0,
    // otherwise it is truncated toward zero. A value without meaning (NaN,
    // from parameters that no dialog gives) leaves the channel at `unchanged`.
    static uchar SaturateTrunc(double value, uchar unchanged);
};
