/*
 * Creates tools with their starting sizes. MakeNewTool picks a table row by shape type and then
 * its millimetre or inch half, while MakeCustomTool uses fixed sizes and leaves the outline to be
 * read afterwards. Both pass ownership to the caller, and neither adds the tool to a library.
 */
#include "NewToolDefaults.h"

#include "records/ToolDatabase.h"

namespace {

struct Sizes {
    float radius, width, height, offset, clusterCenter;
};

struct Defaults {
    Sizes mm;
    Sizes inch;
};

// Shapes 1..9, then one row for every cluster type 10..18.
const Defaults kDefaults[] = {
    {{10, 1, 1, 1, 0.75f}, {0.25f, 1, 1, 1, 0.1f}},    // round
    {{1, 10, 1, 1, 0.75f}, {1, 0.25f, 1, 1, 0.25f}},   // square
    {{1, 10, 20, 1, 0.75f}, {1, 0.25f, 0.5f, 1, 0.1f}},  // rectangle
    {{1, 15, 5, 1, 0.75f}, {1, 1, 0.1f, 1, 0.1f}},     // obround horizontal
    {{1, 5, 15, 1, 0.75f}, {1, 0.1f, 1, 1, 0.1f}},     // obround vertical
    {{1, 10, 1, 1, 0.75f}, {1, 0.25f, 1, 1, 0.1f}},    // diamond
    {{10, 1, 1, 1, 0.75f}, {0.25f, 1, 1, 1, 0.1f}},    // triangle
    {{10, 1, 1, 1, 0.75f}, {0.25f, 1, 1, 1, 0.1f}},    // hexagon
    {{10, 1, 1, 1, 0.75f}, {0.25f, 1, 1, 1, 0.1f}},    // octagon
    {{3, 10, 10, 1, 0.75f}, {0.1f, 1, 1, 0.1f, 0.1f}},  // clusters
};

}  // namespace

std::unique_ptr<CToolDatabase> MakeNewTool(int32_t toolType, int32_t systemUnit, const std::string& name) {
    // Keeps the table index below in bounds; the custom type also ends here with null.
    if (toolType < CToolDatabase::toolRound || toolType > CToolDatabase::toolClusterVer4x1) return nullptr;
    // Type 1 takes row 0 and type 9 row 8; types 10 to 18 share row 9.
    const Defaults& d = kDefaults[toolType <= CToolDatabase::toolOctagon ? toolType - 1 : 9];
    const bool metric = systemUnit == 1;
    const Sizes& s = metric ? d.mm : d.inch;
    // The station starts at the type times 100, so type 12 gets 1200, and every new tool of one
    // type starts with the same station.
    return std::make_unique<CToolDatabase>(toolType, toolType * 100, name, 0u, s.radius, s.width, s.height,
                                           s.offset, 0.0f, s.clusterCenter, metric ? 1 : 0);
}

std::unique_ptr<CToolDatabase> MakeCustomTool(const std::string& name, float clusterCenterRadius) {
    return std::make_unique<CToolDatabase>(CToolDatabase::toolCustom, 1901, name, 0xC8C8C8u, 6.0f, 1.0f, 1.0f, 0.0,
                                           0.0f, clusterCenterRadius, 1);
}
