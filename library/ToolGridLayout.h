#pragma once
// The columns of the tool library editor's grid for each shape type 1..19,
// what a column shows and sorts by, which row stands for which tool, and the
// sort state of the column titles. No widget here: the grid model reads it.
//
// Row r of a shape's grid always shows the (r+1)-th tool of that shape in the
// library's order; tools of other shapes in between leave no gap.

#include <cstdint>
#include <string>
#include <vector>

class CToolDatabase;
class ToolLibrary;

// What a column of the grid holds. Lengths are shown as stored, in the tool's
// own unit; D is the diameter, twice the stored radius.
enum class ToolColumn { name, diameter, width, height, offset, angle, clusterCenter, diameterMax, color, station, unit };

// The columns of the shape's grid, left to right; empty for a type outside 1..19.
const std::vector<ToolColumn>& ToolGridColumns(int32_t shape);

// The column title ("Tool Name", "D", .. "Unit") and its width in pixels.
const char* ToolColumnTitle(ToolColumn column);
int ToolColumnWidth(ToolColumn column);

// The key the column's title sorts by ("Radius", "Width", .. "ToolStation");
// "NONE" for the titles that sort nothing (name, colour and unit).
std::string ToolSortKey(ToolColumn column);
// Titles of name, colour and unit only clear the selection.
bool SortsByTitle(ToolColumn column);

// Whether a click on a row's right-hand header selects the row (true) or
// clears the selection. Rows built when the grid opens select in the grids of
// shapes 1, 2, 7, 10 and 11; rows added afterwards select in the grids of
// shapes 1..18.
bool RightHeaderSelects(int32_t shape, bool addedRow);

// Stations of up to four digits show without a thousands separator, except in
// the triangle and hexagon grids, which keep the locale's grouping.
bool GroupsStationDigits(int32_t shape);

// The tool of grid row `row` (from 0) of the shape; null when the library
// holds fewer tools of the shape.
CToolDatabase* ToolAtRow(const ToolLibrary& library, int32_t shape, int row);

// The sort state of the column titles, reset each time the editor opens.
struct ToolSortState {
    int m_nSortColumn = 0;
    int m_nLastSortColumn = 0;
    uint8_t m_bSortDirection = 1;  // 1 ascending, 0 descending
    std::string m_strSortKey = "NONE";

    void Reset() { *this = ToolSortState(); }
    // A click on a sorting title of `column` with `key`: a second click on the
    // same column turns the direction, a click on another column starts
    // ascending.
    void Click(int column, const std::string& key);
};
