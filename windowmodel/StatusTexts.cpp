#include "StatusTexts.h"

#include "ResourceTables.h"
#include "platform/core/TruncatedInt.h"

namespace status_text {

std::string FileType(const std::string& type) { return " File Type is " + type; }

std::string ImageSize(int width, int height, int imageFlag, int unit) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    if (imageFlag == 1) return " Image Size (pixel) is " + w + " wide and " + h + " high";
    if (unit == 1) return "Sheet Info (mm): " + w + " W and " + h + " H";
    return "Sheet Info (inch): " + w + " W and " + h + " H";
}

std::string CursorPos(int x, int y) {
    return " Cursor(X,Y) is " + std::to_string(x) + " , " + std::to_string(y) + " ";
}

std::string Zoom(float zoom) {
    // The factor times 100.0 is kept as a float, then truncated: 0.999 shows 99%.
    const float percent = static_cast<float>(static_cast<double>(zoom) * 100.0);
    return " " + std::to_string(TruncatedInt(percent)) + "%";
}

}  // namespace status_text

namespace text_faces {

int FontStyle(int style) {
    static const int faces[] = {res::ID_FONTSTYLE_REGULAR, res::ID_FONTSTYLE_BOLD, res::ID_FONTSTYLE_ITALIC,
                                res::ID_FONTSTYLE_BOLDITALIC, res::ID_FONTSTYLE_UNDERLINE};
    return style >= 0 && style < 5 ? faces[style] : res::ID_FONTSTYLE_STRIKEOUT;
}

int LineWidth(int pixels) {
    struct Face { int pixels, id; };
    static const Face faces[] = {
        {6, res::ID_TEXTSIZE_6},   {8, res::ID_TEXTSIZE_8},   {10, res::ID_TEXTSIZE_10}, {11, res::ID_TEXTSIZE_11},
        {12, res::ID_TEXTSIZE_12}, {13, res::ID_TEXTSIZE_13}, {14, res::ID_TEXTSIZE_14}, {15, res::ID_TEXTSIZE_15},
        {16, res::ID_TEXTSIZE_16}, {17, res::ID_TEXTSIZE_17}, {18, res::ID_TEXTSIZE_18}, {19, res::ID_TEXTSIZE_19},
        {20, res::ID_TEXTSIZE_20}, {22, res::ID_TEXTSIZE_22}, {24, res::ID_TEXTSIZE_24}};
    for (const Face& f : faces)
        if (f.pixels == pixels) return f.id;
    return res::ID_TEXTSIZE_CUSTOM;
}

int TextAngle(int degrees) {
    struct Face { int degrees, id; };
    static const Face faces[] = {{0, res::ID_TEXTANGLE_0},     {45, res::ID_TEXTANGLE_45},
                                 {90, res::ID_TEXTANGLE_90},   {180, res::ID_TEXTANGLE_180},
                                 {270, res::ID_TEXTANGLE_270}, {360, res::ID_TEXTANGLE_360}};
    for (const Face& f : faces)
        if (f.degrees == degrees) return f.id;
    return res::ID_TEXTANGLE_CUSTOM;
}

int TextAlign(int alignment) {
    if (alignment == 1) return res::ID_ALIGN_LEFT;
    if (alignment == 2) return res::ID_ALIGN_CENTER;
    return res::ID_ALIGN_RIGHT;
}

}  // namespace text_faces
