#pragma once
// The private messages with which the side panels, toolbars and dialogs talk
// to the active view. They are calls, made synchronously, with the payloads
// of the window messages they stand for: wParam and lParam carry numbers or
// the addresses of the values named by each message.

#include <cstdint>

constexpr unsigned kWmUser = 0x0400;
constexpr unsigned WM_SET_DRAWING_TOOL = kWmUser + 273;
constexpr unsigned WM_APPLY_IMAGE_OPERATION = kWmUser + 274;
constexpr unsigned WM_SET_DRAWING_COLORS = kWmUser + 275;
constexpr unsigned WM_SET_TEXT_TOOL = kWmUser + 276;
constexpr unsigned WM_SET_PATTERN_MODE = kWmUser + 277;
constexpr unsigned WM_APPLY_TOOLING_SETTINGS = kWmUser + 278;
constexpr unsigned WM_GRID_ITEM_SELECTED = kWmUser + 279;
constexpr unsigned WM_TOOL_ROW_SELECTED = kWmUser + 280;

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// A window that answers the private messages; a message it does not handle
// answers 0.
class PanelMessageTarget {
public:
    virtual ~PanelMessageTarget() = default;
    virtual LRESULT SendPanelMessage(unsigned message, WPARAM wParam, LPARAM lParam) = 0;
};
