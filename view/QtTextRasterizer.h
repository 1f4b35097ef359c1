#pragma once
// Text elements measured and drawn with the platform's fonts through Qt. A
// family the system lacks is replaced by fontconfig's choice, a sans-serif
// face for the usual names. Glyph pixels follow Qt's renderer.

#include <string>

#include "history/TextRasterizer.h"

// The family that draws text of `family`: the family itself where the system
// has it, otherwise the one that stands in for it, named as the system's font
// list names it.
std::string DrawnFontFamily(const std::string& family);

class QtTextRasterizer : public TextRasterizer {
public:
    cv::Rect2f Measure(const TextFont& font, const std::string& text) override;
    cv::Mat Render(cv::Size size, uint32_t background, const TextFont& font, const std::string& text, cv::Point at,
                   float clockwiseDegrees, uint32_t colour) override;
};
