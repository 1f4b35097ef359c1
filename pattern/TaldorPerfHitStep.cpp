// The hit step shared by every generator: from the pixel under a candidate
// centre to the tool it selects and the appended hit.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "TaldorPerf.h"

namespace {

// 100 x grey truncated toward zero: the grey value in the hundredths of the
// data ranges. The product is formed in single precision, as the grey value
// is. A value that no unsigned 32-bit bound can hold (a custom weighting far
// outside 0..255) is returned as the largest one, which lies in no range.
uint32_t GreyHundredths(float grey) {
    const float scaled = grey * 100.0f;
    if (!(scaled >= 0.0f && scaled < 4294967296.0f)) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(scaled);
}

}  // namespace

void CTaldorPerf::ShowCaption(const char* text) const {
    if (m_pFrame) m_pFrame->SetGenerateCaption(text);
}

CToolDatabase* CTaldorPerf::GetWorkingToolAt(int index) const {
    if (index < 0) return nullptr;
    for (ToolPosition pos = GetWorkingToolHeadPosition(); pos; --index) {
        CToolDatabase* tool = GetNextWorkingTool(pos);
        if (index == 0) return tool;
    }
    return nullptr;
}

int CTaldorPerf::ChooseTool(float grey) const {
    const int toolCount = GetWorkingToolCount();
    if (m_template.m_nDataRangeType == kClassifyByToolColor) {
        const double halfTolerance = m_template.m_nColorTolerance / 2.0;
        int index = 0;
        for (ToolPosition pos = GetWorkingToolHeadPosition(); pos; ++index) {
            const uint32_t color = GetNextWorkingTool(pos)->GetToolColor();
            const float toolGrey = GetPixelGreyValue(
                static_cast<float>(color & 0xFF), static_cast<float>((color >> 8) & 0xFF),
                static_cast<float>((color >> 16) & 0xFF), m_template.m_nPixelCalculation,
                m_template.m_fCustomRed, m_template.m_fCustomGreen, m_template.m_fCustomBlue);
            double low = toolGrey - halfTolerance;
            double high = toolGrey + halfTolerance;
            if (low >= 255.0) low = 255.0;
            if (low <= 0.0) low = 0.0;
            if (high >= 255.0) high = 255.0;
            if (high <= 0.0) high = 0.0;
            if (low <= grey && grey <= high) return index;
        }
        return -1;
    }

    // Without a match the index stays at the last range: the blank range when
    // there is one, which makes no hit, otherwise the last tool's.
    const uint32_t value = GreyHundredths(grey);
    const int rangeCount = static_cast<int>(std::min(m_arrRangeLower.size(), m_arrRangeUpper.size()));
    // A single tool is tested against its own range only, never the blank one.
    const int tested = std::min(toolCount < 2 ? 1 : toolCount, rangeCount);
    int index = rangeCount - 1;
    for (int i = 0; i < tested; ++i) {
        if (m_arrRangeLower[i] <= value && value <= m_arrRangeUpper[i]) {
            index = i;
            break;
        }
    }
    return index < toolCount ? index : -1;
}

bool CTaldorPerf::ProcessCandidate(const cv::Mat& image, int row, int column, float x, float y,
                                   std::optional<float> angle) {
    ++m_outcome.candidates;
    const int index = ChooseTool(GetSampledGreyValue(image, row, column));
    if (index < 0) return false;
    CToolDatabase* tool = GetWorkingToolAt(index);
    return AppendHit(*tool, index, x, y, angle.value_or(tool->GetAngle()));
}
