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

struct Option {
    int id;
    const char* text;
};

// The classification of a button is its place in this list, from 1.
const Option kOptions[] = {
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
    auto* options = MakeGroup("Data Range Option", 1118);
    auto* optionLayout = new QVBoxLayout(options);
    for (const Option& option : kOptions) {
        const int index = static_cast<int>(m_options.size());
        QRadioButton* button = MakeRadio(option.text, option.id);
        button->setAutoExclusive(false);
        connect(button, &QRadioButton::clicked, this, [this, index] { OnOption(index); });
        optionLayout->addWidget(button);
        m_options.push_back(button);
    }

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
    for (size_t i = 0; i < m_options.size(); ++i) m_options[i]->setChecked(static_cast<int>(i) == index);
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
