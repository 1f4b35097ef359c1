#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "library/DialogDXFParser.h"
#include "library/DialogMatDatabase.h"
#include "library/LibraryFiles.h"
#include "library/DialogToolDatabase.h"
#include "platform/qt/ControlIds.h"
#include "support/ApplicationTestSupport.h"
#include "tests/support/OrdinaryDrawings.h"
#include "tooling/ToolingDlg.h"
#include "windowmodel/ResourceTables.h"

namespace {

using Texts = std::vector<std::string>;

// The bytes of a DXF file (version AC1015) that holds the given entities.
std::vector<uint8_t> DxfEntities(const std::string& entities) {
    const std::string dxf = drawings::DxfOfEntities(entities);
    return {dxf.begin(), dxf.end()};
}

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

    // Imports the drawing as the tool `name` through the import command and
    // its dialog, pressing OK: the cutting length the dialog shows, the
    // messages told, and the tool the library holds under that name.
    struct Imported {
        double shownLength = 0;
        std::vector<std::string> messages;
        bool made = false;
        int outlines = 0;
        double area = 0;
    };
    Imported ImportThroughTheDialog(const std::string& name, const drawings::Drawing& drawing) {
        folder.Write(name + ".dxf", std::vector<uint8_t>(drawing.dxf.begin(), drawing.dxf.end()));
        ScopedDialogScript files;
        ScopedModalScript script;
        ScopedMessageRecorder messages;
        files.QueueFile(folder.File(name + ".dxf").string());
        Imported imported;
        script.Queue([&imported](ModalDialog& d) {
            imported.shownLength =
                FindControl(&d, CDialogDXFParser::IDC_CUTTING_LENGTH)->property("text").toString().section(": ", 1).toDouble();
            PressButton(d, ModalDialog::IDOK);
        });
        frame->GetCommands().Execute(res::ID_IMPORT_CUSTOM_TOOL_SHAPE);
        imported.messages = messages.Texts();
        if (const CToolDatabase* tool = frame->m_toolLibrary.FindTool(name)) {
            imported.made = true;
            imported.outlines = tool->GetPolygonCount();
            imported.area = tool->GetArea();
        }
        return imported;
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
    EXPECT_EQ(OpenedEditor(res::ID_TOOL_DATABASE_ROUND), std::make_pair(1, 3));
    EXPECT_EQ(OpenedEditor(res::ID_TOOL_DATABASE_OCTAGON), std::make_pair(9, 1));
    EXPECT_EQ(OpenedEditor(res::ID_TOOL_DATABASE_CLUSTER_HOR_2X3), std::make_pair(13, 0));
    EXPECT_EQ(OpenedEditor(res::ID_TOOL_DATABASE_CLUSTER_HOR_2X3_AGAIN), std::make_pair(13, 0));
    EXPECT_EQ(OpenedEditor(res::ID_TOOL_DATABASE_CUSTOM), std::make_pair(19, 2));
    ScopedMessageRecorder messages;
    EXPECT_TRUE(frame->GetCommands().Execute(res::ID_TOOLING_DATABASE_NOTICE));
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
    frame->GetCommands().Execute(res::ID_TOOL_DATABASE_SQUARE);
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
    frame->GetCommands().Execute(res::ID_IMPORT_CUSTOM_TOOL_SHAPE);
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
    frame->GetCommands().Execute(res::ID_IMPORT_CUSTOM_TOOL_SHAPE);
    const CToolDatabase* plate = frame->m_toolLibrary.FindTool("plate");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->GetStation(), 1901);
    EXPECT_EQ(plate->GetToolType(), 19);
    EXPECT_FLOAT_EQ(plate->GetClusterCenterRadius(), 0.5f);
    EXPECT_EQ(plate->GetMetric(), 0);
    EXPECT_FLOAT_EQ(plate->GetDiameterMax(), 4.0f);
    EXPECT_EQ(files.FileRequests().back().filter, "DXF Files (*.DXF)|*.dxf||");
}

// Through the import command and its dialog: the L bracket's hole in line
// with an inner edge is a hole, a rounded rectangle whose vertices carry
// widths and whose sides carry the bulge of a right angle's cosine keeps its
// round corners, a barrel plate's sides of radius 8000 meet its straight
// sides, and a square punch's fillets in inches, shorter than the chaining
// gap, keep its outline whatever the order of its entities; a drawing of
// open chains is refused before the dialog opens.
TEST_F(LibraryCommands, TheImportTakesOrdinaryDrawingsAndRefusesOnesWithoutAnOutline) {
    // Imports `dxf` as the file `name`.dxf, OK pressed in the dialog when it
    // opens, which shows the cutting length; the dialogs shown.
    double shownLength = 0;
    const auto import = [&](const std::string& name, const std::string& dxf, bool opens) {
        folder.Write(name + ".dxf", std::vector<uint8_t>(dxf.begin(), dxf.end()));
        ScopedDialogScript files;
        ScopedModalScript script;
        files.QueueFile(folder.File(name + ".dxf").string());
        if (opens) {
            script.Queue([&shownLength](ModalDialog& d) {
                const QString text = FindControl(&d, CDialogDXFParser::IDC_CUTTING_LENGTH)->property("text").toString();
                shownLength = text.section(": ", 1).toDouble();
                PressButton(d, ModalDialog::IDOK);
            });
        }
        frame->GetCommands().Execute(res::ID_IMPORT_CUSTOM_TOOL_SHAPE);
        return script.Shown();
    };
    const std::vector<std::pair<std::string, drawings::Drawing>> taken = {
        {"bracket", drawings::LBracket()},
        {"rounded", drawings::RoundedRectangle(50, 36, 5, {6.123233995736766e-17, true})},
        {"barrel", drawings::BarrelPlate(8000)},
        {"punch", drawings::FilletedSquare(6.35, 0.127, 3, {drawings::kInch})}};
    for (const auto& [name, drawing] : taken) {
        SCOPED_TRACE(name);
        ScopedMessageRecorder messages;
        EXPECT_EQ(import(name, drawing.dxf, true), 1);
        EXPECT_EQ(messages.Texts().size(), 1u);
        const CToolDatabase* tool = frame->m_toolLibrary.FindTool(name);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetPolygonCount(), drawing.outlines);
        EXPECT_NEAR(tool->GetArea(), drawing.area, std::min(0.01, 0.001 * drawing.area));
        EXPECT_NEAR(shownLength, drawing.cuttingLength, std::min(0.01, 0.001 * drawing.cuttingLength));
    }

    const std::vector<uint8_t> open = DxfEntities("0\nLINE\n10\n0\n20\n0\n11\n9\n21\n0\n0\nLINE\n10\n9\n20\n0\n11\n9\n21\n9\n"
                                                  "0\nSPLINE\n10\n9\n20\n9\n10\n0\n20\n0\n");
    ScopedMessageRecorder messages;
    EXPECT_EQ(import("open", std::string(open.begin(), open.end()), false), 0);
    EXPECT_EQ(frame->m_toolLibrary.FindTool("open"), nullptr);
    EXPECT_EQ(messages.Texts(),
              (Texts{" Total Entity = 2",
                     "The drawing holds no closed outline: it has 1 open chain, and its entities SPLINE (1) are not read.",
                     "The Geometries are not valid for the Tool shape!\nCannot add a new custom tool shape on the Tooling "
                     "Database!\nPlease edit the file in DXF editor application"}));
}

// Through the import command and its dialog: the flat pattern of a box is
// the cross round its flanges, its bend lines not cut; a triangle drawn
// again in other pieces 0.0005 away, a keyhole polyline drawn again in lines
// and arcs, a circle drawn four times a little apart and a lattice of
// overlapping squares are one outline each; the dialog shows the cutting
// length of the outline alone.
TEST_F(LibraryCommands, TheImportDialogShowsTheOutlineRoundLinesAcrossItAndSidesDrawnAgainOnce) {
    const std::vector<std::pair<std::string, drawings::Drawing>> cases = {
        {"box", drawings::BoxFlatPattern()},
        {"box_inches", drawings::BoxFlatPattern({drawings::kInch})},
        {"triangle", drawings::OutlineDrawnAgainInOtherPieces(drawings::Redrawn::triangle, 0.0005)},
        {"keyhole", drawings::KeyholeDrawnAgainInPieces(0.00072, 0.00072)},
        {"keyhole_inches", drawings::KeyholeDrawnAgainInPieces(0.0019, 0, {drawings::kInch})},
        {"circle", drawings::CircleDrawnAgainAsArcs(4, 0.0012)},
        {"lattice", drawings::LatticeOfOverlappingSquares(0.0015)}};
    for (const auto& [name, drawing] : cases) {
        SCOPED_TRACE(name);
        const Imported imported = ImportThroughTheDialog(name, drawing);
        ASSERT_TRUE(imported.made);
        EXPECT_EQ(imported.outlines, 1);
        EXPECT_NEAR(imported.area, drawing.area, 0.005 * drawing.area);
        EXPECT_NEAR(imported.shownLength, drawing.cuttingLength, 0.005 * drawing.cuttingLength);
    }
}

// Through the import command and its dialog: a plate written as a closed
// polyline or a CIRCLE keeps its hole of lines that a line from its edge
// reaches (the line left out), in millimetres and in inches; the dialog
// shows the cutting length of the plate and its hole.
TEST_F(LibraryCommands, TheImportDialogShowsAPolylineOrCirclePlateWithItsHoleOfLines) {
    using drawings::OnThePlate, drawings::PlateForm;
    const std::vector<std::pair<std::string, drawings::Drawing>> cases = {
        {"plate", drawings::PlateWith(OnThePlate::extensionLine, PlateForm::polyline)},
        {"plate_inches", drawings::PlateWith(OnThePlate::extensionLine, PlateForm::polyline, {drawings::kInch})},
        {"rounded", drawings::PlateWith(OnThePlate::roundedPlate, PlateForm::polyline)},
        {"disc_inches", drawings::PlateWith(OnThePlate::extensionLine, PlateForm::circle, {drawings::kInch})}};
    for (const auto& [name, drawing] : cases) {
        SCOPED_TRACE(name);
        const Imported imported = ImportThroughTheDialog(name, drawing);
        ASSERT_TRUE(imported.made);
        EXPECT_EQ(imported.outlines, 2);
        EXPECT_NEAR(imported.area, drawing.area, 0.005 * drawing.area);
        EXPECT_NEAR(imported.shownLength, drawing.cuttingLength, 0.005 * drawing.cuttingLength);
        ASSERT_FALSE(imported.messages.empty());
        EXPECT_EQ(imported.messages.back(), "The tool is made without the drawing's 1 open chain.");
    }
}

// Through the import command and its dialog: a rectangle drawn over a notch
// of its plate is no hole of it, the two warn as outlines that cross and are
// taken as the outline round them, in millimetres and in inches; beside the
// notch, it is a hole.
TEST_F(LibraryCommands, TheImportDialogShowsARectangleOverANotchAsNoHole) {
    const std::string crossing = "Warning: Two Polygons may be on the same line or intersect each other !\n"
                                 "Please check the geometry shape for overlapping boundary.";
    const std::vector<std::tuple<std::string, drawings::Drawing, bool>> cases = {
        {"over", drawings::RectangleOverANotch(true, 33.7, false), true},
        {"over_inches", drawings::RectangleOverANotch(true, 90, true, {drawings::kInch}), true},
        {"beside_inches", drawings::RectangleOverANotch(false, 0, false, {drawings::kInch}), false}};
    for (const auto& [name, drawing, over] : cases) {
        SCOPED_TRACE(name);
        const Imported imported = ImportThroughTheDialog(name, drawing);
        ASSERT_TRUE(imported.made);
        EXPECT_EQ(imported.outlines, over ? 1 : 2);
        EXPECT_NEAR(imported.area, drawing.area, 1e-4 * drawing.area);
        EXPECT_NEAR(imported.shownLength, drawing.cuttingLength, 1e-4 * drawing.cuttingLength);
        EXPECT_EQ(std::count(imported.messages.begin(), imported.messages.end(), crossing), over ? 1 : 0);
    }
}

// Two overlapping squares: the outline round them, with one warning for the
// pair and the crossed pieces inside left out. The import chains and nests
// the outlines once, before the dialog opens; OK does not chain them again.
TEST_F(LibraryCommands, ImportedOutlinesAreChainedOnce) {
    std::string entities;
    for (const char* corner : {"0", "2"}) {
        entities += "0\nLWPOLYLINE\n90\n4\n70\n1\n";
        const std::string c = corner;
        const std::string far = c == "0" ? "4" : "6";
        entities += "10\n" + c + "\n20\n" + c + "\n10\n" + far + "\n20\n" + c + "\n10\n" + far + "\n20\n" + far +
                    "\n10\n" + c + "\n20\n" + far + "\n";
    }
    folder.Write("overlap.dxf", DxfEntities(entities));
    const std::string overlap =
        "Warning: Two Polygons may be on the same line or intersect each other !\n"
        "Please check the geometry shape for overlapping boundary.";

    ScopedDialogScript files;
    ScopedModalScript script;
    ScopedMessageRecorder messages;
    files.QueueFile(folder.File("overlap.dxf").string());
    script.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDOK); });
    frame->GetCommands().Execute(res::ID_IMPORT_CUSTOM_TOOL_SHAPE);
    EXPECT_EQ(messages.Texts(), (Texts{" Total Entity = 8", overlap, "The tool is made without the drawing's 1 open chain."}));
    const CToolDatabase* tool = frame->m_toolLibrary.FindTool("overlap");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetPolygonCount(), 1);
    EXPECT_FLOAT_EQ(tool->GetPerimeter(), 24.0f);
}

// A drawing declared in inches must fit the largest tool in inches as well:
// OK says why it cannot and leaves the dialog open; in millimetres the same
// drawing is taken.
TEST_F(LibraryCommands, ADrawingTooLargeInInchesIsRefusedAtOk) {
    // A square 600 across: 300 from its middle, beyond 196.85 inches, within 5000 millimetres.
    folder.Write("wide.dxf", DxfEntities("0\nLWPOLYLINE\n90\n4\n70\n1\n10\n0\n20\n0\n10\n600\n20\n0\n10\n600\n20\n600\n"
                                         "10\n0\n20\n600\n"));
    ScopedDialogScript files;
    ScopedModalScript script;
    ScopedMessageRecorder messages;
    files.QueueFile(folder.File("wide.dxf").string());
    script.Queue([&messages](ModalDialog& d) {
        qobject_cast<QAbstractButton*>(FindControl(&d, CDialogDXFParser::IDC_IMPERIAL))->click();
        PressButton(d, ModalDialog::IDOK);
        EXPECT_EQ(messages.Texts().back(),
                  "The drawing is too large for a tool: it reaches 300 from its middle, beyond the bound of 196.85.");
        qobject_cast<QAbstractButton*>(FindControl(&d, CDialogDXFParser::IDC_METRIC))->click();
        PressButton(d, ModalDialog::IDOK);
    });
    frame->GetCommands().Execute(res::ID_IMPORT_CUSTOM_TOOL_SHAPE);
    const CToolDatabase* wide = frame->m_toolLibrary.FindTool("wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetMetric(), 1);
}

// A drawing of many crossing outlines: the import shows each kind of warning
// once, with the number of pairs that gave it; the outlines that cross are
// taken as the outline round them, told as drawn (squares, circles, and a
// square and a circle).
TEST_F(LibraryCommands, ImportOfManyCrossingsShowsEachWarningOnce) {
    std::string entities;
    const auto number = [](double v) { return std::to_string(v); };
    const auto polyline = [&](const std::vector<std::pair<double, double>>& vertices) {
        entities += "0\nLWPOLYLINE\n90\n" + std::to_string(vertices.size()) + "\n70\n1\n";
        for (const auto& [x, y] : vertices) entities += "10\n" + number(x) + "\n20\n" + number(y) + "\n";
    };
    const auto circle = [&](double x, double y, double r) {
        entities += "0\nCIRCLE\n10\n" + number(x) + "\n20\n" + number(y) + "\n40\n" + number(r) + "\n";
    };
    // Squares of side 4 and circles of radius 2, 1.5 apart: each crosses the next two.
    for (int i = 0; i < 30; ++i) {
        const double x = 1.5 * i;
        polyline({{x - 2, -2}, {x + 2, -2}, {x + 2, 2}, {x - 2, 2}});
        circle(x, 20, 2);
    }
    // Circles crossing squares with corners outside and midpoints inside them.
    for (int i = 0; i < 10; ++i) {
        const double x = 10.0 * i;
        polyline({{x - 2, 38}, {x, 38}, {x + 2, 38}, {x + 2, 40}, {x + 2, 42}, {x, 42}, {x - 2, 42}, {x - 2, 40}});
        circle(x, 40, 2.5);
    }
    folder.Write("crossings.dxf", DxfEntities(entities));

    ScopedDialogScript files;
    ScopedModalScript script;
    ScopedMessageRecorder messages;
    files.QueueFile(folder.File("crossings.dxf").string());
    script.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDOK); });
    frame->GetCommands().Execute(res::ID_IMPORT_CUSTOM_TOOL_SHAPE);
    EXPECT_EQ(messages.Texts(),
              (Texts{" Total Entity = 240",
                     "Warning: Two Polygons may be on the same line or intersect each other !\n"
                     "Please check the geometry shape for overlapping boundary.\n(57 pairs)",
                     "WARNING: A Polygon(Testee) and a Circle (Tester) are intersected each other !\n"
                     "Please check the geometry shape and import the shape again.\n(10 pairs)",
                     "WARNING: Two Circles are intersected each other !\n"
                     "Please check the geometry shape and import again.\n(57 pairs)",
                     "The tool is made without the drawing's 68 open chains and 58 elements drawn over another."}));
    EXPECT_NE(frame->m_toolLibrary.FindTool("crossings"), nullptr);
}

// Through the import command and its dialog: a plate whose hole is a CIRCLE
// drawn along -z (its x mirrored in the file) has the hole inside it, and a
// plate beside a frame drawn in the paper space, or between the paper
// space's viewports, is the plate alone, the largest diameter the dialog
// shows the plate's, as a bracket is without what its hidden layers hold; a
// blank whose copies of a hole cross so that they leave no area is refused
// before the dialog opens.
TEST_F(LibraryCommands, TheImportMakesTheToolOfThePartOfTheDrawing) {
    // The dialog's largest diameter, when it opens (OK pressed).
    std::string diameter;
    const auto import = [&](const std::string& name, const drawings::Drawing& drawing, bool opens) {
        folder.Write(name + ".dxf", std::vector<uint8_t>(drawing.dxf.begin(), drawing.dxf.end()));
        ScopedDialogScript files;
        ScopedModalScript script;
        files.QueueFile(folder.File(name + ".dxf").string());
        if (opens) {
            script.Queue([&diameter](ModalDialog& d) {
                diameter = FindControl(&d, CDialogDXFParser::IDC_DIAMETER_MAX)->property("text").toString().toStdString();
                PressButton(d, ModalDialog::IDOK);
            });
        }
        frame->GetCommands().Execute(res::ID_IMPORT_CUSTOM_TOOL_SHAPE);
        return script.Shown();
    };
    struct Case {
        std::string name;
        drawings::Drawing drawing;
        std::string diameter;
        Texts messages;
    };
    const std::vector<Case> cases = {
        {"mirrored", drawings::PlateWithAMirroredCircle(), "Diameter Maximum : 94.339813", {" Total Entity = 5"}},
        {"framed", drawings::PlateWithAFrameInPaperSpace(), "Diameter Maximum : 72.111023",
         {" Total Entity = 5", "The tool is made without the drawing's 4 entities of the paper space."}},
        {"viewports", drawings::PlateWithViewportsBeforeAndAfterIt(), "Diameter Maximum : 72.111023",
         {" Total Entity = 5", "The tool is made without the drawing's 5 entities of the paper space."}},
        {"hidden layers", drawings::BracketWithHiddenLayers(), "Diameter Maximum : 113.137085",
         {" Total Entity = 8", "The tool is made without the drawing's 5 entities on hidden layers."}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedMessageRecorder messages;
        EXPECT_EQ(import(c.name, c.drawing, true), 1);
        EXPECT_EQ(diameter, c.diameter);
        EXPECT_EQ(messages.Texts(), c.messages);
        const CToolDatabase* tool = frame->m_toolLibrary.FindTool(c.name);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetPolygonCount(), c.drawing.outlines);
        EXPECT_NEAR(tool->GetArea(), c.drawing.area, 0.001 * c.drawing.area);
    }
    ScopedMessageRecorder messages;
    EXPECT_EQ(import("stack", drawings::StackOfNearCopies(true), false), 0);
    EXPECT_EQ(frame->m_toolLibrary.FindTool("stack"), nullptr);
    ASSERT_GE(messages.Texts().size(), 2u);
    EXPECT_EQ(messages.Texts()[messages.Texts().size() - 2], kCrossingOutlinesMessage);
}

}  // namespace
