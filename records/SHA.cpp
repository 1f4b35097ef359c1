/*
 * Computes SHA-256 digests of data that arrives in pieces of any positive length. AddData gathers
 * bytes in a 64-byte block and ProcessBlock mixes each full one into the eight state words, while
 * AddBitCount keeps the message length. FinalDigest pads, writes the result and resets, so the
 * object can then take a new message.
 */
#include "SHA.h"

#include <cstring>
#include <stdexcept>

#include "IMethod.h"

namespace {

// First 32 bits of the fractional parts of the square roots of the first
// eight primes.
constexpr uint32_t kInitialState[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                       0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

// First 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr uint32_t kRoundConstants[64] = {
    0x428A2F98, 0x71374491, 0xB5C0FBCF, 0xE9B5DBA5, 0x3956C25B, 0x59F111F1, 0x923F82A4, 0xAB1C5ED5,
    0xD807AA98, 0x12835B01, 0x243185BE, 0x550C7DC3, 0x72BE5D74, 0x80DEB1FE, 0x9BDC06A7, 0xC19BF174,
    0xE49B69C1, 0xEFBE4786, 0x0FC19DC6, 0x240CA1CC, 0x2DE92C6F, 0x4A7484AA, 0x5CB0A9DC, 0x76F988DA,
    0x983E5152, 0xA831C66D, 0xB00327C8, 0xBF597FC7, 0xC6E00BF3, 0xD5A79147, 0x06CA6351, 0x14292967,
    0x27B70A85, 0x2E1B2138, 0x4D2C6DFC, 0x53380D13, 0x650A7354, 0x766A0ABB, 0x81C2C92E, 0x92722C85,
    0xA2BFE8A1, 0xA81A664B, 0xC24B8B70, 0xC76C51A3, 0xD192E819, 0xD6990624, 0xF40E3585, 0x106AA070,
    0x19A4C116, 0x1E376C08, 0x2748774C, 0x34B0BCB5, 0x391C0CB3, 0x4ED8AA4A, 0x5B9CCA4F, 0x682E6FF3,
    0x748F82EE, 0x78A5636F, 0x84C87814, 0x8CC70208, 0x90BEFFFA, 0xA4506CEB, 0xBEF9A3F7, 0xC67178F2};

// n must lie from 1 to 31, as a shift by 32 is undefined; the callers use 2 to 25.
uint32_t RotateRight(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

CSHA::CSHA() { Reset(); }

void CSHA::Reset() {
    std::memcpy(m_uState, kInitialState, sizeof m_uState);
    m_uBitCountLow = 0;
    m_uBitCountHigh = 0;
    std::memset(m_Block, 0, sizeof m_Block);
    m_bDataAdded = false;
}

void CSHA::AddBitCount(uint32_t bytes) {
    const uint32_t bits = bytes << 3;
    m_uBitCountLow += bits;
    // An unsigned sum smaller than its addend has wrapped: 0xFFFFFFF8 plus 16 gives 8, so one is
    // carried.
    if (m_uBitCountLow < bits) ++m_uBitCountHigh;
    // These are the three bits that the shift by 3 pushed out: 0x20000000 bytes give bits = 0 and
    // add 1 here.
    m_uBitCountHigh += bytes >> 29;
}

void CSHA::AddData(const uint8_t* data, int length) {
    if (length <= 0)
        throw std::runtime_error("ZaveDaviv ERROR: in CSHA::AddData(), Data Length should be > 0!");
    m_bDataAdded = true;
    int used = BufferedBytes();
    AddBitCount(static_cast<uint32_t>(length));
    while (length > 0) {
        // With 60 bytes buffered and 10 arriving, 4 complete the block and 6 start the next.
        const int take = std::min(length, 64 - used);
        std::memcpy(m_Block + used, data, static_cast<size_t>(take));
        data += take;
        length -= take;
        used += take;
        if (used == 64) {
            ProcessBlock(m_Block);
            used = 0;
        }
    }
}

void CSHA::FinalDigest(uint8_t* digest) {
    // AddData refuses a length of zero, so an empty message has no digest here.
    if (!m_bDataAdded)
        throw std::runtime_error("ZaveDaviv ERROR: in CSHA::FinalDigest(), No data Added before call!");
    // Padding bypasses AddBitCount, so the count covers the message alone.
    uint8_t count[8];
    IMethod::WordToBytes(m_uBitCountHigh, count);
    IMethod::WordToBytes(m_uBitCountLow, count + 4);
    // One 0x80 byte, zero bytes up to 56 mod 64, then the 64-bit bit count.
    int used = BufferedBytes();
    m_Block[used++] = 0x80;
    // The count needs the last 8 bytes. With 55 bytes buffered, used is 56 and one block suffices;
    // with 56 it is 57, so this block is zero-filled and processed, and the count goes into
    // another.
    if (used > 56) {
        std::memset(m_Block + used, 0, static_cast<size_t>(64 - used));
        ProcessBlock(m_Block);
        used = 0;
    }
    std::memset(m_Block + used, 0, static_cast<size_t>(56 - used));
    std::memcpy(m_Block + 56, count, sizeof count);
    ProcessBlock(m_Block);
    // The caller's buffer must hold 32 bytes.
    for (int i = 0; i < 8; ++i) IMethod::WordToBytes(m_uState[i], digest + 4 * i);
    Reset();
}

void CSHA::ProcessBlock(const uint8_t* block) {
    uint32_t w[64];
    for (int t = 0; t < 16; ++t) IMethod::BytesToWord(block + 4 * t, w[t]);
    // Each further word depends on four earlier ones, w[16] on w[0], w[1], w[9] and w[14], so they
    // are filled in ascending order.
    for (int t = 16; t < 64; ++t) {
        const uint32_t s0 = RotateRight(w[t - 15], 7) ^ RotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
        const uint32_t s1 = RotateRight(w[t - 2], 17) ^ RotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    uint32_t a = m_uState[0], b = m_uState[1], c = m_uState[2], d = m_uState[3];
    uint32_t e = m_uState[4], f = m_uState[5], g = m_uState[6], h = m_uState[7];
    for (int t = 0; t < 64; ++t) {
        const uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
        const uint32_t choose = (e & f) ^ (~e & g);
        const uint32_t t1 = h + sum1 + choose + kRoundConstants[t] + w[t];
        const uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
        const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t t2 = sum0 + majority;
        // The shift runs from h down to a so that each variable takes its neighbour's old value; e
        // needs d before d is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the old state, modulo 2^32, chains this block to those before it.
    m_uState[0] += a;
    m_uState[1] += b;
    m_uState[2] += c;
    m_uState[3] += d;
    m_uState[4] += e;
    m_uState[5] += f;
    m_uState[6] += g;
    m_uState[7] += h;
}
