#pragma once
// SHA-256 (FIPS 180-2) for the key signature of the file container.

#include <cstdint>

class CSHA {
public:
    static constexpr int kDigestSize = 32;

    CSHA();

    // Adds `length` bytes (more than 0).
    void AddData(const uint8_t* data, int length);
    // Writes the 32-byte digest of everything added since the last reset and
    // resets the object for a new hash.
    void FinalDigest(uint8_t* digest);

private:
    void Reset();
    void AddBitCount(uint32_t bytes);
    void ProcessBlock(const uint8_t* block);
    int BufferedBytes() const { return static_cast<int>((m_uBitCountLow >> 3) & 63); }

    uint32_t m_uState[8];
    uint32_t m_uBitCountLow;
    uint32_t m_uBitCountHigh;
    uint8_t m_Block[64];
    bool m_bDataAdded;
};
