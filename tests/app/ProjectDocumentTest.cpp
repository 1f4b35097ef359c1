/*
 * Drives the application's document commands end to end and compares the files, message boxes and
 * in-memory state they leave behind. The fixture starts each test with a fresh millimetre
 * document; its helpers queue an answer for the file chooser, record the messages and issue the
 * command. Projects with unusual content are built as plain archive bytes, enciphered into the
 * test folder and opened by the route a user's file takes. Documents share the frame's unit, tool
 * library and default template, so the unit has to be set before a document is made or opened. The
 * closing tests check the recent list and the project title without a frame.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QToolBar>
#include <QToolTip>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "app/RecentFileList.h"
#include "datafiles/DefaultTemplate.h"
#include "datafiles/FileCipher.h"
#include "datafiles/NativePatternFile.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/TemplateFile.h"
#include "platform/core/DataFolder.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/MdiArea.h"
#include "records/MaterialDatabase.h"
#include "records/ToolDatabase.h"
#include "records/ToolUnit.h"
#include "records/ValueRules.h"
#include "records/VersionTag.h"
#include "support/ApplicationTestSupport.h"
#include "tooling/ToolingDlg.h"
#include "windowmodel/ToolingPageModel.h"
#include "tests/records/FixtureBytes.h"
#include "tests/records/RecordFixtures.h"

namespace {

// Follows the tool's name when a template lists a tool that neither the library nor the project
// supplies. Tests compare message texts whole, so the wording here has to match the application's
// letter for letter.
const std::string kIgnored =
    " is not exist in Tool Library!\nThis tool will be ignored and You need to recreate again this tool!.";
// Follows the tool's name when an opened project brings a tool that the library lacks.
const std::string kAdded = " is not exist in Tool Library!\nThis tool will be added from this Project File into Tool Library.";
const std::string kSaved = "The Configuration, Selected Tool list and the Image has been successfully saved as a Project!";

// GetNextSelectedTool hands back the tool at pos and moves pos on, so the loop ends when pos turns
// null after the last one. List order is kept, and comparisons with the result therefore check the
// order of the selection too.
std::vector<std::string> Names(const CTaldorPerf& perf) {
    std::vector<std::string> names;
    for (auto pos = perf.GetSelectedToolHeadPosition(); pos;) names.push_back(perf.GetNextSelectedTool(pos)->GetToolName());
    return names;
}

// The same walk over the second list, where laser mode puts the punch tools. Tests read both lists
// to tell a parked tool from a selected one.
std::vector<std::string> ParkedNames(const CTaldorPerf& perf) {
    std::vector<std::string> names;
    for (auto pos = perf.GetSavedPunchToolHeadPosition(); pos;)
        names.push_back(perf.GetNextSavedPunchTool(pos)->GetToolName());
    return names;
}

// Writes the tools one after another into a single in-memory archive. Two libraries give equal
// bytes when they store the same tools with the same values in the same order, which spares a
// comparison field by field.
std::vector<uint8_t> LibraryBytes(const ToolLibrary& library) {
    CArchive ar;
    for (auto pos = library.GetToolHeadPosition(); pos;) ar.WriteObject(library.GetNextTool(pos));
    return ar.TakeBuffer();
}

// Names come in the order of the directory iterator, unsorted, so a listing is meant to be
// compared with another one of the same folder.
std::vector<std::string> DataFolderEntries() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data_folder::Path()))
        names.push_back(entry.path().filename().string());
    return names;
}

// The result of ReadFileBytes is not passed on. A caller that depends on the file being there has
// to look at the content, as the cipher test does by checking the size first.
std::vector<uint8_t> ReadFileBytesOrEmpty(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes;
    ReadFileBytes(file, bytes);
    return bytes;
}

// Asked about the temporary plain files, which must be gone once a save, an open or an export has
// ended, whether it succeeded or not.
bool InDataFolder(const std::string& name) { return std::filesystem::exists(data_folder::File(name)); }

// Fixture with a running frame, a test folder and one open document. Helpers that issue frame
// commands act on the active document, which is no longer doc once a test has opened another.
class ProjectDocument : public ApplicationTest {
protected:
    // The base class has to run first, since the frame used below comes from it. The restart test
    // calls this a second time by hand after TearDown, so nothing here may rely on being run once.
    void SetUp() override {
        ApplicationTest::SetUp();
        // Has to precede NewDocument, which takes the default template in the frame's unit: with 0
        // here the sheet would come out as 1220 / 25.4, about 48.03, and the millimetre figures in
        // the tests would fail.
        frame->m_nSystemUnit = 1;  // millimetres, as the default template
        doc = NewDocument();
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
        // doc without checking it.
        ASSERT_NE(doc, nullptr);
    }

    // Gives a pointer into the library, or null when no tool has that name. Tests look the tool up
    // again after a change to the library instead of keeping the pointer.
    const CToolDatabase* LibraryTool(const std::string& name) const { return frame->m_toolLibrary.FindTool(name); }

    // The selection owns its tools, so each one is a copy of the library's. The names must exist
    // in the library, because the looked-up pointer is dereferenced at once. The template's name
    // list is left alone here; saving fills it from the selection.
    void Select(std::initializer_list<const char*> names) {
        for (const char* name : names) doc->m_Perf.AddSelectedTool(std::make_unique<CToolDatabase>(*LibraryTool(name), false));
    }

    // Save Project As into the test folder; the messages it shows.
    std::vector<std::string> SaveProjectAs(const std::string& name) {
        // The queued name answers the chooser if the command opens one. A name without an
        // extension gets the project's: "facade" ends up as facade.vlx.
        ScopedDialogScript files;
        files.QueueFile(folder.File(name).string());
        ScopedMessageRecorder messages;
        // This is Save, which asks for a name only while the document has no project file yet. A
        // second call on the same document would write to the first file and leave the queued name
        // unused.
        frame->GetCommands().Execute(res::ID_SAVE_PROJECT);
        return messages.Texts();
    }

    // Opens path as File > Open does: the new document, or null; the messages it shows.
    CVelmoraDoc* Open(const std::filesystem::path& path, std::vector<std::string>* texts = nullptr) {
        ScopedMessageRecorder messages;
        // A refused file leaves the previous document active, so GetActiveDoc alone could not tell
        // failure from success. The count taken beforehand can: it grows only when a document was
        // really added.
        const int before = Documents();
        m_app->OpenDocumentFile(path.string());
        if (texts) *texts = messages.Texts();
        return Documents() > before ? CVelmoraDoc::GetActiveDoc() : nullptr;
    }

    // Writes `plain` enciphered as a project file.
    std::filesystem::path WriteProject(const std::string& name, const std::vector<uint8_t>& plain,
                                       const std::string& phrase = build_settings::kProjectPassPhrase) {
        // The cipher works from file to file, so the plain bytes go through a neighbouring file,
        // which is removed again to leave just the enciphered one. Passing another phrase makes a
        // file that the application's own key cannot read.
        folder.Write(name + ".plain", plain);
        FileCipher cipher(phrase);
        // EXPECT and not ASSERT, because a fatal googletest assertion returns without a value and
        // does not compile in a function that returns one.
        EXPECT_TRUE(cipher.Encipher(folder.File(name + ".plain"), folder.File(name)));
        std::filesystem::remove(folder.File(name + ".plain"));
        return folder.File(name);
    }

    // A plain pointer to the document SetUp made; the fixture does not delete it.
    CVelmoraDoc* doc = nullptr;
};

// Full round trip: changed settings, tools and pixels are saved, saved again over the same file,
// then opened as a second document and compared with the first.
TEST_F(ProjectDocument, SavedProjectOpensWithTheSameImageTemplateAndTools) {
    Select({"SQUARE 3.00", "ROUND R5.00"});
    // A reference and not a copy, so the checks after the save see what saving did to the live
    // template.
    CTemplateDatabase& t = doc->m_Perf.m_template;
    t.SetSheetWidth(2500.0f);
    t.SetBorderLeft(12.5f);
    t.SetPatternType(4);
    CVelmoraView* view = ViewOf(doc);
    // The upper bound of cv::randu is exclusive, so 256 gives bytes from 0 to 255. Noise makes a
    // swapped channel, a shifted row or a lossy step show up, which a plain colour would hide.
    cv::randu(view->m_matImage, cv::Scalar::all(0), cv::Scalar::all(256));
    // Copying a cv::Mat shares its pixels; clone is needed for a reference that later changes to
    // the view's image cannot reach.
    const cv::Mat edited = view->m_matImage.clone();

    EXPECT_EQ(SaveProjectAs("facade"), std::vector<std::string>{kSaved});
    EXPECT_EQ(doc->m_strProjectTitle, "facade");
    const std::filesystem::path project = folder.File("facade.vlx");
    ASSERT_TRUE(std::filesystem::exists(project));
    EXPECT_FALSE(InDataFolder("MyProjectTemp.vlx"));
    EXPECT_EQ(t.GetTemplateName(), "SYSTEM DEFAULT TEMPLATE");  // the copy in the file is named after the project
    // Select did not touch this list, so the names can only have been put there by the save, in
    // the order of the selection.
    EXPECT_EQ(t.m_ToolSelectedNameList, (std::vector<std::string>{"SQUARE 3.00", "ROUND R5.00"}));

    // Save writes to the same file without asking.
    {
        ScopedMessageRecorder messages;
        frame->GetCommands().Execute(res::ID_SAVE_PROJECT);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{kSaved});
    }

    std::vector<std::string> texts;
    CVelmoraDoc* opened = Open(project, &texts);
    ASSERT_NE(opened, nullptr);
    // Without this the comparisons below could pass by comparing the first document with itself.
    ASSERT_NE(opened, doc);
    EXPECT_TRUE(texts.empty());
    EXPECT_FALSE(InDataFolder("MyProjectTemp.vlx"));
    // cv::norm throws when the sizes differ, so they are compared first with a fatal check.
    // NORM_INF is the largest single difference, and 0 means that the pixels are identical.
    ASSERT_EQ(opened->m_matSource.size(), edited.size());
    EXPECT_EQ(cv::norm(opened->m_matSource, edited, cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(ViewOf(opened)->m_matImage, edited, cv::NORM_INF), 0.0);
    // The stored template differs from the live one in its name alone. Giving a copy that name
    // allows one comparison of the serialised bytes to cover the other stored settings.
    CTemplateDatabase expected(t);
    expected.SetTemplateName("facade");
    EXPECT_EQ(Stored(opened->m_Perf.m_template), Stored(expected));
    EXPECT_EQ(Names(opened->m_Perf), (std::vector<std::string>{"SQUARE 3.00", "ROUND R5.00"}));
    EXPECT_EQ(opened->m_strImageType, "VLX");
    EXPECT_EQ(opened->m_strProjectPath, project.string());
    // The tools read from the file are handed on to the selection and are not kept as project
    // tools once the document is open.
    EXPECT_EQ(opened->m_Perf.GetProjectToolCount(), 0);
    EXPECT_EQ(PaneText(res::ID_INDICATOR_FILETYPE), " File Type is VLX");
    EXPECT_EQ(frame->GetRecentFileList().Entries().front(), opened->GetPathName());
}

// Pictures wider or taller than 10000 pixels open as they are; saved as a
// project, they open again pixel for pixel.
TEST_F(ProjectDocument, ProjectOfAWideOrTallPictureOpensAgain) {
    // One size passes 10000 in width and the other in height, while the other side stays at 3, so
    // the pictures remain small: 10001 x 3 pixels of 3 bytes are 90009 bytes.
    for (const cv::Size size : {cv::Size(10001, 3), cv::Size(3, 12000)}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        cv::Mat picture(size, CV_8UC3);
        cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(256));
        CVelmoraDoc* opened = OpenPicture(name, name + ".png", picture);
        ASSERT_NE(opened, nullptr);
        ASSERT_EQ(opened->m_matSource.size(), size);
        // The command goes to the active document, which is now the picture just opened and not
        // the fixture's doc.
        EXPECT_EQ(SaveProjectAs(name + ".vlx"), std::vector<std::string>{kSaved});

        std::vector<std::string> texts;
        CVelmoraDoc* project = Open(folder.File(name + ".vlx"), &texts);
        ASSERT_NE(project, nullptr);
        EXPECT_TRUE(texts.empty());
        ASSERT_EQ(project->m_matSource.size(), size);
        EXPECT_EQ(cv::norm(project->m_matSource, picture, cv::NORM_INF), 0.0);
        EXPECT_EQ(cv::norm(ViewOf(project)->m_matImage, picture, cv::NORM_INF), 0.0);
    }
}

// Covers the laser side of a project: parked punch tools survive the file, and opening it under
// the other unit converts the settings.
TEST_F(ProjectDocument, LaserProjectKeepsTheParkedToolsAndAnInchDocumentConvertsIt) {
    doc->m_Perf.m_template.SetToolingMode(0);
    // Chosen to convert without a remainder: 1219.2 / 25.4 is 48 inches.
    doc->m_Perf.m_template.SetSheetWidth(1219.2f);
    doc->m_Perf.m_template.m_ToolSelectedNameList = {"ROUND R3.00", "HEXAGON 5.00"};
    // Turns the names in the template into tools. With tooling mode 0 they go to the parked list
    // instead of the selection, and the tooling page follows the mode.
    doc->ApplyTemplateConfiguration();
    ASSERT_EQ(ParkedNames(doc->m_Perf), (std::vector<std::string>{"ROUND R3.00", "HEXAGON 5.00"}));
    EXPECT_EQ(frame->m_wndTooling->m_nToolingMode, 0);
    EXPECT_EQ(SaveProjectAs("laser.vlx"), std::vector<std::string>{kSaved});

    // Switched between saving and opening, so the file holds millimetres and the conversion has to
    // take place while it is opened.
    frame->m_nSystemUnit = 0;
    CVelmoraDoc* opened = Open(folder.File("laser.vlx"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->m_Perf.m_template.GetUnit(), 0);
    EXPECT_FLOAT_EQ(opened->m_Perf.m_template.GetSheetWidth(), 48.0f);
    EXPECT_EQ(ParkedNames(opened->m_Perf), (std::vector<std::string>{"ROUND R3.00", "HEXAGON 5.00"}));
}

// Earlier builds stored a selection converted into the document's unit, each
// tool keeping its unit flag: in a millimetre document an inch square of 6 as
// 152.4 and an inch round of diameter 6 as radius 76.2, in an inch document
// millimetre tools as inches. Such a project opens, its tools join the
// library as they stand, and the library is saved and read whole at the next
// start.
TEST_F(ProjectDocument, AProjectOfToolsConvertedIntoItsDocumentsUnitOpens) {
    struct Case {
        int32_t unit;  // of the document
        float width;   // of the square and the round's diameter, in the tools' own unit
        float converted;
    };
    // In the millimetre document 6 inches become 152.4; in the inch document 149 mm become about
    // 5.866.
    const Case cases[] = {{1, 6.0f, 152.4f}, {0, 149.0f, 149.0f / 25.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // The frame and its library live through both passes. Different names keep the second pass
        // from finding the tools that the first one added.
        const std::string unit = c.unit == 1 ? " IN" : " MM";
        // 1 - c.unit is the opposite unit flag: a millimetre document (1) gets an inch tool (0),
        // and the other way round.
        CToolDatabase square(CToolDatabase::toolSquare, 201, "SQUARE" + unit, 0u, 1.0f, c.width, 1.0f, 0.0, 0.0f,
                             0.75f, 1 - c.unit);
        CToolDatabase round(CToolDatabase::toolRound, 101, "ROUND" + unit, 0u, c.width / 2, 1.0f, 1.0f, 0.0, 0.0f,
                            0.75f, 1 - c.unit);
        // Changes the dimensions but not the unit flag, which yields the mix of converted numbers
        // and foreign flag that is under test. The flag is checked again after opening.
        ConvertToSystemUnit(square, c.unit);
        ConvertToSystemUnit(round, c.unit);
        frame->m_nSystemUnit = c.unit;
        // The document is made after the unit was set, so the borrowed settings are already in the
        // unit of this case.
        CTemplateDatabase settings = NewDocument()->m_Perf.m_template;
        settings.m_ToolSelectedNameList = {square.GetToolName(), round.GetToolName()};
        const cv::Mat image(2, 2, CV_8UC3, cv::Scalar(10, 20, 30));
        const std::string name = "converted" + std::to_string(c.unit) + ".vlx";
        WriteProject(name, project_file::ArchiveBytes({&square, &round}, settings, image));

        std::vector<std::string> texts;
        CVelmoraDoc* opened = Open(folder.File(name), &texts);
        ASSERT_NE(opened, nullptr);
        // Both tools are new to the library, so each is announced once, in the order of the
        // archive.
        EXPECT_EQ(texts, (std::vector<std::string>{square.GetToolName() + kAdded, round.GetToolName() + kAdded}));
        EXPECT_EQ(Names(opened->m_Perf), settings.m_ToolSelectedNameList);
        ASSERT_NE(LibraryTool(square.GetToolName()), nullptr);
        EXPECT_FLOAT_EQ(LibraryTool(square.GetToolName())->GetWidth(), c.converted);
        // The round was built with half the width as its radius, so half the converted width is
        // expected: 76.2 for 152.4.
        EXPECT_FLOAT_EQ(LibraryTool(round.GetToolName())->GetRadius(), c.converted / 2);
        EXPECT_EQ(LibraryTool(round.GetToolName())->GetMetric(), 1 - c.unit);

        ScopedMessageRecorder messages;
        ASSERT_TRUE(frame->m_toolLibrary.SaveToolDatabase());
        // A separate library object reads the file just saved. Equal bytes then show that saving
        // and loading lost no tool and changed no stored value.
        ToolLibrary nextStart;
        nextStart.LoadToolDatabase();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
        EXPECT_EQ(LibraryBytes(nextStart), LibraryBytes(frame->m_toolLibrary));
    }
}

// The sheet dialogs of other builds keep a sheet of 0: a template of theirs so
// set is imported, made the default and read at the next start, in either unit.
TEST_F(ProjectDocument, ATemplateWithASheetOfZeroBecomesTheDefault) {
    for (int32_t unit : {1, 0}) {
        SCOPED_TRACE(unit);
        frame->m_nSystemUnit = unit;
        CVelmoraDoc* document = NewDocument();
        CTemplateDatabase zero = document->m_Perf.m_template;
        zero.SetSheetWidth(0.0f);
        zero.SetSheetHeight(0.0f);
        folder.Write("zero.d1t", template_file::Bytes(zero));
        {
            ScopedDialogScript files;
            files.QueueFile(folder.File("zero.d1t").string());
            ScopedMessageRecorder messages;
            document->ImportTemplate();
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The New Template and Tool Configuration has been applied"});
        }
        {
            ScopedMessageRecorder messages;
            frame->GetCommands().Execute(res::ID_SET_TEMPLATE_AS_DEFAULT);
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The current Tool Configuration has been set as a New Default"});
        }
        ScopedMessageRecorder messages;
        // A fresh object has nothing in memory and must take its values from the file that the
        // command wrote, as a new start would.
        DefaultTemplate nextStart;
        nextStart.LoadInitTemplate();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
        EXPECT_EQ(nextStart.GetTemplate().GetSheetWidth(), 0.0f);
        EXPECT_EQ(nextStart.GetTemplate().GetSheetHeight(), 0.0f);
        // Also tells the passes apart: the file left by the millimetre pass would fail here in the
        // inch pass.
        EXPECT_EQ(nextStart.GetTemplate().GetUnit(), unit);
    }
}

// Opens a row of projects, each damaged in its own way, and checks after each that the expected
// messages came and that documents, library, library file, open template and data folder are as
// before.
TEST_F(ProjectDocument, CorruptProjectsOpenNothingAndChangeNothing) {
    // A project tool that the library lacks would join the library if any of
    // the project were applied before the whole file was read.
    const CToolDatabase newcomer(CToolDatabase::toolRound, 111, "ROUND R9.00", 0, 9.0f, 1, 1, 0, 0, 0.75f, 1);
    const CMaterialDatabase steel("Steel", 0, 7.85f, 580.0f);
    CTemplateDatabase settings("old");
    settings.m_ToolSelectedNameList = {"ROUND R9.00"};
    // Unlike both the default 1220 and the 1500 given to the open document below, so settings
    // applied too early would show.
    settings.SetSheetWidth(777.0f);
    // A project without its picture: a count of one as a little-endian 32-bit number, the tool,
    // then the settings. The cases add differing endings to it.
    const std::vector<uint8_t> head = Join({Bytes({1, 0, 0, 0}), Stored(newcomer), Stored(settings)});
    // The number of pixel bytes is a parameter of its own, so a header can promise more or less
    // than what follows it.
    auto image = [](int32_t columns, int32_t rows, int32_t bpp, int32_t type, size_t bytes) {
        FixtureBytes b;
        b.I32(columns).I32(rows).I32(bpp).I32(type).Append(std::vector<uint8_t>(bytes, 9));
        return b.Get();
    };
    // The consistent picture: 2 x 2 pixels of 3 bytes are the 12 bytes given, and 16 is OpenCV's
    // number for CV_8UC3.
    const std::vector<uint8_t> good = Join({head, image(2, 2, 3, 16, 12)});
    CTemplateDatabase wrongSettings(settings);
    wrongSettings.SetSheetWidth(-10.0f);
    // One tool record that stops after its version tag. It has to be refused on the tag, before
    // the fields that would follow are needed.
    FixtureBytes newer;
    newer.I32(1).NewClassTag("CToolDatabase").Str(MakeVersionTag("Velmora Database version 9", RecordKeyPhrase()));

    const std::string cannotOpen = "The Project file cannot be opened!\nIt maybe corrupted file.";
    const std::string incorrect = "The Template and Tool Configuration in this project is incorrect!";
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::vector<std::string> messages;
    };
    // The enciphered bytes are read back so that they can be cut, while good.vlx stays in the
    // folder for the last step of the test.
    const std::vector<uint8_t> goodFile = [&] {
        const std::filesystem::path p = WriteProject("good.vlx", good);
        return folder.Read("good.vlx");
    }();
    // This cut is made after enciphering, so it damages the cipher's own data; the other cut in
    // the table shortens the plain archive first.
    folder.Write("cut.vlx", std::vector<uint8_t>(goodFile.begin(), goodFile.begin() + 20));
    // Apart from the cut file and the one under another key, the files decipher properly and fail
    // on their content. Taking 10 bytes off the plain archive leaves 2 of the 12 pixel bytes. The
    // oversized header promises 100 x 100 x 3 = 30000 bytes where 12 follow, and the one with 1
    // byte per pixel accounts for 4 of the 12. Messages are listed in the order they appear, so a
    // refusal on the version tag gives three.
    const std::vector<Case> cases = {
        {"CutShort", folder.File("cut.vlx"), {cannotOpen}},
        {"CutInsideTheImage", WriteProject("cutimage.vlx", std::vector<uint8_t>(good.begin(), good.end() - 10)),
         {cannotOpen}},
        {"SettingsOutOfRange", WriteProject("range.vlx", Join({Bytes({1, 0, 0, 0}), Stored(newcomer),
                                                               Stored(wrongSettings), image(2, 2, 3, 16, 12)})),
         {incorrect}},
        {"WrongClass", WriteProject("class.vlx", Join({Bytes({1, 0, 0, 0}), Stored(steel)})),
         {"The selected tool in this project is invalid!."}},
        {"WrongKey", WriteProject("key.vlx", good, build_settings::kToolLibraryPassPhrase), {cannotOpen}},
        {"ImageSizesBeyondTheBytes", WriteProject("sizes.vlx", Join({head, image(100, 100, 3, 16, 12)})), {cannotOpen}},
        {"ImageBytesPerPixel", WriteProject("bpp.vlx", Join({head, image(2, 2, 1, 0, 12)})), {cannotOpen}},
        {"UnknownVersionTag", WriteProject("newer.vlx", newer.Get()),
         {"Invalid tool database file version !",
          "Please remove *** ToolDatabase.dat *** file from the application folder",
          "The selected tool in this project is invalid!."}},
    };
    // A value that neither the default nor the damaged projects have, which makes an overwritten
    // template visible in the comparison.
    doc->m_Perf.m_template.SetSheetWidth(1500.0f);
    // These states are recorded once, before the loop, so a change made by one case is reported
    // there and in the cases after it.
    const std::vector<uint8_t> library = LibraryBytes(frame->m_toolLibrary);
    const std::vector<uint8_t> libraryFile = ReadFileBytesOrEmpty(data_folder::File("ToolDatabase.d1t"));
    const std::vector<uint8_t> openTemplate = Stored(doc->m_Perf.m_template);
    const int documents = Documents();
    const std::vector<std::string> dataFiles = DataFolderEntries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts;
        EXPECT_EQ(Open(c.file, &texts), nullptr);
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(Documents(), documents);
        EXPECT_EQ(LibraryBytes(frame->m_toolLibrary), library);
        EXPECT_EQ(ReadFileBytesOrEmpty(data_folder::File("ToolDatabase.d1t")), libraryFile);
        EXPECT_EQ(Stored(doc->m_Perf.m_template), openTemplate);
        EXPECT_EQ(DataFolderEntries(), dataFiles);
    }
    // The same project whole opens, and its tool joins the library in memory.
    std::vector<std::string> texts;
    // Opened last, because success changes the library that the loop compares. It also shows that
    // the refusals came from the damage and not from the way these projects are put together.
    CVelmoraDoc* opened = Open(folder.File("good.vlx"), &texts);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(texts, std::vector<std::string>{"ROUND R9.00" + kAdded});
    EXPECT_NE(LibraryTool("ROUND R9.00"), nullptr);
    EXPECT_EQ(Names(opened->m_Perf), std::vector<std::string>{"ROUND R9.00"});
}

// A project of a photo that the program saved, cut short wherever the cut
// falls, tools, settings or picture, is a damaged file; whole it opens.
TEST_F(ProjectDocument, ProjectCutShortIsADamagedFile) {
    folder.Write("chelsea.jpg", ReadFixture("view/chelsea.jpg"));
    CVelmoraDoc* photo = Open(folder.File("chelsea.jpg"));
    ASSERT_NE(photo, nullptr);
    ASSERT_EQ(SaveProjectAs("photo"), std::vector<std::string>{kSaved});
    const std::vector<uint8_t> whole = folder.Read("photo.vlx");
    // 300 x 200 x 3 is 180000 bytes of pixels alone. The check makes sure that fixed lengths such
    // as 90001 really fall inside the file.
    ASSERT_GT(whole.size(), 180000u);  // the 300 x 200 photo and the settings

    const std::string cannotOpen = "The Project file cannot be opened!\nIt maybe corrupted file.";
    // Whole blocks of the cipher and odd lengths, from the first record to the last row of pixels.
    for (const size_t length : {size_t{0}, size_t{8}, size_t{96}, size_t{1000}, size_t{4096}, size_t{90000},
                                size_t{90001}, whole.size() - 8, whole.size() - 100}) {
        SCOPED_TRACE(length);
        // Cuts the enciphered file. The cipher works in blocks of 8 bytes: 90000 is 11250 whole
        // blocks, while 90001 ends one byte into the next.
        folder.Write("cut.vlx", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        std::vector<std::string> texts;
        const int documents = Documents();
        EXPECT_EQ(Open(folder.File("cut.vlx"), &texts), nullptr);
        EXPECT_EQ(texts, std::vector<std::string>{cannotOpen});
        EXPECT_EQ(Documents(), documents);
        EXPECT_FALSE(InDataFolder("MyProjectTemp.vlx"));
    }
    std::vector<std::string> texts;
    CVelmoraDoc* opened = Open(folder.File("photo.vlx"), &texts);
    ASSERT_NE(opened, nullptr);
    // Exact equality can be asked of a JPEG because the project keeps the decoded pixels and does
    // not compress them again.
    EXPECT_EQ(cv::norm(opened->m_matSource, photo->m_matSource, cv::NORM_INF), 0.0);
}

// Steps through what ApplyTemplateConfiguration does with names and modes. The steps share one
// document and build on each other, so their order matters.
TEST_F(ProjectDocument, TemplateToolsComeFromTheLibraryOrTheProject) {
    CTemplateDatabase& t = doc->m_Perf.m_template;
    // A long name is quoted by its first 80 characters.
    t.m_ToolSelectedNameList = {"ROUND R3.00", "NO SUCH TOOL", "SQUARE 3.00", std::string(3000, 'T')};
    {
        ScopedMessageRecorder messages;
        doc->ApplyTemplateConfiguration();
        // One message for each unknown name, in list order, while the known names around them are
        // still selected. The name of 3000 characters shows as 80 and an ellipsis.
        EXPECT_EQ(messages.Texts(),
                  (std::vector<std::string>{"NO SUCH TOOL" + kIgnored, std::string(80, 'T') + "\u2026" + kIgnored}));
    }
    EXPECT_EQ(Names(doc->m_Perf), (std::vector<std::string>{"ROUND R3.00", "SQUARE 3.00"}));
    EXPECT_EQ(frame->m_wndTooling->m_nToolsUsed, 2);
    // Drops the unknown names, so that the next calls have nothing to complain about.
    t.m_ToolSelectedNameList = {"ROUND R3.00", "SQUARE 3.00"};

    // A project of one tool is consulted: with the preference set, its
    // version replaces the library's in memory and in the selection.
    auto projectTool = std::make_unique<CToolDatabase>(*LibraryTool("ROUND R3.00"), false);
    // The library's version has radius 3.0; the different value shows below which of the two was
    // taken.
    projectTool->SetRadius(4.5f);
    doc->m_Perf.AddProjectTool(std::move(projectTool));
    // With the preference off, the project's differing version is ignored and the library keeps
    // 3.0.
    doc->m_bToolDbReplacedByProject = 0;
    doc->ApplyTemplateConfiguration();
    EXPECT_EQ(LibraryTool("ROUND R3.00")->GetRadius(), 3.0f);
    doc->m_bToolDbReplacedByProject = 1;
    {
        // Catches whatever is shown during the replacement; the text is not part of this check.
        ScopedMessageRecorder messages;
        doc->ApplyTemplateConfiguration();
    }
    EXPECT_EQ(LibraryTool("ROUND R3.00")->GetRadius(), 4.5f);
    // The selection holds copies, so the library's new radius does not prove that the selected
    // tool has it; it is checked separately.
    auto pos = doc->m_Perf.GetSelectedToolHeadPosition();
    EXPECT_EQ(doc->m_Perf.GetNextSelectedTool(pos)->GetRadius(), 4.5f);

    // An unknown material takes the first material's name without a word.
    t.SetMaterialName("Unobtainium");
    doc->ApplyTemplateConfiguration();
    // GetNextMaterial moves the position it is given, which is why the head position needs a
    // variable of its own.
    auto first = frame->m_materialLibrary.GetMaterialHeadPosition();
    EXPECT_EQ(t.GetMaterialName(), frame->m_materialLibrary.GetNextMaterial(first)->GetName());

    // A laser template parks its tools and selects the automatic ones.
    t.m_ToolSelectedNameList = {"ROUND R5.00"};
    t.SetToolingMode(0);
    doc->ApplyTemplateConfiguration();
    EXPECT_EQ(ParkedNames(doc->m_Perf), std::vector<std::string>{"ROUND R5.00"});
    // Parking alone is not enough: the selection must no longer be the template's punch tool.
    EXPECT_NE(Names(doc->m_Perf), std::vector<std::string>{"ROUND R5.00"});
    EXPECT_EQ(frame->m_wndTooling->m_nToolingMode, 0);
}

// Follows the default template from millimetres to an inch document, through a new default stored
// in inches, and back to a millimetre document.
TEST_F(ProjectDocument, NewDocumentsTakeTheDefaultTemplateInTheirUnit) {
    EXPECT_EQ(doc->m_Perf.m_template.GetUnit(), 1);
    EXPECT_EQ(doc->m_Perf.m_template.GetSheetWidth(), 1220.0f);
    // The unit is read when the next document is made; the one already open keeps its millimetres.
    frame->m_nSystemUnit = 0;
    CVelmoraDoc* inch = NewDocument();
    ASSERT_NE(inch, doc);
    EXPECT_EQ(inch->m_Perf.m_template.GetUnit(), 0);
    EXPECT_FLOAT_EQ(inch->m_Perf.m_template.GetSheetWidth(), 1220.0f / 25.4f);
    EXPECT_FLOAT_EQ(frame->m_wndTooling->m_fSheetWidth, 1220.0f / 25.4f);

    // Set as default keeps the inch unit; a millimetre document converts it.
    inch->m_Perf.m_template.SetSheetWidth(48.0f);
    {
        ScopedMessageRecorder messages;
        frame->GetCommands().Execute(res::ID_SET_TEMPLATE_AS_DEFAULT);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The current Tool Configuration has been set as a New Default"});
    }
    CTemplateDatabase saved;
    ASSERT_TRUE(template_file::ReadFile(data_folder::File("InitTemplate.d1t"), saved));
    // The file keeps the document's own figures, 48 with unit 0, and conversion is left to whoever
    // takes the default later.
    EXPECT_EQ(saved.GetUnit(), 0);
    EXPECT_EQ(saved.GetSheetWidth(), 48.0f);
    frame->m_nSystemUnit = 1;
    CVelmoraDoc* metric = NewDocument();
    // 48 x 25.4 is 1219.2. The old default would give 1220, so the small difference shows that the
    // new one is in use.
    EXPECT_FLOAT_EQ(metric->m_Perf.m_template.GetSheetWidth(), 1219.2f);
}

TEST_F(ProjectDocument, DefaultThatCannotBeWrittenStaysAsItWas) {
    const std::vector<uint8_t> before = Stored(frame->m_defaultTemplate.GetTemplate());
    // Would appear in the default held in memory if that were replaced although its file could not
    // be written.
    doc->m_Perf.m_template.SetSheetWidth(999.0f);
    const std::filesystem::path home = data_folder::Path();
    // No folder of that name exists below the data folder, so writing the default has to fail.
    data_folder::SetPath(home / "gone");
    {
        ScopedMessageRecorder messages;
        doc->SetTemplateAsDefault();
        ASSERT_EQ(messages.Texts().size(), 1u);
        // rfind with start 0 can match at the beginning only, which makes it a test for a prefix.
        // What follows the prefix is left open.
        EXPECT_EQ(messages.Texts()[0].rfind("The file cannot be written:", 0), 0u);
    }
    // The path is shared by everything that uses data_folder, so it has to be put back before
    // later steps and other tests run.
    data_folder::SetPath(home);
    EXPECT_EQ(Stored(frame->m_defaultTemplate.GetTemplate()), before);
}

TEST_F(ProjectDocument, TemplateFilesCarryTheSettingsBetweenDocuments) {
    Select({"ROUND R3.00", "SQUARE 3.00"});
    doc->m_Perf.m_template.SetSheetWidth(2222.0f);
    doc->m_Perf.m_template.SetToolingMode(0);
    // Leaves the chosen tools in the parked list, so the export below has to take its names from
    // there and not from the selection.
    ParkPunchSelection(doc->m_Perf);
    {
        ScopedDialogScript files;
        files.QueueFile(folder.File("word.d1t").string());
        ScopedMessageRecorder messages;
        doc->ExportTemplate();
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"The current Template and Tool Configuration has been saved into a file"});
        ASSERT_EQ(files.FileRequests().size(), 1u);
        EXPECT_EQ(files.FileRequests()[0].defaultExtension, "d1t");
    }
    // Only the exported copy is named after its file; the open document keeps the name of its
    // template.
    EXPECT_EQ(doc->m_Perf.m_template.GetTemplateName(), "SYSTEM DEFAULT TEMPLATE");
    CTemplateDatabase exported;
    ASSERT_TRUE(template_file::ReadFile(folder.File("word.d1t"), exported));
    EXPECT_EQ(exported.GetTemplateName(), "word");
    EXPECT_EQ(exported.m_ToolSelectedNameList, (std::vector<std::string>{"ROUND R3.00", "SQUARE 3.00"}));

    // Imported in punch mode into another document, the parked names are selected.
    CVelmoraDoc* other = NewDocument();
    // The parking was a matter of the mode. With mode 1 in the file, the same names become the
    // selection of the document that imports it.
    exported.SetToolingMode(1);
    ASSERT_TRUE(template_file::WriteFile(folder.File("punch.d1t"), exported));
    {
        ScopedDialogScript files;
        files.QueueFile(folder.File("punch.d1t").string());
        ScopedMessageRecorder messages;
        other->ImportTemplate();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The New Template and Tool Configuration has been applied"});
    }
    EXPECT_EQ(Names(other->m_Perf), (std::vector<std::string>{"ROUND R3.00", "SQUARE 3.00"}));
    EXPECT_EQ(other->m_Perf.m_template.GetSheetWidth(), 2222.0f);

    // A tool library or material file given as a template changes nothing.
    const CMaterialDatabase steel("Steel", 0, 7.85f, 580.0f);
    // Built like a library, a count and then a record, but holding a material where a template is
    // expected.
    folder.Write("material.d1t", Join({Bytes({1, 0, 0, 0}), Stored(steel)}));
    folder.Write("ToolDatabase.d1t", ReadFileBytesOrEmpty(data_folder::File("ToolDatabase.d1t")));
    for (const char* name : {"material.d1t", "ToolDatabase.d1t"}) {
        SCOPED_TRACE(name);
        // Taken anew for each file, after the earlier import succeeded, so the comparison covers
        // the refused file alone.
        const std::vector<uint8_t> before = Stored(other->m_Perf.m_template);
        ScopedDialogScript files;
        files.QueueFile(folder.File(name).string());
        ScopedMessageRecorder messages;
        other->ImportTemplate();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The Template and Tool Configuration is incorrect!"});
        EXPECT_EQ(Stored(other->m_Perf.m_template), before);
        EXPECT_EQ(Names(other->m_Perf), (std::vector<std::string>{"ROUND R3.00", "SQUARE 3.00"}));
    }

    // The defaults keep the tool names.
    ScopedMessageRecorder messages;
    other->LoadDefaultTemplate();
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"The Default setting for Template and Tool Configuration  has been loaded!"});
    EXPECT_EQ(other->m_Perf.m_template.GetSheetWidth(), 1220.0f);
    // Loading the defaults brings the sheet back from 2222 to 1220 but leaves the tools the user
    // chose.
    EXPECT_EQ(Names(other->m_Perf), (std::vector<std::string>{"ROUND R3.00", "SQUARE 3.00"}));
}

// Tooling > Default Template resets the job and keeps the tools chosen in it,
// in punch mode the selected ones and in laser mode the punch tools parked
// beside the automatic ones; the tooling page shows them.
TEST_F(ProjectDocument, DefaultTemplateKeepsTheSelectedTools) {
    for (const int32_t mode : {1, 0}) {
        SCOPED_TRACE(mode == 1 ? "punch mode" : "laser mode");
        // Clears what the first pass left selected, so the second starts from the same two tools.
        doc->m_Perf.DeleteSelectedTools();
        // A stale name that must not return: the tools now chosen in the document win over the
        // list in the template.
        doc->m_Perf.m_template.m_ToolSelectedNameList = {"ROUND R6.00"};  // from an earlier job
        Select({"ROUND R3.00", "SQUARE 3.00"});
        doc->m_Perf.m_template.SetSheetWidth(2222.0f);
        doc->m_Perf.m_template.SetToolingMode(mode);
        if (mode == 0) ParkPunchSelection(doc->m_Perf);
        ScopedMessageRecorder messages;
        frame->GetCommands().Execute(res::ID_DEFAULT_TEMPLATE);
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"The Default setting for Template and Tool Configuration  has been loaded!"});
        EXPECT_EQ(doc->m_Perf.m_template.GetSheetWidth(), 1220.0f);
        // The default template is in punch mode, so after the laser pass the parked tools must be
        // back in the selection as well.
        EXPECT_EQ(doc->m_Perf.m_template.GetToolingMode(), 1);
        EXPECT_EQ(Names(doc->m_Perf), (std::vector<std::string>{"ROUND R3.00", "SQUARE 3.00"}));
        EXPECT_EQ(doc->m_Perf.m_template.m_ToolSelectedNameList,
                  (std::vector<std::string>{"ROUND R3.00", "SQUARE 3.00"}));
        // Reads the count from the control on the page, because a correct document does not prove
        // that the page was refreshed.
        EXPECT_EQ(FindControl(frame->m_wndTooling, CToolingDlg::IDC_TOOLS_USED)->property("text").toString(), "2");
    }
}

// Export takes the result of the last generation and not the current settings. Covers no result, a
// good export and a target that cannot be written.
TEST_F(ProjectDocument, NativeExportWritesTheLastGenerationOrSaysWhy) {
    QAction* vlm = frame->GetCommands().Action(res::ID_SAVE_AS_VLM);
    // Commands get their enabled state in the idle pass, so it has to run before that state is
    // read.
    frame->OnIdle();
    EXPECT_FALSE(vlm->isEnabled());  // image mode
    CVelmoraView* view = ViewOf(doc);
    {
        // Nothing is queued, and the list of requests must stay empty: the refusal comes before a
        // chooser is opened.
        ScopedDialogScript files;
        ScopedMessageRecorder messages;
        view->ExportNativePatternFile();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please generate the perforated raster pattern"});
        EXPECT_TRUE(files.FileRequests().empty());
    }
    Select({"ROUND R3.00"});
    doc->m_Perf.AddWorkingTool(std::make_unique<CToolDatabase>(*LibraryTool("ROUND R3.00"), false));
    // The first number of a hit is the index of its tool among the working tools. Both use 0,
    // which the single working tool above makes valid.
    doc->m_Perf.m_listHits = {CRenderData(0, 1.0f, -2.0f, 0.0f, 1), CRenderData(0, 3.0f, 4.0f, 90.0f, 1)};
    // The view carries the sheet and border of the generation. Unusual values, set against 1 in
    // the template, show which source the export read.
    view->m_fSheetWidth = 600.0f;
    view->m_fSheetHeight = 300.0f;
    view->m_snap.m_fBorderTop = 7.0f;
    doc->m_Perf.m_template.SetSheetWidth(1.0f);  // changed since the generation: not exported
    doc->m_Perf.m_template.SetBorderTop(1.0f);
    {
        ScopedDialogScript files;
        files.QueueFile(folder.File("pattern").string());
        ScopedMessageRecorder messages;
        view->ExportNativePatternFile();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The Perforated Pattern in VLM File format has been created"});
        ASSERT_EQ(files.FileRequests().size(), 1u);
        EXPECT_EQ(files.FileRequests()[0].initialName, "VLM-" + doc->GetTitle());
    }
    EXPECT_FALSE(InDataFolder("TempVLMData.d1t"));
    NativePatternContents read;
    // The second path takes the deciphered plain file during reading, here in the test folder and
    // not in the data folder.
    ASSERT_TRUE(native_pattern::ReadFile(folder.File("pattern.vlm"), folder.File("plain"), read));
    EXPECT_EQ(read.header.m_fSheetWidth, 600.0f);
    EXPECT_EQ(read.header.m_fSheetHeight, 300.0f);
    EXPECT_EQ(read.header.m_fBorderTop, 7.0f);
    EXPECT_EQ(read.tools.GetCount(), 1);
    ASSERT_EQ(read.hits.size(), 2u);
    // Checks the last hit's own value, so a file with the right number of hits but shifted fields
    // would not pass.
    EXPECT_EQ(read.hits[1].m_fY, 4.0f);

    // A file that cannot be written is reported, not announced as made.
    ScopedDialogScript files;
    // The folder "gone" does not exist, so the write fails after the user has chosen a name.
    files.QueueFile((folder.Path() / "gone" / "pattern.vlm").string());
    ScopedMessageRecorder messages;
    view->ExportNativePatternFile();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0].rfind("The file cannot be written:", 0), 0u);
    EXPECT_FALSE(InDataFolder("TempVLMData.d1t"));
}

// A project or a native pattern file whose tools reading would refuse (an
// outline of more points than any tool has), or a native pattern file with
// a value out of its range, is not written: the user is told why, and no
// file is left that could not be opened.
TEST_F(ProjectDocument, FilesWhoseToolsReadingWouldRefuseAreNotWritten) {
    // An outline beyond what the reader accepts. Copies go to the selection, which a project
    // stores, and to the working tools, which a pattern file stores, so one tool serves both
    // checks.
    auto beyond = std::make_unique<CToolDatabase>();
    beyond->SetToolType(CToolDatabase::toolCustom);
    beyond->SetToolName("BEYOND");
    beyond->AddPolygon(HalfCircles(8, 10000));
    doc->m_Perf.AddSelectedTool(std::make_unique<CToolDatabase>(*beyond, false));
    doc->m_Perf.AddWorkingTool(std::make_unique<CToolDatabase>(*beyond, false));

    EXPECT_EQ(SaveProjectAs("beyond"),
              std::vector<std::string>{"The Project cannot be saved !\n\n"
                                       "The Project cannot be saved because of corrupt file !"});
    EXPECT_FALSE(std::filesystem::exists(folder.File("beyond.vlx")));

    const std::filesystem::path pattern = folder.File("pattern.vlm");
    for (const bool bBeyond : {true, false}) {
        SCOPED_TRACE(bBeyond ? "tools beyond one file" : "a hit of a tool that is not there");
        // The second pass needs tools that are in order, so that the hit is the one thing wrong
        // with the file.
        if (!bBeyond) {
            doc->m_Perf.ClearWorkingTools();
            doc->m_Perf.AddWorkingTool(std::make_unique<CToolDatabase>(*LibraryTool("ROUND R3.00"), false));
        }
        // Index 0 is valid in the first pass, which leaves the tool as the fault. Index 3 with a
        // single working tool is out of range in the second.
        doc->m_Perf.m_listHits = {CRenderData(bBeyond ? 0 : 3, 1.0f, -2.0f, 0.0f, 1)};
        ScopedDialogScript files;
        files.QueueFile(folder.File("pattern").string());
        ScopedMessageRecorder messages;
        ViewOf(doc)->ExportNativePatternFile();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{CannotWriteMessage(
                                        pattern, bBeyond ? kToolsBeyondOneFile : value_rules::kOutOfRange)});
        EXPECT_FALSE(std::filesystem::exists(pattern));
        EXPECT_FALSE(InDataFolder("TempVLMData.d1t"));
    }
}

// A project that cannot be written is told in one box, which says why; the
// content is not called corrupt when the file is what failed.
TEST_F(ProjectDocument, AProjectThatCannotBeWrittenIsToldOnceWithItsReason) {
    // The missing parent folder makes the write fail although the project itself is in order, so
    // the reason must be about the file.
    const std::filesystem::path target = folder.File("gone") / "facade.vlx";
    EXPECT_EQ(SaveProjectAs("gone/facade.vlx"),
              std::vector<std::string>{"The Project cannot be saved !\n\nThe file cannot be written:\n" +
                                       target.string() + "\nIts folder does not exist."});
    // A folder with the target's name: it exists, so replacing it is asked about first, and then
    // it turns out not to be a regular file.
    std::filesystem::create_directory(folder.File("taken.vlx"));
    doc->m_strProjectPath = "NEW";  // Save asks for a name again
    const std::vector<std::string> taken = SaveProjectAs("taken.vlx");  // after the question to replace it
    // The first entry is the question and the second the failure. The size is checked fatally
    // because the second is read by index.
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1], "The Project cannot be saved !\n\nThis is not a regular file and cannot be replaced:\n" +
                            folder.File("taken.vlx").string());
    EXPECT_FALSE(InDataFolder("MyProjectTemp.vlx"));
}

// In Qt's chooser, a dotted name typed and then the type picked is saved with
// the type's extension by Save Project As, Save As VLM Format and the template
// export, and reads back as that kind of file; the recent list takes the
// project as written. A name of only the extension is refused and nothing is
// written.
TEST_F(ProjectDocument, DottedNamesAreSavedWithTheirTypesExtension) {
    // Tools, working tools, hits and sheet sizes give the three kinds of file something to hold;
    // without a generated pattern the native export would stop before its chooser.
    Select({"ROUND R3.00"});
    doc->m_Perf.AddWorkingTool(std::make_unique<CToolDatabase>(*LibraryTool("ROUND R3.00"), false));
    doc->m_Perf.m_listHits = {CRenderData(0, 1.0f, -2.0f, 0.0f, 1), CRenderData(0, 3.0f, 4.0f, 90.0f, 1)};
    CVelmoraView* view = ViewOf(doc);
    view->m_fSheetWidth = 600.0f;
    view->m_fSheetHeight = 300.0f;
    // One row for each command: how to issue it, the name typed, the file expected, the message of
    // success and a check that reads the file back. The lambdas refer to this test's variables and
    // are called within the test.
    const struct {
        std::function<void()> command;
        const char* typed;
        const char* file;
        std::string done;
        std::function<bool(const std::filesystem::path&)> reads;
    } cases[] = {
        {[&] { frame->GetCommands().Execute(res::ID_SAVE_PROJECT_AS); }, "proj 1.5 mm", "proj 1.5 mm.vlx", kSaved,
         [&](const std::filesystem::path& file) {
             EXPECT_EQ(frame->GetRecentFileList().Entries().front(), file.string());
             CVelmoraDoc* opened = Open(file);
             return opened != nullptr && opened->m_strImageType == "VLX";
         }},
        {[&] { view->ExportNativePatternFile(); }, "pat 1.5 mm", "pat 1.5 mm.vlm",
         "The Perforated Pattern in VLM File format has been created",
         [&](const std::filesystem::path& file) {
             NativePatternContents read;
             return native_pattern::ReadFile(file, folder.File("plain"), read) && read.hits.size() == 2;
         }},
        {[&] { doc->ExportTemplate(); }, "tmpl 0.8 x 2", "tmpl 0.8 x 2.d1t",
         "The current Template and Tool Configuration has been saved into a file",
         [&](const std::filesystem::path& file) {
             CTemplateDatabase read;
             return template_file::ReadFile(file, read) && read.GetTemplateName() == "tmpl 0.8 x 2";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        {
            ScopedQtFileChooser chooser(folder.Path().string());
            // "proj 1.5 mm" already seems to have an extension, ".5 mm". A rule that adds the
            // type's extension only where none is found would save under the typed name, which the
            // check on that name below rules out.
            chooser.Queue(c.typed, 1);
            ScopedMessageRecorder messages;
            c.command();
            EXPECT_EQ(chooser.Shown(), std::vector<std::string>{c.typed});
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.done});
        }
        EXPECT_FALSE(std::filesystem::exists(folder.File(c.typed)));
        EXPECT_TRUE(c.reads(folder.File(c.file)));

        const std::vector<std::string> before = folder.Entries();
        // Just the ending of the expected name, for example ".vlx", typed this time as the entire
        // name.
        const std::string extension = std::filesystem::path(c.file).extension().string();
        ScopedQtFileChooser chooser(folder.Path().string());
        chooser.Queue(extension, 1);
        // Answers the chooser that comes back after the refusal with no file, so the command ends.
        chooser.Queue(std::nullopt);
        ScopedMessageRecorder messages;
        c.command();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{folder.File(extension).string() +
                                                             "\nThe file has no name, only an extension.\n"
                                                             "Type a name for it and try again."});
        EXPECT_EQ(folder.Entries(), before);
    }
}

// The document's and the main frame's enciphering steps, each way: the plain
// archive enciphered into the file reads back whole, deciphered it gives the
// plain bytes again; without a source nothing is made.
TEST_F(ProjectDocument, CipherStepsOfProjectsAndNativePatternFiles) {
    Select({"ROUND R3.00"});
    const cv::Mat image(6, 5, CV_8UC3, cv::Scalar(10, 20, 30));
    const std::vector<uint8_t> project =
        project_file::ArchiveBytes({LibraryTool("ROUND R3.00")}, doc->m_Perf.m_template, image);
    NativePatternHeader header;
    header.m_fSheetWidth = 1250.0f;
    header.m_fSheetHeight = 2500.0f;
    const std::vector<uint8_t> pattern = native_pattern::ArchiveBytes(header, {LibraryTool("ROUND R3.00")}, {});
    // The plain file has a fixed name in the data folder, which both directions of
    // CipherPatternData use.
    const std::filesystem::path patternPlain = data_folder::File(native_pattern::kPlainFileName);

    doc->m_strProjectPath = folder.File("job.vlx").string();
    {
        ScopedMessageRecorder messages;
        // Neither the plain nor the enciphered file exists yet, so both directions return 0 and
        // each shows its own message.
        EXPECT_EQ(doc->CipherProjectFile(true), 0);
        EXPECT_EQ(doc->CipherProjectFile(false), 0);
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Encryption failed !", "Decryption failed !"}));
    }
    EXPECT_EQ(frame->CipherPatternData(true, folder.File("job.vlm").string()), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.File("job.vlm")));

    ASSERT_TRUE(WriteFileBytes(doc->m_strTempProjectPath, project));
    ASSERT_TRUE(WriteFileBytes(patternPlain, pattern));
    EXPECT_EQ(doc->CipherProjectFile(true), 1);
    EXPECT_EQ(frame->CipherPatternData(true, folder.File("job.vlm").string()), 1);
    // The plain files are removed so that deciphering has to make them again; leftovers would let
    // the last comparison pass without it.
    std::filesystem::remove(doc->m_strTempProjectPath);
    std::filesystem::remove(patternPlain);

    ProjectContents opened;
    EXPECT_EQ(project_file::ReadFile(folder.File("job.vlx"), folder.File("plain"), opened), ProjectFailure::none);
    EXPECT_EQ(cv::norm(opened.image, image, cv::NORM_INF), 0);
    NativePatternContents exported;
    ASSERT_TRUE(native_pattern::ReadFile(folder.File("job.vlm"), folder.File("plain"), exported));
    EXPECT_EQ(exported.header, header);

    EXPECT_EQ(doc->CipherProjectFile(false), 1);
    EXPECT_EQ(frame->CipherPatternData(false, folder.File("job.vlm").string()), 1);
    // The container pads to whole blocks with zeros.
    for (const auto& [plain, file] : {std::pair{project, std::filesystem::path(doc->m_strTempProjectPath)},
                                      std::pair{pattern, patternPlain}}) {
        std::vector<uint8_t> back = ReadFileBytesOrEmpty(file);
        // The result may be up to 7 bytes longer than what went in: 13 plain bytes would come back
        // as 16. The size is checked first, then the padding is cut off before the contents are
        // compared.
        ASSERT_GE(back.size(), plain.size());
        EXPECT_LT(back.size(), plain.size() + 8);
        back.resize(plain.size());
        EXPECT_EQ(back, plain);
    }
}

TEST_F(ProjectDocument, RecentFilesListTheLastFiveAndSurviveARestart) {
    QAction* first = frame->GetCommands().Action(res::ID_FILE_MRU_FILE1);
    frame->OnIdle();
    // An empty list leaves one disabled entry with a neutral text in the menu.
    EXPECT_FALSE(first->isEnabled());
    EXPECT_EQ(first->text(), "Recent File");
    // Opened in this order, so b.png is the newer and takes the first place.
    for (const char* name : {"a.png", "b.png"}) ASSERT_NE(OpenPicture("pictures", name, cv::Mat(4, 4, CV_8UC3)), nullptr);
    const std::string b = (folder.Path() / "pictures" / "b.png").string();
    frame->OnIdle();
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->text().toStdString(), "&1 " + b);
    EXPECT_TRUE(frame->GetCommands().Action(res::ID_FILE_MRU_FILE1 + 1)->isVisible());
    // Two files are listed, so the second entry shows and the third stays hidden.
    EXPECT_FALSE(frame->GetCommands().Action(res::ID_FILE_MRU_FILE1 + 2)->isVisible());

    // A listed file that went leaves the list when chosen.
    frame->AddToRecentFileList((folder.Path() / "gone.png").string());
    {
        ScopedMessageRecorder messages;
        frame->GetCommands().Execute(res::ID_FILE_MRU_FILE1);
    }
    ASSERT_EQ(frame->GetRecentFileList().Entries().size(), 2u);

    // Taking the application down and up again stands for a restart: the new frame can know the
    // list only from what was stored. Pointers such as first must not be used after this.
    TearDown();
    SetUp();
    EXPECT_EQ(frame->GetRecentFileList().Entries(),
              (std::vector<std::string>{b, (folder.Path() / "pictures" / "a.png").string()}));
}

// A file of the longest name deep in folders keeps the File menu narrower
// than the screen and its tab as wide as a short title's: both show the name
// shortened, the whole path or title as their tooltip.
TEST_F(ProjectDocument, ALongFileNameShowsShortenedInTheMenuAndTheTab) {
    const std::string name = LongestName('h', ".png");
    // Hides the fixture's doc for the rest of this test.
    CVelmoraDoc* doc = OpenPicture("holiday pictures/the coast and the harbour/second week", name,
                                   cv::Mat(4, 4, CV_8UC3));
    ASSERT_NE(doc, nullptr);
    const std::string path = doc->GetPathName();
    frame->OnIdle();

    QMenu* file = frame->m_wndMenuBar->findChild<QMenuBar*>()->actions()[0]->menu();
    QAction* first = frame->GetCommands().Action(res::ID_FILE_MRU_FILE1);
    // The folders give way to an ellipsis, while the beginning and the end of the file name stay
    // readable.
    EXPECT_TRUE(first->text().startsWith("&1 \u2026/hhh")) << first->text().toStdString();
    EXPECT_TRUE(first->text().endsWith("hhh.png")) << first->text().toStdString();
    EXPECT_LT(file->sizeHint().width(), QGuiApplication::primaryScreen()->availableGeometry().width());
    // The menu has to be on screen before the positions of its entries and its tooltips can be
    // asked for.
    file->popup(QPoint(0, 0));
    // Sends the event that a resting mouse would cause and returns the text shown, or an empty
    // string when no tooltip is visible.
    const auto tipAt = [file](QAction* item) {
        const QPoint at = file->actionGeometry(item).center();
        QHelpEvent help(QEvent::ToolTip, at, file->mapToGlobal(at));
        QCoreApplication::sendEvent(file, &help);
        return QToolTip::isVisible() ? Readable(QToolTip::text()) : std::string();
    };
    // Asked before the long entry, while no other tooltip is up, so an empty answer really means
    // that this entry has none.
    EXPECT_EQ(tipAt(frame->GetCommands().Action(res::ID_APP_EXIT)), "");
    EXPECT_EQ(tipAt(first), path);
    QToolTip::hideText();
    file->close();

    const QTabBar* tabs = frame->GetMdiArea()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    const int tab = tabs->currentIndex();
    EXPECT_EQ(Readable(tabs->tabToolTip(tab)), name);
    EXPECT_LE(tabs->tabText(tab).size(), static_cast<qsizetype>(MdiArea::kTabTitleLength));
    ASSERT_NE(OpenPicture("pictures", "rose.png", cv::Mat(4, 4, CV_8UC3)), nullptr);
    // With a second picture open, both tabs still have to fit inside the bar, so the long name may
    // not push its neighbour out.
    for (int i = 0; i < tabs->count(); ++i) EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << i;
}

TEST(RecentFileListTest, NewestFirstWithoutRepeatsAtMostFive) {
    RecentFileList list;
    for (const char* path : {"1", "2", "3", "4", "5", "6"}) list.Add(path);
    // The sixth path pushes out the oldest, "1".
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"6", "5", "4", "3", "2"}));
    list.Add("4");
    // Adding a listed path moves it to the front; the others keep their order and none is lost.
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"4", "6", "5", "3", "2"}));
    // Index 1 is "6" at this point. Index 9 lies past the end and changes nothing.
    list.Remove(1);
    list.Remove(9);
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"4", "5", "3", "2"}));
    // The number in the menu counts from 1, the index from 0.
    EXPECT_EQ(list.MenuText(0), "&1 4");
    // A long path shows with its middle left out; "&" shows as itself.
    list.Add("/home/jo.smith/holiday pictures from the summer/the coast and the harbour/edited/photo.jpg");
    EXPECT_EQ(list.MenuText(0), "&1 /home/\u2026/the coast and the harbour/edited/photo.jpg");
    list.Add("/home/jo/R&D/plate.png");
    // Qt reads a single "&" as the mark of a shortcut key, so one in a path is doubled. The first
    // one, before the number, is meant as that mark.
    EXPECT_EQ(list.MenuText(0), "&1 /home/jo/R&&D/plate.png");
    list.SetEntries({"x", "", "y", "x", "z", "u", "v", "w"});
    // The empty entry and the second "x" are dropped before the limit of five counts, so "v" still
    // gets in and "w" does not.
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"x", "y", "z", "u", "v"}));
}

}  // namespace

namespace {

// Only the last extension goes: "panel.v2.vlx" keeps "panel.v2". A dot in a folder's name does not
// count, a name without an extension stays whole, and an extension in capitals is removed too.
TEST(ProjectTitleTest, IsTheFileNameWithoutFolderAndExtension) {
    EXPECT_EQ(VelmoraDocData::ProjectTitleOf("/home/jo.smith/facade.vlx"), "facade");
    EXPECT_EQ(VelmoraDocData::ProjectTitleOf("/home/jo.smith/facade"), "facade");
    EXPECT_EQ(VelmoraDocData::ProjectTitleOf("/tmp/panel.v2.vlx"), "panel.v2");
    EXPECT_EQ(VelmoraDocData::ProjectTitleOf("job.VLX"), "job");
}

}  // namespace
