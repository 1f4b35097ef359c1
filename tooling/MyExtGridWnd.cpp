#include "MyExtGridWnd.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>

#include <algorithm>

namespace {

// The dragged row's number travels as text under a format of our own, so
// that nothing dragged in from elsewhere is taken for a row.
const QString kRowFormat = QStringLiteral("application/x-velmora-selected-tool-row");

constexpr int kNameWidth = 200;   // pixels
constexpr int kHeaderWidth = 30;

}  // namespace

CMyExtGridWnd::CMyExtGridWnd(QWidget* parent) : QTableWidget(parent) {
    setColumnCount(1);
    setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Selected Tool List")));
    setColumnWidth(0, kNameWidth);
    verticalHeader()->setFixedWidth(kHeaderWidth);
    setMinimumSize(kHeaderWidth + kNameWidth + 20, 240);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

void CMyExtGridWnd::SetNames(const std::vector<std::string>& names) {
    clearContents();
    setRowCount(static_cast<int>(names.size()));
    for (int row = 0; row < rowCount(); ++row) {
        setVerticalHeaderItem(row, new QTableWidgetItem(QString()));
        auto* item = new QTableWidgetItem(QString::fromStdString(names[row]));
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        setItem(row, 0, item);
    }
}

QStringList CMyExtGridWnd::mimeTypes() const { return {kRowFormat}; }

QMimeData* CMyExtGridWnd::mimeData(const QList<QTableWidgetItem*>& items) const {
    if (items.isEmpty()) return nullptr;
    auto* data = new QMimeData;
    data->setData(kRowFormat, QByteArray::number(row(items.first())));
    return data;
}

// A drop always ends as a copy (see dropEvent).
Qt::DropActions CMyExtGridWnd::supportedDropActions() const { return Qt::MoveAction | Qt::CopyAction; }

void CMyExtGridWnd::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(kRowFormat)) event->acceptProposedAction();
    else event->ignore();
}

void CMyExtGridWnd::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(kRowFormat)) event->acceptProposedAction();
    else event->ignore();
}

void CMyExtGridWnd::dropEvent(QDropEvent* event) {
    bool isRow = false;
    const int from = event->mimeData()->data(kRowFormat).toInt(&isRow);
    if (!isRow || rowCount() == 0) {
        event->ignore();
        return;
    }
    const int y = event->position().toPoint().y();
    int dropRow = rowAt(y);
    bool lowerStrip = false;
    if (dropRow < 0) {
        // Outside the rows: below the last one, or (scrolled) above the first.
        lowerStrip = y >= 0;
        dropRow = lowerStrip ? rowCount() - 1 : 0;
    } else {
        const int strip = std::max(2, rowHeight(dropRow) / 4);
        lowerStrip = y >= rowViewportPosition(dropRow) + rowHeight(dropRow) - strip;
    }
    // A copy for the view, which would otherwise remove the dragged row itself once the drag ends.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit RowDragComplete(from, dropRow, lowerStrip);
}
