#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/core/CrtRandom.h"
#include "platform/core/DataFolder.h"
#include "platform/core/TruncatedInt.h"
#include "support/TestSupport.h"

TEST(CrtRandom, FollowsTheRunTimeSequence) {
    // The run time's first values after srand(1), and after srand(0).
    crt::srand(1);
    const int expected1[] = {41, 18467, 6334, 26500, 19169};
    for (int v : expected1) EXPECT_EQ(crt::rand(), v);
    crt::srand(0);
    EXPECT_EQ(crt::rand(), 38);
    EXPECT_EQ(crt::rand(), 7719);
}

TEST(CrtRandom, StaysWithinFifteenBits) {
    crt::srand(987654321);
    int low = crt::RAND_MAX_15, high = 0;
    for (int i = 0; i < 100000; ++i) {
        const int v = crt::rand();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, 0);
    EXPECT_LE(low, 5);
    EXPECT_LE(high, crt::RAND_MAX_15);
    EXPECT_GE(high, crt::RAND_MAX_15 - 5);
}

TEST(CrtRandom, TimeSeedReadsTheInstalledClock) {
    crt::SetSeedClock([]() -> unsigned int { return 1; });
    crt::srandFromTime();
    const int first = crt::rand();
    crt::SetSeedClock(nullptr);
    EXPECT_EQ(first, 41);  // as after srand(1)
}

TEST(TruncatedInt, TruncatesWithinTheRangeAndStopsAtItsBounds) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        double value;
        int truncated;
        int pixel;
    };
    const Case cases[] = {
        {2.9, 2, 2},
        {-2.9, -2, -2},
        {2147483647.5, kMax, kLargestPixelCoordinate},
        {3.35e12, kMax, kLargestPixelCoordinate},
        {-1e20, kMin, -kLargestPixelCoordinate},
        {INFINITY, kMax, kLargestPixelCoordinate},
        {-INFINITY, kMin, -kLargestPixelCoordinate},
        {NAN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TruncatedInt(c.value), c.truncated);
        EXPECT_EQ(PixelCoordinate(c.value), c.pixel);
    }
    EXPECT_EQ(TruncatedInt(7.5, -1, 5), 5);
    EXPECT_EQ(TruncatedInt(-7.5, -1, 5), -1);
}

TEST(TraceFile, LineFeedsBecomeCarriageReturnLineFeed) {
    ASSERT_TRUE(WriteTraceFile("Trace.txt", "a\nb\n"));
    ASSERT_TRUE(WriteTraceFile("Trace.txt", "one\ntwo\n"));  // replaced, not appended
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(data_folder::File("Trace.txt"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "one\r\ntwo\r\n");
}

TEST(DataFiles, WriteReplacesWholeAndFailsCleanly) {
    const auto file = data_folder::File("Data.bin");
    ASSERT_TRUE(WriteFileBytes(file, Bytes({1, 2, 3})));
    ASSERT_TRUE(WriteFileBytes(file, Bytes({4})));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(file, bytes));
    EXPECT_EQ(bytes, Bytes({4}));
    EXPECT_FALSE(WriteFileBytes(data_folder::File("no-such-folder/Data.bin"), Bytes({1})));
    EXPECT_FALSE(ReadFileBytes(data_folder::File("missing.bin"), bytes));
}

TEST(MessageSink, RecorderCollectsTextsAndAnswers) {
    ScopedMessageRecorder recorder;
    recorder.QueueAnswer(MsgAnswer::no);
    EXPECT_EQ(ShowMessage("Save?", MsgButtons::yesNo), MsgAnswer::no);
    EXPECT_EQ(ShowMessage("Done"), MsgAnswer::ok);
    EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{"Save?", "Done"}));
}
