/*
 * Checks the material library against its file MaterialDatabase.d1t: first start, changes saved
 * and reloaded, damaged files, and export and import. Loading at the start always ends with a
 * usable list, falling back to five default materials, and tells the user why through messages
 * whose text and order are compared. Import is stricter, as a failure must leave both the list and
 * its file alone. A second MaterialLibrary object plays the restarted program, so it sees only
 * what reached the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "ListArchives.h"
#include "StoreTestSupport.h"
#include "datafiles/MaterialLibrary.h"
#include "platform/core/Archive.h"
#include "records/ToolDatabase.h"
#include "records/VersionTag.h"
#include "tests/records/FixtureBytes.h"

namespace {

// Loading and importing word the same two problems differently: a load goes on to the defaults, an
// import keeps the current list.
const std::string kNotFound =
    "The Material Database Library cannot be found!\nThe default Material Database Library will be loaded.";
const std::string kFormat =
    "The Material database format is incorrect!\nThe default Material database will be loaded.";
const std::string kDefaultsLoaded = "The Default Material Database has been loaded.";
const std::string kImportFormat =
    "The Material database format is incorrect!\nThe current Material database will not be replaced!.";

// GetNextMaterial returns the material at the position and moves the position on, which is null
// after the last one. The pointers are borrowed from the library and must not be used once its
// materials are deleted.
std::vector<const CMaterialDatabase*> Materials(const MaterialLibrary& library) {
    std::vector<const CMaterialDatabase*> materials;
    for (auto pos = library.GetMaterialHeadPosition(); pos;) materials.push_back(library.GetNextMaterial(pos));
    return materials;
}

// All materials go into one archive without a leading count, so the result is not the content of
// the library file. Compare it only with another result of this function.
std::vector<uint8_t> LibraryBytes(const MaterialLibrary& library) {
    CArchive ar;
    for (const CMaterialDatabase* material : Materials(library)) ar.WriteObject(material);
    return ar.TakeBuffer();
}

// The expected values are written out here and not taken from the library, so that a changed
// default is noticed.
void ExpectDefaults(const MaterialLibrary& library) {
    struct Row {
        std::string name;
        float density, tensile;
        uint32_t color;  // 0x00BBGGRR
    };
    // The colours have blue in the high byte and red in the low one: copper, 0x00339B, is red
    // 0x9B, green 0x33 and blue 0.
    const Row rows[] = {
        {"Mild Steel", 7.85f, 580.0f, 0x191919},
        {"Stainless Steel 304/316", 8.01f, 625.0f, 0xCCCCCC},
        {"Aluminium 5005", 2.68f, 200.0f, 0xCD9999},
        {"Copper", 8.92f, 250.0f, 0x00339B},
        {"Brass", 8.75f, 310.0f, 0x336699},
    };
    const auto materials = Materials(library);
    // Stops before the loop indexes past a shorter list. In a helper function this returns only
    // from the helper, and the calling test goes on.
    ASSERT_EQ(materials.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(materials[i]->GetName(), rows[i].name);
        EXPECT_EQ(materials[i]->GetDensity(), rows[i].density);
        EXPECT_EQ(materials[i]->GetTensile(), rows[i].tensile);
        EXPECT_EQ(materials[i]->GetColor(), rows[i].color);
    }
}

class MaterialLibraryTest : public StoreTest {
protected:
    // Brings the library and its file to the five defaults. The messages of that first start are
    // caught here, so a recorder made later in a test holds only those of the step it checks.
    void LoadFirstStart(MaterialLibrary& library) const {
        ScopedMessageRecorder messages;
        library.LoadMaterialDatabase();
    }
};

TEST_F(MaterialLibraryTest, FirstStartWritesTheFiveDefaults) {
    MaterialLibrary library;
    ScopedMessageRecorder messages;
    library.LoadMaterialDatabase();

    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{kNotFound, kDefaultsLoaded}));
    ExpectDefaults(library);
    // The count, then the first material with its class tag, written by hand.
    FixtureBytes head;
    // The head covers the whole first material and ends with the first two bytes of the second,
    // where the class is not named again.
    head.I32(5)
        .NewClassTag("CMaterialDatabase")
        .Str(MakeVersionTag("Velmora Material Database version 1", RecordKeyPhrase()))
        .Str("Mild Steel")
        .U32(0x191919)
        .F32(7.85f)
        .F32(580.0f)
        .U16(0x8001);  // the second material refers to the class by its index
    const std::vector<uint8_t> file = Read("MaterialDatabase.d1t");
    // Without this check a shorter file would make begin() + size run past its end in the next
    // line.
    ASSERT_GE(file.size(), head.Get().size());
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + head.Get().size()), head.Get());

    MaterialLibrary restarted;
    restarted.LoadMaterialDatabase();  // no message
    EXPECT_EQ(LibraryBytes(restarted), LibraryBytes(library));
}

TEST_F(MaterialLibraryTest, ChangedListRoundTripsThroughItsFile) {
    MaterialLibrary library;
    LoadFirstStart(library);
    EXPECT_EQ(library.GetNewMaterialName(), "NEW MATERIAL 0");
    library.AddMaterial(std::make_unique<CMaterialDatabase>(library.GetNewMaterialName(), 0x123456u, 1.5f, 90.0f));
    // The number in the proposed name moves on once "NEW MATERIAL 0" is in the list; asking for a
    // name does not reserve it.
    EXPECT_EQ(library.GetNewMaterialName(), "NEW MATERIAL 1");
    MaterialLibrary::Position head = library.GetMaterialHeadPosition();
    // The returned pointer leads to the library's own material, so the density changes in the list
    // itself and goes out with the next save.
    library.GetNextMaterial(head)->SetDensity(7.9f);
    ASSERT_TRUE(library.SaveMaterialDatabase());

    MaterialLibrary reloaded;
    reloaded.LoadMaterialDatabase();
    EXPECT_EQ(LibraryBytes(reloaded), LibraryBytes(library));
    // The five defaults and the added one.
    EXPECT_EQ(reloaded.GetMaterialCount(), 6);
    EXPECT_EQ(Materials(reloaded)[0]->GetDensity(), 7.9f);
}

// These files are wrong in different ways: no bytes at all, a count of two before a single
// material, an object of another class, a null object, and a version tag other than the one
// written here.
std::vector<DamagedCase> DamagedCases() {
    const CMaterialDatabase steel("Steel", 0, 7.85f, 580.0f);
    // A valid record, but a tool; the reader has to check the class of each object and not only
    // that it can be read.
    const CToolDatabase round(1, 5, "R", 0, 2.0f, 1.0f, 1.0f, 0.0, 0.0f, 0.75f, 1);
    FixtureBytes unknownVersion;
    unknownVersion.I32(1).NewClassTag("CMaterialDatabase").Str(
        MakeVersionTag("Velmora Material Database version 2", RecordKeyPhrase()));
    return {
        {"EmptyFile", {}, {}},
        {"CountBeyondTheMaterials", ListArchive(2, {&steel}), {}},
        {"ToolInTheList", ListArchive(1, {&round}), {}},
        {"NullEntry", ListArchive(1, {nullptr}), {}},
        {"UnknownVersionTag",
         unknownVersion.Get(),
         {"Invalid Material Database file version !",
          "Please remove *** MaterialDatabase.dat *** file from the application folder"}},
    };
}

class DamagedMaterialLibrary : public MaterialLibraryTest,
                               public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedMaterialLibrary, IsKeptAsideAndReplacedByTheDefaults) {
    const DamagedCase& c = GetParam();
    Write("MaterialDatabase.d1t", c.bytes);
    MaterialLibrary library;
    {
        ScopedMessageRecorder messages;
        library.LoadMaterialDatabase();
        // Messages come in the order of the steps: the record's own, then the verdict on the file,
        // then the news that the defaults are loaded.
        std::vector<std::string> expected = c.recordMessages;
        expected.push_back(kFormat);
        expected.push_back(kDefaultsLoaded);
        EXPECT_EQ(messages.Texts(), expected);
    }
    ExpectDefaults(library);
    // The damaged bytes are kept in full beside the new file.
    EXPECT_EQ(Read("MaterialDatabase.d1t.bad"), c.bytes);

    // Loading again shows that the defaults were written to the file and not only set in memory.
    MaterialLibrary restarted;
    restarted.LoadMaterialDatabase();
    EXPECT_EQ(LibraryBytes(restarted), LibraryBytes(library));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedMaterialLibrary, ::testing::ValuesIn(DamagedCases()), CaseName);

TEST_F(MaterialLibraryTest, DamagedFileThatCannotBeKeptAsideIsNotOverwritten) {
    // A count of seven with no materials after it, so the load must find the file damaged.
    Write("MaterialDatabase.d1t", {7, 0, 0, 0});
    // A folder with something in it takes the .bad name, and a rename cannot replace such a
    // folder.
    std::filesystem::create_directory(File("MaterialDatabase.d1t.bad"));
    Write("MaterialDatabase.d1t.bad/inside", {1});
    MaterialLibrary library;
    ScopedMessageRecorder messages;
    library.LoadMaterialDatabase();

    // The second message is only counted, not compared. The point of the test is below: the
    // defaults serve this run, while the damaged file keeps its bytes because no copy of it could
    // be put aside.
    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_EQ(messages.Texts()[0], kFormat);
    ExpectDefaults(library);
    EXPECT_EQ(Read("MaterialDatabase.d1t"), (std::vector<uint8_t>{7, 0, 0, 0}));
}

TEST_F(MaterialLibraryTest, DefaultsThatCannotBeWrittenAreReportedAsAFailure) {
    LoseDataFolder();
    MaterialLibrary library;
    ScopedMessageRecorder messages;
    library.LoadMaterialDatabase();

    ASSERT_EQ(messages.Texts().size(), 2u);
    EXPECT_EQ(messages.Texts()[0], kNotFound);
    // This takes the place of the message that the defaults have been loaded, which must not
    // appear when they could not be written.
    EXPECT_EQ(messages.Texts()[1], "The file cannot be written:\n" + (File("gone") / "MaterialDatabase.d1t").string() +
                                       "\nIts folder does not exist.");
    ExpectDefaults(library);
}

TEST_F(MaterialLibraryTest, ExportThenImportRestoresTheListAndRewritesItsFile) {
    MaterialLibrary library;
    LoadFirstStart(library);
    {
        ScopedMessageRecorder messages;
        EXPECT_TRUE(library.ExportMaterialDatabase(File("metals.d1t")));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{
                                        "The total number of the Material is 5\nThis will be saved into metals.d1t"});
    }
    const std::vector<uint8_t> exported = LibraryBytes(library);

    // The list and its file are both reduced to one other material first. The restart at the end
    // can then find the five materials only if the import also rewrote the library's own file.
    library.DeleteAllMaterials();
    library.AddMaterial(std::make_unique<CMaterialDatabase>("Zinc", 0u, 7.1f, 100.0f));
    ASSERT_TRUE(library.SaveMaterialDatabase());
    {
        ScopedMessageRecorder messages;
        EXPECT_TRUE(library.ImportMaterialDatabase(File("metals.d1t")));
        // The message gives just the file name, without its folder.
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"The Current Material Database has been replaced with: metals.d1t"});
    }
    EXPECT_EQ(LibraryBytes(library), exported);
    MaterialLibrary restarted;
    restarted.LoadMaterialDatabase();
    EXPECT_EQ(LibraryBytes(restarted), exported);
}

TEST_F(MaterialLibraryTest, FailedImportChangesNothing) {
    MaterialLibrary library;
    LoadFirstStart(library);
    const std::vector<uint8_t> before = LibraryBytes(library);
    const std::vector<uint8_t> fileBefore = Read("MaterialDatabase.d1t");
    // A count of three and nothing more: the file opens but cannot be read as a list.
    Write("short.d1t", {3, 0, 0, 0});

    const std::pair<const char*, std::string> attempts[] = {
        {"missing.d1t",
         "The Material Database Library cannot be found!\nThe current Material database will not be replaced!."},
        {"short.d1t", kImportFormat},
    };
    for (const auto& [file, message] : attempts) {
        SCOPED_TRACE(file);
        ScopedMessageRecorder messages;
        EXPECT_FALSE(library.ImportMaterialDatabase(File(file)));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{message});
        EXPECT_EQ(LibraryBytes(library), before);
        // The library's file must not be rewritten either, not even with the same list it already
        // held.
        EXPECT_EQ(Read("MaterialDatabase.d1t"), fileBefore);
    }
    // Unlike the library's own file at the start, a file chosen for import is not renamed when it
    // turns out to be damaged.
    EXPECT_FALSE(std::filesystem::exists(File("short.d1t.bad")));
}

// A failed export says why in one message, and only once.
TEST_F(MaterialLibraryTest, ExportThatFailsSaysSo) {
    MaterialLibrary library;
    // The defaults are built in memory, without a load, so there are no start-up messages to
    // catch.
    library.BuildDefaultMaterialList();
    const std::filesystem::path pipe = File("pipe.d1t");
    // A named pipe exists and has a path like a file, but holds no content that could be replaced.
    // Opening one for writing would normally wait for a reader, so the export has to recognise it
    // beforehand.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    const struct {
        std::filesystem::path target;
        std::string message;
    } cases[] = {
        {File("no-such-folder") / "metals.d1t",
         "The file cannot be written:\n" + (File("no-such-folder") / "metals.d1t").string() +
             "\nIts folder does not exist."},
        {pipe, "This is not a regular file and cannot be replaced:\n" + pipe.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        ScopedMessageRecorder messages;
        EXPECT_FALSE(library.ExportMaterialDatabase(c.target));
        // The whole list is compared, so the message with the number of materials, which a
        // successful export shows, must not appear here.
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message});
    }
}

}  // namespace
