#pragma once
// "Material Selector": the material list under one row "All Material Type",
// in the list's order. A double click on a material chooses it and closes the
// dialog with OK; there is no OK button.

#include <string>

#include "platform/qt/ModalDialog.h"

class MaterialLibrary;
class QTreeWidget;
class QTreeWidgetItem;

class CDialogMaterialSelector : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int IDC_MATERIAL_TREE = 1096;

    explicit CDialogMaterialSelector(const MaterialLibrary& materials, QWidget* parent = nullptr);

    std::string m_strSelectedName;

protected:
    void OnInitDialog() override;

private:
    void OnItemDoubleClicked(QTreeWidgetItem* item);

    const MaterialLibrary& m_materials;
    QTreeWidget* m_pTree = nullptr;
};
