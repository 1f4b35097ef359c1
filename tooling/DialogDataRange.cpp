/*
 * Lets the user pick how the data range is classified and sets the tolerance used with the last
 * choice. A click stores the type at once, as the button's index plus 1. The tolerance is
 * corrected while it is typed rather than at OK: the change handler brings the member back into
 * range, rewrites the edit and then tells the user. OnOK is left with validating the edit.
 */
#include "DialogDataRange.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/MessageSink.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/NumberEdits.h"
#include "records/ValueRules.h"

namespace {

// The classification of a button is its place in this list, from 1.
const RadioOption kOptions[] = {
    {CDialogDataRange::IDC_ORDER_PRIORITY_1, "Order Priority 1 (Equal Spacing)"},
    {CDialogDataRange::IDC_ORDER_PRIORITY_2, "Order Priority 2 by Diameter proportionally"},
    {CDialogDataRange::IDC_ORDER_PRIORITY_3, "Order Priority 3 by Tool Area proportionally"},
    {CDialogDataRange::IDC_ASCENDING_BY_DIAMETER, "Sorted Ascending by Diameter proportionally"},
    {CDialogDataRange::IDC_DESCENDING_BY_DIAMETER, "Sorted Descending by Diameter proportionally"},
    {CDialogDataRange::IDC_ASCENDING_BY_AREA, "Sorted Ascending by Tool Area proportionally"},
    {CDialogDataRange::IDC_DESCENDING_BY_AREA, "Sorted Descending by Tool Area proportionally"},
    {CDialogDataRange::IDC_BY_TOOL_COLOR, "Sorted by Tool Color "},
};

}  // namespace

CDialogDataRange::CDialogDataRange(QWidget* parent) : ModalDialog(parent) {
    setWindowTitle(QStringLiteral("Data Range Classification"));
    m_pToleranceLabel = MakeLabel("Tool Color Tolerance in Pixel ( 1 - 10 )", IDC_TOLERANCE_LABEL);
    m_pTolerance = MakeEdit(IDC_TOLERANCE);
    auto* tolerance = new QGroupBox;
    auto* toleranceLayout = new QVBoxLayout(tolerance);
    toleranceLayout->addWidget(m_pToleranceLabel);
    toleranceLayout->addWidget(m_pTolerance);
    m_pEdits = new NumberEdits(this);
    // No limits are given here, because OnChangeTolerance holds the value in its range.
    m_pEdits->AddInt(m_pTolerance, m_nColorTolerance);
    m_pEdits->SetChangeHandler([this](QLineEdit*) { OnChangeTolerance(); });

    MakeOptionDialog(
        this, "Data Range Option", kOptions, m_options, [this](int index) { OnOption(index); }, tolerance,
        [this] { OnOK(); });
}

void CDialogDataRange::OnInitDialog() {
    MarkOption(OptionIndex(m_nDataRangeType, m_options));
    m_pEdits->Write();
}

// The label is passed along with the edit so that both are enabled or disabled together.
void CDialogDataRange::MarkOption(int index) {
    CheckOption(m_options, index, {m_pToleranceLabel, m_pTolerance});
}

void CDialogDataRange::OnOption(int index) {
    m_nDataRangeType = index + 1;
    MarkOption(index);
}

// Works on the member, not on the text. With the range 1 to 10, a typed 0 becomes 1 and a typed 25
// becomes 10. The messages and the label spell these limits out, so a change of kColorTolerance
// must be made there as well.
void CDialogDataRange::OnChangeTolerance() {
    const value_rules::IntRange& tolerance = value_rules::kColorTolerance;
    if (m_nColorTolerance < tolerance.lower) {
        m_nColorTolerance = tolerance.lower;
        // The corrected value is written before the message, so the edit already shows it while
        // the message is up. Should the write call this handler again, the member is in range and
        // nothing more happens.
        m_pEdits->Write();
        ShowMessage("Minimum Pixel tolerance is 1");
    }
    if (m_nColorTolerance > tolerance.upper) {
        m_nColorTolerance = tolerance.upper;
        m_pEdits->Write();
        ShowMessage("Maximum Pixel tolerance is 10");
    }
}

void CDialogDataRange::OnOK() {
    if (m_pEdits->Validate()) accept();
}
