#pragma once
// Numbered controls for building dialogs and pages, and the OK and Cancel
// buttons of a dialog under their control numbers.

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

class ModalDialog;
class QTreeWidget;
class QTreeWidgetItem;

QLabel* MakeLabel(const char* text, int id);
QLineEdit* MakeEdit(int id);
QPushButton* MakeButton(const char* text, int id);
// A radio button whose mark is drawn from the dialogs' skin
// (CSkinRadioButton with skin CSkinRadioButton::kRadioSkin).
QRadioButton* MakeRadio(const char* text, int id);
QCheckBox* MakeCheckBox(const char* text, int id);
QGroupBox* MakeGroup(const char* title, int id);
// A horizontal slider; a click in its channel moves it by pageStep.
QSlider* MakeSlider(int id, int lower, int upper, int pageStep);
// Page Up and Page Down move slider as the window system's track bars do:
// Page Up a page towards the lower end, Page Down towards the upper end (the
// toolkit's own sliders go the other way). MakeSlider's sliders have it.
void UseTrackBarPageKeys(QSlider* slider);

// One choice of a group of radio buttons: its control number and caption.
struct RadioOption {
    int id;
    const char* text;
};

// A group box of radio buttons, one per option in order, appended to buttons.
// The buttons are not exclusive by themselves: the dialog checks one with
// CheckOnly, so that a value outside the list can leave them all clear or
// pick a fallback. A click calls onClick with the button's index.
QGroupBox* MakeRadioGroup(const char* title, int id, std::span<const RadioOption> options,
                          std::vector<QRadioButton*>& buttons, std::function<void(int)> onClick);
// Checks the button at index and clears the others.
void CheckOnly(const std::vector<QRadioButton*>& buttons, int index);

// The body of a dialog that chooses one option of a list by its number (from
// 1), the last of which uses the controls of box: the option group (titled,
// numbered 1118) over box, over OK and Cancel. A click on an option calls
// onOption with its index; OK runs onOk.
void MakeOptionDialog(ModalDialog* dialog, const char* title, std::span<const RadioOption> options,
                      std::vector<QRadioButton*>& buttons, std::function<void(int)> onOption, QWidget* box,
                      std::function<void()> onOk);
// The index of the button of option number value; a number outside the list
// picks the last button.
int OptionIndex(int32_t value, const std::vector<QRadioButton*>& buttons);
// Checks the button at index alone and enables the controls of the last
// option only while it is the one checked.
void CheckOption(const std::vector<QRadioButton*>& buttons, int index, std::initializer_list<QWidget*> lastOnly);

// The body of a dialog that picks an item from a one-column tree: the tree
// (numbered id, first column width wide) over a Cancel button. The tree has
// no header unless header is set (then an empty one); a valid minimum is the
// tree's least size. A double click on an item calls onDoubleClick with it.
QTreeWidget* MakePickerTree(ModalDialog* dialog, int id, int width,
                            std::function<void(QTreeWidgetItem*)> onDoubleClick, bool header = false,
                            QSize minimum = QSize());
// A top-level row of a picker tree in the grey colour of its groups, with one
// child row per name, collapsed.
QTreeWidgetItem* AddPickerGroup(QTreeWidget* tree, const QString& caption, QColor colour,
                                const std::vector<std::string>& names);

// OK (1) and Cancel (2). OK runs onOk, which decides whether the dialog
// closes; Cancel, Escape and the close box end the dialog with Cancel.
QDialogButtonBox* MakeOkCancel(ModalDialog* dialog, std::function<void()> onOk);
// OK (1) alone, the default button, ending the dialog with OK.
QDialogButtonBox* MakeOkOnly(ModalDialog* dialog);
// Cancel (2) alone, for dialogs that end by a choice made in them.
QDialogButtonBox* MakeCancelOnly(ModalDialog* dialog);
