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
// custom shapes have commands that nothing offers. 32980 and 32995 both open
// the cluster HOR-2X3 editor.
const ToolDatabaseCommand kToolDatabaseCommands[] = {
    {32981, 1},  {32982, 2},  {32983, 3},  {32971, 4},  {32984, 5},  {32974, 6},  {33066, 7},
    {32975, 8},  {32976, 9},  {32977, 10}, {32978, 11}, {32979, 12}, {32980, 13}, {32995, 13},
    {32985, 14}, {33067, 15}, {33068, 16}, {33113, 17}, {33114, 18}, {33099, 19},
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
