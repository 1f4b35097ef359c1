/*
 * Looks up a tool's report label by its shape number.
 */
#include "ToolDataPrint.h"

#include <array>

std::string CToolDataPrint::GetToolTypeName() const {
    // Indexed by shape number, so the order must stay.
    static constexpr std::array<const char*, 19> kNames = {
        "UNKNOWN",  "ROUND",   "SQUARE",  "RECTANGLE", "OBROUND-H",  "OBROUND-V",  "DIAMOND",
        "TRIANGLE", "HEXAGON", "OCTAGON", "2X2",       "3X3",        "4X4",        "HOR-2X3",
        "VER-2X3",  "STGHOR-2X3", "STGVER-2X3", "HOR-4X1", "VER-4X1"};
    // Negatives must be caught before the cast makes them huge indexes.
    if (m_nToolType < 0 || m_nToolType >= static_cast<int32_t>(kNames.size())) return "CUSTOM SHAPE";
    return kNames[static_cast<size_t>(m_nToolType)];
}
