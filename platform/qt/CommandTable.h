#pragma once
// The window's commands as actions: one QAction per command number, shared by
// the menus, toolbars and accelerators. Triggering an action routes the
// command through the targets that the window names at that moment; before a
// menu opens and when the application is idle the update handlers of the same
// route set each action's enabled, checked and text state.

#include <QAction>
#include <QObject>

#include <functional>
#include <map>
#include <string>

#include "platform/qt/CommandTarget.h"

class QMenu;
class QWidget;

class CommandTable : public QObject {
    Q_OBJECT
public:
    // Actions are added to window, so that their shortcuts work wherever the
    // focus is inside it.
    explicit CommandTable(QWidget* window);

    void SetRoute(std::function<CommandRoute()> route);

    // The action of id, created on first use. text carries the menu text;
    // prompt is "status-bar text\ntooltip" as in the string table (either
    // part may be missing). Without a tooltip part the tooltip is the menu
    // text without "&" and without an accelerator after a tab, and it follows
    // later changes of the text.
    QAction* Action(int id);
    QAction* Define(int id, const std::string& text, const std::string& prompt = {});
    bool Has(int id) const { return m_actions.count(id) != 0; }

    // Routes id as if its action had been triggered; false when no target
    // answered it.
    bool Execute(int id);

    void UpdateAction(QAction* action);
    void UpdateAll();
    // The menu's actions (and those of its submenus) are updated each time
    // before it opens.
    void UpdateBeforeShowing(QMenu* menu);

    static int CommandOf(const QAction* action);

    // The control is enabled while command is: a widget that stands in a
    // toolbar in place of the command's button follows the command's update
    // handlers as the button would.
    static void FollowEnabled(QWidget* control, QAction* command);

private:
    std::function<CommandRoute()> m_route;
    std::map<int, QAction*> m_actions;
    QWidget* m_window;
};
