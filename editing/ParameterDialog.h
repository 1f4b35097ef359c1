#pragma once
// Base of the parameter dialogs of the image operations (and of the small
// value dialogs of the drawing tools). The caller sets the public value
// members, runs DoModal and reads them back after IDOK; nothing survives the
// dialog. Each value is shown by an edit, a slider and perhaps a spin linked
// through m_links; the dialog only shows and bounds the values.
//
// OK reads every edit: the first whose text is not a number brings "Enter an
// integer." or "Enter a number." (once, here, not at every keystroke) and the
// dialog stays open. The values are not bounded again at OK.

#include <QDialogButtonBox>
#include <QRadioButton>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/NumberEdits.h"
#include "platform/qt/ModalDialog.h"

class QGridLayout;
class QGroupBox;
class QLabel;

class ParameterDialog : public ModalDialog {
    Q_OBJECT
public:
    explicit ParameterDialog(QWidget* parent = nullptr);

protected:
    // The controls of one value in a row of a grid: caption, the slider
    // between its two end labels, the edit and the spin (spin 0: none).
    struct RowIds {
        int caption;
        int low;
        int slider;
        int high;
        int edit;
        int spin;
    };
    struct ValueRow {
        QLabel* caption;
        QLabel* low;
        QSlider* slider;
        QLabel* high;
        QLineEdit* edit;
        SpinButtons* spin;
    };
    // tickInterval 0 draws no tick marks.
    ValueRow AddValueRow(QGridLayout* grid, int row, const RowIds& ids, const char* caption, const char* low,
                         const char* high, int lower, int upper, int tickInterval);

    static QLabel* NewLabel(const char* text, int id);
    static QRadioButton* NewRadio(const char* text, int id);
    // A group box holding radios one under the other.
    static QGroupBox* NewRadioGroup(const char* title, int id, const std::vector<QRadioButton*>& radios);
    // Clicking a radio gives member the radio's number (the radios of one
    // group box clear one another).
    template <class T>
    void LinkChoice(T& member, const std::vector<std::pair<QRadioButton*, int>>& radios) {
        for (const auto& [radio, number] : radios)
            connect(radio, &QRadioButton::clicked, this,
                    [&member, number = number] { member = static_cast<T>(number); });
    }
    // OK and Cancel; OK runs OnOK.
    QDialogButtonBox* NewButtons();

    // The filled edits and sliders, as the first data exchange leaves them.
    void OnInitDialog() override;
    // After a control changed a value, with the value's edit.
    virtual void OnValueChanged(QLineEdit* /*edit*/) {}
    // The dialog's own last step of OK, once every edit reads: it may settle
    // values or refuse with a message; false keeps the dialog open.
    virtual bool FinishOK() { return true; }
    // An edit that is no linked value but must read at OK; refusal gives the
    // message, empty when the text reads. Checked after the linked values.
    void CheckAtOK(QLineEdit* edit, std::function<std::string()> refusal) {
        m_links.CheckAtOK(edit, std::move(refusal));
    }

    NumberEdits m_links;

private:
    void OnOK();
};
