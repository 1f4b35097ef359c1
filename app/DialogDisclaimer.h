#pragma once
// "Disclaimer", opened by Help > Disclaimer: six numbered paragraphs in a
// read-only box, closed with OK.

#include <string>

#include "platform/qt/ModalDialog.h"

class QPlainTextEdit;

class CDialogDisclaimer : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int IDC_TEXT = 1215;

    explicit CDialogDisclaimer(QWidget* parent = nullptr);

    // The text of the six paragraphs "(1)" .. "(6)", each ended by two
    // line breaks ("\r\n\r\n").
    static std::string DisclaimerText();

    std::string m_strText;  // empty until the dialog opens

protected:
    void OnInitDialog() override;

private:
    QPlainTextEdit* m_pText = nullptr;
};
