#pragma once
// The grid of the punch-mode selection: one name column under the header
// "Selected Tool List", an empty header cell left of every row, rows that the
// user drags to reorder. A drop moves nothing itself: it reports the dragged
// row and where it landed, and the dialog moves the tool and fills the grid again.

#include <QTableWidget>

#include <string>
#include <vector>

class CMyExtGridWnd : public QTableWidget {
    Q_OBJECT
public:
    explicit CMyExtGridWnd(QWidget* parent = nullptr);

    // One row per name, in order.
    void SetNames(const std::vector<std::string>& names);

signals:
    // `dropRow` is the row under the drop point (the last row below the rows);
    // `lowerStrip` says the point lay in the lower border strip of that row.
    void RowDragComplete(int from, int dropRow, bool lowerStrip);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
