/*
 * Enciphers and deciphers memory blocks and whole files with Blowfish. Initialize must come first:
 * it stores the mode, padding and initial block and builds the key tables that the block routines
 * read. EncryptFile writes a key signature and then the chunks that Encrypt produces; DecryptFile
 * compares that signature before it hands chunks to Decrypt. Both file methods write to a
 * ReplacingFile and commit it at the end, so an exception on the way leaves the result
 * uncommitted.
 */
#include "BlowFish.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "BlowFishTables.h"
#include "DoubleBuffering.h"
#include "SHA.h"
#include "BuildSettings.h"
#include "platform/core/ReplacingFile.h"

namespace {

constexpr int kBlockSize = 8;
constexpr int kKeyBytes = 56;  // 448 bits, the longest Blowfish key
constexpr int kRounds = 16;
constexpr int kSignatureSize = CSHA::kDigestSize;
// Files pass through in chunks of 48 blocks read through a 1024-byte double buffer.
constexpr int kFileBufferSize = 1024;
// Must be a multiple of the block size and at most half the file buffer (512), or the reader
// throws. It is also part of the file format: the chain restarts with each chunk, so in CBC or CFB
// mode files written with another size would not decipher.
constexpr int kChunkSize = 384;

[[noreturn]] void ThrowCannotOpen(const std::string& fileName) {
    throw std::runtime_error("ZaveDaviv ERROR: Cannot open File " + fileName + "!");
}

void WriteOrThrow(ReplacingFile& out, const uint8_t* data, size_t size,
                  const std::string& fileName) {
    if (!out.Write(data, size))
        throw std::runtime_error("ZaveDaviv ERROR: Cannot write File " + fileName + "!");
}

void CommitOrThrow(ReplacingFile& out, const std::string& fileName) {
    if (!out.Commit())
        throw std::runtime_error("ZaveDaviv ERROR: Cannot write File " + fileName + "!");
}

std::ifstream OpenInput(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in.is_open()) ThrowCannotOpen(fileName);
    return in;
}

// The names are compared as texts, before either file is opened.
void CheckDifferentFiles(const std::string& input, const std::string& output) {
    if (input == output)
        throw std::runtime_error("ZaveDaviv ERROR: The same File for Input and Output " + input +
                                 "!");
}

void OpenOutput(ReplacingFile& out, const std::string& fileName, ReplacingFile::Access access) {
    if (!out.Open(fileName, access)) ThrowCannotOpen(fileName);
}

}  // namespace

CBlowFish::CBlowFish() : IMethod(kBlockSize, kKeyBytes), m_P{}, m_S{} {}

void CBlowFish::Initialize(const uint8_t* key, int keyLength, SBlock iv, int mode, int padding) {
    // Both key tests throw before a member changes, so a previous key stays in use.
    if (key == nullptr) throw std::runtime_error("ZaveDaviv ERROR: No Key DataSpecified!");
    if (keyLength <= 0)
        throw std::runtime_error("ZaveDaviv ERROR: Key Data Length should be > 0!");
    CheckMode(mode);
    CheckPadding(padding);
    m_nMode = mode;
    m_nPadding = padding;
    m_IV = iv;
    m_Chain = iv;

    uint8_t expanded[kKeyBytes];
    // A 5-byte key repeats as bytes 0 to 4, 0 to 4 and so on; bytes after the 56th have no effect.
    for (int i = 0; i < kKeyBytes; ++i) expanded[i] = key[i % keyLength];
    // The tables depend on the key alone, so an unchanged key skips the costly schedule.
    // m_bInitialized is tested first because m_pKey is null before the first key.
    if (m_bInitialized && std::memcmp(expanded, m_pKey.get(), kKeyBytes) == 0) return;
    if (!m_pKey) m_pKey = std::make_unique<uint8_t[]>(kKeyBytes);
    std::memcpy(m_pKey.get(), expanded, kKeyBytes);
    KeySchedule();
    m_bInitialized = true;
}

void CBlowFish::KeySchedule() {
    // Starts from the constants again, because a previous schedule overwrote both tables.
    std::memcpy(m_P, kBlowFishInitialP, sizeof m_P);
    std::memcpy(m_S, kBlowFishInitialS, sizeof m_S);
    int keyPos = 0;
    for (uint32_t& p : m_P) {
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            word = (word << 8) | m_pKey[keyPos];
            // The 18 words take 72 bytes, so the key wraps: m_P[14] gets bytes 0 to 3 again.
            keyPos = (keyPos + 1) % kKeyBytes;
        }
        p ^= word;
    }
    // 9 encipherments refill the P-array, 512 the S-boxes.
    SBlock block;
    // The block carries over from one encipherment to the next, and each one already uses the
    // entries replaced so far, so the order of both loops determines the tables.
    for (int i = 0; i < 18; i += 2) {
        EncipherBlock(block);
        m_P[i] = block.m_uLeft;
        m_P[i + 1] = block.m_uRight;
    }
    for (auto& box : m_S) {
        for (int i = 0; i < 256; i += 2) {
            EncipherBlock(block);
            box[i] = block.m_uLeft;
            box[i + 1] = block.m_uRight;
        }
    }
}

uint32_t CBlowFish::F(uint32_t x) const {
    // Each byte of x indexes its own box: 0x01020304 reads entries 1, 2, 3 and 4. The sums wrap at
    // 32 bits, as the cipher requires.
    const uint32_t a = m_S[0][x >> 24];
    const uint32_t b = m_S[1][(x >> 16) & 0xFF];
    const uint32_t c = m_S[2][(x >> 8) & 0xFF];
    const uint32_t d = m_S[3][x & 0xFF];
    return ((a + b) ^ c) + d;
}

void CBlowFish::EncipherBlock(SBlock& block) const {
    uint32_t left = block.m_uLeft;
    uint32_t right = block.m_uRight;
    for (int i = 0; i < kRounds; ++i) {
        left ^= m_P[i];
        right ^= F(left);
        std::swap(left, right);
    }
    // Undoes the swap of the last round before the two remaining subkeys go in.
    std::swap(left, right);
    right ^= m_P[16];
    left ^= m_P[17];
    block.m_uLeft = left;
    block.m_uRight = right;
}

void CBlowFish::DecipherBlock(SBlock& block) const {
    uint32_t left = block.m_uLeft;
    uint32_t right = block.m_uRight;
    // The same rounds with the subkeys from m_P[17] down to m_P[0]; F needs no inverse, since
    // XORing its value a second time removes it.
    for (int i = kRounds + 1; i > 1; --i) {
        left ^= m_P[i];
        right ^= F(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= m_P[1];
    left ^= m_P[0];
    block.m_uLeft = left;
    block.m_uRight = right;
}

void CBlowFish::CheckBlockSize(unsigned int length) const {
    if (length == 0 || length % static_cast<unsigned int>(m_nBlockSize) != 0)
        throw std::runtime_error("Illegal Block Size!");
}

// The working chain starts from m_Chain at every call: each call (each
// 384-byte chunk of a file) chains from the initial block again.
void CBlowFish::Encrypt(const uint8_t* input, uint8_t* output, unsigned int length) {
    CheckInitialized();
    CheckBlockSize(length);
    SBlock chain = m_Chain;
    for (unsigned int pos = 0; pos < length; pos += kBlockSize) {
        SBlock block = SBlock::FromBytes(input + pos);
        if (m_nMode == kModeCBC) {
            block ^= chain;
            EncipherBlock(block);
            chain = block;
        } else if (m_nMode == kModeCFB) {
            // CFB enciphers the previous cipher block, at first the initial block, and XORs the
            // result onto the text.
            EncipherBlock(chain);
            block ^= chain;
            chain = block;
        } else {
            EncipherBlock(block);
        }
        block.ToBytes(output + pos);
    }
}

void CBlowFish::Decrypt(const uint8_t* input, uint8_t* output, unsigned int length) {
    CheckInitialized();
    CheckBlockSize(length);
    SBlock chain = m_Chain;
    for (unsigned int pos = 0; pos < length; pos += kBlockSize) {
        SBlock block = SBlock::FromBytes(input + pos);
        // The chain needs the cipher block after block has become plain text; the copy also lets
        // input and output be the same buffer.
        const SBlock cipher = block;
        if (m_nMode == kModeCBC) {
            DecipherBlock(block);
            block ^= chain;
            chain = cipher;
        } else if (m_nMode == kModeCFB) {
            // CFB enciphers the chain here too: the same value XORed again gives back the plain
            // text.
            EncipherBlock(chain);
            block ^= chain;
            chain = cipher;
        } else {
            DecipherBlock(block);
        }
        block.ToBytes(output + pos);
    }
}

void CBlowFish::ResetChain() {
    CheckInitialized();
    m_Chain = m_IV;
}

// SHA-256 of the signature word, the 56 key bytes and "%d%d" of mode and
// padding, taken as a zero-terminated text: a zero byte in the key ends it.
void CBlowFish::ComputeKeySignature(uint8_t* signature) {
    CheckInitialized();  // there is no key to sign before Initialize
    // 8 bytes of the word, 56 of the key, two digits and the final zero take 67 of the 68.
    char text[68] = {};
    std::memcpy(text, build_settings::kContainerSignatureWord, 8);
    std::memcpy(text + 8, m_pKey.get(), kKeyBytes);
    // The limit of 3 holds two digits and the zero, so mode and padding must each be a single
    // digit to count in full.
    std::snprintf(text + 8 + kKeyBytes, 3, "%d%d", m_nMode, m_nPadding);
    CSHA sha;
    sha.AddData(reinterpret_cast<const uint8_t*>(text), static_cast<int>(std::strlen(text)));
    sha.FinalDigest(signature);
}

void CBlowFish::EncryptFile(const std::string& plainFile, const std::string& cipherFile) {
    CheckInitialized();
    CheckDifferentFiles(plainFile, cipherFile);
    std::ifstream in = OpenInput(plainFile);
    // The enciphered file is the user's (a project, a pattern file, the tool
    // library): a link is followed, the file's owner, group, permissions and
    // hard links are kept, and one the user may not write is refused unchanged.
    ReplacingFile out;
    OpenOutput(out, cipherFile, ReplacingFile::Access::asTarget);

    uint8_t signature[kSignatureSize];
    ComputeKeySignature(signature);
    WriteOrThrow(out, signature, sizeof signature, cipherFile);
    ResetChain();

    uint8_t buffer[kFileBufferSize] = {};
    uint8_t plain[kChunkSize] = {};
    uint8_t cipher[kChunkSize] = {};
    CDoubleBuffering reader(in, buffer, kFileBufferSize, kChunkSize);
    for (int count = reader.GetData(plain); count > 0; count = reader.GetData(plain)) {
        unsigned int length = static_cast<unsigned int>(count);
        // A short count comes at the end of the file: 900 bytes arrive as 384, 384 and 132, and
        // the last is padded to 136. A full last chunk gets no padding, and an empty file yields
        // the signature alone.
        if (count < kChunkSize) length = Pad(plain, length);
        Encrypt(plain, cipher, length);
        WriteOrThrow(out, cipher, length, cipherFile);
    }
    CommitOrThrow(out, cipherFile);
}

// The pad bytes of the last block stay in the plain output: the archives
// read from it ignore bytes after their end.
void CBlowFish::DecryptFile(const std::string& cipherFile, const std::string& plainFile) {
    CheckInitialized();
    CheckDifferentFiles(cipherFile, plainFile);
    std::ifstream in = OpenInput(cipherFile);
    ReplacingFile out;
    OpenOutput(out, plainFile, ReplacingFile::Access::ownerOnly);

    uint8_t expected[kSignatureSize];
    ComputeKeySignature(expected);
    uint8_t found[kSignatureSize] = {};
    in.read(reinterpret_cast<char*>(found), kSignatureSize);
    // A file shorter than 32 bytes fails here as well, before any plain text is written.
    if (in.gcount() != kSignatureSize || std::memcmp(expected, found, kSignatureSize) != 0)
        throw std::runtime_error("ZaveDaviv ERROR: File " + cipherFile +
                                 " cannot be Correctly Decrypted!");
    ResetChain();

    uint8_t buffer[kFileBufferSize] = {};
    uint8_t cipher[kChunkSize] = {};
    uint8_t plain[kChunkSize] = {};
    CDoubleBuffering reader(in, buffer, kFileBufferSize, kChunkSize);
    for (int count = reader.GetData(cipher); count > 0; count = reader.GetData(cipher)) {
        // A remainder that is no multiple of 8 throws here, and the chunks already written stay
        // uncommitted.
        Decrypt(cipher, plain, static_cast<unsigned int>(count));
        WriteOrThrow(out, plain, static_cast<size_t>(count), plainFile);
    }
    CommitOrThrow(out, plainFile);
}
