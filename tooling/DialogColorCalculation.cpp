/*
 * Lets the user pick one way of calculating a pixel's value and, for the last one, type three
 * weights. The choice is kept from 1 while the buttons are counted from 0, and OnInitDialog and
 * OnOption convert between the two. The weight edits are tied to their members, and OnOK checks
 * first each number and then their sum.
 */
#include "DialogColorCalculation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/MessageSink.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/NumberEdits.h"
#include "records/ValueRules.h"

namespace {

// The calculation of a button is its place in this list, from 1.
const RadioOption kOptions[] = {
    {CDialogColorCalculation::IDC_AVERAGING, "Averaging Value (Default)"},
    {CDialogColorCalculation::IDC_LUMINANCE, "Luminance (For Data Range using Tool Color)"},
    {CDialogColorCalculation::IDC_DESATURATION, "Desaturation"},
    {CDialogColorCalculation::IDC_DECOMPOSITION_MAX, "Decomposition MAX"},
    {CDialogColorCalculation::IDC_DECOMPOSITION_MIN, "Decomposition MIN"},
    {CDialogColorCalculation::IDC_RED_COMPONENT, "RED Component Color"},
    {CDialogColorCalculation::IDC_GREEN_COMPONENT, "GREEN Component Color"},
    {CDialogColorCalculation::IDC_BLUE_COMPONENT, "BLUE Component Color"},
    {CDialogColorCalculation::IDC_CUSTOM_RGB, "Custom RGB Value"},
};

}  // namespace

CDialogColorCalculation::CDialogColorCalculation(QWidget* parent) : ModalDialog(parent) {
    setWindowTitle(QStringLiteral("Pixel Calculation"));
    auto* weights = MakeGroup("Total Value will be rescaled to 1.0", 1115);
    auto* weightLayout = new QGridLayout(weights);
    // The order red, green, blue is shared with the labels and the AddFloat calls below; a change
    // in one place must be made in the others.
    m_weights = {MakeEdit(IDC_RED), MakeEdit(IDC_GREEN), MakeEdit(IDC_BLUE)};
    const std::pair<const char*, int> labels[] = {{"Red", 1280}, {"Green", 1278}, {"Blue", 1279}};
    for (int i = 0; i < 3; ++i) {
        weightLayout->addWidget(MakeLabel(labels[i].first, labels[i].second), 0, i);
        weightLayout->addWidget(m_weights[i], 1, i);
    }
    m_pEdits = new NumberEdits(this);
    const value_rules::FloatRange& weight = value_rules::kCustomWeight;
    m_pEdits->AddFloat(m_weights[0], m_fCustomRed, weight.lower, weight.upper);
    m_pEdits->AddFloat(m_weights[1], m_fCustomGreen, weight.lower, weight.upper);
    m_pEdits->AddFloat(m_weights[2], m_fCustomBlue, weight.lower, weight.upper);

    // The buttons in m_options are made here in the order of kOptions, so MarkOption can be used
    // after this call.
    MakeOptionDialog(
        this, "Color Calculation Option", kOptions, m_options, [this](int index) { OnOption(index); }, weights,
        [this] { OnOK(); });
}

void CDialogColorCalculation::OnInitDialog() {
    MarkOption(OptionIndex(m_nPixelCalculation, m_options));
    m_pEdits->Write();
}

void CDialogColorCalculation::MarkOption(int index) {
    CheckOption(m_options, index, {m_weights[0], m_weights[1], m_weights[2]});
}

// The last button has index 8 and stores calculation 9. The member is set at the click, not at OK.
void CDialogColorCalculation::OnOption(int index) {
    m_nPixelCalculation = index + 1;
    MarkOption(index);
}

// The numbers are validated first, so that the sum is taken from accepted weights.
void CDialogColorCalculation::OnOK() {
    if (!m_pEdits->Validate()) return;
    // Every calculation outside 1..8 is made with the weights.
    const bool custom = m_nPixelCalculation < 1 || m_nPixelCalculation > 8;
    // Written as not greater than 0 so that a NaN sum is refused too. Weights of 0, 0 and 0 are
    // refused, while the default three times 0.33 passes with about 0.99. With calculation 1 to 8
    // the sum is not looked at.
    if (custom && !(m_fCustomRed + m_fCustomGreen + m_fCustomBlue > 0.0f)) {
        ShowMessage("The Red, Green and Blue values must add up to more than 0.");
        // The red weight stands for all three; its text is selected so that typing replaces it.
        m_weights[0]->setFocus();
        m_weights[0]->selectAll();
        return;
    }
    accept();
}
