#pragma once
// The text tool's commands of the text toolbar's drop-down menus, as data:
// each fixed choice and the (kind, value) of WM_SET_TEXT_TOOL that the
// document sends for it to the active view. The two custom choices ask for
// their value first. All of them, and the toolbar's seven controls, are
// available only while the document shows its image. And what the toolbar
// shows of a document's text settings.

#include <cstdint>
#include <string>
#include <vector>

namespace text_tool {

// Kinds of WM_SET_TEXT_TOOL that the commands send.
constexpr int kSize = 1;   // pixels
constexpr int kStyle = 2;  // 0 regular, 1 bold, 2 italic, 3 bold italic, 4 underline, 8 strike-out
constexpr int kAlign = 6;  // 1 left, 2 centre, 3 right
constexpr int kAngle = 7;  // whole degrees

struct FixedCommand {
    int id;
    int kind;
    int value;
};
// In menu order: sizes, styles, alignments, angles.
const std::vector<FixedCommand>& FixedCommands();

// The toolbar's own controls (text, font, size, style, colour, alignment,
// angle): their commands do nothing, the controls work through the frame.
const std::vector<int>& ControlCommands();

// Every command that is enabled only in image mode: the fixed ones, the two
// custom ones ("Custom pixel", "Custom Angle") and the seven controls.
std::vector<int> ImageModeCommands();

// The text toolbar's seven controls as values: the font combo's entry, the
// text edit, the colour button and the faces of the size, style, angle and
// alignment buttons.
struct ToolbarState {
    std::string font;       // the document's font, shown when the font list holds it
    std::string drawnFont;  // the face that draws the text in its place, shown when the list lacks it
    std::string text;
    uint32_t color = 0;  // 0x00BBGGRR
    int style = 0;       // as kStyle
    int lineWidth = 0;   // pixels
    int angle = 0;       // whole degrees
    int alignment = 0;   // as kAlign
};

}  // namespace text_tool
