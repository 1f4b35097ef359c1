/*
 * Derives a stream of key bytes from three shift registers and XORs it onto a text. SetKey loads
 * the registers, and each TransformChar call moves them on by eight steps, so the result for a
 * character depends on its position. Both directions must therefore start from SetKey with the
 * same key and take the characters in order, as TransformString does.
 */
#include "ARACrypt.h"

namespace {

// Register start values (non-zero) and masks. Changing any of them changes
// every version tag, so files written before would no longer be recognised.
constexpr uint32_t kStartA = 0x13579BDF;
constexpr uint32_t kStartB = 0x2468ACE0;
constexpr uint32_t kStartC = 0xFDB97531;
constexpr uint32_t kFeedbackA = 0x80000062;
constexpr uint32_t kFeedbackB = 0x40000020;
constexpr uint32_t kFeedbackC = 0x10000002;
constexpr uint32_t kClearMaskA = 0x7FFFFFFF;
constexpr uint32_t kClearMaskB = 0x3FFFFFFF;
constexpr uint32_t kClearMaskC = 0x0FFFFFFF;
constexpr uint32_t kSetMaskA = 0x80000000;
constexpr uint32_t kSetMaskB = 0xC0000000;
constexpr uint32_t kSetMaskC = 0xF0000000;
constexpr char kDefaultKey[] = "Kh7#pW2q@Lx9";  // 12 bytes, replaces an empty key

// A character taken as a signed 8-bit number and widened with its sign.
uint32_t SignWidened(char ch) {
    // 0x41 gives 0x00000041, but 0xE9 gives 0xFFFFFFE9: in SetKey such a character sets all
    // register bits above its own, covering those of the characters before it.
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(ch)));
}

}  // namespace

ARACrypt::ARACrypt()
    : m_nRegisterA(kStartA), m_nRegisterB(kStartB), m_nRegisterC(kStartC),
      m_nFeedbackA(kFeedbackA), m_nFeedbackB(kFeedbackB), m_nFeedbackC(kFeedbackC),
      m_nClearMaskA(kClearMaskA), m_nClearMaskB(kClearMaskB), m_nClearMaskC(kClearMaskC),
      m_nSetMaskA(kSetMaskA), m_nSetMaskB(kSetMaskB), m_nSetMaskC(kSetMaskC) {}

void ARACrypt::SetKey(const std::string& key) {
    m_strKey = key;
    std::string work = key.empty() ? std::string(kDefaultKey, 12) : key;
    // Reads the string while it grows: "abcde" becomes "abcdeabcdeab".
    for (size_t i = 0; work.size() < 12; ++i) work += work[i];

    // Four shifts by 8 push out all 32 old bits, so no earlier key or text affects the new state.
    for (int i = 0; i < 4; ++i) {
        m_nRegisterA = (m_nRegisterA << 8) | SignWidened(work[i]);
        m_nRegisterB = (m_nRegisterB << 8) | SignWidened(work[4 + i]);
        m_nRegisterC = (m_nRegisterC << 8) | SignWidened(work[8 + i]);
    }
    // A zero register has no low bit to trigger the feedback and would stay zero.
    if (m_nRegisterA == 0) m_nRegisterA = kStartA;
    if (m_nRegisterB == 0) m_nRegisterB = kStartB;
    if (m_nRegisterC == 0) m_nRegisterC = kStartC;
}

void ARACrypt::TransformChar(unsigned char& c) {
    uint32_t outB = m_nRegisterB & 1u;
    uint32_t outC = m_nRegisterC & 1u;
    uint8_t k = 0;
    for (int step = 0; step < 8; ++step) {
        // The low bit of A picks whether B or C steps; the other keeps its last output bit.
        if (m_nRegisterA & 1u) {
            m_nRegisterA = ((m_nRegisterA ^ m_nFeedbackA) >> 1) | m_nSetMaskA;
            if (m_nRegisterB & 1u) {
                m_nRegisterB = ((m_nRegisterB ^ m_nFeedbackB) >> 1) | m_nSetMaskB;
                outB = 1;
            } else {
                m_nRegisterB = (m_nRegisterB >> 1) & m_nClearMaskB;
                outB = 0;
            }
        } else {
            m_nRegisterA = (m_nRegisterA >> 1) & m_nClearMaskA;
            if (m_nRegisterC & 1u) {
                m_nRegisterC = ((m_nRegisterC ^ m_nFeedbackC) >> 1) | m_nSetMaskC;
                outC = 1;
            } else {
                m_nRegisterC = (m_nRegisterC >> 1) & m_nClearMaskC;
                outC = 0;
            }
        }
        k = static_cast<uint8_t>((k << 1) | (outB ^ outC));
    }
    const uint8_t r = static_cast<uint8_t>(c ^ k);
    // With key byte 0x41 an 'A' would become 0, so it stays 0x41; the way back meets the same
    // equality and leaves it again.
    if (r != 0) c = r;  // a character equal to its key byte stays as it is
}

void ARACrypt::TransformString(const std::string& key, std::string& text) {
    SetKey(key);
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        TransformChar(c);
        text[i] = static_cast<char>(c);
    }
}
