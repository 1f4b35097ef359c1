#include "TaldorPerf.h"

#include <algorithm>
#include <cmath>

#include "outlines/GeoMath.h"
#include "platform/core/MessageSink.h"

namespace {

// In double: the arc tangent, rounded to float, is widened before it is scaled.
constexpr double kDegreesPerRadian = 57.29578;

using geo::CosDegrees;
using geo::SinDegrees;
using geo::WrapDegrees;

// Arc tangent of y / x in double, rounded to float.
float Atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

// A channel times a weight that is not rounded to float itself: the product
// in double, rounded once to float.
float Weighted(double weight, float channel) { return static_cast<float>(weight * channel); }

}  // namespace

CTaldorPerf::~CTaldorPerf() {
    DeleteSelectedTools();
    ClearWorkingTools();
    DeleteSavedPunchTools();
    DeleteAllProjectTools();
    m_pClusterTool.reset();
    m_listHits.clear();
    DeleteVoronoiCells();
}

void CTaldorPerf::DeleteVoronoiCells() {
    while (!m_listVoronoiCells.IsEmpty()) m_listVoronoiCells.RemoveTail();
}

void CTaldorPerf::DeleteAllTools(OwnedList<CToolDatabase>& list) {
    while (!list.IsEmpty()) list.RemoveTail();
}

void CTaldorPerf::ClearWorkingTools() {
    m_vecWorkingTools.clear();
    DeleteAllTools(m_listWorkingTools);
}

void CTaldorPerf::MoveSelectedTool(int from, int to) {
    const int count = GetSelectedToolCount();
    if (from < 0 || from >= count || to < 0 || to >= count) {
        ShowMessage("The Selection/Movement is Invalid !\nNothing is changed !");
        return;
    }
    m_listSelectedTools.Move(from, to);
}

bool CTaldorPerf::AppendHit(CToolDatabase& tool, int32_t toolIndex, float x, float y, float angle) {
    if (m_nHitCount > m_nHitLimit) return false;
    tool.IncrementHitCount();
    m_listHits.emplace_back(toolIndex, x, y, angle, tool.GetColorIndex());
    ++m_nHitCount;
    return true;
}

float CTaldorPerf::GetPixelGreyValue(float red, float green, float blue, int32_t method,
                                     float weightRed, float weightGreen, float weightBlue) {
    switch (method) {
    case 1: return (red + green + blue) / 3.0f;
    case 2: return Weighted(0.2126, red) + Weighted(0.7152, green) + Weighted(0.0722, blue);
    case 3: return (std::max({red, green, blue}) + std::min({red, green, blue})) / 2.0f;
    case 4: return std::max({red, green, blue});
    case 5: return std::min({red, green, blue});
    case 6: return red;
    case 7: return green;
    case 8: return blue;
    default: break;
    }
    const float sum = weightGreen + weightBlue + weightRed;
    // The weights come unchecked from the settings. A negative sum rescales
    // like any other; only a sum of 0 (or one that is not a number) cannot,
    // and the mean stands in.
    if (sum == 0.0f || !std::isfinite(sum))
        return GetPixelGreyValue(red, green, blue, 1, weightRed, weightGreen, weightBlue);
    return weightRed / sum * red + weightGreen / sum * green + weightBlue / sum * blue;
}

float CTaldorPerf::PixelGreyValue(const cv::Vec3b& pixel) const {
    return GetPixelGreyValue(pixel[2], pixel[1], pixel[0], m_template.m_nPixelCalculation,
                             m_template.m_fCustomRed, m_template.m_fCustomGreen, m_template.m_fCustomBlue);
}

float CTaldorPerf::GetSampledGreyValue(const cv::Mat& image, int row, int column) const {
    CV_Assert(image.type() == CV_8UC3 && !image.empty());
    row = std::clamp(row, 0, image.rows - 1);
    column = std::clamp(column, 0, image.cols - 1);
    float sum = PixelGreyValue(image.at<cv::Vec3b>(row, column));
    if (m_template.m_nPixelSampling == 1) return sum;
    int used = 1;
    // Left, right, above, below: those that lie in the image.
    const cv::Point neighbours[] = {{column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
    for (const cv::Point& p : neighbours) {
        if (p.x < 0 || p.x >= image.cols || p.y < 0 || p.y >= image.rows) continue;
        sum += PixelGreyValue(image.at<cv::Vec3b>(p));
        ++used;
    }
    return sum / static_cast<float>(used);
}

float CTaldorPerf::GetVectorAngle(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y1 - y2;  // y grows downward: a smaller y lies above
    double degrees;
    if (dx > 0 && dy > 0) degrees = Atan2(y1 - y2, x2 - x1) * kDegreesPerRadian;
    else if (dx < 0 && dy > 0) degrees = 180.0 - Atan2(y1 - y2, x1 - x2) * kDegreesPerRadian;
    else if (dx < 0 && dy < 0) degrees = 270.0 - Atan2(x1 - x2, y2 - y1) * kDegreesPerRadian;
    else if (dx > 0 && dy < 0) degrees = 360.0 - Atan2(y2 - y1, x2 - x1) * kDegreesPerRadian;
    else if (dx > 0) degrees = 0.0;
    else if (dx == 0 && dy > 0) degrees = 90.0;
    else if (dx < 0) degrees = 180.0;
    else degrees = 270.0;
    return static_cast<float>(degrees);
}

cv::Point2f CTaldorPerf::RotatePoint(float cx, float cy, float px, float py, float angle) {
    const float t = WrapDegrees(GetVectorAngle(cx, cy, px, py) + angle);
    const float r = geo::Distance(px, py, cx, cy);
    // Placed with y growing upward.
    if (t > 0 && t < 90) return {cx + CosDegrees(t) * r, cy + SinDegrees(t) * r};
    if (t > 90 && t < 180) return {cx - SinDegrees(t - 90) * r, cy + CosDegrees(t - 90) * r};
    if (t > 180 && t < 270) return {cx - CosDegrees(t - 180) * r, cy - SinDegrees(t - 180) * r};
    if (t > 270 && t < 360) return {cx + SinDegrees(t - 270) * r, cy - CosDegrees(t - 270) * r};
    if (t == 0 || t == 360) return {cx + r, cy};
    if (t == 90) return {cx, cy + r};
    if (t == 180) return {cx - r, cy};
    return {cx, cy - r};
}
