#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A text handed on in pieces, lines cut anywhere, is the file the whole
// text makes; a file that cannot be made says so.
TEST(TraceFile, PiecesMakeTheFileOfTheWholeText) {
    TraceFile file("Trace.txt");
    ASSERT_TRUE(file.IsOpen());
    for (const char* piece : {"one\n", "", "tw", "o\n\nthr", "\n", "ee"}) file.Write(piece);
    EXPECT_TRUE(file.Close());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(data_folder::File("Trace.txt"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "one\r\ntwo\r\n\r\nthr\r\nee");
    TraceFile nowhere("no-such-folder/Trace.txt");
    EXPECT_FALSE(nowhere.IsOpen());
    nowhere.Write("text\n");
    EXPECT_FALSE(nowhere.Close());
}

TEST(DataFiles, WriteReplacesWholeAndFailsCleanly) {
    const auto file = data_folder::File("Data.bin");
    ASSERT_TRUE(WriteFileBytes(file, Bytes({1, 2, 3})));
    ASSERT_TRUE(WriteFileBytes(file, Bytes({4})));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(file, bytes));
    EXPECT_EQ(bytes, Bytes({4}));
    ScopedMessageRecorder messages;
    EXPECT_FALSE(WriteFileBytes(data_folder::File("no-such-folder/Data.bin"), Bytes({1})));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The file cannot be written:\n" +
                                                         data_folder::File("no-such-folder/Data.bin").string() +
                                                         "\nIts folder does not exist."});
    EXPECT_FALSE(ReadFileBytes(data_folder::File("missing.bin"), bytes));
}

// A user's own file is replaced where it really lives (behind its links),
// keeps its permissions, and is left alone when the user may not write it,
// which the user is told, naming the file behind the links.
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
        ScopedMessageRecorder messages;
        {
            const ScopedOrdinaryFileRights ordinaryUser;
            EXPECT_EQ(WriteFileBytes(path, Bytes({4, 5}), ReplacingFile::Access::asTarget), c.written);
        }
        EXPECT_EQ(messages.Texts(), c.written ? std::vector<std::string>{}
                                              : std::vector<std::string>{"The file cannot be written:\n" +
                                                                         target.string() + "\nIt is read-only."});
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadFileBytes(target, bytes));
        EXPECT_EQ(bytes, c.written ? Bytes({4, 5}) : Bytes({1, 2, 3}));
        EXPECT_EQ(fs::status(target).permissions(), c.mode);
        EXPECT_EQ(fs::is_symlink(folder.File("link.bmp")), c.links >= 1);
        EXPECT_EQ(fs::is_symlink(folder.File("second.bmp")), c.links >= 2);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.File("real")), fs::directory_iterator()), 1);
    }
}

// A name as long as the system allows is written in every way, new and over
// an old file.
TEST(DataFiles, NamesOfTheLongestLengthAreWritten) {
    const std::string name = LongestName('n', ".bmp");
    for (const auto access : {ReplacingFile::Access::ownerOnly, ReplacingFile::Access::asTarget}) {
        SCOPED_TRACE(static_cast<int>(access));
        TempFolder folder;
        ASSERT_TRUE(WriteFileBytes(folder.File(name), Bytes({1, 2}), access));
        ASSERT_TRUE(WriteFileBytes(folder.File(name), Bytes({3}), access));
        EXPECT_EQ(folder.Read(name), Bytes({3}));
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{name});
    }
}

// A user's file keeps its owner, group and mode, and a file with other hard
// links stays one file: a new file takes its place only when it can be
// given all of these, otherwise the file itself is rewritten.
TEST(DataFiles, UserFilesKeepTheirOwnerGroupModeAndLinks) {
    const gid_t ours = getegid();
    const struct {
        const char* name;
        uid_t uid;
        gid_t gid;
        mode_t mode;
        bool hardLink;
        bool ordinaryUser;  // without the super-user's rights, so ownership cannot be given away
    } cases[] = {
        {"own file", geteuid(), ours, 0640, false, false},
        {"another user's file the super-user may give", kOtherUser, kOtherUser, 0604, false, false},
        {"another user's file in the user's group", kOtherUser, ours, 0660, false, true},
        {"own file in a group the user is no member of", geteuid(), kOtherUser, 0664, false, true},
        {"own file with a second name", geteuid(), ours, 0600, true, false},
        {"another user's file with a second name", kOtherUser, ours, 0660, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::filesystem::path target = folder.File("picture.bmp");
        const std::filesystem::path second = c.hardLink ? folder.File("second.bmp") : std::filesystem::path();
        ASSERT_NO_FATAL_FAILURE(PlantFile(target, Bytes({1, 2, 3, 4, 5, 6}), c.uid, c.gid, c.mode, second));
        {
            std::optional<ScopedOrdinaryFileRights> ordinaryUser;
            if (c.ordinaryUser) ordinaryUser.emplace();
            EXPECT_TRUE(WriteFileBytes(target, Bytes({7, 8}), ReplacingFile::Access::asTarget));
        }
        ExpectFileKept(target, c.uid, c.gid, c.mode, second);
        EXPECT_EQ(folder.Read("picture.bmp"), Bytes({7, 8}));
        EXPECT_EQ(folder.Entries().size(), c.hardLink ? 2u : 1u);
    }
}

// Links that loop name no file: they are refused and stay as they were.
TEST(DataFiles, LinksThatLoopAreRefusedUntouched) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;  // name, what it points to
        const char* written;
    } cases[] = {
        {"a link to itself", {{"self.bmp", "self.bmp"}}, "self.bmp"},
        {"two links to each other", {{"a.bmp", "b.bmp"}, {"b.bmp", "a.bmp"}}, "a.bmp"},
        {"a file in a folder that loops", {{"loop", "loop"}}, "loop/picture.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        for (const auto& [name, points] : c.links) fs::create_symlink(points, folder.File(name));
        const std::vector<std::string> entries = folder.Entries();
        ScopedMessageRecorder messages;
        const fs::path path = folder.File(c.written);
        EXPECT_FALSE(WriteFileBytes(path, Bytes({1}), ReplacingFile::Access::asTarget));
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"The symbolic links of this file form a loop:\n" + path.string()});
        EXPECT_EQ(folder.Entries(), entries);
        for (const auto& [name, points] : c.links) EXPECT_EQ(fs::read_symlink(folder.File(name)), points);
    }
}

// A file rewritten in place that fails midway (here a file size limit, as a
// full disk) gets its old content back; when even that fails, the copy of
// the old content stays beside it and the message says where it is. Either
// way the message gives the reason. The program's own start-up setting
// makes the limit fail the write instead of ending the process.
TEST(DataFiles, AFailedRewriteInPlaceLeavesTheOldContentReadable) {
    const struct {
        const char* name;
        size_t oldSize;
        bool restored;
    } cases[] = {
        {"the old content fits back", 1000, true},
        {"the old content no longer fits", 3000, false},
    };
    IgnoreFileSizeLimitSignal();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::vector<uint8_t> old(c.oldSize);
        for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i * 7);
        folder.Write("job.vlx", old);
        std::filesystem::create_hard_link(folder.File("job.vlx"), folder.File("linked.vlx"));
        const std::vector<uint8_t> changed(5000, 0xAB);

        ScopedMessageRecorder messages;
        ReplacingFile out;
        ASSERT_TRUE(out.Open(folder.File("job.vlx"), ReplacingFile::Access::asTarget));
        ASSERT_TRUE(out.Write(changed.data(), changed.size()));
        rlimit saved {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limited = saved;
        limited.rlim_cur = 2000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool committed = out.Commit();
        setrlimit(RLIMIT_FSIZE, &saved);

        EXPECT_FALSE(committed);
        EXPECT_EQ(folder.Read("linked.vlx"), folder.Read("job.vlx"));
        if (c.restored) {
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The file cannot be written:\n" +
                                                                 folder.File("job.vlx").string() +
                                                                 "\nIt would pass the file size limit."});
            EXPECT_EQ(folder.Read("job.vlx"), old);
            EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"job.vlx", "linked.vlx"}));
        } else {
            EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"job.vlx", "job.vlx.old-content", "linked.vlx"}));
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The file could not be rewritten and may be "
                                                                 "damaged:\n" +
                                                                 folder.File("job.vlx").string() +
                                                                 "\nIt would pass the file size limit."
                                                                 "\nIts old content is kept in:\n" +
                                                                 folder.File("job.vlx.old-content").string()});
            EXPECT_EQ(folder.Read("job.vlx.old-content"), old);
            EXPECT_EQ(StatOf(folder.File("job.vlx.old-content")).st_mode, StatOf(folder.File("job.vlx")).st_mode);
        }
    }
}

TEST(MessageSink, RecorderCollectsTextsAndAnswers) {
    ScopedMessageRecorder recorder;
    recorder.QueueAnswer(MsgAnswer::no);
    EXPECT_EQ(ShowMessage("Save?", MsgButtons::yesNo), MsgAnswer::no);
    EXPECT_EQ(ShowMessage("Done"), MsgAnswer::ok);
    EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{"Save?", "Done"}));
}

// A command's notices make one box: its own text first, then what it held;
// questions are asked at once; nothing held is lost when the command ends
// without a text of its own; an inner gathering's box goes to the outer one.
TEST(MessageSink, GatheredNoticesMakeOneBox) {
    ScopedMessageRecorder recorder;
    {
        NoticeGathering outer;
        ShowMessage("The file cannot be written:\nx.vlx");
        recorder.QueueAnswer(MsgAnswer::no);
        EXPECT_EQ(ShowMessage("Replace?", MsgButtons::yesNo), MsgAnswer::no);
        {
            NoticeGathering inner;
            ShowMessage("inner reason");
            inner.ShowWith("inner failed");
        }
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"Replace?"});
        outer.ShowWith("The Project cannot be saved !");
        ShowMessage("held until the end");
    }
    EXPECT_EQ(recorder.Texts(),
              (std::vector<std::string>{"Replace?",
                                        "The Project cannot be saved !\n\nThe file cannot be written:\nx.vlx\n\n"
                                        "inner failed\n\ninner reason",
                                        "held until the end"}));
    ShowMessage("after");
    EXPECT_EQ(recorder.Texts().back(), "after");
}
