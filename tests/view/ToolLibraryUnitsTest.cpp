// The tool library keeps every tool in the unit its flag names, whatever the
// documents do with the tools they select. A document in inches works on
// millimetre tools (and one in millimetres on inch tools) by converting its
// working copies; nothing of that may reach the library, its file or a
// project that a later open copies into the library.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPrinter>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ChildFrame.h"
#include "app/DocumentTemplate.h"
#include "app/MainFrame.h"
#include "app/MyOverideTabContainer.h"
#include "windowmodel/ResourceTables.h"
#include "app/VelmoraApp.h"
#include "document/VelmoraDoc.h"
#include "datafiles/ProjectFile.h"
#include "platform/core/DataFolder.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/PrintDialogs.h"
#include "support/QtTestSupport.h"
#include "support/TestSupport.h"
#include "tests/records/RecordFixtures.h"
#include "view/VelmoraView.h"

namespace {

const std::string kSaved = "The Configuration, Selected Tool list and the Image has been successfully saved as a Project!";

// Selected in every case: three millimetre tools of the default library and
// two inch tools added to it.
const std::vector<std::string> kSelected = {"ROUND R3.00", "ROUND R5.00", "ROUND R6.00", "ROUND D0.250 IN",
                                            "SQUARE 0.200 IN"};

struct StoredTool {
    std::string name;
    std::vector<uint8_t> bytes;
};
using LibraryImage = std::vector<StoredTool>;

LibraryImage Image(const ToolLibrary& library) {
    LibraryImage image;
    for (auto pos = library.GetToolHeadPosition(); pos;) {
        const CToolDatabase* tool = library.GetNextTool(pos);
        image.push_back({tool->GetToolName(), Stored(*tool)});
    }
    return image;
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes;
    ReadFileBytes(file, bytes);
    return bytes;
}

// The shape, the lengths of a tool and the unit they are in.
std::string Lengths(const CToolDatabase& tool) {
    std::ostringstream s;
    s << tool.GetToolName() << ": type " << tool.GetToolType() << " A " << tool.GetAngle() << " R " << tool.GetRadius() << " W " << tool.GetWidth() << " H " << tool.GetHeight()
      << " O " << tool.GetOffset() << " CC " << tool.GetClusterCenterRadius() << " area " << tool.GetArea()
      << " perimeter " << tool.GetPerimeter() << (tool.GetMetric() == 1 ? " mm" : " inch");
    return s.str();
}

// Answers whatever a command asks. Accepting: modal dialogs get OK (the tool
// library editor's CLOSE, which applies nothing), save choosers a new file in
// `folder`, the DXF chooser of the custom-tool import the drawing of a circle
// and File > Open the project "session.vlx" of the folder; other open
// choosers, colours and printing are cancelled. Not accepting: everything is
// cancelled. Messages get their first button.
class AnswerEverything : public CommonDialogs, public PrintDialogs {
public:
    AnswerEverything(const TempFolder& folder, bool accept)
        : m_folder(folder), m_accept(accept), m_previousDialogs(GetCommonDialogs()), m_previousPrint(GetPrintDialogs()) {
        SetCommonDialogs(this);
        SetPrintDialogs(this);
        ModalDialog::SetRunner([accept](ModalDialog& dialog) {
            if (!accept) return;
            if (auto* ok = qobject_cast<QAbstractButton*>(FindControl(&dialog, ModalDialog::IDOK))) ok->click();
        });
    }
    ~AnswerEverything() override {
        SetCommonDialogs(m_previousDialogs);
        SetPrintDialogs(m_previousPrint);
    }
    AnswerEverything(const AnswerEverything&) = delete;
    AnswerEverything& operator=(const AnswerEverything&) = delete;

    std::optional<std::string> AskFile(const FileDialogRequest& request) override {
        // One answer for each command (made for each): a chooser that asks
        // again (a file that must exist, an overwrite declined) is cancelled.
        if (!m_accept || ++m_fileAnswers > 1) return std::nullopt;
        if (request.kind == FileDialogKind::save)
            return m_folder.File("answer" + std::to_string(++m_saved) + "." + request.defaultExtension).string();
        if (request.filter.find("*.dxf") != std::string::npos) return m_folder.File("circle.dxf").string();
        if (request.filter.find("*.vlx") != std::string::npos) return m_folder.File("session.vlx").string();
        return std::nullopt;
    }
    std::optional<uint32_t> AskColor(uint32_t) override { return std::nullopt; }
    bool AskPrint(QPrinter&) override { return false; }
    bool AskPageSetup(QPrinter&) override { return false; }

private:
    const TempFolder& m_folder;
    bool m_accept;
    CommonDialogs* m_previousDialogs;
    PrintDialogs* m_previousPrint;
    int m_fileAnswers = 0;
    int m_saved = 0;
};

struct UnitCase {
    const char* name;
    int32_t unit;  // of the documents: 1 millimetre, 0 inch
};

// The running application with the photo opened in a document of the case's
// unit, the five tools selected and a pattern generated from them.
class ToolLibraryUnits : public ::testing::TestWithParam<UnitCase> {
protected:
    void SetUp() override {
        TestApplication();
        CMainFrame::SetStartupWaits(0, 0);
        folder.Write("chelsea.jpg", ReadFixture("view/chelsea.jpg"));
        folder.Write("circle.dxf", ReadFixture("records/circle.dxf"));
        // Direct printing goes into a file, never to a printer of the machine.
        ApplicationPrinter().setOutputFormat(QPrinter::PdfFormat);
        ApplicationPrinter().setOutputFileName(QString::fromStdString(folder.File("direct.pdf").string()));
        ASSERT_NO_FATAL_FAILURE(StartApplication());
        ASSERT_NO_FATAL_FAILURE(OpenSelectAndGenerate());
        ASSERT_NO_FATAL_FAILURE(SaveProjectAs(folder.File("session.vlx")));
        ASSERT_EQ(project_file::ReadFile(folder.File("session.vlx"), folder.File("plain.vlx"), m_project),
                  ProjectFailure::none);
    }
    void TearDown() override { StopApplication(); }

    void StartApplication() {
        m_app = std::make_unique<CVelmoraApp>();
        {
            ScopedMessageRecorder helpMissing;
            ASSERT_TRUE(m_app->InitInstance());
        }
        frame = AfxGetMainWnd();
        // The default library with two inch tools, in memory and in its file.
        ToolLibrary& library = frame->m_toolLibrary;
        library.DeleteAllTools();
        library.BuildDefaultToolList();
        library.AddTool(std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 7, "ROUND D0.250 IN", 0x0000C000u,
                                                        0.125f, 1.0f, 1.0f, 1.0, 0.0f, 0.75f, 0));
        library.AddTool(std::make_unique<CToolDatabase>(CToolDatabase::toolSquare, 8, "SQUARE 0.200 IN", 0x00C00000u,
                                                        0.1f, 0.2f, 0.2f, 1.0, 15.0f, 0.75f, 0));
        ASSERT_TRUE(library.SaveToolDatabase());
        m_library = Image(library);
        m_libraryFile = FileBytes(LibraryFile());
        for (auto pos = library.GetToolHeadPosition(); pos;) {
            const CToolDatabase* tool = library.GetNextTool(pos);
            m_lengths[tool->GetToolName()] = Lengths(*tool);
        }
    }

    void StopApplication() {
        if (AfxGetMainWnd()) AfxGetMainWnd()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
        frame = nullptr;
        doc = nullptr;
    }

    static std::filesystem::path LibraryFile() { return data_folder::File("ToolDatabase.d1t"); }

    void OpenSelectAndGenerate() {
        frame->m_nSystemUnit = GetParam().unit;
        ScopedMessageRecorder messages;
        doc = m_app->GetDocumentTemplate().OpenDocumentFile(folder.File("chelsea.jpg").string());
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->m_nSystemUnit, GetParam().unit);
        SelectAndGenerate();
    }

    // The five tools as the selection dialog adds them, a small sheet (100 mm
    // or 4 inches) with borders of a tenth of it, and Generate in pattern mode.
    void SelectAndGenerate() {
        doc->m_Perf.DeleteSelectedTools();
        for (const std::string& name : kSelected) {
            const CToolDatabase* tool = frame->m_toolLibrary.FindTool(name);
            ASSERT_NE(tool, nullptr) << name;
            doc->m_Perf.AddSelectedTool(std::make_unique<CToolDatabase>(*tool, false));
        }
        CTemplateDatabase& t = doc->m_Perf.m_template;
        t.SetToolingMode(1);
        t.m_fSheetWidth = t.m_fSheetHeight = GetParam().unit == 1 ? 100.0f : 4.0f;
        t.m_fBorderTop = t.m_fBorderBottom = t.m_fSheetHeight / 10.0f;
        t.m_fBorderLeft = t.m_fBorderRight = t.m_fSheetWidth / 10.0f;
        t.m_fMinClearance = std::max(t.m_fMinClearance, t.m_fThickness);
        frame->m_wndNavigatorTabs->setCurrentIndex(1);
        ASSERT_EQ(doc->m_bPatternMode, 1);
        ScopedMessageRecorder messages;
        ViewOf(doc)->OnGeneratePattern();
        ASSERT_EQ(messages.Texts(), std::vector<std::string>{});
        ASSERT_EQ(doc->m_Perf.GetWorkingToolCount(), static_cast<int>(kSelected.size()));
        ASSERT_FALSE(doc->m_Perf.m_listHits.empty());
    }

    void SaveProjectAs(const std::filesystem::path& file) {
        ScopedDialogScript files;
        files.QueueFile(file.string());
        ScopedMessageRecorder messages;
        ASSERT_TRUE(frame->GetCommands().Execute(res::ID_SAVE_PROJECT_AS));
        ASSERT_EQ(messages.Texts(), std::vector<std::string>{kSaved});
    }

    static CVelmoraView* ViewOf(const CVelmoraDoc* d) { return d->GetFrame()->GetActiveView(); }

    // Every command that the view, the document, the child frame, the
    // application and the main frame answer.
    std::vector<int> AllCommands() const {
        std::set<int> ids;
        const std::vector<const CommandTarget*> targets = {ViewOf(doc), doc, doc->GetFrame(), m_app.get(), frame};
        for (const CommandTarget* target : targets)
            for (int id : target->CommandIds()) ids.insert(id);
        return {ids.begin(), ids.end()};
    }

    // The library differs from `before` only as `allowed` says; each
    // difference is named with the tool's lengths. Its file is never written.
    enum class Allowed { nothing, appendedTools, projectTools };
    void ExpectLibraryKept(const std::string& what, Allowed allowed, const ProjectContents* project = nullptr) {
        ExpectLibraryKept(what, allowed, project, m_library);
    }
    void ExpectLibraryKept(const std::string& what, Allowed allowed, const ProjectContents* project,
                           const LibraryImage& before) {
        const LibraryImage now = Image(frame->m_toolLibrary);
        if (allowed == Allowed::appendedTools)
            EXPECT_GE(now.size(), before.size()) << what << ": tools left the library";
        else
            EXPECT_EQ(now.size(), before.size()) << what << ": the library has another number of tools";
        for (size_t i = 0; i < std::min(now.size(), before.size()); ++i) {
            const std::string& name = before[i].name;
            if (now[i].name == name && now[i].bytes == before[i].bytes) continue;
            const CToolDatabase* own = project ? ToolNamed(project->tools, name) : nullptr;
            const CToolDatabase* tool = frame->m_toolLibrary.FindTool(now[i].name);
            // A copy rebuilds the arcs' end points, so the replaced tool is compared by its values.
            if (allowed == Allowed::projectTools && own && tool && now[i].name == name &&
                Lengths(*tool) == Lengths(*own) && Lengths(*own) == m_lengths[name])
                continue;
            ADD_FAILURE() << what << ": library tool " << i << " was " << m_lengths[name] << ", is now "
                          << (tool ? Lengths(*tool) : now[i].name)
                          << (own ? ", the project's is " + Lengths(*own) : std::string());
        }
        EXPECT_EQ(FileBytes(LibraryFile()), m_libraryFile) << what << ": the library's file";
    }

    static const CToolDatabase* ToolNamed(const OwnedList<CToolDatabase>& tools, const std::string& name) {
        for (auto pos = tools.GetHeadPosition(); pos;) {
            const CToolDatabase* tool = tools.GetNext(pos);
            if (tool->GetToolName() == name) return tool;
        }
        return nullptr;
    }

    TempFolder folder;
    std::unique_ptr<CVelmoraApp> m_app;
    CMainFrame* frame = nullptr;
    CVelmoraDoc* doc = nullptr;
    LibraryImage m_library;
    std::vector<uint8_t> m_libraryFile;
    std::map<std::string, std::string> m_lengths;
    ProjectContents m_project;  // saved after the first generation
};

// Save Project As, then the project opened in a document of each unit: the
// project holds each selected tool as the library does, and opening it (the
// preference "Enable Tool Database replaced by Project" on) replaces library
// tools only by those same values.
TEST_P(ToolLibraryUnits, ProjectsCarryAndReturnTheLibrarysOwnValues) {
    ASSERT_EQ(doc->m_bToolDbReplacedByProject, 1);
    const std::filesystem::path file = folder.File("units.vlx");
    ASSERT_NO_FATAL_FAILURE(SaveProjectAs(file));
    ExpectLibraryKept("Save Project As", Allowed::nothing);

    ProjectContents project;
    ASSERT_EQ(project_file::ReadFile(file, folder.File("plain.vlx"), project), ProjectFailure::none);
    std::vector<std::string> names;
    for (auto pos = project.tools.GetHeadPosition(); pos;) {
        const CToolDatabase* tool = project.tools.GetNext(pos);
        names.push_back(tool->GetToolName());
        EXPECT_EQ(Lengths(*tool), m_lengths[tool->GetToolName()]) << "the project's tool";
    }
    EXPECT_EQ(names, kSelected);

    for (const UnitCase& reopen : {UnitCase{"millimetres", 1}, UnitCase{"inches", 0}}) {
        SCOPED_TRACE(std::string("opened in ") + reopen.name);
        frame->m_nSystemUnit = reopen.unit;
        ScopedMessageRecorder messages;
        m_app->OpenDocumentFile(file.string());
        CVelmoraDoc* opened = CVelmoraDoc::GetActiveDoc();
        ASSERT_NE(opened, doc);
        EXPECT_EQ(opened->m_nSystemUnit, reopen.unit);
        EXPECT_EQ(opened->m_Perf.GetSelectedToolCount(), static_cast<int>(kSelected.size()));
        ExpectLibraryKept("open", Allowed::projectTools, &project);
        EXPECT_EQ(FileBytes(LibraryFile()), m_libraryFile);

        // Generating in the opened document and saving its project again changes nothing more.
        frame->m_wndNavigatorTabs->setCurrentIndex(1);
        ViewOf(opened)->OnGeneratePattern();
        ASSERT_NO_FATAL_FAILURE(SaveProjectAs(folder.File(std::string("again-") + reopen.name + ".vlx")));
        ProjectContents again;
        ASSERT_EQ(project_file::ReadFile(folder.File(std::string("again-") + reopen.name + ".vlx"),
                                         folder.File("plain.vlx"), again),
                  ProjectFailure::none);
        for (auto pos = again.tools.GetHeadPosition(); pos;) {
            const CToolDatabase* tool = again.tools.GetNext(pos);
            EXPECT_EQ(Lengths(*tool), m_lengths[tool->GetToolName()]) << "the project saved again";
        }
        m_app->GetDocumentTemplate().DestroyDocument(opened);
    }
}

// Every command, run in pattern and in image mode after a generation, leaves
// the library in memory and in its file as it was; the custom-tool import
// may append its tool, and a project opened may replace tools by its own,
// which are the library's.
TEST_P(ToolLibraryUnits, CommandsLeaveTheLibraryAsItWas) {
    const std::vector<int> commands = AllCommands();
    ASSERT_GT(commands.size(), 100u);
    int run = 0;
    for (const bool accept : {true, false}) {
        for (int command : commands) {
            for (const bool patternMode : {true, false}) {
                const std::string what = "command " + std::to_string(command) + (accept ? " answered" : " cancelled") +
                                         (patternMode ? " in pattern mode" : " in image mode");
                SCOPED_TRACE(what);
                // After Exit the application starts again; the photo's document
                // is made active (or opened again) and generates anew.
                if (!AfxGetMainWnd() || !AfxGetMainWnd()->isVisible()) {
                    StopApplication();
                    ASSERT_NO_FATAL_FAILURE(StartApplication());
                }
                ASSERT_NO_FATAL_FAILURE(OpenSelectAndGenerate());
                if (!patternMode) frame->m_wndNavigatorTabs->setCurrentIndex(0);
                QAction* action = frame->GetCommands().Action(command);
                frame->GetCommands().UpdateAction(action);
                if (!action->isEnabled()) continue;

                const LibraryImage before = Image(frame->m_toolLibrary);
                AnswerEverything answers(folder, accept);
                ScopedMessageRecorder messages;
                ScopedAddressRecorder desktop;
                frame->GetCommands().Execute(command);
                ++run;
                ExpectLibraryKept(what,
                                  command == res::ID_IMPORT_CUSTOM_TOOL_SHAPE ? Allowed::appendedTools
                                                                              : Allowed::projectTools,
                                  &m_project, before);
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_GT(run, 200);
}

INSTANTIATE_TEST_SUITE_P(Units, ToolLibraryUnits,
                         ::testing::Values(UnitCase{"Millimetres", 1}, UnitCase{"Inches", 0}),
                         [](const ::testing::TestParamInfo<UnitCase>& info) { return std::string(info.param.name); });

}  // namespace
