#pragma once
// The view's menu commands that choose a drawing or selection tool or run an
// image operation, as one table: command number, where the entry sits in the
// document's menu, its caption, the tool or operation code and how the
// command is enabled. The menus, the view's handlers and its update handlers
// all read it.

#include <array>
#include <cstdint>
#include <vector>

namespace viewcmd {

enum class Rule {
    tool,       // enabled in image mode only; checked while its tool is the image mode's
    selection,  // as tool in image mode; in pattern mode disabled, checked by the pattern mode's tool
    image,      // an image operation: enabled in image mode only, never checked
};

struct ViewCommand {
    int id;
    // The popup path in the document's menu, levels separated by '>'.
    const char* popup;
    const char* caption;
    int code;  // tool code (Rule tool, selection) or image operation code (Rule image)
    Rule rule;
    // The geometric operations drop the active selection before they run:
    // they act on the whole image.
    bool dropsSelection;
};

const std::vector<ViewCommand>& ViewCommands();
// Null for a number that is no tool or image command.
const ViewCommand* FindViewCommand(int id);

using ToolFlags = std::array<uint8_t, 21>;

// What the update handler shows: enabled, or left at its default (enabled,
// since the view handles the command); check -1 leaves the check mark alone.
struct CommandState {
    bool setsEnabled;
    bool enabled;
    int check;
};
CommandState EvaluateCommand(const ViewCommand& command, bool patternMode, const ToolFlags& imageTools,
                             const ToolFlags& patternTools);

}  // namespace viewcmd
