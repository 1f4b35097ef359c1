/*
 * Puts a note made of three labels in a group box above an OK button and gives the controls their
 * ids; it keeps no state and connects no handlers of its own.
 */
#include "DialogPixelFormat.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"

namespace {

// The label starts without a parent; the layout it is added to makes it a child of the group box,
// which then deletes it.
QLabel* Label(const char* text, int id) {
    auto* label = new QLabel(QString::fromLatin1(text));
    SetControlId(label, id);
    return label;
}

}  // namespace

// The first label is one line high: of its three lines only the first shows.
CDialogPixelFormat::CDialogPixelFormat(QWidget* parent) : ModalDialog(parent) {
    auto* note = new QGroupBox(QStringLiteral("Note"));
    SetControlId(note, 1060);
    auto* noteLayout = new QVBoxLayout(note);
    noteLayout->addWidget(Label("The pixel format of the image file is less than 24 bit or unknown.", 1057));
    noteLayout->addWidget(Label("It will be converted into 24 bit pixel format to allow image processing", 1058));
    noteLayout->addWidget(Label("in this program.", 1059));
    auto* buttons = MakeOkOnly(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(buttons);
}
