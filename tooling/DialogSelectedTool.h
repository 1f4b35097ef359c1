#pragma once
// "Tooling Selection - Punch Mode": the selected tools of a document in the
// order in which generation receives them. Every button acts on the document's
// engine at once and nothing is undone when the dialog closes, however it
// closes. A press on a name picks its row; a double click replaces the tool by
// one chosen in the Tool Selector; a dragged row moves its tool.

#include <cstdint>
#include <optional>
#include <string>

#include "SelectedToolList.h"
#include "platform/qt/ModalDialog.h"

class CMyExtGridWnd;
class CTaldorPerf;
class ToolLibrary;

class CDialogSelectedTool : public ModalDialog {
    Q_OBJECT
public:
    // Control numbers.
    static constexpr int IDC_ADD_SINGLE = 1094;
    static constexpr int IDC_ADD_GROUP = 1249;
    static constexpr int IDC_REMOVE = 1018;
    static constexpr int IDC_REMOVE_ALL = 1095;
    static constexpr int IDC_MOVE_UP = 1031;
    static constexpr int IDC_MOVE_DOWN = 1023;
    static constexpr int IDC_SORT_ASCENDING = 1032;
    static constexpr int IDC_SORT_DESCENDING = 1033;
    static constexpr int IDC_GRID = 1096;

    // `systemUnit` is the document's unit (1 millimetres, any other value inches).
    CDialogSelectedTool(CTaldorPerf& perf, const ToolLibrary& library, int32_t systemUnit,
                        QWidget* parent = nullptr);

    CMyExtGridWnd* m_wndGrid = nullptr;

protected:
    void OnInitDialog() override;

private:
    void CreateControls();
    void FillGrid();
    // The name of the library tool that the user double-clicks in the Tool Selector; none after Cancel.
    std::optional<std::string> ChooseLibraryTool();

    void OnAddSingle();
    void OnAddGroup();
    void OnRemove();
    void OnRemoveAll();
    void OnMoveUp();
    void OnMoveDown();
    void OnSortAscending();
    void OnSortDescending();
    void OnReplace(int row);
    void OnRowDragComplete(int from, int dropRow, bool lowerStrip);

    CTaldorPerf& m_perf;
    const ToolLibrary& m_library;
    int32_t m_nSystemUnit;
    SelectedToolList m_list;
};

// The punch-mode selection of a document: edits the engine's selected tools
// with the tool library (and the template's group range). True when the user
// closed the dialog with "Close The Dialog"; the selection has changed either way.
bool RunPunchToolSelection(CTaldorPerf& perf, const ToolLibrary& library, int32_t systemUnit, QWidget* parent);
