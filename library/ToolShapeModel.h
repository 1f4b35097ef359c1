#pragma once
// The tool library editor's grid: the tools of one shape type as rows, in
// library order, over the library itself (no working copy). A typed value
// goes through the cell rules: an accepted one is written into the tool at
// once, a refused one shows its messages and the cell its stored value again.
// Rows are added and removed through the model, so the grid and the library
// cannot differ.
//
// The columns are the shape's (ToolGridLayout) and one narrow column at the
// right that stands for the row's right-hand header.

#include <QAbstractTableModel>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ToolGridLayout.h"

class CToolDatabase;
class ToolLibrary;

class ToolShapeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ToolShapeModel(ToolLibrary& library, int32_t shape, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int32_t Shape() const { return m_nShape; }
    // The tool of the row; null when there is none.
    CToolDatabase* ToolAt(int row) const;
    // The grid column's kind; false for the right-hand header column.
    bool ColumnAt(int column, ToolColumn& kind) const;
    int RightHeaderColumn() const { return static_cast<int>(m_columns.size()); }
    // Whether a click on the row's right-hand header selects the row.
    bool RightHeaderSelects(int row) const;

    // Appends the tool at the end of the library and its row at the end of the grid.
    void AppendTool(std::unique_ptr<CToolDatabase> tool);
    // Removes the row's tool from the library and the grid; false when the row has none.
    bool RemoveRow(int row);
    // Orders the shape's tools in the library by the key and shows them anew.
    void Sort(const std::string& key, bool ascending);

private:
    QVariant Text(ToolColumn column, const CToolDatabase& tool) const;
    bool SetText(ToolColumn column, CToolDatabase& tool, const std::string& text);

    ToolLibrary& m_library;
    int32_t m_nShape;
    const std::vector<ToolColumn>& m_columns;
    std::vector<bool> m_added;  // per row: added by the editor rather than shown at opening
};
