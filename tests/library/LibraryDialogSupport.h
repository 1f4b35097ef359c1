#pragma once
// Working the library editors in tests: cells typed into and confirmed with
// Enter or dropped with Escape, as the user does; row numbers, column titles
// and cells clicked.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QStyleOptionViewItem>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <string>

#include "platform/qt/ModalDialog.h"
#include "support/QtTestSupport.h"

// Opens the cell's editor, types `text` (unless it is null) and ends the edit
// with `key` (Qt::Key_Return stores, Qt::Key_Escape drops).
inline void EditCell(QTableView* grid, int row, int column, const std::string* text, int key) {
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    grid->edit(index);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "no editor at " << row << ", " << column;
    if (text) editor->setText(QString::fromStdString(*text));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
    // The delegate ends the edit through a queued call, then deletes the editor later.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void TypeIntoCell(QTableView* grid, int row, int column, const std::string& text, int key = Qt::Key_Return) {
    EditCell(grid, row, column, &text, key);
}

// Opens the cell's editor and stores what it offers, typing nothing.
inline void ConfirmCell(QTableView* grid, int row, int column) {
    EditCell(grid, row, column, nullptr, Qt::Key_Return);
}

inline std::string CellText(const QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString().toStdString();
}

inline std::string TitleText(const QTableView* grid, int column) {
    return grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
}

inline void ClickRowNumber(QTableView* grid, int row) { emit grid->verticalHeader()->sectionClicked(row); }
inline void ClickTitle(QTableView* grid, int column) { emit grid->horizontalHeader()->sectionClicked(column); }
inline void ClickCell(QTableView* grid, int row, int column) { emit grid->pressed(grid->model()->index(row, column)); }
