#pragma once
// Commands by number, as the menus, toolbars and accelerators send them.
// A command target keeps a table of the commands it answers and of the update
// handlers that enable, check or rename their menu items and buttons. The
// main window asks its targets in routing order (active view, its document,
// the child frame, the application, the main frame); the first target with a
// handler takes the command.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// What an update handler changes on a menu item, button or status pane.
class CmdUI {
public:
    explicit CmdUI(int id) : m_nID(id) {}
    virtual ~CmdUI() = default;

    void Enable(bool on = true) {
        m_bEnableChanged = true;
        DoEnable(on);
    }
    // 0 unchecked, 1 checked.
    void SetCheck(int check = 1) { DoSetCheck(check); }
    void SetText(const std::string& text) { DoSetText(text); }

    // Lets the next target in the route decide.
    void ContinueRouting() { m_bContinueRouting = true; }

    const int m_nID;
    bool m_bContinueRouting = false;
    bool m_bEnableChanged = false;

protected:
    virtual void DoEnable(bool on) = 0;
    virtual void DoSetCheck(int check) = 0;
    virtual void DoSetText(const std::string& text) = 0;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    bool HasCommand(int id) const;
    // The numbers of the commands this target answers, in increasing order.
    std::vector<int> CommandIds() const;
    // Runs the handler of id; false when this target has none.
    bool RunCommand(int id);
    // Runs the update handler of id; false when this target has none or the
    // handler passed the decision on.
    bool RunUpdate(CmdUI& ui);

protected:
    void OnCommand(int id, std::function<void()> handler);
    void OnUpdate(int id, std::function<void(CmdUI&)> handler);

private:
    std::unordered_map<int, std::function<void()>> m_commands;
    std::unordered_map<int, std::function<void(CmdUI&)>> m_updates;
};

using CommandRoute = std::vector<CommandTarget*>;

// The first target of the route that answers id runs it; false when none does.
bool RouteCommand(const CommandRoute& route, int id);

// Runs the first update handler of the route. When none decided about the
// enabled state, the item is enabled exactly when some target of the route
// answers the command, as the framework's automatic menu enabling does.
void RouteUpdate(const CommandRoute& route, CmdUI& ui);
