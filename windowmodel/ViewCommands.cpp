/*
 * Keeps one constant table that ties each command number to its menu place, caption, code and
 * enabling rule, and answers two questions from it. A lookup by number yields a row, and the state
 * calculation turns that row, the current mode and the tool flags of both modes into what the menu
 * shows. Small builders fill in the rule for each kind of row, so the table spells out just what
 * differs. The table is never changed after it is built, so rows can be handed out by address and
 * kept while the program runs.
 */
#include "ViewCommands.h"

#include "ResourceTables.h"
#include "history/ImageOperations.h"
#include "history/TaldorElement.h"

namespace viewcmd {

namespace {

// The code of a tool row later indexes ToolFlags, so it must lie within 0 to 20. The popup is a
// parameter because Crop is a tool too, yet sits under "Image" and not "Drawing".
ViewCommand Tool(int id, const char* popup, const char* caption, int code) {
    return {id, popup, caption, code, Rule::tool, false};
}
ViewCommand Selection(int id, const char* caption, int code) {
    return {id, "&Edit", caption, code, Rule::selection, false};
}
// Here the code numbers an image operation and is no index into the tool flags; Rule::image keeps
// the two apart. The flag is passed as true for flips, rotations, skew, trim and resize, and stays
// false for operations that only alter pixels in place.
ViewCommand Op(int id, const char* popup, const char* caption, int code, bool dropsSelection = false) {
    return {id, popup, caption, code, Rule::image, dropsSelection};
}

constexpr const char* kRotate = "Image>Rotate Image";
constexpr const char* kAdjust = "Image>Adjust";
constexpr const char* kDislocation = "Filter>Pixel Dislocation";
constexpr const char* kManipulation = "Filter>Pixel Manipulation";
// Repeats the text of kManipulation as its parent path, so renaming that popup means changing both
// constants.
constexpr const char* kEdges = "Filter>Pixel Manipulation>Edge Detection";

}  // namespace

// The table is built on the first call, which makes it usable from other static initialisers
// whatever their order.
const std::vector<ViewCommand>& ViewCommands() {
    using namespace overlay;
    // Codes are not unique: "Sharpen" under Image and "Sharp" under Filter both run
    // IMAGEOP_SHARPEN. Only the command number can identify a row. Captions and paths are string
    // literals, so the stored pointers stay valid.
    static const std::vector<ViewCommand> table = {
        Selection(res::ID_RECTANGLE_SELECTION, "Rectangle Selection", kCodeRectSelection),
        Selection(res::ID_CIRCLE_SELECTION, "Circle Selection", kCodeCircleSelection),
        Tool(res::ID_DRAW_LINE, "Drawing", "Line", kCodeLine),
        Tool(res::ID_DRAW_ARC, "Drawing", "Arc", kCodeArc),
        Tool(res::ID_DRAW_ROTATABLE_RECTANGLE, "Drawing", "Outlined Rotatable Rectangle", kCodeRotateRect),
        Tool(res::ID_DRAW_ROTATABLE_RECTANGLE_SOLID, "Drawing", "Solid Rotatable Rectangle", kCodeRotateRectSolid),
        Tool(res::ID_DRAW_TEXT, "Drawing", "Text", kCodeText),
        Tool(res::ID_DRAW_RECTANGLE, "Drawing", "Outlined Rectangle", kCodeRectangle),
        Tool(res::ID_DRAW_RECTANGLE_SOLID, "Drawing", "Solid Rectangle", kCodeRectangleSolid),
        Tool(res::ID_DRAW_CIRCLE, "Drawing", "Outlined Circle", kCodeCircle),
        Tool(res::ID_DRAW_CIRCLE_SOLID, "Drawing", "Solid Circle", kCodeCircleSolid),
        Tool(res::ID_DRAW_HEXAGON, "Drawing", "Outlined Polygon 6 sides", kCodeHexagon),
        Tool(res::ID_DRAW_HEXAGON_SOLID, "Drawing", "Solid 6 Sided Polygon", kCodeHexagonSolid),
        Tool(res::ID_DRAW_TRIANGLE, "Drawing", "Outlined Triangle", kCodeTriangle),
        Tool(res::ID_DRAW_TRIANGLE_SOLID, "Drawing", "Solid Triangle", kCodeTriangleSolid),
        Tool(res::ID_DRAW_STAR, "Drawing", "Outlined Star Shape", kCodeStar),
        Tool(res::ID_DRAW_STAR_SOLID, "Drawing", "Solid Star Shape", kCodeStarSolid),
        Tool(res::ID_IMAGE_CROP, "Image", "Crop", kCodeCrop),
        Op(res::ID_IMAGE_FLIP_VERTICAL, kRotate, "Flip Vertical", IMAGEOP_FLIP_VERTICAL, true),
        Op(res::ID_IMAGE_FLIP_HORIZONTAL, kRotate, "Flip Horizontal", IMAGEOP_FLIP_HORIZONTAL, true),
        Op(res::ID_IMAGE_ROTATE_ARBITRARY, kRotate, "Arbitrary Rotate", IMAGEOP_ROTATE_ARBITRARY, true),
        Op(res::ID_IMAGE_ROTATE_180, kRotate, "180 Degree", IMAGEOP_ROTATE_180, true),
        Op(res::ID_IMAGE_ROTATE_90_CCW, kRotate, "90 Degree  (CCW)", IMAGEOP_ROTATE_90_CCW, true),
        Op(res::ID_IMAGE_ROTATE_90_CW, kRotate, "90 Degree (CW)", IMAGEOP_ROTATE_90_CW, true),
        Op(res::ID_IMAGE_SKEW, "Image", "Skew", IMAGEOP_SKEW, true),
        Op(res::ID_IMAGE_TRIM, "Image", "Trim", IMAGEOP_TRIM, true),
        Op(res::ID_IMAGE_SIZE, "Image", "Image Size", IMAGEOP_RESIZE, true),
        Op(res::ID_IMAGE_SHARPEN, "Image", "Sharpen", IMAGEOP_SHARPEN),
        Op(res::ID_IMAGE_SOLARIZE, "Image", "Solarize", IMAGEOP_SOLARIZE),
        Op(res::ID_IMAGE_INVERT, "Image", "Invert", IMAGEOP_INVERT),
        Op(res::ID_IMAGE_BLACK_WHITE, "Image", "Black and White", IMAGEOP_BLACK_WHITE),
        Op(res::ID_IMAGE_GRAYSCALE, "Image", "Grayscale", IMAGEOP_GRAYSCALE),
        Op(res::ID_IMAGE_BRIGHTNESS, kAdjust, "Brightness", IMAGEOP_BRIGHTNESS),
        Op(res::ID_IMAGE_SATURATION, kAdjust, "Saturation", IMAGEOP_SATURATION),
        Op(res::ID_IMAGE_CONTRAST, kAdjust, "Contrast", IMAGEOP_CONTRAST),
        Op(res::ID_IMAGE_NOISE, "Image", "Noise", IMAGEOP_NOISE),
        Op(res::ID_IMAGE_DIFFUSION, "Image", "Diffusion", IMAGEOP_DIFFUSION),
        Op(res::ID_FILTER_WAVE, kDislocation, "Wave", IMAGEOP_WAVE),
        Op(res::ID_FILTER_SPHERE, kDislocation, "Sphere", IMAGEOP_SPHERE),
        Op(res::ID_FILTER_BACKWARP, kDislocation, "BackWrap", IMAGEOP_BACKWARP),
        Op(res::ID_FILTER_SWIRL, kDislocation, "Swirl", IMAGEOP_SWIRL),
        Op(res::ID_FILTER_MOIRE, kDislocation, "Moire", IMAGEOP_MOIRE),
        Op(res::ID_FILTER_EDGE_HOMOGEN, kEdges, "Homogen", IMAGEOP_EDGE_HOMOGEN),
        Op(res::ID_FILTER_EDGE_MATRIX, kEdges, "Matrix Convolution", IMAGEOP_EDGE_MATRIX),
        Op(res::ID_FILTER_PIXELATE, kManipulation, "Pixellate", IMAGEOP_PIXELATE),
        Op(res::ID_FILTER_DITHER, kManipulation, "Dithering", IMAGEOP_DITHER),
        Op(res::ID_FILTER_STRIPPING, kManipulation, "Stripping", IMAGEOP_STRIPPING),
        Op(res::ID_FILTER_EMBOSS, kManipulation, "Emboss", IMAGEOP_EMBOSS),
        Op(res::ID_FILTER_SHARP, kManipulation, "Sharp", IMAGEOP_SHARPEN),
        Op(res::ID_FILTER_BLUR, kManipulation, "Blur", IMAGEOP_BLUR),
    };
    return table;
}

// The first match wins, so a number entered twice would hide its later row.
const ViewCommand* FindViewCommand(int id) {
    for (const ViewCommand& command : ViewCommands())
        if (command.id == id) return &command;
    return nullptr;
}

CommandState EvaluateCommand(const ViewCommand& command, bool patternMode, const ToolFlags& imageTools,
                             const ToolFlags& patternTools) {
    // Array indexing is unchecked, so this value is used as an index only in the tool and
    // selection cases, never for an image operation.
    const auto code = static_cast<size_t>(command.code);
    switch (command.rule) {
    case Rule::tool: return {true, !patternMode, imageTools[code] ? 1 : 0};
    case Rule::selection:
        // Pattern mode greys the entry but still marks it when the pattern's own tool is that
        // selection, so the check comes from patternTools.
        if (patternMode) return {true, false, patternTools[code] ? 1 : 0};
        // With setsEnabled false the second value has no effect; the entry keeps its default state
        // and only its check mark is set.
        return {false, true, imageTools[code] ? 1 : 0};
    case Rule::image: break;
    }
    // Image operations have no lasting state to mark, hence -1 in place of 0, which would actively
    // clear the check.
    return {true, !patternMode, -1};
}

}  // namespace viewcmd
