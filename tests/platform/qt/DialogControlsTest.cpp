/*
 * Checks the helpers that build option dialogs and picker trees, using real Qt widgets that are
 * never shown. The first test maps stored option numbers to radio buttons and watches which button
 * is checked and whether the dependent edit is enabled. The second builds a tree with and without
 * a header and raises double clicks on its rows.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "platform/qt/DialogControls.h"
#include "platform/qt/ModalDialog.h"
#include "support/QtTestSupport.h"

TEST(DialogControls, AnOptionNumberOutsideTheListPicksTheLastOptionWhichAloneEnablesItsControls) {
    TestApplication();
    const RadioOption options[] = {{1092, "One"}, {1093, "Two"}, {1094, "Three"}};
    ModalDialog dialog;
    std::vector<QRadioButton*> buttons;
    std::vector<int> clicked;
    QLineEdit edit;
    MakeOptionDialog(&dialog, "Option", options, buttons, [&clicked](int index) { clicked.push_back(index); }, &edit,
                     [] {});
    ASSERT_EQ(buttons.size(), 3u);
    struct Case {
        int32_t value;
        int index;
    };
    // Stored numbers count from 1 and indexes from 0, so 1 gives 0 and 3 gives 2; 0, 4 and -1 are
    // out of range and give the last index, 2.
    for (const Case c : {Case{1, 0}, Case{3, 2}, Case{0, 2}, Case{4, 2}, Case{-1, 2}}) {
        const int index = OptionIndex(c.value, buttons);
        EXPECT_EQ(index, c.index) << c.value;
        CheckOption(buttons, index, {&edit});
        for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->isChecked(), i == c.index) << c.value;
        EXPECT_EQ(edit.isEnabled(), c.index == 2) << c.value;
    }
    buttons[1]->click();
    // Holding just this click also shows that the CheckOption calls above did not run the click
    // handler.
    EXPECT_EQ(clicked, std::vector<int>{1});
}

TEST(DialogControls, PickerTreesPickOnlyTheRowsOfAGroup) {
    TestApplication();
    for (const bool header : {false, true}) {
        ModalDialog dialog;
        std::vector<std::string> picked;
        QTreeWidget* tree = MakePickerTree(
            &dialog, 1040, 205,
            [&picked](QTreeWidgetItem* item) {
                // A group is a top-level row without a parent, so its double click adds nothing
                // and only "b" is picked.
                if (item->parent()) picked.push_back(item->text(0).toStdString());
            },
            header, header ? QSize(240, 320) : QSize());
        EXPECT_EQ(tree->isHeaderHidden(), !header);
        EXPECT_EQ(tree->columnWidth(0), 205);
        EXPECT_EQ(tree->minimumSize(), header ? QSize(240, 320) : QSize(0, 0));
        QTreeWidgetItem* group = AddPickerGroup(tree, "Group", QColor(150, 150, 150), {"a", "b"});
        EXPECT_EQ(group->childCount(), 2);
        EXPECT_EQ(group->foreground(0).color(), QColor(150, 150, 150));
        emit tree->itemDoubleClicked(group, 0);
        emit tree->itemDoubleClicked(group->child(1), 0);
        EXPECT_EQ(picked, std::vector<std::string>{"b"});
    }
}
