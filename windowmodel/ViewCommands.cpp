#include "ViewCommands.h"

#include "history/ImageOperations.h"
#include "history/TaldorElement.h"

namespace viewcmd {

namespace {

ViewCommand Tool(int id, const char* popup, const char* caption, int code) {
    return {id, popup, caption, code, Rule::tool, false};
}
ViewCommand Selection(int id, const char* caption, int code) {
    return {id, "&Edit", caption, code, Rule::selection, false};
}
ViewCommand Op(int id, const char* popup, const char* caption, int code, bool dropsSelection = false) {
    return {id, popup, caption, code, Rule::image, dropsSelection};
}

constexpr const char* kRotate = "Image>Rotate Image";
constexpr const char* kAdjust = "Image>Adjust";
constexpr const char* kDislocation = "Filter>Pixel Dislocation";
constexpr const char* kManipulation = "Filter>Pixel Manipulation";
constexpr const char* kEdges = "Filter>Pixel Manipulation>Edge Detection";

}  // namespace

const std::vector<ViewCommand>& ViewCommands() {
    using namespace overlay;
    static const std::vector<ViewCommand> table = {
        Selection(32887, "Rectangle Selection", kCodeRectSelection),
        Selection(32888, "Circle Selection", kCodeCircleSelection),
        Tool(32897, "Drawing", "Line", kCodeLine),
        Tool(32898, "Drawing", "Arc", kCodeArc),
        Tool(32903, "Drawing", "Outlined Rotatable Rectangle", kCodeRotateRect),
        Tool(32911, "Drawing", "Solid Rotatable Rectangle", kCodeRotateRectSolid),
        Tool(32899, "Drawing", "Text", kCodeText),
        Tool(32901, "Drawing", "Outlined Rectangle", kCodeRectangle),
        Tool(32907, "Drawing", "Solid Rectangle", kCodeRectangleSolid),
        Tool(32900, "Drawing", "Outlined Circle", kCodeCircle),
        Tool(32906, "Drawing", "Solid Circle", kCodeCircleSolid),
        Tool(32905, "Drawing", "Outlined Polygon 6 sides", kCodeHexagon),
        Tool(32910, "Drawing", "Solid 6 Sided Polygon", kCodeHexagonSolid),
        Tool(32902, "Drawing", "Outlined Triangle", kCodeTriangle),
        Tool(32908, "Drawing", "Solid Triangle", kCodeTriangleSolid),
        Tool(32904, "Drawing", "Outlined Star Shape", kCodeStar),
        Tool(32909, "Drawing", "Solid Star Shape", kCodeStarSolid),
        Tool(32915, "Image", "Crop", kCodeCrop),
        Op(32928, kRotate, "Flip Vertical", IMAGEOP_FLIP_VERTICAL, true),
        Op(32929, kRotate, "Flip Horizontal", IMAGEOP_FLIP_HORIZONTAL, true),
        Op(32927, kRotate, "Arbitrary Rotate", IMAGEOP_ROTATE_ARBITRARY, true),
        Op(32924, kRotate, "180 Degree", IMAGEOP_ROTATE_180, true),
        Op(32926, kRotate, "90 Degree  (CCW)", IMAGEOP_ROTATE_90_CCW, true),
        Op(32925, kRotate, "90 Degree (CW)", IMAGEOP_ROTATE_90_CW, true),
        Op(32914, "Image", "Skew", IMAGEOP_SKEW, true),
        Op(32916, "Image", "Trim", IMAGEOP_TRIM, true),
        Op(32912, "Image", "Image Size", IMAGEOP_RESIZE, true),
        Op(33123, "Image", "Sharpen", IMAGEOP_SHARPEN),
        Op(33034, "Image", "Solarize", IMAGEOP_SOLARIZE),
        Op(32921, "Image", "Invert", IMAGEOP_INVERT),
        Op(32923, "Image", "Black and White", IMAGEOP_BLACK_WHITE),
        Op(32922, "Image", "Grayscale", IMAGEOP_GRAYSCALE),
        Op(32918, kAdjust, "Brightness", IMAGEOP_BRIGHTNESS),
        Op(32917, kAdjust, "Saturation", IMAGEOP_SATURATION),
        Op(33120, kAdjust, "Contrast", IMAGEOP_CONTRAST),
        Op(33121, "Image", "Noise", IMAGEOP_NOISE),
        Op(33122, "Image", "Diffusion", IMAGEOP_DIFFUSION),
        Op(32957, kDislocation, "Wave", IMAGEOP_WAVE),
        Op(32955, kDislocation, "Sphere", IMAGEOP_SPHERE),
        Op(33041, kDislocation, "BackWrap", IMAGEOP_BACKWARP),
        Op(32954, kDislocation, "Swirl", IMAGEOP_SWIRL),
        Op(33040, kDislocation, "Moire", IMAGEOP_MOIRE),
        Op(32951, kEdges, "Homogen", IMAGEOP_EDGE_HOMOGEN),
        Op(32952, kEdges, "Matrix Convolution", IMAGEOP_EDGE_MATRIX),
        Op(32944, kManipulation, "Pixellate", IMAGEOP_PIXELATE),
        Op(32943, kManipulation, "Dithering", IMAGEOP_DITHER),
        Op(32945, kManipulation, "Stripping", IMAGEOP_STRIPPING),
        Op(32948, kManipulation, "Emboss", IMAGEOP_EMBOSS),
        Op(32941, kManipulation, "Sharp", IMAGEOP_SHARPEN),
        Op(32940, kManipulation, "Blur", IMAGEOP_BLUR),
    };
    return table;
}

const ViewCommand* FindViewCommand(int id) {
    for (const ViewCommand& command : ViewCommands())
        if (command.id == id) return &command;
    return nullptr;
}

CommandState EvaluateCommand(const ViewCommand& command, bool patternMode, const ToolFlags& imageTools,
                             const ToolFlags& patternTools) {
    const auto code = static_cast<size_t>(command.code);
    switch (command.rule) {
    case Rule::tool: return {true, !patternMode, imageTools[code] ? 1 : 0};
    case Rule::selection:
        if (patternMode) return {true, false, patternTools[code] ? 1 : 0};
        return {false, true, imageTools[code] ? 1 : 0};
    case Rule::image: break;
    }
    return {true, !patternMode, -1};
}

}  // namespace viewcmd
