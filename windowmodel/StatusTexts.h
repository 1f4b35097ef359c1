#pragma once
// Texts of the status-bar panes and the faces of the text toolbar's
// drop-down buttons, computed without any window.

#include <string>

namespace status_text {

std::string FileType(const std::string& type);
// imageFlag 1: the image size in pixels; otherwise the sheet size in
// millimetres (unit 1) or inches (any other unit).
std::string ImageSize(int width, int height, int imageFlag, int unit);
std::string CursorPos(int x, int y);
// The zoom factor as a whole percentage, truncated.
std::string Zoom(float zoom);

}  // namespace status_text

namespace text_faces {

// The drop-down item that each setting puts on its button's face: its fixed
// choice, else the custom one (a style or alignment of no choice shows
// strike-out or right).
int FontStyle(int style);
int LineWidth(int pixels);
int TextAngle(int degrees);
int TextAlign(int alignment);

}  // namespace text_faces
