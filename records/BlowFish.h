#pragma once
// Blowfish (64-bit blocks, 16 rounds, keys up to 448 bits) and the
// enciphered file layout of the application: a 32-byte key signature, then
// the cipher text of the plain file, padded to a multiple of 8 bytes.
//
// The signature covers the key, the mode and the padding only: it tells a
// file of another kind or key from ours, it does not authenticate the data.

#include <cstdint>
#include <memory>
#include <string>

#include "IMethod.h"

class CBlowFish : public IMethod {
public:
    CBlowFish();
    CBlowFish(const CBlowFish&) = delete;
    CBlowFish& operator=(const CBlowFish&) = delete;

    // Keys the cipher with the first 56 bytes of the key repeated cyclically.
    // Re-keying with the same 56 bytes keeps the tables and only takes the
    // new mode, padding and initial chain block.
    void Initialize(const uint8_t* key, int keyLength, SBlock iv, int mode, int padding);

    void ComputeKeySignature(uint8_t* signature) override;
    void Encrypt(const uint8_t* input, uint8_t* output, unsigned int length) override;
    void Decrypt(const uint8_t* input, uint8_t* output, unsigned int length) override;
    // Both write beside the output file and rename the result into place, so
    // a failure leaves the output file as it was.
    void EncryptFile(const std::string& plainFile, const std::string& cipherFile) override;
    void DecryptFile(const std::string& cipherFile, const std::string& plainFile) override;
    void ResetChain() override;

private:
    void KeySchedule();
    uint32_t F(uint32_t x) const;
    void EncipherBlock(SBlock& block) const;
    void DecipherBlock(SBlock& block) const;
    void CheckBlockSize(unsigned int length) const;

    std::unique_ptr<uint8_t[]> m_pKey;
    SBlock m_IV;
    SBlock m_Chain;
    uint32_t m_P[18];
    uint32_t m_S[4][256];
};
