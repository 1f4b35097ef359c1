#include "DoubleBuffering.h"

#include <cstring>
#include <stdexcept>

namespace {

constexpr char kBadStream[] = "CDoubleBuffering: Referenced File not Opened or in Bad State!";

}  // namespace

CDoubleBuffering::CDoubleBuffering(std::ifstream& stream, uint8_t* buffer, int size, int dataLen)
    : m_rStream(stream), m_iSize(size), m_iHalfSize(size / 2), m_iDataLen(dataLen),
      m_pBuffer(buffer) {
    if (size % 2 != 0) throw std::runtime_error("CDoubleBuffering: m_iSize should be Even Number!");
    if (!stream.is_open() || stream.bad()) throw std::runtime_error(kBadStream);
    if (dataLen <= 0 || dataLen > m_iHalfSize)
        throw std::runtime_error("CDoubleBuffering: Illegal Construction Data!");
    m_iEnd = ReadHalf(m_pBuffer);
}

int CDoubleBuffering::GetData(uint8_t* output, int iDataLen) {
    const int n = iDataLen == -1 ? m_iDataLen : iDataLen;
    if (n <= 0 || n > m_iHalfSize)
        throw std::runtime_error("CDoubleBuffering::GetData(): Illegal iDataLen!");
    if (m_bEnd) return 0;
    const int next = m_iPos + n;
    if (next < m_iEnd) {
        std::memcpy(output, m_pBuffer + m_iPos, static_cast<size_t>(n));
        m_iPos = next;
        return n;
    }
    // A short read sets the end-of-file flag: nothing is left beyond m_iEnd.
    if (m_rStream.eof()) return CopyRest(output);
    if (m_bSecondHalf == 0) return RefillSecondHalf(output, n, next);
    return RefillFirstHalf(output, n, next);
}

// Reads up to half the buffer. A read error (not the end of the file) would
// otherwise pass for the end of the data and cut the output short.
int CDoubleBuffering::ReadHalf(uint8_t* destination) {
    m_rStream.read(reinterpret_cast<char*>(destination), m_iHalfSize);
    if (m_rStream.bad()) throw std::runtime_error(kBadStream);
    return static_cast<int>(m_rStream.gcount());
}

int CDoubleBuffering::CopyRest(uint8_t* output) {
    const int count = m_iEnd - m_iPos;
    std::memcpy(output, m_pBuffer + m_iPos, static_cast<size_t>(count));
    m_bEnd = true;
    return count;
}

// The read position lies in the first half: the second half is free.
int CDoubleBuffering::RefillSecondHalf(uint8_t* output, int n, int next) {
    m_iEnd += ReadHalf(m_pBuffer + m_iEnd);
    if (m_iEnd < next) return CopyRest(output);
    std::memcpy(output, m_pBuffer + m_iPos, static_cast<size_t>(n));
    m_iPos = next;
    m_bSecondHalf = 1;
    return n;
}

// The read position lies in the second half: the chunk wraps round to the
// first half, which is refilled.
int CDoubleBuffering::RefillFirstHalf(uint8_t* output, int n, int next) {
    m_iEnd = ReadHalf(m_pBuffer);
    const int wrapped = next % m_iSize;
    const int tail = m_iSize - m_iPos;
    std::memcpy(output, m_pBuffer + m_iPos, static_cast<size_t>(tail));
    if (m_iEnd < wrapped) {
        std::memcpy(output + tail, m_pBuffer, static_cast<size_t>(m_iEnd));
        m_bEnd = true;
        return tail + m_iEnd;
    }
    std::memcpy(output + tail, m_pBuffer, static_cast<size_t>(n - tail));
    m_iPos = wrapped;
    m_bSecondHalf = 0;
    return n;
}
