/*
 * Gathers the material names from the library into one expanded tree group and turns a double
 * click on a material row into the dialog's result. The name is stored before accept() ends the
 * dialog, so a caller that gets OK can read m_strSelectedName; a cancelled dialog leaves that
 * member as it was.
 */
#include "DialogMaterialSelector.h"

#include <QTreeWidget>

#include <string>
#include <vector>

#include "datafiles/MaterialLibrary.h"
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
    std::vector<std::string> names;
    // GetNextMaterial moves pos on, so the loop needs no step of its own.
    for (auto pos = m_materials.GetMaterialHeadPosition(); pos;)
        names.push_back(m_materials.GetNextMaterial(pos)->GetName());
    AddPickerGroup(m_pTree, QStringLiteral("All Material Type"), QColor(0xAF, 0xAF, 0xAF), names)->setExpanded(true);
}

// The group row names no material.
void CDialogMaterialSelector::OnItemDoubleClicked(QTreeWidgetItem* item) {
    if (!item || !item->parent()) return;
    m_strSelectedName = item->text(0).toStdString();
    accept();
}
