#include "QtMessageSink.h"

#include <algorithm>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QTextBoundaryFinder>

#include "WrappableText.h"

namespace {

// A box lays its text out several times before it shows (Qt measures its
// label at several widths), at a cost that grows with the text, and faster
// than the text within a character made of thousands of combining marks. The
// program's messages stay far below these bounds (outside texts are quoted
// through QuotedText); a text beyond them shows its beginning and "…", so
// that any box shows at once and fits the screen.
constexpr qsizetype kMostShownCharacters = 2000;
constexpr int kMostShownLines = 40;

// The text as the box shows it: "\r\n" as a line break, cut at the bounds
// above on a character's boundary. Only the bytes that can be shown are
// converted, so that the cost stays within the bounds whatever the text.
QString ShownText(const std::string& text) {
    // A character is at most 4 bytes and at least one UTF-16 unit.
    const size_t mostBytes = 4 * static_cast<size_t>(kMostShownCharacters + 1);
    const bool bytesCut = text.size() > mostBytes;
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(bytesCut ? mostBytes : text.size()));
    shown.replace("\r\n", "\n");
    qsizetype cut = std::min(shown.size(), kMostShownCharacters);
    for (qsizetype i = 0, lines = 1; i < cut; ++i)
        if (shown[i] == '\n' && ++lines > kMostShownLines) cut = i;
    if (!bytesCut && cut == shown.size()) return shown;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, shown);
    characters.setPosition(cut);
    if (!characters.isAtBoundary()) cut = std::max<qsizetype>(characters.toPreviousBoundary(), 0);
    return shown.left(cut) + QChar(0x2026);
}

// The width a window manager's title bar needs to show `title` whole: the
// title in the system's title font, bold as most bars draw it, centred
// between the window's icon on one side and up to three buttons (minimise,
// maximise, close) on the other, each about a line and a half of that font
// wide; so the room of three buttons stands on either side of the title.
int TitleBarWidth(const QString& title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int button = metrics.height() * 3 / 2;
    return metrics.horizontalAdvance(title) + 6 * button;
}

// Qt fits a box to its text and allows its title only 50 pixels beyond the
// title's width in the font of its own subwindows' bars, which a window
// manager's bar, with its icon and buttons, cuts down to a few letters. A
// spacer as wide as the bar needs, under the rest, holds the box at least
// that wide. It takes at most half the screen's width, within what Qt lets
// a box grow to without cutting its text: a title longer than that the bar
// shortens.
void FitTitle(QMessageBox& box) {
    auto* layout = qobject_cast<QGridLayout*>(box.layout());
    if (!layout) return;
    const int half = box.screen()->availableGeometry().width() / 2;
    const int width = std::min(TitleBarWidth(box.windowTitle()), half);
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), layout->rowCount(), 0, 1,
                    layout->columnCount());
}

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
    QMessageBox box(IconOf(message.icon), QString::fromStdString(caption), QString(), ButtonsOf(message.buttons),
                    QApplication::activeWindow());
    // The texts are the program's own, with line breaks written as "\r\n" or "\n".
    box.setTextFormat(Qt::PlainText);
    box.setText(WrappableText(ShownText(message.text)));
    FitTitle(box);
    // Escape and the close box answer Cancel where there is one, otherwise No or OK.
    if (message.buttons == MsgButtons::yesNo) box.setEscapeButton(QMessageBox::No);
    if (message.defaultAnswer) box.setDefaultButton(ButtonOf(*message.defaultAnswer));
    return AnswerOf(box.exec());
}
