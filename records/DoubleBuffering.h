#pragma once
// Reads an input file stream in chunks of a fixed length through a buffer
// whose two halves are refilled in turn. The caller opens the stream and owns
// the buffer; one object serves one pass over one stream.

#include <cstdint>
#include <fstream>

class CDoubleBuffering {
public:
    // `size` is the buffer size in bytes (even); `dataLen` is the chunk length
    // that GetData returns by default (1 to size / 2). Fills the first half.
    CDoubleBuffering(std::ifstream& stream, uint8_t* buffer, int size, int dataLen);

    // Copies the next chunk of `iDataLen` bytes (-1: the default length) into
    // `output` and returns its length: full chunks, then the rest (1 to
    // iDataLen bytes), then 0 for ever.
    int GetData(uint8_t* output, int iDataLen = -1);

private:
    int ReadHalf(uint8_t* destination);
    int CopyRest(uint8_t* output);
    int RefillSecondHalf(uint8_t* output, int n, int next);
    int RefillFirstHalf(uint8_t* output, int n, int next);

    std::ifstream& m_rStream;
    int m_iSize;
    int m_iHalfSize;
    int m_iDataLen;
    int m_iPos = 0;
    int m_iEnd = 0;
    int m_bSecondHalf = 0;
    uint8_t* m_pBuffer;
    bool m_bEnd = false;
};
