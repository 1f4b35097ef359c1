#pragma once
// Builds the expected bytes of an archived record by hand: the class tag of
// the first object of a class, then the record's values, each in the archive's
// encoding (little-endian numbers, strings with a one-byte length below 255).

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class FixtureBytes {
public:
    FixtureBytes& NewClassTag(const std::string& className) {
        U16(0xFFFF).U16(1).U16(static_cast<uint16_t>(className.size()));
        m_bytes.insert(m_bytes.end(), className.begin(), className.end());
        return *this;
    }
    FixtureBytes& Str(const std::string& s) {
        m_bytes.push_back(static_cast<uint8_t>(s.size()));  // short strings only
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    FixtureBytes& I32(int32_t v) { return Raw(&v, 4); }
    FixtureBytes& U32(uint32_t v) { return Raw(&v, 4); }
    FixtureBytes& U16(uint16_t v) { return Raw(&v, 2); }
    FixtureBytes& U8(uint8_t v) { return Raw(&v, 1); }
    FixtureBytes& F32(float v) { return Raw(&v, 4); }
    FixtureBytes& Append(const std::vector<uint8_t>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const std::vector<uint8_t>& Get() const { return m_bytes; }
    // The bytes without the last `count`.
    std::vector<uint8_t> Truncated(size_t count) const {
        return std::vector<uint8_t>(m_bytes.begin(), m_bytes.end() - static_cast<long>(count));
    }

private:
    FixtureBytes& Raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);  // the test machine is little-endian, as the archive
        return *this;
    }
    std::vector<uint8_t> m_bytes;
};
