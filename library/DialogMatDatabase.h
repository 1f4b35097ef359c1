#pragma once
// "Material Database": the application's material list in a grid whose
// cells are edited in place, ADD (a new material "NEW MATERIAL <k>"), REMOVE
// (the row picked by its number) and APPLY (the list into its file). Every
// edit changes the list at once and stays when the dialog closes; only APPLY
// writes the file. The last material cannot be removed: the report and the
// material view need one.

#include "platform/qt/ModalDialog.h"

class MaterialLibrary;
class MaterialModel;
class QTableView;

class CDialogMatDatabase : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int IDC_ADD = 1018;
    static constexpr int IDC_REMOVE = 1094;
    static constexpr int IDC_APPLY = 1095;
    static constexpr int IDC_GRID = 1096;

    // `selectedMaterial` is the main frame's selected material, which
    // outlives the dialog (reset to -1 here).
    CDialogMatDatabase(MaterialLibrary& materials, int& selectedMaterial, QWidget* parent = nullptr);

    int m_nMaterialCount = 0;  // rows: materials of the list

    QTableView* m_wndGrid = nullptr;
    MaterialModel* m_pModel = nullptr;

protected:
    void OnInitDialog() override;

private:
    void CreateControls();
    void OnAdd();
    void OnRemove();
    void OnApply();

    MaterialLibrary& m_materials;
    int& m_nSelectedMaterial;
};

// What the menu command and the tooling page's "M" button do: the editor on
// the list, modally; nothing happens when it closes.
void RunMaterialDatabase(MaterialLibrary& materials, int& selectedMaterial, QWidget* parent);
