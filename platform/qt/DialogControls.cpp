/*
 * Builds the numbered controls of dialogs and wires their signals to the callers' callbacks. The
 * small makers hand back a widget without a parent, which belongs to nobody until a layout or
 * parent takes it. MakeRadioGroup, MakeOkCancel and MakeCancelOnly are the parts from which
 * MakeOptionDialog and MakePickerTree fill a whole dialog, so those two need a dialog that has no
 * layout yet. Which radio button of a group is checked is settled by CheckOnly, not by Qt.
 */
#include "DialogControls.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ControlIds.h"
#include "ModalDialog.h"
#include "SkinRadioButton.h"

// Captions are read as Latin-1, one byte per character, so a UTF-8 literal with letters beyond
// ASCII would show wrong characters.
QLabel* MakeLabel(const char* text, int id) { return WithId(new QLabel(QString::fromLatin1(text)), id); }

QLineEdit* MakeEdit(int id) { return WithId(new QLineEdit, id); }

QPushButton* MakeButton(const char* text, int id) {
    auto* button = WithId(new QPushButton(QString::fromLatin1(text)), id);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter could then
    // press this one instead of the dialog's default.
    button->setAutoDefault(false);
    return button;
}

QRadioButton* MakeRadio(const char* text, int id) {
    auto* radio = WithId(new CSkinRadioButton(QString::fromLatin1(text)), id);
    radio->m_nSkinBitmapId = CSkinRadioButton::kRadioSkin;
    return radio;
}

QCheckBox* MakeCheckBox(const char* text, int id) { return WithId(new QCheckBox(QString::fromLatin1(text)), id); }

QGroupBox* MakeGroup(const char* title, int id) { return WithId(new QGroupBox(QString::fromLatin1(title)), id); }

namespace {

// Turns the page keys of the slider it watches into the page actions of a
// track bar; the slider handles the action as it would a click in its channel.
class TrackBarPageKeys : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* slider = qobject_cast<QAbstractSlider*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (!slider || (key != Qt::Key_PageUp && key != Qt::Key_PageDown)) return false;
        // Qt steps up on Page Up unless invertedControls is set; the comparison turns both cases
        // round. At value 50 with a page of 10, Page Up gives 40 on a plain slider and 60 on an
        // inverted one.
        const bool towardsLower = (key == Qt::Key_PageUp) != slider->invertedControls();
        // triggerAction emits actionTriggered before the new value is set, so a LinkedValue on
        // this slider can still hold the step at its bounds.
        slider->triggerAction(towardsLower ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
        // Taking the event keeps the slider from moving a second time, its own way.
        return true;
    }
};

constexpr const char* kTrackBarPageKeys = "trackBarPageKeys";

}  // namespace

void UseTrackBarPageKeys(QSlider* slider) {
    // The mark on the slider keeps repeated calls from stacking up filters.
    if (slider->property(kTrackBarPageKeys).toBool()) return;
    slider->setProperty(kTrackBarPageKeys, true);
    // The slider is the filter's parent and deletes it.
    slider->installEventFilter(new TrackBarPageKeys(slider));
}

QSlider* MakeSlider(int id, int lower, int upper, int pageStep) {
    auto* slider = WithId(new QSlider(Qt::Horizontal), id);
    slider->setRange(lower, upper);
    slider->setPageStep(pageStep);
    UseTrackBarPageKeys(slider);
    return slider;
}

QGroupBox* MakeRadioGroup(const char* title, int id, std::span<const RadioOption> options,
                          std::vector<QRadioButton*>& buttons, std::function<void(int)> onClick) {
    QGroupBox* group = MakeGroup(title, id);
    auto* layout = new QVBoxLayout(group);
    for (const RadioOption& option : options) {
        // Numbering goes on from what buttons already holds: with 3 in it, the first option here
        // gets index 3.
        const int index = static_cast<int>(buttons.size());
        QRadioButton* button = MakeRadio(option.text, option.id);
        // Qt does not let the checked button of an exclusive set be cleared, which CheckOnly must
        // do. Without exclusivity a click leaves the other buttons alone, so onClick has to settle
        // the group.
        button->setAutoExclusive(false);
        // clicked is not emitted by setChecked, so CheckOnly does not call onClick again.
        QObject::connect(button, &QRadioButton::clicked, group, [onClick, index] { onClick(index); });
        layout->addWidget(button);
        buttons.push_back(button);
    }
    return group;
}

void CheckOnly(const std::vector<QRadioButton*>& buttons, int index) {
    // An index of no button, such as -1, clears them all.
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(static_cast<int>(i) == index);
}

QDialogButtonBox* MakeOkCancel(ModalDialog* dialog, std::function<void()> onOk) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    SetControlId(buttons->button(QDialogButtonBox::Ok), ModalDialog::IDOK);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), ModalDialog::IDCANCEL);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, std::move(onOk));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QDialogButtonBox* MakeCancelOnly(ModalDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), ModalDialog::IDCANCEL);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QDialogButtonBox* MakeOkOnly(ModalDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    SetControlId(ok, ModalDialog::IDOK);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    return buttons;
}

QTreeWidget* MakePickerTree(ModalDialog* dialog, int id, int width,
                            std::function<void(QTreeWidgetItem*)> onDoubleClick, bool header, QSize minimum) {
    auto* tree = WithId(new QTreeWidget, id);
    tree->setColumnCount(1);
    if (header)
        tree->setHeaderLabel(QString());
    else
        tree->setHeaderHidden(true);
    tree->setColumnWidth(0, width);
    if (minimum.isValid()) tree->setMinimumSize(minimum);
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, dialog,
                     [onDoubleClick](QTreeWidgetItem* item) { onDoubleClick(item); });
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(tree);
    layout->addWidget(MakeCancelOnly(dialog));
    return tree;
}

QTreeWidgetItem* AddPickerGroup(QTreeWidget* tree, const QString& caption, QColor colour,
                                const std::vector<std::string>& names) {
    auto* group = new QTreeWidgetItem(tree, QStringList{caption});
    group->setForeground(0, colour);
    for (const std::string& name : names) new QTreeWidgetItem(group, QStringList{QString::fromStdString(name)});
    return group;
}

void MakeOptionDialog(ModalDialog* dialog, const char* title, std::span<const RadioOption> options,
                      std::vector<QRadioButton*>& buttons, std::function<void(int)> onOption, QWidget* box,
                      std::function<void()> onOk) {
    auto* group = MakeRadioGroup(title, 1118, options, buttons, std::move(onOption));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(group);
    layout->addWidget(box);
    layout->addWidget(MakeOkCancel(dialog, std::move(onOk)));
}

int OptionIndex(int32_t value, const std::vector<QRadioButton*>& buttons) {
    const int count = static_cast<int>(buttons.size());
    // Values count from 1 and indexes from 0: with 4 buttons, 1 gives 0 and 4 gives 3, while 0, -2
    // or 9 fall back to 3. With no buttons the answer is -1.
    return value >= 1 && value <= count ? value - 1 : count - 1;
}

void CheckOption(const std::vector<QRadioButton*>& buttons, int index, std::initializer_list<QWidget*> lastOnly) {
    CheckOnly(buttons, index);
    const bool last = index == static_cast<int>(buttons.size()) - 1;
    for (QWidget* control : lastOnly) control->setEnabled(last);
}
