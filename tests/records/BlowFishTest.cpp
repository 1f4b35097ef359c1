/*
 * Holds CBlowFish to published Blowfish answers and to the rules its callers depend on. Key sets
 * up a cipher and Crypt sends whole blocks through it, while FromHex and ToHex turn the tables'
 * texts into bytes and back. The known answers come first, for single blocks, key lengths and
 * chaining modes. The later tests cover what a cipher object keeps between calls, the order of its
 * argument checks, and its padding and byte order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "records/BlowFish.h"
#include "records/BlowFishTables.h"
#include "support/TestSupport.h"

namespace {

// Output is as long as the input, as nothing is padded here. The input must hold at least one
// block and only whole blocks of 8 bytes, or the cipher throws.
std::vector<uint8_t> Crypt(CBlowFish& cipher, bool encrypt, const std::vector<uint8_t>& input) {
    std::vector<uint8_t> output(input.size());
    if (encrypt)
        cipher.Encrypt(input.data(), output.data(), static_cast<unsigned int>(input.size()));
    else
        cipher.Decrypt(input.data(), output.data(), static_cast<unsigned int>(input.size()));
    return output;
}

// Takes the mode before the chain block, while Initialize wants the chain block first. The
// defaults give plain ECB with a zero chain block.
void Key(CBlowFish& cipher, const std::vector<uint8_t>& key, int mode = IMethod::kModeECB,
         SBlock iv = {}, int padding = IMethod::kPadZero) {
    cipher.Initialize(key.data(), static_cast<int>(key.size()), iv, mode, padding);
}

// Compared whole with the thrown text, so its spelling must stay exactly as the cipher has it.
const std::string kNotInitialized = "ZaveDaviv ERROR: Encryption/Decryption Object not Initialized!";

// One row in hex, 8 bytes each. The cipher column is compared as text with what ToHex returns, so
// it must be in upper case and without blanks.
struct KnownAnswer {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Eric Young's Blowfish ECB table (8-byte keys).
const KnownAnswer kEcbTable[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

}  // namespace

// The 18 P words come first in the hexadecimal fraction of pi and the four S boxes of 256 words
// follow. Checking both ends of each table catches a lost or shifted word, though not a wrong
// digit in the middle.
TEST(BlowFish, InitialTablesAreTheDigitsOfPi) {
    EXPECT_EQ(kBlowFishInitialP[0], 0x243F6A88u);
    EXPECT_EQ(kBlowFishInitialP[1], 0x85A308D3u);
    EXPECT_EQ(kBlowFishInitialP[17], 0x8979FB1Bu);
    EXPECT_EQ(kBlowFishInitialS[0][0], 0xD1310BA6u);
    EXPECT_EQ(kBlowFishInitialS[3][255], 0x3AC372E6u);
}

TEST(BlowFish, EcbMatchesThePublishedTable) {
    for (const KnownAnswer& row : kEcbTable) {
        CBlowFish cipher;
        Key(cipher, FromHex(row.key));
        const std::vector<uint8_t> encrypted = Crypt(cipher, true, FromHex(row.plain));
        EXPECT_EQ(ToHex(encrypted.data(), 8), row.cipher) << "key " << row.key;
        EXPECT_EQ(Crypt(cipher, false, encrypted), FromHex(row.plain)) << "key " << row.key;
    }
}

// Standard Blowfish repeats the key over the 72 bytes of the P words, while this cipher works from
// a 56-byte key. Both see the same bytes only where the length divides 56. With 3 bytes, position
// 56 would take key byte 56 % 3 = 2 in the standard, but byte 0 when the 56 bytes start again, so
// such lengths don't belong in this table.
TEST(BlowFish, KeysWhoseLengthDividesFiftySixMatchThePublishedKeyLengthTable) {
    // Eric Young's key-length table: the first n bytes of one key, one plain block.
    const std::vector<uint8_t> key = FromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const std::vector<uint8_t> plain = FromHex("FEDCBA9876543210");
    const std::pair<int, const char*> table[] = {
        {1, "F9AD597C49DB005E"}, {2, "E91D21C1D961A6D6"}, {4, "BE1E639408640F05"},
        {7, "8BB77032F960629D"}, {8, "E87A244E2CC85E82"}, {14, "1F85031C19E11968"}};
    for (const auto& [length, expected] : table) {
        CBlowFish cipher;
        cipher.Initialize(key.data(), length, {}, IMethod::kModeECB, IMethod::kPadZero);
        EXPECT_EQ(ToHex(Crypt(cipher, true, plain).data(), 8), expected) << length;
    }
}

TEST(BlowFish, ChainingModesMatchAnswersBuiltFromThePublishedTable) {
    // With the all-zero key, E(0) = 4EF997456198DD78 and E(FF..FF) = 014933E0CDAFF6E4.
    const std::vector<uint8_t> zeroKey(8, 0);
    // Each answer follows from those two blocks. CBC, first case: block one is E(0) =
    // 4EF997456198DD78; B10668BA9E672287 XOR that is FF..FF, which encrypts to 014933E0CDAFF6E4.
    // CFB encrypts the previous cipher block and XORs the plain block onto it: 4EF997456198DD78
    // XOR E(0) is 0, so the second block of zeros becomes E(0) again. The ECB case has a chain
    // block that must have no effect.
    struct ModeCase {
        int mode;
        SBlock iv;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {IMethod::kModeCBC, {}, "0000000000000000B10668BA9E672287",
         "4EF997456198DD78014933E0CDAFF6E4"},
        {IMethod::kModeCBC, {0xFFFFFFFF, 0xFFFFFFFF}, "FFFFFFFFFFFFFFFF",
         "4EF997456198DD78"},
        {IMethod::kModeCFB, {}, "4EF997456198DD780000000000000000",
         "00000000000000004EF997456198DD78"},
        {IMethod::kModeCFB, {}, "B10668BA9E6722870000000000000000",
         "FFFFFFFFFFFFFFFF014933E0CDAFF6E4"},
        {IMethod::kModeECB, {0x12345678, 0x9ABCDEF0}, "0000000000000000FFFFFFFFFFFFFFFF",
         "4EF997456198DD78014933E0CDAFF6E4"},
    };
    for (const ModeCase& c : cases) {
        CBlowFish cipher;
        Key(cipher, zeroKey, c.mode, c.iv);
        const std::vector<uint8_t> encrypted = Crypt(cipher, true, FromHex(c.plain));
        EXPECT_EQ(ToHex(encrypted.data(), encrypted.size()), c.cipher) << c.plain;
        // Decrypts with the object that has just encrypted, which works in the chaining modes only
        // because each call starts from the initial block.
        EXPECT_EQ(Crypt(cipher, false, encrypted), FromHex(c.plain)) << c.plain;
    }
}

TEST(BlowFish, EveryCallChainsFromTheInitialBlockAgain) {
    CBlowFish cipher;
    Key(cipher, FromHex("0123456789ABCDEF"), IMethod::kModeCBC, {1, 2});
    const std::vector<uint8_t> plain = FromHex("00112233445566778899AABBCCDDEEFF");
    const std::vector<uint8_t> whole = Crypt(cipher, true, plain);
    // Encrypting the first block alone must give the start of the whole result. Had the chain run
    // on from the call before, this block and the repeated run below would both differ.
    const std::vector<uint8_t> first = Crypt(cipher, true, std::vector<uint8_t>(plain.begin(), plain.begin() + 8));
    const std::vector<uint8_t> again = Crypt(cipher, true, plain);
    EXPECT_EQ(again, whole);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), whole.begin()));
    // As each call starts afresh anyway, resetting the chain leaves the result as it was.
    cipher.ResetChain();
    EXPECT_EQ(Crypt(cipher, true, plain), whole);
}

TEST(BlowFish, ShortKeysRepeatAndLongKeysAreCutToFiftySixBytes) {
    const std::vector<uint8_t> plain = FromHex("0123456789ABCDEFFEDCBA9876543210");
    auto encrypt = [&](const std::vector<uint8_t>& key, uint8_t* signature) {
        CBlowFish cipher;
        Key(cipher, key);
        cipher.ComputeKeySignature(signature);
        return Crypt(cipher, true, plain);
    };
    uint8_t a[32], b[32];
    std::vector<uint8_t> repeated;
    // 28 times 2 bytes is 56, the full key length, so the two-byte key and this one must give
    // equal tables.
    for (int i = 0; i < 28; ++i) repeated.insert(repeated.end(), {0x5A, 0xC3});
    EXPECT_EQ(encrypt({0x5A, 0xC3}, a), encrypt(repeated, b));
    // Both arrays start uninitialised and are compared over 32 bytes, so the signature has to fill
    // them completely.
    EXPECT_EQ(0, std::memcmp(a, b, 32));

    std::vector<uint8_t> longKey(80);
    for (size_t i = 0; i < longKey.size(); ++i) longKey[i] = static_cast<uint8_t>(i + 1);
    const std::vector<uint8_t> first56(longKey.begin(), longKey.begin() + 56);
    EXPECT_EQ(encrypt(longKey, a), encrypt(first56, b));
    EXPECT_EQ(0, std::memcmp(a, b, 32));
    // Index 55 is the last byte that counts. Changing it must change the cipher text, which shows
    // that the cut is not made too early.
    longKey[55] ^= 1;
    EXPECT_NE(encrypt(longKey, a), encrypt(first56, b));
}

TEST(BlowFish, ReKeyingReplacesTheTablesOrKeepsThemForTheSameKey) {
    const std::vector<uint8_t> plain = FromHex("0000000000000000");
    CBlowFish cipher;
    Key(cipher, FromHex("FFFFFFFFFFFFFFFF"));
    EXPECT_EQ(ToHex(Crypt(cipher, true, plain).data(), 8), "F21E9A77B71C49BC");
    // The answer below is the one in the ECB table for this key, so nothing of the first key may
    // remain in the tables.
    Key(cipher, FromHex("0123456789ABCDEF"));
    EXPECT_EQ(ToHex(Crypt(cipher, true, plain).data(), 8), "245946885754369A");
    // Same key, other mode and chain block: the new settings apply.
    Key(cipher, FromHex("0123456789ABCDEF"), IMethod::kModeCFB, {0, 0});
    // CFB with a zero chain block turns a zero plain block into E(0), the very answer ECB gave
    // above. This line therefore shows that the tables are still right, and GetMode shows that the
    // new mode was taken.
    EXPECT_EQ(ToHex(Crypt(cipher, true, plain).data(), 8), "245946885754369A");
    EXPECT_EQ(cipher.GetMode(), IMethod::kModeCFB);
}

TEST(BlowFish, InitializeChecksItsArgumentsInOrderAndAFailureChangesNothing) {
    const uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CBlowFish cipher;
    // Each call but the last two has several wrong arguments, so the message tells which check
    // comes first: key pointer, key length, mode, padding.
    EXPECT_EQ(ErrorOf([&] { cipher.Initialize(nullptr, 0, {}, 5, 5); }),
              "ZaveDaviv ERROR: No Key DataSpecified!");
    EXPECT_EQ(ErrorOf([&] { cipher.Initialize(key, 0, {}, 5, 5); }),
              "ZaveDaviv ERROR: Key Data Length should be > 0!");
    EXPECT_EQ(ErrorOf([&] { cipher.Initialize(key, 8, {}, 3, 5); }),
              "ZaveDaviv ERROR: Illegal Operation Mode!");
    EXPECT_EQ(ErrorOf([&] { cipher.Initialize(key, 8, {}, -1, 0); }),
              "ZaveDaviv ERROR: Illegal Operation Mode!");
    EXPECT_EQ(ErrorOf([&] { cipher.Initialize(key, 8, {}, 2, 3); }),
              "ZaveDaviv ERROR: Illegal Padding Mode!");
    // After five failed calls the object still counts as not initialised.
    EXPECT_EQ(ErrorOf([&] { cipher.ResetChain(); }), kNotInitialized);

    cipher.Initialize(key, 8, {7, 7}, IMethod::kModeCBC, IMethod::kPadCount);
    const std::vector<uint8_t> plain(16, 0x42);
    const std::vector<uint8_t> before = Crypt(cipher, true, plain);
    const uint8_t otherKey[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    // Only the padding is wrong, and it is checked last. Had the key or the mode been stored
    // before that check, the comparisons below would show it.
    EXPECT_THROW(cipher.Initialize(otherKey, 8, {}, IMethod::kModeECB, 7), std::runtime_error);
    EXPECT_EQ(cipher.GetMode(), IMethod::kModeCBC);
    EXPECT_EQ(cipher.GetPadding(), IMethod::kPadCount);
    EXPECT_EQ(Crypt(cipher, true, plain), before);
}

TEST(BlowFish, OperationsRefuseAnUninitialisedObjectAndIllegalBlockSizes) {
    CBlowFish cipher;
    uint8_t buffer[32] = {};
    // The arguments are acceptable or never looked at: even the file operations report the missing
    // initialisation rather than a problem with "a" or "b".
    const std::vector<std::function<void()>> operations = {
        [&] { cipher.Encrypt(buffer, buffer, 8); },
        [&] { cipher.Decrypt(buffer, buffer, 8); },
        [&] { cipher.EncryptFile("a", "b"); },
        [&] { cipher.DecryptFile("a", "b"); },
        [&] { cipher.ResetChain(); },
        [&] { cipher.ComputeKeySignature(buffer); },
        [&] { cipher.Pad(buffer, 3); },
        [&] { cipher.XorBlock(buffer, buffer); },
        [&] { cipher.SetMode(0); },
        [&] { cipher.SetPadding(0); },
        [&] { cipher.GetKeyLength(); },
        [&] { cipher.GetBlockSize(); },
        [&] { cipher.GetMode(); },
        [&] { cipher.GetPadding(); },
    };
    for (const auto& operation : operations) EXPECT_EQ(ErrorOf(operation), kNotInitialized);

    Key(cipher, {1});
    // An empty input is refused just like one that is no multiple of 8.
    for (unsigned int length : {0u, 4u, 12u}) {
        EXPECT_EQ(ErrorOf([&] { cipher.Encrypt(buffer, buffer, length); }), "Illegal Block Size!");
        EXPECT_EQ(ErrorOf([&] { cipher.Decrypt(buffer, buffer, length); }), "Illegal Block Size!");
    }
}

TEST(BlowFish, PadAppendsZerosBlanksOrTheCount) {
    const std::pair<int, uint8_t> paddings[] = {
        {IMethod::kPadZero, 0x00}, {IMethod::kPadBlank, 0x20}, {IMethod::kPadCount, 0x03}};
    for (const auto& [padding, value] : paddings) {
        CBlowFish cipher;
        Key(cipher, {1, 2, 3}, IMethod::kModeECB, {}, padding);
        uint8_t buffer[16];
        // 0xEE marks the bytes Pad must leave alone: the data before the padding and whatever
        // follows the block.
        std::memset(buffer, 0xEE, sizeof buffer);
        // Pad returns the padded length. From 5 bytes to 8 it adds 3, so the count padding writes
        // 0x03 into each added byte.
        EXPECT_EQ(cipher.Pad(buffer, 5), 8u);
        EXPECT_EQ(buffer[4], 0xEE);
        EXPECT_EQ(buffer[5], value);
        EXPECT_EQ(buffer[7], value);
        EXPECT_EQ(buffer[8], 0xEE);
        // A length that already fills its blocks gets no padding, not even with kPadCount, so the
        // last byte of such data is no count.
        EXPECT_EQ(cipher.Pad(buffer, 8), 8u);
        EXPECT_EQ(buffer[8], 0xEE);
        // Length 9 is filled up to 16, so the caller's buffer needs room for the rounded length.
        EXPECT_EQ(cipher.Pad(buffer, 9), 16u);
    }
}

TEST(BlowFish, SettersGettersAndHelpers) {
    CBlowFish cipher;
    Key(cipher, {1});
    // The length after filling up is reported, not the single byte that was given.
    EXPECT_EQ(cipher.GetKeyLength(), 56);
    EXPECT_EQ(cipher.GetBlockSize(), 8);
    cipher.SetMode(IMethod::kModeCFB);
    cipher.SetPadding(IMethod::kPadBlank);
    EXPECT_EQ(cipher.GetMode(), IMethod::kModeCFB);
    EXPECT_EQ(cipher.GetPadding(), IMethod::kPadBlank);
    EXPECT_EQ(ErrorOf([&] { cipher.SetMode(3); }), "ZaveDaviv ERROR: Illegal Operation Mode!");
    EXPECT_EQ(ErrorOf([&] { cipher.SetPadding(-1); }), "ZaveDaviv ERROR: Illegal Padding Mode!");
    // The refused calls above leave the earlier setting in place.
    EXPECT_EQ(cipher.GetMode(), IMethod::kModeCFB);

    // Nine bytes, one more than a block: the last must stay AA. In the others 0F XOR FF gives F0
    // and 0F XOR 00 gives 0F.
    std::vector<uint8_t> buffer = FromHex("0F0F0F0F0F0F0F0FAA");
    const std::vector<uint8_t> data = FromHex("FF00FF00FF00FF00FF");
    cipher.XorBlock(buffer.data(), data.data());
    EXPECT_EQ(ToHex(buffer.data(), buffer.size()), "F00FF00FF00FF00FAA");

    EXPECT_EQ(ErrorOf([] { IMethod::ThrowNotEncrypted("tools.dat"); }),
              "ZaveDaviv ERROR: Not an ZaveDaviv Encrypted File tools.dat!");
    // Words are read and written with the highest byte first, whatever the machine's own order;
    // the published answers depend on it.
    uint32_t word = 0;
    const uint8_t bytes[4] = {0x12, 0x34, 0x56, 0x78};
    IMethod::BytesToWord(bytes, word);
    EXPECT_EQ(word, 0x12345678u);
    uint8_t back[4];
    IMethod::WordToBytes(0xA1B2C3D4, back);
    EXPECT_EQ(ToHex(back, 4), "A1B2C3D4");
    const SBlock block = SBlock::FromBytes(FromHex("0102030405060708").data());
    EXPECT_EQ(block.m_uLeft, 0x01020304u);
    EXPECT_EQ(block.m_uRight, 0x05060708u);
}
