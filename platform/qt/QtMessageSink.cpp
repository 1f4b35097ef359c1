#include "QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextBoundaryFinder>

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

// The longest run of characters without a blank that the box wraps only at
// blanks; a longer one, such as a long file name, may break anywhere.
constexpr qsizetype kLongestWord = 30;

// The run with a zero-width space, a break opportunity that shows nothing,
// between each two of its characters (whole graphemes, never inside one).
QString BreakableAnywhere(const QString& run) {
    QString breakable;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run);
    qsizetype from = 0;
    for (qsizetype to = graphemes.toNextBoundary(); to > from; to = graphemes.toNextBoundary()) {
        if (from > 0) breakable += QChar(0x200B);
        breakable += run.mid(from, to - from);
        from = to;
    }
    return breakable;
}

// The text, its long runs made breakable anywhere, so that the box wraps them
// within its width instead of letting them run past its edge.
QString WrappableText(const QString& text) {
    QString wrappable;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace()) ++end;
        const QString run = text.mid(i, end - i);
        wrappable += run.size() > kLongestWord ? BreakableAnywhere(run) : run;
        for (; end < text.size() && text[end].isSpace(); ++end) wrappable += text[end];
        i = end;
    }
    return wrappable;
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
