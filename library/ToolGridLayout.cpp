/*
 * Keeps the grid's fixed knowledge in tables and small rules. A shape number yields a list of
 * columns, and a column then finds its title, width and sort key in one shared table. The row
 * lookup holds nothing between calls: it walks the library afresh, so it follows additions,
 * removals and sorting without upkeep.
 */
#include "ToolGridLayout.h"

#include <map>

#include "datafiles/ToolLibrary.h"
#include "records/ToolDatabase.h"

namespace {

using C = ToolColumn;

struct ColumnInfo {
    ToolColumn column;
    const char* title;
    int width;  // pixels
    const char* sortKey;
};

// Info indexes this table by the enum's numeric value, so the entries must stand in the order of
// ToolColumn; one out of place would give columns the wrong title, width and sort key.
const ColumnInfo kColumns[] = {
    {C::name, "Tool Name", 200, "NONE"},      {C::diameter, "D", 55, "Radius"},
    {C::width, "W", 55, "Width"},             {C::height, "H", 55, "Height"},
    {C::offset, "O", 55, "Offset"},           {C::angle, "A", 55, "Angle"},
    {C::clusterCenter, "CC", 55, "CC"},       {C::diameterMax, "Dia. Max", 60, "DiameterMax"},
    {C::color, "Color", 50, "NONE"},          {C::station, "Station", 50, "ToolStation"},
    {C::unit, "Unit", 60, "NONE"},
};

const ColumnInfo& Info(ToolColumn column) { return kColumns[static_cast<int>(column)]; }

std::vector<ToolColumn> WithFrame(std::vector<ToolColumn> dimensions) {
    std::vector<ToolColumn> columns{C::name};
    columns.insert(columns.end(), dimensions.begin(), dimensions.end());
    columns.insert(columns.end(), {C::color, C::station, C::unit});
    return columns;
}

}  // namespace

const std::vector<ToolColumn>& ToolGridColumns(int32_t shape) {
    // Built at the first call and never changed, so the returned reference stays valid;
    // ToolShapeModel keeps such a reference rather than a copy.
    static const std::map<int32_t, std::vector<ToolColumn>> layouts = [] {
        std::map<int32_t, std::vector<ToolColumn>> m;
        m[1] = WithFrame({C::diameter});
        m[2] = m[6] = WithFrame({C::width, C::angle});
        m[3] = m[4] = m[5] = WithFrame({C::width, C::height, C::angle});
        m[7] = m[8] = m[9] = WithFrame({C::diameter, C::angle});
        for (int32_t s = 10; s <= 14; ++s) m[s] = WithFrame({C::diameter, C::width, C::height, C::angle, C::clusterCenter});
        m[15] = m[16] = WithFrame({C::diameter, C::width, C::height, C::offset, C::angle, C::clusterCenter});
        m[17] = WithFrame({C::diameter, C::width, C::angle, C::clusterCenter});
        m[18] = WithFrame({C::diameter, C::height, C::angle, C::clusterCenter});
        m[19] = WithFrame({C::angle, C::clusterCenter, C::diameterMax});
        return m;
    }();
    static const std::vector<ToolColumn> none;
    const auto it = layouts.find(shape);
    return it == layouts.end() ? none : it->second;
}

const char* ToolColumnTitle(ToolColumn column) { return Info(column).title; }

int ToolColumnWidth(ToolColumn column) { return Info(column).width; }

std::string ToolSortKey(ToolColumn column) { return Info(column).sortKey; }

bool SortsByTitle(ToolColumn column) { return column != C::name && column != C::color && column != C::unit; }

bool RightHeaderSelects(int32_t shape, bool addedRow) {
    if (addedRow) return shape >= 1 && shape <= 18;
    return shape == 1 || shape == 2 || shape == 7 || shape == 10 || shape == 11;
}

bool GroupsStationDigits(int32_t shape) { return shape == 7 || shape == 8; }

CToolDatabase* ToolAtRow(const ToolLibrary& library, int32_t shape, int row) {
    if (row < 0) return nullptr;
    // Starts at -1 so that the first match counts as row 0. With shapes 1, 7, 1 in the library,
    // row 1 of shape 1 is the third tool: the 7 fails the type test before the count moves.
    int count = -1;
    for (auto pos = library.GetToolHeadPosition(); pos;) {
        CToolDatabase* tool = library.GetNextTool(pos);
        if (tool->GetToolType() == shape && ++count == row) return tool;
    }
    return nullptr;
}

// From the reset state, clicks on columns 3, 3 and 4 give the directions 1, 0 and 1.
void ToolSortState::Click(int column, const std::string& key) {
    m_nSortColumn = column;
    if (m_nLastSortColumn == column) {
        m_bSortDirection = m_bSortDirection == 1 ? 0 : 1;
    } else {
        m_nLastSortColumn = column;
        m_bSortDirection = 1;
    }
    m_strSortKey = key;
}
