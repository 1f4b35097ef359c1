/*
 * Lets the user build and order the list of selected tools in a grid beside a column of buttons.
 * Each handler hands the work to m_list or to the group functions and then refills the whole grid
 * from m_list, so the grid is a view and holds no data of its own. The handlers work while the
 * dialog is open, and nothing is applied later at closing. Tools to add or to put in another's
 * place are chosen in a second dialog, whose cancel changes no tool.
 */
#include "DialogSelectedTool.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogAddGroup.h"
#include "DialogToolSelector.h"
#include "GroupRange.h"
#include "MyExtGridWnd.h"
#include "pattern/TaldorPerf.h"
#include "platform/qt/ControlIds.h"

CDialogSelectedTool::CDialogSelectedTool(CTaldorPerf& perf, const ToolLibrary& library, int32_t systemUnit,
                                         QWidget* parent)
    : ModalDialog(parent), m_perf(perf), m_library(library), m_nSystemUnit(systemUnit), m_list(perf, library) {
    setWindowTitle(QStringLiteral("Tooling Selection - Punch Mode"));
    CreateControls();
}

void CDialogSelectedTool::CreateControls() {
    m_wndGrid = new CMyExtGridWnd;
    SetControlId(m_wndGrid, IDC_GRID);

    struct Button {
        int id;
        const char* caption;
        void (CDialogSelectedTool::*handler)();
        const char* tooltip;
    };
    // One row per button, in the order shown from top to bottom. A null tooltip means that none is
    // set.
    const Button buttons[] = {
        {IDC_ADD_SINGLE, "Add Single", &CDialogSelectedTool::OnAddSingle, "Add a tool for raster generation process"},
        {IDC_ADD_GROUP, "Add Group", &CDialogSelectedTool::OnAddGroup, nullptr},
        {IDC_REMOVE, "Remove", &CDialogSelectedTool::OnRemove, "Remove a tool from raster generation process"},
        {IDC_REMOVE_ALL, "Remove All", &CDialogSelectedTool::OnRemoveAll,
         "Remove All tools from raster generation process"},
        {IDC_MOVE_UP, "UP", &CDialogSelectedTool::OnMoveUp, nullptr},
        {IDC_MOVE_DOWN, "DOWN", &CDialogSelectedTool::OnMoveDown, nullptr},
        {IDC_SORT_ASCENDING, "Ascending", &CDialogSelectedTool::OnSortAscending, nullptr},
        {IDC_SORT_DESCENDING, "Descending", &CDialogSelectedTool::OnSortDescending, nullptr},
    };
    auto* column = new QVBoxLayout;
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption));
        SetControlId(button, b.id);
        // In a dialog an auto-default button takes over the Enter key when it has the focus.
        // Switching that off leaves Enter to the closing button.
        button->setAutoDefault(false);
        if (b.tooltip) button->setToolTip(QString::fromLatin1(b.tooltip));
        // The handler is copied into the lambda because the table is local to this function and is
        // gone when the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, handler = b.handler] { (this->*handler)(); });
        column->addWidget(button);
    }
    column->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close The Dialog"));
    SetControlId(close, IDOK);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_wndGrid, 0, 0);
    layout->addLayout(column, 0, 1);

    // The press comes before the double click, so a row is already picked when OnReplace runs for
    // it.
    connect(m_wndGrid, &QTableWidget::cellPressed, this, [this](int row, int) { m_list.Pick(row); });
    connect(m_wndGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OnReplace(row); });
    connect(m_wndGrid, &CMyExtGridWnd::RowDragComplete, this,
            [this](int from, int dropRow, bool lowerStrip) { OnRowDragComplete(from, dropRow, lowerStrip); });
}

void CDialogSelectedTool::OnInitDialog() {
    FillGrid();
    // -1 is no row number, so the dialog opens without a selected tool.
    m_perf.m_nSelectedToolIndex = -1;
}

// Row k shows selected tool k.
void CDialogSelectedTool::FillGrid() { m_wndGrid->SetNames(m_list.Names()); }

// Returns nothing when the selector is cancelled, which callers can tell apart from any name.
std::optional<std::string> CDialogSelectedTool::ChooseLibraryTool() {
    CDialogToolSelector selector(m_library, this);
    if (selector.DoModal() != IDOK) return std::nullopt;
    return selector.m_strSelectedToolName;
}

void CDialogSelectedTool::OnAddSingle() {
    m_perf.m_nSelectedToolIndex = -1;
    // The order of the test matters: name is dereferenced only after it is known to hold a value.
    // A refused tool leaves the grid as it is.
    if (const std::optional<std::string> name = ChooseLibraryTool(); name && m_list.AddSingle(*name)) FillGrid();
}

void CDialogSelectedTool::OnAddGroup() {
    m_perf.m_nSelectedToolIndex = -1;
    CTemplateDatabase& t = m_perf.m_template;
    CDialogAddGroup group(this);
    // Assigns only the range part of the dialog, through its base class; the dialog's other
    // members keep their values.
    static_cast<ToolSizeRange&>(group) = GroupRangeOf(t);
    group.m_nUnitSystem = m_nSystemUnit;
    // A range that adds no tool at all is told while the user can still change it.
    group.m_refuseRange = [this, &t](const ToolSizeRange& range) {
        // The range is tried on a copy, so a refused one leaves the real template untouched and
        // the user can go on editing or cancel.
        CTemplateDatabase chosen = t;
        StoreGroupRange(range, chosen);
        return NoGroupToolMessage(m_perf, chosen, m_library, m_nSystemUnit);
    };
    if (group.DoModal() != IDOK) return;
    // t refers to the template inside m_perf, so this store must come before FillGroupRange, which
    // gets the range only through m_perf.
    StoreGroupRange(group, t);
    FillGroupRange(m_perf, m_library, m_nSystemUnit);
    FillGrid();
}

void CDialogSelectedTool::OnRemove() {
    // The grid is rebuilt only when the list reports a change; the two move handlers below follow
    // the same rule.
    if (m_list.RemovePicked()) FillGrid();
}

void CDialogSelectedTool::OnRemoveAll() {
    m_list.RemoveAll();
    FillGrid();
}

void CDialogSelectedTool::OnMoveUp() {
    if (m_list.MovePickedUp()) FillGrid();
}

void CDialogSelectedTool::OnMoveDown() {
    if (m_list.MovePickedDown()) FillGrid();
}

void CDialogSelectedTool::OnSortAscending() {
    // true sorts ascending, false descending.
    m_list.SortBySize(true);
    FillGrid();
}

void CDialogSelectedTool::OnSortDescending() {
    m_list.SortBySize(false);
    FillGrid();
}

void CDialogSelectedTool::OnReplace(int row) {
    // Uses the row that was double-clicked and not the picked one. The row stays valid while the
    // selector is open, because that dialog is modal and the grid can't change meanwhile.
    if (const std::optional<std::string> name = ChooseLibraryTool(); name && m_list.Replace(row, *name)) FillGrid();
}

void CDialogSelectedTool::OnRowDragComplete(int from, int dropRow, bool lowerStrip) {
    m_list.Drop(from, dropRow, lowerStrip);
    // Refilled whatever Drop did, so the rows show the list's order after every drag.
    FillGrid();
}

// Returns true when the dialog was closed with its button, and false when it was dismissed another
// way, for instance with Escape. False doesn't mean that perf is unchanged: a group range stored
// earlier stays in its template.
bool RunPunchToolSelection(CTaldorPerf& perf, const ToolLibrary& library, int32_t systemUnit, QWidget* parent) {
    CDialogSelectedTool dialog(perf, library, systemUnit, parent);
    return dialog.DoModal() == ModalDialog::IDOK;
}
