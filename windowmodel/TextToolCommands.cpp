/*
 * Keeps the text tool's menu choices in one table that the other code reads. Each row ties a
 * command to the kind and value it stands for, and text_faces searches the same rows backwards to
 * find the button face for a setting. The image-mode list is built from this table too, so a new
 * row is covered there without further change.
 */
#include "windowmodel/TextToolCommands.h"

#include "windowmodel/ResourceTables.h"

namespace text_tool {

const std::vector<FixedCommand>& FixedCommands() {
    // A pair of kind and value may stand here only once, as FaceOf takes the first match. The kind
    // is needed because values repeat: 2 is italic under kStyle but centre under kAlign.
    static const std::vector<FixedCommand> commands = {
        {res::ID_TEXTSIZE_6, kSize, 6}, {res::ID_TEXTSIZE_8, kSize, 8}, {res::ID_TEXTSIZE_10, kSize, 10},
        {res::ID_TEXTSIZE_11, kSize, 11}, {res::ID_TEXTSIZE_12, kSize, 12}, {res::ID_TEXTSIZE_13, kSize, 13},
        {res::ID_TEXTSIZE_14, kSize, 14}, {res::ID_TEXTSIZE_15, kSize, 15}, {res::ID_TEXTSIZE_16, kSize, 16},
        {res::ID_TEXTSIZE_17, kSize, 17}, {res::ID_TEXTSIZE_18, kSize, 18}, {res::ID_TEXTSIZE_19, kSize, 19},
        {res::ID_TEXTSIZE_20, kSize, 20}, {res::ID_TEXTSIZE_22, kSize, 22}, {res::ID_TEXTSIZE_24, kSize, 24},
        {res::ID_FONTSTYLE_REGULAR, kStyle, 0}, {res::ID_FONTSTYLE_BOLD, kStyle, 1},
        {res::ID_FONTSTYLE_ITALIC, kStyle, 2}, {res::ID_FONTSTYLE_BOLDITALIC, kStyle, 3},
        {res::ID_FONTSTYLE_UNDERLINE, kStyle, 4}, {res::ID_FONTSTYLE_STRIKEOUT, kStyle, 8},
        {res::ID_ALIGN_LEFT, kAlign, 1}, {res::ID_ALIGN_CENTER, kAlign, 2}, {res::ID_ALIGN_RIGHT, kAlign, 3},
        {res::ID_TEXTANGLE_0, kAngle, 0}, {res::ID_TEXTANGLE_45, kAngle, 45}, {res::ID_TEXTANGLE_90, kAngle, 90},
        {res::ID_TEXTANGLE_180, kAngle, 180}, {res::ID_TEXTANGLE_270, kAngle, 270},
        {res::ID_TEXTANGLE_360, kAngle, 360},
    };
    return commands;
}

const std::vector<int>& ControlCommands() {
    static const std::vector<int> commands = {res::ID_TEXT_EDIT,  res::ID_FONT_COMBO, res::ID_FONT_STYLE,
                                              res::ID_TEXT_COLOR, res::ID_TEXT_SIZE,  res::ID_TEXT_ALIGN,
                                              res::ID_TEXT_ANGLE};
    return commands;
}

std::vector<int> ImageModeCommands() {
    std::vector<int> ids;
    for (const FixedCommand& c : FixedCommands()) ids.push_back(c.id);
    // The custom choices carry no fixed value and so have no row in the table; they are added by
    // hand. With 30 rows and seven controls the list comes to 39 numbers.
    ids.push_back(res::ID_TEXTSIZE_CUSTOM);
    ids.push_back(res::ID_TEXTANGLE_CUSTOM);
    for (int id : ControlCommands()) ids.push_back(id);
    return ids;
}

}  // namespace text_tool
