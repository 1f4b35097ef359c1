/*
 * Edits five quick links through five identical groups of controls. The constructor builds the
 * groups and fills m_links, and OnInitDialog copies the caller's arrays into the controls. From
 * then on the handlers write to the arrays directly, while typing in a description makes
 * ReadControls fetch the descriptions and paths of all links. Ending the dialog copies nothing, so
 * after Cancel the arrays may already hold changes and the caller should drop them.
 */
#include "DialogQuickLink.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/core/MessageSink.h"
#include "platform/core/ShortNames.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"

CDialogQuickLink::CDialogQuickLink(QWidget* parent) : ModalDialog(parent) {
    setWindowTitle(QStringLiteral("Quick Link Setup to Open a DXF File"));
    auto* layout = new QVBoxLayout(this);
    for (int link = 0; link < kLinkCount; ++link) layout->addWidget(CreateLinkGroup(link));

    // The buttons are named by what they do: Save ends with OK, Cancel with Cancel.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    QPushButton* save = buttons->button(QDialogButtonBox::Save);
    SetControlId(save, IDOK);
    save->setDefault(true);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Must run for every link before OnInitDialog, which uses the pointers stored here. The index
// counts from 0 and the title from 1: link 0 is "Option 1" with group number 1216.
QWidget* CDialogQuickLink::CreateLinkGroup(int link) {
    LinkControls& c = m_links[link];
    const std::string title = "Quick Link Setup Option " + std::to_string(link + 1);
    QGroupBox* group = MakeGroup(title.c_str(), IDC_GROUP[link]);
    group->setAlignment(Qt::AlignHCenter);

    QPushButton* define = MakeButton("Define Program Path", IDC_DEFINE_PATH[link]);
    // The index is captured by value, because the parameter is gone by the time a button is
    // clicked.
    connect(define, &QPushButton::clicked, this, [this, link] { OnDefineProgramPath(link); });
    QPushButton* erase = MakeButton("Erase Path", IDC_ERASE_PATH[link]);
    connect(erase, &QPushButton::clicked, this, [this, link] { OnErasePath(link); });

    c.path = MakeLabel("", IDC_PATH[link]);
    c.path->setFrameShape(QFrame::StyledPanel);
    c.path->setMinimumWidth(360);
    c.description = MakeEdit(IDC_DESCRIPTION[link]);
    // textChanged also fires for setText, not only for typing, hence the check of m_bFilling.
    connect(c.description, &QLineEdit::textChanged, this, [this] {
        if (!m_bFilling) ReadControls();
    });

    // Two independent options: a click never clears the other one.
    c.tempFile = MakeRadio("Creating Automatic Temporary file", IDC_TEMP_FILE[link]);
    c.programOnly = MakeRadio("Open Program Only", IDC_PROGRAM_ONLY[link]);
    // Both buttons share the group box as parent, and Qt would otherwise let only one of them be
    // checked.
    for (QRadioButton* option : {c.tempFile, c.programOnly}) option->setAutoExclusive(false);
    connect(c.tempFile, &QRadioButton::clicked, this,
            [this, link] { OnOption(m_links[link].tempFile, m_bTempFile[link]); });
    connect(c.programOnly, &QRadioButton::clicked, this,
            [this, link] { OnOption(m_links[link].programOnly, m_bProgramOnly[link]); });

    auto* grid = new QGridLayout(group);
    grid->addWidget(define, 0, 0);
    grid->addWidget(c.path, 0, 1, 1, 2);
    grid->addWidget(MakeLabel("Quick Link Description", IDC_DESCRIPTION_LABEL[link]), 1, 0);
    grid->addWidget(c.description, 1, 1, 1, 2);
    grid->addWidget(c.tempFile, 2, 0);
    grid->addWidget(c.programOnly, 2, 1);
    grid->addWidget(erase, 2, 2);
    return group;
}

void CDialogQuickLink::OnInitDialog() {
    // Without this flag, setting the description of link 0 would run ReadControls while the path
    // labels are still empty, and the caller's five paths would be overwritten with empty strings.
    m_bFilling = true;
    for (int link = 0; link < kLinkCount; ++link) {
        LinkControls& c = m_links[link];
        c.description->setText(QString::fromStdString(m_strLabel[link]));
        c.path->setText(QString::fromStdString(m_strPath[link]));
        c.tempFile->setChecked(m_bTempFile[link] != 0);
        c.programOnly->setChecked(m_bProgramOnly[link] != 0);
    }
    m_bFilling = false;
}

// A click marks the option, as a click on a radio button does; it is never
// taken back by a second click.
void CDialogQuickLink::OnOption(QRadioButton* button, int32_t& flag) {
    // A radio button that is not exclusive unchecks itself on a second click before clicked
    // arrives. Checking it again means the flag ends as 1 after every click.
    button->setChecked(true);
    flag = button->isChecked() ? 1 : 0;
}

void CDialogQuickLink::OnDefineProgramPath(int link) {
    FileDialogRequest request;
    request.kind = FileDialogKind::open;
    request.title = "Linking a program file";
    request.filter = "Programs (*)|*||";
    request.fileMustExist = true;
    const std::optional<std::string> path = ChooseFile(request);
    // A cancelled file dialog keeps the former path, and so does a file that fails the check
    // below.
    if (!path) return;
    const QFileInfo file(QString::fromStdString(*path));
    if (!file.isFile() || !file.isExecutable()) {
        ShowMessage("The chosen file is not a program:\n" + QuotedPath(*path));
        return;
    }
    m_strPath[link] = *path;
    // The label must change together with the array: ReadControls copies the label back, so a
    // stale text would undo the new path at the next edit of a description.
    m_links[link].path->setText(QString::fromStdString(*path));
}

// Clears array and label together for the same reason; the description and both options of the
// link stay.
void CDialogQuickLink::OnErasePath(int link) {
    m_strPath[link].clear();
    m_links[link].path->clear();
}

void CDialogQuickLink::ReadControls() {
    for (int link = 0; link < kLinkCount; ++link) {
        m_strLabel[link] = m_links[link].description->text().toStdString();
        m_strPath[link] = m_links[link].path->text().toStdString();
    }
}
