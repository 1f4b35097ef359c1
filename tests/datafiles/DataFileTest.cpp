/*
 * Checks the layer under the data files: lists read from bytes, the owner-only temporary file, the
 * file cipher, what a save preserves of the file it replaces, and the setting aside of damaged
 * files. The tests work on small files in the folder of the StoreTest fixture. An operation that
 * must fail is checked by its result and, where a file was at stake, by that file's bytes
 * afterwards. The test of kept attributes needs the super-user, as it changes owners and saves as
 * other users in child processes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "StoreTestSupport.h"
#include "datafiles/DataFile.h"
#include "datafiles/DefaultTemplate.h"
#include "datafiles/FileCipher.h"
#include "datafiles/MaterialLibrary.h"
#include "datafiles/Preferences.h"
#include "datafiles/TemporaryFile.h"
#include "datafiles/ToolLibrary.h"

namespace fs = std::filesystem;

namespace {

// 66 characters long, so a phrase cut after 56 of them and given another tail differs as text but
// not in the part that keys the cipher.
const std::string kPhrase = "A pass phrase for the tests of the enciphering step, over 56 chars";

class DataFileTest : public StoreTest {};

// A record whose reading runs out of memory.
class CHungryRecord : public CObject {
    VELMORA_DECLARE_SERIAL(CHungryRecord)
public:
    void Serialize(CArchive& ar) override {
        // Storing writes nothing and succeeds, so the test can make a well-formed list; only
        // reading it back throws.
        if (ar.IsLoading()) throw std::bad_alloc();
    }
};
VELMORA_IMPLEMENT_SERIAL(CHungryRecord, 1)

TEST_F(DataFileTest, ListThatRunsOutOfMemoryFailsLikeADamagedOne) {
    // The class is registered before the list is read, so that the failure under test is the one
    // thrown in Serialize and not an unknown class.
    ClassRegistry::Register(&CHungryRecord::classInfo);
    OwnedList<CHungryRecord> list;
    list.AddTail(std::make_unique<CHungryRecord>());
    std::vector<uint8_t> bytes = data_file::ListBytes(list);
    OwnedList<CHungryRecord> read;
    // ReadList has to turn the exception into false; a bad_alloc that left it would end the test
    // as a failure.
    EXPECT_FALSE(data_file::ReadList(std::move(bytes), read));
}

TEST_F(DataFileTest, TemporaryFileIsOwnerOnlyAndGoesWithItsObject) {
    // Held in an optional so that reset() below can destroy the object at a chosen moment, while
    // the test goes on to look at the folder.
    std::optional<TemporaryFile> temporary(std::in_place, File("Plain.d1t"));
    ASSERT_TRUE(temporary->Write({1, 2, 3}, File("job.vlx")));
    struct stat info {};
    ASSERT_EQ(stat(File("Plain.d1t").c_str(), &info), 0);
    // The mask leaves out the file-type bits that st_mode also holds. 0600 is read and write for
    // the owner and nothing for the group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(temporary->Read(bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));

    temporary.reset();
    // The folder must be quite empty, so neither the temporary file nor a file at the job.vlx path
    // passed to Write may be there.
    EXPECT_TRUE(Entries().empty());
}

TEST_F(DataFileTest, CipherRoundTripsAndRefusesAnotherKeyOrAMissingSource) {
    const std::vector<uint8_t> plain = {'s', 'e', 'c', 'r', 'e', 't', ' ', 't', 'e', 'x', 't'};
    Write("plain", plain);
    FileCipher cipher(kPhrase);
    ASSERT_TRUE(cipher.Encipher(File("plain"), File("cipher")));
    // A cipher that merely copied its input would still pass the round trip below, so the
    // enciphered bytes are searched for a word of the plain text.
    EXPECT_FALSE(Contains(Read("cipher"), "secret"));

    ASSERT_TRUE(cipher.Decipher(File("cipher"), File("back")));
    std::vector<uint8_t> back = Read("back");
    ASSERT_EQ(back.size(), 16u);  // padded with zeros to whole blocks
    // Decipher does not give back the original length: 11 bytes went in and 16 came out, so the
    // five bytes of padding are cut off before comparing.
    back.resize(plain.size());
    EXPECT_EQ(back, plain);

    // Only the first 56 characters key the cipher.
    FileCipher sameKey(kPhrase.substr(0, 56) + " and a different tail");
    // The two phrases share their first 56 characters and differ only after them, so this key must
    // open the file.
    EXPECT_TRUE(sameKey.Decipher(File("cipher"), File("again")));

    // An existing target, which the three failing calls below must leave as it is: a wrong key,
    // then a missing source in each direction.
    Write("kept", {9, 9});
    FileCipher otherKey("Another pass phrase that must not open the files of the first one");
    EXPECT_FALSE(otherKey.Decipher(File("cipher"), File("kept")));
    EXPECT_EQ(Read("kept"), (std::vector<uint8_t>{9, 9}));
    EXPECT_FALSE(cipher.Encipher(File("missing"), File("kept")));
    EXPECT_FALSE(cipher.Decipher(File("missing"), File("kept")));
    EXPECT_EQ(Read("kept"), (std::vector<uint8_t>{9, 9}));
}

// A data file keeps what it was besides its bytes, as a file of the user's
// does: its owner, group and mode (never looser), its access list and other
// attributes, and its other names. A new one gets the data-file mode. The
// super-user saves here, and an ordinary user in a child process, a member
// of the group of another user's file.
TEST_F(DataFileTest, DataFilesKeepWhatTheyWereBesidesTheirBytes) {
    const std::map<std::string, std::string> listed = {
        {"system.posix_acl_access", AccessList({{1, 6}, {2, 6, kListed.uid}, {4, 6}, {0x10, 6}, {0x20, 0}})},
        {"user.note", "kept"}};
    // Each save starts from a new object inside the child process. The two libraries are filled
    // with their defaults first, while the preferences and the template are saved as constructed.
    const struct {
        const char* file;
        std::function<bool()> save;
    } stores[] = {
        {"InitGUI.d1t", [] { return Preferences().SaveInitGUI(); }},
        {"MaterialDatabase.d1t",
         [] {
             MaterialLibrary materials;
             materials.BuildDefaultMaterialList();
             return materials.SaveMaterialDatabase();
         }},
        {"InitTemplate.d1t", [] { return DefaultTemplate().SaveInitTemplate(); }},
        {"ToolDatabase.d1t",
         [] {
             ToolLibrary tools;
             tools.BuildDefaultToolList();
             return tools.SaveToolDatabase();
         }},
    };
    const struct {
        const char* name;
        std::optional<TestUser> saver;  // the super-user when none
        uid_t owner;
        mode_t mode;  // before the access list, which sets the group's bits
        std::map<std::string, std::string> attributes;
        bool secondName;
    } files[] = {
        {"the super-user's file", std::nullopt, 0, 0640, {{"user.note", "kept"}}, false},
        {"the super-user's file with an access list and a second name", std::nullopt, 0, 0640, listed, true},
        {"another user's file in the saver's group, with an access list", kSaver, kOwner.uid, 0660, listed, false},
    };
    // umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const auto& store : stores) {
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(store.file) + ", " + f.name);
            const uid_t saver = f.saver ? f.saver->uid : 0;
            // The folder goes to the saver, because creating and replacing files takes write
            // permission on the folder, which an ordinary user would otherwise lack.
            ASSERT_EQ(::chown(m_folder.Path().c_str(), saver, saver), 0);
            const fs::path file = File(store.file);
            const fs::path second = f.secondName ? File("second.d1t") : fs::path();
            ASSERT_NO_FATAL_FAILURE(PlantFile(file, {1, 2, 3}, f.owner, kSharedGroup, f.mode, second));
            for (const auto& [name, value] : f.attributes)
                ASSERT_EQ(::setxattr(file.c_str(), name.c_str(), value.data(), value.size(), 0), 0) << name;
            // Read back only after the attributes are set, since an access list changes the
            // group's bits and f.mode may no longer be the mode to keep.
            const mode_t mode = StatOf(file).st_mode & 07777;

            int ended = -1;
            // The save runs in a child so that this process stays the super-user for the next
            // round. The child answers "saved" only if the save succeeded without any message.
            const std::string saved = InChildProcess(
                [&] {
                    ScopedMessageRecorder messages;
                    return std::string(store.save() && messages.Texts().empty() ? "saved" : "refused");
                },
                ended, f.saver);
            EXPECT_EQ(saved, "saved");
            ExpectFileKept(file, f.owner, kSharedGroup, mode, second);
            EXPECT_EQ(Attributes(file), f.attributes);
            // Shows that the save did replace the planted bytes; otherwise a save that wrote
            // nothing would pass the checks above.
            EXPECT_NE(Read(store.file), (std::vector<uint8_t>{1, 2, 3}));

            // Both names go, so that the next save has to create the file instead of replacing
            // one.
            fs::remove(file);
            if (!second.empty()) fs::remove(second);
            EXPECT_EQ(InChildProcess([&] { return std::string(store.save() ? "saved" : "refused"); }, ended, f.saver),
                      "saved");
            // With a umask of 022, for example, a new data file gets 0644.
            EXPECT_EQ(StatOf(file).st_mode & 07777, 0666 & ~mask);
            // A new file belongs to whoever saved it, even where the planted one had another
            // owner.
            EXPECT_EQ(StatOf(file).st_uid, saver);
            fs::remove(file);
        }
    }
}

TEST_F(DataFileTest, DamagedFileIsKeptAsideReplacingAnOlderOne) {
    Write("List.d1t", {1});
    Write("List.d1t.bad", {2});
    EXPECT_TRUE(data_file::SetAside(File("List.d1t")));
    EXPECT_EQ(Entries(), std::vector<std::string>{"List.d1t.bad"});
    // The content tells which file survived: 1 comes from the damaged file, 2 would be the older
    // one.
    EXPECT_EQ(Read("List.d1t.bad"), std::vector<uint8_t>{1});
}

TEST_F(DataFileTest, FileThatCannotBeKeptAsideIsReportedAndLeftInPlace) {
    Write("List.d1t", {1});
    fs::create_directory(File("List.d1t.bad"));
    Write("List.d1t.bad/inside", {3});  // a folder with contents cannot be replaced by a rename
    ScopedMessageRecorder messages;
    EXPECT_FALSE(data_file::SetAside(File("List.d1t")));
    ASSERT_EQ(messages.Texts().size(), 1u);
    // A failed rename must not cost the user the file, damaged or not.
    EXPECT_EQ(Read("List.d1t"), std::vector<uint8_t>{1});
}

}  // namespace
