/*
 * Checks the file container that CBlowFish writes and reads: a 32-byte key signature followed by
 * cipher blocks of eight bytes. The tests write a plain file into the fixture's temporary folder,
 * encipher it, then look at the raw bytes or decipher them again and compare. The cipher must be
 * keyed before any file call, because key, mode and padding decide both the signature and the
 * blocks. Listing the folder at the end of many tests shows that neither success nor refusal
 * leaves an extra file behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "BuildSettings.h"
#include "HexBytes.h"
#include "platform/core/CrtRandom.h"
#include "platform/core/DataFolder.h"
#include "platform/core/ReplacingFile.h"
#include "records/BlowFish.h"
#include "records/SHA.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The phrase has 61 characters, five more than the 56 bytes a Blowfish key can hold, so the tests
// that use it also show that a longer key is accepted.
const std::string kKey = "Sefton moor key phrase for the container tests, 56 chars+tail";

class EncipheredFile : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (m_folder.Path() / name).string(); }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const { m_folder.Write(name, bytes); }
    std::vector<uint8_t> Read(const std::string& name) const { return m_folder.Read(name); }
    std::vector<std::string> FolderEntries() const { return m_folder.Entries(); }

    // Keying the same cipher again replaces its earlier settings, which the signature tests rely
    // on. The length is passed beside the pointer, so a zero byte inside the key does not shorten
    // what Initialize is given.
    static void Key(CBlowFish& cipher, const std::string& key, int mode = IMethod::kModeECB,
                    int padding = IMethod::kPadZero) {
        cipher.Initialize(reinterpret_cast<const uint8_t*>(key.data()), static_cast<int>(key.size()),
                          {}, mode, padding);
    }

    TempFolder m_folder;
};

std::vector<uint8_t> RandomBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(crt::rand());
    return bytes;
}

std::string Sha256(const std::string& text) {
    CSHA sha;
    sha.AddData(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
    uint8_t digest[32];
    sha.FinalDigest(digest);
    return ToHex(digest, sizeof digest);
}

}  // namespace

TEST_F(EncipheredFile, LayoutIsTheKeySignatureThenTheCipherBlocks) {
    // Key FF x 8 in ECB: E(00..00) = F21E9A77B71C49BC, E(FF..FF) = 51866FD5B85ECB8A.
    CBlowFish cipher;
    const std::string key(8, '\xFF');
    Key(cipher, key);
    // These 17 bytes are a block of zeros, a block of FF and one more zero. Zero padding fills the
    // last block to eight zeros, so the third cipher block must equal the first.
    Write("plain", FromHex("0000000000000000FFFFFFFFFFFFFFFF00"));
    cipher.EncryptFile(PathOf("plain"), PathOf("cipher"));

    // The hashed text is the signature word, the key repeated up to 56 bytes (here seven times 8),
    // then one digit for the mode and one for the padding. ECB with zero padding gives "00".
    const std::string signatureText = build_settings::kContainerSignatureWord + std::string(56, '\xFF') + "00";
    const std::vector<uint8_t> bytes = Read("cipher");
    ASSERT_EQ(bytes.size(), 32u + 24u);
    EXPECT_EQ(ToHex(bytes.data(), 32), Sha256(signatureText));
    EXPECT_EQ(ToHex(bytes.data() + 32, 24), "F21E9A77B71C49BC51866FD5B85ECB8AF21E9A77B71C49BC");

    uint8_t signature[32];
    Key(cipher, key, IMethod::kModeCFB, IMethod::kPadCount);
    cipher.ComputeKeySignature(signature);
    // The first 64 characters are the word and the 56 key bytes, which holds as long as the word
    // has 8 characters. CFB with count padding then gives the digits "22".
    EXPECT_EQ(ToHex(signature, 32), Sha256(signatureText.substr(0, 64) + "22"));
}

TEST_F(EncipheredFile, AZeroByteInTheKeyEndsTheSignatureText) {
    CBlowFish cipher;
    uint8_t ecb[32], cfb[32];
    // The explicit length keeps all five bytes; without it the string would end at the zero.
    Key(cipher, std::string("ab\0cd", 5));
    cipher.ComputeKeySignature(ecb);
    Key(cipher, std::string("ab\0cd", 5), IMethod::kModeCFB, IMethod::kPadBlank);
    cipher.ComputeKeySignature(cfb);
    EXPECT_EQ(ToHex(ecb, 32), Sha256(build_settings::kContainerSignatureWord + std::string("ab")));
    // The text stops after "ab", before the mode and padding digits are reached, so two ciphers
    // that differ in both still have the same signature.
    EXPECT_EQ(ToHex(cfb, 32), ToHex(ecb, 32));
}

TEST_F(EncipheredFile, RoundTripGivesBackThePlainBytesAndThePadding) {
    crt::srand(3);
    // The second value is the byte expected as padding. For kPadCount it is only a placeholder,
    // since the byte there depends on the size and is worked out below.
    const std::pair<int, uint8_t> paddings[] = {
        {IMethod::kPadZero, 0}, {IMethod::kPadBlank, 0x20}, {IMethod::kPadCount, 0}};
    for (int mode : {IMethod::kModeECB, IMethod::kModeCBC, IMethod::kModeCFB}) {
        for (const auto& [padding, padByte] : paddings) {
            CBlowFish cipher;
            Key(cipher, kKey, mode, padding);
            // 5000 bytes make 13 full chunks through both halves of the double buffer.
            for (size_t size : {0u, 1u, 7u, 8u, 9u, 100u, 384u, 385u, 5000u}) {
                const std::vector<uint8_t> plain = RandomBytes(size);
                Write("plain", plain);
                cipher.EncryptFile(PathOf("plain"), PathOf("cipher"));
                // Sizes round up to the next multiple of eight: 9 becomes 16, while 8 stays 8 and
                // gets no extra padding block. An empty file gives a container of the signature
                // alone.
                const size_t padded = (size + 7) / 8 * 8;
                EXPECT_EQ(Read("cipher").size(), 32 + padded) << size;

                // Deciphering does not remove the padding, so the result has the padded length and
                // a caller must know the true size. The same cipher object serves both directions
                // and all sizes without being keyed again, so nothing of one file may carry over
                // into the next.
                cipher.DecryptFile(PathOf("cipher"), PathOf("back"));
                std::vector<uint8_t> expected = plain;
                // With count padding the filling byte is the number of bytes added: 9 bytes are
                // followed by seven bytes of value 7. When the size is already a multiple of
                // eight, resize adds nothing and the value has no effect.
                const uint8_t value = padding == IMethod::kPadCount
                                          ? static_cast<uint8_t>(padded - size) : padByte;
                expected.resize(padded, value);
                EXPECT_EQ(Read("back"), expected) << "mode " << mode << " padding " << padding
                                                  << " size " << size;
            }
        }
    }
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"back", "cipher", "plain"}));
}

TEST_F(EncipheredFile, ChainsStartAgainAtEveryChunkOfTheFile) {
    std::vector<uint8_t> plain(800, 0x11);
    // The second term makes the second 384-byte chunk differ from the first: the byte at 8 is 8,
    // the one at 392 is 9. Without it the chunks would repeat and equal cipher blocks would say
    // less about the chain.
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i % 384 + i / 384 % 2);
    // Blocks at 0 and 384 equal; blocks 8 and 392 differ.
    std::memset(plain.data(), 0x5A, 8);
    std::memset(plain.data() + 384, 0x5A, 8);
    Write("plain", plain);
    for (int mode : {IMethod::kModeECB, IMethod::kModeCBC, IMethod::kModeCFB}) {
        CBlowFish cipher;
        Key(cipher, kKey, mode);
        cipher.EncryptFile(PathOf("plain"), PathOf("cipher"));
        const std::vector<uint8_t> bytes = Read("cipher");
        // Offset 416 is the 32-byte signature plus 384, the first block of the second chunk. If
        // the CBC or CFB chain ran on across chunks, this block would depend on the cipher block
        // before it and would not match the first. Readers and writers must therefore use the same
        // chunk length.
        EXPECT_EQ(0, std::memcmp(bytes.data() + 32, bytes.data() + 416, 8)) << mode;
    }
    // In ECB equal 8-byte plain blocks always give equal cipher blocks.
    std::vector<uint8_t> repeated(24, 0x33);
    Write("plain", repeated);
    CBlowFish cipher;
    Key(cipher, kKey);
    cipher.EncryptFile(PathOf("plain"), PathOf("cipher"));
    const std::vector<uint8_t> bytes = Read("cipher");
    // Offsets 32 and 48 are the first and third of three equal blocks.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 32, bytes.data() + 48, 8));
}

TEST_F(EncipheredFile, AFileOfOtherSettingsOrADamagedHeaderIsRefused) {
    Write("plain", RandomBytes(100));
    CBlowFish writer;
    Key(writer, kKey);
    writer.EncryptFile(PathOf("plain"), PathOf("cipher"));
    Write("old", {1, 2, 3});
    const std::string refused = "ZaveDaviv ERROR: File " + PathOf("cipher") + " cannot be Correctly Decrypted!";

    // The numbers are the mode and padding values that Key passes on. The first entry changes the
    // key and the others change one setting each, so each part of the signature is shown to matter
    // by itself.
    struct Reader {
        std::string key;
        int mode;
        int padding;
    } readers[] = {{"another key", 0, 0}, {kKey, 1, 0}, {kKey, 2, 0}, {kKey, 0, 1}, {kKey, 0, 2}};
    for (const Reader& r : readers) {
        CBlowFish reader;
        Key(reader, r.key, r.mode, r.padding);
        EXPECT_EQ(ErrorOf([&] { reader.DecryptFile(PathOf("cipher"), PathOf("old")); }), refused);
        // The target existed before the call and keeps its bytes, so a refusal must come before
        // the target is replaced.
        EXPECT_EQ(Read("old"), (std::vector<uint8_t>{1, 2, 3}));
    }

    const std::vector<uint8_t> good = Read("cipher");
    std::vector<std::vector<uint8_t>> damaged;
    // One bit is flipped in the first, a middle and the last byte of the header, so a comparison
    // that covered only part of the 32 bytes would fail here.
    for (size_t at : {0u, 17u, 31u}) {
        damaged.push_back(good);
        damaged.back()[at] ^= 0x01;
    }
    damaged.emplace_back(good.begin(), good.begin() + 31);  // cut inside the header
    damaged.emplace_back();                                  // empty file
    for (const std::vector<uint8_t>& bytes : damaged) {
        Write("cipher", bytes);
        // The writer still has the right key and settings, which leaves the damaged header as the
        // only reason to refuse.
        EXPECT_EQ(ErrorOf([&] { writer.DecryptFile(PathOf("cipher"), PathOf("back")); }), refused);
        EXPECT_FALSE(fs::exists(PathOf("back")));
    }
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"cipher", "old", "plain"}));
}

TEST_F(EncipheredFile, CipherTextThatIsNoMultipleOfEightIsRefused) {
    Write("plain", RandomBytes(1000));
    CBlowFish cipher;
    Key(cipher, kKey);
    cipher.EncryptFile(PathOf("plain"), PathOf("cipher"));
    std::vector<uint8_t> bytes = Read("cipher");
    for (size_t cut : {1u, 5u, 7u}) {
        // Each cut is taken from the whole container, not from the file shortened before. The
        // header stays intact, so the signature matches and it is the length of the cipher text,
        // 999 bytes for a cut of 1, that is refused.
        Write("cipher", std::vector<uint8_t>(bytes.begin(), bytes.end() - static_cast<long>(cut)));
        EXPECT_EQ(ErrorOf([&] { cipher.DecryptFile(PathOf("cipher"), PathOf("back")); }),
                  "Illegal Block Size!");
        // The first two chunks of 384 bytes are still whole. Even if they are deciphered before
        // the ragged end is noticed, no target may appear.
        EXPECT_FALSE(fs::exists(PathOf("back")));
    }
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"cipher", "plain"}));
}

TEST_F(EncipheredFile, NamesAndFilesThatCannotBeUsedAreRefused) {
    CBlowFish cipher;
    Key(cipher, kKey);
    Write("plain", {1, 2, 3});
    // Opening the target for writing could destroy the input, so equal names are refused and the
    // plain bytes must survive.
    EXPECT_EQ(ErrorOf([&] { cipher.EncryptFile(PathOf("plain"), PathOf("plain")); }),
              "ZaveDaviv ERROR: The same File for Input and Output " + PathOf("plain") + "!");
    EXPECT_EQ(Read("plain"), (std::vector<uint8_t>{1, 2, 3}));
    // The file does not exist, yet the error is about the equal names: that check comes before the
    // attempt to open the input.
    EXPECT_EQ(ErrorOf([&] { cipher.DecryptFile(PathOf("none"), PathOf("none")); }),
              "ZaveDaviv ERROR: The same File for Input and Output " + PathOf("none") + "!");

    EXPECT_EQ(ErrorOf([&] { cipher.EncryptFile(PathOf("none"), PathOf("cipher")); }),
              "ZaveDaviv ERROR: Cannot open File " + PathOf("none") + "!");
    EXPECT_EQ(ErrorOf([&] { cipher.DecryptFile(PathOf("none"), PathOf("back")); }),
              "ZaveDaviv ERROR: Cannot open File " + PathOf("none") + "!");
    const std::string noFolder = PathOf("missing/cipher");
    // The recorder starts here so that it collects the messages of the next call alone. The
    // exception carries the short text, while the reason, a folder that does not exist, is given
    // in the recorded message.
    ScopedMessageRecorder messages;
    EXPECT_EQ(ErrorOf([&] { cipher.EncryptFile(PathOf("plain"), noFolder); }),
              "ZaveDaviv ERROR: Cannot open File " + noFolder + "!");
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"The file cannot be written:\n" + noFolder + "\nIts folder does not exist."});
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"plain"}));
}

// An enciphered file is replaced as the user's own: through a link the real
// file is written, its permissions stay, and a read-only file is refused,
// with a message that says so, and left as it was.
TEST_F(EncipheredFile, EncipheredTargetsKeepTheirLinksAndPermissions) {
    const struct {
        const char* name;
        fs::perms mode;
        bool link;
        bool written;
    } cases[] = {
        {"group may read", fs::perms(0640), false, true},
        {"behind a link", fs::perms(0600), true, true},
        {"read-only", fs::perms(0444), false, false},
        {"read-only behind a link", fs::perms(0440), true, false},
    };
    Write("plain", RandomBytes(100));
    CBlowFish cipher;
    Key(cipher, kKey);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("cipher", {9, 9, 9});
        fs::permissions(PathOf("cipher"), c.mode);
        const std::string path = c.link ? PathOf("link") : PathOf("cipher");
        // The link's target is a relative name, which is resolved in the folder of the link, so it
        // points to the cipher file beside it.
        if (c.link) fs::create_symlink("cipher", path);
        ScopedMessageRecorder messages;
        {
            // Root may write a file whatever its permission bits say, so the read-only cases
            // depend on ordinary rights. The inner block confines them to the call under test,
            // apart from the setup and clean-up around it.
            const ScopedOrdinaryFileRights ordinaryUser;
            if (c.written)
                EXPECT_NO_THROW(cipher.EncryptFile(PathOf("plain"), path));
            else
                EXPECT_EQ(ErrorOf([&] { cipher.EncryptFile(PathOf("plain"), path); }),
                          "ZaveDaviv ERROR: Cannot open File " + path + "!");
        }
        // The exception names the path that was passed in, which may be the link, but the recorded
        // message names the real file behind it.
        EXPECT_EQ(messages.Texts(), c.written ? std::vector<std::string>{}
                                              : std::vector<std::string>{"The file cannot be written:\n" +
                                                                         PathOf("cipher") + "\nIt is read-only."});
        EXPECT_EQ(fs::status(PathOf("cipher")).permissions(), c.mode);
        // Had the link itself been replaced by a new file, the path would no longer be a symbolic
        // link.
        EXPECT_EQ(fs::is_symlink(path), c.link);
        if (c.written) {
            cipher.DecryptFile(PathOf("cipher"), PathOf("back"));
            std::vector<uint8_t> back = Read("back");
            // The 100 bytes were padded to 104, so the four padding bytes are cut off before
            // comparing.
            back.resize(100);
            EXPECT_EQ(back, Read("plain"));
            fs::remove(PathOf("back"));
        } else {
            // This has to follow the check of the permissions above, because it changes them.
            fs::permissions(PathOf("cipher"), fs::perms(0600));
            EXPECT_EQ(Read("cipher"), (std::vector<uint8_t>{9, 9, 9}));
        }
        fs::remove(PathOf("cipher"));
        // Removing a symbolic link does not follow it, so this works although its target is
        // already gone.
        if (c.link) fs::remove(path);
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"plain"}));
    }
}

// Names as long as the system allows are written both ways, new and over an
// older file.
TEST_F(EncipheredFile, NamesOfTheLongestLengthAreWritten) {
    const std::string cipherName = LongestName('c', ".vlx");
    const std::string plainName = LongestName('p', ".vlx");
    Write("plain", RandomBytes(100));
    Write(cipherName, {9, 9, 9});
    CBlowFish cipher;
    Key(cipher, kKey);
    // In the first round the cipher file is already there and the plain one is new; in the second
    // both are replaced. A helper file named after the target with something added would pass the
    // system's length limit and fail here.
    for (int round = 0; round < 2; ++round) {
        EXPECT_NO_THROW(cipher.EncryptFile(PathOf("plain"), PathOf(cipherName)));
        EXPECT_NO_THROW(cipher.DecryptFile(PathOf(cipherName), PathOf(plainName)));
        std::vector<uint8_t> back = Read(plainName);
        back.resize(100);
        EXPECT_EQ(back, Read("plain"));
    }
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{cipherName, "plain", plainName}));
}

TEST_F(EncipheredFile, DecipheredPlainFilesAreOwnerOnly) {
    Write("plain", RandomBytes(50));
    CBlowFish cipher;
    Key(cipher, kKey);
    cipher.EncryptFile(PathOf("plain"), PathOf("cipher"));
    cipher.DecryptFile(PathOf("cipher"), PathOf("back"));
    struct stat info {};
    // The test stops here on failure, because the mode read below would otherwise be the zero that
    // info started with.
    ASSERT_EQ(stat(PathOf("back").c_str(), &info), 0);
    // The mask leaves the nine permission bits and drops the file type, which st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(EncipheredFile, AFailedWriteIsReportedAndKeepsTheOldTarget) {
    Write("plain", RandomBytes(5000));
    Write("cipher", {9, 9, 9});
    CBlowFish cipher;
    Key(cipher, kKey);
    // A file size limit makes writes fail as on a full disk.
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises a signal that ends the process by default. With the signal ignored,
    // the write fails with an error that the program can report.
    IgnoreFileSizeLimitSignal();  // as the program's start-up does
    rlimit limited = saved;
    // The container needs 32 + 5000 bytes, so the limit is met partway through writing. Only the
    // soft limit is lowered; an ordinary process could not raise a lowered hard limit again.
    limited.rlim_cur = 2000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    ScopedMessageRecorder messages;
    const std::string error = ErrorOf([&] { cipher.EncryptFile(PathOf("plain"), PathOf("cipher")); });
    // The limit covers the whole process, so it is restored before the checks, which may write
    // output of their own. ErrorOf returns the error as text, so this line is reached when
    // EncryptFile throws.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(error, "ZaveDaviv ERROR: Cannot write File " + PathOf("cipher") + "!");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The file cannot be written:\n" + PathOf("cipher") +
                                                         "\nIt would pass the file size limit."});
    EXPECT_EQ(Read("cipher"), (std::vector<uint8_t>{9, 9, 9}));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"cipher", "plain"}));
}
