/*
 * Drives three widgets by hand and checks the text, pixels or tree structure they are left with.
 * Keys go in as synthetic events through Type, while the tree is worked by calling its mouse
 * handlers directly, in the order begin, move, release. The Tree helper builds a fresh set of
 * items and turns an item into the point at its centre, so a test can name a drop by its two
 * items. Refusals show up as recorded messages, with the tree expected to stay as it was.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidgetItem>

#include "app/DragDropTreeCtrl.h"
#include "app/MyIntEdit.h"
#include "platform/qt/SkinRadioButton.h"
#include "support/QtTestSupport.h"
#include "support/TestSupport.h"

namespace {

class ShellWidgets : public ::testing::Test {
protected:
    // Qt can't build a widget without a QApplication, so this comes before any test body
    // constructs one.
    void SetUp() override { TestApplication(); }
};

// sendEvent delivers directly, so the widget has handled both events on return and needs neither
// focus nor an event loop. The character travels in text; editing keys such as Backspace pass only
// a key code.
void Type(QWidget* widget, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// A tree:  A ( A1 ( A1a ), A2 ),  B ( B1 )
struct Tree {
    // The items below belong to this widget, which deletes them with itself, so the struct has no
    // clean-up of its own.
    CDragDropTreeCtrl tree;
    QTreeWidgetItem *a, *a1, *a1a, *a2, *b, *b1;
    Tree() {
        a = new QTreeWidgetItem(&tree, {QStringLiteral("A")});
        a1 = new QTreeWidgetItem(a, {QStringLiteral("A1")});
        a1a = new QTreeWidgetItem(a1, {QStringLiteral("A1a")});
        a2 = new QTreeWidgetItem(a, {QStringLiteral("A2")});
        b = new QTreeWidgetItem(&tree, {QStringLiteral("B")});
        b1 = new QTreeWidgetItem(b, {QStringLiteral("B1")});
        tree.resize(200, 300);
        // An item under a collapsed parent has an empty visual rectangle, so without this At would
        // give no usable point for the nested items.
        tree.expandAll();
        tree.show();
    }
    QPoint At(QTreeWidgetItem* item) const { return tree.visualItemRect(item).center(); }
    // The move and the release use the same point, the centre of the target's row.
    void Drop(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
        tree.OnBeginDrag(dragged);
        tree.OnMouseMove(At(target));
        tree.OnLButtonUp(At(target));
    }
};

}  // namespace

TEST_F(ShellWidgets, SkinCellOfEachBoxState) {
    // Each group of three states uses two cells and maps its third state to cell 0. Outside that
    // third state the cell is state / 3 * 2 + state % 3: state 7 gives 2 * 2 + 1 = 5, and state 10
    // gives 3 * 2 + 1 = 7.
    const int cells[12] = {0, 1, 0, 2, 3, 0, 4, 5, 0, 6, 7, 0};
    for (int state = 0; state < 12; ++state) EXPECT_EQ(CSkinRadioButton::SkinCell(state), cells[state]) << state;
    EXPECT_EQ(CSkinRadioButton::BoxState(true, false, false, false), 10);  // marked, disabled: cell 7
    EXPECT_EQ(CSkinRadioButton::BoxState(false, true, false, true), 3);
    EXPECT_EQ(CSkinRadioButton::BoxState(true, true, true, true), 7);
    const QImage skin = CSkinRadioButton::SkinBitmap(CSkinRadioButton::kRadioSkin);
    // The width has room for cells 0 to 7 at 13 pixels each: 8 * 13 = 104.
    EXPECT_EQ(skin.size(), QSize(104, 13));
    EXPECT_TRUE(CSkinRadioButton::SkinBitmap(0).isNull());
}

// Skin 0 paints as a plain radio button; the skin shows no magenta, the
// box's background shows around the mark.
TEST_F(ShellWidgets, SkinnedRadioButtonPaintsItsMarkWithoutMagenta) {
    QRadioButton plain(QStringLiteral("With Rectangle Boundary"));
    CSkinRadioButton skinned(QStringLiteral("With Rectangle Boundary"));
    plain.setChecked(true);
    skinned.setChecked(true);
    plain.resize(220, 24);
    skinned.resize(220, 24);
    EXPECT_EQ(skinned.grab().toImage(), plain.grab().toImage());

    skinned.m_nSkinBitmapId = CSkinRadioButton::kRadioSkin;
    skinned.m_clrBackground = QColor(0x30, 0x60, 0x90);
    // RGB32 keeps 0xFF in the top byte, so the checks below mask it off: 0xFF306090 becomes
    // 0x306090.
    const QImage image = skinned.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(image, plain.grab().toImage().convertToFormat(QImage::Format_RGB32));
    bool background = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The assertion ends the test at the first magenta pixel instead of reporting one
            // failure per pixel.
            ASSERT_NE(image.pixel(x, y) & 0xFFFFFF, 0xFF00FFu) << x << "," << y;
            background = background || (image.pixel(x, y) & 0xFFFFFF) == 0x306090u;
        }
    EXPECT_TRUE(background);
}

TEST_F(ShellWidgets, DigitEditTakesDigitsOnlyAndKeepsTheEditingKeys) {
    CMyIntEdit edit;
    // A std::string is walked rather than the literal, whose closing null character would be typed
    // too. Key_unknown leaves the text as the only source of the character.
    for (const char c : std::string("12a3")) Type(&edit, Qt::Key_unknown, QString(QChar(c)));
    EXPECT_EQ(edit.text().toStdString(), "123");
    Type(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text().toStdString(), "12");
    // The cursor stood after "12"; one step left puts it before the 2, which Delete then removes.
    Type(&edit, Qt::Key_Left);
    Type(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text().toStdString(), "1");
    edit.selectAll();
    // An insertion with a letter in it is refused whole, not filtered to "45", and the selected
    // "1" it would have replaced survives.
    edit.insert(QStringLiteral("4x5"));
    EXPECT_EQ(edit.text().toStdString(), "1");
}

TEST_F(ShellWidgets, TreeRefusesDropsOntoTheItemItsParentOrItsDescendants) {
    struct Refusal {
        const char* name;
        // Pointers to members let the table name items before a Tree exists; each round applies
        // them to its own fresh Tree.
        QTreeWidgetItem* Tree::*dragged;
        QTreeWidgetItem* Tree::*target;
        const char* message;
    };
    const Refusal refusals[] = {
        {"onto itself", &Tree::a1, &Tree::a1, "An item can't be dropped onto itself"},
        {"onto its parent", &Tree::a1, &Tree::a, "An item can't be dropped onto its parent"},
        {"onto a child", &Tree::a1, &Tree::a1a, "An item can't be dropped onto one of its children"},
    };
    for (const Refusal& r : refusals) {
        Tree t;
        ScopedMessageRecorder messages;
        t.Drop(t.*(r.dragged), t.*(r.target));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{r.message}) << r.name;
        EXPECT_EQ(t.a1->parent(), t.a) << r.name;
        EXPECT_EQ(t.a->indexOfChild(t.a1), 0) << r.name;
        EXPECT_EQ(t.a1->childCount(), 1) << r.name;
    }
    // A top-level item does not drag.
    Tree t;
    t.tree.OnBeginDrag(t.a);
    EXPECT_EQ(t.tree.m_bDragging, 0);
    // With no drag under way, a release over a valid target must move nothing.
    t.tree.OnLButtonUp(t.At(t.b1));
    EXPECT_EQ(t.tree.topLevelItem(0), t.a);
}

// The item goes with its subtree to just after the target.
TEST_F(ShellWidgets, TreeMovesTheWholeSubtreeNextToTheTarget) {
    Tree t;
    t.Drop(t.a1, t.b1);
    EXPECT_EQ(t.b->childCount(), 2);
    // The same item object is moved, not a copy, so pointers to it and to its children stay valid.
    EXPECT_EQ(t.b->child(1), t.a1);
    EXPECT_EQ(t.a1->child(0), t.a1a);
    EXPECT_EQ(t.a->childCount(), 1);
    EXPECT_EQ(t.tree.currentItem(), t.a1);
    EXPECT_EQ(t.tree.m_bDragging, 0);

    // B is a top-level item, so "next to it" means the top level: the order becomes A, B, A2.
    t.Drop(t.a2, t.b);
    EXPECT_EQ(t.tree.topLevelItemCount(), 3);
    EXPECT_EQ(t.tree.topLevelItem(2), t.a2);
}

TEST_F(ShellWidgets, TreeDragOverACollapsedParentWaitsToExpandIt) {
    Tree t;
    t.b->setExpanded(false);
    t.tree.OnBeginDrag(t.a1);
    t.tree.OnMouseMove(t.At(t.b));
    EXPECT_EQ(t.tree.GetDropTarget(), t.b);
    EXPECT_TRUE(t.tree.IsTimerRunning());
    EXPECT_EQ(t.tree.TimerInterval(), 500);
    // A2 has no children to reveal, so moving onto it must stop the pending expansion.
    t.tree.OnMouseMove(t.At(t.a2));
    EXPECT_FALSE(t.tree.IsTimerRunning());
    t.tree.OnLButtonUp(t.At(t.a2));
}
