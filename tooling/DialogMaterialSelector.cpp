#include "DialogMaterialSelector.h"

#include <QTreeWidget>

#include "app/core/MaterialLibrary.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"

CDialogMaterialSelector::CDialogMaterialSelector(const MaterialLibrary& materials, QWidget* parent)
    : ModalDialog(parent), m_materials(materials) {
    setWindowTitle(QStringLiteral("Material Selector"));
    setSizeGripEnabled(false);
    m_pTree = MakePickerTree(this, IDC_MATERIAL_TREE, 215,
                             [this](QTreeWidgetItem* item) { OnItemDoubleClicked(item); });
}

void CDialogMaterialSelector::OnInitDialog() {
    m_pTree->clear();
    auto* all = new QTreeWidgetItem(m_pTree, QStringList{QStringLiteral("All Material Type")});
    all->setForeground(0, QColor(0xAF, 0xAF, 0xAF));
    for (auto pos = m_materials.GetMaterialHeadPosition(); pos;)
        new QTreeWidgetItem(all, QStringList{QString::fromStdString(m_materials.GetNextMaterial(pos)->GetName())});
    all->setExpanded(true);
}

// The group row names no material.
void CDialogMaterialSelector::OnItemDoubleClicked(QTreeWidgetItem* item) {
    if (!item || !item->parent()) return;
    m_strSelectedName = item->text(0).toStdString();
    accept();
}
