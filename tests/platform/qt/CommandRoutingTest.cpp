/*
 * Checks how a command id travels along an ordered list of targets, and how the state of a user
 * interface item is worked out over the same route. Targets log the commands they handle and a
 * recording CmdUI keeps the states set on it, so a test registers handlers, routes an id and
 * compares what was recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/CommandTarget.h"

namespace {

class RecordingUI : public CmdUI {
public:
    using CmdUI::CmdUI;
    int enabled = -1;  // -1 untouched
    int checked = -1;
    std::string text;

protected:
    void DoEnable(bool on) override { enabled = on ? 1 : 0; }
    void DoSetCheck(int check) override { checked = check; }
    void DoSetText(const std::string& t) override { text = t; }
};

// A target that logs which of its handlers ran.
class Target : public CommandTarget {
public:
    Target(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void Handle(int id) {
        // The stored handler keeps `this`, so a Target must stay at its address once a handler is
        // registered.
        OnCommand(id, [this, id] { m_log.push_back(m_name + ":" + std::to_string(id)); });
    }
    void Update(int id, std::function<void(CmdUI&)> handler) { OnUpdate(id, std::move(handler)); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

struct Route {
    // Declared before the targets, which take a reference to it while they are built in
    // declaration order.
    std::vector<std::string> log;
    Target view{"view", log}, doc{"doc", log}, child{"child", log}, app{"app", log}, frame{"frame", log};
    CommandRoute Order() { return {&view, &doc, &child, &app, &frame}; }
};

}  // namespace

TEST(CommandRouting, FirstTargetInRouteOrderTakesTheCommand) {
    Route r;
    // Registered in the reverse of route order, so doc winning id 10 shows that the route decides
    // and not the order of registration.
    r.frame.Handle(10);
    r.app.Handle(10);
    r.doc.Handle(10);
    r.frame.Handle(20);
    EXPECT_TRUE(RouteCommand(r.Order(), 10));
    EXPECT_TRUE(RouteCommand(r.Order(), 20));
    EXPECT_FALSE(RouteCommand(r.Order(), 30));
    // With no document window the route starts at the application.
    EXPECT_TRUE(RouteCommand({nullptr, nullptr, nullptr, &r.app, &r.frame}, 10));
    EXPECT_EQ(r.log, (std::vector<std::string>{"doc:10", "frame:20", "app:10"}));
}

TEST(CommandRouting, ItemsWithoutUpdateHandlerAreEnabledByTheirCommand) {
    Route r;
    r.child.Handle(10);
    RecordingUI handled(10), unhandled(11);
    RouteUpdate(r.Order(), handled);
    RouteUpdate(r.Order(), unhandled);
    EXPECT_EQ(handled.enabled, 1);
    EXPECT_EQ(unhandled.enabled, 0);
}

TEST(CommandRouting, UpdateHandlersDecideOrPassOn) {
    Route r;
    r.frame.Handle(10);
    // The view passes on, the document checks without touching the enabled state.
    r.view.Update(10, [](CmdUI& ui) { ui.ContinueRouting(); });
    // This handler does not pass on, so the application's Enable(false) is not reached. It leaves
    // the enabled state open, which then follows from whether a target on the route handles
    // command 10.
    r.doc.Update(10, [](CmdUI& ui) { ui.SetCheck(1); });
    r.app.Update(10, [](CmdUI& ui) { ui.Enable(false); });
    RecordingUI ui(10);
    RouteUpdate(r.Order(), ui);
    EXPECT_EQ(ui.checked, 1);
    EXPECT_EQ(ui.enabled, 1);  // the frame answers the command

    // An explicit decision holds even without a command handler.
    r.view.Update(20, [](CmdUI& ui) { ui.Enable(true); });
    RecordingUI forced(20);
    RouteUpdate(r.Order(), forced);
    EXPECT_EQ(forced.enabled, 1);
}
