// The automatic tools of laser tooling mode: one basic shape in evenly spaced
// sizes, made from the template's laser tool settings.

#include <cmath>
#include <string>
#include <vector>

#include "TaldorPerf.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"

namespace {

// The laser tooling dialog offers 2 to 250 tools; a template file may hold
// any count. Beyond this many the tools would exhaust memory.
constexpr int32_t kMaxAutoToolCount = 10000;

enum class SizedBy { radius, width, widthAndHeight };

struct AutoToolShape {
    int32_t toolType;
    const char* namePrefix;  // the size follows with three decimals
    SizedBy sizedBy;
};

// Laser shapes 1 to 8 in order; any other shape value takes the octagon.
constexpr AutoToolShape kShapes[] = {
    {CToolDatabase::toolRound, "AUTO-ROUND Dia:", SizedBy::radius},
    {CToolDatabase::toolSquare, "AUTO-SQUARE W:", SizedBy::width},
    {CToolDatabase::toolRectangle, "AUTO-RECT W:", SizedBy::widthAndHeight},
    {CToolDatabase::toolObroundHorizontal, "AUTO-OBH W:", SizedBy::widthAndHeight},
    {CToolDatabase::toolObroundVertical, "AUTO-OBV W:", SizedBy::widthAndHeight},
    {CToolDatabase::toolDiamond, "AUTO-DIAMOND W:", SizedBy::width},
    {CToolDatabase::toolTriangle, "AUTO-TRIANGLE Dia:", SizedBy::radius},
    {CToolDatabase::toolHexagon, "AUTO-HEXAGON Dia:", SizedBy::radius},
    {CToolDatabase::toolOctagon, "AUTO-OCTAGON Dia:", SizedBy::radius},
};

const AutoToolShape& ShapeOf(int32_t laserShape) {
    const bool listed = laserShape >= 1 && laserShape <= 8;
    return kShapes[listed ? laserShape - 1 : 8];
}

// `count` sizes from `smallest` to `largest`. The step is formed in double
// and kept as a float, and so is every size. A single tool has no step: it
// takes the smallest size.
std::vector<float> SpacedSizes(float smallest, float largest, int32_t count) {
    const double difference = static_cast<double>(largest) - static_cast<double>(smallest);
    const float step = count > 1 ? static_cast<float>(difference / static_cast<double>(count - 1)) : 0.0f;
    std::vector<float> sizes;
    for (int32_t i = 0; i < count; ++i) sizes.push_back(smallest + static_cast<float>(i) * step);
    return sizes;
}

bool AllUsable(const std::vector<float>& sizes) {
    for (float size : sizes)
        if (!std::isfinite(size) || size <= 0.0f) return false;
    return true;
}

// Refuses a size range that would give a tool of size 0, a negative size or no number.
bool CheckSizes(const std::vector<float>& sizes, const char* dimension, float smallest, float largest) {
    if (AllUsable(sizes)) return true;
    ShowMessage(std::string("The automatic laser tools need a ") + dimension + " above 0; the template gives " +
                    FormatFixed(smallest, 3) + " to " + FormatFixed(largest, 3) +
                    ".\nNo automatic tools are made.",
                MsgButtons::ok, MsgIcon::warning);
    return false;
}

bool CheckCount(int32_t count) {
    if (count <= kMaxAutoToolCount) return true;
    ShowMessage("The number of automatic laser tools cannot exceed " + std::to_string(kMaxAutoToolCount) +
                    "; the template gives " + std::to_string(count) + ".\nNo automatic tools are made.",
                MsgButtons::ok, MsgIcon::warning);
    return false;
}

}  // namespace

void CTaldorPerf::CreateAutoTools() {
    DeleteSelectedTools();
    const CTemplateDatabase& t = m_template;
    const int32_t count = t.m_nLaserToolCount;
    // A count of 0 or less asks for no tools: the selection stays empty without a word.
    if (count <= 0 || !CheckCount(count)) return;

    const AutoToolShape& shape = ShapeOf(t.m_nLaserToolShape);
    // Sizes the shape does not vary stay at 1, as in a new tool.
    std::vector<float> radii(count, 1.0f), widths(count, 1.0f), heights(count, 1.0f);
    if (shape.sizedBy == SizedBy::radius) {
        radii = SpacedSizes(t.m_fLaserMinRadius, t.m_fLaserMaxRadius, count);
        if (!CheckSizes(radii, "radius", t.m_fLaserMinRadius, t.m_fLaserMaxRadius)) return;
    } else {
        widths = SpacedSizes(t.m_fLaserMinWidth, t.m_fLaserMaxWidth, count);
        if (!CheckSizes(widths, "width", t.m_fLaserMinWidth, t.m_fLaserMaxWidth)) return;
    }
    if (shape.sizedBy == SizedBy::widthAndHeight) {
        heights = SpacedSizes(t.m_fLaserMinHeight, t.m_fLaserMaxHeight, count);
        if (!CheckSizes(heights, "height", t.m_fLaserMinHeight, t.m_fLaserMaxHeight)) return;
    }

    const double offset = shape.sizedBy == SizedBy::widthAndHeight ? 1.0 : 0.0;
    const int32_t station = 111 * shape.toolType;
    for (int32_t i = 0; i < count; ++i) {
        std::string name = shape.namePrefix;
        switch (shape.sizedBy) {
        case SizedBy::radius: name += FormatFixed(2.0 * radii[i], 3); break;
        case SizedBy::width: name += FormatFixed(widths[i], 3); break;
        case SizedBy::widthAndHeight:
            name += FormatFixed(widths[i], 3) + " H:" + FormatFixed(heights[i], 3);
            break;
        }
        // Black, metric, the lengths in the template's unit as they stand.
        auto tool = std::make_unique<CToolDatabase>(shape.toolType, station, name, 0u, radii[i], widths[i],
                                                    heights[i], offset, t.m_fLaserToolAngle, 0.75f, 1);
        tool->SetColorIndex(7);
        tool->ComputeDiameterMax();
        tool->BuildPolygons();
        AddSelectedTool(std::move(tool));
    }
}
