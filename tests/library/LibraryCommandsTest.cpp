#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <string>
#include <vector>

#include "library/DialogDXFParser.h"
#include "library/DialogMatDatabase.h"
#include "library/DialogToolDatabase.h"
#include "platform/qt/ControlIds.h"
#include "support/ApplicationTestSupport.h"
#include "tooling/ToolingDlg.h"

namespace {

using Texts = std::vector<std::string>;

class LibraryCommands : public ApplicationTest {
protected:
    // Runs the command; the editor it opens reports its shape type and row count.
    std::pair<int, int> OpenedEditor(int command) {
        std::pair<int, int> opened{0, -1};
        ScopedModalScript script;
        script.Queue([&opened](ModalDialog& d) {
            auto* editor = dynamic_cast<CDialogToolDatabase*>(&d);
            ASSERT_NE(editor, nullptr) << d.windowTitle().toStdString();
            opened = {editor->m_nToolType, editor->m_nToolCount};
        });
        EXPECT_TRUE(frame->GetCommands().Execute(command));
        return opened;
    }

    int MaterialEditorsOpened(const std::function<void()>& open) {
        ScopedModalScript script;
        int count = -1;
        script.Queue([&count](ModalDialog& d) {
            auto* editor = dynamic_cast<CDialogMatDatabase*>(&d);
            ASSERT_NE(editor, nullptr) << d.windowTitle().toStdString();
            count = editor->m_nMaterialCount;
        });
        open();
        EXPECT_EQ(script.Shown(), 1);
        return count;
    }
};

TEST_F(LibraryCommands, ToolDatabaseCommandsOpenTheEditorOfTheirShape) {
    EXPECT_EQ(OpenedEditor(32981), std::make_pair(1, 3));
    EXPECT_EQ(OpenedEditor(32976), std::make_pair(9, 1));
    EXPECT_EQ(OpenedEditor(32980), std::make_pair(13, 0));
    EXPECT_EQ(OpenedEditor(32995), std::make_pair(13, 0));
    EXPECT_EQ(OpenedEditor(33099), std::make_pair(19, 2));
    ScopedMessageRecorder messages;
    EXPECT_TRUE(frame->GetCommands().Execute(32972));
    EXPECT_EQ(messages.Texts(), Texts{"The tooling database has not been applied yet. under progress!!!!!"});
}

TEST_F(LibraryCommands, TheMenusAndTheToolingPageOpenTheMaterialEditor) {
    auto* menuBar = frame->m_wndMenuBar->findChild<QMenuBar*>();
    QMenu* tooling = menuBar->actions()[2]->menu();
    ASSERT_EQ(tooling->actions().size(), 2);
    EXPECT_EQ(tooling->actions()[0]->text(), "Tool Database");
    EXPECT_EQ(tooling->actions()[0]->menu()->actions().size(), 9);
    EXPECT_EQ(tooling->actions()[1]->text(), "Material Database");
    EXPECT_EQ(MaterialEditorsOpened([&] { tooling->actions()[1]->trigger(); }), 5);

    NewDocument();
    auto* button = qobject_cast<QAbstractButton*>(FindControl(frame->m_wndTooling, CToolingDlg::IDC_MATERIAL_DATABASE));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(MaterialEditorsOpened([&] { button->click(); }), 5);
}

// An inch document decides the unit of added tools over the preference.
TEST_F(LibraryCommands, AddedToolsTakeTheActiveDocumentsUnit) {
    frame->m_nSystemUnit = 1;
    CVelmoraDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    doc->m_nSystemUnit = 0;
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) { PressButton(d, CDialogToolDatabase::IDC_ADD); });
    frame->GetCommands().Execute(32982);
    const CToolDatabase* added = frame->m_toolLibrary.FindTool("NEW SQUARE 0");
    ASSERT_NE(added, nullptr);
    EXPECT_FLOAT_EQ(added->GetWidth(), 0.25f);
    EXPECT_EQ(added->GetMetric(), 0);
}

TEST_F(LibraryCommands, ImportedCustomToolJoinsTheLibrary) {
    folder.Write("plate.dxf", ReadFixture("records/circle.dxf"));
    ScopedDialogScript files;
    ScopedModalScript script;
    ScopedMessageRecorder messages;
    files.QueueFile(folder.File("plate.dxf").string());
    script.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDCANCEL); });
    frame->GetCommands().Execute(33101);
    EXPECT_EQ(frame->m_toolLibrary.FindTool("plate"), nullptr);

    files.QueueFile(folder.File("plate.dxf").string());
    script.Queue([](ModalDialog& d) {
        // The unit changes the flag only; the circle centre leaves the station alone.
        qobject_cast<QAbstractButton*>(FindControl(&d, CDialogDXFParser::IDC_IMPERIAL))->click();
        qobject_cast<QLineEdit*>(FindControl(&d, CDialogDXFParser::IDC_CIRCLE_CENTER))->setText("0.5");
        EXPECT_EQ(FindControl(&d, CDialogDXFParser::IDC_DIAMETER_MAX)->property("text").toString(),
                  "Diameter Maximum : 4.000000");
        PressButton(d, ModalDialog::IDOK);
    });
    frame->GetCommands().Execute(33101);
    const CToolDatabase* plate = frame->m_toolLibrary.FindTool("plate");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->GetStation(), 1901);
    EXPECT_EQ(plate->GetToolType(), 19);
    EXPECT_FLOAT_EQ(plate->GetClusterCenterRadius(), 0.5f);
    EXPECT_EQ(plate->GetMetric(), 0);
    EXPECT_FLOAT_EQ(plate->GetDiameterMax(), 4.0f);
    EXPECT_EQ(files.FileRequests().back().filter, "DXF Files (*.DXF)|*.dxf||");
}

// Two overlapping squares: the nesting check warns once from each side. The
// dialog chains the outlines when it opens; OK does not chain them again.
TEST_F(LibraryCommands, ImportedOutlinesAreChainedOnce) {
    std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (const char* corner : {"0", "2"}) {
        dxf += "0\nLWPOLYLINE\n90\n4\n70\n1\n";
        const std::string c = corner;
        const std::string far = c == "0" ? "4" : "6";
        dxf += "10\n" + c + "\n20\n" + c + "\n10\n" + far + "\n20\n" + c + "\n10\n" + far + "\n20\n" + far +
               "\n10\n" + c + "\n20\n" + far + "\n";
    }
    dxf += "0\nENDSEC\n0\nEOF\n";
    folder.Write("overlap.dxf", std::vector<uint8_t>(dxf.begin(), dxf.end()));
    const std::string overlap =
        "Warning: Two Polygons may be on the same line or intersect each other !\n"
        "Please check the geometry shape for overlapping boundary.";

    ScopedDialogScript files;
    ScopedModalScript script;
    ScopedMessageRecorder messages;
    files.QueueFile(folder.File("overlap.dxf").string());
    script.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDOK); });
    frame->GetCommands().Execute(33101);
    EXPECT_EQ(messages.Texts(), (Texts{" Total Entity = 8", overlap, overlap}));
    const CToolDatabase* tool = frame->m_toolLibrary.FindTool("overlap");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetPolygonCount(), 2);
    EXPECT_FLOAT_EQ(tool->GetPerimeter(), 32.0f);
}

}  // namespace
