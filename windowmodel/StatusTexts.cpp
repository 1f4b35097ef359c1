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
    static const int faces[] = {32855, 32856, 32857, 32858, 32859};
    return style >= 0 && style < 5 ? faces[style] : res::ID_FONTSTYLE_STRIKEOUT;
}

int LineWidth(int pixels) {
    struct Face { int pixels, id; };
    static const Face faces[] = {{6, 32823},  {8, 32825},  {10, 32827}, {11, 32960}, {12, 32828},
                                 {13, 32961}, {14, 32829}, {15, 32962}, {16, 32830}, {17, 32963},
                                 {18, 32831}, {19, 32964}, {20, 32832}, {22, 32965}, {24, 32966}};
    for (const Face& f : faces)
        if (f.pixels == pixels) return f.id;
    return res::ID_TEXTSIZE_CUSTOM;
}

int TextAngle(int degrees) {
    struct Face { int degrees, id; };
    static const Face faces[] = {{0, 33001},   {45, 33002},  {90, 33003},
                                 {180, 33005}, {270, 33007}, {360, 33018}};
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
