#include "QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>

#include "WrappableText.h"

namespace {

QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::information: return QMessageBox::Information;
    case MsgIcon::warning: return QMessageBox::Warning;
    case MsgIcon::error: return QMessageBox::Critical;
    case MsgIcon::question: return QMessageBox::Question;
    case MsgIcon::none: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::okCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::yesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::yesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::ok: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ButtonOf(MsgAnswer answer) {
    switch (answer) {
    case MsgAnswer::cancel: return QMessageBox::Cancel;
    case MsgAnswer::yes: return QMessageBox::Yes;
    case MsgAnswer::no: return QMessageBox::No;
    case MsgAnswer::ok: break;
    }
    return QMessageBox::Ok;
}

MsgAnswer AnswerOf(int button) {
    switch (button) {
    case QMessageBox::Cancel: return MsgAnswer::cancel;
    case QMessageBox::Yes: return MsgAnswer::yes;
    case QMessageBox::No: return MsgAnswer::no;
    default: return MsgAnswer::ok;
    }
}

}  // namespace

QtMessageSink::QtMessageSink(std::string defaultCaption)
    : m_defaultCaption(std::move(defaultCaption)) {}

MsgAnswer QtMessageSink::Show(const Message& message) {
    const std::string& caption = message.caption.empty() ? m_defaultCaption : message.caption;
    QMessageBox box(IconOf(message.icon), QString::fromStdString(caption),
                    QString::fromStdString(message.text), ButtonsOf(message.buttons),
                    QApplication::activeWindow());
    // The texts are the program's own, with line breaks written as "\r\n" or "\n".
    box.setTextFormat(Qt::PlainText);
    box.setText(WrappableText(QString::fromStdString(message.text).replace("\r\n", "\n")));
    // Escape and the close box answer Cancel where there is one, otherwise No or OK.
    if (message.buttons == MsgButtons::yesNo) box.setEscapeButton(QMessageBox::No);
    if (message.defaultAnswer) box.setDefaultButton(ButtonOf(*message.defaultAnswer));
    return AnswerOf(box.exec());
}
