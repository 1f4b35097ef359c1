#pragma once
// The buttons of the four navigator pages of the group "Imaging" as data:
// control number, caption, place on the page (dialog units), tooltip and the
// code the button sends to the active view (a tool code from "Drawing Tool",
// an image operation code from the other three pages).

#include <string>
#include <vector>

struct PageButton {
    int id;
    const char* caption;  // empty for the drawing page's icon buttons
    int x, y;             // dialog units from the page's top-left corner
    const char* tooltip;
    int code;
};

const std::vector<PageButton>& DrawingToolButtons();
const std::vector<PageButton>& ImageAdjustmentButtons();
const std::vector<PageButton>& PixelManipulationButtons();
const std::vector<PageButton>& PixelDislocationButtons();

// The pen sizes of the drawing page's list, in its order.
const std::vector<std::string>& PenSizeItems();
// The pen size of an entry: its leading decimal digits, 0 when there are none.
int PenSizeOf(const std::string& text);
