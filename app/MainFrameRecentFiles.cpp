// The File menu's recent-file list: five commands from ID_FILE_MRU_FILE1 on,
// the first standing as "Recent File" (disabled) while the list is empty. An
// item shows a long path shortened and the whole path as its tooltip.

#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

#include "ChildFrame.h"
#include "DocumentTemplate.h"
#include "MainFrame.h"
#include "VelmoraApp.h"
#include "document/VelmoraDoc.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/Profile.h"
#include "platform/qt/WrappableText.h"

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString EntryKey(int index) { return QStringLiteral("File%1").arg(index + 1); }

// Shows the whole path of a listed recent file as the tooltip of its item in
// the menu; the menu's other items show none.
class RecentFileTips : public QObject {
public:
    RecentFileTips(QMenu* menu, const RecentFileList& files) : QObject(menu), m_files(files) {
        menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto* menu = static_cast<QMenu*>(watched);
        const auto* help = static_cast<QHelpEvent*>(event);
        const QAction* item = menu->actionAt(help->pos());
        const int index = item ? CommandTable::CommandOf(item) - res::ID_FILE_MRU_FILE1 : -1;
        if (index >= 0 && index < static_cast<int>(m_files.Entries().size()))
            QToolTip::showText(help->globalPos(), WrappableText(QString::fromStdString(m_files.Entries()[index])),
                               menu);
        else
            QToolTip::hideText();
        return true;
    }

private:
    const RecentFileList& m_files;
};

}  // namespace

void CMainFrame::SetupRecentFileList() {
    for (int i = 0; i < RecentFileList::kSize; ++i) {
        const int id = res::ID_FILE_MRU_FILE1 + i;
        if (i > 0) m_commands->Define(id, "Recent File", "Open this document");
        OnCommand(id, [this, i] { OpenRecentFile(i); });
        OnUpdate(id, [this, i](CmdUI& ui) {
            const bool listed = i < static_cast<int>(m_recentFiles.Entries().size());
            ui.SetText(listed ? m_recentFiles.MenuText(i) : std::string("Recent File"));
            ui.Enable(listed);
        });
    }
    QSettings settings = profile::Settings();
    settings.beginGroup(kSection);
    std::vector<std::string> entries;
    for (int i = 0; i < RecentFileList::kSize; ++i)
        entries.push_back(settings.value(EntryKey(i)).toString().toStdString());
    m_recentFiles.SetEntries(entries);
}

// The menus hold the first command; the other four follow it.
void CMainFrame::AddRecentFileItems(const std::vector<QMenu*>& menus) {
    QAction* first = m_commands->Action(res::ID_FILE_MRU_FILE1);
    for (QMenu* menu : menus) {
        const QList<QAction*> actions = menu->actions();
        const qsizetype at = actions.indexOf(first);
        if (at < 0) continue;
        new RecentFileTips(menu, m_recentFiles);
        QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
        for (int i = 1; i < RecentFileList::kSize; ++i)
            menu->insertAction(before, m_commands->Action(res::ID_FILE_MRU_FILE1 + i));
    }
    UpdateRecentFileItems();
}

// Only listed entries show, and the first one always.
void CMainFrame::UpdateRecentFileItems() {
    const int count = static_cast<int>(m_recentFiles.Entries().size());
    for (int i = 0; i < RecentFileList::kSize; ++i) {
        QAction* action = m_commands->Action(res::ID_FILE_MRU_FILE1 + i);
        action->setVisible(i == 0 || i < count);
        m_commands->UpdateAction(action);
    }
}

void CMainFrame::AddToRecentFileList(const std::string& path) {
    m_recentFiles.Add(path);
    SaveRecentFileList();
    UpdateRecentFileItems();
}

void CMainFrame::RemoveFromRecentFileList(int index) {
    m_recentFiles.Remove(index);
    SaveRecentFileList();
    UpdateRecentFileItems();
}

// A file that no longer opens leaves the list.
void CMainFrame::OpenRecentFile(int index) {
    if (index >= static_cast<int>(m_recentFiles.Entries().size())) return;
    const std::string path = m_recentFiles.Entries()[static_cast<size_t>(index)];
    CVelmoraApp* app = AfxGetApp();
    if (!app) return;
    if (app->GetDocumentTemplate().OpenDocumentFile(path))
        AddToRecentFileList(path);
    else
        RemoveFromRecentFileList(index);
}

void CMainFrame::SaveRecentFileList() const {
    QSettings settings = profile::Settings();
    settings.beginGroup(kSection);
    settings.remove(QString());
    const std::vector<std::string>& entries = m_recentFiles.Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        settings.setValue(EntryKey(static_cast<int>(i)), QString::fromStdString(entries[i]));
}
