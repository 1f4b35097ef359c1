// Colour-matrix operations of the bitmap catalogue: scaling of the channels,
// saturation, and rotation of the colours about one primary axis.
//
// A pixel is the row vector (red, green, blue, alpha, 1), channels scaled to
// 0..1 and alpha 1, multiplied by a 5 x 5 matrix: output channel k is
// red M[0][k] + green M[1][k] + blue M[2][k] + alpha M[3][k] + M[4][k], for k
// = red, green, blue, alpha. Values in row 3 are thus additions, 1.0 standing
// for 255. Results are clamped to 0..1 and rounded to the nearest byte.
//
// The transformed picture is laid over a new bitmap filled with white of
// alpha 225: on the black of a new 24-bit bitmap that fill is a light grey of
// 225. It shows only where the output alpha is below 1, that is with an alpha
// factor below 1 in ColorScaleChannels.

#include <algorithm>
#include <cmath>

#include "TaldorImage.h"

namespace {

constexpr float kBackground = 225;

float Unit(float v) { return v > 1 ? 1.0f : v > 0 ? v : 0.0f; }

// A value without meaning (from factors that are not numbers) gives 0.
uint8_t ToByte(float v) { return v >= 0 ? static_cast<uint8_t>(std::lround(std::min(v, 255.0f))) : 0; }

// Rows 3 (the additions) and 4 of the matrices that add to the channels.
void SetAdditions(float matrix[5][5], float red, float green, float blue) {
    matrix[3][0] = red;
    matrix[3][1] = green;
    matrix[3][2] = blue;
    matrix[3][3] = 1;
    matrix[4][4] = 1;
}

}  // namespace

void CTaldorImage::ApplyColorMatrix(const Bitmap24* source, const float matrix[5][5], bool masked,
                                    const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const Selection selection = SelectionOf(masked, mask);
    Bitmap24& image = *m_pBitmap;
    for (int i = 0; i < image.Height(); ++i) {
        for (int j = 0; j < image.Width(); ++j) {
            if (!selection.Admits(i, j)) continue;
            uint8_t* pixel = image.Pixel(i, j);
            const float in[5] = {pixel[2] / 255.0f, pixel[1] / 255.0f, pixel[0] / 255.0f, 1, 1};
            float out[4];
            for (int k = 0; k < 4; ++k) {
                float sum = 0;
                for (int n = 0; n < 5; ++n) sum += in[n] * matrix[n][k];
                out[k] = sum;
            }
            const float alpha = Unit(out[3]);
            const auto channel = [&](int k) { return ToByte(Unit(out[k]) * 255 * alpha + kBackground * (1 - alpha)); };
            pixel[2] = channel(0);
            pixel[1] = channel(1);
            pixel[0] = channel(2);
        }
    }
}

void CTaldorImage::ColorScaleChannels(const Bitmap24* source, float alphaFactor, float redFactor, float greenFactor,
                                      float blueFactor, bool masked, const CMatrix<int>* mask) {
    // The alpha factor comes first but sits in row 3.
    float matrix[5][5] = {};
    matrix[0][0] = redFactor;
    matrix[1][1] = greenFactor;
    matrix[2][2] = blueFactor;
    matrix[3][3] = alphaFactor;
    matrix[4][4] = 1;
    ApplyColorMatrix(source, matrix, masked, mask);
}

void CTaldorImage::ColorSaturation(const Bitmap24* source, float saturation, float redAddition, float greenAddition,
                                   float blueAddition, bool masked, const CMatrix<int>* mask) {
    // s = 0 gives the grey 0.3086 red + 0.6094 green + 0.082 blue.
    const float c = 1 - saturation;
    const float weights[3] = {0.3086f * c, 0.6094f * c, 0.082f * c};
    float matrix[5][5] = {};
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 3; ++k) matrix[row][k] = weights[row] + (row == k ? saturation : 0);
    SetAdditions(matrix, redAddition, greenAddition, blueAddition);
    ApplyColorMatrix(source, matrix, masked, mask);
}

void CTaldorImage::ColorHueRotate(const Bitmap24* source, int axis, float angle, float redAddition,
                                  float greenAddition, float blueAddition, bool masked, const CMatrix<int>* mask) {
    const double t = angle * 3.14159265 / 180;
    const float cs = static_cast<float>(std::cos(t)), sn = static_cast<float>(std::sin(t));
    float matrix[5][5] = {};
    const float aboutRed[3][3] = {{1, 0, 0}, {0, cs, sn}, {0, -sn, cs}};
    const float aboutGreen[3][3] = {{cs, 0, -sn}, {0, 1, 0}, {sn, 0, cs}};
    const float aboutBlue[3][3] = {{cs, sn, 0}, {-sn, cs, 0}, {0, 0, 1}};
    const float(*rotation)[3] = axis == 1 ? aboutRed : axis == 2 ? aboutGreen : aboutBlue;
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 3; ++k) matrix[row][k] = rotation[row][k];
    SetAdditions(matrix, redAddition, greenAddition, blueAddition);
    ApplyColorMatrix(source, matrix, masked, mask);
}
