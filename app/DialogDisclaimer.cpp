/*
 * Shows a fixed text in a read-only box inside a group, with OK below. The constructor only builds
 * the widgets; the text is joined from the paragraph table when OnInitDialog runs, which stores it
 * in the public member and fills the box from it.
 */
#include "DialogDisclaimer.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"

namespace {

// Adjacent literals join into one string, so only the commas separate paragraphs; dropping one
// would silently merge two. The array takes its length from the list, and the loop over it
// follows.
const char* const kParagraphs[] = {
    "(1) The author warrants that Velmora Corvessa performs the functions described in its help and "
    "instruction manual. The author does not warrant that the program is free from any particular defect.",
    "(2) Native pattern files that you send to the CAD conversion service of Brannock Sefton are "
    "converted into DXF files as they are, without any modification. The terms of that service are "
    "published by Brannock Sefton.",
    "(3) You are responsible for the tools and the sizes of the perforated patterns that you design with "
    "Velmora Corvessa. When in doubt, please ask the author before the sheets are made.",
    "(4) No warranty is given for the consequences of using Velmora Corvessa, for example an "
    "infringement of intellectual property or of a patent.",
    "(5) Neither the author nor its principals or authorised resellers are liable for any loss, damage "
    "or injury that arises from the use of Velmora Corvessa.",
    "(6) Velmora Corvessa may be used only in the state in which it is delivered, under the terms of its "
    "end-user agreement; please read that agreement.",
};

}  // namespace

CDialogDisclaimer::CDialogDisclaimer(QWidget* parent) : ModalDialog(parent) {
    setWindowTitle(QStringLiteral("Disclaimer"));
    m_pText = WithId(new QPlainTextEdit, IDC_TEXT);
    m_pText->setReadOnly(true);
    // A minimum, not a fixed size; text that does not fit is reached by scrolling.
    m_pText->setMinimumSize(460, 330);

    QGroupBox* group = MakeGroup("Disclaimer", 1118);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_pText);

    auto* buttons = MakeOkOnly(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    setSizeGripEnabled(false);
}

std::string CDialogDisclaimer::DisclaimerText() {
    std::string text;
    for (const char* paragraph : kParagraphs) {
        text += paragraph;
        // The last paragraph gets the breaks too, so the text ends with an empty line.
        text += "\r\n\r\n";
    }
    return text;
}

void CDialogDisclaimer::OnInitDialog() {
    // The member keeps the "\r\n" pairs; the carriage returns are removed only from the temporary
    // QString, where "\r\n\r\n" becomes "\n\n", one blank line between paragraphs.
    m_strText = DisclaimerText();
    // The edit shows the paragraphs with plain line breaks.
    m_pText->setPlainText(QString::fromStdString(m_strText).remove(QLatin1Char('\r')));
}
