/*
 * Edits a sheet's material, thickness, size and borders in the dialog's public members. On
 * opening, OnInitDialog makes sure that the library has materials and that the name is one of them
 * before it shows the values. While the user types, a negative sheet size is turned positive; OnOK
 * then validates the numbers and applies the stricter rule for the two sizes. The unit affects the
 * texts alone: no value is converted here.
 */
#include "DialogMaterialProp.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <utility>

#include "DialogMaterialSelector.h"
#include "datafiles/MaterialLibrary.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/NumberEdits.h"
#include "records/ValueRules.h"

// The library is taken as non-const because OnInitDialog may load the default materials into it.
// That load is not undone when the dialog is cancelled.
CDialogMaterialProp::CDialogMaterialProp(MaterialLibrary& materials, QWidget* parent)
    : ModalDialog(parent), m_materials(materials) {
    setWindowTitle(QStringLiteral("Material Property"));
    m_pWidthLabel = MakeLabel("", IDC_WIDTH_LABEL);
    m_pHeightLabel = MakeLabel("", IDC_HEIGHT_LABEL);
    m_pThicknessLabel = MakeLabel("", IDC_THICKNESS_LABEL);
    m_pNote = MakeLabel("", IDC_UNIT_NOTE);
    m_pWidth = MakeEdit(IDC_SHEET_WIDTH);
    m_pHeight = MakeEdit(IDC_SHEET_HEIGHT);
    QLineEdit* thickness = MakeEdit(IDC_THICKNESS);
    QLineEdit* top = MakeEdit(IDC_BORDER_TOP);
    QLineEdit* bottom = MakeEdit(IDC_BORDER_BOTTOM);
    QLineEdit* left = MakeEdit(IDC_BORDER_LEFT);
    QLineEdit* right = MakeEdit(IDC_BORDER_RIGHT);
    m_pMaterial = MakeButton("Select Material", IDC_SELECT_MATERIAL);
    connect(m_pMaterial, &QPushButton::clicked, this, [this] { OnSelectMaterial(); });

    m_pEdits = new NumberEdits(this);
    // A negative size is taken as its size (OnChangeSheetSize), so the size
    // edits take the sizes' range on both sides of 0.
    using namespace value_rules;
    // The edits are tied to the members in this order: height, width, thickness, then the borders.
    // It differs from the order of the layout below.
    const auto add = [this](QLineEdit* edit, float& value, float lower, float upper) {
        m_pEdits->AddFloat(edit, value, lower, upper);
    };
    add(m_pHeight, m_fSheetHeight, -kSheetSize.upper, kSheetSize.upper);
    add(m_pWidth, m_fSheetWidth, -kSheetSize.upper, kSheetSize.upper);
    add(thickness, m_fThickness, kThickness.lower, kThickness.upper);
    add(bottom, m_fBorderBottom, kBorder.lower, kBorder.upper);
    add(left, m_fBorderLeft, kBorder.lower, kBorder.upper);
    add(right, m_fBorderRight, kBorder.lower, kBorder.upper);
    add(top, m_fBorderTop, kBorder.lower, kBorder.upper);
    // The handler is told which edit changed; thickness and borders have no sign to correct, so
    // they are passed over.
    m_pEdits->SetChangeHandler([this](QLineEdit* edit) {
        if (edit == m_pWidth || edit == m_pHeight) OnChangeSheetSize();
    });

    auto* borders = MakeGroup("Border Parameter", 1259);
    auto* borderLayout = new QGridLayout(borders);
    borderLayout->addWidget(MakeLabel("Top", 1260), 0, 0);
    borderLayout->addWidget(top, 0, 1);
    borderLayout->addWidget(MakeLabel("Bottom", 1261), 1, 0);
    borderLayout->addWidget(bottom, 1, 1);
    borderLayout->addWidget(MakeLabel("Left", 1262), 2, 0);
    borderLayout->addWidget(left, 2, 1);
    borderLayout->addWidget(MakeLabel("Right", 1263), 3, 0);
    borderLayout->addWidget(right, 3, 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pMaterial, 0, 0, 1, 2);
    layout->addWidget(m_pThicknessLabel, 1, 0);
    layout->addWidget(thickness, 1, 1);
    layout->addWidget(m_pWidthLabel, 2, 0);
    layout->addWidget(m_pWidth, 2, 1);
    layout->addWidget(m_pHeightLabel, 3, 0);
    layout->addWidget(m_pHeight, 3, 1);
    layout->addWidget(borders, 4, 0, 1, 2);
    layout->addWidget(m_pNote, 5, 0, 1, 2);
    layout->addWidget(MakeOkCancel(this, [this] { OnOK(); }), 6, 0, 1, 2);
}

// The order matters: the default materials must be loaded before the name is checked against the
// library, and the name must be checked before it is put on the button.
void CDialogMaterialProp::OnInitDialog() {
    ShowUnit();
    if (m_materials.GetMaterialCount() == 0) {
        ShowMessage("There is no material in the Material Database\nThe Default Material Database will be "
                    "loaded into the system!");
        m_materials.LoadDefaultMaterialDatabase();
    }
    CheckMaterialName();
    m_pMaterial->setText(QString::fromStdString(m_strMaterialName));
    m_pEdits->Write();
    setSizeGripEnabled(false);
}

// Unit 1 is metric; every other value is shown as imperial. The labels are made empty in the
// constructor because the unit may be set after it.
void CDialogMaterialProp::ShowUnit() {
    const bool metric = m_nSystemUnit == 1;
    m_pNote->setText(metric ? QStringLiteral("Note: The current unit system used is Metric (mm)")
                            : QStringLiteral("Note: The current unit system used is Imperial (inch)"));
    const QString unit = metric ? QStringLiteral("(mm)") : QStringLiteral("(inch)");
    m_pThicknessLabel->setText(QStringLiteral("Sheet Thickness ") + unit);
    m_pWidthLabel->setText(QStringLiteral("Sheet Width ") + unit);
    m_pHeightLabel->setText(QStringLiteral("Sheet Height ") + unit);
}

// Replaces an unknown name with that of the library's first material, after telling the user. The
// replacement goes into the member, so the caller sees it too.
void CDialogMaterialProp::CheckMaterialName() {
    if (m_materials.HasMaterialNamed(m_strMaterialName)) return;
    ShowMessage("The material name is invalid.\nThe first material in the Material Database will be used to "
                "replace it!");
    auto pos = m_materials.GetMaterialHeadPosition();
    // With a library that is still empty there is no first material, and the name stays as it was.
    if (pos) m_strMaterialName = m_materials.GetNextMaterial(pos)->GetName();
}

// A negative width or height is taken as its size. Only a size corrected is
// written back: every other edit keeps what was typed into it, a text that is
// no number included, until OK reads it.
void CDialogMaterialProp::OnChangeSheetSize() {
    // The pairs hold the addresses of the members, so the correction reaches the members
    // themselves. A width of -1220 becomes 1220 and its edit is rewritten, while a positive height
    // is left alone.
    for (const auto& [size, edit] : {std::pair{&m_fSheetWidth, m_pWidth}, std::pair{&m_fSheetHeight, m_pHeight}}) {
        // A NaN compares false with 0 and is skipped along with the sizes that are 0 or more.
        if (!(*size < 0.0f)) continue;
        *size = std::fabs(*size);
        m_pEdits->Write(edit);
    }
}

void CDialogMaterialProp::OnSelectMaterial() {
    CDialogMaterialSelector selector(m_materials, this);
    // Leaving the selector without OK keeps the present material. After OK the button is updated
    // as well, since nothing else rewrites its text while the dialog is open.
    if (selector.DoModal() != IDOK) return;
    m_strMaterialName = selector.m_strSelectedName;
    m_pMaterial->setText(QString::fromStdString(m_strMaterialName));
}

void CDialogMaterialProp::OnOK() {
    if (!m_pEdits->Validate()) return;
    // The size edits were given a range that spans 0, so Validate alone does not settle whether a
    // size is usable. Accepts applies the sizes' own rule to the members.
    const bool widthAccepted = value_rules::kSheetSize.Accepts(m_fSheetWidth);
    if (!(widthAccepted && value_rules::kSheetSize.Accepts(m_fSheetHeight))) {
        ShowMessage("The Sheet Width and Height must be larger than 0 !");
        // The focus goes to the first size refused: with both refused it is the width, and the
        // height is chosen just when the width was accepted. The dialog stays open with the text
        // selected for retyping.
        QLineEdit* refused = widthAccepted ? m_pHeight : m_pWidth;
        refused->setFocus();
        refused->selectAll();
        return;
    }
    accept();
}
