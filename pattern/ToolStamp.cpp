#include "ToolStamp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/TruncatedInt.h"

namespace {

constexpr uint8_t kUnpainted = 255;

// The box of whole pixels about a box of points, with a pixel to spare on
// each side, as a picture's size and the place of the origin in it; false
// when it holds no number or would be larger than `most` pixels.
bool PictureBox(double minX, double maxX, double minY, double maxY, double most, cv::Size& size, cv::Point& corner) {
    if (!(std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY))) return false;
    const double width = std::floor(maxX) - std::floor(minX) + 4, height = std::floor(maxY) - std::floor(minY) + 4;
    if (!(width * height <= most)) return false;
    size = cv::Size(static_cast<int>(width), static_cast<int>(height));
    corner = cv::Point(1 - static_cast<int>(std::floor(minX)), 1 - static_cast<int>(std::floor(minY)));
    return true;
}

// A picture of `size` with no pixel painted. (cv::Mat's fill by a scalar
// takes longer than a small picture's pixels.)
cv::Mat Unpainted(cv::Size size) {
    cv::Mat picture(size, CV_8UC4);
    std::fill_n(picture.ptr<cv::Vec4b>(), picture.total(), cv::Vec4b(0, 0, 0, kUnpainted));
    return picture;
}

// The box of the painted pixels of a picture; empty when none is painted.
cv::Rect PaintedBox(const cv::Mat& picture) {
    int top = picture.rows, bottom = -1, left = picture.cols, right = -1;
    for (int row = 0; row < picture.rows; ++row) {
        const auto* pixels = picture.ptr<cv::Vec4b>(row);
        for (int column = 0; column < picture.cols; ++column) {
            if (pixels[column][3] == kUnpainted) continue;
            top = std::min(top, row);
            bottom = row;
            left = std::min(left, column);
            right = std::max(right, column);
        }
    }
    return bottom < 0 ? cv::Rect() : cv::Rect(left, top, right - left + 1, bottom - top + 1);
}

}  // namespace

size_t ToolStamp::PaintCost(const CToolDatabase& tool) {
    size_t points = 0;
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        points += kOutlinePoints + (outline->IsPolygon() ? outline->m_vecRotated.size() : 0);
    }
    return points;
}

// The painter reaches the pixels of the outlines' points, and of each
// circle's box; a pixel more about a circle takes the rounding of its centre
// and radius.
std::optional<ToolStamp> ToolStamp::IfCheaper(const CToolDatabase& tool, Painter painter, cv::Point2f phase) {
    if (tool.GetToolType() != CToolDatabase::toolCustom) return std::nullopt;
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    bool bNumbers = true;
    const auto take = [&](double x0, double x1, double y0, double y1) {
        bNumbers = bNumbers && std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
    };
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        if (outline->IsPolygon()) {
            for (const cv::Point2f& p : outline->m_vecRotated) take(p.x, p.x, -p.y, -p.y);
            continue;
        }
        const double x = outline->GetRotatedCenterX(), y = -static_cast<double>(outline->GetRotatedCenterY());
        const double r = std::fabs(static_cast<double>(outline->GetScaledRadius())) + 2;
        take(x - r, x + r, y - r, y + r);
    }
    ToolStamp stamp;
    cv::Size size;
    if (!bNumbers || !PictureBox(minX, maxX, minY, maxY, kMostPixels, size, stamp.m_corner)) return std::nullopt;
    if (!(static_cast<double>(size.area()) * kPixelCost < static_cast<double>(PaintCost(tool)))) return std::nullopt;
    stamp.m_phase = phase;
    stamp.m_angle = tool.GetDrawnAngle();
    stamp.m_picture = Unpainted(size);
    // The origin lands on (0 + x) * 1 * 1 - 0 and (0 - -y) * 1 * 1 - 0.
    (tool.*painter)(stamp.m_picture, 0, 0, 1, 1, static_cast<float>(stamp.m_corner.x) + phase.x,
                    -(static_cast<float>(stamp.m_corner.y) + phase.y), 0, 0);
    // Cut to what was painted, so that each stamp, and each picture turned
    // from this one, takes only the pixels that show.
    const cv::Rect painted = PaintedBox(stamp.m_picture);
    stamp.m_picture = stamp.m_picture(painted).clone();
    stamp.m_corner -= painted.tl();
    return stamp;
}

bool ToolStamp::TurnsTo(float angle) const {
    return m_angle >= 0 && m_angle <= 360 && angle >= 0 && angle <= 360;
}

// Each pixel of the turned picture takes the pixel of this one under its
// centre turned back. A place within the picture is taken whole by
// truncation, which is its floor there.
std::optional<ToolStamp> ToolStamp::Turned(float angle) const {
    ToolStamp turned;
    turned.m_phase = m_phase;
    turned.m_angle = angle;
    const double by = (static_cast<double>(angle) - m_angle) * std::numbers::pi / 180;
    const double c = std::cos(by), s = std::sin(by);
    const double ox = m_corner.x + m_phase.x, oy = m_corner.y + m_phase.y;
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const double x : {-ox, m_picture.cols - ox}) {
        for (const double y : {-oy, m_picture.rows - oy}) {
            minX = std::min(minX, x * c - y * s);
            maxX = std::max(maxX, x * c - y * s);
            minY = std::min(minY, x * s + y * c);
            maxY = std::max(maxY, x * s + y * c);
        }
    }
    cv::Size size;
    if (!PictureBox(minX, maxX, minY, maxY, 2 * kMostPixels, size, turned.m_corner)) return std::nullopt;
    turned.m_picture = Unpainted(size);
    const double tx = turned.m_corner.x + m_phase.x, ty = turned.m_corner.y + m_phase.y;
    const double columns = m_picture.cols, rows = m_picture.rows;
    for (int row = 0; row < size.height; ++row) {
        auto* to = turned.m_picture.ptr<cv::Vec4b>(row);
        const double dy = row + 0.5 - ty;
        for (int column = 0; column < size.width; ++column) {
            const double dx = column + 0.5 - tx;
            const double sx = dx * c + dy * s + ox, sy = -dx * s + dy * c + oy;
            if (!(sx >= 0 && sy >= 0 && sx < columns && sy < rows)) continue;
            to[column] = m_picture.ptr<cv::Vec4b>(static_cast<int>(sy))[static_cast<int>(sx)];
        }
    }
    return turned;
}

void ToolStamp::Stamp(cv::Mat& image, cv::Point2f origin) const {
    const int channels = image.channels();
    const int dx = PixelCoordinate(std::floor(static_cast<double>(origin.x))) - m_corner.x;
    const int dy = PixelCoordinate(std::floor(static_cast<double>(origin.y))) - m_corner.y;
    const int firstRow = std::max(0, -dy), lastRow = std::min(m_picture.rows, image.rows - dy);
    const int firstColumn = std::max(0, -dx), lastColumn = std::min(m_picture.cols, image.cols - dx);
    for (int row = firstRow; row < lastRow; ++row) {
        const auto* from = m_picture.ptr<cv::Vec4b>(row);
        uint8_t* to = image.ptr<uint8_t>(row + dy);
        for (int column = firstColumn; column < lastColumn; ++column) {
            const cv::Vec4b& pixel = from[column];
            if (pixel[3] == kUnpainted) continue;
            uint8_t* target = to + static_cast<size_t>(column + dx) * static_cast<size_t>(channels);
            for (int k = 0; k < channels; ++k) target[k] = pixel[k];
        }
    }
}
