/*
 * Shows the library's tools of one type in a grid and edits them through a model. The type,
 * m_nToolType, must be set before the dialog opens, because title, picture, columns and new tools
 * follow from it. The picked row is an index kept in the caller's variable, with -1 for none;
 * OnToolRowSelected turns it into a preview, or into the picture of the type when nothing is
 * picked. Adding, removing, sorting and applying clear the pick, as an index would not follow its
 * tool when rows move.
 */
#include "DialogToolDatabase.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "ColorCellDelegate.h"
#include "CustomToolImport.h"
#include "LibraryFiles.h"
#include "NewToolDefaults.h"
#include "ToolPreview.h"
#include "ToolShapeModel.h"
#include "ToolTrace.h"
#include "datafiles/ToolLibrary.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"
#include "records/ToolDatabase.h"

namespace {

// Indexed by tool type less 1, so the order must follow the type numbers 1 to 18.
const char* const kTitles[] = {
    "Round Tool Database", "Square Tool Database", "Rectangle Tool Database",
    "OBround Horizontal Tool Database", "OBround Vetical Tool Database", "Diamond Shape Tool Database",
    "Triangle Tool Database", "Hexagon Tool Database", "Octagon Tool Database", "Cluster 2X2 Tool Database",
    "Cluster 3X3 Tool Database", "Cluster 4X4 Tool Database", "Cluster HOR-2X3 Tool Database",
    "Cluster VER-2X3 Tool Database", "Cluster STGHOR-2X3 Tool Database", "Cluster STGVER-2X3 Tool Database",
    "Cluster HOR-4X1 Tool Database", "Cluster VER-4X1 Tool Database",
};

// The picture button's drawing area, pixels.
const QSize kPictureSize(98, 138);

}  // namespace

CDialogToolDatabase::CDialogToolDatabase(ToolLibrary& tools, const MaterialLibrary& materials, int& selectedToolRow,
                                         int32_t systemUnit, QWidget* parent)
    : ModalDialog(parent), m_tools(tools), m_materials(materials), m_nSelectedToolRow(selectedToolRow),
      m_nSystemUnit(systemUnit) {
    // Resets the caller's variable as well, since the member is a reference to it.
    m_nSelectedToolRow = -1;
    setWindowTitle(QStringLiteral("Custom Dialog Database"));
    CreateControls();
}

void CDialogToolDatabase::CreateControls() {
    m_btnPreview = WithId(new QToolButton, IDC_PREVIEW);
    m_btnPreview->setIconSize(kPictureSize);
    // Six pixels more each way, 104 x 144, leave the button's frame room around the picture.
    m_btnPreview->setFixedSize(kPictureSize + QSize(6, 6));
    QPushButton* add = MakeButton("Add", IDC_ADD);
    QPushButton* remove = MakeButton("Remove", IDC_REMOVE);
    QPushButton* apply = MakeButton("Apply", IDC_APPLY);
    QPushButton* close = MakeButton("CLOSE", IDOK);
    add->setToolTip(QStringLiteral("Add a new tool into database"));
    apply->setToolTip(QStringLiteral("Apply all changes and save into database"));
    remove->setToolTip(QStringLiteral("Remove the selected tool from database"));
    for (QPushButton* button : {add, remove, apply}) button->setAutoDefault(false);
    close->setDefault(true);

    m_wndGrid = WithId(new QTableView, IDC_GRID);
    m_wndGrid->setSelectionMode(QAbstractItemView::NoSelection);
    // A single click does not open an editor, which leaves it free for picking a row.
    m_wndGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    m_wndGrid->verticalHeader()->setFixedWidth(35);
    // Qt's own sorting stays off: a title click orders the library itself.
    m_wndGrid->setSortingEnabled(false);
    m_wndGrid->horizontalHeader()->setSectionsClickable(true);
    m_wndGrid->verticalHeader()->setSectionsClickable(true);

    auto* column = new QVBoxLayout;
    column->addWidget(m_btnPreview);
    for (QPushButton* button : {add, remove, apply, close}) column->addWidget(button);
    column->addStretch(1);
    auto* layout = new QGridLayout(this);
    layout->addLayout(column, 0, 0);
    layout->addWidget(m_wndGrid, 0, 1);
    resize(780, 330);

    connect(add, &QPushButton::clicked, this, [this] { OnAddTool(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemoveTool(); });
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnPreview, &QToolButton::clicked, this, [this] { OnPreviewButton(); });
    connect(m_wndGrid, &QTableView::pressed, this,
            [this](const QModelIndex& index) { OnCellPressed(index.row(), index.column()); });
    connect(m_wndGrid->verticalHeader(), &QHeaderView::sectionClicked, this,
            [this](int row) { OnRowHeaderClicked(row); });
    connect(m_wndGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnColumnTitleClicked(column); });
}

void CDialogToolDatabase::OnInitDialog() {
    SetTitleByType();
    ShowShapePicture();
    // The sort state is dropped before the grid is filled, so an order clicked earlier does not
    // carry over.
    m_sort.Reset();
    m_pModel = new ToolShapeModel(m_tools, m_nToolType, this);
    m_wndGrid->setModel(m_pModel);
    const std::vector<ToolColumn>& columns = ToolGridColumns(m_nToolType);
    auto* colors = new ColorCellDelegate(this);
    // The columns differ by tool type, so the colour column is found by its kind and not by a
    // fixed position.
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        m_wndGrid->setColumnWidth(c, ToolColumnWidth(columns[c]));
        if (columns[c] == ToolColumn::color) m_wndGrid->setItemDelegateForColumn(c, colors);
    }
    // The right header column is not in the list of tool columns, so the loop does not reach it.
    m_wndGrid->setColumnWidth(m_pModel->RightHeaderColumn(), 14);
}

void CDialogToolDatabase::SetTitleByType() {
    // Type 1 takes the first title and type 18 the last, kTitles[17]; a number outside 1 to 18
    // gets the custom title and does not touch the table.
    const bool basicOrCluster = m_nToolType >= 1 && m_nToolType <= 18;
    setWindowTitle(QString::fromLatin1(basicOrCluster ? kTitles[m_nToolType - 1] : "Custom Tool Database"));
}

void CDialogToolDatabase::ShowShapePicture() {
    m_btnPreview->setIcon(QIcon(QPixmap::fromImage(DrawShapePicture(m_nToolType, kPictureSize))));
}

void CDialogToolDatabase::OnPreviewButton() {
    m_nSelectedToolRow = -1;
    ShowShapePicture();
}

// The elements are rebuilt from the current sizes before they are chained,
// so that the outlines in the trace match the picture after a size edit. A
// custom tool keeps its elements, and the outlines chained from them when it
// holds their analysis (made at the import, read with the library): chaining
// them again would give the same outlines, and takes far longer than the
// preview for a large drawing.
void CDialogToolDatabase::OnToolRowSelected() {
    if (m_nSelectedToolRow < 0) {
        ShowShapePicture();
        return;
    }
    CToolDatabase* tool = m_pModel->ToolAt(m_nSelectedToolRow);
    // A row for which the model has no tool leaves the present preview standing.
    if (!tool) return;
    tool->GenerateOutline();
    tool->BuildPolygonsUnlessHeld();
    m_btnPreview->setIcon(QIcon(QPixmap::fromImage(DrawToolPreview(*tool, kPictureSize))));
    // A folder that takes no trace leaves the preview as it is.
    WriteToolTrace(*tool);
}

void CDialogToolDatabase::OnCellPressed(int row, int column) {
    ToolColumn kind;
    // False for a column that holds no tool value, such as the right header; kind is read only
    // when this is true.
    const bool cell = m_pModel->ColumnAt(column, kind);
    // "Dia. Max" answers no click.
    if (cell && kind == ToolColumn::diameterMax) return;
    // Pressing the right header in row 4 picks 4 if the model lets that row be selected; otherwise
    // the result is -1 and the type's picture comes back.
    m_nSelectedToolRow = !cell && m_pModel->RightHeaderSelects(row) ? row : -1;
    OnToolRowSelected();
}

void CDialogToolDatabase::OnRowHeaderClicked(int row) {
    m_nSelectedToolRow = row;
    OnToolRowSelected();
}

void CDialogToolDatabase::OnColumnTitleClicked(int column) {
    // Cleared before the sort, because index 3 may stand for another tool afterwards. This also
    // happens for a title that does not sort.
    m_nSelectedToolRow = -1;
    OnToolRowSelected();
    ToolColumn kind;
    if (!m_pModel->ColumnAt(column, kind) || !SortsByTitle(kind)) return;
    // Click updates the key and the direction that Sort is given next, so the two calls cannot
    // change places.
    m_sort.Click(column, ToolSortKey(kind));
    m_pModel->Sort(m_sort.m_strSortKey, m_sort.m_bSortDirection == 1);
}

void CDialogToolDatabase::OnAddTool() {
    m_nSelectedToolRow = -1;
    // A custom shape comes from a drawing and has no default sizes to start from, so it leaves the
    // common path here.
    if (m_nToolType == CToolDatabase::toolCustom) {
        AddCustomTool();
        return;
    }
    // The name is made for this type before the tool exists. When no tool can be made, grid and
    // count stay as they were.
    auto tool = MakeNewTool(m_nToolType, m_nSystemUnit, m_tools.GetNewToolName(m_nToolType, m_materials));
    if (!tool) return;
    m_pModel->AppendTool(std::move(tool));
    ++m_nToolCount;
}

void CDialogToolDatabase::AddCustomTool() {
    // Null after a cancelled chooser or dialog or an unreadable file; the user has had any message
    // by then, so nothing more is shown.
    auto tool = AskCustomToolShape(m_tools, m_materials, kEditorCustomClusterCenter, this);
    if (!tool) return;
    // The model takes over ownership; the pointer is empty after this line.
    m_pModel->AppendTool(std::move(tool));
    ++m_nToolCount;
}

void CDialogToolDatabase::OnRemoveTool() {
    if (m_nSelectedToolRow < 0) {
        ShowMessage("Please select the tool by click its number to remove!");
        return;
    }
    // The count falls only if the model reports that the row went.
    if (m_pModel->RemoveRow(m_nSelectedToolRow)) --m_nToolCount;
    // The next tool moves into the freed row, so a second Remove needs a new pick instead of
    // deleting that one.
    m_nSelectedToolRow = -1;
}

void CDialogToolDatabase::OnApply() {
    m_nSelectedToolRow = -1;
    // The whole library is handed over, not just the tools of the type on show.
    ApplyToolLibrary(m_tools);
}
