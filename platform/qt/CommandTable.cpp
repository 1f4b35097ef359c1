/*
 * Keeps one action per command number and joins it to a route of targets that is fetched anew for
 * each use. A triggered action goes through Execute to RouteCommand; an update wraps the action in
 * an ActionCmdUI and lets RouteUpdate set its state. The number is stored on the action as a
 * property, which leads from an action back to its command. Until SetRoute has given a function,
 * Execute returns false and updates do nothing.
 */
#include "CommandTable.h"

#include <QMenu>
#include <QWidget>

namespace {

const char* const kCommandProperty = "velmoraCommand";
// Set on actions whose string-table entry has no tooltip part: their tooltip
// follows the caption.
const char* const kCaptionTipProperty = "velmoraCaptionTip";

// The caption as a tooltip: without its mnemonic marks ("&&" stands for "&")
// and without the accelerator text after a tab.
QString CaptionTip(const QString& caption) {
    QString tip;
    for (qsizetype i = 0; i < caption.size() && caption[i] != '\t'; ++i) {
        // Skips the mark and takes the character after it: "&Save" gives "Save", "A && B" gives "A
        // & B". A mark at the very end is dropped.
        if (caption[i] == '&' && ++i == caption.size()) break;
        tip += caption[i];
    }
    return tip;
}

class ActionCmdUI : public CmdUI {
public:
    ActionCmdUI(int id, QAction* action) : CmdUI(id), m_action(action) {}

protected:
    void DoEnable(bool on) override {
        if (m_action->isEnabled() != on) m_action->setEnabled(on);
    }
    void DoSetCheck(int check) override {
        // An action becomes checkable the first time a handler sets a check, even to 0.
        if (!m_action->isCheckable()) m_action->setCheckable(true);
        if (m_action->isChecked() != (check != 0)) m_action->setChecked(check != 0);
    }
    void DoSetText(const std::string& text) override {
        const QString t = QString::fromStdString(text);
        if (m_action->text() == t) return;
        m_action->setText(t);
        if (m_action->property(kCaptionTipProperty).toBool()) m_action->setToolTip(CaptionTip(t));
    }

private:
    QAction* m_action;
};

}  // namespace

CommandTable::CommandTable(QWidget* window) : QObject(window), m_window(window) {}

void CommandTable::SetRoute(std::function<CommandRoute()> route) { m_route = std::move(route); }

QAction* CommandTable::Action(int id) {
    auto it = m_actions.find(id);
    if (it != m_actions.end()) return it->second;
    auto* action = new QAction(m_window);
    action->setProperty(kCommandProperty, id);
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    m_window->addAction(action);
    m_actions.emplace(id, action);
    return action;
}

QAction* CommandTable::Define(int id, const std::string& text, const std::string& prompt) {
    QAction* action = Action(id);
    // Set first, because the tooltip below may be made from the action's text.
    action->setText(QString::fromStdString(text));
    const QString p = QString::fromStdString(prompt);
    const qsizetype newline = p.indexOf('\n');
    action->setStatusTip(newline < 0 ? p : p.left(newline));
    action->setProperty(kCaptionTipProperty, newline < 0);
    action->setToolTip(newline < 0 ? CaptionTip(action->text()) : p.mid(newline + 1));
    return action;
}

bool CommandTable::Execute(int id) {
    if (!m_route) return false;
    return RouteCommand(m_route(), id);
}

void CommandTable::UpdateAction(QAction* action) {
    const int id = CommandOf(action);
    // CommandOf answers 0 for an action without a number; such an action is left as it is.
    if (id <= 0 || !m_route) return;
    ActionCmdUI ui(id, action);
    RouteUpdate(m_route(), ui);
}

void CommandTable::UpdateAll() {
    for (auto& [id, action] : m_actions) UpdateAction(action);
}

void CommandTable::UpdateBeforeShowing(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // The entries are read when the menu opens, so those added later are updated too. Submenus
        // are connected at the time of the call, so one added later needs its own.
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu()) UpdateAction(action);
    });
    for (QAction* action : menu->actions())
        if (QMenu* sub = action->menu()) UpdateBeforeShowing(sub);
}

void CommandTable::FollowEnabled(QWidget* control, QAction* command) {
    control->setEnabled(command->isEnabled());
    // The signal comes for other changes of the action too, so the state is read again. With the
    // control as context, the connection ends when the control goes.
    connect(command, &QAction::changed, control, [control, command] { control->setEnabled(command->isEnabled()); });
}

int CommandTable::CommandOf(const QAction* action) {
    const QVariant v = action->property(kCommandProperty);
    return v.isValid() ? v.toInt() : 0;
}
