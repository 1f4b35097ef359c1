/*
 * Drives the material editor through its own grid and buttons and checks what becomes of the list
 * behind it. A test hands a step to Run, which queues it for the modal dialog and opens the editor
 * on the fixture's MaterialLibrary; the step types, clicks and presses, and then CLOSE is pressed.
 * Edits land straight in that library, so a step can compare cells with stored records while the
 * editor is still open. A message recorder has to exist before the action whose messages it
 * collects. The default materials fill rows 0 to 4, so materials added before Run start at row 5.
 */
#include <gtest/gtest.h>

#include <QTableView>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "LibraryDialogSupport.h"
#include "datafiles/MaterialLibrary.h"
#include "library/DialogMatDatabase.h"
#include "library/MaterialModel.h"
#include "platform/core/DataExchange.h"
#include "platform/core/DataFolder.h"
#include "records/MaterialDatabase.h"
#include "support/TestSupport.h"

namespace {

using Texts = std::vector<std::string>;

// Expected when Remove is pressed while no row number is picked; selecting an ordinary cell does
// not count as a pick.
const char* const kPickFirst = "Please select the Material by click its number to remove!";

// Follows the library's own cursor: GetNextMaterial returns the current record and moves pos on,
// and the loop ends once pos tests false. The names therefore come in list order, which is also
// the order of the grid's rows.
Texts Names(const MaterialLibrary& materials) {
    Texts names;
    for (auto pos = materials.GetMaterialHeadPosition(); pos;) names.push_back(materials.GetNextMaterial(pos)->GetName());
    return names;
}

// The five default materials in a data folder of the test's own.
class MaterialDatabaseDialogTest : public ::testing::Test {
protected:
    // The old path is read in the initializer list, before the body redirects the data folder;
    // read any later, it would already be the temporary one and could not be restored.
    MaterialDatabaseDialogTest() : m_previous(data_folder::Path()) {
        data_folder::SetPath(m_folder.Path());
        m_materials.BuildDefaultMaterialList();
    }
    // The body runs before the members are destroyed, so the global path no longer points at the
    // temporary folder when m_folder goes away.
    ~MaterialDatabaseDialogTest() override { data_folder::SetPath(m_previous); }

    // The editor as the menu command and the "M" button open it, through `step`, then CLOSE.
    void Run(std::function<void(CDialogMatDatabase&)> step) {
        // Queued before the dialog opens, because the test gets no control back until the modal
        // call returns. The cast holds only as long as the material editor is the dialog that
        // takes this entry. A failed ASSERT inside a step leaves just the step, so the closing
        // press still follows.
        m_script.Queue([step](ModalDialog& d) {
            d.show();
            step(static_cast<CDialogMatDatabase&>(d));
            PressButton(d, ModalDialog::IDCANCEL);
        });
        RunMaterialDatabase(m_materials, m_nSelectedMaterial, nullptr);
        // Without this count a dialog that never opened would skip the step and all its
        // expectations, and the test would pass.
        EXPECT_EQ(m_script.Shown(), 1);
    }

    QApplication& m_application = TestApplication();
    TempFolder m_folder;
    std::filesystem::path m_previous;
    MaterialLibrary m_materials;
    // Starts at something other than -1, so that finding -1 in an open editor proves that opening
    // it cleared the selection.
    int m_nSelectedMaterial = 2;
    ScopedModalScript m_script;
};

// Covers accepted, abandoned and refused edits, one row after another, and then reads all five
// records back. Retyping a row's own name is no clash, and COPPER is free although Copper exists,
// because case counts.
TEST_F(MaterialDatabaseDialogTest, CellsEditTheListInPlace) {
    Run([this](CDialogMatDatabase& d) {
        EXPECT_EQ(d.windowTitle(), "Material Database");
        EXPECT_EQ(d.m_nMaterialCount, 5);
        EXPECT_EQ(m_nSelectedMaterial, -1);
        QTableView* grid = d.m_wndGrid;
        EXPECT_EQ((Texts{TitleText(grid, 0), TitleText(grid, 1), TitleText(grid, 2), TitleText(grid, 3)}),
                  (Texts{"Material Name", "Density (g/cc)", "Tensile (MPa)", "Color"}));
        EXPECT_EQ(grid->columnWidth(0), 220);
        EXPECT_EQ(CellText(grid, 0, 1), "7.85");

        TypeIntoCell(grid, 0, 0, "Mild Steel");
        TypeIntoCell(grid, 0, 0, "COPPER");
        // An emptied density is accepted and stored as 0, which is checked on row 1 below.
        TypeIntoCell(grid, 1, 1, "");
        TypeIntoCell(grid, 2, 2, "215.5");
        // Escape drops the typed 99, so row 3 must still hold 8.92.
        TypeIntoCell(grid, 3, 1, "99", Qt::Key_Escape);
        {
            ScopedMessageRecorder messages;
            TypeIntoCell(grid, 0, 0, "Copper");
            // Each refused text raises its own message and leaves the cell as it was, so row 4
            // keeps 8.75 after all three.
            for (const char* refused : {"-5", "2,5", "1e3"}) TypeIntoCell(grid, 4, 1, refused);
            TypeIntoCell(grid, 4, 2, "x");
            EXPECT_EQ(messages.Texts(),
                      (Texts{"<< Copper >> has been used for other Material name!\nPlease select other name.",
                             "Please enter numerical value for The Density!",
                             "Please enter numerical value for The Density!",
                             "Please enter numerical value for The Density!",
                             "Please enter numerical value for The Tensile Strength!"}));
        }
        const Texts names = Names(m_materials);
        EXPECT_EQ(names[0], "COPPER");
        // Each GetNextMaterial call consumes one row, so the order of these lines matters: the
        // first call skips row 0, and the four expectations read rows 1 to 4.
        auto pos = m_materials.GetMaterialHeadPosition();
        m_materials.GetNextMaterial(pos);
        EXPECT_EQ(m_materials.GetNextMaterial(pos)->GetDensity(), 0.0f);
        EXPECT_EQ(m_materials.GetNextMaterial(pos)->GetTensile(), 215.5f);
        EXPECT_FLOAT_EQ(m_materials.GetNextMaterial(pos)->GetDensity(), 8.92f);
        EXPECT_FLOAT_EQ(m_materials.GetNextMaterial(pos)->GetDensity(), 8.75f);

        ScopedDialogScript colours;
        // The colour answer is queued before the double click, since the click is what asks for
        // it.
        colours.QueueColor(0x123456u);
        QAbstractItemDelegate* delegate = grid->itemDelegateForColumn(MaterialModel::colorColumn);
        ASSERT_NE(delegate, nullptr);
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
        delegate->editorEvent(&doubleClick, grid->model(), QStyleOptionViewItem(),
                              grid->model()->index(3, MaterialModel::colorColumn));
        EXPECT_EQ(d.m_pModel->MaterialAt(3)->GetColor(), 0x123456u);
    });
}

// Confirming a density or tensile cell without typing keeps the stored number
// to the bit, though six significant digits read back as another float.
TEST_F(MaterialDatabaseDialogTest, AConfirmedCellThatWasNotTypedKeepsItsNumber) {
    // 0.2836 lb/in3 in g/cc and 58 ksi in MPa.
    const float density = static_cast<float>(0.2836 * 27.679904710203);
    // This gives about 399.89592, while six digits show 399.896, a different float at this size.
    // Storing the displayed text again would therefore change the bits.
    const float tensile = static_cast<float>(58 * 6.894757293168);
    m_materials.AddMaterial(std::make_unique<CMaterialDatabase>("CONVERTED", 0u, density, tensile));
    Run([&](CDialogMatDatabase& d) {
        const CMaterialDatabase* converted = d.m_pModel->MaterialAt(5);
        ASSERT_EQ(converted->GetName(), "CONVERTED");
        ScopedMessageRecorder messages;
        ConfirmCell(d.m_wndGrid, 5, MaterialModel::densityColumn);
        ConfirmCell(d.m_wndGrid, 5, MaterialModel::tensileColumn);
        EXPECT_EQ(messages.Texts(), Texts{});
        // Bits are compared rather than rounded values, so even a change in the last place fails.
        EXPECT_EQ(std::bit_cast<uint32_t>(converted->GetDensity()), std::bit_cast<uint32_t>(density));
        EXPECT_EQ(std::bit_cast<uint32_t>(converted->GetTensile()), std::bit_cast<uint32_t>(tensile));
        // Typing does replace the number; only an untouched cell keeps its old bits.
        TypeIntoCell(d.m_wndGrid, 5, MaterialModel::densityColumn, "7.85");
        EXPECT_EQ(converted->GetDensity(), 7.85f);
    });
}

// A stored number whose text the cell refuses typed ("nan", "-5", "1.5e+07")
// is refused when confirmed as offered too, and stays as it was.
TEST_F(MaterialDatabaseDialogTest, AConfirmedCellIsCheckedAsItsTextTyped) {
    const float stored[] = {std::numeric_limits<float>::quiet_NaN(), -5.0f, 1.5e7f};
    for (const float value : stored)
        m_materials.AddMaterial(std::make_unique<CMaterialDatabase>("STORED " + NumberText(value), 0u, value, value));
    Run([&](CDialogMatDatabase& d) {
        for (int row = 5; row < 8; ++row) {
            const CMaterialDatabase* material = d.m_pModel->MaterialAt(row);
            SCOPED_TRACE(material->GetName());
            // One pattern serves both columns, since density and tensile were built from the same
            // value. Comparing bits also works for the NaN row, where a NaN would not equal
            // itself.
            const uint32_t bits = std::bit_cast<uint32_t>(material->GetDensity());
            ScopedMessageRecorder messages;
            ConfirmCell(d.m_wndGrid, row, MaterialModel::densityColumn);
            ConfirmCell(d.m_wndGrid, row, MaterialModel::tensileColumn);
            EXPECT_EQ(messages.Texts(), (Texts{"Please enter numerical value for The Density!",
                                               "Please enter numerical value for The Tensile Strength!"}));
            EXPECT_EQ(std::bit_cast<uint32_t>(material->GetDensity()), bits);
            EXPECT_EQ(std::bit_cast<uint32_t>(material->GetTensile()), bits);
        }
    });
}

// Names 0 and 2 are taken, but "new material 1" differs in case, so Add settles on NEW MATERIAL 1.
// Five defaults, three added here and one from the button make nine, with the new one in row 8.
TEST_F(MaterialDatabaseDialogTest, AddRemoveApplyThenTheFileReadsBackEqual) {
    m_materials.AddMaterial(std::make_unique<CMaterialDatabase>("NEW MATERIAL 0", 0u, 1.0f, 1.0f));
    m_materials.AddMaterial(std::make_unique<CMaterialDatabase>("new material 1", 0u, 1.0f, 1.0f));
    m_materials.AddMaterial(std::make_unique<CMaterialDatabase>("NEW MATERIAL 2", 0u, 1.0f, 1.0f));
    Run([this](CDialogMatDatabase& d) {
        QTableView* grid = d.m_wndGrid;
        PressButton(d, CDialogMatDatabase::IDC_ADD);
        EXPECT_EQ(Names(m_materials).back(), "NEW MATERIAL 1");
        EXPECT_EQ(CellText(grid, 8, 1), "2");
        EXPECT_EQ(d.m_nMaterialCount, 9);

        ScopedMessageRecorder messages;
        ClickRowNumber(grid, 3);
        ClickCell(grid, 1, 0);  // any cell clears the pick
        PressButton(d, CDialogMatDatabase::IDC_REMOVE);
        EXPECT_EQ(messages.Texts(), Texts{kPickFirst});
        ClickRowNumber(grid, 3);
        PressButton(d, CDialogMatDatabase::IDC_REMOVE);
        // Copper has already left row 3; this pick takes Mild Steel from row 0, and 9 - 2 leaves
        // 7.
        ClickCell(grid, 0, MaterialModel::rightHeaderColumn);  // the right-hand number picks too
        PressButton(d, CDialogMatDatabase::IDC_REMOVE);
        EXPECT_EQ(d.m_nMaterialCount, 7);
        EXPECT_EQ(Names(m_materials), (Texts{"Stainless Steel 304/316", "Aluminium 5005", "Brass", "NEW MATERIAL 0",
                                             "new material 1", "NEW MATERIAL 2", "NEW MATERIAL 1"}));
        PressButton(d, CDialogMatDatabase::IDC_APPLY);
        // Only the last message is looked at, because the recorder still holds the earlier request
        // to pick a row.
        EXPECT_EQ(messages.Texts().back(),
                  "The total number of the Material is 7\nThis will be saved into internal database file!");
    });
    // A separate library starts without the edited records, so matching names and order can only
    // come from what Apply wrote to the test's folder.
    MaterialLibrary reloaded;
    reloaded.LoadMaterialDatabase();
    EXPECT_EQ(Names(reloaded), Names(m_materials));
}

// Rows move up after each removal, so picking row 0 four times removes the first four defaults and
// leaves Brass. The fifth attempt is refused with a message and changes nothing.
TEST_F(MaterialDatabaseDialogTest, TheLastMaterialStays) {
    Run([this](CDialogMatDatabase& d) {
        for (int i = 0; i < 4; ++i) {
            ClickRowNumber(d.m_wndGrid, 0);
            PressButton(d, CDialogMatDatabase::IDC_REMOVE);
        }
        ScopedMessageRecorder messages;
        ClickRowNumber(d.m_wndGrid, 0);
        PressButton(d, CDialogMatDatabase::IDC_REMOVE);
        EXPECT_EQ(messages.Texts(),
                  Texts{"The last Material cannot be removed!\nThe database needs at least one Material."});
        EXPECT_EQ(Names(m_materials), Texts{"Brass"});
    });
}

}  // namespace
