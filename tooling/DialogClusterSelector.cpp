/*
 * Shows the library's cluster tools as a tree and returns the name of the one double-clicked. The
 * constructor builds an empty tree, OnInitDialog fills it from the library, and
 * OnItemDoubleClicked stores the name before it closes the dialog.
 */
#include "DialogClusterSelector.h"

#include <QTreeWidget>

#include <string>
#include <vector>

#include "datafiles/ToolLibrary.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"

namespace {

struct Group {
    const char* text;
    int toolType;
};

// The rows appear in this order, and a tool whose type is not listed here is not shown.
const Group kGroups[] = {
    {"Cluster Tool-2X2 ", 10},       {"Cluster Tool-3X3 ", 11},       {"Cluster Tool-4X4", 12},
    {"Cluster Tool Hor-2X3", 13},    {"Cluster Tool Ver-2X3", 14},    {"Cluster Tool StgHor-2X3", 15},
    {"Cluster Tool StgVer-2X3", 16}, {"Cluster Tool Hor 4X1", 17},    {"Cluster Tool Ver 4X1", 18},
    {"Custom Tool for cluster", 19},
};

}  // namespace

CDialogClusterSelector::CDialogClusterSelector(const ToolLibrary& tools, QWidget* parent)
    : ModalDialog(parent), m_tools(tools) {
    setWindowTitle(QStringLiteral("Cluster Selector"));
    setSizeGripEnabled(false);
    m_pTree = MakePickerTree(this, IDC_CLUSTER_TREE, 205,
                             [this](QTreeWidgetItem* item) { OnItemDoubleClicked(item); });
}

void CDialogClusterSelector::OnInitDialog() {
    // Cleared first, so that filling the tree again does not double the groups.
    m_pTree->clear();
    for (const Group& group : kGroups) {
        std::vector<std::string> names;
        // The library is walked once for each group, which keeps library order within it. A group
        // without tools still gets its row.
        for (auto pos = m_tools.GetToolHeadPosition(); pos;) {
            const CToolDatabase* tool = m_tools.GetNextTool(pos);
            if (tool->GetToolType() == group.toolType) names.push_back(tool->GetToolName());
        }
        AddPickerGroup(m_pTree, QString::fromLatin1(group.text), QColor(0x96, 0x96, 0x96), names)->setExpanded(true);
    }
}

// Group rows name no tool.
void CDialogClusterSelector::OnItemDoubleClicked(QTreeWidgetItem* item) {
    // A top-level row has no parent item, which is how a group is told from a tool.
    if (!item || !item->parent()) return;
    m_strSelectedName = item->text(0).toStdString();
    accept();
}
