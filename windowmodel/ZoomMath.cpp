/*
 * Works out zoom factors, shown sizes and content origins from plain numbers; apart from the
 * constant preset table it holds no state. Steps that keep a point in place scale its distance
 * from the origin by new zoom over old, so the old zoom must not be zero. They test the range
 * before converting to integers and give no result when it is exceeded, while the plain size and
 * centring functions hold their values within it.
 */
#include "ZoomMath.h"

#include <algorithm>
#include <cmath>

#include "ResourceTables.h"
#include "platform/core/TruncatedInt.h"

namespace zoom {

// The smallest factor here matches kSmallestZoom, where zooming out stops; change both together.
const std::array<Preset, 12>& Presets() {
    static const std::array<Preset, 12> presets = {{
        {res::ID_ZOOM_5, "5%", 0.05f},     {res::ID_ZOOM_12_5, "12.5%", 0.125f}, {res::ID_ZOOM_25, "25%", 0.25f},
        {res::ID_ZOOM_50, "50%", 0.5f},    {res::ID_ZOOM_75, "75%", 0.75f},      {res::ID_ZOOM_100, "100%", 1.0f},
        {res::ID_ZOOM_200, "200%", 2.0f},  {res::ID_ZOOM_400, "400%", 4.0f},     {res::ID_ZOOM_500, "500%", 5.0f},
        {res::ID_ZOOM_750, "750%", 7.5f},  {res::ID_ZOOM_1000, "1000%", 10.0f},  {res::ID_ZOOM_1500, "1500%", 15.0f},
    }};
    return presets;
}

std::optional<float> PresetFactor(int id) {
    for (const Preset& preset : Presets())
        if (preset.id == id) return preset.factor;
    return std::nullopt;
}

// Both sides of the content are divisors and must be above zero. Content of 800 x 600 in a 400 x
// 450 client gives 0.5 and 0.75, so 0.5 is used.
float FitZoom(float w, float h, int W, int H) {
    const float byWidth = static_cast<float>(W) / w;
    const float byHeight = static_cast<float>(H) / h;
    return byWidth < byHeight ? byWidth : byHeight;
}

namespace {

// The client length left to a sheet beside its outline and the margins.
int SheetRoom(int clientLength) {
    // The result is at least 1, even for a client length of 0, so a fitted zoom stays positive. A
    // length of 400 leaves 399 beside the outline and 383 inside the margins.
    const int outlined = std::max(clientLength - 1, 1);
    return outlined > 2 * kSheetFitMargin ? outlined - 2 * kSheetFitMargin : outlined;
}

}  // namespace

float FitSheetZoom(float w, float h, int W, int H) { return FitZoom(w, h, SheetRoom(W), SheetRoom(H)); }

cv::Point CentredSheetOrigin(cv::Size shown, int W, int H) {
    // The extra pixel is the outline: a sheet shown 101 wide in a client of 200 starts at 49, not
    // 50.
    return CentredOrigin({shown.width + 1, shown.height + 1}, W, H);
}

cv::Point CentredOrigin(cv::Size shown, int W, int H) {
    // Halving each length separately matters for odd sizes: 100 and 51 give 50 - 25 = 25, where
    // halving the difference would give 24. Larger content gets a negative origin.
    return {W / 2 - shown.width / 2, H / 2 - shown.height / 2};
}

cv::Point CentredOriginAt1(float w, float h, int W, int H) {
    return {PixelCoordinate((static_cast<float>(W) - w) / 2.0f),
            PixelCoordinate((static_cast<float>(H) - h) / 2.0f)};
}

cv::Size Scaled(float w, float h, float z) {
    return {PixelCoordinate(w * z), PixelCoordinate(h * z)};
}

float ZoomIn(float z) { return z + kZoomStep; }

// The inner minimum keeps a zoom already below the limit, such as a fitted 0.03, from being raised
// to 0.05.
float ZoomOut(float z) { return std::max(z - kZoomStep, std::min(z, kSmallestZoom)); }

// A NaN fails this comparison, so it is refused along with infinities.
bool IsPixelCoordinate(double value) { return std::fabs(value) <= kLargestPixelCoordinate; }

bool FitsAtZoom(float w, float h, float z) { return IsPixelCoordinate(w * z) && IsPixelCoordinate(h * z); }

std::optional<ZoomAndOrigin> WheelStep(float z0, cv::Point origin, cv::Point cursor, int delta) {
    const float z1 = delta > 0 ? z0 + kWheelStep : std::max(z0 - kWheelStep, std::min(z0, kSmallestZoom));
    const cv::Point d = cursor - origin;
    // With the cursor 100 pixels from the origin at zoom 1, a notch up makes the distance 102.5,
    // cut to 102, and the origin moves back by 2.
    const float movedX = static_cast<float>(d.x) * z1 / z0, movedY = static_cast<float>(d.y) * z1 / z0;
    const double x = static_cast<double>(cursor.x) - std::trunc(movedX);
    const double y = static_cast<double>(cursor.y) - std::trunc(movedY);
    if (!IsPixelCoordinate(x) || !IsPixelCoordinate(y)) return std::nullopt;
    return ZoomAndOrigin{z1, {PixelCoordinate(x), PixelCoordinate(y)}};
}

std::optional<ZoomAndOrigin> ZoomWindow(float z0, cv::Point origin, cv::Rect rect, int W, int H,
                                        bool limited) {
    if (rect.width <= 0 || rect.height <= 0) return std::nullopt;
    const float byWidth = static_cast<float>(W) / static_cast<float>(rect.width);
    const float byHeight = static_cast<float>(H) / static_cast<float>(rect.height);
    // The smaller ratio keeps the whole rectangle visible.
    const float z1 = z0 * (byWidth < byHeight ? byWidth : byHeight);
    if (limited && !(z0 < kZoomWindowLimit && z1 <= kZoomWindowLimit)) return std::nullopt;
    const cv::Point d = rect.tl() - origin;
    const float ratio = z1 / z0;
    // Negated because the chosen corner must land on client position 0: 200 pixels from the
    // origin, enlarged 4 times, puts the origin at -800.
    const float x = ratio * static_cast<float>(-d.x), y = ratio * static_cast<float>(-d.y);
    if (!IsPixelCoordinate(x) || !IsPixelCoordinate(y)) return std::nullopt;
    return ZoomAndOrigin{z1, {PixelCoordinate(x), PixelCoordinate(y)}};
}

// Ordering before clamping keeps width and height from going negative. A drag wholly past one side
// collapses to zero size, which ZoomWindow refuses.
cv::Rect ClampedRect(cv::Point a, cv::Point b, cv::Rect area) {
    auto clampX = [&](int x) { return std::clamp(x, area.x, area.x + area.width); };
    auto clampY = [&](int y) { return std::clamp(y, area.y, area.y + area.height); };
    const int left = clampX(std::min(a.x, b.x)), right = clampX(std::max(a.x, b.x));
    const int top = clampY(std::min(a.y, b.y)), bottom = clampY(std::max(a.y, b.y));
    return {left, top, right - left, bottom - top};
}

cv::Size PatternRasterSize(float sheetWidth, float sheetHeight, float dpiFactor, float zoom) {
    return {PixelCoordinate(sheetWidth * dpiFactor * zoom), PixelCoordinate(sheetHeight * dpiFactor * zoom)};
}

}  // namespace zoom
