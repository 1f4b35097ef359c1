#pragma once
// Working the tool selection dialogs in tests: their controls by number, rows
// of the selection grid pressed, double-clicked and dragged with the mouse,
// and a Tool Selector step that double-clicks a tool.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/ControlIds.h"
#include "platform/qt/ModalDialog.h"
#include "tooling/DialogSelectedTool.h"
#include "tooling/DialogToolSelector.h"
#include "tooling/MyExtGridWnd.h"

inline QLineEdit* EditOf(ModalDialog& d, int id) { return qobject_cast<QLineEdit*>(FindControl(&d, id)); }
inline QAbstractButton* ButtonOf(ModalDialog& d, int id) {
    return qobject_cast<QAbstractButton*>(FindControl(&d, id));
}
inline void Press(ModalDialog& d, int id) { ButtonOf(d, id)->click(); }

inline CMyExtGridWnd* GridOf(ModalDialog& d) {
    return qobject_cast<CMyExtGridWnd*>(FindControl(&d, CDialogSelectedTool::IDC_GRID));
}

inline std::vector<std::string> GridNames(const CMyExtGridWnd* grid) {
    std::vector<std::string> names;
    for (int row = 0; row < grid->rowCount(); ++row) names.push_back(grid->item(row, 0)->text().toStdString());
    return names;
}

inline void SendMouse(CMyExtGridWnd* grid, int row, QEvent::Type type) {
    const QPointF at = grid->visualRect(grid->model()->index(row, 0)).center();
    QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &event);
}

inline void PressRow(CMyExtGridWnd* grid, int row) {
    SendMouse(grid, row, QEvent::MouseButtonPress);
    SendMouse(grid, row, QEvent::MouseButtonRelease);
}

inline void DoubleClickRow(CMyExtGridWnd* grid, int row) {
    PressRow(grid, row);
    SendMouse(grid, row, QEvent::MouseButtonDblClick);
    SendMouse(grid, row, QEvent::MouseButtonRelease);
}

// Drags row `from`, packed as the grid packs it, into the grid and drops it
// on row `onto`: in its lower border strip, or in its middle.
inline void DropRow(CMyExtGridWnd* grid, int from, int onto, bool lowerStrip) {
    std::unique_ptr<QMimeData> data(grid->model()->mimeData({grid->model()->index(from, 0)}));
    const QRect rect = grid->visualRect(grid->model()->index(onto, 0));
    const QPoint at(rect.center().x(), lowerStrip ? rect.bottom() : rect.center().y());
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
}

// A Tool Selector step: double-clicks the tool `name`.
inline std::function<void(ModalDialog&)> PickTool(const std::string& name) {
    return [name](ModalDialog& d) {
        auto* tree = qobject_cast<QTreeWidget*>(FindControl(&d, CDialogToolSelector::IDC_TOOL_TREE));
        ASSERT_NE(tree, nullptr) << d.windowTitle().toStdString();
        const QList<QTreeWidgetItem*> items =
            tree->findItems(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << name;
        emit tree->itemDoubleClicked(items.first(), 0);
    };
}

inline std::function<void(ModalDialog&)> CancelDialog() {
    return [](ModalDialog& d) { Press(d, ModalDialog::IDCANCEL); };
}
