#pragma once
// Text measuring and drawing for text elements. The window's implementation
// draws with the platform's fonts; tests may install one with fixed metrics.
// Pixels are those of the image the text goes into, y growing downward.

#include <cstdint>
#include <string>

#include <opencv2/core.hpp>

struct TextFont {
    std::string family;  // a family the system lacks falls back to a sans-serif one
    int pixelSize = 10;
    int style = 0;       // 0 regular, 1 bold, 2 italic, 3 bold italic, 4 underline, any other strike-out
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // The layout box of the whole text placed at (5, 5): x, y, width, height.
    virtual cv::Rect2f Measure(const TextFont& font, const std::string& text) = 0;
    // A blue-green-red picture of the given size filled with the background
    // colour, with the text drawn on it in the text colour: its layout box
    // starts at `at` and is turned about it by clockwiseDegrees on the screen.
    // Colours are 0x00BBGGRR.
    virtual cv::Mat Render(cv::Size size, uint32_t background, const TextFont& font, const std::string& text,
                           cv::Point at, float clockwiseDegrees, uint32_t colour) = 0;
};

// Installs a rasterizer (not owned); null restores the window's own.
void SetTextRasterizer(TextRasterizer* rasterizer);
TextRasterizer& GetTextRasterizer();
