#include "LibraryFiles.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "NewToolDefaults.h"
#include "datafiles/MaterialLibrary.h"
#include "datafiles/ToolLibrary.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ShortNames.h"
#include "outlines/NestingWork.h"
#include "records/ToolDatabase.h"

bool ApplyToolLibrary(ToolLibrary& tools) {
    ShowMessage("The total number of the tool is " + std::to_string(tools.GetToolCount()) +
                "\nThis will be saved into internal database file!");
    return tools.SaveToolDatabase();
}

bool ApplyMaterialLibrary(MaterialLibrary& materials) {
    ShowMessage("The total number of the Material is " + std::to_string(materials.GetMaterialCount()) +
                "\nThis will be saved into internal database file!");
    return materials.SaveMaterialDatabase();
}

std::string CustomToolName(const std::string& path, const ToolLibrary& tools, const MaterialLibrary& materials) {
    const std::string title = std::filesystem::path(path).stem().string();
    if (!tools.FindTool(title)) return title;
    return tools.GetNewToolName(CToolDatabase::toolCustom, materials);
}

namespace {

// "POLYLINE (1), SPLINE (2)", quoted: the names are the file's.
std::string Named(const std::vector<std::pair<std::string, int>>& entities) {
    std::string text;
    for (const auto& [name, count] : entities) {
        text += (text.empty() ? "" : ", ") + name + " (" + std::to_string(count) + ")";
        if (text.size() > 4 * kQuotedCharacters) break;
    }
    return QuotedText(text);
}

std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "2 open chains, 1 outline of no area and 3 outlines drawn over another":
// what chaining, and the reading of the drawing's entities, left out of the
// tool; empty for nothing.
std::string LeftOut(const CToolDatabase& tool) {
    std::vector<std::string> parts;
    if (tool.OpenChainCount() > 0) parts.push_back(Counted(tool.OpenChainCount(), "open chain", "open chains"));
    if (tool.EmptyOutlineCount() > 0)
        parts.push_back(Counted(tool.EmptyOutlineCount(), "outline of no area", "outlines of no area"));
    if (tool.RepeatedOutlineCount() > 0)
        parts.push_back(Counted(tool.RepeatedOutlineCount(), "outline drawn over another", "outlines drawn over another"));
    if (tool.RepeatedElementCount() > 0)
        parts.push_back(Counted(tool.RepeatedElementCount(), "element drawn over another", "elements drawn over another"));
    if (tool.PaperSpaceEntityCount() > 0)
        parts.push_back(Counted(tool.PaperSpaceEntityCount(), "entity of the paper space", "entities of the paper space"));
    if (tool.HiddenLayerEntityCount() > 0)
        parts.push_back(Counted(tool.HiddenLayerEntityCount(), "entity on a hidden layer", "entities on hidden layers"));
    if (tool.OffPlaneEntityCount() > 0)
        parts.push_back(Counted(tool.OffPlaneEntityCount(), "entity out of its plane", "entities out of its plane"));
    std::string text;
    for (size_t k = 0; k < parts.size(); ++k)
        text += (k == 0 ? "" : k + 1 == parts.size() ? " and " : ", ") + parts[k];
    return text;
}

std::string NoOutlineMessage(const CToolDatabase& tool) {
    const std::string leftOut = LeftOut(tool);
    std::string text = "The drawing holds no closed outline: it has " + (leftOut.empty() ? "no open chain" : leftOut);
    if (!tool.SkippedEntities().empty()) text += ", and its entities " + Named(tool.SkippedEntities()) + " are not read";
    return text + ".";
}

}  // namespace

std::unique_ptr<CToolDatabase> ReadCustomTool(const std::string& path, const ToolLibrary& tools,
                                              const MaterialLibrary& materials, float clusterCenterRadius) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        ShowMessage("The DXF File cannot be found!\nCannot add a new custom tool shape on the Tooling Database!.");
        return nullptr;
    }
    auto tool = MakeCustomTool(CustomToolName(path, tools, materials), clusterCenterRadius);
    // The elements made of the drawing, then its chaining, sampling and
    // nesting, share one budget of work.
    NestingWork work(CToolDatabase::kNestingWorkBudget);
    bool read = tool->ReadDxf(path, work) == 1;
    // The outlines are chained and nested once, here. A shape that the
    // library file could not hold once its outlines are chained would be
    // written and then refused at the next start; a drawing too complex to
    // check says so. Either is refused.
    if (read) {
        bool fits = true;
        tool->BuildPolygons([&](const CToolDatabase& chained) { return fits = tools.CanTake(chained); }, work);
        if (!fits) ShowMessage(CToolDatabase::kShapeTooLargeMessage);
        read = fits && tool->NestingRefusal().empty();
    }
    // An outline and its hole drawn twice a little apart would punch the
    // sliver between them, and an outline nowhere wider than the join gap
    // (the needle or speck of a copy merged in part) no more.
    if (read) {
        try {
            if (tool->HoldsAnOutlineNowhereWiderThanTheJoinGap(work)) {
                ShowMessage(CToolDatabase::kOutlineDrawnTwiceApartMessage);
                read = false;
            }
        } catch (const NestingTooComplex&) {
            ShowMessage(CToolDatabase::TooComplexMessage("finding which of its " +
                                                         std::to_string(tool->GetPolygonCount()) +
                                                         " holes are drawn twice a little apart"));
            read = false;
        }
    }
    // A tool without an outline would punch nothing. One with outlines says
    // what of the drawing it is made without.
    if (read && tool->GetPolygonCount() == 0) {
        ShowMessage(NoOutlineMessage(*tool));
        read = false;
    } else if (read && !(tool->GetArea() > 0)) {
        // Outlines that cross each other (copies of one outline a little
        // apart, each a hole beside the others) would take away more than
        // there is: no net area tells what such a tool punches.
        ShowMessage(kCrossingOutlinesMessage);
        read = false;
    } else if (read) {
        if (const std::string leftOut = LeftOut(*tool); !leftOut.empty())
            ShowMessage("The tool is made without the drawing's " + leftOut + ".");
        if (!tool->SkippedEntities().empty())
            ShowMessage("The drawing holds entities that are not read: " + Named(tool->SkippedEntities()) +
                        ".\nThe tool is made of its LINE, ARC, CIRCLE and LWPOLYLINE entities.");
    }
    if (!read) {
        ShowMessage("The Geometries are not valid for the Tool shape!\n"
                    "Cannot add a new custom tool shape on the Tooling Database!\n"
                    "Please edit the file in DXF editor application");
        return nullptr;
    }
    return tool;
}
