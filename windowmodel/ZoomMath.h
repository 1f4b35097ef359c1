#pragma once
// The zoom and pan arithmetic of the view, without a window. Client points
// are pixels of the view's client area; an origin is the client position of
// the content's top-left corner; a zoom is screen pixels per content pixel
// (per image pixel, or per screen pixel of the sheet at zoom 1).

#include <array>
#include <optional>

#include <opencv2/core.hpp>

namespace zoom {

constexpr float kZoomStep = 0.05f;    // "Zoom In" and "Zoom Out"
constexpr float kWheelStep = 0.025f;  // one notch of the mouse wheel
// Zooming out stops at the smallest preset, so that a later step never has
// a zoom of 0 to divide by and the content never vanishes.
constexpr float kSmallestZoom = 0.05f;
// The image-mode zoom window is applied only below this zoom and up to it.
constexpr float kZoomWindowLimit = 50.0f;

struct Preset {
    int id;          // command number of the zoom drop-down
    const char* text;
    float factor;
};
const std::array<Preset, 12>& Presets();
// The factor of a preset command; none for another number.
std::optional<float> PresetFactor(int id);

// The zoom that fits content of w x h pixels into a client area of W x H:
// the smaller of W / w and H / h (the height ratio when they are equal).
float FitZoom(float w, float h, int W, int H);

// The pattern's sheet is outlined on the pixels just past its right and
// bottom sides. Fitted, it leaves this many pixels of background around that
// outline, so that every edge shows apart from the view's own.
constexpr int kSheetFitMargin = 8;

// The zoom that fits a sheet of w x h pixels at zoom 1, with its outline and
// the margin, into a client area of W x H; a client too small for the whole
// margin keeps room for the outline.
float FitSheetZoom(float w, float h, int W, int H);
// Where a sheet of the given shown size sits centred with its outline.
cv::Point CentredSheetOrigin(cv::Size shown, int W, int H);

// Where content of the given shown size sits centred: W / 2 - width / 2 in
// integer divisions, likewise vertically.
cv::Point CentredOrigin(cv::Size shown, int W, int H);

// Where content of w x h pixels at zoom 1 sits centred: (W - w) / 2 and
// (H - h) / 2, computed in float and truncated toward zero (and held within
// the pixel range).
cv::Point CentredOriginAt1(float w, float h, int W, int H);

// Content of w x h pixels at zoom z, each side truncated (and held within
// the pixel range).
cv::Size Scaled(float w, float h, float z);

float ZoomIn(float z);
// One step smaller, never below the smallest zoom (and never larger than z).
float ZoomOut(float z);

struct ZoomAndOrigin {
    float zoom;
    cv::Point origin;
};

// Whether a pixel position or size computed in floating point lies within
// the range kept for them (kLargestPixelCoordinate either side of 0).
bool IsPixelCoordinate(double value);
// Whether content of w x h pixels at zoom 1 keeps, at zoom z, a shown size
// within that range. A zoom change that fails it is not made: there is no
// other upper limit.
bool FitsAtZoom(float w, float h, float z);

// One wheel notch at the client point `cursor`: up (delta > 0) enlarges,
// otherwise reduces; the content point under the cursor stays there. None
// when the new origin would leave the pixel range.
std::optional<ZoomAndOrigin> WheelStep(float z0, cv::Point origin, cv::Point cursor, int delta);

// The zoom window: the client rectangle (ordered, right and bottom exclusive)
// is enlarged to fill the client area and its top-left corner moves to the
// client's top-left corner. None when the rectangle has no width or height,
// when the new origin would leave the pixel range, or, with `limited` (image
// mode), when z0 is not below the limit or the new zoom would pass it.
std::optional<ZoomAndOrigin> ZoomWindow(float z0, cv::Point origin, cv::Rect rect, int W, int H,
                                        bool limited);

// The rectangle spanned by two client points, ordered, each corner clamped
// into `area` (right and bottom edges included).
cv::Rect ClampedRect(cv::Point a, cv::Point b, cv::Rect area);

// The full pattern raster of a sheet: sheet size x dpi factor x zoom, each
// product in float, truncated (and held within the pixel range).
cv::Size PatternRasterSize(float sheetWidth, float sheetHeight, float dpiFactor, float zoom);

}  // namespace zoom
