#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/AboutVLM.h"
#include "app/DialogDisclaimer.h"
#include "app/LookCommands.h"
#include "platform/core/DataFolder.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/Looks.h"
#include "platform/qt/PrintPreviewDialog.h"
#include "support/ApplicationTestSupport.h"
#include "support/QtTestSupport.h"
#include "windowmodel/ResourceTables.h"

namespace {

// The look number in "InitGUI.d1t" (its seventh value).
int32_t LookInFile() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadFileBytes(data_folder::File("InitGUI.d1t"), bytes));
    int32_t look = 0;
    if (bytes.size() >= 28) std::memcpy(&look, &bytes[24], 4);
    return look;
}

void WriteLookInFile(int32_t look) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(data_folder::File("InitGUI.d1t"), bytes));
    std::memcpy(&bytes[24], &look, 4);
    ASSERT_TRUE(WriteFileBytes(data_folder::File("InitGUI.d1t"), bytes));
}

QPalette PaletteOfLook(int look) {
    const QPalette current = QApplication::palette();
    looks::Apply(look);
    const QPalette palette = QApplication::palette();
    QApplication::setPalette(current);
    return palette;
}

// The look commands whose menu entries carry the check mark.
std::vector<int> CheckedLooks(CMainFrame* frame) {
    frame->OnIdle();
    std::vector<int> checked;
    for (const look_commands::LookCommand& look : look_commands::All())
        if (frame->GetCommands().Action(look.id)->isChecked()) checked.push_back(look.number);
    return checked;
}

class ShellCommands : public ApplicationTest {};

}  // namespace

TEST_F(ShellCommands, ALookChecksOnlyItsEntryIsWrittenAndShownAgainAfterARestart) {
    frame->GetCommands().Execute(res::ID_LOOK_VS2010);
    EXPECT_EQ(frame->m_nTheme, 14);
    EXPECT_EQ(CheckedLooks(frame), std::vector<int>{14});
    EXPECT_EQ(LookInFile(), 14);
    EXPECT_EQ(QApplication::palette(), PaletteOfLook(14));

    Restart();
    EXPECT_EQ(frame->m_nTheme, 14);
    EXPECT_EQ(CheckedLooks(frame), std::vector<int>{14});
    EXPECT_EQ(QApplication::palette(), PaletteOfLook(14));
}

TEST_F(ShellCommands, ChoosingTheActiveLookWritesTheFileAgain) {
    frame->GetCommands().Execute(res::ID_LOOK_OFFICE_2008_BLUE);  // look 5
    WriteLookInFile(7);
    frame->GetCommands().Execute(res::ID_LOOK_OFFICE_2008_BLUE);
    EXPECT_EQ(LookInFile(), 5);
}

TEST_F(ShellCommands, LookZeroInTheFileChecksNothingAndShowsLookNine) {
    frame->GetCommands().Execute(res::ID_LOOK_OFFICE_XP);
    WriteLookInFile(0);
    Restart();
    EXPECT_EQ(frame->m_nTheme, 0);
    EXPECT_TRUE(CheckedLooks(frame).empty());
    EXPECT_EQ(QApplication::palette(), PaletteOfLook(9));
}

TEST_F(ShellCommands, HelpOpensTheManualAndTheMakersPages) {
    ScopedAddressRecorder desktop;
    {
        ScopedMessageRecorder messages;
        frame->GetCommands().Execute(res::ID_HELP_CONTENTS);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{HelpFileMissingText(m_app->GetHelpFilePath())});
    }
    EXPECT_EQ(m_app->GetHelpFilePath(), data_folder::File("helpmanual.html").string());
    ASSERT_TRUE(WriteFileBytes(m_app->GetHelpFilePath(), {'<', 'p', '>'}));
    frame->GetCommands().Execute(res::ID_HELP_CONTENTS);
    frame->GetCommands().Execute(res::ID_HELP_WEB);
    frame->GetCommands().Execute(res::ID_HELP_TUTORIAL);
    std::filesystem::remove(m_app->GetHelpFilePath());
    ASSERT_EQ(desktop.addresses.size(), 3u);
    EXPECT_EQ(desktop.addresses[0], "file://" + data_folder::File("helpmanual.html").string());
    EXPECT_EQ(desktop.addresses[1], "https://www.brannocksefton.example");
    EXPECT_EQ(desktop.addresses[2], "https://www.brannocksefton.example/information");
}

// A desktop without a program for the manual: the user learns where it lies.
TEST_F(ShellCommands, HelpTellsWhereTheManualLiesWhenNothingOpensIt) {
    ScopedAddressRecorder desktop;
    desktop.taken = false;
    const std::string path = m_app->GetHelpFilePath();
    ASSERT_TRUE(WriteFileBytes(path, {'<', 'p', '>'}));
    ScopedMessageRecorder messages;
    frame->GetCommands().Execute(res::ID_HELP_CONTENTS);
    std::filesystem::remove(path);
    EXPECT_EQ(desktop.addresses.size(), 1u);
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{HelpFileNotOpenedText(path)});
    EXPECT_NE(messages.Texts()[0].find("could not be opened"), std::string::npos);
    EXPECT_NE(messages.Texts()[0].find(path), std::string::npos);
}

// Without a program for web pages, each page of the maker's site is named
// to the user with its address.
TEST_F(ShellCommands, WebPagesTellTheirAddressWhenNothingOpensThem) {
    const struct {
        int command;
        const char* address;
    } pages[] = {
        {res::ID_HELP_WEB, "https://www.brannocksefton.example"},
        {res::ID_HELP_TUTORIAL, "https://www.brannocksefton.example/information"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.address);
        ScopedAddressRecorder desktop;
        desktop.taken = false;
        ScopedMessageRecorder messages;
        frame->GetCommands().Execute(page.command);
        EXPECT_EQ(desktop.addresses, std::vector<std::string>{page.address});
        ASSERT_EQ(messages.Texts(), std::vector<std::string>{WebPageNotOpenedText(page.address)});
        EXPECT_NE(messages.Texts()[0].find("could not be opened"), std::string::npos);
        EXPECT_NE(messages.Texts()[0].find(page.address), std::string::npos);
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::warning);
    }
}

namespace {

// A caption as the user reads it: no mnemonic marks, no shortcut after a tab.
QString Shown(QString text) {
    text = text.left(text.indexOf('\t') < 0 ? text.size() : text.indexOf('\t'));
    return text.remove('&').trimmed();
}

// Every menu path of the menu bar, with or without a document: "File",
// "File > Open...", "View > Application Look > Office 2010 Theme", ...
std::set<QString> MenuPaths(const QMenu* menu, const QString& path, std::set<QString> paths = {}) {
    paths.insert(path);
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        if (const QMenu* sub = action->menu())
            paths = MenuPaths(sub, path + QStringLiteral(" > ") + Shown(sub->title()), std::move(paths));
        else
            paths.insert(path + QStringLiteral(" > ") + Shown(action->text()));
    }
    return paths;
}

std::set<QString> MenuBarPaths(const CMainFrame* frame) {
    std::set<QString> paths;
    for (const QAction* action : frame->findChild<QMenuBar*>()->actions())
        if (const QMenu* menu = action->menu()) paths.merge(MenuPaths(menu, Shown(menu->title())));
    return paths;
}

// The menu paths that a page of the manual names ("A > B", "A > B > C"), in
// plain text or in any markup, read against the menu bar's `paths`. A step
// after " > " is the text of the markup that opens right there; in plain
// text it is the run of words that begin with a capital or a digit ("Open..."
// keeps its dots; a full stop or a comma ends it), or a longer entry of the
// menu that the text goes on with ("Black and White"). The first step is the
// longest run of such words before the " > " that names a menu of the bar (a
// sentence may begin with "Choose File > ..."), or else its last word.
QStringList MenuPathsOfPage(QString html, const std::set<QString>& paths) {
    const QChar mark(1);  // where markup was, so that the end of a name in markup stays known
    html.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QString(mark));
    html.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    const QString text = html.simplified();

    static const QString word = QStringLiteral("[A-Z0-9][^\\s\\x01>.,;:!?]*(?:\\.\\.\\.)?");
    static const QRegularExpression wordsBefore(QStringLiteral("(?:%1 )*%1$").arg(word));
    static const QRegularExpression wordsAfter(QStringLiteral("^%1(?: %1)*").arg(word));
    static const QRegularExpression markedAfter(QStringLiteral("^ ?\\x01[\\s\\x01]*([^\\x01>]*)"));
    static const QRegularExpression nextStep(QStringLiteral("^[\\s\\x01]*>"));
    // The longest entry of the menu at `path` that `after` begins with as a
    // whole name, when it is longer than `run`.
    const auto longerEntry = [&paths](const QString& path, const QString& after, QString run) {
        const QString prefix = path + QStringLiteral(" > ");
        for (auto it = paths.lower_bound(prefix); it != paths.end() && it->startsWith(prefix); ++it) {
            const QString entry = it->mid(prefix.size());
            if (entry.size() > run.size() && !entry.contains(QStringLiteral(" > ")) && after.startsWith(entry) &&
                (after.size() == entry.size() || !after[entry.size()].isLetterOrNumber()))
                run = entry;
        }
        return run;
    };
    QStringList named;
    for (qsizetype at = text.indexOf('>'); at >= 0; at = text.indexOf('>', at + 1)) {
        QString before = text.left(at);
        while (!before.isEmpty() && (before.back().isSpace() || before.back() == mark)) before.chop(1);
        const QStringList words = wordsBefore.match(before).captured(0).split(' ');
        QString path = words.back();
        for (qsizetype first = 0; first < words.size(); ++first) {
            const QString title = QStringList(words.mid(first)).join(' ');
            if (paths.count(title) && !title.contains(QStringLiteral(" > "))) {
                path = title;
                break;
            }
        }
        // The steps after it, as long as another " > " follows.
        for (;;) {
            const QString after = text.mid(at + 1);
            const QRegularExpressionMatch marked = markedAfter.match(after);
            QString step;
            if (marked.hasMatch()) {
                step = marked.captured(1).trimmed();
            } else {
                step = longerEntry(path, after.trimmed(), wordsAfter.match(after.trimmed()).captured(0));
            }
            if (!step.endsWith(QStringLiteral("..."))) step.remove(QRegularExpression(QStringLiteral("[.,;:]$")));
            path += QStringLiteral(" > ") + step;
            const qsizetype end = text.indexOf(step, at) + step.size();
            const QRegularExpressionMatch next = nextStep.match(text.mid(end));
            if (step.isEmpty() || !next.hasMatch()) break;
            at = end + next.capturedLength() - 1;
        }
        named.push_back(path);
    }
    return named;
}

}  // namespace

// Every menu path that the manual names, bold or plain, stands in the menu
// bar, with a document open or without; every other command, button and page
// that it names in bold stands in the window with a document open (the
// preferences dialog's buttons in that dialog); and the manual offers no
// report file, which nothing in the window sends.
TEST_F(ShellCommands, ManualNamesOnlyWhatTheWindowOffers) {
    std::ifstream in(VELMORA_HELP_MANUAL);
    ASSERT_TRUE(in) << VELMORA_HELP_MANUAL;
    std::stringstream whole;
    whole << in.rdbuf();
    const QString manual = QString::fromStdString(whole.str());

    std::set<QString> paths = MenuBarPaths(frame);
    NewDocument();
    paths.merge(MenuBarPaths(frame));
    const QStringList named = MenuPathsOfPage(manual, paths);
    for (const QString& path : named) EXPECT_TRUE(paths.count(path)) << path.toStdString();
    EXPECT_GE(named.size(), 8);

    std::set<QString> texts;
    for (const QAction* action : frame->findChildren<QAction*>()) texts.insert(Shown(action->text()));
    for (const QAbstractButton* button : frame->findChildren<QAbstractButton*>()) texts.insert(Shown(button->text()));
    for (const QGroupBox* group : frame->findChildren<QGroupBox*>()) texts.insert(Shown(group->title()));
    for (const QLabel* label : frame->findChildren<QLabel*>()) texts.insert(Shown(label->text()));
    for (const QTabWidget* tabs : frame->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) texts.insert(Shown(tabs->tabText(i)));
    for (const QToolBox* box : frame->findChildren<QToolBox*>())
        for (int i = 0; i < box->count(); ++i) texts.insert(Shown(box->itemText(i)));
    ScopedModalScript script;
    script.Queue([&](ModalDialog& d) {
        for (const QAbstractButton* button : d.findChildren<QAbstractButton*>()) texts.insert(Shown(button->text()));
        d.reject();
    });
    frame->GetCommands().Execute(res::ID_SETTING_PREFERENCE);

    static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    int names = 0;
    for (auto it = bold.globalMatch(manual); it.hasNext(); ++names) {
        QString name = it.next().captured(1).simplified();
        name.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        if (!name.contains(QStringLiteral(" > "))) {
            EXPECT_TRUE(texts.count(name)) << name.toStdString();
        }
    }
    EXPECT_GT(names, 20);
    for (const QAction* action : frame->findChildren<QAction*>())
        if (CommandTable::CommandOf(action) == res::ID_SAVE_REPORT) {
            EXPECT_TRUE(action->shortcuts().isEmpty());
        }
    for (const QMenu* menu : frame->findChildren<QMenu*>())
        for (const QAction* action : menu->actions()) EXPECT_NE(CommandTable::CommandOf(action), res::ID_SAVE_REPORT);
    for (const QToolBar* bar : frame->findChildren<QToolBar*>())
        for (const QAction* action : bar->actions()) EXPECT_NE(CommandTable::CommandOf(action), res::ID_SAVE_REPORT);
    QString shown = manual;
    shown.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    for (const char* format : {"HTML", "PDF", "text file"})
        EXPECT_FALSE(shown.contains(QString::fromLatin1(format), Qt::CaseInsensitive)) << format;
}

// Menu paths are read whatever markup lies in them, and each is held
// against the menu it names: a right entry under another menu, or a name
// that no menu holds, is refused.
TEST_F(ShellCommands, ManualMenuPathsAreReadInAnyMarkupAndHeldAgainstTheBar) {
    std::set<QString> paths = MenuBarPaths(frame);
    NewDocument();
    paths.merge(MenuBarPaths(frame));
    const struct {
        const char* page;
        const char* path;
        bool offered;
    } cases[] = {
        {"<p>Choose <b>File &gt; Open...</b> and pick", "File > Open...", true},
        {"<p>Choose File &gt; Open... and pick", "File > Open...", true},
        {"<p><small>Help &gt; <b>Disclaimer</b> shows the terms", "Help > Disclaimer", true},
        {"<p><small>File &gt; <b>Disclaimer</b> shows the terms", "File > Disclaimer", false},
        {"Sharpen it with Image &gt; Sharpen More.", "Image > Sharpen More", false},
        {"<i>View</i>\n&gt; <code>Application Look</code> &gt;\n<b>Office 2010 Theme</b>, then",
         "View > Application Look > Office 2010 Theme", true},
        {"<b>View &gt; Application Look &gt; Office 2010 Theme</b>", "View > Application Look > Office 2010 Theme", true},
        {"Use View &gt; Office 2010 Theme; it", "View > Office 2010 Theme", false},
        {"While it is shown, <b>Tooling &gt; Statistic</b> or", "Tooling > Statistic", true},
        {"Help &gt;<br>\n<b>About Velmora Corvessa</b> shows", "Help > About Velmora Corvessa", true},
        {"Help &gt; About Velmora Corvessa.", "Help > About Velmora Corvessa", true},
        {"Help &gt; About Velmora.", "Help > About Velmora", false},
        {"Use Image &gt; Black and White, then", "Image > Black and White", true},
        {"Help &gt; Velmora On the Web.", "Help > Velmora On the Web", true},
        {"Use Image &gt; Black and Blue, then", "Image > Black", false},
        {"Use Image &gt; Rotate Image &gt; <b>90 Degree (CW)</b>", "Image > Rotate Image > 90 Degree (CW)", true},
        {"Use Image &gt; Rotate Image &gt; Flip Horizontal or", "Image > Rotate Image > Flip Horizontal", true},
        {"Use Image &gt; Rotate Image &gt; Flip Sideways or", "Image > Rotate Image > Flip Sideways", false},
    };
    for (const auto& c : cases) {
        const QStringList named = MenuPathsOfPage(QString::fromUtf8(c.page), paths);
        EXPECT_EQ(named, QStringList(QString::fromUtf8(c.path))) << c.page;
        EXPECT_EQ(paths.count(QString::fromUtf8(c.path)) == 1, c.offered) << c.page;
    }
}

TEST_F(ShellCommands, DisclaimerShowsSixNumberedParagraphsReadOnly) {
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) {
        auto& dialog = static_cast<CDialogDisclaimer&>(d);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Disclaimer");
        const std::string& text = dialog.m_strText;
        size_t at = 0;
        for (int n = 1; n <= 6; ++n) {
            const size_t found = text.find("(" + std::to_string(n) + ")", at);
            ASSERT_NE(found, std::string::npos) << n;
            EXPECT_TRUE(found == 0 || text.compare(found - 4, 4, "\r\n\r\n") == 0) << n;
            at = found;
        }
        EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
        auto* edit = qobject_cast<QPlainTextEdit*>(FindControl(&d, CDialogDisclaimer::IDC_TEXT));
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_TRUE(edit->toPlainText().startsWith(QStringLiteral("(1) ")));
        PressButton(d, ModalDialog::IDOK);
    });
    frame->GetCommands().Execute(res::ID_HELP_DISCLAIMER);
    EXPECT_EQ(script.Shown(), 1);
}

TEST_F(ShellCommands, AboutBoxLinksToTheMakerAndClosesWithEscape) {
    ScopedAddressRecorder desktop;
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "About Velmora Corvessa");
        EXPECT_FALSE(d.isSizeGripEnabled());
        auto* product = qobject_cast<QLabel*>(FindControl(&d, CAboutVLM::IDC_PRODUCT));
        EXPECT_EQ(product->text().toStdString(), "Velmora Corvessa (version 7.0.0)");
        auto* web = qobject_cast<QLabel*>(FindControl(&d, CAboutVLM::IDC_WEB_LINK));
        auto* mail = qobject_cast<QLabel*>(FindControl(&d, CAboutVLM::IDC_MAIL_LINK));
        EXPECT_EQ(web->toolTip().toStdString(), "Visit Velmora website");
        EXPECT_EQ(mail->toolTip().toStdString(), "Contact us if you have any questions");
        emit web->linkActivated(QStringLiteral("https://www.brannocksefton.example"));
        EXPECT_TRUE(mail->text().contains(QStringLiteral("mailto:reports@brannocksefton.example")));
        PressKey(&d, Qt::Key_Escape);
    });
    frame->GetCommands().Execute(res::ID_APP_ABOUT);
    EXPECT_EQ(script.Shown(), 1);
    EXPECT_EQ(desktop.addresses, std::vector<std::string>{"https://www.brannocksefton.example"});
    EXPECT_EQ(CVelmoraDoc::GetActiveDoc(), nullptr);
}

// Without a program for web pages or mail, the about box's links give the
// user the address they name.
TEST_F(ShellCommands, AboutBoxLinksTellTheirAddressWhenNothingOpensThem) {
    ScopedAddressRecorder desktop;
    desktop.taken = false;
    ScopedMessageRecorder messages;
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) {
        for (const int id : {CAboutVLM::IDC_WEB_LINK, CAboutVLM::IDC_MAIL_LINK}) {
            auto* link = qobject_cast<QLabel*>(FindControl(&d, id));
            const QString text = link->text();
            const qsizetype from = text.indexOf('"') + 1;
            emit link->linkActivated(text.mid(from, text.indexOf('"', from) - from));
        }
        d.reject();
    });
    frame->GetCommands().Execute(res::ID_APP_ABOUT);
    EXPECT_EQ(desktop.addresses, (std::vector<std::string>{"https://www.brannocksefton.example",
                                                           "mailto:reports@brannocksefton.example"}));
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{WebPageNotOpenedText("https://www.brannocksefton.example"),
                                                          MailNotWrittenText("reports@brannocksefton.example")}));
}

// As the README and the manual tell it: File > Print... shows the print
// preview, while the key Ctrl+P, though written beside that entry, opens the
// printer dialog at once.
TEST_F(ShellCommands, PrintMenuEntryPreviewsWhileCtrlPAsksForThePrinter) {
    NewDocument();
    QAction* entry = nullptr;
    for (const QAction* popup : frame->findChild<QMenuBar*>()->actions())
        if (popup->menu() && Shown(popup->menu()->title()) == "File")
            for (QAction* action : popup->menu()->actions())
                if (Shown(action->text()) == "Print...") entry = action;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "&Print...\tCtrl+P");
    std::vector<QAction*> keyed;
    for (QAction* action : frame->findChildren<QAction*>())
        if (action->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+P")))) keyed.push_back(action);
    ASSERT_EQ(keyed.size(), 1u);
    EXPECT_NE(keyed[0], entry);

    {
        ScopedModalScript modal;
        bool previewed = false;
        modal.Queue([&](ModalDialog& d) {
            previewed = dynamic_cast<PrintPreviewDialog*>(&d) != nullptr;
            PressButton(d, PrintPreviewDialog::IDC_CLOSE);
        });
        entry->trigger();
        EXPECT_TRUE(previewed);
        EXPECT_EQ(modal.Shown(), 1);
    }
    {
        ScopedModalScript modal;  // no preview is expected
        ScopedPrintScript printer;
        bool asked = false;
        printer.QueuePrint([&](QPrinter&) {
            asked = true;
            return false;  // Cancel
        });
        keyed[0]->trigger();
        EXPECT_TRUE(asked);
        EXPECT_EQ(modal.Shown(), 0);
    }
}
