#pragma once
// Keyed character scrambler of the records' version tags: three shift
// registers seeded from the first 12 characters of the key give one key byte
// per character position. Scrambling is its own inverse, and a scrambled text
// never holds a zero byte. This hides the tags; it protects nothing.

#include <cstdint>
#include <string>

class ARACrypt {
public:
    ARACrypt();
    virtual ~ARACrypt() = default;

    // Seeds the registers from `key` and transforms every character of `text`.
    virtual void TransformString(const std::string& key, std::string& text);
    virtual void SetKey(const std::string& key);
    virtual std::string GetKey() const { return m_strKey; }
    virtual void TransformChar(unsigned char& c);

private:
    std::string m_strKey;
    uint32_t m_nRegisterA, m_nRegisterB, m_nRegisterC;
    uint32_t m_nFeedbackA, m_nFeedbackB, m_nFeedbackC;
    uint32_t m_nClearMaskA, m_nClearMaskB, m_nClearMaskC;
    uint32_t m_nSetMaskA, m_nSetMaskB, m_nSetMaskC;
};
