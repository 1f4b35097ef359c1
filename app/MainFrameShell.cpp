// The main frame's looks and Help menu: the fourteen look commands with their
// check marks, and the help file, the maker's web pages and the disclaimer;
// and the commands of the quick-link bar.

#include "MainFrame.h"

#include "DialogDisclaimer.h"
#include "LookCommands.h"
#include "MakerLinks.h"
#include "VelmoraApp.h"
#include "windowmodel/ResourceTables.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/Looks.h"

namespace {

// The quick-link bar (res::IDR_QUICKLINKBAR) is registered with its commands but never shown;
// the documents name the links.
const res::CommandString kQuickLinkCommands[] = {
    {res::ID_QUICK_LINK_1, "Quick Link 1", "Open the program of quick link 1\nQuick Link 1"},
    {res::ID_QUICK_LINK_2, "Quick Link 2", "Open the program of quick link 2\nQuick Link 2"},
    {res::ID_QUICK_LINK_3, "Quick Link 3", "Open the program of quick link 3\nQuick Link 3"},
    {res::ID_QUICK_LINK_4, "Quick Link 4", "Open the program of quick link 4\nQuick Link 4"},
    {res::ID_QUICK_LINK_5, "Quick Link 5", "Open the program of quick link 5\nQuick Link 5"},
    {res::ID_SETUP_QUICK_LINK, "Setup The Quick Link", "Set up the quick links\nSetup The Quick Link"},
};

}  // namespace

void CMainFrame::SetupShellCommands() {
    for (const res::CommandString& command : kQuickLinkCommands)
        m_commands->Define(command.id, command.text, command.prompt);
    for (const look_commands::LookCommand& look : look_commands::All()) {
        OnCommand(look.id, [this, number = look.number] { OnLook(number); });
        OnUpdate(look.id, [this, number = look.number](CmdUI& ui) { OnUpdateLook(ui, number); });
    }
    OnCommand(res::ID_HELP_TUTORIAL, [this] { OnHelpTutorial(); });
    OnCommand(res::ID_HELP_WEB, [this] { OnHelpWeb(); });
    OnCommand(res::ID_HELP_DISCLAIMER, [this] { OnHelpDisclaimer(); });
}

void CMainFrame::OnLook(int number) {
    m_nTheme = number;
    SetTheme(number);
}

void CMainFrame::OnUpdateLook(CmdUI& ui, int number) const { ui.SetCheck(m_nTheme == number ? 1 : 0); }

// A file that cannot be written is reported by SaveInitGUI; the look is
// shown for the rest of the run all the same.
void CMainFrame::SetTheme(int number) {
    SaveInitGUI();
    looks::Apply(number);
}

void CMainFrame::OnHelpTutorial() { OpenAddressOrTell(maker_links::WebPage("/information")); }

void CMainFrame::OnHelpWeb() { OpenAddressOrTell(maker_links::WebPage()); }

void CMainFrame::OnHelpDisclaimer() {
    CDialogDisclaimer dialog;
    dialog.DoModal();
}
