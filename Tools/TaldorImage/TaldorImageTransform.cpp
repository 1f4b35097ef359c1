// Geometric transforms of the bitmap catalogue: free rotation, mirror,
// quarter and half turns, scaling, trimming, skew, cropping and resampling.
// They take no mask and may change the size of the bitmap.
//
// Most of them draw the source into a new bitmap through an affine map fixed
// by where the source's upper-left, upper-right and lower-left corners go.
// Corners are pixel edges ((0, 0), (W, 0), (0, H)), not pixel centres; the
// drawing resamples with OpenCV's bicubic interpolation. Mirror and the
// quarter and half turns are exact permutations of the pixels.

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include <opencv2/imgproc.hpp>

#include "TaldorImage.h"
#include "platform/core/MessageSink.h"

namespace {

const cv::Scalar kWhite(255, 255, 255);

constexpr double kPi = 3.14159265;  // the transforms' own pi
constexpr double kDegreesPerRadian = 57.29578;

// The three destination points of the source's upper-left, upper-right and
// lower-left corners, in pixels of the new bitmap.
struct Corners {
    cv::Point2d upperLeft, upperRight, lowerLeft;
};

// Draws the whole source into the whole target through the corners. Where
// the picture does not cover the target, the background shows.
void DrawThroughCorners(const Bitmap24& source, Bitmap24& target, const Corners& to, const cv::Scalar& background) {
    const cv::Point2f from[3] = {{0, 0}, {float(source.Width()), 0}, {0, float(source.Height())}};
    const cv::Point2f onto[3] = {cv::Point2f(to.upperLeft), cv::Point2f(to.upperRight), cv::Point2f(to.lowerLeft)};
    cv::Mat map = cv::getAffineTransform(from, onto);
    // The map takes pixel edges to pixel edges; OpenCV maps pixel centres,
    // which lie half a pixel inside: centre' = A (centre + 1/2) - 1/2.
    for (int k = 0; k < 2; ++k)
        map.at<double>(k, 2) += 0.5 * (map.at<double>(k, 0) + map.at<double>(k, 1)) - 0.5;
    cv::Mat view = target.View();
    cv::warpAffine(source.View(), view, map, view.size(), cv::INTER_CUBIC, cv::BORDER_CONSTANT, background);
}

// The most pixels a bitmap of the transforms is made with, along one side and
// in all (about 1.6 GB of pixels); it keeps a row's byte step within an int.
constexpr long long kMaxBitmapPixels = INT_MAX / 4;

// A size computed from real numbers, as a whole number of pixels that a
// bitmap can be made of (larger values fail as out of memory).
int PixelCount(double value) { return static_cast<int>(std::clamp(value, 0.0, double(kMaxBitmapPixels))); }

// A corner that lies in direction x (degrees, counter-clockwise from the
// right) at distance R from the centre: its offsets from the centre, each
// truncated on its own (y upward), and its extents. The extents are absolute
// values, so that directions of exactly 90 or 180 degrees give R, not -R;
// the signs follow the direction itself.
struct CornerOffset {
    int x, y;
    float width, height;
};

CornerOffset CornerAt(float x, float radius) {
    const auto rad = [](double degrees) { return degrees * kPi / 180; };
    double ex, ey;
    if (x > 0 && x < 90) {
        ex = radius * std::cos(rad(x));
        ey = radius * std::sin(rad(x));
    } else if (x > 90 && x < 180) {
        ex = radius * std::sin(rad(x - 90.0f));
        ey = radius * std::cos(rad(x - 90.0f));
    } else if (x > 180 && x < 270) {
        ex = radius * std::cos(rad(x - 180.0f));
        ey = radius * std::sin(rad(x - 180.0f));
    } else {
        ex = radius * std::sin(rad(x - 270.0f));
        ey = radius * std::cos(rad(x - 270.0f));
    }
    const float width = std::fabs(static_cast<float>(ex)), height = std::fabs(static_cast<float>(ey));
    const int dx = static_cast<int>(width), dy = static_cast<int>(height);
    return {std::cos(rad(x)) < 0 ? -dx : dx, std::sin(rad(x)) < 0 ? -dy : dy, width, height};
}

}  // namespace

void CTaldorImage::ReplaceBitmap(Bitmap24&& result) { *m_pBitmap = std::move(result); }

void CTaldorImage::TransformMirror(const Bitmap24* source, bool leftRight) {
    if (!Begin(source)) return;
    Bitmap24 result(source->Width(), source->Height());
    cv::Mat view = result.View();
    cv::flip(source->View(), view, leftRight ? 1 : 0);  // 1 reverses each row, 0 the rows
    ReplaceBitmap(std::move(result));
}

void CTaldorImage::Transform90Rotate(const Bitmap24* source, bool counterClockwise) {
    if (!Begin(source)) return;
    // Counter-clockwise: the top row becomes the left column, read upwards.
    Bitmap24 result(source->Height(), source->Width());
    cv::Mat view = result.View();
    cv::rotate(source->View(), view, counterClockwise ? cv::ROTATE_90_COUNTERCLOCKWISE : cv::ROTATE_90_CLOCKWISE);
    ReplaceBitmap(std::move(result));
}

void CTaldorImage::Transform180Rotate(const Bitmap24* source) {
    if (!Begin(source)) return;
    Bitmap24 result(source->Width(), source->Height());
    cv::Mat view = result.View();
    cv::flip(source->View(), view, -1);
    ReplaceBitmap(std::move(result));
}

void CTaldorImage::TransformRotate(const Bitmap24* source, float angle) {
    if (!Begin(source)) return;
    // Angles of exactly 45, 135, 225 and 315 degrees are nudged off the
    // diagonal before they are brought into 0..360.
    if (angle == 45 || angle == 135 || angle == 225 || angle == 315) angle += 0.01f;
    if (!std::isfinite(angle)) return ReportRefused("The angle of rotation is not a number.");
    // Into 0..360, both ends included: 720 ends at 360, -360 at 0.
    if (std::fabs(angle) > 36000) angle = std::fmod(angle, 360.0f);
    while (angle < 0) angle += 360;
    while (angle > 360) angle -= 360;
    if (angle == 90) return Transform90Rotate(source, true);
    if (angle == 180) return Transform180Rotate(source);
    if (angle == 270) return Transform90Rotate(source, false);
    if (angle == 360) return;  // the copy of the source is the result

    // The half diagonal R and the direction h of the upper-right corner from
    // the centre; after turning, that corner points to q and the upper-left
    // one to r + 180.
    const int hw = source->Width() / 2, hh = source->Height() / 2;
    const float radius = std::sqrt(static_cast<float>(hw * hw + hh * hh));
    const float h = static_cast<float>(std::atan2(double(hh), double(hw)) * kDegreesPerRadian);
    float q = angle + h;
    while (q > 360) q -= 360;
    float r = angle - h;
    while (r < 0) r += 360;
    while (r > 360) r -= 360;
    const CornerOffset cq = CornerAt(q, radius), cr = CornerAt(r, radius);

    try {
        Bitmap24 result(PixelCount(2 * std::max(cq.width, cr.width)), PixelCount(2 * std::max(cq.height, cr.height)));
        // The upper-right corner in direction q, the lower-left opposite it,
        // the upper-left opposite direction r; y downward on screen.
        const int i = static_cast<int>(result.Width() * 0.5), k = static_cast<int>(result.Height() * 0.5);
        const Corners corners{{double(i - cr.x), double(k + cr.y)},
                              {double(i + cq.x), double(k - cq.y)},
                              {double(i - cq.x), double(k + cq.y)}};
        if (result.Empty()) return ReportRefused("The New Image size is smaller than 2x2 pixels");
        DrawThroughCorners(*source, result, corners, kWhite);
        ReplaceBitmap(std::move(result));
    } catch (const std::bad_alloc&) {
        ShowMessage("Error: Insufficient memory!", MsgButtons::ok);
    }
}

void CTaldorImage::TransformScaleByFactor(const Bitmap24* source, float factorX, float factorY) {
    if (!Begin(source)) return;
    const float width = source->Width() * factorX, height = source->Height() * factorY;
    if (!(width >= 2 && height >= 2)) return ReportRefused("The New Image size is smaller than 2x2 pixels");
    TransformScale(source, PixelCount(width), PixelCount(height));
}

void CTaldorImage::TransformScale(const Bitmap24* source, int width, int height) {
    if (!Begin(source)) return;
    if (width < 2 || height < 2) return ReportRefused("The New Image size is smaller than 2x2 pixels");
    try {
        Bitmap24 result(width, height);
        cv::Mat view = result.View();
        const bool shrinking = width < source->Width() && height < source->Height();
        cv::resize(source->View(), view, view.size(), 0, 0, shrinking ? cv::INTER_AREA : cv::INTER_CUBIC);
        ReplaceBitmap(std::move(result));
    } catch (const std::bad_alloc&) {
        ShowMessage("Error: Insufficient memory!", MsgButtons::ok);
    }
}

void CTaldorImage::TransformTrimming(const Bitmap24* source, int side, int amount) {
    if (!Begin(source)) return;
    if (side < 1 || side > 4) return ReportRefused("Unspecified trimming side");
    const bool rows = side <= 2;
    const int length = rows ? source->Height() : source->Width();
    if (amount < 0 || amount >= length)
        return ReportRefused("The number of pixels to trim must be at least 0 and less than the side's length.");
    // The part kept, copied pixel for pixel.
    const cv::Rect kept = side == 1   ? cv::Rect(0, amount, source->Width(), length - amount)
                          : side == 2 ? cv::Rect(0, 0, source->Width(), length - amount)
                          : side == 3 ? cv::Rect(amount, 0, length - amount, source->Height())
                                      : cv::Rect(0, 0, length - amount, source->Height());
    Bitmap24 result(kept.width, kept.height);
    cv::Mat view = result.View();
    source->View()(kept).copyTo(view);
    ReplaceBitmap(std::move(result));
}

void CTaldorImage::TransformSkew(const Bitmap24* source, int angle) {
    if (!Begin(source)) return;
    if (angle <= -90 || angle >= 90) return ReportRefused("The skew angle must lie between -90 and 90 degrees.");
    const bool negative = angle < 0;
    const int degrees = std::abs(angle);
    const int w = source->Width(), h = source->Height();
    // With pi as 3.14159265, 45 degrees on 50 rows gives 49, not 50.
    const int b = static_cast<int>(std::tan(degrees * kPi / 180) * h);
    try {
        Bitmap24 result(PixelCount(double(w) + b), h);
        const Corners corners = negative ? Corners{{0, 0}, {double(w), 0}, {double(b), double(h)}}
                                         : Corners{{double(b), 0}, {double(w + b), 0}, {0, double(h)}};
        DrawThroughCorners(*source, result, corners, kWhite);
        ReplaceBitmap(std::move(result));
    } catch (const std::bad_alloc&) {
        ShowMessage("Error: Insufficient memory!", MsgButtons::ok);
    }
}

void CTaldorImage::TransformCropping(const Bitmap24* source, int left, int top, int right, int bottom) {
    if (!Begin(source)) return;
    const long long w = static_cast<long long>(right) - left, h = static_cast<long long>(bottom) - top;
    if (w < 2 || h < 2) return ReportRefused("Cropped Image is smaller than 2X2 pixels");
    // The result has the rectangle's size wherever it lies; one larger than
    // a bitmap can be made of is refused before anything is allocated.
    if (w > kMaxBitmapPixels / h) {
        ShowMessage("Error: Insufficient memory!", MsgButtons::ok);
        return;
    }
    try {
        Bitmap24 result(static_cast<int>(w), static_cast<int>(h));
        cv::Mat view = result.View();
        view.setTo(kWhite);
        // The part of the rectangle that lies on the source, copied pixel for pixel.
        const long long x0 = std::max<long long>(left, 0), y0 = std::max<long long>(top, 0);
        const long long x1 = std::min<long long>(right, source->Width()), y1 = std::min<long long>(bottom, source->Height());
        if (x0 < x1 && y0 < y1) {
            const cv::Rect from(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
            const cv::Rect to(int(x0 - left), int(y0 - top), from.width, from.height);
            source->View()(from).copyTo(view(to));
        }
        ReplaceBitmap(std::move(result));
    } catch (const std::bad_alloc&) {
        ShowMessage("Error: Insufficient memory!", MsgButtons::ok);
    }
}

void CTaldorImage::TransformResample(std::unique_ptr<Bitmap24>& bitmap, int width, int height) {
    if (!Begin(bitmap.get())) return;
    const Bitmap24& original = *m_pBitmap;
    const int w0 = original.Width(), h0 = original.Height();
    if (width == w0 && height == h0) return;
    if (width < 1 || height < 1) return ReportRefused("The new image size must be at least 1 x 1 pixels.");
    try {
        Bitmap24 result(width, height);
        const float sx = static_cast<float>(w0) / width, sy = static_cast<float>(h0) / height;
        // The sampling point of a destination row or column in the original,
        // its two neighbours and the fraction towards the second.
        struct Sample {
            int low, high;
            float fraction;
        };
        const auto sample = [](int index, float step, int size) {
            const float t = index * step;
            const int low = std::min(static_cast<int>(std::floor(t)), size - 1);
            return Sample{low, std::min(low + 1, size - 1), t - low};
        };
        for (int q = 0; q < height; ++q) {
            const Sample sy0 = sample(q, sy, h0);
            uint8_t* out = result.Row(q);
            for (int p = 0; p < width; ++p) {
                const Sample sx0 = sample(p, sx, w0);
                // Bilinear weights: the nearest neighbour weighs most.
                const float fx = sx0.fraction, fy = sy0.fraction;
                const float w00 = (1 - fx) * (1 - fy), w01 = (1 - fx) * fy, w10 = fx * (1 - fy), w11 = fx * fy;
                const uint8_t* p00 = original.Pixel(sy0.low, sx0.low);
                const uint8_t* p01 = original.Pixel(sy0.high, sx0.low);
                const uint8_t* p10 = original.Pixel(sy0.low, sx0.high);
                const uint8_t* p11 = original.Pixel(sy0.high, sx0.high);
                for (int c = 0; c < 3; ++c) {
                    const float v = w00 * p00[c] + w01 * p01[c] + w10 * p10[c] + w11 * p11[c];
                    out[3 * p + c] = static_cast<uint8_t>(std::min(v + 0.5f, 255.0f));
                }
            }
        }
        bitmap = std::make_unique<Bitmap24>(std::move(result));
    } catch (const std::bad_alloc&) {
        ShowMessage("Error: Insufficient memory!", MsgButtons::ok);
    }
}
