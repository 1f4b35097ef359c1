/*
 * Edits one bounded number in the unit named by the caller and converts nothing. The caller sets
 * m_fMinClearance and m_nSystemUnit before the dialog opens, since OnInitDialog takes the captions
 * and the shown text from them. OK closes the dialog only when NumberEdits accepts the entry.
 */
#include "DialogMinClearance.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/qt/DialogControls.h"
#include "platform/qt/NumberEdits.h"
#include "records/ValueRules.h"

CDialogMinClearance::CDialogMinClearance(QWidget* parent) : ModalDialog(parent) {
    setWindowTitle(QStringLiteral("Minimum Clearance "));
    setSizeGripEnabled(false);
    m_pLabel = MakeLabel("", IDC_CLEARANCE_LABEL);
    m_pNote = MakeLabel("", IDC_UNIT_NOTE);
    m_pClearance = MakeEdit(IDC_CLEARANCE);
    m_pEdits = new NumberEdits(this);
    // The edit is tied to the member and its limits here, but shows nothing yet: the caller's
    // value arrives after construction and Write() brings it in from OnInitDialog.
    m_pEdits->AddFloat(m_pClearance, m_fMinClearance, value_rules::kMinClearance.lower,
                       value_rules::kMinClearance.upper);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pLabel, 0, 0);
    layout->addWidget(m_pClearance, 0, 1);
    layout->addWidget(m_pNote, 1, 0, 1, 2);
    layout->addWidget(MakeOkCancel(this, [this] { OnOK(); }), 2, 0, 1, 2);
}

void CDialogMinClearance::OnInitDialog() {
    const bool metric = m_nSystemUnit == 1;
    m_pNote->setText(metric ? QStringLiteral("Note: The current unit system used is Metric (mm)")
                            : QStringLiteral("Note: The current unit system used is Imperial (inch)"));
    m_pLabel->setText(metric ? QStringLiteral("Minimum Clearance (mm)") : QStringLiteral("Minimum Clearance (inch)"));
    m_pEdits->Write();
}

void CDialogMinClearance::OnOK() {
    if (m_pEdits->Validate()) accept();
}
