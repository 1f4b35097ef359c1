/*
 * Supplies the button rows of four tool pages and the list of pen sizes as constant data, and
 * turns a pen size entry back into a number. The page constructors make a button from each row and
 * work out its grid cell from x and y, so the coordinates decide the layout on screen. Each table
 * is built on the first call and lives until the program ends, so callers may hold on to the
 * returned references.
 */
#include "ImagingPageTables.h"

#include <cctype>

#include "history/ImageOperations.h"
#include "history/TaldorElement.h"
#include "windowmodel/ResourceTables.h"

// The drawing page keeps its buttons in this order and later pairs them with the rows by index, so
// the order must not change while a page exists.
const std::vector<PageButton>& DrawingToolButtons() {
    using namespace overlay;
    // x runs from 7 and y from 10, both in steps of 28, which the page divides back into columns
    // and rows: 91, 38 is column 3, row 1. A value off these steps is rounded down and may land in
    // a cell already taken.
    static const std::vector<PageButton> buttons = {
        {res::IDC_DRAWING_LINE, "", 7, 10, "Draw line", kCodeLine},
        {res::IDC_DRAWING_ARC, "", 35, 10, "Draw arc", kCodeArc},
        {res::IDC_DRAWING_CIRCLE, "", 63, 10, "Draw outlined circle", kCodeCircle},
        {res::IDC_DRAWING_CIRCLE_SOLID, "", 91, 10, "Draw solid circle", kCodeCircleSolid},
        {res::IDC_DRAWING_RECTANGLE, "", 7, 38, "Draw outlined rectangle", kCodeRectangle},
        {res::IDC_DRAWING_RECTANGLE_SOLID, "", 35, 38, "Draw solid rectangle", kCodeRectangleSolid},
        {res::IDC_DRAWING_ROTATABLE_RECTANGLE, "", 63, 38, "Draw rotatable outlined rectangle", kCodeRotateRect},
        {res::IDC_DRAWING_ROTATABLE_RECTANGLE_SOLID, "", 91, 38, "Draw rotatable solid rectangle",
         kCodeRotateRectSolid},
        {res::IDC_DRAWING_TRIANGLE, "", 7, 66, "Draw outlined triangle", kCodeTriangle},
        {res::IDC_DRAWING_TRIANGLE_SOLID, "", 35, 66, "Draw solid triangle", kCodeTriangleSolid},
        {res::IDC_DRAWING_HEXAGON, "", 63, 66, "Draw outlined polygon 6 sides", kCodeHexagon},
        {res::IDC_DRAWING_HEXAGON_SOLID, "", 91, 66, "Draw solid polygon 6 sides", kCodeHexagonSolid},
        {res::IDC_DRAWING_STAR, "", 7, 94, "Draw outlined star shape", kCodeStar},
        {res::IDC_DRAWING_STAR_SOLID, "", 35, 94, "Draw solid star shape", kCodeStarSolid},
        {res::IDC_DRAWING_CIRCLE_SELECTION, "", 63, 94, "Circle selection", kCodeCircleSelection},
        {res::IDC_DRAWING_RECTANGLE_SELECTION, "", 91, 94, "Rectangle selection", kCodeRectSelection},
        {res::IDC_DRAWING_TEXT, "", 7, 122, "Draw text", kCodeText},
        {res::IDC_DRAWING_CROP, "", 35, 122, "Draw recangle for cropping", kCodeCrop},
    };
    return buttons;
}

// Two columns, at x 7 and 62, with rows found as (y - 2) / 17. The uneven 28 and 29 of the second
// line both give row 1, and the last line at 100 gives 98 / 17 = 5.
const std::vector<PageButton>& ImageAdjustmentButtons() {
    static const std::vector<PageButton> buttons = {
        {res::IDC_IMAGE_SATURATION, "Saturation", 7, 10, "Adjust saturation", IMAGEOP_SATURATION},
        {res::IDC_IMAGE_BRIGHTNESS, "Brightness", 62, 10, "Adjust brightness", IMAGEOP_BRIGHTNESS},
        {res::IDC_IMAGE_GRAYSCALE, "Grayscale", 7, 28, "Grayscale", IMAGEOP_GRAYSCALE},
        {res::IDC_IMAGE_CONTRAST, "Contrast", 62, 29, "Contrast", IMAGEOP_CONTRAST},
        {res::IDC_IMAGE_INVERT, "Invert", 7, 46, "Invert", IMAGEOP_INVERT},
        {res::IDC_IMAGE_BLACK_WHITE, "BW", 62, 46, "Black and White", IMAGEOP_BLACK_WHITE},
        {res::IDC_IMAGE_COLOR_STRETCH, "Color Stretch", 7, 64, "Color/Contrast Stretching", IMAGEOP_CONTRAST_STRETCH},
        {res::IDC_IMAGE_EQUALIZATION, "Equalization", 62, 64, "Color Histogram Equalization",
         IMAGEOP_HISTOGRAM_EQUALIZE},
        {res::IDC_IMAGE_SOLARIZE, "Solarize", 7, 82, "Solarize", IMAGEOP_SOLARIZE},
        {res::IDC_IMAGE_DIFFUSION, "Diffusion", 62, 82, "Difussion", IMAGEOP_DIFFUSION},
        {res::IDC_IMAGE_NOISE, "Noise", 7, 100, "Noise", IMAGEOP_NOISE},
        {res::IDC_IMAGE_SHARPEN, "Sharpen", 62, 100, "Sharpen", IMAGEOP_SHARPEN},
    };
    return buttons;
}

// Sharp sends the same code as Sharpen on the adjustment page, so two buttons with different
// control numbers start one operation.
const std::vector<PageButton>& PixelManipulationButtons() {
    static const std::vector<PageButton> buttons = {
        {res::IDC_PIXEL_BLUR, "Blur", 7, 10, "Apply blur effect", IMAGEOP_BLUR},
        {res::IDC_PIXEL_SHARP, "Sharp", 62, 10, "Apply sharp effect", IMAGEOP_SHARPEN},
        {res::IDC_PIXEL_DITHERING, "Dithering", 7, 27, "Apply dithering effect", IMAGEOP_DITHER},
        {res::IDC_PIXEL_PIXELLATE, "Pixellate", 62, 27, "Apply pixellate effect", IMAGEOP_PIXELATE},
        {res::IDC_PIXEL_STRIPPING, "Stripping", 7, 44, "Apply stripping effect", IMAGEOP_STRIPPING},
        {res::IDC_PIXEL_EMBOSS, "Emboss", 62, 44, "Apply emboss effect", IMAGEOP_EMBOSS},
        {res::IDC_PIXEL_EDGE_HOMOGEN, "ED Homogen", 7, 61, "Apply edge detection homogen", IMAGEOP_EDGE_HOMOGEN},
        {res::IDC_PIXEL_EDGE_MATRIX, "ED Matrix", 62, 61, "Apply edge detection matrix convolutions",
         IMAGEOP_EDGE_MATRIX},
    };
    return buttons;
}

// The lines are 17 units apart, and the last one at 112 gives row 110 / 17 = 6. A line added below
// needs y 129 to get a row of its own.
const std::vector<PageButton>& PixelDislocationButtons() {
    static const std::vector<PageButton> buttons = {
        {res::IDC_DISLOCATION_SPHERE, "Sphere", 7, 10, "Apply sphere effect", IMAGEOP_SPHERE},
        {res::IDC_DISLOCATION_SWIRL, "Swirl", 62, 10, "Apply swirl effect", IMAGEOP_SWIRL},
        {res::IDC_DISLOCATION_MOIRE, "Moire", 7, 27, "Apply moire effect", IMAGEOP_MOIRE},
        {res::IDC_DISLOCATION_WAVE, "Wave", 62, 27, "Apply wave effect", IMAGEOP_WAVE},
        {res::IDC_DISLOCATION_BACKWARP, "BackWarp", 7, 44, "Apply backWrap effect", IMAGEOP_BACKWARP},
        {res::IDC_DISLOCATION_SHEAR, "Shear", 62, 44, "Apply shear effect", IMAGEOP_SHEAR},
        {res::IDC_DISLOCATION_TRIM, "Trim", 7, 61, "Trim", IMAGEOP_TRIM},
        {res::IDC_DISLOCATION_SKEW, "Skew", 62, 61, "Skew", IMAGEOP_SKEW},
        {res::IDC_DISLOCATION_ROTATE_90_CW, "Rot. 90 CW", 7, 78, "Rotate image 90 degree (clockwise)",
         IMAGEOP_ROTATE_90_CW},
        {res::IDC_DISLOCATION_ROTATE_90_CCW, "Rot. 90 CCW", 62, 78, "Rotate image 90 degree (counter clockwise)",
         IMAGEOP_ROTATE_90_CCW},
        {res::IDC_DISLOCATION_ROTATE_180, "Rotate 180", 7, 95, "Rotate image 180 degree", IMAGEOP_ROTATE_180},
        {res::IDC_DISLOCATION_ROTATE_ARBITRARY, "Arbit. Rotate", 62, 95, "Rotate image arbitrarily",
         IMAGEOP_ROTATE_ARBITRARY},
        {res::IDC_DISLOCATION_FLIP_HORIZONTAL, "Flip Hor.", 7, 112, "Flip horizontal", IMAGEOP_FLIP_HORIZONTAL},
        {res::IDC_DISLOCATION_FLIP_VERTICAL, "Flip Ver.", 62, 112, "Flip vertical", IMAGEOP_FLIP_VERTICAL},
    };
    return buttons;
}

// The page starts on index 4, the entry 5, so an entry put before it moves the default. Entries
// must be plain decimal numbers because a size is looked up by its exact text.
const std::vector<std::string>& PenSizeItems() {
    static const std::vector<std::string> items = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                                                   "10", "12", "14", "16", "18", "20", "25", "30", "35",
                                                   "40", "45", "50", "60", "70", "80", "90", "100"};
    return items;
}

// Digits beyond what an int holds stop the number where it would overflow.
int PenSizeOf(const std::string& text) {
    int size = 0;
    for (char c : text) {
        // The cast is needed because isdigit is undefined for negative char values. The first
        // other character ends the number: "12 px" gives 12, while "-5" and an empty text give 0.
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // The largest size let through becomes at most 2147483630 + 9 = 2147483639, which still
        // fits an int. Ten nines stop at 999999999.
        if (size > 214748363) break;
        size = size * 10 + (c - '0');
    }
    return size;
}
