#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <optional>
#include <sys/stat.h>

#include "StoreTestSupport.h"
#include "datafiles/DataFile.h"
#include "datafiles/FileCipher.h"
#include "datafiles/TemporaryFile.h"

namespace fs = std::filesystem;

namespace {

const std::string kPhrase = "A pass phrase for the tests of the enciphering step, over 56 chars";

class DataFileTest : public StoreTest {};

// A record whose reading runs out of memory.
class CHungryRecord : public CObject {
    VELMORA_DECLARE_SERIAL(CHungryRecord)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsLoading()) throw std::bad_alloc();
    }
};
VELMORA_IMPLEMENT_SERIAL(CHungryRecord, 1)

TEST_F(DataFileTest, ListThatRunsOutOfMemoryFailsLikeADamagedOne) {
    ClassRegistry::Register(&CHungryRecord::classInfo);
    OwnedList<CHungryRecord> list;
    list.AddTail(std::make_unique<CHungryRecord>());
    std::vector<uint8_t> bytes = data_file::ListBytes(list);
    OwnedList<CHungryRecord> read;
    EXPECT_FALSE(data_file::ReadList(std::move(bytes), read));
}

TEST_F(DataFileTest, TemporaryFileIsOwnerOnlyAndGoesWithItsObject) {
    std::optional<TemporaryFile> temporary(std::in_place, File("Plain.d1t"));
    ASSERT_TRUE(temporary->Write({1, 2, 3}));
    struct stat info {};
    ASSERT_EQ(stat(File("Plain.d1t").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(temporary->Read(bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));

    temporary.reset();
    EXPECT_TRUE(Entries().empty());
}

TEST_F(DataFileTest, CipherRoundTripsAndRefusesAnotherKeyOrAMissingSource) {
    const std::vector<uint8_t> plain = {'s', 'e', 'c', 'r', 'e', 't', ' ', 't', 'e', 'x', 't'};
    Write("plain", plain);
    FileCipher cipher(kPhrase);
    ASSERT_TRUE(cipher.Encipher(File("plain"), File("cipher")));
    EXPECT_FALSE(Contains(Read("cipher"), "secret"));

    ASSERT_TRUE(cipher.Decipher(File("cipher"), File("back")));
    std::vector<uint8_t> back = Read("back");
    ASSERT_EQ(back.size(), 16u);  // padded with zeros to whole blocks
    back.resize(plain.size());
    EXPECT_EQ(back, plain);

    // Only the first 56 characters key the cipher.
    FileCipher sameKey(kPhrase.substr(0, 56) + " and a different tail");
    EXPECT_TRUE(sameKey.Decipher(File("cipher"), File("again")));

    Write("kept", {9, 9});
    FileCipher otherKey("Another pass phrase that must not open the files of the first one");
    EXPECT_FALSE(otherKey.Decipher(File("cipher"), File("kept")));
    EXPECT_EQ(Read("kept"), (std::vector<uint8_t>{9, 9}));
    EXPECT_FALSE(cipher.Encipher(File("missing"), File("kept")));
    EXPECT_FALSE(cipher.Decipher(File("missing"), File("kept")));
    EXPECT_EQ(Read("kept"), (std::vector<uint8_t>{9, 9}));
}

TEST_F(DataFileTest, DamagedFileIsKeptAsideReplacingAnOlderOne) {
    Write("List.d1t", {1});
    Write("List.d1t.bad", {2});
    EXPECT_TRUE(data_file::SetAside(File("List.d1t")));
    EXPECT_EQ(Entries(), std::vector<std::string>{"List.d1t.bad"});
    EXPECT_EQ(Read("List.d1t.bad"), std::vector<uint8_t>{1});
}

TEST_F(DataFileTest, FileThatCannotBeKeptAsideIsReportedAndLeftInPlace) {
    Write("List.d1t", {1});
    fs::create_directory(File("List.d1t.bad"));
    Write("List.d1t.bad/inside", {3});  // a folder with contents cannot be replaced by a rename
    ScopedMessageRecorder messages;
    EXPECT_FALSE(data_file::SetAside(File("List.d1t")));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(Read("List.d1t"), std::vector<uint8_t>{1});
}

}  // namespace
