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

}  // namespace

bool ToolStamp::Worth(const CToolDatabase& tool) {
    if (tool.GetToolType() != CToolDatabase::toolCustom) return false;
    size_t points = 0;
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        points += kOutlinePoints + (outline->IsPolygon() ? outline->m_vecRotated.size() : 0);
        if (points > kPaintedPoints) return true;
    }
    return false;
}

// The painter reaches the pixels of the outlines' points, and of each
// circle's box; a pixel more about a circle takes the rounding of its centre
// and radius.
ToolStamp::ToolStamp(const CToolDatabase& tool, Painter painter, cv::Point2f phase)
    : m_phase(phase), m_angle(tool.GetDrawnAngle()) {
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
    cv::Size size;
    if (!bNumbers || !PictureBox(minX, maxX, minY, maxY, kMostPixels, size, m_corner)) return;
    m_picture = cv::Mat(size, CV_8UC4, cv::Scalar(0, 0, 0, kUnpainted));
    // The origin lands on (0 + x) * 1 * 1 - 0 and (0 - -y) * 1 * 1 - 0.
    (tool.*painter)(m_picture, 0, 0, 1, 1, static_cast<float>(m_corner.x) + phase.x,
                    -(static_cast<float>(m_corner.y) + phase.y), 0, 0);
}

bool ToolStamp::TurnsTo(float angle) const {
    return m_angle >= 0 && m_angle <= 360 && angle >= 0 && angle <= 360;
}

// Each pixel of the turned picture takes the pixel of this one under its
// centre turned back.
ToolStamp ToolStamp::Turned(float angle) const {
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
    if (Empty() || !PictureBox(minX, maxX, minY, maxY, 2 * kMostPixels, size, turned.m_corner)) return turned;
    turned.m_picture = cv::Mat(size, CV_8UC4, cv::Scalar(0, 0, 0, kUnpainted));
    const double tx = turned.m_corner.x + m_phase.x, ty = turned.m_corner.y + m_phase.y;
    for (int row = 0; row < size.height; ++row) {
        auto* to = turned.m_picture.ptr<cv::Vec4b>(row);
        const double dy = row + 0.5 - ty;
        for (int column = 0; column < size.width; ++column) {
            const double dx = column + 0.5 - tx;
            const double sx = std::floor(dx * c + dy * s + ox), sy = std::floor(-dx * s + dy * c + oy);
            if (sx < 0 || sy < 0 || sx >= m_picture.cols || sy >= m_picture.rows) continue;
            to[column] = m_picture.at<cv::Vec4b>(static_cast<int>(sy), static_cast<int>(sx));
        }
    }
    return turned;
}

void ToolStamp::Stamp(cv::Mat& image, cv::Point2f origin) const {
    if (Empty()) return;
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
