#pragma once
// The sizes of a set of tools of one basic shape, as the group range and the
// laser tooling dialogs edit them: the shape, the number of tools and the
// smallest and largest tool. Lengths are in the document's unit; round,
// triangle, hexagon and octagon tools go by their diameter, twice the radius
// that the settings template keeps.

#include <cstdint>
#include <string>

class CTemplateDatabase;

struct ToolSizeRange {
    int32_t m_nToolShape = 1;  // basic shape 1..9
    int32_t m_nTotalTools = 2;
    float m_fMinDiameter = 0.0f;
    float m_fMaxDiameter = 0.0f;
    float m_fMinWidth = 0.0f;
    float m_fMaxWidth = 0.0f;
    float m_fMinHeight = 0.0f;
    float m_fMaxHeight = 0.0f;
};

// The ranges that the dialogs' data exchange enforces are the template's
// (records/ValueRules.h: kRangeToolCount, kRangeDiameter, kRangeMinWidth ..):
// the smallest width and the largest height go up to 10000, the other
// lengths to 1000.

// The cross check of the smallest against the largest tool, by the sizes of
// the shape; a shape outside 1..9 is checked by its widths. The message to
// show, empty when the range is usable. Only the shape's own sizes are looked at.
std::string CheckSizeRange(const ToolSizeRange& range);

// The group range and the laser tool range of a template, the radii doubled
// into diameters; storing halves them back.
ToolSizeRange GroupRangeOf(const CTemplateDatabase& t);
void StoreGroupRange(const ToolSizeRange& range, CTemplateDatabase& t);
ToolSizeRange LaserRangeOf(const CTemplateDatabase& t);
void StoreLaserRange(const ToolSizeRange& range, CTemplateDatabase& t);
