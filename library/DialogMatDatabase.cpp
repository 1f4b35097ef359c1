/*
 * Edits the material list through a model, so that the grid and the list change together. The row
 * to remove is held as an index in the caller's variable, not in Qt's selection: a click on a row
 * number sets it, and a click on another cell, an ADD, a REMOVE that gets past its checks and an
 * APPLY set it back to -1. The model is made in OnInitDialog, which must run before a button is
 * used. Closing undoes nothing.
 */
#include "DialogMatDatabase.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "ColorCellDelegate.h"
#include "LibraryFiles.h"
#include "MaterialModel.h"
#include "datafiles/MaterialLibrary.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"
#include "records/MaterialDatabase.h"

CDialogMatDatabase::CDialogMatDatabase(MaterialLibrary& materials, int& selectedMaterial, QWidget* parent)
    : ModalDialog(parent), m_materials(materials), m_nSelectedMaterial(selectedMaterial) {
    // The member is a reference, so this resets the caller's variable too.
    m_nSelectedMaterial = -1;
    setWindowTitle(QStringLiteral("Material Database"));
    CreateControls();
}

void CDialogMatDatabase::CreateControls() {
    QPushButton* add = MakeButton("ADD", IDC_ADD);
    QPushButton* remove = MakeButton("REMOVE", IDC_REMOVE);
    QPushButton* apply = MakeButton("APPLY", IDC_APPLY);
    QPushButton* close = MakeButton("CLOSE", IDCANCEL);
    add->setToolTip(QStringLiteral("Add a new Material into database"));
    apply->setToolTip(QStringLiteral("Apply all changes and save into database"));
    remove->setToolTip(QStringLiteral("Remove the selected Material from database"));
    // With no auto-default button and no default one, Enter in the grid presses none of them.
    for (QPushButton* button : {add, remove, apply, close}) button->setAutoDefault(false);

    m_wndGrid = WithId(new QTableView, IDC_GRID);
    m_wndGrid->setSelectionMode(QAbstractItemView::NoSelection);
    m_wndGrid->verticalHeader()->setFixedWidth(35);
    m_wndGrid->verticalHeader()->setSectionsClickable(true);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, remove, apply, close}) buttons->addWidget(button);
    buttons->addStretch(1);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_wndGrid, 0, 0, 4, 1);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(MakeLabel("Note:", 1057), 1, 1);
    layout->addWidget(MakeLabel("1 lb/inch = 27.68 g/cc", 1058), 2, 1);
    layout->addWidget(MakeLabel("1 g/cc = 0.036 lb/inch", 1059), 3, 1);
    resize(700, 300);

    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A row's numbers at either end pick it; any other cell clears the pick.
    connect(m_wndGrid->verticalHeader(), &QHeaderView::sectionClicked, this,
            [this](int row) { m_nSelectedMaterial = row; });
    // The narrow column at the right end acts as a second row header. Pressing it in row 4 picks
    // 4; pressing a name or a colour in that row gives -1.
    connect(m_wndGrid, &QTableView::pressed, this, [this](const QModelIndex& index) {
        m_nSelectedMaterial = index.column() == MaterialModel::rightHeaderColumn ? index.row() : -1;
    });
}

void CDialogMatDatabase::OnInitDialog() {
    m_pModel = new MaterialModel(m_materials, this);
    m_wndGrid->setModel(m_pModel);
    // A view does not own its delegate; the dialog is the parent and deletes it.
    m_wndGrid->setItemDelegateForColumn(MaterialModel::colorColumn, new ColorCellDelegate(this));
    // The loop reads one width per model column, so a column added to the model needs an entry
    // here.
    const int widths[] = {220, 100, 100, 65, 14};
    for (int c = 0; c < MaterialModel::columnCount_; ++c) m_wndGrid->setColumnWidth(c, widths[c]);
}

void CDialogMatDatabase::OnAdd() {
    m_nSelectedMaterial = -1;
    m_pModel->AppendMaterial(std::make_unique<CMaterialDatabase>(m_materials.GetNewMaterialName(), 0u, 2.0f, 2.0f));
    ++m_nMaterialCount;
}

void CDialogMatDatabase::OnRemove() {
    if (m_nSelectedMaterial < 0) {
        ShowMessage("Please select the Material by click its number to remove!");
        return;
    }
    // Tested before the removal: with two materials one may go, with one left the list stays as it
    // is and the row stays picked.
    if (m_materials.GetMaterialCount() <= 1) {
        ShowMessage("The last Material cannot be removed!\nThe database needs at least one Material.");
        return;
    }
    // The count follows the model's answer, so a row that was not removed is not subtracted.
    if (m_pModel->RemoveRow(m_nSelectedMaterial)) --m_nMaterialCount;
    // The rows below move up: after row 2 is removed the old row 3 is row 2, and a kept index
    // would let a second REMOVE delete it.
    m_nSelectedMaterial = -1;
}

void CDialogMatDatabase::OnApply() {
    m_nSelectedMaterial = -1;
    ApplyMaterialLibrary(m_materials);
}

void RunMaterialDatabase(MaterialLibrary& materials, int& selectedMaterial, QWidget* parent) {
    CDialogMatDatabase dialog(materials, selectedMaterial, parent);
    dialog.m_nMaterialCount = materials.GetMaterialCount();
    // The result is not looked at, since the edits are in the list already, however the dialog
    // closes.
    dialog.DoModal();
}
