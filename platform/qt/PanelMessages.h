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
constexpr unsigned WM_GENERATE_PATTERN = kWmUser + 281;

// What WM_SET_DRAWING_COLORS points to: five 32-bit fields.
struct DrawingColors {
    uint32_t reserved = 0;           // not read
    int32_t alpha = 100;             // opacity of drawn elements, percent
    int32_t pixelSize = 5;           // pen size of the drawing tools
    uint32_t background = 0xFAFAFA;  // colours 0x00BBGGRR
    uint32_t foreground = 0;
};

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

// The window that knows the active view (the main window, which registers
// itself while it lives): the panels and bars send their messages through it.
class ActiveViewFinder {
public:
    virtual ~ActiveViewFinder() = default;
    virtual PanelMessageTarget* GetActivePanelTarget() const = 0;

    // The finder in use; nullptr when none is registered.
    static ActiveViewFinder* Get();
    // Registers `finder`; a finder that goes unregisters itself with nullptr.
    static void Register(ActiveViewFinder* finder);
};

// Sends a private message to the active view; 0 when there is none.
LRESULT SendToActivePanel(unsigned message, WPARAM wParam, LPARAM lParam);
