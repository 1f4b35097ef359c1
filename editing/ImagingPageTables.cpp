#include "ImagingPageTables.h"

#include <cctype>

#include "history/ImageOperations.h"
#include "history/TaldorElement.h"

const std::vector<PageButton>& DrawingToolButtons() {
    using namespace overlay;
    static const std::vector<PageButton> buttons = {
        {1016, "", 7, 10, "Draw line", kCodeLine},
        {1017, "", 35, 10, "Draw arc", kCodeArc},
        {1018, "", 63, 10, "Draw outlined circle", kCodeCircle},
        {1019, "", 91, 10, "Draw solid circle", kCodeCircleSolid},
        {1020, "", 7, 38, "Draw outlined rectangle", kCodeRectangle},
        {1021, "", 35, 38, "Draw solid rectangle", kCodeRectangleSolid},
        {1022, "", 63, 38, "Draw rotatable outlined rectangle", kCodeRotateRect},
        {1023, "", 91, 38, "Draw rotatable solid rectangle", kCodeRotateRectSolid},
        {1024, "", 7, 66, "Draw outlined triangle", kCodeTriangle},
        {1025, "", 35, 66, "Draw solid triangle", kCodeTriangleSolid},
        {1026, "", 63, 66, "Draw outlined polygon 6 sides", kCodeHexagon},
        {1027, "", 91, 66, "Draw solid polygon 6 sides", kCodeHexagonSolid},
        {1028, "", 7, 94, "Draw outlined star shape", kCodeStar},
        {1029, "", 35, 94, "Draw solid star shape", kCodeStarSolid},
        {1030, "", 63, 94, "Circle selection", kCodeCircleSelection},
        {1031, "", 91, 94, "Rectangle selection", kCodeRectSelection},
        {1032, "", 7, 122, "Draw text", kCodeText},
        {1033, "", 35, 122, "Draw recangle for cropping", kCodeCrop},
    };
    return buttons;
}

const std::vector<PageButton>& ImageAdjustmentButtons() {
    static const std::vector<PageButton> buttons = {
        {1018, "Saturation", 7, 10, "Adjust saturation", IMAGEOP_SATURATION},
        {1020, "Brightness", 62, 10, "Adjust brightness", IMAGEOP_BRIGHTNESS},
        {1023, "Grayscale", 7, 28, "Grayscale", IMAGEOP_GRAYSCALE},
        {1026, "Contrast", 62, 29, "Contrast", IMAGEOP_CONTRAST},
        {1025, "Invert", 7, 46, "Invert", IMAGEOP_INVERT},
        {1024, "BW", 62, 46, "Black and White", IMAGEOP_BLACK_WHITE},
        {1027, "Color Stretch", 7, 64, "Color/Contrast Stretching", IMAGEOP_CONTRAST_STRETCH},
        {1028, "Equalization", 62, 64, "Color Histogram Equalization", IMAGEOP_HISTOGRAM_EQUALIZE},
        {1030, "Solarize", 7, 82, "Solarize", IMAGEOP_SOLARIZE},
        {1029, "Diffusion", 62, 82, "Difussion", IMAGEOP_DIFFUSION},
        {1031, "Noise", 7, 100, "Noise", IMAGEOP_NOISE},
        {1032, "Sharpen", 62, 100, "Sharpen", IMAGEOP_SHARPEN},
    };
    return buttons;
}

const std::vector<PageButton>& PixelManipulationButtons() {
    static const std::vector<PageButton> buttons = {
        {1019, "Blur", 7, 10, "Apply blur effect", IMAGEOP_BLUR},
        {1027, "Sharp", 62, 10, "Apply sharp effect", IMAGEOP_SHARPEN},
        {1028, "Dithering", 7, 27, "Apply dithering effect", IMAGEOP_DITHER},
        {1029, "Pixellate", 62, 27, "Apply pixellate effect", IMAGEOP_PIXELATE},
        {1030, "Stripping", 7, 44, "Apply stripping effect", IMAGEOP_STRIPPING},
        {1031, "Emboss", 62, 44, "Apply emboss effect", IMAGEOP_EMBOSS},
        {1036, "ED Homogen", 7, 61, "Apply edge detection homogen", IMAGEOP_EDGE_HOMOGEN},
        {1037, "ED Matrix", 62, 61, "Apply edge detection matrix convolutions", IMAGEOP_EDGE_MATRIX},
    };
    return buttons;
}

const std::vector<PageButton>& PixelDislocationButtons() {
    static const std::vector<PageButton> buttons = {
        {1038, "Sphere", 7, 10, "Apply sphere effect", IMAGEOP_SPHERE},
        {1039, "Swirl", 62, 10, "Apply swirl effect", IMAGEOP_SWIRL},
        {1040, "Moire", 7, 27, "Apply moire effect", IMAGEOP_MOIRE},
        {1041, "Wave", 62, 27, "Apply wave effect", IMAGEOP_WAVE},
        {1042, "BackWarp", 7, 44, "Apply backWrap effect", IMAGEOP_BACKWARP},
        {1043, "Shear", 62, 44, "Apply shear effect", IMAGEOP_SHEAR},
        {1050, "Trim", 7, 61, "Trim", IMAGEOP_TRIM},
        {1051, "Skew", 62, 61, "Skew", IMAGEOP_SKEW},
        {1044, "Rot. 90 CW", 7, 78, "Rotate image 90 degree (clockwise)", IMAGEOP_ROTATE_90_CW},
        {1045, "Rot. 90 CCW", 62, 78, "Rotate image 90 degree (counter clockwise)", IMAGEOP_ROTATE_90_CCW},
        {1046, "Rotate 180", 7, 95, "Rotate image 180 degree", IMAGEOP_ROTATE_180},
        {1047, "Arbit. Rotate", 62, 95, "Rotate image arbitrarily", IMAGEOP_ROTATE_ARBITRARY},
        {1048, "Flip Hor.", 7, 112, "Flip horizontal", IMAGEOP_FLIP_HORIZONTAL},
        {1049, "Flip Ver.", 62, 112, "Flip vertical", IMAGEOP_FLIP_VERTICAL},
    };
    return buttons;
}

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
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        if (size > 214748363) break;
        size = size * 10 + (c - '0');
    }
    return size;
}
