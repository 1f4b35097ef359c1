#pragma once
// The tool library editor of one shape type: the library's tools of that
// shape in a grid whose cells are edited in place, Add (a new tool of the
// shape, or for the custom shape one read from a DXF file), Remove (the row
// picked by its number), Apply (the whole library into its file) and a
// picture button that shows the shape or the outline of the picked tool.
//
// There is no working copy: every accepted edit, added and removed tool
// changes the library at once and stays when the dialog closes; only Apply
// writes the file.

#include <cstdint>

#include "ToolGridLayout.h"
#include "platform/qt/ModalDialog.h"

class MaterialLibrary;
class QTableView;
class QToolButton;
class ToolLibrary;
class ToolShapeModel;

class CDialogToolDatabase : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int IDC_ADD = 1018;
    static constexpr int IDC_REMOVE = 1094;
    static constexpr int IDC_APPLY = 1095;
    static constexpr int IDC_GRID = 1096;
    static constexpr int IDC_PREVIEW = 1101;

    // `selectedToolRow` is the main frame's selected row, which outlives the
    // dialog (reset to -1 here); `systemUnit` decides the sizes of added tools
    // (1 millimetres, any other value inches).
    CDialogToolDatabase(ToolLibrary& tools, const MaterialLibrary& materials, int& selectedToolRow,
                        int32_t systemUnit, QWidget* parent = nullptr);

    int m_nToolCount = 0;  // rows: tools of the shape in the library
    int m_nToolType = 1;   // shape type 1..19

    QTableView* m_wndGrid = nullptr;
    QToolButton* m_btnPreview = nullptr;
    ToolShapeModel* m_pModel = nullptr;
    ToolSortState m_sort;

    // What a click on a row's number, a cell or a title selected: previews the
    // selected row's tool and writes its trace, or shows the shape's picture.
    void OnToolRowSelected();

protected:
    void OnInitDialog() override;

private:
    void CreateControls();
    void SetTitleByType();
    void ShowShapePicture();
    void OnAddTool();
    void AddCustomTool();
    void OnRemoveTool();
    void OnApply();
    void OnPreviewButton();
    void OnCellPressed(int row, int column);
    void OnRowHeaderClicked(int row);
    void OnColumnTitleClicked(int column);

    ToolLibrary& m_tools;
    const MaterialLibrary& m_materials;
    int& m_nSelectedToolRow;
    int32_t m_nSystemUnit;
};
