#include "ResizeModel.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/core/TruncatedInt.h"

namespace resize {

namespace {

// Nothing bounds a typed percentage: the pixels it gives stay within int's range.
int Whole(double value) { return TruncatedInt(value); }

// A pixel count at least 1; INT_MAX stays there.
int Stepped(int value, bool up) {
    if (up) return value < INT_MAX ? value + 1 : value;
    return std::max(1, value - 1);
}

}  // namespace

// A size of 0 pixels divides nothing: the dialog serves an image that exists.
int ResizeModel::CurrentWidth() const { return std::max(1, m_nImageWidth); }
int ResizeModel::CurrentHeight() const { return std::max(1, m_nImageHeight); }

void ResizeModel::Start() {
    m_fWidthPercent = 100.0f;
    m_dHeightPercent = 100.0;
    m_nNewWidth = m_nImageWidth;
    m_nNewHeight = m_nImageHeight;
}

// The width in single precision; the height from the double percentage, or
// from the width's single-precision percentage when that is its source.
void ResizeModel::PixelsFromPercent(bool heightFromWidthPercent) {
    m_nNewWidth = Whole(static_cast<float>(m_nImageWidth) * m_fWidthPercent / 100.0f);
    m_nNewHeight = heightFromWidthPercent
                       ? Whole(m_fWidthPercent * static_cast<float>(m_nImageHeight) / 100.0f)
                       : Whole(static_cast<double>(m_nImageHeight) * m_dHeightPercent / 100.0);
}

// Each ratio is rounded to single precision before it becomes a percentage.
void ResizeModel::PercentFromPixels() {
    const float heightRatio = static_cast<float>(static_cast<double>(m_nNewHeight) / CurrentHeight());
    const float widthRatio = static_cast<float>(static_cast<double>(m_nNewWidth) / CurrentWidth());
    m_dHeightPercent = heightRatio * 100.0f;
    m_fWidthPercent = widthRatio * 100.0f;
}

bool ResizeModel::WidthPercentTyped() {
    const bool raised = m_fWidthPercent < 1.0f;
    if (raised) m_fWidthPercent = 1.0f;
    if (m_bProportional) m_dHeightPercent = m_fWidthPercent;
    PixelsFromPercent(false);
    return raised;
}

bool ResizeModel::HeightPercentTyped() {
    const bool raised = m_dHeightPercent < 1.0;
    if (raised) m_dHeightPercent = 1.0;
    if (m_bProportional) m_fWidthPercent = static_cast<float>(m_dHeightPercent);
    PixelsFromPercent(m_bProportional);
    return raised;
}

// The other side follows the ratio of the current size but never drops to 0
// pixels, which no image can have.
bool ResizeModel::WidthPixelsTyped() {
    const bool raised = m_nNewWidth <= 0;
    if (raised) m_nNewWidth = 1;
    if (m_bProportional)
        m_nNewHeight = std::max(1, Whole(m_nNewWidth * (static_cast<double>(m_nImageHeight) / CurrentWidth())));
    PercentFromPixels();
    return raised;
}

bool ResizeModel::HeightPixelsTyped() {
    const bool raised = m_nNewHeight <= 0;
    if (raised) m_nNewHeight = 1;
    if (m_bProportional)
        m_nNewWidth = std::max(1, Whole(static_cast<double>(int64_t{m_nNewHeight} * m_nImageWidth / CurrentHeight())));
    PercentFromPixels();
    return raised;
}

void ResizeModel::StepWidthPercent(bool up) {
    m_fWidthPercent = up ? m_fWidthPercent + 1.0f : std::max(1.0f, m_fWidthPercent - 1.0f);
    WidthPercentTyped();
}

// Stepped, the height keeps its double precision also when the width follows it.
void ResizeModel::StepHeightPercent(bool up) {
    m_dHeightPercent = up ? m_dHeightPercent + 1.0 : std::max(1.0, m_dHeightPercent - 1.0);
    if (m_bProportional) m_fWidthPercent = static_cast<float>(m_dHeightPercent);
    PixelsFromPercent(false);
}

void ResizeModel::StepWidthPixels(bool up) {
    m_nNewWidth = Stepped(m_nNewWidth, up);
    WidthPixelsTyped();
}

void ResizeModel::StepHeightPixels(bool up) {
    m_nNewHeight = Stepped(m_nNewHeight, up);
    HeightPixelsTyped();
}

}  // namespace resize
