/*
 * The constructor builds the empty tree and OnInitDialog fills it from the library; a pick on a
 * tool row stores the name before it accepts the dialog, so the name is there once the dialog has
 * ended.
 */
#include "DialogToolSelector.h"

#include <QTreeWidget>

#include <string>
#include <vector>

#include "BasicShapes.h"
#include "datafiles/ToolLibrary.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"

CDialogToolSelector::CDialogToolSelector(const ToolLibrary& library, QWidget* parent)
    : ModalDialog(parent), m_library(library) {
    setWindowTitle(QStringLiteral("Tool Selector"));
    // Group rows have no parent and pick nothing.
    m_pTree = MakePickerTree(
        this, IDC_TOOL_TREE, 205,
        [this](QTreeWidgetItem* item) {
            if (item && item->parent()) OnGridItemSelected(item->text(0).toStdString());
        },
        true, QSize(240, 320));
}

void CDialogToolSelector::OnInitDialog() {
    m_pTree->clear();
    // One pass over the library for each shape keeps library order within a group; a tool whose
    // type matches no shape is passed over.
    for (const BasicShape& shape : kBasicShapes) {
        std::vector<std::string> names;
        for (auto pos = m_library.GetToolHeadPosition(); pos;) {
            const CToolDatabase* tool = m_library.GetNextTool(pos);
            if (tool->GetToolType() == shape.shape) names.push_back(tool->GetToolName());
        }
        AddPickerGroup(m_pTree, QString::fromLatin1(shape.group), QColor(150, 150, 150), names);
    }
    m_pTree->expandAll();
}

void CDialogToolSelector::OnGridItemSelected(const std::string& name) {
    m_strSelectedToolName = name;
    accept();
}
