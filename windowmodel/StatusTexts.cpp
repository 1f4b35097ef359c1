#include "StatusTexts.h"

#include "ResourceTables.h"
#include "TextToolCommands.h"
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

namespace {

// The fixed choice of the text tool's menus for that kind and value, or
// `otherwise` when there is none.
int FaceOf(int kind, int value, int otherwise) {
    for (const text_tool::FixedCommand& c : text_tool::FixedCommands())
        if (c.kind == kind && c.value == value) return c.id;
    return otherwise;
}

}  // namespace

int FontStyle(int style) { return FaceOf(text_tool::kStyle, style, res::ID_FONTSTYLE_STRIKEOUT); }

int LineWidth(int pixels) { return FaceOf(text_tool::kSize, pixels, res::ID_TEXTSIZE_CUSTOM); }

int TextAngle(int degrees) { return FaceOf(text_tool::kAngle, degrees, res::ID_TEXTANGLE_CUSTOM); }

int TextAlign(int alignment) { return FaceOf(text_tool::kAlign, alignment, res::ID_ALIGN_RIGHT); }

}  // namespace text_faces
