/*
 * Exercises the tool library over its life: building the defaults when there is no file, saving
 * enciphered, loading again, moving through export and import, and naming, counting and sorting
 * tools. The tests work in a data folder supplied by their base class and compare libraries by
 * serialising their tools. Messages go to a scoped recorder, and where they are compared, the full
 * list and its order count. One difference shapes many expectations: a start-up load that meets a
 * bad file falls back to the defaults, while a failed import keeps the current tools.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "ListArchives.h"
#include "StoreTestSupport.h"
#include "datafiles/FileCipher.h"
#include "datafiles/MaterialLibrary.h"
#include "datafiles/ToolLibrary.h"
#include "platform/core/Archive.h"
#include "platform/core/ReplacingFile.h"
#include "records/MaterialDatabase.h"
#include "records/VersionTag.h"
#include "tests/records/FixtureBytes.h"
#include "tests/records/ToolShapes.h"

namespace {

const std::string kNotFound =
    "The Tool Database Library cannot be found!\nThe default Tool Database Library will be loaded.";
const std::string kFormat = "The tool database format is incorrect!\nThe default tool database will be loaded.";
const std::string kDefaultsLoaded = "The Default Tool Database has been loaded.";
const std::string kNotSaved = "The tool database cannot be encrypted!/nThe file is not found!";
// A library that cannot be written is told in one box: the library's own
// message, then why the file could not be written.
std::string NotSavedBecause(const std::string& reason, const std::string& notSaved = kNotSaved) {
    // The blank line parts the two halves. The first start passes its own first half, because it
    // words the failure differently from a save or an export.
    return notSaved + "\n\n" + reason;
}
// Import ends this message differently from the start-up load, since it keeps the current tools
// instead of loading the defaults.
const std::string kImportFormat =
    "The tool database format is incorrect!\nThe current tool database will not be replaced!.";
// Raised by the record while the list is being read, so in the expected lists these two stand
// before the library's own message.
const std::vector<std::string> kUnknownVersion = {
    "Invalid tool database file version !",
    "Please remove *** ToolDatabase.dat *** file from the application folder"};

// As built: a square takes its side W as its H too.
struct ToolRow {
    int type;
    std::string name;
    int station;
    // Radius, width, height and offset. ROUND R3.00 is 3, 1, 1, 0 and RECT 6.00 X 10.00 is 1, 6,
    // 10, 1: a size missing from those names stands at 1.
    float r, w, h, o;
};

// The order matters: ExpectDefaults compares by index, the first-start test takes the custom tools
// at 15 and 16, and the sorting test relies on the three rounds coming first.
const std::vector<ToolRow> kDefaults = {
    {1, "ROUND R3.00", 101, 3, 1, 1, 0},          {1, "ROUND R5.00", 102, 5, 1, 1, 0},
    {1, "ROUND R6.00", 103, 6, 1, 1, 0},          {3, "RECT 6.00 X 10.00", 301, 1, 6, 10, 1},
    {2, "SQUARE 3.00", 201, 1, 3, 3, 0},          {4, "OBROUNDH 8.00 X 5.00", 401, 1, 8, 5, 1},
    {4, "OBROUNDH 4.00 X 2.00", 402, 1, 4, 2, 1}, {4, "OBROUNDH 10.00 X 6.00", 403, 1, 10, 6, 1},
    {5, "OBROUNDV 3.00 X 6.00", 501, 1, 3, 6, 1}, {5, "OBROUNDV 5.00 X 10.00", 502, 1, 5, 10, 1},
    {5, "OBROUNDV 4.00 X 8.00", 503, 1, 4, 8, 1}, {6, "DIAMOND 5.00", 601, 1, 5, 1, 1},
    {7, "TRIANGLE 5.00", 701, 5, 1, 1, 0},        {8, "HEXAGON 5.00", 801, 5, 1, 1, 0},
    {9, "OCTAGON 5.00", 901, 5, 1, 1, 0},         {19, "CUSTOM 01", 333, 3, 1, 1, 0},
    {19, "CUSTOM 02", 444, 3, 1, 1, 0},
};

// GetNextTool moves the position on, and the loop ends when it becomes null. The pointers are
// borrowed from the library, so use them before its tools are removed.
std::vector<const CToolDatabase*> Tools(const ToolLibrary& library) {
    std::vector<const CToolDatabase*> tools;
    for (auto pos = library.GetToolHeadPosition(); pos;) tools.push_back(library.GetNextTool(pos));
    return tools;
}

std::vector<std::string> Names(const ToolLibrary& library) {
    std::vector<std::string> names;
    for (const CToolDatabase* tool : Tools(library)) names.push_back(tool->GetToolName());
    return names;
}

// Every tool as the archive writes it: equal bytes, equal libraries.
std::vector<uint8_t> LibraryBytes(const ToolLibrary& library) {
    // Neither the count nor the cipher of the library file is part of these bytes, so they serve
    // for comparing libraries and not for comparing files.
    CArchive ar;
    for (const CToolDatabase* tool : Tools(library)) ar.WriteObject(tool);
    return ar.TakeBuffer();
}

void ExpectDefaults(const ToolLibrary& library) {
    const auto tools = Tools(library);
    // The assertion leaves this helper when the sizes differ, which keeps the index into kDefaults
    // within its rows.
    ASSERT_EQ(tools.size(), kDefaults.size());
    for (size_t i = 0; i < tools.size(); ++i) {
        const ToolRow& row = kDefaults[i];
        const CToolDatabase& tool = *tools[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tool.GetToolType(), row.type);
        EXPECT_EQ(tool.GetToolName(), row.name);
        EXPECT_EQ(tool.GetStation(), row.station);
        EXPECT_EQ(tool.GetRadius(), row.r);
        EXPECT_EQ(tool.GetWidth(), row.w);
        EXPECT_EQ(tool.GetHeight(), row.h);
        EXPECT_EQ(tool.GetOffset(), row.o);
        // From here on the values are the same for all defaults, so they have no column in
        // ToolRow.
        EXPECT_EQ(tool.GetToolColor(), 0u);
        EXPECT_EQ(tool.GetAngle(), 0.0f);
        EXPECT_EQ(tool.GetClusterCenterRadius(), 0.75f);
        EXPECT_EQ(tool.GetMetric(), 1);
    }
}

class ToolLibraryTest : public StoreTest {
protected:

    std::vector<uint8_t> Deciphered(const std::string& name) const {
        // The plain copy goes to a folder of its own, so it cannot turn up in the Entries() checks
        // on the data folder.
        TempFolder scratch;
        FileCipher cipher(build_settings::kToolLibraryPassPhrase);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. The
        // bytes returned may end in the cipher's zero padding.
        EXPECT_TRUE(cipher.Decipher(File(name), scratch.Path() / "plain"));
        std::vector<uint8_t> bytes;
        ReadFileBytes(scratch.Path() / "plain", bytes);
        return bytes;
    }

    // A library of the defaults, loaded from a fresh file.
    void LoadFirstStart(ToolLibrary& library) const {
        // Takes in the two messages of a first start, so tests that merely need the defaults do
        // not have to list them. The data folder must not hold a library file yet.
        ScopedMessageRecorder messages;
        library.LoadToolDatabase();
    }

    // Only type, name and radius vary. Station 7, the colour and the offset of 0.5 differ from
    // what the defaults carry, so a round trip has other values to preserve.
    static std::unique_ptr<CToolDatabase> Tool(int type, const std::string& name, float radius) {
        return std::make_unique<CToolDatabase>(type, 7, name, 0x0000FFu, radius, 2.0f, 3.0f, 0.5, 0.0f,
                                               0.75f, 1);
    }

    // Empty until a test adds to it. Only the test of new names needs it, since some of those
    // names are checked against materials.
    MaterialLibrary m_materials;
};

TEST_F(ToolLibraryTest, FirstStartBuildsTheDefaultsAndWritesThemEnciphered) {
    ToolLibrary library;
    ScopedMessageRecorder messages;
    library.LoadToolDatabase();

    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{kNotFound, kDefaultsLoaded}));
    ExpectDefaults(library);
    const auto tools = Tools(library);
    // 15 and 16 are the two custom tools. ExpectDefaults does not look at their elements and
    // outlines, so their numbers are checked here.
    EXPECT_EQ(tools[15]->GetGeoCount(), 2);
    EXPECT_EQ(tools[15]->GetPolygonCount(), 2);
    EXPECT_EQ(tools[16]->GetGeoCount(), 3);
    EXPECT_EQ(tools[16]->GetPolygonCount(), 3);

    EXPECT_EQ(Entries(), std::vector<std::string>{"ToolDatabase.d1t"});
    const std::vector<uint8_t> onDisk = Read("ToolDatabase.d1t");
    // Tool and class names stand as readable text in a plain archive; finding neither shows that
    // the file was enciphered.
    EXPECT_FALSE(Contains(onDisk, "ROUND R3.00"));
    EXPECT_FALSE(Contains(onDisk, "CToolDatabase"));
    CArchive expected;
    // The plain layout is a 32-bit count followed by the tools in list order.
    expected << int32_t{17};
    for (const CToolDatabase* tool : tools) expected.WriteObject(tool);
    std::vector<uint8_t> plain = Deciphered("ToolDatabase.d1t");
    // Must come before the resize, which would otherwise fill a file that is too short with zeros.
    ASSERT_GE(plain.size(), expected.GetBuffer().size());
    plain.resize(expected.GetBuffer().size());  // the cipher pads the last block with zeros
    EXPECT_EQ(plain, expected.GetBuffer());
}

TEST_F(ToolLibraryTest, RestartReadsEveryToolSilentlyAndLeavesNoPlainFile) {
    ToolLibrary first;
    LoadFirstStart(first);
    // An eighteenth tool, so a second library that fell back to the seventeen defaults could not
    // pass the comparison.
    first.AddTool(Tool(CToolDatabase::toolCluster3x3, "CLUSTER 3X3 0", 0.5f));

    ASSERT_TRUE(first.SaveToolDatabase());
    ToolLibrary second;
    second.LoadToolDatabase();

    EXPECT_EQ(LibraryBytes(second), LibraryBytes(first));
    EXPECT_EQ(second.GetToolCount(), 18);
    EXPECT_EQ(second.CountToolsOfType(CToolDatabase::toolCustom), 2);
    // A single entry rules out a plain working file left in the data folder by the save or the
    // load.
    EXPECT_EQ(Entries(), std::vector<std::string>{"ToolDatabase.d1t"});
}

TEST_F(ToolLibraryTest, ChangedLibraryRoundTripsThroughItsFile) {
    ToolLibrary library;
    LoadFirstStart(library);
    ToolLibrary::Position pos = library.GetToolHeadPosition();
    library.GetNextTool(pos);
    // The first call only steps over ROUND R3.00; this one returns the second tool, whose radius
    // goes from 5 to 4.5. The descending sort then puts the rounds last as 6, 4.5, 3.
    library.GetNextTool(pos)->SetRadius(4.5f);
    library.SortTools(CToolDatabase::toolRound, "Radius", false);
    auto custom = Tool(CToolDatabase::toolCustom, "plate", 1.0f);
    // The arc of radius 2 from 0 to 180 degrees runs from (2, 0) to (-2, 0), and the line below
    // leads back to (2, 0). The ends meet, so the two chain into the one outline expected after
    // the reload.
    custom->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                               2.0f, 0.0f, 180.0f, 1));
    custom->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoLine, -2.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f,
                                               0.0f, 0.0f, 0.0f, 1));
    custom->BuildPolygons();
    library.AddTool(std::move(custom));

    ASSERT_TRUE(library.SaveToolDatabase());
    ToolLibrary reloaded;
    reloaded.LoadToolDatabase();

    EXPECT_EQ(LibraryBytes(reloaded), LibraryBytes(library));
    // The plate was added after the sort, so it stands behind the rounds that the sort had moved
    // to the end.
    EXPECT_EQ(Names(reloaded).back(), "plate");
    EXPECT_EQ(Tools(reloaded).back()->GetPolygonCount(), 1);
}

// Each case is a name, the bytes of the file and the messages the record itself raises, which are
// none except for the unknown version. The list is made for the suite's instantiation, with no
// fixture object to draw on.
std::vector<DamagedCase> DamagedCases() {
    const CToolDatabase round(1, 5, "R", 0, 2.0f, 1.0f, 1.0f, 0.0, 0.0f, 0.75f, 1);
    const CMaterialDatabase steel("Steel", 0, 7.85f, 580.0f);
    // This list is valid in itself, so each case that reuses these tools differs in one respect:
    // no cipher, another key, or a count of 3 in front of two tools.
    const std::vector<uint8_t> twoTools = ListArchive(2, {&round, &round});
    FixtureBytes unknownVersion;
    unknownVersion.I32(1).NewClassTag("CToolDatabase").Str(
        MakeVersionTag("Velmora Database version 9", RecordKeyPhrase()));
    // A custom shape of ten half circles 20000 wide: sampled, millions of points.
    CToolDatabase beyondAnyTool;
    beyondAnyTool.SetToolType(CToolDatabase::toolCustom);
    auto outline = std::make_unique<CMyPolygon>();
    // Eleven points at x = 0, 20000 and so on up to 200000. The first ten carry 1, which makes a
    // half circle to the next point; the last carries 0 and starts no arc.
    for (int i = 0; i <= 10; ++i) outline->AddPoint(std::make_unique<CPointPoly>(20000.0f * i, 0.0f, i < 10 ? 1.0f : 0.0f));
    outline->SetClosed(1);
    beyondAnyTool.AddPolygon(std::move(outline));
    return {
        {"PlainArchive", twoTools, {}},
        {"EmptyFile", {}, {}},
        {"OtherKey", Enciphered(twoTools, "Another phrase that keys another kind of file entirely, 60+"), {}},
        {"CountBeyondTheTools", Enciphered(ListArchive(3, {&round, &round})), {}},
        {"MaterialInTheList", Enciphered(ListArchive(1, {&steel})), {}},
        {"NegativeCount", Enciphered(ListArchive(-1, {})), {}},
        {"UnknownVersionTag", Enciphered(unknownVersion.Get()), kUnknownVersion},
        {"OutlineBeyondAnyTool", Enciphered(ListArchive(1, {&beyondAnyTool})), {}},
    };
}

class DamagedToolLibrary : public ToolLibraryTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedToolLibrary, IsKeptAsideAndReplacedByTheDefaults) {
    const DamagedCase& c = GetParam();
    Write("ToolDatabase.d1t", c.bytes);

    ToolLibrary library;
    {
        ScopedMessageRecorder messages;
        library.LoadToolDatabase();
        // Order of the boxes: first what the record says, then the refusal of the file, then the
        // notice that the defaults are in use.
        std::vector<std::string> expected = c.recordMessages;
        expected.push_back(kFormat);
        expected.push_back(kDefaultsLoaded);
        EXPECT_EQ(messages.Texts(), expected);
    }
    ExpectDefaults(library);
    // The copy holds the refused bytes unchanged, so the contents outlive the new file written
    // under the library's name.
    EXPECT_EQ(Read("ToolDatabase.d1t.bad"), c.bytes);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"ToolDatabase.d1t", "ToolDatabase.d1t.bad"}));

    ToolLibrary restarted;
    restarted.LoadToolDatabase();  // the written defaults read without a message
    EXPECT_EQ(LibraryBytes(restarted), LibraryBytes(library));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedToolLibrary, ::testing::ValuesIn(DamagedCases()), CaseName);

TEST_F(ToolLibraryTest, DefaultsThatCannotBeWrittenAreReportedAsAFailure) {
    LoseDataFolder();
    ToolLibrary library;
    ScopedMessageRecorder messages;
    library.LoadToolDatabase();

    // The plain side cannot be written in the data folder that is gone: the
    // message names the library.
    const std::string reason = "The file cannot be written:\n" + (File("gone") / "ToolDatabase.d1t").string() +
                               "\nThe data folder does not exist.";
    // The notice that the defaults were loaded is absent, because it is given only once they are
    // also written. The tools themselves are there all the same, as the next check shows.
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{
                  kNotFound,
                  NotSavedBecause(reason, "The Tool Database Library cannot be encrypted!/nThe file is not found!")}));
    ExpectDefaults(library);
    // A recorder of its own, so the list holds just the message of this save. The reason is the
    // same as before and only the first half differs.
    ScopedMessageRecorder saveMessages;
    EXPECT_FALSE(library.SaveToolDatabase());
    EXPECT_EQ(saveMessages.Texts(), (std::vector<std::string>{NotSavedBecause(reason)}));
}

TEST_F(ToolLibraryTest, ExportThenImportRestoresTheLibraryAndRewritesItsFile) {
    ToolLibrary library;
    LoadFirstStart(library);
    library.AddTool(Tool(CToolDatabase::toolClusterVer4x1, "CLUSTER VER 4X1 0", 1.0f));
    // Taken while the cluster tool is still in the library, since the tools are deleted before the
    // import.
    const std::vector<uint8_t> exported = LibraryBytes(library);
    {
        ScopedMessageRecorder messages;
        EXPECT_TRUE(library.ExportToolDatabase(File("shop.d1t")));
        // 17 defaults and the added cluster make 18. The box gives the file name without its
        // folder.
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"The total number of the tool is 18\nThis will be saved into shop.d1t"});
    }
    // The export is enciphered like the library's own file, so the tool's name cannot be read in
    // it.
    EXPECT_FALSE(Contains(Read("shop.d1t"), "CLUSTER VER 4X1 0"));

    // Memory and library file are both brought to a single other tool. Without that, an import
    // that did nothing could pass the comparisons below.
    library.DeleteAllTools();
    library.AddTool(Tool(CToolDatabase::toolRound, "ONLY", 1.0f));
    ASSERT_TRUE(library.SaveToolDatabase());
    {
        ScopedMessageRecorder messages;
        EXPECT_TRUE(library.ImportToolDatabase(File("shop.d1t")));
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"The Current Tool Database has been replaced with: shop.d1t"});
    }
    EXPECT_EQ(LibraryBytes(library), exported);
    // Reading through a new library shows that the import rewrote the library file and did not
    // just change the list in memory.
    ToolLibrary restarted;
    restarted.LoadToolDatabase();
    EXPECT_EQ(LibraryBytes(restarted), exported);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"ToolDatabase.d1t", "shop.d1t"}));
}

// A failed import leaves the library in memory and in its file as they were.
TEST_F(ToolLibraryTest, FailedImportChangesNothing) {
    ToolLibrary library;
    LoadFirstStart(library);
    const std::vector<uint8_t> before = LibraryBytes(library);
    const std::vector<uint8_t> fileBefore = Read("ToolDatabase.d1t");
    FixtureBytes unknownVersion;
    unknownVersion.I32(1).NewClassTag("CToolDatabase").Str(
        MakeVersionTag("Velmora Database version 5", RecordKeyPhrase()));
    Write("newer.d1t", Enciphered(unknownVersion.Get()));
    // The count says two tools but only one follows. The file below has a matching count and a
    // valid tool, and is refused for not being enciphered.
    Write("short.d1t", Enciphered(ListArchive(2, {Tools(library)[0]})));
    Write("plain.d1t", ListArchive(1, {Tools(library)[0]}));

    struct Attempt {
        const char* file;
        std::vector<std::string> messages;
    };
    std::vector<std::string> newer = kUnknownVersion;
    newer.push_back(kImportFormat);
    const Attempt attempts[] = {
        {"missing.d1t",
         {"The Tool Database Library cannot be found!\nThe current tool database will not be replaced!."}},
        {"newer.d1t", newer},
        {"short.d1t", {kImportFormat}},
        {"plain.d1t", {kImportFormat}},
    };
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(attempt.file);
        ScopedMessageRecorder messages;
        // All attempts run on the same library, so each one is compared with the state before the
        // first.
        EXPECT_FALSE(library.ImportToolDatabase(File(attempt.file)));
        EXPECT_EQ(messages.Texts(), attempt.messages);
        EXPECT_EQ(LibraryBytes(library), before);
        EXPECT_EQ(Read("ToolDatabase.d1t"), fileBefore);
        // The working file of an import must be gone after a failure too. It is looked up by name
        // because the sample files lie in the same folder.
        EXPECT_FALSE(std::filesystem::exists(File("ToolDatabaseTemp.d1t")));
    }
}

TEST_F(ToolLibraryTest, ImportThatCannotBeSavedIsRefused) {
    ToolLibrary library;
    LoadFirstStart(library);
    {
        ScopedMessageRecorder exportMessages;
        ASSERT_TRUE(library.ExportToolDatabase(File("shop.d1t")));
    }
    library.DeleteAllTools();
    library.AddTool(Tool(CToolDatabase::toolRound, "ONLY", 1.0f));
    std::filesystem::remove(File("ToolDatabase.d1t"));
    // A folder now holds the library's name. The exported file can still be read, so the import
    // gets as far as saving before it fails.
    std::filesystem::create_directory(File("ToolDatabase.d1t"));  // no file replaces it

    ScopedMessageRecorder messages;
    EXPECT_FALSE(library.ImportToolDatabase(File("shop.d1t")));
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{NotSavedBecause("This is not a regular file and cannot be replaced:\n" +
                                                        File("ToolDatabase.d1t").string())}));
    // By then the new tools had been read, yet the list still holds the tool from before the
    // import, in step with the refusal reported.
    EXPECT_EQ(Names(library), std::vector<std::string>{"ONLY"});
    EXPECT_FALSE(std::filesystem::exists(File("ToolDatabaseTemp.d1t")));
}

TEST_F(ToolLibraryTest, ExportThatFailsSaysSoOnly) {
    ToolLibrary library;
    // Fills the list in memory without touching the disk, which is why the data folder is expected
    // to be empty at the end.
    library.BuildDefaultToolList();
    ScopedMessageRecorder messages;
    EXPECT_FALSE(library.ExportToolDatabase(File("no-such-folder") / "shop.d1t"));
    // Only the failure is told; the box with the number of tools belongs to an export that
    // succeeds.
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{NotSavedBecause("The file cannot be written:\n" +
                                                        (File("no-such-folder") / "shop.d1t").string() +
                                                        "\nIts folder does not exist.")}));
    EXPECT_TRUE(Entries().empty());
}

// The library is never written in a form that its start-up load refuses: a
// tool beyond the bounds of reading, or more large tools than one file
// holds, leaves the file as it was and is reported.
TEST_F(ToolLibraryTest, NoFileIsWrittenThatTheStartUpLoadWouldRefuse) {
    ToolLibrary library;
    LoadFirstStart(library);
    const std::vector<uint8_t> fileBefore = Read("ToolDatabase.d1t");

    auto beyond = CustomTool();
    beyond->SetToolName("BEYOND");
    beyond->AddPolygon(HalfCircles(8, 10000));  // twice the points of an outline
    library.AddTool(std::move(beyond));
    {
        ScopedMessageRecorder messages;
        EXPECT_FALSE(library.SaveToolDatabase());
        EXPECT_FALSE(library.ExportToolDatabase(File("shop.d1t")));
        // Save and export are held to the same limit and give the same reason, each with its own
        // path.
        EXPECT_EQ(messages.Texts(),
                  (std::vector<std::string>{
                      NotSavedBecause(CannotWriteMessage(File("ToolDatabase.d1t"), kToolsBeyondOneFile)),
                      NotSavedBecause(CannotWriteMessage(File("shop.d1t"), kToolsBeyondOneFile))}));
    }
    EXPECT_EQ(Read("ToolDatabase.d1t"), fileBefore);
    // The oversized tool has to go first, or each save in the loop below would be refused because
    // of it.
    library.RemoveTool(library.FindTool("BEYOND"));

    // Six tools at the bound of one tool fit one file; a seventh does not.
    for (int i = 0; i < 7; ++i) {
        library.AddTool(ToolAtTheBound(false, "LARGE " + std::to_string(i)));
        ScopedMessageRecorder messages;
        // The saves for i = 0 to 5 succeed and the one for i = 6 is refused. The library then
        // holds 24 tools, while the file keeps the 23 of the last good save.
        EXPECT_EQ(library.SaveToolDatabase(), i < 6) << i;
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{"ToolDatabase.d1t"}));
    ToolLibrary restarted;
    ScopedMessageRecorder messages;
    restarted.LoadToolDatabase();
    // No message means the start-up load accepted a file filled up to the limit that saving
    // allows.
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(restarted.GetToolCount(), 17 + 6);
}

// The import asks whether the library file can hold a shape once its
// outlines are chained from its elements, besides every tool it holds.
TEST_F(ToolLibraryTest, CanTakeChecksTheShapeAsBuiltAndTheWholeFile) {
    ToolLibrary library;
    library.BuildDefaultToolList();
    const auto canTake = [&library](CToolDatabase& tool) {
        bool fits = false;
        // The assignment is intended: it keeps the answer for the caller and also returns it to
        // BuildPolygons. Should the callback not be called, the result stays false.
        tool.BuildPolygons([&](const CToolDatabase& chained) { return fits = library.CanTake(chained); });
        return fits;
    };
    // Half circles over a square 10000 across, bulging out (the last side in
    // two; bulging in, they would cross at the middle): each arc and the
    // elements together are within their bounds, the outline chained from
    // them is not.
    const auto square = CustomTool();
    // The point at x = 1 splits the bottom side into chords of 4999 and 5001, so no two half
    // circles there share the square's middle.
    AddHalfCircleChain(*square, {{-5000, -5000}, {-5000, 5000}, {5000, 5000}, {5000, -5000}, {1, -5000}}, -1.0f);
    EXPECT_FALSE(canTake(*square));
    // The largest circle as two arcs: its elements and its outline each take
    // a quarter of what one tool may have.
    const auto circle = CustomTool();
    AddHalfCircleChain(*circle, {{-5000, 0}, {5000, 0}});
    EXPECT_TRUE(canTake(*circle));
    // A quarter for the elements and a quarter for the outline make the circle half a tool at the
    // bound. Beside five such tools it still fits; a sixth leaves less than that half free.
    for (int i = 0; i < 5; ++i) library.AddTool(ToolAtTheBound(false, "LARGE " + std::to_string(i)));
    EXPECT_TRUE(canTake(*circle));
    library.AddTool(ToolAtTheBound(false, "LARGE 5"));
    EXPECT_FALSE(canTake(*circle));
}

TEST_F(ToolLibraryTest, NewToolNamesAreTheFirstFreeOnes) {
    ToolLibrary library;
    library.BuildDefaultToolList();
    EXPECT_EQ(library.GetNewToolName(1, m_materials), "NEW ROUND 0");
    library.AddTool(Tool(1, "NEW ROUND 0", 1.0f));
    // This is a square that bears a round's name. It takes the number 1 all the same, so the next
    // free name is NEW ROUND 2.
    library.AddTool(Tool(2, "NEW ROUND 1", 1.0f));  // names of every shape count
    EXPECT_EQ(library.GetNewToolName(1, m_materials), "NEW ROUND 2");
    EXPECT_EQ(library.GetNewToolName(15, m_materials), "CLUSTER STG-HOR-2X3 0");
    EXPECT_EQ(library.GetNewToolName(19, m_materials), "CUSTOM TOOL SHAPE 0");

    // Outside the shape types the names come from the material list.
    library.AddTool(Tool(1, "MATERIAL TYPE 0", 1.0f));
    // A tool with this name does not block it here. Only after the material list holds it does the
    // number move on to 1.
    EXPECT_EQ(library.GetNewToolName(0, m_materials), "MATERIAL TYPE 0");
    m_materials.AddMaterial(std::make_unique<CMaterialDatabase>("MATERIAL TYPE 0", 0u, 1.0f, 1.0f));
    EXPECT_EQ(library.GetNewToolName(20, m_materials), "MATERIAL TYPE 1");
}

TEST_F(ToolLibraryTest, CountsToolsOfOneShape) {
    ToolLibrary library;
    library.BuildDefaultToolList();
    // The numbers follow from kDefaults: three rounds, three of type 4, two custom tools, and no
    // tool of type 10, for which the count is 0.
    EXPECT_EQ(library.CountToolsOfType(1), 3);
    EXPECT_EQ(library.CountToolsOfType(4), 3);
    EXPECT_EQ(library.CountToolsOfType(10), 0);
    EXPECT_EQ(library.CountToolsOfType(19), 2);
}

std::vector<float> RadiiOfTail(const ToolLibrary& library, size_t count) {
    const auto tools = Tools(library);
    std::vector<float> radii;
    // The count must not exceed the number of tools, as the unsigned subtraction would wrap
    // around.
    for (size_t i = tools.size() - count; i < tools.size(); ++i) radii.push_back(tools[i]->GetRadius());
    return radii;
}

TEST_F(ToolLibraryTest, SortingMovesTheShapeBehindTheOthersInKeyOrder) {
    struct Case {
        const char* key;
        bool ascending;
        std::vector<float> radii;
    };
    // The rounds start at the head as 3, 5, 6. Keys match in either letter case. NONE compares
    // nothing, yet the shape still moves to the end. All three widths are 1, so the Width case
    // shows that ties survive a descending sort.
    const Case cases[] = {
        {"Radius", false, {6, 5, 3}},
        {"radius", true, {3, 5, 6}},
        {"NONE", false, {3, 5, 6}},
        {"Width", false, {3, 5, 6}},  // equal values keep their order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ToolLibrary library;
        library.BuildDefaultToolList();
        library.SortTools(1, c.key, c.ascending);
        EXPECT_EQ(RadiiOfTail(library, 3), c.radii);
        std::vector<std::string> others = Names(library);
        // 17 tools less the 3 rounds leave 14, which must still be in the order of kDefaults from
        // its fourth row on.
        others.resize(14);
        std::vector<std::string> expected;
        for (size_t i = 3; i < kDefaults.size(); ++i) expected.push_back(kDefaults[i].name);
        EXPECT_EQ(others, expected);
    }
}

TEST_F(ToolLibraryTest, SortingComparesStationsAsNumbersAndPutsTwoToolsInOrder) {
    ToolLibrary library;
    for (int station : {100, 9, 25}) {
        auto square = Tool(2, "S" + std::to_string(station), 1.0f);
        // Replaces the 7 that Tool gives. Compared as text, these stations would come out as 100,
        // 25, 9.
        square->SetStation(station);
        library.AddTool(std::move(square));
    }
    library.AddTool(Tool(1, "R5", 5.0f));
    library.AddTool(Tool(1, "R3", 3.0f));

    // The squares came first and now stand behind the rounds, while the rounds keep their unsorted
    // order R5, R3.
    library.SortTools(2, "TOOLSTATION", true);
    EXPECT_EQ(Names(library), (std::vector<std::string>{"R5", "R3", "S9", "S25", "S100"}));
    // Two tools are the shortest list with something to swap. They stand as R5, R3 before this
    // sort and as R3, R5 before the next, so both directions have to exchange them.
    library.SortTools(1, "Radius", true);
    EXPECT_EQ(Names(library), (std::vector<std::string>{"S9", "S25", "S100", "R3", "R5"}));
    library.SortTools(1, "Radius", false);
    EXPECT_EQ(Names(library), (std::vector<std::string>{"S9", "S25", "S100", "R5", "R3"}));
}

TEST_F(ToolLibraryTest, SortingByTheLargestDiameter) {
    ToolLibrary library;
    // Added ahead of the defaults and expected at the very end, so building the defaults has to
    // keep the tools already in the list.
    library.AddTool(Tool(19, "NO OUTLINE", 1.0f));
    library.BuildDefaultToolList();  // "CUSTOM 01" reaches radius 2, "CUSTOM 02" radius 3
    // The largest diameters are worked out for all tools before the sort that uses them as its
    // key.
    for (auto pos = library.GetToolHeadPosition(); pos;) library.GetNextTool(pos)->ComputeDiameterMax();
    // Both default customs have 3 in their radius field, so sorting by that would leave CUSTOM 01
    // first. By diameter it is 6 before 4, with the tool that has no outline last.
    library.SortTools(19, "DiameterMax", false);
    const std::vector<std::string> names = Names(library);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"CUSTOM 02", "CUSTOM 01", "NO OUTLINE"}));
}

}  // namespace
