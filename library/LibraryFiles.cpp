#include "LibraryFiles.h"

#include <filesystem>
#include <system_error>

#include "NewToolDefaults.h"
#include "datafiles/MaterialLibrary.h"
#include "datafiles/ToolLibrary.h"
#include "platform/core/MessageSink.h"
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

std::unique_ptr<CToolDatabase> ReadCustomTool(const std::string& path, const ToolLibrary& tools,
                                              const MaterialLibrary& materials, float clusterCenterRadius) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        ShowMessage("The DXF File cannot be found!\nCannot add a new custom tool shape on the Tooling Database!.");
        return nullptr;
    }
    auto tool = MakeCustomTool(CustomToolName(path, tools, materials), clusterCenterRadius);
    bool read = tool->ReadDxf(path) == 1;
    // The outlines are chained and nested once, here. A shape that the
    // library file could not hold once its outlines are chained would be
    // written and then refused at the next start; a drawing too complex to
    // check says so. Either is refused.
    if (read) {
        bool fits = true;
        tool->BuildPolygons([&](const CToolDatabase& chained) { return fits = tools.CanTake(chained); });
        if (!fits) ShowMessage(CToolDatabase::kShapeTooLargeMessage);
        read = fits && tool->NestingRefusal().empty();
    }
    if (!read) {
        ShowMessage("The Geometries are not valid for the Tool shape!\n"
                    "Cannot add a new custom tool shape on the Tooling Database!\n"
                    "Please edit the file in DXF editor application");
        return nullptr;
    }
    return tool;
}
