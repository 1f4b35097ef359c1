#pragma once
// Block cipher interface of the file container. Every failure is thrown as a
// std::runtime_error whose text is the message; nothing here catches or shows.

#include <cstdint>
#include <string>

// One 8-byte cipher block as two words. Bytes map big-endian: byte 0 is the
// most significant byte of m_uLeft, byte 4 the most significant of m_uRight.
struct SBlock {
    uint32_t m_uLeft = 0;
    uint32_t m_uRight = 0;

    SBlock& operator^=(const SBlock& other) {
        m_uLeft ^= other.m_uLeft;
        m_uRight ^= other.m_uRight;
        return *this;
    }
    bool operator==(const SBlock&) const = default;

    static SBlock FromBytes(const uint8_t* bytes);
    void ToBytes(uint8_t* bytes) const;
};

class IMethod {
public:
    // Chaining modes and pad bytes.
    static constexpr int kModeECB = 0;
    static constexpr int kModeCBC = 1;
    static constexpr int kModeCFB = 2;
    static constexpr int kPadZero = 0;
    static constexpr int kPadBlank = 1;
    static constexpr int kPadCount = 2;

    virtual ~IMethod() = default;

    // The 32-byte digest that heads every enciphered file.
    virtual void ComputeKeySignature(uint8_t* signature) = 0;
    // `length` is a non-zero multiple of the block size.
    virtual void Encrypt(const uint8_t* input, uint8_t* output, unsigned int length) = 0;
    virtual void Decrypt(const uint8_t* input, uint8_t* output, unsigned int length) = 0;
    virtual void EncryptFile(const std::string& plainFile, const std::string& cipherFile) = 0;
    virtual void DecryptFile(const std::string& cipherFile, const std::string& plainFile) = 0;
    virtual void ResetChain() = 0;

    // Pads the data to a multiple of the block size and returns the new
    // length; the buffer has room for up to block size - 1 more bytes.
    unsigned int Pad(uint8_t* buffer, unsigned int length) const;

    // XORs one block of `data` into `buffer`.
    void XorBlock(uint8_t* buffer, const uint8_t* data) const;
    void SetMode(int mode);
    void SetPadding(int padding);
    int GetKeyLength() const;
    int GetBlockSize() const;
    int GetMode() const;
    int GetPadding() const;

    [[noreturn]] static void ThrowNotEncrypted(const std::string& fileName);
    static void BytesToWord(const uint8_t* bytes, uint32_t& word);
    static void WordToBytes(uint32_t word, uint8_t* bytes);

protected:
    IMethod(int blockSize, int keyLength) : m_nBlockSize(blockSize), m_nKeyLength(keyLength) {}
    void CheckInitialized() const;
    static void CheckMode(int mode);
    static void CheckPadding(int padding);

    bool m_bInitialized = false;
    int m_nBlockSize;
    int m_nKeyLength;
    int m_nMode = kModeECB;
    int m_nPadding = kPadZero;
};
