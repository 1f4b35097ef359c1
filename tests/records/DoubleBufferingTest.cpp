/*
 * Checks that CDoubleBuffering hands a file back in chunks of a wanted length, complete and in
 * order, and that it refuses bad arguments. WriteFile puts the bytes on disk, and Chunks drains
 * them through a reader, collecting both the data and the returned lengths for the tests to
 * compare. A count of zero marks the end of the stream; a count shorter than asked for is the rest
 * before that end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/CrtRandom.h"
#include "records/DoubleBuffering.h"
#include "support/TestSupport.h"

namespace {

std::vector<uint8_t> RandomBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(crt::rand());
    return bytes;
}

// The name is the same on each call, so a second call in the same folder replaces the first file.
// A caller must finish reading one stream before it writes the next. The destructor of the stream
// closes and flushes the file before the caller can open the returned name.
std::string WriteFile(const TempFolder& folder, const std::vector<uint8_t>& bytes) {
    const std::string name = (folder.Path() / "stream.bin").string();
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return name;
}

// The lengths GetData returns over the whole stream, and the bytes it delivers.
std::vector<int> Chunks(const std::string& file, int size, int dataLen, std::vector<uint8_t>& data) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    std::vector<uint8_t> chunk(static_cast<size_t>(dataLen));
    CDoubleBuffering reader(in, buffer.data(), size, dataLen);
    std::vector<int> lengths;
    data.clear();
    int count;
    // The zero that ends the loop is recorded too, and adds no data because the inserted range is
    // then empty.
    do {
        count = reader.GetData(chunk.data());
        lengths.push_back(count);
        data.insert(data.end(), chunk.begin(), chunk.begin() + count);
    } while (count > 0);
    // One more call after the end shows that the reader keeps answering zero. Every list of
    // lengths therefore ends in two zeros.
    lengths.push_back(reader.GetData(chunk.data()));
    return lengths;
}

}  // namespace

TEST(DoubleBuffering, DeliversFullChunksThenTheRestThenZero) {
    TempFolder folder;
    std::vector<uint8_t> data;
    const std::string file768 = WriteFile(folder, RandomBytes(768));
    // 768 is exactly two chunks of 384, so no short chunk comes before the zeros. With 512 bytes
    // the second chunk holds the remaining 128.
    EXPECT_EQ(Chunks(file768, 1024, 384, data), (std::vector<int>{384, 384, 0, 0}));
    const std::string file512 = WriteFile(folder, RandomBytes(512));
    EXPECT_EQ(Chunks(file512, 1024, 384, data), (std::vector<int>{384, 128, 0, 0}));
    const std::string empty = WriteFile(folder, {});
    EXPECT_EQ(Chunks(empty, 1024, 384, data), (std::vector<int>{0, 0}));
}

TEST(DoubleBuffering, GivesBackEveryStreamInOrderAcrossBothHalves) {
    TempFolder folder;
    crt::srand(11);
    // The pairs include chunks of exactly half the buffer (512 of 1024, 1 of 2) and chunks that do
    // not divide a half. With halves of 32 bytes, the fifth 7-byte chunk starts at offset 28 and
    // must join 4 bytes of one half to 3 of the next.
    const std::pair<int, int> buffers[] = {{1024, 384}, {1024, 512}, {1024, 1}, {64, 7}, {2, 1}};
    for (size_t length : {0u, 1u, 7u, 383u, 384u, 385u, 511u, 512u, 513u, 1024u, 1025u, 5000u}) {
        const std::vector<uint8_t> bytes = RandomBytes(length);
        const std::string file = WriteFile(folder, bytes);
        for (const auto& [size, dataLen] : buffers) {
            std::vector<uint8_t> data;
            const std::vector<int> lengths = Chunks(file, size, dataLen, data);
            EXPECT_EQ(data, bytes) << length << " " << size << " " << dataLen;
            // Full chunks, then the rest, then zero for ever.
            const size_t full = length / static_cast<size_t>(dataLen);
            // For 385 bytes in chunks of 384 this gives one full chunk and a rest of 1, so {384,
            // 1, 0, 0} is expected. For 384 bytes the rest is 0 and must not appear as a chunk of
            // its own.
            const int rest = static_cast<int>(length % static_cast<size_t>(dataLen));
            std::vector<int> expected(full, dataLen);
            if (rest > 0) expected.push_back(rest);
            expected.insert(expected.end(), {0, 0});
            EXPECT_EQ(lengths, expected) << length << " " << size << " " << dataLen;
        }
    }
}

TEST(DoubleBuffering, ChunkLengthsMayChangeFromCallToCall) {
    TempFolder folder;
    crt::srand(5);
    const std::vector<uint8_t> bytes = RandomBytes(3000);
    std::ifstream in(WriteFile(folder, bytes), std::ios::binary);
    uint8_t buffer[100];
    uint8_t chunk[50];
    CDoubleBuffering reader(in, buffer, sizeof buffer, 50);
    std::vector<uint8_t> data;
    for (int call = 0;; ++call) {
        // The lengths run from 1 to 50 and start again; one round takes 1275 bytes. Two rounds
        // leave 450 of the 3000 bytes, 29 more calls take 435, and the next asks for 30 but gets
        // the last 15. The call after that returns zero.
        const int count = reader.GetData(chunk, 1 + call % 50);
        if (count == 0) break;
        data.insert(data.end(), chunk, chunk + count);
    }
    EXPECT_EQ(data, bytes);
}

TEST(DoubleBuffering, RefusesBadConstructionAndChunkLengths) {
    TempFolder folder;
    const std::string file = WriteFile(folder, RandomBytes(10));
    uint8_t buffer[64];
    std::ifstream open(file, std::ios::binary);
    std::ifstream closed;
    // Each case breaks two rules at once, which fixes the order of the checks: an odd size is
    // reported before the closed stream, and the closed stream before the chunk length of 0.
    EXPECT_EQ(ErrorOf([&] { CDoubleBuffering(closed, buffer, 63, 8); }),
              "CDoubleBuffering: m_iSize should be Even Number!");
    EXPECT_EQ(ErrorOf([&] { CDoubleBuffering(closed, buffer, 64, 0); }),
              "CDoubleBuffering: Referenced File not Opened or in Bad State!");
    // 33 is one more than half of the 64-byte buffer; 32, used for the reader below, is the
    // longest chunk allowed.
    for (int dataLen : {0, -1, 33}) {
        EXPECT_EQ(ErrorOf([&] { CDoubleBuffering(open, buffer, 64, dataLen); }),
                  "CDoubleBuffering: Illegal Construction Data!");
    }
    CDoubleBuffering reader(open, buffer, 64, 32);
    uint8_t chunk[64];
    for (int n : {0, -2, 33}) {
        EXPECT_EQ(ErrorOf([&] { reader.GetData(chunk, n); }),
                  "CDoubleBuffering::GetData(): Illegal iDataLen!");
    }
    // The whole file is still there, so neither the refused constructions on this stream nor the
    // refused GetData calls used up a byte.
    EXPECT_EQ(reader.GetData(chunk), 10);
}
