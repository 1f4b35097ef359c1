#include "DialogToolSelector.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "BasicShapes.h"
#include "app/core/ToolLibrary.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"

CDialogToolSelector::CDialogToolSelector(const ToolLibrary& library, QWidget* parent)
    : ModalDialog(parent), m_library(library) {
    setWindowTitle(QStringLiteral("Tool Selector"));
    m_pTree = new QTreeWidget;
    SetControlId(m_pTree, IDC_TOOL_TREE);
    m_pTree->setColumnCount(1);
    m_pTree->setHeaderLabel(QString());
    m_pTree->header()->resizeSection(0, 205);
    m_pTree->setMinimumSize(240, 320);
    auto* buttons = MakeCancelOnly(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTree);
    layout->addWidget(buttons);
    // Group rows have no parent and pick nothing.
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        if (item->parent()) OnGridItemSelected(item->text(0).toStdString());
    });
}

void CDialogToolSelector::OnInitDialog() {
    m_pTree->clear();
    for (const BasicShape& shape : kBasicShapes) {
        auto* group = new QTreeWidgetItem(m_pTree, {QString::fromLatin1(shape.group)});
        group->setForeground(0, QColor(150, 150, 150));
        for (auto pos = m_library.GetToolHeadPosition(); pos;) {
            const CToolDatabase* tool = m_library.GetNextTool(pos);
            if (tool->GetToolType() == shape.shape)
                new QTreeWidgetItem(group, {QString::fromStdString(tool->GetToolName())});
        }
    }
    m_pTree->expandAll();
}

void CDialogToolSelector::OnGridItemSelected(const std::string& name) {
    m_strSelectedToolName = name;
    accept();
}
