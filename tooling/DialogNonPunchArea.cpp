/*
 * Keeps one whole percentage in step between an edit and a slider. m_nNonPunchPercent is the
 * shared value: typing changes it and then places the slider, while moving the slider changes it
 * and then rewrites the edit. The slider is placed with its signals blocked, so neither path
 * starts the other again.
 */
#include "DialogNonPunchArea.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include "platform/qt/DialogControls.h"
#include "platform/qt/NumberEdits.h"
#include "records/ValueRules.h"

namespace {

// The whole percentages of the template's share.
const int kLowest = static_cast<int>(value_rules::kNonPunchPercent.lower);
const int kHighest = static_cast<int>(value_rules::kNonPunchPercent.upper);

}  // namespace

CDialogNonPunchArea::CDialogNonPunchArea(QWidget* parent) : ModalDialog(parent) {
    setWindowTitle(QStringLiteral("Non Punch Data Range"));
    setSizeGripEnabled(false);
    m_pPercent = MakeEdit(IDC_PERCENT);
    m_pSlider = MakeSlider(IDC_PERCENT_SLIDER, kLowest, kHighest, 1);
    m_pEdits = new NumberEdits(this);
    // No limits are given here; OnChangePercent brings the value back into range while the user
    // types.
    m_pEdits->AddInt(m_pPercent, m_nNonPunchPercent);
    m_pEdits->SetChangeHandler([this](QLineEdit*) { OnChangePercent(); });
    connect(m_pSlider, &QSlider::valueChanged, this, [this](int position) { OnSliderMoved(position); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(MakeLabel("Percentage (%) of the Non Punch Range", 1057), 0, 0, 1, 3);
    layout->addWidget(m_pPercent, 1, 0, 1, 3);
    layout->addWidget(MakeLabel("0 %", 1058), 2, 0);
    layout->addWidget(m_pSlider, 2, 1);
    layout->addWidget(MakeLabel("100%", 1059), 2, 2);
    layout->addWidget(MakeOkCancel(this, [this] { OnOK(); }), 3, 0, 1, 3);
}

void CDialogNonPunchArea::OnInitDialog() {
    m_pEdits->Write();
    SetSlider();
}

void CDialogNonPunchArea::SetSlider() {
    // Without the blocker, setValue would emit valueChanged and OnSliderMoved would rewrite the
    // edit under the user's typing.
    const QSignalBlocker quiet(m_pSlider);
    m_pSlider->setValue(m_nNonPunchPercent);
}

void CDialogNonPunchArea::OnChangePercent() {
    // The member already holds the typed number here. A typed 130 becomes 100 and the edit is
    // rewritten; 45 lies inside, so its text is left alone.
    if (m_nNonPunchPercent >= kHighest || m_nNonPunchPercent <= kLowest) {
        m_nNonPunchPercent = m_nNonPunchPercent >= kHighest ? kHighest : kLowest;
        m_pEdits->Write();
    }
    SetSlider();
}

// The slider's page step is 1, so a click in its channel moves the value by
// one within 0..100; every other move takes the thumb's position.
void CDialogNonPunchArea::OnSliderMoved(int position) {
    m_nNonPunchPercent = position;
    m_pEdits->Write();
    SetSlider();
}

void CDialogNonPunchArea::OnOK() {
    if (m_pEdits->Validate()) accept();
}
