#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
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

// A user's own file is replaced where it really lives (behind its links),
// keeps its permissions, and is left alone when the user may not write it.
TEST(DataFiles, UserFilesAreReplacedBehindLinksAndKeepTheirPermissions) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        fs::perms mode;
        int links;  // 0: the file itself; 1 or 2: through a chain of links
        bool written;
    } cases[] = {
        {"owner only", fs::perms(0600), 0, true},
        {"group may read", fs::perms(0640), 1, true},
        {"everyone may write", fs::perms(0666), 2, true},
        {"read-only", fs::perms(0444), 0, false},
        {"read-only behind a link", fs::perms(0440), 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        fs::create_directory(folder.File("real"));
        const fs::path target = folder.File("real") / "picture.bmp";
        ASSERT_TRUE(WriteFileBytes(target, Bytes({1, 2, 3})));
        fs::permissions(target, c.mode);
        fs::path path = target;
        if (c.links >= 1) fs::create_symlink(fs::path("real") / "picture.bmp", path = folder.File("link.bmp"));
        if (c.links >= 2) fs::create_symlink(folder.File("link.bmp"), path = folder.File("second.bmp"));
        {
            const ScopedOrdinaryFileRights ordinaryUser;
            EXPECT_EQ(WriteFileBytes(path, Bytes({4, 5}), ReplacingFile::Access::asTarget), c.written);
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadFileBytes(target, bytes));
        EXPECT_EQ(bytes, c.written ? Bytes({4, 5}) : Bytes({1, 2, 3}));
        EXPECT_EQ(fs::status(target).permissions(), c.mode);
        EXPECT_EQ(fs::is_symlink(folder.File("link.bmp")), c.links >= 1);
        EXPECT_EQ(fs::is_symlink(folder.File("second.bmp")), c.links >= 2);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.File("real")), fs::directory_iterator()), 1);
    }
}

TEST(MessageSink, RecorderCollectsTextsAndAnswers) {
    ScopedMessageRecorder recorder;
    recorder.QueueAnswer(MsgAnswer::no);
    EXPECT_EQ(ShowMessage("Save?", MsgButtons::yesNo), MsgAnswer::no);
    EXPECT_EQ(ShowMessage("Done"), MsgAnswer::ok);
    EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{"Save?", "Done"}));
}
