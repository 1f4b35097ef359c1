#include "GroupRange.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "BasicShapes.h"
#include "datafiles/ToolLibrary.h"
#include "platform/core/NumberText.h"
#include "pattern/TaldorPerf.h"
#include "records/ToolUnit.h"

namespace {

// A library tool and its copy in the document unit, which the range and the
// targets are measured on.
struct Candidate {
    const CToolDatabase* library;
    std::unique_ptr<CToolDatabase> converted;
};
using Candidates = std::vector<Candidate>;

float KeyOf(int32_t groupShape, const CToolDatabase& tool) {
    return GroupSizeKey(groupShape, tool.GetRadius(), tool.GetWidth(), tool.GetHeight());
}

bool InRange(const CTemplateDatabase& t, const CToolDatabase& tool) {
    const auto within = [](float value, float low, float high) { return low <= value && value <= high; };
    const BasicShape* shape = FindBasicShape(t.m_nGroupToolShape);
    switch (shape ? shape->sizes : ShapeSizes::widthsAndHeights) {
    case ShapeSizes::diameters: return within(tool.GetRadius(), t.m_fGroupMinRadius, t.m_fGroupMaxRadius);
    case ShapeSizes::widths: return within(tool.GetWidth(), t.m_fGroupMinWidth, t.m_fGroupMaxWidth);
    case ShapeSizes::widthsAndHeights: break;
    }
    return within(tool.GetWidth(), t.m_fGroupMinWidth, t.m_fGroupMaxWidth) &&
           within(tool.GetHeight(), t.m_fGroupMinHeight, t.m_fGroupMaxHeight);
}

bool IsSelected(const CTaldorPerf& perf, const std::string& name) {
    for (auto pos = perf.GetSelectedToolHeadPosition(); pos;)
        if (perf.GetNextSelectedTool(pos)->GetToolName() == name) return true;
    return false;
}

// The library's tools of the group shape, in library order, with their copies in the document unit.
Candidates ToolsOfShape(const ToolLibrary& library, int32_t groupShape, int32_t systemUnit) {
    Candidates tools;
    for (auto pos = library.GetToolHeadPosition(); pos;) {
        const CToolDatabase* tool = library.GetNextTool(pos);
        if (tool->GetToolType() != groupShape) continue;
        auto copy = std::make_unique<CToolDatabase>(*tool, false);
        ConvertToSystemUnit(*copy, systemUnit);
        copy->SetTaken(0);
        tools.push_back({tool, std::move(copy)});
    }
    return tools;
}

// The tools of the shape within the range of `t` whose names are not selected yet.
Candidates CollectCandidates(const CTaldorPerf& perf, const CTemplateDatabase& t, const ToolLibrary& library,
                             int32_t systemUnit) {
    Candidates candidates;
    for (Candidate& tool : ToolsOfShape(library, t.m_nGroupToolShape, systemUnit))
        if (!IsSelected(perf, tool.library->GetToolName()) && InRange(t, *tool.converted))
            candidates.push_back(std::move(tool));
    return candidates;
}

ShapeSizes SizesOf(int32_t groupShape) {
    const BasicShape* shape = FindBasicShape(groupShape);
    return shape ? shape->sizes : ShapeSizes::widthsAndHeights;
}

// "round" of "Round Tool", "obround horizontal" of "Obround Horizontal Tool".
std::string ShapeName(int32_t groupShape) {
    const BasicShape* shape = FindBasicShape(groupShape);
    std::string name = shape ? shape->group : "basic";
    if (const size_t tool = name.rfind(" Tool"); tool != std::string::npos) name.erase(tool);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

const char* UnitName(bool metric) { return metric ? " mm" : " in"; }

// "diameter 4 to 10 mm", "width 2 to 3 mm and height 1 to 5 mm".
std::string RangeText(const CTemplateDatabase& t, int32_t systemUnit) {
    const char* unit = UnitName(systemUnit == 1);
    const auto span = [unit](const char* what, float low, float high) {
        return std::string(what) + " " + FormatFloat(low) + " to " + FormatFloat(high) + unit;
    };
    switch (SizesOf(t.m_nGroupToolShape)) {
    case ShapeSizes::diameters:
        return span("diameter", 2.0f * t.m_fGroupMinRadius, 2.0f * t.m_fGroupMaxRadius);
    case ShapeSizes::widths: return span("width", t.m_fGroupMinWidth, t.m_fGroupMaxWidth);
    case ShapeSizes::widthsAndHeights: break;
    }
    return span("width", t.m_fGroupMinWidth, t.m_fGroupMaxWidth) + " and " +
           span("height", t.m_fGroupMinHeight, t.m_fGroupMaxHeight);
}

// The sizes of the shape, as "6" or "6 x 8".
std::string SizeValues(int32_t groupShape, const CToolDatabase& tool) {
    switch (SizesOf(groupShape)) {
    case ShapeSizes::diameters: return FormatFloat(2.0f * tool.GetRadius());
    case ShapeSizes::widths: return FormatFloat(tool.GetWidth());
    case ShapeSizes::widthsAndHeights: break;
    }
    return FormatFloat(tool.GetWidth()) + " x " + FormatFloat(tool.GetHeight());
}

// "diameter 0.23622 in (6 mm)": in the document unit, then in the tool's own where that differs.
std::string ToolSizeText(int32_t groupShape, const Candidate& tool, int32_t systemUnit) {
    const char* what = "width x height ";
    switch (SizesOf(groupShape)) {
    case ShapeSizes::diameters: what = "diameter "; break;
    case ShapeSizes::widths: what = "width "; break;
    case ShapeSizes::widthsAndHeights: break;
    }
    const bool documentMetric = systemUnit == 1, toolMetric = tool.library->GetMetric() == 1;
    std::string text = what + SizeValues(groupShape, *tool.converted) + UnitName(documentMetric);
    if (toolMetric != documentMetric)
        text += " (" + SizeValues(groupShape, *tool.library) + UnitName(toolMetric) + ")";
    return text;
}

// The untaken candidate nearest to `target`; of equally near ones the later. Null when all are taken.
const Candidate* Nearest(const Candidates& candidates, int32_t groupShape, float target) {
    const Candidate* best = nullptr;
    float bestDifference = 1e16f;
    for (const Candidate& candidate : candidates) {
        if (candidate.converted->GetTaken() != 0) continue;
        const float difference = std::fabs(KeyOf(groupShape, *candidate.converted) - target);
        if (difference <= bestDifference) {
            bestDifference = difference;
            best = &candidate;
        }
    }
    return best;
}

}  // namespace

float GroupSizeKey(int32_t groupShape, float radius, float width, float height) {
    const BasicShape* shape = FindBasicShape(groupShape);
    switch (shape ? shape->sizes : ShapeSizes::widthsAndHeights) {
    case ShapeSizes::diameters: return radius;
    case ShapeSizes::widths: return width;
    case ShapeSizes::widthsAndHeights: break;
    }
    return std::sqrt(width * width + height * height);
}

std::vector<std::string> FillGroupRange(CTaldorPerf& perf, const ToolLibrary& library, int32_t systemUnit) {
    perf.m_nSelectedToolIndex = -1;
    const CTemplateDatabase& t = perf.m_template;
    const int32_t shape = t.m_nGroupToolShape;
    Candidates candidates = CollectCandidates(perf, t, library, systemUnit);

    // Targets from the smallest to the largest size, in single precision. The
    // dialog and the template's readers take 2 to 250 tools; a count of 1
    // would have no step, and takes the smallest size alone.
    const float smallest = GroupSizeKey(shape, t.m_fGroupMinRadius, t.m_fGroupMinWidth, t.m_fGroupMinHeight);
    const float largest = GroupSizeKey(shape, t.m_fGroupMaxRadius, t.m_fGroupMaxWidth, t.m_fGroupMaxHeight);
    const int32_t count = t.m_nGroupToolCount;
    const float step = count > 1 ? (largest - smallest) / static_cast<float>(count - 1) : 0.0f;

    std::vector<std::string> added;
    for (int32_t m = 0; m < count && added.size() < candidates.size(); ++m) {
        const float target = smallest + static_cast<float>(m) * step;
        const Candidate* picked = Nearest(candidates, shape, target);
        if (!picked) break;  // only sizes that compare with nothing (not a number) are left
        picked->converted->SetTaken(1);
        // The selection takes the library's tool in its own unit, as every
        // other way of selecting does.
        perf.AddSelectedTool(std::make_unique<CToolDatabase>(*picked->library, false));
        added.push_back(picked->library->GetToolName());
    }
    return added;
}

std::string NoGroupToolMessage(const CTaldorPerf& perf, const CTemplateDatabase& range, const ToolLibrary& library,
                               int32_t systemUnit) {
    const int32_t shape = range.m_nGroupToolShape;
    if (!CollectCandidates(perf, range, library, systemUnit).empty()) return {};
    const std::string name = ShapeName(shape);
    const Candidates tools = ToolsOfShape(library, shape, systemUnit);
    if (tools.empty()) return "The tool library has no " + name + " tool: no tool is added.";
    const std::string sizes = RangeText(range, systemUnit);
    if (std::any_of(tools.begin(), tools.end(),
                    [&](const Candidate& tool) { return InRange(range, *tool.converted); }))
        return "Every " + name + " tool of " + sizes + " in the tool library is selected already: no tool is added.";

    // The nearest below the range's middle and the nearest above it, by the
    // size the targets are set on.
    const float smallest =
        GroupSizeKey(shape, range.m_fGroupMinRadius, range.m_fGroupMinWidth, range.m_fGroupMinHeight);
    const float largest =
        GroupSizeKey(shape, range.m_fGroupMaxRadius, range.m_fGroupMaxWidth, range.m_fGroupMaxHeight);
    const auto distance = [&](const Candidate& tool) {
        const float key = KeyOf(shape, *tool.converted);
        return std::max({smallest - key, key - largest, 0.0f});
    };
    const Candidate* below = nullptr;
    const Candidate* above = nullptr;
    for (const Candidate& tool : tools) {
        const Candidate*& side = KeyOf(shape, *tool.converted) < (smallest + largest) / 2.0f ? below : above;
        if (!side || distance(tool) < distance(*side)) side = &tool;
    }
    std::string nearest;
    for (const Candidate* tool : {below, above}) {
        if (!tool) continue;
        const std::string text = ToolSizeText(shape, *tool, systemUnit);
        if (nearest.empty())
            nearest = text;
        else if (text != nearest)
            nearest += " and " + text;
    }
    return "The tool library has no " + name + " tool of " + sizes + ": no tool is added.\nThe library's nearest " +
           name + " tools: " + nearest + ".";
}
