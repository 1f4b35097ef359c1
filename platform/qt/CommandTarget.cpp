/*
 * Looks handlers up by number in two tables per target, one for commands and one for updates, and
 * walks a route until a target takes the number. Null entries in a route are passed over.
 */
#include "CommandTarget.h"

#include <algorithm>

bool CommandTarget::HasCommand(int id) const { return m_commands.count(id) != 0; }

std::vector<int> CommandTarget::CommandIds() const {
    std::vector<int> ids;
    for (const auto& entry : m_commands) ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool CommandTarget::RunCommand(int id) {
    auto it = m_commands.find(id);
    if (it == m_commands.end()) return false;
    // The handler may replace the table (a target that reconfigures itself),
    // so it runs from a copy.
    auto handler = it->second;
    handler();
    return true;
}

bool CommandTarget::RunUpdate(CmdUI& ui) {
    auto it = m_updates.find(ui.m_nID);
    if (it == m_updates.end()) return false;
    // Cleared because an earlier target in the route may have set it.
    ui.m_bContinueRouting = false;
    it->second(ui);
    return !ui.m_bContinueRouting;
}

void CommandTarget::OnCommand(int id, std::function<void()> handler) {
    m_commands[id] = std::move(handler);
}

void CommandTarget::OnUpdate(int id, std::function<void(CmdUI&)> handler) {
    m_updates[id] = std::move(handler);
}

bool RouteCommand(const CommandRoute& route, int id) {
    for (CommandTarget* target : route)
        if (target && target->RunCommand(id)) return true;
    return false;
}

void RouteUpdate(const CommandRoute& route, CmdUI& ui) {
    for (CommandTarget* target : route)
        if (target && target->RunUpdate(ui)) break;
    // A handler that only set a check or a text leaves this false, so the item still gets its
    // enabled state below, from the whole route and not just from the target that stopped it.
    if (ui.m_bEnableChanged) return;
    bool handled = false;
    for (CommandTarget* target : route)
        if (target && target->HasCommand(ui.m_nID)) handled = true;
    ui.Enable(handled);
}
