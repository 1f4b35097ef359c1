/*
 * Presents one shape's tools to a Qt view by turning each index into a tool and a column kind,
 * then reading or writing the tool directly. Edits arrive in setData, pass through SetText to the
 * cell rules, and reach the tool when accepted. The row count comes from m_added, not from the
 * library, so the two must change together, between the begin and end calls that tell the view.
 */
#include "ToolShapeModel.h"

#include <QLocale>

#include <optional>

#include "ColorCellDelegate.h"
#include "ToolCellRules.h"
#include "datafiles/ToolLibrary.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"
#include "records/ToolDatabase.h"

namespace {

using C = ToolColumn;

// The largest diameter counts as a number here although setData takes no edit of it, so its edit
// text is also written with a point.
bool IsNumber(ToolColumn column) {
    return column != C::name && column != C::color && column != C::unit;
}

// What the editor of a number cell other than the station offers.
std::string OfferedText(ToolColumn column, const CToolDatabase& tool) {
    return FormatFloat(ToolCellNumber(column, tool));
}

}  // namespace

// m_added is sized after m_columns is set, which relies on their order of declaration in the
// class. A shape without a layout gets no rows, even if the library holds tools of that type.
ToolShapeModel::ToolShapeModel(ToolLibrary& library, int32_t shape, QObject* parent)
    : QAbstractTableModel(parent), m_library(library), m_nShape(shape), m_columns(ToolGridColumns(shape)),
      m_added(m_columns.empty() ? 0 : library.CountToolsOfType(shape), false) {}

int ToolShapeModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_added.size());
}

// The extra column is the right-hand header. Shape 1 has name, D, colour, station and unit, so it
// reports 6.
int ToolShapeModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || m_columns.empty() ? 0 : static_cast<int>(m_columns.size()) + 1;
}

// The tool is looked up anew at each call and no pointer is kept, so a sort or a removal leaves
// nothing stale in the model.
CToolDatabase* ToolShapeModel::ToolAt(int row) const { return ToolAtRow(m_library, m_nShape, row); }

// On false `kind` is left unset, so callers must test the result before they read it.
bool ToolShapeModel::ColumnAt(int column, ToolColumn& kind) const {
    if (column < 0 || column >= static_cast<int>(m_columns.size())) return false;
    kind = m_columns[column];
    return true;
}

bool ToolShapeModel::RightHeaderSelects(int row) const {
    // The leading :: reaches the free function of ToolGridLayout, which this member's name would
    // otherwise hide. The range test comes first because m_added is indexed unchecked.
    return row >= 0 && row < rowCount() && ::RightHeaderSelects(m_nShape, m_added[row]);
}

// Lengths with three decimals; the angle with the locale's two; stations of
// up to four digits without a separator, except in the grids that group them.
QVariant ToolShapeModel::Text(ToolColumn column, const CToolDatabase& tool) const {
    const QLocale locale;
    switch (column) {
    case C::name: return QString::fromStdString(tool.GetToolName());
    case C::angle: return locale.toString(static_cast<double>(tool.GetAngle()), 'f', 2);
    case C::station:
        return GroupsStationDigits(m_nShape) ? locale.toString(tool.GetStation())
                                             : QString::number(tool.GetStation());
    case C::unit: return tool.GetMetric() == 1 ? QStringLiteral("mm") : QStringLiteral("inch");
    case C::color: return {};
    default: return locale.toString(static_cast<double>(ToolCellNumber(column, tool)), 'f', 3);
    }
}

QVariant ToolShapeModel::data(const QModelIndex& index, int role) const {
    ToolColumn column;
    const CToolDatabase* tool = ToolAt(index.row());
    if (!tool || !ColumnAt(index.column(), column)) return {};
    switch (role) {
    case Qt::DisplayRole:
        return Text(column, *tool);
    case Qt::EditRole:
        // What the user edits: numbers as they are typed, with a point.
        if (column == C::color) return static_cast<uint>(tool->GetToolColor());
        // Plain digits even in the grids whose display groups them, so that the editor does not
        // offer a separator.
        if (column == C::station) return QString::number(tool->GetStation());
        if (IsNumber(column)) return QString::fromStdString(OfferedText(column, *tool));
        return Text(column, *tool);
    case Qt::CheckStateRole:
        if (column == C::unit) return tool->GetMetric() == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (column == C::color) return ColorSample(tool->GetToolColor());
        return {};
    default:
        return {};
    }
}

bool ToolShapeModel::SetText(ToolColumn column, CToolDatabase& tool, const std::string& text) {
    if (column == C::name) {
        const std::string message = CheckToolName(m_library, &tool, text);
        if (!message.empty()) {
            ShowMessage(message);
            return false;
        }
        tool.SetToolName(text);
        return true;
    }
    // Confirmed as offered, the cell holds the stored number, which its text
    // (six significant digits) may only round.
    const bool offered = column != C::station && text == OfferedText(column, tool);
    const ToolCellVerdict verdict = CheckToolCell(
        column, m_nShape, text, &tool, offered ? std::optional(ToolCellNumber(column, tool)) : std::nullopt);
    for (const std::string& message : verdict.messages) ShowMessage(message);
    // The tool is written only after this test, so a refused text leaves it untouched.
    if (!verdict.Accepted()) return false;
    StoreToolCell(column, verdict, tool);
    return true;
}

// Returns whether the tool was written. An index without a tool, or in the right-hand header
// column, is turned away before any signal is sent.
bool ToolShapeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    ToolColumn column;
    CToolDatabase* tool = ToolAt(index.row());
    if (!tool || !ColumnAt(index.column(), column)) return false;
    bool changed = false;
    if (role == Qt::CheckStateRole && column == C::unit) {
        // The flag declares the unit of the stored numbers: nothing is converted.
        tool->SetMetric(tool->GetMetric() == 1 ? 0 : 1);
        changed = true;
    } else if (role == Qt::EditRole && column == C::color) {
        tool->SetToolColor(value.toUInt());
        changed = true;
    } else if (role == Qt::EditRole && column != C::unit && column != C::diameterMax) {
        changed = SetText(column, *tool, value.toString().toStdString());
    }
    // A refused value shows the stored one again.
    emit dataChanged(index, index);
    return changed;
}

Qt::ItemFlags ToolShapeModel::flags(const QModelIndex& index) const {
    ToolColumn column;
    if (!ColumnAt(index.column(), column)) return Qt::ItemIsEnabled;
    switch (column) {
    case C::diameterMax: return Qt::ItemIsEnabled;
    case C::unit: return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    // Colour is selectable but not editable, so the view opens no text editor on it; setData still
    // takes a new colour under the edit role.
    case C::color: return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    default: return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }
}

QVariant ToolShapeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    ToolColumn column;
    return ColumnAt(section, column) ? QString::fromLatin1(ToolColumnTitle(column)) : QString();
}

// The tool must be of this model's shape. One of another shape would still add a row, and ToolAt
// would find no tool for it.
void ToolShapeModel::AppendTool(std::unique_ptr<CToolDatabase> tool) {
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_library.AddTool(std::move(tool));
    m_added.push_back(true);
    endInsertRows();
}

bool ToolShapeModel::RemoveRow(int row) {
    const CToolDatabase* tool = ToolAt(row);
    if (!tool) return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_library.RemoveTool(tool);
    // Erasing at the same index keeps the flags of the rows below with their tools as these move
    // up by one.
    m_added.erase(m_added.begin() + row);
    endRemoveRows();
    return true;
}

// The rows are filled anew from the library, as when the grid opened.
void ToolShapeModel::Sort(const std::string& key, bool ascending) {
    beginResetModel();
    m_library.SortTools(m_nShape, key, ascending);
    // The flags belong to row positions, which the sort has just given to other tools. A row added
    // to the grid of shape 3 therefore stops selecting by its right-hand header once the grid is
    // sorted.
    m_added.assign(m_added.size(), false);
    endResetModel();
}
