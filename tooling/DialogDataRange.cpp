#include "DialogDataRange.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/MessageSink.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/NumberEdits.h"

namespace {

// The classification of a button is its place in this list, from 1.
const RadioOption kOptions[] = {
    {1092, "Order Priority 1 (Equal Spacing)"},
    {1093, "Order Priority 2 by Diameter proportionally"},
    {1094, "Order Priority 3 by Tool Area proportionally"},
    {1095, "Sorted Ascending by Diameter proportionally"},
    {1121, "Sorted Descending by Diameter proportionally"},
    {1124, "Sorted Ascending by Tool Area proportionally"},
    {1125, "Sorted Descending by Tool Area proportionally"},
    {1126, "Sorted by Tool Color "},
};

}  // namespace

CDialogDataRange::CDialogDataRange(QWidget* parent) : ModalDialog(parent) {
    setWindowTitle(QStringLiteral("Data Range Classification"));
    auto* options =
        MakeRadioGroup("Data Range Option", 1118, kOptions, m_options, [this](int index) { OnOption(index); });

    m_pToleranceLabel = MakeLabel("Tool Color Tolerance in Pixel ( 1 - 10 )", IDC_TOLERANCE_LABEL);
    m_pTolerance = MakeEdit(IDC_TOLERANCE);
    auto* tolerance = new QGroupBox;
    auto* toleranceLayout = new QVBoxLayout(tolerance);
    toleranceLayout->addWidget(m_pToleranceLabel);
    toleranceLayout->addWidget(m_pTolerance);
    m_pEdits = new NumberEdits(this);
    m_pEdits->AddInt(m_pTolerance, m_nColorTolerance);
    m_pEdits->SetChangeHandler([this](QLineEdit*) { OnChangeTolerance(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(tolerance);
    layout->addWidget(MakeOkCancel(this, [this] { OnOK(); }));
}

void CDialogDataRange::OnInitDialog() {
    const int count = static_cast<int>(m_options.size());
    MarkOption(m_nDataRangeType >= 1 && m_nDataRangeType <= count ? m_nDataRangeType - 1 : count - 1);
    m_pEdits->Write();
}

void CDialogDataRange::MarkOption(int index) {
    CheckOnly(m_options, index);
    const bool byColour = index == static_cast<int>(m_options.size()) - 1;
    m_pToleranceLabel->setEnabled(byColour);
    m_pTolerance->setEnabled(byColour);
}

void CDialogDataRange::OnOption(int index) {
    m_nDataRangeType = index + 1;
    MarkOption(index);
}

void CDialogDataRange::OnChangeTolerance() {
    if (m_nColorTolerance < 1) {
        m_nColorTolerance = 1;
        m_pEdits->Write();
        ShowMessage("Minimum Pixel tolerance is 1");
    }
    if (m_nColorTolerance > 10) {
        m_nColorTolerance = 10;
        m_pEdits->Write();
        ShowMessage("Maximum Pixel tolerance is 10");
    }
}

void CDialogDataRange::OnOK() {
    if (m_pEdits->Validate()) accept();
}
