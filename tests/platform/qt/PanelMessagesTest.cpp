#include <gtest/gtest.h>

#include <vector>

#include "platform/qt/PanelMessages.h"

namespace {

struct RecordingTarget : PanelMessageTarget {
    std::vector<unsigned> messages;
    LRESULT SendPanelMessage(unsigned message, WPARAM, LPARAM lParam) override {
        messages.push_back(message);
        return lParam + 1;
    }
};

struct Finder : ActiveViewFinder {
    PanelMessageTarget* target = nullptr;
    PanelMessageTarget* GetActivePanelTarget() const override { return target; }
};

}  // namespace

// A panel's message reaches the active view that the registered finder names,
// and goes nowhere while there is no finder or no active view.
TEST(PanelMessages, SentToTheActiveViewOfTheRegisteredFinder) {
    RecordingTarget view;
    Finder finder;
    EXPECT_EQ(SendToActivePanel(WM_GENERATE_PATTERN, 0, 4), 0);

    ActiveViewFinder::Register(&finder);
    EXPECT_EQ(SendToActivePanel(WM_GENERATE_PATTERN, 0, 4), 0);
    finder.target = &view;
    EXPECT_EQ(SendToActivePanel(WM_GENERATE_PATTERN, 0, 4), 5);
    EXPECT_EQ(SendToActivePanel(WM_SET_PATTERN_MODE, 0, 0), 1);
    EXPECT_EQ(view.messages, (std::vector<unsigned>{WM_GENERATE_PATTERN, WM_SET_PATTERN_MODE}));

    ActiveViewFinder::Register(nullptr);
    EXPECT_EQ(SendToActivePanel(WM_GENERATE_PATTERN, 0, 4), 0);
    EXPECT_EQ(view.messages.size(), 2u);
}
