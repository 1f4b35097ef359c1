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

#include <functional>

class ModalDialog;

QLabel* MakeLabel(const char* text, int id);
QLineEdit* MakeEdit(int id);
QPushButton* MakeButton(const char* text, int id);
QRadioButton* MakeRadio(const char* text, int id);
QCheckBox* MakeCheckBox(const char* text, int id);
QGroupBox* MakeGroup(const char* title, int id);
// A horizontal slider; a click in its channel moves it by pageStep.
QSlider* MakeSlider(int id, int lower, int upper, int pageStep);

// OK (1) and Cancel (2). OK runs onOk, which decides whether the dialog
// closes; Cancel, Escape and the close box end the dialog with Cancel.
QDialogButtonBox* MakeOkCancel(ModalDialog* dialog, std::function<void()> onOk);
