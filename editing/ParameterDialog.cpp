/*
 * Builds the controls that the parameter dialogs share and guards their closing. A derived dialog
 * lays out its rows, radios and buttons with the helpers and ties its values to m_links.
 * OnInitDialog then shows those values, later changes arrive through OnValueChanged, and OK
 * reaches accept only through OnOK.
 */
#include "ParameterDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"

ParameterDialog::ParameterDialog(QWidget* parent) : ModalDialog(parent) {
    setSizeGripEnabled(false);
    // The virtual call is made when a change happens, not here, so it reaches the override of the
    // derived dialog.
    m_links.SetChangeHandler([this](QLineEdit* edit) { OnValueChanged(edit); });
}

QLabel* ParameterDialog::NewLabel(const char* text, int id) {
    auto* label = new QLabel(QString::fromLatin1(text));
    SetControlId(label, id);
    return label;
}

QRadioButton* ParameterDialog::NewRadio(const char* text, int id) { return MakeRadio(text, id); }

QGroupBox* ParameterDialog::NewRadioGroup(const char* title, int id, const std::vector<QRadioButton*>& radios) {
    auto* group = new QGroupBox(QString::fromLatin1(title));
    SetControlId(group, id);
    auto* layout = new QVBoxLayout(group);
    for (QRadioButton* radio : radios) layout->addWidget(radio);
    return group;
}

ParameterDialog::ValueRow ParameterDialog::AddValueRow(QGridLayout* grid, int row, const RowIds& ids,
                                                       const char* caption, const char* low, const char* high,
                                                       int lower, int upper, int tickInterval) {
    // Zeroed first, so spin stays null in a row whose ids.spin is 0; callers must expect that.
    ValueRow controls{};
    controls.caption = NewLabel(caption, ids.caption);
    controls.low = NewLabel(low, ids.low);
    controls.high = NewLabel(high, ids.high);
    controls.slider = new QSlider(Qt::Horizontal);
    SetControlId(controls.slider, ids.slider);
    controls.slider->setRange(lower, upper);
    controls.slider->setMinimumWidth(200);
    // Set before any value is linked: this function only builds the row, and linking the edit,
    // slider and spin is left to the caller.
    UseTrackBarPageKeys(controls.slider);
    if (tickInterval > 0) {
        controls.slider->setTickInterval(tickInterval);
        controls.slider->setTickPosition(QSlider::TicksBelow);
    }
    controls.edit = new QLineEdit;
    SetControlId(controls.edit, ids.edit);
    controls.edit->setMaximumWidth(70);
    grid->addWidget(controls.caption, row, 0);
    grid->addWidget(controls.low, row, 1, Qt::AlignRight);
    grid->addWidget(controls.slider, row, 2);
    grid->addWidget(controls.high, row, 3);
    grid->addWidget(controls.edit, row, 4);
    if (ids.spin) {
        controls.spin = new SpinButtons;
        SetControlId(controls.spin, ids.spin);
        grid->addWidget(controls.spin, row, 5);
    }
    return controls;
}

QDialogButtonBox* ParameterDialog::NewButtons() {
    auto* buttons = MakeOkCancel(this, [this] { OnOK(); });
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    return buttons;
}

void ParameterDialog::OnInitDialog() {
    m_links.Write();
    m_links.ShowPositions();
}

void ParameterDialog::OnOK() {
    // The order matters: FinishOK runs only once every edit has been read, so it can rely on the
    // values. A false from either keeps the dialog open.
    if (m_links.Validate() && FinishOK()) accept();
}
