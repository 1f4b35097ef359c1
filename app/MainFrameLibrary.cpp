// The main frame's commands of the library editors. They belong to the frame,
// so the tool database toolbar works with or without an open document.

#include "MainFrame.h"

#include "windowmodel/ResourceTables.h"
#include "ChildFrame.h"
#include "document/VelmoraDoc.h"
#include "library/CustomToolImport.h"
#include "library/DialogMatDatabase.h"
#include "library/DialogToolDatabase.h"
#include "library/NewToolDefaults.h"
#include "platform/core/MessageSink.h"
#include "records/ToolDatabase.h"

namespace {

struct ToolDatabaseCommand {
    int id;
    int toolType;
};

// The basic shapes stand in the menu and on the toolbar; the cluster and
// custom shapes have commands that nothing offers. Two commands open the
// cluster HOR-2X3 editor.
const ToolDatabaseCommand kToolDatabaseCommands[] = {
    {res::ID_TOOL_DATABASE_ROUND, 1}, {res::ID_TOOL_DATABASE_SQUARE, 2}, {res::ID_TOOL_DATABASE_RECTANGLE, 3},
    {res::ID_TOOL_DATABASE_OBROUND_H, 4}, {res::ID_TOOL_DATABASE_OBROUND_V, 5}, {res::ID_TOOL_DATABASE_DIAMOND, 6},
    {res::ID_TOOL_DATABASE_TRIANGLE, 7}, {res::ID_TOOL_DATABASE_HEXAGON, 8}, {res::ID_TOOL_DATABASE_OCTAGON, 9},
    {res::ID_TOOL_DATABASE_CLUSTER_2X2, 10}, {res::ID_TOOL_DATABASE_CLUSTER_3X3, 11},
    {res::ID_TOOL_DATABASE_CLUSTER_4X4, 12}, {res::ID_TOOL_DATABASE_CLUSTER_HOR_2X3, 13},
    {res::ID_TOOL_DATABASE_CLUSTER_HOR_2X3_AGAIN, 13}, {res::ID_TOOL_DATABASE_CLUSTER_VER_2X3, 14},
    {res::ID_TOOL_DATABASE_CLUSTER_STGHOR_2X3, 15}, {res::ID_TOOL_DATABASE_CLUSTER_STGVER_2X3, 16},
    {res::ID_TOOL_DATABASE_CLUSTER_HOR_4X1, 17}, {res::ID_TOOL_DATABASE_CLUSTER_VER_4X1, 18},
    {res::ID_TOOL_DATABASE_CUSTOM, 19},
};

}  // namespace

void CMainFrame::MapLibraryCommands() {
    for (const ToolDatabaseCommand& c : kToolDatabaseCommands)
        OnCommand(c.id, [this, type = c.toolType] { OnToolDatabase(type); });
    OnCommand(res::ID_MATERIAL_DATABASE, [this] { OnMaterialDatabase(); });
    OnCommand(res::ID_IMPORT_CUSTOM_TOOL_SHAPE, [this] { ImportCustomToolShape(); });
    OnCommand(res::ID_TOOLING_DATABASE_NOTICE,
              [] { ShowMessage("The tooling database has not been applied yet. under progress!!!!!"); });
}

// New tools take the active document's unit, or the preference without one.
void CMainFrame::OnToolDatabase(int toolType) {
    const CVelmoraDoc* doc = CVelmoraDoc::GetActiveDoc();
    CDialogToolDatabase dialog(m_toolLibrary, m_materialLibrary, m_nSelectedToolRow,
                               doc ? doc->m_nSystemUnit : m_nSystemUnit);
    dialog.m_nToolType = toolType;
    dialog.m_nToolCount = m_toolLibrary.CountToolsOfType(toolType);
    dialog.DoModal();
}

void CMainFrame::OnMaterialDatabase() { RunMaterialDatabase(m_materialLibrary, m_nSelectedMaterial, nullptr); }

// The tool joins the library in memory; the library's file gets it with the next Apply.
void CMainFrame::ImportCustomToolShape() {
    if (auto tool = AskCustomToolShape(m_toolLibrary, m_materialLibrary, kImportCustomClusterCenter, nullptr))
        m_toolLibrary.AddTool(std::move(tool));
}
