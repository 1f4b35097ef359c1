#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/core/DataFolder.h"
#include "platform/core/ReplacingFile.h"
#include "platform/core/SaveLeftovers.h"
#include "platform/core/ShortNames.h"
#include "platform/core/UniqueFd.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using Step = ReplacingFile::Step;

const char kOldContent[] = "job.vlx.old-content";
// The attribute that tells a copy of old content from a file of the user's.
const char kCopyMark[] = "user.velmora.new-content";

std::vector<uint8_t> Pattern(size_t size, int seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + static_cast<size_t>(seed) * 101 + i / 251);
    return bytes;
}

// What a save made in a child process did.
struct Saved {
    int ended = -1;  // as waitpid tells it
    bool written = false;
    std::vector<std::string> messages;
    unsigned long long bytesRead = 0;  // by the save, as the system counts them

    bool Killed() const { return WIFSIGNALED(ended) && WTERMSIG(ended) == SIGKILL; }
    bool Finished() const { return WIFEXITED(ended) && WEXITSTATUS(ended) == 0; }
};

Step g_killAt = Step::temporaryCreated;

// The bytes this process has read from files so far, as the system counts them.
unsigned long long BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    unsigned long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}
constexpr char kSeparator = '\x1e';

// Each message after a separator.
std::string MessagesText(const ScopedMessageRecorder& messages) {
    std::string out;
    for (const std::string& message : messages.Texts()) out += kSeparator + message;
    return out;
}

std::vector<std::string> MessagesOf(const std::string& text) {
    std::vector<std::string> messages;
    for (size_t at = text.find(kSeparator); at != std::string::npos;) {
        const size_t next = text.find(kSeparator, at + 1);
        messages.push_back(text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
    return messages;
}

// Saves `bytes` as the user's file `file` in a child process, as `user`
// (the super-user when none), killed at `killAt` when given, after
// `prepare` (which may set limits of the child).
Saved SaveInChild(const fs::path& file, const std::vector<uint8_t>& bytes, const std::optional<TestUser>& user,
                  std::optional<Step> killAt = std::nullopt, const std::function<void()>& prepare = {}) {
    Saved saved;
    const std::string text = InChildProcess(
        [&] {
            if (prepare) prepare();
            if (killAt) {
                g_killAt = *killAt;
                ReplacingFile::SetStepObserver([](Step step) {
                    if (step == g_killAt) ::raise(SIGKILL);
                });
            }
            ScopedMessageRecorder messages;
            const unsigned long long before = BytesRead();
            const bool written = WriteFileBytes(file, bytes, ReplacingFile::Access::asTarget);
            const unsigned long long read = BytesRead() - before;
            return (written ? "1" : "0") + std::to_string(read) + MessagesText(messages);
        },
        saved.ended, user);
    saved.written = text.starts_with("1");
    saved.bytesRead = std::strtoull(text.c_str() + std::min<size_t>(1, text.size()), nullptr, 10);
    saved.messages = MessagesOf(text);
    return saved;
}

// Forks a child process that becomes `user` and runs `body` with the write
// end of a pipe to the test and the read end of one from it, then ends;
// `fromChild` and `toChild` receive the test's ends. The child's process
// number, or -1.
pid_t ForkAs(const TestUser& user, int& fromChild, int& toChild, const std::function<void(int, int)>& body) {
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) {
        ADD_FAILURE() << "no pipe";
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(up[0]);
        ::close(down[1]);
        if (::setgroups(user.groups.size(), user.groups.data()) != 0 || ::setgid(user.gid) != 0 ||
            ::setuid(user.uid) != 0)
            ::_exit(120);
        ::prctl(PR_SET_DUMPABLE, 1);  // as a process the user starts
        body(up[1], down[0]);
        ::_exit(0);
    }
    ::close(up[1]);
    ::close(down[0]);
    fromChild = up[0];
    toChild = down[1];
    return child;
}

// A save of `file` in a child process, as `user`, that stops at `step`:
// until the test lets it go on, or for `pause` when one is given.
class PausedSave {
public:
    PausedSave(const fs::path& file, const std::vector<uint8_t>& bytes, const TestUser& user, Step step,
               std::optional<std::chrono::milliseconds> pause = std::nullopt) {
        m_child = ForkAs(user, m_reached, m_proceed, [&](int reached, int proceed) {
            s_step = step;
            s_reached = reached;
            s_proceed = proceed;
            s_pause = pause ? static_cast<int>(pause->count()) : -1;
            ReplacingFile::SetStepObserver([](Step at) {
                if (at != s_step) return;
                const char mark = 1;
                if (::write(s_reached, &mark, 1) != 1) ::_exit(122);
                char go = 0;
                if (s_pause >= 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(s_pause));
                else if (::read(s_proceed, &go, 1) < 0)
                    ::_exit(123);
            });
            ScopedMessageRecorder messages;
            const bool written = WriteFileBytes(file, bytes, ReplacingFile::Access::asTarget);
            const std::string told = MessagesText(messages);
            if (::write(s_reached, told.data(), told.size()) != static_cast<ssize_t>(told.size())) ::_exit(124);
            ::_exit(written && told.empty() ? 0 : 1);
        });
    }
    ~PausedSave() { Finish(); }

    // Waits until the save has come to its step; false when it ended first.
    bool Reached() {
        char mark = 0;
        return ::read(m_reached, &mark, 1) == 1;
    }
    // Lets it go on and waits for its end; true when it wrote the file
    // without a message.
    bool Finish() {
        if (m_child <= 0) return false;
        ::close(m_proceed);
        std::string told;
        char buffer[4096];
        for (ssize_t got; (got = ::read(m_reached, buffer, sizeof buffer)) > 0;) told.append(buffer, static_cast<size_t>(got));
        ::close(m_reached);
        m_messages = MessagesOf(told);
        int ended = -1;
        const bool bWaited = ::waitpid(m_child, &ended, 0) == m_child;
        m_child = -1;
        return bWaited && WIFEXITED(ended) && WEXITSTATUS(ended) == 0;
    }
    // The messages the save showed, once it has finished.
    const std::vector<std::string>& Messages() const { return m_messages; }
    // Ends the process where it is; Finish then waits for its end.
    void Kill() const {
        if (m_child > 0) ::kill(m_child, SIGKILL);
    }
    pid_t Pid() const { return m_child; }

private:
    static inline Step s_step = Step::temporaryCreated;
    static inline int s_reached = -1, s_proceed = -1, s_pause = -1;
    pid_t m_child = -1;
    int m_reached = -1, m_proceed = -1;
    std::vector<std::string> m_messages;
};

// What a save that waited for another says holds it: the process of this
// program `pid`.
std::string HeldBy(pid_t pid) {
    std::string name;
    std::ifstream("/proc/self/comm") >> name;
    return "Process " + std::to_string(pid) + " (" + name + ") holds it.";
}

// The name of the lock file that the last build made beside the file
// `name` for its saves: ".vlm-lock-" and 13 letters of a check number of the
// name.
std::string OldNameLock(const std::string& name) {
    ContentCheck check;
    check.Add(name.data(), name.size());
    uint64_t hash = check.Mark().sum;
    std::string lock = ".vlm-lock-";
    for (int i = 0; i < 13; ++i, hash >>= 5) lock += "0123456789abcdefghijklmnopqrstuv"[hash & 31];
    return lock;
}

// Paths are quoted: a long one by its first folder and as much of its end as fits.
std::string InterruptedMessage(const fs::path& file, const fs::path& copy) {
    return "A save of this file was interrupted and it may be damaged:\n" + QuotedPath(file.string()) +
           "\nIts old content is kept in:\n" + QuotedPath(copy.string());
}

// What a save that completes says of the copy it keeps: the file, which it
// has just written whole, is not called damaged.
std::string KeptCopyMessage(const fs::path& file, const fs::path& copy) {
    return "A save of this file was interrupted:\n" + QuotedPath(file.string()) + "\nIts old content is kept in:\n" +
           QuotedPath(copy.string());
}

// What the check of `folder` at start-up tells, run as `user` (the
// super-user when none) in a child process.
std::vector<std::string> MessagesAtStart(const fs::path& folder, const std::optional<TestUser>& user) {
    int ended = -1;
    return MessagesOf(InChildProcess(
        [&] {
            ScopedMessageRecorder messages;
            CheckInterruptedSaves(folder);
            return MessagesText(messages);
        },
        ended, user));
}

// Whether `user` may open `file` with `flags`.
bool MayOpen(const TestUser& user, const fs::path& file, int flags) {
    int ended = -1;
    const std::string opened = InChildProcess(
        [&] {
            const int fd = ::open(file.c_str(), flags | O_CLOEXEC);
            return std::string(fd >= 0 ? "1" : "0");
        },
        ended, user);
    return opened == "1";
}

// Runs `body` in a child process, as the super-user, with a memory file
// system of `type` mounted at the new folder `disk`, seen by that child and
// its children alone; its text, or "no mount" where the system lets none be
// mounted.
std::string OnOwnDisk(const fs::path& disk, const char* type, const char* options,
                      const std::function<std::string()>& body) {
    fs::create_directory(disk);
    int ended = -1;
    return InChildProcess(
        [&] {
            const bool bMounted = ::unshare(CLONE_NEWNS) == 0 &&
                                  ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                                  ::mount(type, disk.c_str(), type, 0, options) == 0;
            return bMounted ? body() : std::string("no mount");
        },
        ended);
}

void Own(const fs::path& path, uid_t uid, gid_t gid, mode_t mode) {
    ASSERT_EQ(::lchown(path.c_str(), uid, gid), 0) << path;
    if (!fs::is_symlink(path)) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    }
}

}  // namespace

// A symbolic link that another user put in a folder that others may write
// (everybody, as /tmp, or a group), sticky or not, is not followed, as the
// system does not follow it in /tmp when it protects links, whatever the
// machine's setting: such a link could point a save at any file the saving
// user may write, a private one of the user's or, for the super-user, any.
// Links of the saving user, of the folder's owner or of the super-user are
// followed.
TEST(SaveSafety, AnotherUsersLinkInASharedFolderIsRefused) {
    const struct {
        const char* name;
        mode_t folderMode;  // of the group kSharedGroup
        uid_t folderOwner;
        uid_t linkOwner;
        bool folderLink;  // the link stands for a folder on the way, not for the file
        std::optional<TestUser> saver;  // the super-user when none
        bool refused;
    } cases[] = {
        {"another user's link, the super-user saving", 01777, 0, kOwner.uid, false, std::nullopt, true},
        {"another user's link to a folder on the way", 01777, 0, kOwner.uid, true, std::nullopt, true},
        {"another user's link, an ordinary user saving", 01777, 0, kOwner.uid, false, kSaver, true},
        {"a member's link in a folder of the group, the super-user saving", 01770, 0, kGroupMember.uid, false,
         std::nullopt, true},
        {"a member's link in a folder of the group, a member saving", 01770, 0, kGroupMember.uid, false, kSaver, true},
        {"the saving user's own link", 01777, 0, 0, false, std::nullopt, false},
        {"the folder owner's link", 01777, kOwner.uid, kOwner.uid, false, std::nullopt, false},
        {"a member's link in a folder of the group that is not sticky", 0770, 0, kGroupMember.uid, false, kSaver, true},
        {"a member's link in a folder of the group that gives its group", 02770, 0, kGroupMember.uid, false, kSaver,
         true},
        {"a member's link to a folder on the way, in a folder that gives its group", 02770, 0, kGroupMember.uid, true,
         kSaver, true},
        {"a member's link in a folder of the group that gives its group, the super-user saving", 02770, 0,
         kGroupMember.uid, false, std::nullopt, true},
        {"the super-user's link in a folder of the group that gives its group", 02770, 0, 0, false, kSaver, false},
        {"the saving user's own link in a folder of the group", 02770, 0, kSaver.uid, false, kSaver, false},
        {"another user's link in a folder only its owner may write", 0755, kOwner.uid, kGroupMember.uid, false, kSaver,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), 0, 0, 0755));
        const uid_t saver = c.saver ? c.saver->uid : 0;
        fs::create_directory(folder.File("private"));
        ASSERT_NO_FATAL_FAILURE(Own(folder.File("private"), saver, saver, 0700));
        const fs::path secret = folder.File("private") / "report.txt";
        ASSERT_NO_FATAL_FAILURE(PlantFile(secret, Bytes({1, 2, 3}), saver, saver, 0600));
        const fs::path shared = folder.File("shared");
        fs::create_directory(shared);
        ASSERT_NO_FATAL_FAILURE(Own(shared, c.folderOwner, kSharedGroup, c.folderMode));
        const fs::path link = shared / (c.folderLink ? "reports" : "report.txt");
        fs::create_symlink(c.folderLink ? folder.File("private") : secret, link);
        ASSERT_NO_FATAL_FAILURE(Own(link, c.linkOwner, c.linkOwner, 0));

        const Saved saved = SaveInChild(c.folderLink ? link / "report.txt" : link, Bytes({4, 5}), c.saver);
        EXPECT_TRUE(saved.Finished());
        EXPECT_EQ(saved.written, !c.refused);
        EXPECT_EQ(saved.messages,
                  c.refused ? std::vector<std::string>{"This file is reached through another user's symbolic link in "
                                                       "a shared folder:\n" +
                                                       link.string()}
                            : std::vector<std::string>{});
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadFileBytes(secret, bytes));
        EXPECT_EQ(bytes, c.refused ? Bytes({1, 2, 3}) : Bytes({4, 5}));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
    }
}

// A save killed at any of its steps loses no content. The file holds its
// complete old or new content, or its complete old content is in
// "<name>.old-content" beside it, readable by whoever may read the file and
// by nobody else. The next save of the file says where that copy is when
// the file may be damaged, or removes it without a word when the file holds
// that content again or the whole new content, and removes the temporary
// files that the killed save left.
TEST(SaveSafety, ASaveKilledAtAnyStepLosesNoContent) {
    const struct {
        const char* name;
        std::optional<TestUser> owner;  // the super-user when none
        std::optional<TestUser> saver;
        bool secondName;
        bool inPlace;
    } files[] = {
        {"the saving user's file, replaced", std::nullopt, std::nullopt, false, false},
        {"a file with a second name, rewritten in place", std::nullopt, std::nullopt, true, true},
        {"another user's file in the saver's group, rewritten in place", kOwner, kSaver, false, true},
        {"the saver's file in a group the saver is not in, rewritten in place", kOutsider, kOutsider, false, true},
    };
    const Step steps[] = {Step::temporaryCreated, Step::oldContentCopied,  Step::oldContentKept, Step::newContentFlushed,
                          Step::replaced,         Step::partlyRewritten,   Step::rewritten};
    // Longer than one piece of a rewrite, so that a kill within it leaves
    // new bytes over the old ones.
    const std::vector<uint8_t> old = Pattern(200000, 1), changed = Pattern(100000, 2), next = Pattern(300, 3);
    for (const auto& f : files) {
        for (const Step step : steps) {
            SCOPED_TRACE(std::string(f.name) + ", killed at step " + std::to_string(static_cast<int>(step)));
            TempFolder folder;
            const uid_t owner = f.owner ? f.owner->uid : 0;
            // The saver's own: in a folder that others may write, nothing is rewritten in place.
            ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), f.saver ? f.saver->uid : 0, kSharedGroup, 0755));
            const fs::path file = folder.File("job.vlx");
            const fs::path second = f.secondName ? folder.File("second.vlx") : fs::path();
            ASSERT_NO_FATAL_FAILURE(PlantFile(file, old, owner, kSharedGroup, 0660, second));

            const Saved killed = SaveInChild(file, changed, f.saver, step);
            const bool bOnItsWay = f.inPlace ? step != Step::replaced
                                             : step == Step::temporaryCreated || step == Step::newContentFlushed ||
                                                   step == Step::replaced;
            ASSERT_TRUE(bOnItsWay ? killed.Killed() : killed.Finished() && killed.written);
            const std::vector<uint8_t> content = folder.Read("job.vlx");
            const bool bKept = fs::exists(folder.File(kOldContent));
            EXPECT_TRUE(content == old || content == changed || bKept);
            if (f.inPlace && step == Step::partlyRewritten) {
                EXPECT_TRUE(content != old && content != changed && bKept);
            }
            if (f.secondName) {
                EXPECT_EQ(folder.Read("second.vlx"), content);
            }
            if (bKept) {
                EXPECT_EQ(folder.Read(kOldContent), old);
                if (f.owner) {
                    EXPECT_TRUE(MayOpen(*f.owner, folder.File(kOldContent), O_RDONLY));
                }
                EXPECT_TRUE(MayOpen(kGroupMember, folder.File(kOldContent), O_RDONLY));
                EXPECT_FALSE(MayOpen(kStranger, folder.File(kOldContent), O_RDONLY));
            }

            const bool bTold = bKept && content != old && content != changed;
            const Saved again = SaveInChild(file, next, f.saver);
            EXPECT_TRUE(again.Finished() && again.written);
            EXPECT_EQ(again.messages, bTold ? std::vector<std::string>{KeptCopyMessage(file, folder.File(kOldContent))}
                                            : std::vector<std::string>{});
            EXPECT_EQ(folder.Read("job.vlx"), next);
            std::vector<std::string> expected = {"job.vlx"};
            if (bTold) expected.push_back(kOldContent);
            if (f.secondName) expected.push_back("second.vlx");
            EXPECT_EQ(folder.Entries(), expected);
        }
    }
}

// A save that runs keeps its files while a save of another file in the
// folder clears away what saves that are gone left: its temporary file and
// its copy of the old content stay, nobody is told of them, and it
// completes.
TEST(SaveSafety, ASaveThatRunsKeepsItsFilesWhileAnotherClearsLeftovers) {
    for (const bool bInPlace : {false, true}) {
        SCOPED_TRACE(bInPlace ? "rewritten in place" : "replaced");
        TempFolder folder;
        folder.Write("job.vlx", Bytes({1, 2}));
        if (bInPlace) fs::create_hard_link(folder.File("job.vlx"), folder.File("second.vlx"));
        ReplacingFile running;
        ASSERT_TRUE(running.Open(folder.File("job.vlx"), ReplacingFile::Access::asTarget));
        ASSERT_TRUE(running.Write("\x03", 1));
        const std::vector<std::string> during = folder.Entries();
        ASSERT_EQ(during.size(), bInPlace ? 4u : 2u);  // the temporary file, and the copy

        EXPECT_TRUE(WriteFileBytes(folder.File("other.vlx"), Bytes({4}), ReplacingFile::Access::asTarget));
        std::vector<std::string> expected = during;
        expected.push_back("other.vlx");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folder.Entries(), expected);
        EXPECT_TRUE(running.Commit());
        EXPECT_EQ(folder.Read("job.vlx"), Bytes({3}));
        EXPECT_EQ(folder.Entries(), (bInPlace ? std::vector<std::string>{"job.vlx", "other.vlx", "second.vlx"}
                                              : std::vector<std::string>{"job.vlx", "other.vlx"}));
    }
}

// A file's access list and extended attributes stay with it. A file of mode
// 640 whose access list gives a listed user read and write keeps exactly
// that: its group gains no write, the listed user loses nothing. A file
// without one gains none from its folder (whose default list the system
// gives new files). An attribute that the saving user may not give a new
// file keeps the file itself, rewritten in place.
TEST(SaveSafety, AccessListsAndExtendedAttributesStayWithTheFile) {
    const std::string list = AccessList({{1, 6}, {2, 6, kListed.uid}, {4, 4}, {0x10, 6}, {0x20, 0}});
    const struct {
        const char* name;
        std::optional<TestUser> saver;  // the super-user when none; it owns the file
        std::map<std::string, std::string> attributes;
        bool folderList;  // the folder gives new files the access list
        bool inPlace;
    } cases[] = {
        {"an access list, the super-user saving", std::nullopt,
         {{"system.posix_acl_access", list}, {"user.note", "kept"}}, false, false},
        {"an access list, its owner saving", kSaver, {{"system.posix_acl_access", list}, {"user.note", "kept"}}, false,
         false},
        {"no access list, in a folder that gives new files one", std::nullopt, {}, true, false},
        {"an attribute only the super-user may give", kSaver, {{"security.velmora", "kept"}}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const uid_t owner = c.saver ? c.saver->uid : 0;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), owner, owner, 0755));
        const fs::path file = folder.File("job.vlx");
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, Bytes({1, 2, 3}), owner, kSharedGroup, 0640));
        for (const auto& [name, value] : c.attributes)
            ASSERT_EQ(::setxattr(file.c_str(), name.c_str(), value.data(), value.size(), 0), 0) << name;
        if (c.folderList) {
            ASSERT_EQ(::setxattr(folder.Path().c_str(), "system.posix_acl_default", list.data(), list.size(), 0), 0);
        }
        const struct stat before = StatOf(file);

        const Saved saved = SaveInChild(file, Bytes({4, 5}), c.saver);
        EXPECT_TRUE(saved.Finished() && saved.written);
        EXPECT_EQ(saved.messages, std::vector<std::string>{});
        EXPECT_EQ(folder.Read("job.vlx"), Bytes({4, 5}));
        const struct stat after = StatOf(file);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
        EXPECT_EQ(Attributes(file), c.attributes);
        EXPECT_EQ(MayOpen(kListed, file, O_RDWR), c.attributes.count("system.posix_acl_access") == 1);
        EXPECT_TRUE(MayOpen(kGroupMember, file, O_RDONLY));
        EXPECT_FALSE(MayOpen(kGroupMember, file, O_WRONLY));
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"job.vlx"});
    }
}

// Only regular files are replaced: a device, a pipe or a socket where the
// file is to go (or where its link leads) is refused with a message and
// stays what it was.
TEST(SaveSafety, OnlyRegularFilesAreReplaced) {
    const auto makePipe = [](const fs::path& path) { return ::mkfifo(path.c_str(), 0666) == 0; };
    const struct {
        const char* name;
        std::function<bool(const fs::path&)> make;
        bool throughLink;
        ReplacingFile::Access access;
    } cases[] = {
        {"a pipe", makePipe, false, ReplacingFile::Access::asTarget},
        {"a socket",
         [](const fs::path& path) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address {};
             address.sun_family = AF_UNIX;
             path.string().copy(address.sun_path, sizeof address.sun_path - 1);
             const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return bound;
         },
         false, ReplacingFile::Access::asTarget},
        {"a character device",
         [](const fs::path& path) { return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }, false,
         ReplacingFile::Access::asTarget},
        {"a link to a pipe", makePipe, true, ReplacingFile::Access::asTarget},
        {"a pipe for a plain file of the program's", makePipe, false, ReplacingFile::Access::ownerOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path special = folder.File("special");
        ASSERT_TRUE(c.make(special));
        const mode_t kind = StatOf(special).st_mode & S_IFMT;
        if (c.throughLink) fs::create_symlink("special", folder.File("link"));
        const std::vector<std::string> entries = folder.Entries();

        ScopedMessageRecorder messages;
        EXPECT_FALSE(WriteFileBytes(folder.File(c.throughLink ? "link" : "special"), Bytes({1, 2, 3, 4, 5, 6}), c.access));
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"This is not a regular file and cannot be replaced:\n" + special.string()});
        EXPECT_EQ(StatOf(special).st_mode & S_IFMT, kind);
        EXPECT_EQ(folder.Entries(), entries);
    }
}

// Another user who fills a shared folder with names that the program's
// temporary files and copies could be foreseen to take stops no save there,
// and is told of nothing: the lock of a new file's name among them, held.
// The saver writes a new file, and replaces a file of its own.
TEST(SaveSafety, NamesPlantedInASharedFolderStopNoSave) {
    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), 0, 0, 0755));
    const fs::path shared = folder.File("shared");
    fs::create_directory(shared);
    ASSERT_NO_FATAL_FAILURE(Own(shared, kOwner.uid, kOwner.gid, 01777));
    ASSERT_NO_FATAL_FAILURE(PlantFile(shared / "job.vlx", Bytes({1}), kSaver.uid, kSharedGroup, 0666));
    // Names made of the process number and a count of its saves, as many
    // as this process could have made so far.
    std::vector<std::string> planted = {"job.vlx.old-content"};
    for (int n = 1; n <= 1000; ++n) planted.push_back(".vlm" + std::to_string(::getpid()) + "-" + std::to_string(n));
    // The names of the last build's locks, that of the new file held as if
    // its save ran for ever.
    planted.push_back(OldNameLock("job.vlx"));
    planted.push_back(OldNameLock("new.vlx"));
    ASSERT_EQ(planted.size(), 1003u);
    UniqueFd heldLock;
    for (const std::string& name : planted) {
        UniqueFd fd(::open((shared / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        ASSERT_TRUE(fd && ::fchown(fd.Get(), kGroupMember.uid, kGroupMember.gid) == 0 && ::write(fd.Get(), "9", 1) == 1)
            << name;
        if (name == planted.back()) heldLock = std::move(fd);
    }
    ASSERT_EQ(::flock(heldLock.Get(), LOCK_EX), 0);

    for (const char* name : {"new.vlx", "job.vlx"}) {  // made, and replaced
        SCOPED_TRACE(name);
        const Saved saved = SaveInChild(shared / name, Bytes({2, 3}), kSaver);
        EXPECT_TRUE(saved.Finished() && saved.written);
        EXPECT_EQ(saved.messages, std::vector<std::string>{});
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadFileBytes(shared / name, bytes));
        EXPECT_EQ(bytes, Bytes({2, 3}));
    }
    EXPECT_EQ(StatOf(shared / "job.vlx").st_uid, kSaver.uid);
    for (const std::string& name : planted) EXPECT_TRUE(fs::exists(shared / name)) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(planted.size() + 2));
}

// Every rewrite in place keeps what the file holds when it starts, also
// where interrupted saves have left copies: each killed save leaves a whole
// copy of what the file held before it. The save that then completes keeps
// the copy made while the file was whole (the first), names it, and removes
// the others: one copy stays. The saves after say nothing of it and leave
// it as it is, until a later interrupted save and the save that completes
// after it keep a newer one in its place.
TEST(SaveSafety, InterruptedSavesLeaveOneCopyNamedOnce) {
    const struct {
        const char* name;
        std::optional<TestUser> owner;  // the super-user when none
        std::optional<TestUser> saver;
        bool secondName;
    } cases[] = {
        {"a file with a second name, the super-user saving", std::nullopt, std::nullopt, true},
        {"another user's file in the saver's group", kOwner, kSaver, false},
    };
    const std::vector<uint8_t> old = Pattern(200000, 1);
    const auto copies = [](const TempFolder& folder) {
        std::vector<std::string> found;
        for (const std::string& entry : folder.Entries())
            if (entry.starts_with(kOldContent)) found.push_back(entry);
        return found;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const uid_t owner = c.owner ? c.owner->uid : 0;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), c.saver ? c.saver->uid : 0, kSharedGroup, 0755));
        const fs::path file = folder.File("job.vlx");
        ASSERT_NO_FATAL_FAILURE(
            PlantFile(file, old, owner, kSharedGroup, 0660, c.secondName ? folder.File("second.vlx") : fs::path()));
        std::vector<std::string> withCopy = {"job.vlx", kOldContent};
        if (c.secondName) withCopy.push_back("second.vlx");

        std::vector<std::vector<uint8_t>> held = {old};
        for (int seed = 2; seed <= 4; ++seed) {
            ASSERT_TRUE(SaveInChild(file, Pattern(100000, seed), c.saver, Step::partlyRewritten).Killed());
            held.push_back(folder.Read("job.vlx"));
        }
        held.pop_back();  // what the last one left in the file
        std::vector<std::vector<uint8_t>> kept;
        for (const std::string& copy : copies(folder)) kept.push_back(folder.Read(copy));
        std::sort(kept.begin(), kept.end());
        std::sort(held.begin(), held.end());
        EXPECT_EQ(kept, held);
        EXPECT_EQ(folder.Read(kOldContent), old);

        const Saved told = SaveInChild(file, Pattern(300, 5), c.saver);
        EXPECT_TRUE(told.Finished() && told.written);
        EXPECT_EQ(told.messages, std::vector<std::string>{KeptCopyMessage(file, folder.File(kOldContent))});
        EXPECT_EQ(folder.Read("job.vlx"), Pattern(300, 5));
        EXPECT_EQ(folder.Entries(), withCopy);

        const Saved after = SaveInChild(file, Pattern(400, 6), c.saver);
        EXPECT_TRUE(after.Finished() && after.written);
        EXPECT_EQ(after.messages, std::vector<std::string>{});
        EXPECT_EQ(folder.Read("job.vlx"), Pattern(400, 6));
        EXPECT_EQ(folder.Entries(), withCopy);
        EXPECT_EQ(folder.Read(kOldContent), old);

        ASSERT_TRUE(SaveInChild(file, Pattern(100000, 7), c.saver, Step::partlyRewritten).Killed());
        const std::vector<std::string> both = copies(folder);
        ASSERT_EQ(both.size(), 2u);
        const Saved newer = SaveInChild(file, Pattern(500, 8), c.saver);
        EXPECT_TRUE(newer.Finished() && newer.written);
        EXPECT_EQ(newer.messages, std::vector<std::string>{KeptCopyMessage(file, folder.File(both[1]))});
        EXPECT_EQ(copies(folder), std::vector<std::string>{both[1]});
        EXPECT_EQ(folder.Read(both[1]), Pattern(400, 6));
    }
}

// A rewrite in place keeps what the file holds when it starts, also where
// an interrupted save has left a copy of an older content: the file was
// changed since (here by another program), and a rewrite that fails on a
// full disk, before or within the file, leaves it holding that content,
// the older copy as it was, and a message naming both the reason and the
// older copy. The disk is a memory file system of the child's own, where
// the system lets a test mount one.
TEST(SaveSafety, ARewriteBesideAnEarlierCopyKeepsWhatTheFileHoldsNow) {
    TempFolder folder;
    const fs::path disk = folder.File("disk");
    const fs::path file = disk / "job.vlx", copy = disk / kOldContent;
    const std::vector<uint8_t> older = Pattern(200000, 1), now = Pattern(200000, 7), next = Pattern(500000, 2);
    // Room left for: the copy of what the file holds and the new content,
    // and not the growth of the file; the new content alone.
    for (const size_t room : {750000u, 650000u}) {
        SCOPED_TRACE(room);
        const std::string text = OnOwnDisk(disk, "tmpfs", "size=2m,mode=0755", [&] {
            if (!WriteFileBytes(copy, older) || !WriteFileBytes(file, now) ||
                ::link(file.c_str(), (disk / "second.vlx").c_str()) != 0)
                return std::string("not planted");
            MarkAsInterruptedCopy(copy);
            struct statvfs space {};
            if (::statvfs(disk.c_str(), &space) != 0) return std::string("no room");
            const size_t free = space.f_bavail * space.f_frsize;
            if (free < room || !WriteFileBytes(disk / "filler", std::vector<uint8_t>(free - room)))
                return std::string("no room");
            ScopedMessageRecorder messages;
            const bool written = WriteFileBytes(file, next, ReplacingFile::Access::asTarget);
            std::vector<uint8_t> bytes, kept;
            std::string out = written ? "written" : "refused";
            out += ReadFileBytes(file, bytes) && bytes == now ? ", kept" : ", changed";
            out += ReadFileBytes(copy, kept) && kept == older ? ", the older copy kept" : ", the older copy changed";
            for (const std::string& message : messages.Texts()) out += "\n" + message;
            std::vector<std::string> entries;
            for (const auto& entry : fs::directory_iterator(disk)) entries.push_back(entry.path().filename().string());
            std::sort(entries.begin(), entries.end());
            out += "\n";
            for (const std::string& entry : entries) out += entry + " ";
            return out;
        });
        if (text == "no mount") GTEST_SKIP() << "the system lets no memory file system be mounted here";
        EXPECT_EQ(text, "refused, kept, the older copy kept\nThe file cannot be written:\n" + file.string() +
                            "\nThe disk is full.\n\n" + InterruptedMessage(file, copy) + "\nfiller job.vlx " +
                            kOldContent + " second.vlx ");
    }
}

// A save killed at any of its steps where an interrupted save has left a
// copy of an older content, and the file was changed since, loses neither:
// the file holds what it held or the whole new content, or a copy of this
// save holds what it held, and the older copy stays as it was. The save
// that completes next leaves one copy at most, the older one, and names it;
// nothing is named again at the next start.
TEST(SaveSafety, ASaveKilledAtAnyStepBesideAnEarlierCopyLosesNoContent) {
    const Step steps[] = {Step::temporaryCreated, Step::oldContentCopied, Step::oldContentKept,
                          Step::newContentFlushed, Step::partlyRewritten, Step::rewritten, Step::copyKept};
    const std::vector<uint8_t> older = Pattern(200000, 1), now = Pattern(150000, 7), changed = Pattern(100000, 2),
                               next = Pattern(300, 3);
    for (const Step step : steps) {
        SCOPED_TRACE("killed at step " + std::to_string(static_cast<int>(step)));
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), kSaver.uid, kSharedGroup, 0755));
        const fs::path file = folder.File("job.vlx");
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, now, kSaver.uid, kSharedGroup, 0660, folder.File("second.vlx")));
        ASSERT_NO_FATAL_FAILURE(PlantFile(folder.File(kOldContent), older, kSaver.uid, kSharedGroup, 0660));
        MarkAsInterruptedCopy(folder.File(kOldContent));

        // Kept as the save completes: the step comes at the end of a save
        // that finds the older copy.
        ASSERT_TRUE(SaveInChild(file, changed, kSaver, step).Killed());
        const std::vector<uint8_t> content = folder.Read("job.vlx");
        bool bNowKept = content == now || content == changed;
        std::vector<std::string> copies;
        for (const std::string& entry : folder.Entries()) {
            if (!entry.starts_with(kOldContent)) continue;
            copies.push_back(entry);
            bNowKept = bNowKept || folder.Read(entry) == now;
        }
        EXPECT_TRUE(bNowKept);
        if (step != Step::rewritten) {
            EXPECT_EQ(folder.Read(kOldContent), older);
        }
        if (step == Step::partlyRewritten) {
            EXPECT_TRUE(content != now && content != changed);
        }

        const Saved again = SaveInChild(file, next, kSaver);
        EXPECT_TRUE(again.Finished() && again.written);
        EXPECT_EQ(folder.Read("job.vlx"), next);
        // Killed once the file held the whole new content: it is whole,
        // and what interrupted saves left goes.
        std::vector<std::string> expected = {"job.vlx", kOldContent, "second.vlx"};
        if (step == Step::rewritten) {
            EXPECT_EQ(again.messages, std::vector<std::string>{});
            expected.erase(expected.begin() + 1);
        } else {
            EXPECT_EQ(again.messages, std::vector<std::string>{KeptCopyMessage(file, folder.File(kOldContent))});
        }
        EXPECT_EQ(folder.Entries(), expected);
        if (step != Step::rewritten) {
            EXPECT_EQ(folder.Read(kOldContent), older);
        }

        EXPECT_EQ(MessagesAtStart(folder.Path(), kSaver), std::vector<std::string>{});
        EXPECT_EQ(folder.Entries(), expected);
    }
}

// A save that dies while a second save of the file waits for its turn
// leaves a copy that the second names: it judges what is beside the file
// once it has its turn. The second completes, and the copy stays, the one
// copy, named.
TEST(SaveSafety, ASaveThatDiesWhileAnotherWaitsLeavesNoCopyUnnamed) {
    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), kSaver.uid, kSaver.gid, 0755));
    const fs::path file = folder.File("job.vlx");
    const std::vector<uint8_t> old = Pattern(200000, 1);
    ASSERT_NO_FATAL_FAILURE(PlantFile(file, old, kSaver.uid, kSaver.gid, 0644, folder.File("second.vlx")));

    PausedSave dying(file, Pattern(150000, 2), kSaver, Step::partlyRewritten);
    ASSERT_TRUE(dying.Reached());
    // Never paused: copyKept comes only where a copy stays.
    PausedSave waiting(file, Pattern(300, 3), kSaver, Step::replaced);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    dying.Kill();
    EXPECT_FALSE(dying.Finish());
    EXPECT_FALSE(waiting.Finish());  // it wrote the file, with a message
    EXPECT_EQ(waiting.Messages(), std::vector<std::string>{KeptCopyMessage(file, folder.File(kOldContent))});
    EXPECT_EQ(folder.Read("job.vlx"), Pattern(300, 3));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"job.vlx", kOldContent, "second.vlx"}));
    EXPECT_EQ(folder.Read(kOldContent), old);
}

// Twelve rewrites in place of a file, eight of them killed at one step or
// another, leave after each save that completes one copy at most beside
// the file, holding a whole content the file had before, and every copy
// there has been named.
TEST(SaveSafety, ManyInterruptedSavesLeaveOneNamedCopyAtMost) {
    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), kSaver.uid, kSaver.gid, 0755));
    const fs::path file = folder.File("report.txt");
    ASSERT_NO_FATAL_FAILURE(PlantFile(file, Pattern(120000, 0), kSaver.uid, kSaver.gid, 0644, folder.File("second.txt")));
    const std::optional<Step> rounds[] = {Step::partlyRewritten, Step::oldContentKept, std::nullopt,
                                          Step::partlyRewritten, Step::newContentFlushed, Step::partlyRewritten,
                                          std::nullopt,          Step::rewritten,         Step::partlyRewritten,
                                          Step::copyKept,        std::nullopt,            std::nullopt};
    std::vector<std::vector<uint8_t>> whole = {Pattern(120000, 0)};  // every content a completed save left
    std::string named;
    for (size_t round = 0; round < std::size(rounds); ++round) {
        SCOPED_TRACE(round);
        const std::vector<uint8_t> bytes = Pattern(100000 + round * 1000, static_cast<int>(round) + 1);
        const Saved saved = SaveInChild(file, bytes, kSaver, rounds[round]);
        for (const std::string& message : saved.messages) named += message;
        if (rounds[round]) {
            ASSERT_TRUE(saved.Killed());
            if (folder.Read("report.txt") == bytes) whole.push_back(bytes);
            continue;
        }
        ASSERT_TRUE(saved.Finished() && saved.written);
        whole.push_back(bytes);
        std::vector<std::string> copies;
        for (const std::string& entry : folder.Entries())
            if (entry.starts_with("report.txt.old-content")) copies.push_back(entry);
        EXPECT_LE(copies.size(), 1u) << ::testing::PrintToString(folder.Entries()) << named;
        for (const std::string& copy : copies) {
            EXPECT_NE(named.find(folder.File(copy).string()), std::string::npos) << copy;
            EXPECT_NE(std::find(whole.begin(), whole.end(), folder.Read(copy)), whole.end()) << copy;
        }
    }
}

// The save that completes after an interrupted one names the copy it keeps
// without calling the file, which it has just written whole, damaged. That
// copy is the user's: another program that then changes the file damages
// nothing, and neither the next save nor the next start says so. The copy
// stays as it is.
TEST(SaveSafety, ACompletedSaveLeavesNoFileToCallDamaged) {
    for (const std::optional<TestUser>& saver : {std::optional<TestUser>(), std::optional<TestUser>(kSaver)}) {
        SCOPED_TRACE(saver ? "an ordinary user saving" : "the super-user saving");
        TempFolder folder;
        const uid_t self = saver ? saver->uid : 0;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), self, self, 0755));
        const fs::path file = folder.File("job.vlx");
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, Pattern(200000, 1), self, self, 0644, folder.File("second.vlx")));
        ASSERT_TRUE(SaveInChild(file, Pattern(100000, 2), saver, Step::partlyRewritten).Killed());
        const Saved told = SaveInChild(file, Pattern(300, 3), saver);
        EXPECT_EQ(told.messages, std::vector<std::string>{KeptCopyMessage(file, folder.File(kOldContent))});

        std::ofstream(file, std::ios::binary | std::ios::app) << "edited by another program";
        const Saved next = SaveInChild(file, Pattern(400, 4), saver);
        EXPECT_TRUE(next.Finished() && next.written);
        EXPECT_EQ(next.messages, std::vector<std::string>{});
        std::ofstream(file, std::ios::binary | std::ios::app) << "edited again";
        EXPECT_EQ(MessagesAtStart(folder.Path(), saver), std::vector<std::string>{});
        EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"job.vlx", kOldContent, "second.vlx"}));
        EXPECT_EQ(folder.Read(kOldContent), Pattern(200000, 1));
    }
}

// Where the file system keeps no extended attributes, no copy can be
// marked: a copy is known by a name only the program makes, which holds a
// check of its content, and whether the file is whole cannot be told. A
// user's file named "<name>.old-content" is the user's there too: a save
// killed midway leaves a copy of its own of the old content, and no save
// or start names the user's file or changes it. A save then says where the
// copy is, and not that the file may be damaged, every run. The disk is a
// memory file system of the child's own without attributes, where the
// system lets a test mount one.
TEST(SaveSafety, WithoutAttributesACopyIsKnownByItsCheckedName) {
    TempFolder folder;
    const fs::path disk = folder.File("disk");
    const fs::path file = disk / "job.vlx";
    const std::vector<uint8_t> users = Pattern(1000, 9);
    std::string text = OnOwnDisk(disk, "ramfs", nullptr, [&] {
        if (!WriteFileBytes(file, Pattern(200000, 1)) || ::link(file.c_str(), (disk / "second.vlx").c_str()) != 0 ||
            !WriteFileBytes(disk / kOldContent, users))
            return std::string("not planted");
        if (!SaveInChild(file, Pattern(100000, 2), std::nullopt, Step::partlyRewritten).Killed())
            return std::string("not killed");
        std::string out;
        for (int seed = 3; seed <= 4; ++seed) {
            const Saved saved = SaveInChild(file, Pattern(300, seed), std::nullopt);
            out += saved.written ? "written" : "refused";
            for (const std::string& message : saved.messages) out += kSeparator + message;
            out += "\n";
        }
        out += "start";
        for (const std::string& message : MessagesAtStart(disk, std::nullopt)) out += kSeparator + message;
        out += "\n";
        std::vector<uint8_t> bytes;
        std::string copy;
        for (const auto& entry : fs::directory_iterator(disk)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > std::string(kOldContent).size() && name.starts_with("job.vlx.")) {
                copy = name;
                out += ReadFileBytes(entry.path(), bytes) && bytes == Pattern(200000, 1) ? "old content kept\n" : "lost\n";
            }
        }
        out += ReadFileBytes(disk / kOldContent, bytes) && bytes == users ? "the user's file kept\n" : "changed\n";
        out += std::to_string(std::distance(fs::directory_iterator(disk), fs::directory_iterator())) + " files";
        return out + kSeparator + copy;
    });
    if (text == "no mount") GTEST_SKIP() << "the system lets no memory file system be mounted here";
    const std::string copy = text.substr(text.rfind(kSeparator) + 1);
    text.erase(text.rfind(kSeparator));
    EXPECT_TRUE(copy.starts_with(std::string(kOldContent) + "-") && copy.size() == std::string(kOldContent).size() + 17)
        << copy;
    const std::string told = "A save of this file was interrupted:\n" + file.string() + "\nIts old content is kept in:\n" +
                             (disk / copy).string();
    EXPECT_EQ(text, std::string("written") + kSeparator + told + "\nwritten" + kSeparator + told + "\nstart" +
                        kSeparator + told + "\nold content kept\nthe user's file kept\n4 files");
}

// Without attributes too, a save killed at any of its steps beside the copy
// that an interrupted save left loses nothing, takes nothing from the
// user's file named "<name>.old-content", and the save that completes next
// leaves one copy, the one of the content from before the first
// interruption, and names it.
TEST(SaveSafety, WithoutAttributesASaveKilledAtAnyStepLosesNoContent) {
    const Step steps[] = {Step::temporaryCreated, Step::oldContentCopied, Step::oldContentKept,
                          Step::newContentFlushed, Step::partlyRewritten, Step::rewritten, Step::copyKept};
    const std::vector<uint8_t> old = Pattern(200000, 1), users = Pattern(1000, 9);
    TempFolder folder;
    const fs::path disk = folder.File("disk");
    const std::string text = OnOwnDisk(disk, "ramfs", nullptr, [&] {
        std::string out;
        for (const Step step : steps) {
            const fs::path place = disk / std::to_string(static_cast<int>(step));
            const fs::path file = place / "job.vlx";
            fs::create_directory(place);
            if (!WriteFileBytes(file, old) || ::link(file.c_str(), (place / "second.vlx").c_str()) != 0 ||
                !WriteFileBytes(place / kOldContent, users))
                return std::string("not planted");
            const bool bKilled = SaveInChild(file, Pattern(100000, 2), std::nullopt, Step::partlyRewritten).Killed() &&
                                 SaveInChild(file, Pattern(90000, 3), std::nullopt, step).Killed();
            const Saved saved = SaveInChild(file, Pattern(300, 4), std::nullopt);
            std::vector<uint8_t> bytes;
            int copies = 0;
            bool bOldKept = false, bNamed = saved.messages.size() == 1;
            for (const auto& entry : fs::directory_iterator(place)) {
                const std::string name = entry.path().filename().string();
                if (!name.starts_with(std::string(kOldContent) + "-")) continue;
                ++copies;
                bOldKept = ReadFileBytes(entry.path(), bytes) && bytes == old;
                bNamed = bNamed && saved.messages[0].ends_with("\n" + entry.path().string());
            }
            out += std::to_string(static_cast<int>(step)) + (bKilled ? " killed" : " not killed") +
                   (saved.written ? ", written" : ", refused") + ", " + std::to_string(copies) + " copy" +
                   (bOldKept ? ", the old content" : "") + (bNamed ? ", named" : "") +
                   (ReadFileBytes(place / kOldContent, bytes) && bytes == users ? ", the user's file kept" : "") + "\n";
        }
        return out;
    });
    if (text == "no mount") GTEST_SKIP() << "the system lets no memory file system be mounted here";
    std::string expected;
    for (const Step step : steps)
        expected += std::to_string(static_cast<int>(step)) +
                    " killed, written, 1 copy, the old content, named, the user's file kept\n";
    EXPECT_EQ(text, expected);
}

// A user's own file named like a copy of old content, without the mark that
// a save gives its copies, is none of the program's: no save and no check
// at start-up names it or removes it, whatever it holds.
TEST(SaveSafety, AFileNamedLikeACopyWithoutItsMarkIsTheUsers) {
    const struct {
        const char* name;
        std::vector<uint8_t> held;
    } cases[] = {
        {"the same bytes as the file", Bytes({1, 2, 3})},
        {"other bytes", Bytes({7})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write("job.vlx", Bytes({1, 2, 3}));
        folder.Write(kOldContent, c.held);
        ScopedMessageRecorder messages;
        CheckInterruptedSaves(folder.Path());
        EXPECT_TRUE(WriteFileBytes(folder.File("job.vlx"), Bytes({4}), ReplacingFile::Access::asTarget));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
        EXPECT_EQ(folder.Read(kOldContent), c.held);
        EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"job.vlx", kOldContent}));
    }
}

// A save tells the user once: a save that fails while an interrupted one
// has left a copy says why it failed and where the copy is in one message.
TEST(SaveSafety, AFailedSaveTellsOfTheKeptCopyInTheSameMessage) {
    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), kSaver.uid, kSaver.gid, 0755));
    const fs::path file = folder.File("job.vlx");
    ASSERT_NO_FATAL_FAILURE(PlantFile(file, Pattern(200000, 1), kSaver.uid, kSaver.gid, 0644, folder.File("second.vlx")));
    ASSERT_TRUE(SaveInChild(file, Pattern(100000, 2), kSaver, Step::partlyRewritten).Killed());
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);

    const Saved saved = SaveInChild(file, Pattern(300, 3), kSaver);
    EXPECT_FALSE(saved.written);
    EXPECT_EQ(saved.messages, std::vector<std::string>{"The file cannot be written:\n" + file.string() +
                                                       "\nIt is read-only.\n\n" +
                                                       InterruptedMessage(file, folder.File(kOldContent))});
}

// A file that another user, or a program that takes no turns, makes under
// the name of a new file while it is saved stays theirs: the save fails,
// saying why, in a sticky folder of a group by the folder's rule.
TEST(SaveSafety, AFileMadeWhileANewOneIsSavedIsKept) {
    const struct {
        const char* name;
        mode_t folderMode;  // root's, of the group kSharedGroup
        std::string reason;
    } cases[] = {
        {"in a sticky folder of the group", 01770,
         "This file belongs to another user in a shared folder and cannot be replaced:\n"},
        {"in a folder of the group that is not sticky", 0770, "The file cannot be written:\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), 0, kSharedGroup, c.folderMode));
        const fs::path file = folder.File("job.vlx");
        std::string expected = c.reason + file.string();
        if (c.folderMode == 0770) expected += "\nAnother program made this file while it was saved.";

        PausedSave running(file, Pattern(1000, 1), kSaver, Step::newContentFlushed);
        ASSERT_TRUE(running.Reached());
        {
            // Made as a program that takes no turns makes it.
            const UniqueFd made(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0664));
            ASSERT_TRUE(made && ::write(made.Get(), "\x09", 1) == 1 &&
                        ::fchown(made.Get(), kGroupMember.uid, kSharedGroup) == 0);
        }
        EXPECT_FALSE(running.Finish());
        EXPECT_EQ(running.Messages(), std::vector<std::string>{expected});
        EXPECT_EQ(folder.Read("job.vlx"), Bytes({9}));
        EXPECT_EQ(StatOf(file).st_uid, kGroupMember.uid);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"job.vlx"});
    }
}

// The check of a folder at start-up tells in one message of every file that
// an interrupted save may have damaged, each by its own name (a name too
// long for the copy's ending too), and removes without a word the copies of
// files that are whole. A copy whose file is gone is named alone.
TEST(SaveSafety, TheFolderCheckTellsOfEveryDamagedFileInOneMessage) {
    TempFolder folder;
    const std::string longDamaged = LongestName('b', ".d1t"), longWhole = LongestName('c', ".d1t");
    const struct {
        std::string name;
        std::optional<Step> killAt;
    } files[] = {
        {"a.d1t", Step::partlyRewritten},
        {longDamaged, Step::partlyRewritten},
        {longWhole, Step::rewritten},
        {"d.d1t", Step::oldContentKept},
    };
    for (const auto& f : files) {
        ASSERT_NO_FATAL_FAILURE(PlantFile(folder.File(f.name), Pattern(100000, 1), 0, 0, 0644,
                                          folder.File("second-" + std::to_string(f.name.size()) + f.name.substr(0, 1))));
        ASSERT_TRUE(SaveInChild(folder.File(f.name), Pattern(90000, 2), std::nullopt, f.killAt).Killed());
    }
    folder.Write("e.d1t.old-content", Bytes({1, 2}));
    MarkAsInterruptedCopy(folder.File("e.d1t.old-content"));
    std::vector<std::string> copies;
    for (const std::string& entry : folder.Entries())
        if (entry.find(".old-content") != std::string::npos) copies.push_back(entry);
    ASSERT_EQ(copies.size(), 5u);  // a, b, c, d and e, in that order

    ScopedMessageRecorder messages;
    CheckInterruptedSaves(folder.Path());
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{InterruptedMessage(folder.File("a.d1t"), folder.File(copies[0])) + "\n\n" +
                                       InterruptedMessage(folder.File(longDamaged), folder.File(copies[1])) + "\n\n" +
                                       "The old content of a file whose save was interrupted is kept in:\n" +
                                       folder.File(copies[4]).string()});
    for (const size_t removed : {2u, 3u}) EXPECT_FALSE(fs::exists(folder.File(copies[removed]))) << copies[removed];
    for (const size_t kept : {0u, 1u, 4u}) EXPECT_TRUE(fs::exists(folder.File(copies[kept]))) << copies[kept];
}

// A save holds the file it writes locked until it ends. A second save of
// the file, from another process or from this one, waits a moment for the
// first and then fails, telling why and which process holds it, without
// changing anything; one that the first lets go in time follows it, also
// where the first put a new file in its place meanwhile. A new file is
// locked by nobody: the save that makes it first has it, the other fails
// at its rename, saying why. Nothing is left beside the file.
TEST(SaveSafety, SavesOfOneFileTakeTurns) {
    const struct {
        const char* name;
        bool exists;
        bool secondName;
        Step pausedAt;
    } cases[] = {
        {"rewritten in place", true, true, Step::partlyRewritten},
        {"replaced", true, false, Step::newContentFlushed},
        {"a new file", false, false, Step::newContentFlushed},
    };
    const std::vector<uint8_t> first = Pattern(150000, 1), second = Pattern(100000, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), kSaver.uid, kSaver.gid, 0755));
        const fs::path file = folder.File("job.vlx");
        const fs::path link = c.secondName ? folder.File("second.vlx") : fs::path();
        if (c.exists) {
            ASSERT_NO_FATAL_FAILURE(PlantFile(file, Pattern(200000, 0), kSaver.uid, kSaver.gid, 0644, link));
        }
        std::vector<std::string> entries = {"job.vlx"};
        if (c.secondName) entries.push_back("second.vlx");
        const std::string beingSaved =
            "The file cannot be written:\n" + file.string() + "\nIt is being saved by another program.";
        const std::string madeMeanwhile =
            "The file cannot be written:\n" + file.string() + "\nAnother program made this file while it was saved.";
        const auto fresh = [&] {
            if (!c.exists) fs::remove(file);
        };
        // The later save made the new file; the first one, let go, fails.
        const auto newFileMadeByTheLater = [&](bool bLaterWritten, const std::vector<std::string>& laterMessages,
                                               bool bFirstWritten, const std::vector<std::string>& firstMessages) {
            EXPECT_TRUE(bLaterWritten);
            EXPECT_EQ(laterMessages, std::vector<std::string>{});
            EXPECT_FALSE(bFirstWritten);
            EXPECT_EQ(firstMessages, std::vector<std::string>{madeMeanwhile});
            EXPECT_EQ(folder.Read("job.vlx"), second);
            EXPECT_EQ(folder.Entries(), entries);
        };

        {
            SCOPED_TRACE("another process, held");
            PausedSave running(file, first, kSaver, c.pausedAt);
            ASSERT_TRUE(running.Reached());
            const Saved refused = SaveInChild(file, second, kSaver);
            EXPECT_TRUE(refused.Finished());
            if (!c.exists) {
                const bool bFirst = running.Finish();
                newFileMadeByTheLater(refused.written, refused.messages, bFirst, running.Messages());
            } else {
                EXPECT_FALSE(refused.written);
                EXPECT_EQ(refused.messages, std::vector<std::string>{beingSaved + "\n" + HeldBy(running.Pid())});
                EXPECT_TRUE(running.Finish());
                EXPECT_EQ(folder.Read("job.vlx"), first);
                EXPECT_EQ(folder.Entries(), entries);
            }
        }
        fresh();
        {
            SCOPED_TRACE("another process, let go in time");
            PausedSave running(file, first, kSaver, c.pausedAt, std::chrono::milliseconds(300));
            ASSERT_TRUE(running.Reached());
            const Saved next = SaveInChild(file, second, kSaver);
            EXPECT_TRUE(next.Finished());
            if (!c.exists) {
                const bool bFirst = running.Finish();
                newFileMadeByTheLater(next.written, next.messages, bFirst, running.Messages());
            } else {
                EXPECT_TRUE(next.written);
                EXPECT_EQ(next.messages, std::vector<std::string>{});
                EXPECT_TRUE(running.Finish());
                EXPECT_EQ(folder.Read("job.vlx"), second);
                EXPECT_EQ(folder.Entries(), entries);
            }
        }
        fresh();
        {
            SCOPED_TRACE("this process");
            ReplacingFile running;
            ASSERT_TRUE(running.Open(file, ReplacingFile::Access::asTarget));
            ASSERT_TRUE(running.Write(first.data(), first.size()));
            ScopedMessageRecorder messages;
            const bool bLater = WriteFileBytes(file, second, ReplacingFile::Access::asTarget);
            const std::vector<std::string> laterMessages = messages.Texts();
            const bool bFirst = running.Commit();
            const std::vector<std::string> all = messages.Texts();
            const std::vector<std::string> firstMessages(all.begin() + static_cast<ptrdiff_t>(laterMessages.size()), all.end());
            if (!c.exists) {
                newFileMadeByTheLater(bLater, laterMessages, bFirst, firstMessages);
            } else {
                EXPECT_FALSE(bLater);
                EXPECT_EQ(laterMessages, std::vector<std::string>{beingSaved + "\n" + HeldBy(::getpid())});
                EXPECT_TRUE(bFirst);
                EXPECT_EQ(folder.Read("job.vlx"), first);
                EXPECT_EQ(folder.Entries(), entries);
            }
        }
    }
}

// In a sticky folder that others may write (everybody, or a group), a file
// that belongs neither to the saving user nor to the folder's owner is
// refused, as the system's rule for such folders refuses it whatever its
// setting: another user may have put it there for the saver to fill. So is
// a file there with a second name (a hard link), whoever owns it and
// whoever saves, the super-user too: another user may have made the name
// there for a file elsewhere that the saver may write. Either keeps its
// content, owner and names. The folder owner's file, and the saver's, are
// written, and keep their owner. In a folder that others may write without
// the sticky bit, another user's file is written, and one with a second
// name in another folder is refused all the same.
TEST(SaveSafety, AnotherUsersFileInASharedFolderIsRefused) {
    enum Refused { no, belongsToAnother, hasLinks };
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t fileOwner;
        bool secondName;  // in a folder of the file owner's alone
        std::optional<TestUser> saver;  // the super-user when none
        Refused refused;
    } cases[] = {
        {"another user's file, the super-user saving", 01777, 0, kOwner.uid, false, std::nullopt, belongsToAnother},
        {"another user's file, an ordinary user saving", 01777, 0, kOwner.uid, false, kSaver, belongsToAnother},
        {"a group member's file in a folder of the group", 01770, 0, kGroupMember.uid, false, kSaver, belongsToAnother},
        // Which the system lets nobody but its owner, the folder's and the super-user replace.
        {"the folder owner's file", 01777, kOwner.uid, kOwner.uid, false, kSaver, belongsToAnother},
        {"the folder owner's file, the super-user saving", 01777, kOwner.uid, kOwner.uid, false, std::nullopt, no},
        {"the saver's own file", 01777, 0, kSaver.uid, false, kSaver, no},
        {"another user's file in a folder that is not sticky", 0777, 0, kOwner.uid, false, kSaver, no},
        {"the super-user's file with a second name, the super-user saving", 01777, 0, 0, true, std::nullopt, hasLinks},
        {"the saver's file with a second name", 01777, 0, kSaver.uid, true, kSaver, hasLinks},
        {"the saver's file with a second name in a folder of the group", 01770, 0, kSaver.uid, true, kSaver, hasLinks},
        {"the folder owner's file with a second name", 01777, kOwner.uid, kOwner.uid, true, kSaver, belongsToAnother},
        {"the folder owner's file with a second name, the super-user saving", 01777, kOwner.uid, kOwner.uid, true,
         std::nullopt, hasLinks},
        {"the saver's file with a second name in a folder that is not sticky", 0777, 0, kSaver.uid, true, kSaver, hasLinks},
        {"the saver's file with a second name in a folder of the group that is not sticky", 02770, 0, kSaver.uid, true,
         kSaver, hasLinks},
        {"the super-user's file with a second name in a folder of the group that is not sticky", 02770, 0, 0, true,
         std::nullopt, hasLinks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), 0, 0, 0755));
        const fs::path shared = folder.File("shared");
        fs::create_directory(shared);
        ASSERT_NO_FATAL_FAILURE(Own(shared, c.folderOwner, kSharedGroup, c.folderMode));
        const fs::path privateFolder = folder.File("private");
        fs::create_directory(privateFolder);
        ASSERT_NO_FATAL_FAILURE(Own(privateFolder, c.fileOwner, c.fileOwner, 0700));
        const fs::path file = shared / "report.bmp";
        const fs::path second = c.secondName ? privateFolder / "secret.bmp" : fs::path();
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, Bytes({1, 2, 3}), c.fileOwner, c.fileOwner, 0666, second));

        const Saved saved = SaveInChild(file, Bytes({4, 5}), c.saver);
        EXPECT_TRUE(saved.Finished());
        EXPECT_EQ(saved.written, c.refused == no);
        const std::string reason = c.refused == hasLinks
                                       ? "This file has other hard links in a shared folder and cannot be replaced:\n"
                                       : "This file belongs to another user in a shared folder and cannot be replaced:\n";
        EXPECT_EQ(saved.messages, c.refused != no ? std::vector<std::string>{reason + file.string()}
                                                  : std::vector<std::string>{});
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadFileBytes(file, bytes));
        EXPECT_EQ(bytes, c.refused != no ? Bytes({1, 2, 3}) : Bytes({4, 5}));
        if (c.secondName) {
            EXPECT_TRUE(ReadFileBytes(second, bytes));
            EXPECT_EQ(bytes, c.refused != no ? Bytes({1, 2, 3}) : Bytes({4, 5}));
            EXPECT_EQ(StatOf(file).st_nlink, 2u);
        }
        // Replaced, and the saver's where the saver may not give it away.
        EXPECT_EQ(StatOf(file).st_uid, c.refused == no && c.saver ? c.saver->uid : c.fileOwner);
        EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
    }
}

namespace {

// The name a save's temporary made for the file `forFile` whose inode is
// `inode` takes, with the random letters `random` (8 of them): anybody may
// work it out, and give a file such a name.
std::string ForgedTemporaryName(const std::string& random, ino_t inode, const std::string& forFile) {
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(inode) >> (8 * i));
    const auto letters = [](uint64_t hash) {
        std::string out;
        for (int i = 0; i < 8; ++i, hash >>= 5) out += "0123456789abcdefghijklmnopqrstuv"[hash & 31];
        return out;
    };
    ContentCheck check;
    check.Add(random.data(), random.size());
    check.Add(bytes, sizeof bytes);
    std::string name = ".vlm-" + random + letters(check.Mark().sum);
    check.Add(forFile.data(), forFile.size());
    return name + letters(check.Mark().sum);
}

// In `folder`, the folder "home" of the user `self`, with `homeMode`, and
// beside it "shared", the super-user's, of the group kSharedGroup, with
// `sharedMode`; a failure is fatal.
void MakeHomeAndShared(const TempFolder& folder, uid_t self, mode_t homeMode, mode_t sharedMode) {
    ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), 0, 0, 0755));
    for (const char* name : {"home", "shared"}) fs::create_directory(folder.File(name));
    ASSERT_NO_FATAL_FAILURE(Own(folder.File("home"), self, self, homeMode));
    ASSERT_NO_FATAL_FAILURE(Own(folder.File("shared"), 0, kSharedGroup, sharedMode));
}

// Runs `body` in a folder of the group that gives new files its group
// (02770) and in everybody's sticky folder (01777), the user and the
// super-user saving in each.
void InEveryKindOfSharedFolder(const std::function<void(mode_t, const std::optional<TestUser>&)>& body) {
    for (const mode_t folderMode : {mode_t(02770), mode_t(01777)}) {
        for (const std::optional<TestUser>& saver : {std::optional<TestUser>(kSaver), std::optional<TestUser>()}) {
            SCOPED_TRACE(std::string(folderMode == 02770 ? "a folder of the group" : "a sticky folder of everybody") +
                         (saver ? ", the user saving" : ", the super-user saving"));
            body(folderMode, saver);
        }
    }
}

// A group member who, from a child process, gives the file `outside` name
// after name in the folder `shared`, as fast as it can, until the object
// goes (or a bounded number of rounds has passed): names of its own, names
// that carry the mark of a save's temporary of `name`, and, where the
// folder lets the member, `name` itself.
class NamesAddedInALoop {
public:
    NamesAddedInALoop(const fs::path& outside, const fs::path& shared, const std::string& name) {
        m_child = ForkAs(kGroupMember, m_started, m_stop, [&](int started, int stop) {
            ::fcntl(stop, F_SETFL, O_NONBLOCK);
            const ino_t inode = StatOf(outside).st_ino;
            const std::string own = (shared / ".own").string();
            const bool bSticky = (StatOf(shared).st_mode & S_ISVTX) != 0;
            const auto forged = [&](int round) {
                std::string random;
                for (int i = 0; i < 8; ++i, round >>= 5) random += "0123456789abcdefghijklmnopqrstuv"[round & 31];
                return (shared / ForgedTemporaryName(random, inode, name)).string();
            };
            char mark = 1;
            // Ever more names, so that a count read later may be higher than
            // one read before, and bursts of names that come and go; the
            // oldest go where the folder lets the member.
            for (int round = 0; round < 50000; ++round) {
                if (::link(outside.c_str(), own.c_str()) == 0) ::rename(own.c_str(), (shared / name).c_str());
                ::link(outside.c_str(), forged(round).c_str());
                if (round >= 16) ::unlink(forged(round - 16).c_str());
                if (!bSticky) {
                    for (int burst = 1 << 30; burst < (1 << 30) + 8; ++burst) ::link(outside.c_str(), forged(burst).c_str());
                    for (int burst = 1 << 30; burst < (1 << 30) + 8; ++burst) ::unlink(forged(burst).c_str());
                }
                if (round == 0 && ::write(started, &mark, 1) != 1) ::_exit(121);
                if (::read(stop, &mark, 1) == 0) break;
            }
            ::unlink(own.c_str());
        });
    }
    ~NamesAddedInALoop() { Stop(); }
    bool Started() const {
        char mark = 0;
        return m_child > 0 && ::read(m_started, &mark, 1) == 1;
    }
    void Stop() {
        if (m_child <= 0) return;
        ::close(m_stop);
        ::close(m_started);
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    int m_started = -1, m_stop = -1;
};

}  // namespace

// In a folder that others may write, a save never writes into the file
// where it is: a group member who gives a file of the saver's elsewhere
// name after name there, the file's own name among them where the folder
// lets the member (in a folder of the group that is not sticky) and names
// that carry the mark of a save's temporary (in everybody's sticky folder,
// where the file already has a name of it), while the saver saves again
// and again, never has the file elsewhere written: each save replaces the
// file at the name, or is refused for its other hard links, or finds that
// another program put something else in its place. As the user and as the
// super-user, whose file elsewhere is of the group.
TEST(SaveSafety, NamesAddedMeanwhileNeverLeadASaveIntoAFileElsewhere) {
    const std::vector<uint8_t> old = Pattern(20000, 1);
    InEveryKindOfSharedFolder([&](mode_t folderMode, const std::optional<TestUser>& saver) {
        const uid_t self = saver ? saver->uid : 0;
        TempFolder folder;
        const fs::path home = folder.File("home"), shared = folder.File("shared");
        ASSERT_NO_FATAL_FAILURE(MakeHomeAndShared(folder, self, 0755, folderMode));
        const fs::path outside = home / "report.vlx", file = shared / "plan.vlx";
        // The member may read and write it, so the system lets the member
        // give it names.
        ASSERT_NO_FATAL_FAILURE(PlantFile(outside, old, self, kSharedGroup, 0660));
        if (folderMode == 02770) {
            ASSERT_NO_FATAL_FAILURE(PlantFile(file, Pattern(100, 2), self, kSharedGroup, 0660));
        } else {
            ASSERT_EQ(::link(outside.c_str(), file.c_str()), 0);
        }
        const std::string path = file.string();
        const std::set<std::string> told = {
            "This file has other hard links in a shared folder and cannot be replaced:\n" + path,
            "The file cannot be written:\n" + path +
                "\nAnother program put something else in its place while it was saved.",
        };
        NamesAddedInALoop member(outside, shared, "plan.vlx");
        ASSERT_TRUE(member.Started());
        for (int save = 0; save < 25; ++save) {
            const Saved saved = SaveInChild(file, Pattern(3000, 10 + save), saver);
            EXPECT_TRUE(saved.Finished());
            EXPECT_LE(saved.messages.size(), 1u);
            for (const std::string& message : saved.messages) EXPECT_TRUE(told.count(message)) << message;
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(ReadFileBytes(outside, bytes));
            ASSERT_EQ(bytes, old) << "written through the name of save " << save;
        }
        member.Stop();
        const struct stat info = StatOf(outside);
        EXPECT_EQ(info.st_uid, self);
        EXPECT_EQ(info.st_mode & 07777, 0660u);
    });
}

// A symbolic link of the user's (or the super-user's) that another member
// gave a second name in a shared folder (the system lets members where it
// does not protect hard links) is that member's link there: a save through
// it is refused, whoever saves, and the file it leads to stays as it was.
// The user's own link with one name there is followed.
TEST(SaveSafety, AHardLinkOfALinkInASharedFolderIsTheMembersLink) {
    InEveryKindOfSharedFolder([&](mode_t folderMode, const std::optional<TestUser>& saver) {
        for (const bool bSecondName : {true, false}) {
            SCOPED_TRACE(bSecondName ? "a second name of a link" : "a link of one name");
            const uid_t self = saver ? saver->uid : 0;
            TempFolder folder;
            const fs::path home = folder.File("home"), shared = folder.File("shared");
            ASSERT_NO_FATAL_FAILURE(MakeHomeAndShared(folder, self, 0700, folderMode));
            const fs::path secret = home / "private.vlx", name = shared / "plan.vlx";
            ASSERT_NO_FATAL_FAILURE(PlantFile(secret, Bytes({1, 2, 3}), self, self, 0600));
            const fs::path link = bSecondName ? home / "link" : name;
            fs::create_symlink(secret, link);
            ASSERT_EQ(::lchown(link.c_str(), self, self), 0);
            if (bSecondName) {
                ASSERT_EQ(::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, name.c_str(), 0), 0);
            }

            const Saved saved = SaveInChild(name, Bytes({4, 5}), saver);
            EXPECT_TRUE(saved.Finished());
            EXPECT_EQ(saved.written, !bSecondName);
            EXPECT_EQ(saved.messages,
                      bSecondName ? std::vector<std::string>{"This file is reached through another user's symbolic "
                                                             "link in a shared folder:\n" + name.string()}
                                  : std::vector<std::string>{});
            std::vector<uint8_t> bytes;
            EXPECT_TRUE(ReadFileBytes(secret, bytes));
            EXPECT_EQ(bytes, bSecondName ? Bytes({1, 2, 3}) : Bytes({4, 5}));
            EXPECT_TRUE(fs::is_symlink(name));
        }
    });
}

// Another member's file in a folder of the group is replaced, not written
// where it is: the new file is the saver's, who may not give it away, with
// the file's group, mode and attributes, and an access list that leaves its
// owner and those it listed what they had. A file with an attribute that a
// new file of the saver's cannot be given is refused, saying why: in a
// shared folder nothing is rewritten in place.
TEST(SaveSafety, AnotherMembersFileInASharedFolderIsReplacedWithWhatItHad) {
    const std::string list = AccessList({{1, 6}, {2, 6, kListed.uid}, {4, 6}, {0x10, 6}, {0x20, 0}});
    const struct {
        const char* name;
        std::map<std::string, std::string> attributes;
        bool refused;
    } cases[] = {
        {"an access list and an attribute of the user's", {{"system.posix_acl_access", list}, {"user.note", "kept"}},
         false},
        {"no access list", {}, false},
        {"an attribute only the super-user may give", {{"security.velmora", "kept"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // Others may pass through it to the files they may open.
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), 0, kSharedGroup, 02771));
        const fs::path file = folder.File("plan.vlx");
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, Bytes({1, 2, 3}), kGroupMember.uid, kSharedGroup, 0660));
        for (const auto& [name, value] : c.attributes)
            ASSERT_EQ(::setxattr(file.c_str(), name.c_str(), value.data(), value.size(), 0), 0) << name;
        const struct stat before = StatOf(file);

        const Saved saved = SaveInChild(file, Bytes({4, 5}), kSaver);
        EXPECT_TRUE(saved.Finished());
        EXPECT_EQ(saved.written, !c.refused);
        EXPECT_EQ(saved.messages, c.refused ? std::vector<std::string>{"The file cannot be written:\n" + file.string() +
                                                                       "\nIts attributes cannot be given to a new file, "
                                                                       "and in a shared folder it is not rewritten in "
                                                                       "place."}
                                            : std::vector<std::string>{});
        EXPECT_EQ(folder.Read("plan.vlx"), c.refused ? Bytes({1, 2, 3}) : Bytes({4, 5}));
        const struct stat after = StatOf(file);
        EXPECT_EQ(after.st_ino == before.st_ino, c.refused);
        EXPECT_EQ(after.st_uid, c.refused ? kGroupMember.uid : kSaver.uid);
        EXPECT_EQ(after.st_gid, kSharedGroup);
        EXPECT_EQ(after.st_mode & 0777, 0660u);
        EXPECT_TRUE(MayOpen(kGroupMember, file, O_RDWR));
        EXPECT_EQ(MayOpen(kListed, file, O_RDWR), c.attributes.count("system.posix_acl_access") == 1);
        EXPECT_FALSE(MayOpen(kStranger, file, O_RDONLY));
        const std::map<std::string, std::string> attributes = Attributes(file);
        for (const auto& [name, value] : c.attributes) {
            if (name != "system.posix_acl_access") {
                EXPECT_EQ(attributes.count(name) ? attributes.at(name) : "", value);
            }
        }
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plan.vlx"});
    }
}

// The clean-up of a save removes the temporaries of this user's saves that
// died, and the lock file that the last build left for the file saved, and
// leaves other users' alone. In a sticky folder that a group may write, a
// copy that another member put there under the name of the saver's file's
// copy, mark included, is not taken for one: nobody is told of it, and it
// stays.
TEST(SaveSafety, CleanUpTouchesOnlyWhatIsTheSaversOwn) {
    for (const std::optional<TestUser>& saver : {std::optional<TestUser>(), std::optional<TestUser>(kSaver)}) {
        SCOPED_TRACE(saver ? "an ordinary user saving" : "the super-user saving");
        const uid_t self = saver ? saver->uid : 0;
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), 0, 0, 0777));
        // Another user's temporary, then the saver's, of saves that died.
        ASSERT_TRUE(SaveInChild(folder.File("other.vlx"), Bytes({2}), kOwner, Step::temporaryCreated).Killed());
        const std::vector<std::string> others = folder.Entries();
        ASSERT_EQ(others.size(), 1u);
        ASSERT_TRUE(SaveInChild(folder.File("job.vlx"), Bytes({1}), saver, Step::temporaryCreated).Killed());
        ASSERT_EQ(folder.Entries().size(), 2u);
        ASSERT_NO_FATAL_FAILURE(PlantFile(folder.File(OldNameLock("job.vlx")), {}, self, self, 0200));
        ASSERT_NO_FATAL_FAILURE(PlantFile(folder.File(OldNameLock("other.vlx")), {}, kOwner.uid, kOwner.gid, 0200));

        const Saved saved = SaveInChild(folder.File("job.vlx"), Bytes({3}), saver);
        EXPECT_TRUE(saved.Finished() && saved.written);
        std::vector<std::string> expected = {others[0], OldNameLock("other.vlx"), "job.vlx"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folder.Entries(), expected);
    }

    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), 0, 0, 0755));
    const fs::path shared = folder.File("group");
    fs::create_directory(shared);
    ASSERT_NO_FATAL_FAILURE(Own(shared, 0, kSharedGroup, 01770));
    ASSERT_NO_FATAL_FAILURE(PlantFile(shared / "job.vlx", Bytes({1, 2}), kSaver.uid, kSharedGroup, 0660));
    ASSERT_NO_FATAL_FAILURE(PlantFile(shared / kOldContent, Bytes({9}), kGroupMember.uid, kSharedGroup, 0664));
    MarkAsInterruptedCopy(shared / kOldContent);
    const Saved saved = SaveInChild(shared / "job.vlx", Bytes({3, 4}), kSaver);
    EXPECT_TRUE(saved.Finished() && saved.written);
    EXPECT_EQ(saved.messages, std::vector<std::string>{});
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadFileBytes(shared / "job.vlx", bytes));
    EXPECT_EQ(bytes, Bytes({3, 4}));
    EXPECT_EQ(StatOf(shared / "job.vlx").st_uid, kSaver.uid);
    EXPECT_TRUE(ReadFileBytes(shared / kOldContent, bytes));
    EXPECT_EQ(bytes, Bytes({9}));
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 2);
}

// A save that fails says why, in one message naming the file, and changes
// nothing. A file that may be written but not read, and that would be
// rewritten in place, is refused before anything changes: its old content
// could not be kept. A file rewritten in place to a content that fits the
// file size limit, whose old content does not, is refused for the copy of
// that content, and says so. A program that runs has its reason too.
TEST(SaveSafety, AFailedSaveSaysWhy) {
    const struct {
        const char* name;
        mode_t folderMode;
        std::optional<mode_t> fileMode;  // no file when none
        bool secondName;
        rlim_t sizeLimit;
        const char* reason;
        size_t oldSize = 1000;
        bool running = false;  // the file is a program that runs
    } cases[] = {
        {"a read-only file", 0755, 0444, false, RLIM_INFINITY, "It is read-only."},
        {"a folder the saver may not write", 0555, std::nullopt, false, RLIM_INFINITY, "Its folder is not writable."},
        {"a file beyond the file size limit", 0755, 0644, false, 50000, "It would pass the file size limit."},
        {"a write-only file with a second name", 0755, 0200, true, RLIM_INFINITY,
         "It may be written but not read, so its old content cannot be kept while it is rewritten."},
        {"a file with a second name made smaller, whose old content passes the file size limit", 0755, 0644, true,
         300000, "The copy of its old content, kept while it is rewritten, would pass the file size limit.", 400000},
        {"a program that runs", 0755, 0755, false, RLIM_INFINITY, "It is a program that is running.", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder.File("job.vlx");
        std::vector<uint8_t> old = Pattern(c.oldSize, 1);
        if (c.running) {
            ASSERT_TRUE(ReadFileBytes("/bin/sleep", old));
        }
        if (c.fileMode) {
            ASSERT_NO_FATAL_FAILURE(PlantFile(file, old, kSaver.uid, kSaver.gid, *c.fileMode,
                                              c.secondName ? folder.File("second.vlx") : fs::path()));
        }
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), kSaver.uid, kSaver.gid, c.folderMode));
        const std::vector<std::string> entries = folder.Entries();
        pid_t running = -1;
        if (c.running) {
            running = ::fork();
            if (running == 0) {
                ::execl(file.c_str(), "job.vlx", "30", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            for (int wait = 0; wait < 200 && fs::read_symlink("/proc/" + std::to_string(running) + "/exe") != file; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }

        const Saved saved = SaveInChild(file, Pattern(100000, 2), kSaver, std::nullopt, [&] {
            IgnoreFileSizeLimitSignal();
            const rlimit limit{c.sizeLimit, c.sizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        if (running > 0) {
            ::kill(running, SIGKILL);
            ::waitpid(running, nullptr, 0);
        }
        EXPECT_TRUE(saved.Finished());
        EXPECT_FALSE(saved.written);
        EXPECT_EQ(saved.messages, std::vector<std::string>{"The file cannot be written:\n" + file.string() + "\n" + c.reason});
        EXPECT_EQ(folder.Entries(), entries);
        if (c.fileMode) {
            EXPECT_EQ(folder.Read("job.vlx"), old);
        }
    }
}

// A save that finds the disk full says so. The disk is a small memory file
// system of the child's own, where the system lets a test mount one.
TEST(SaveSafety, AFullDiskIsTheReasonGiven) {
    TempFolder folder;
    const fs::path disk = folder.File("disk");
    const fs::path file = disk / "picture.bmp";
    const std::string text = OnOwnDisk(disk, "tmpfs", "size=64k,mode=0755", [&] {
        if (!WriteFileBytes(file, Pattern(20000, 1))) return std::string("not planted");
        std::string out;
        for (const bool bInPlace : {false, true}) {
            if (bInPlace) ::link(file.c_str(), (disk / "second.bmp").c_str());
            ScopedMessageRecorder messages;
            const bool written = WriteFileBytes(file, Pattern(100000, 2), ReplacingFile::Access::asTarget);
            std::vector<uint8_t> bytes;
            ReadFileBytes(file, bytes);
            out += std::string(written ? "written" : "refused") + (bytes == Pattern(20000, 1) ? ", kept" : ", changed");
            for (const std::string& message : messages.Texts()) out += "\n" + message;
            out += "\n";
        }
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(disk)) entries.push_back(entry.path().filename().string());
        std::sort(entries.begin(), entries.end());
        for (const std::string& entry : entries) out += entry + " ";
        return out;
    });
    if (text == "no mount") GTEST_SKIP() << "the system lets no memory file system be mounted here";
    const std::string message = "The file cannot be written:\n" + file.string() + "\nThe disk is full.";
    EXPECT_EQ(text, "refused, kept\n" + message + "\nrefused, kept\n" + message + "\npicture.bmp second.bmp ");
}

// Every descriptor a save opens is closed on exec: a program started while
// the save runs holds none of its files or their locks. Each descriptor is
// looked at as it is closed.
namespace {
std::atomic<bool> g_watchCloses{false};
std::atomic<int> g_closes{0}, g_closesKeptOnExec{0};
}  // namespace

extern "C" int close(int fd) {
    if (g_watchCloses) {
        const int flags = ::fcntl(fd, F_GETFD);
        ++g_closes;
        if (flags >= 0 && (flags & FD_CLOEXEC) == 0) ++g_closesKeptOnExec;
    }
    return static_cast<int>(::syscall(SYS_close, fd));
}

TEST(SaveSafety, EveryDescriptorASaveOpensIsClosedOnExec) {
    TempFolder folder;
    folder.Write("job.vlx", Pattern(1000, 1));
    fs::create_hard_link(folder.File("job.vlx"), folder.File("second.vlx"));
    ASSERT_TRUE(SaveInChild(folder.File("job.vlx"), Pattern(90000, 2), std::nullopt, Step::partlyRewritten).Killed());
    g_watchCloses = true;
    {
        ScopedMessageRecorder messages;
        EXPECT_TRUE(WriteFileBytes(folder.File("new.vlx"), Pattern(100, 3), ReplacingFile::Access::asTarget));
        EXPECT_TRUE(WriteFileBytes(folder.File("job.vlx"), Pattern(100, 4), ReplacingFile::Access::asTarget));
        EXPECT_TRUE(WriteFileBytes(folder.File("job.vlx"), Pattern(100, 5), ReplacingFile::Access::asTarget));
        CheckInterruptedSaves(folder.Path());
        EXPECT_EQ(messages.Texts().size(), 1u);
    }
    g_watchCloses = false;
    EXPECT_GT(g_closes, 10);
    EXPECT_EQ(g_closesKeptOnExec, 0);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"job.vlx", kOldContent, "new.vlx", "second.vlx"}));
}

namespace {

// What a child process holds, as `user`, from the moment `hold` has taken
// it (true) until the object goes.
class HeldByChild {
public:
    HeldByChild(const TestUser& user, const std::function<bool()>& hold) {
        int held = -1;
        m_child = ForkAs(user, held, m_release, [&](int toTest, int fromTest) {
            const char mark = hold() ? 1 : 0;
            char go = 0;
            if (::write(toTest, &mark, 1) != 1 || ::read(fromTest, &go, 1) < 0) ::_exit(121);
        });
        char mark = 0;
        m_bHeld = m_child > 0 && ::read(held, &mark, 1) == 1 && mark == 1;
        if (held >= 0) ::close(held);
    }
    HeldByChild(const HeldByChild&) = delete;
    HeldByChild& operator=(const HeldByChild&) = delete;
    ~HeldByChild() {
        if (m_child <= 0) return;
        ::close(m_release);
        ::waitpid(m_child, nullptr, 0);
    }
    bool Held() const { return m_bHeld; }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_bHeld = false;
};

// A lock on `file` held from a child process, as `user`, who opens it for
// reading (flock -x), until the object goes.
class HeldByReader : public HeldByChild {
public:
    HeldByReader(const fs::path& file, const TestUser& user)
        : HeldByChild(user, [&] {
              const int fd = ::open(file.c_str(), O_RDONLY);
              return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
          }) {}
};

// The copies of old content of "job.vlx" in `folder`, by name.
std::vector<std::string> CopiesIn(const TempFolder& folder) {
    std::vector<std::string> found;
    for (const std::string& entry : folder.Entries())
        if (entry.starts_with(kOldContent)) found.push_back(entry);
    return found;
}

}  // namespace

// Another user who shares a folder with the saving user (everybody's, as
// /tmp, or a group's) and puts there a file at the name the user saves,
// with copies of old content beside it that claim it (forged marks where
// the file system keeps attributes, names checked as the program checks
// them where it keeps none), or the folder's owner who puts such copies
// beside the user's own file, has none of them judged, read, named or
// removed: a copy counts only when it is the saving user's own. The planted
// file is a sparse one of a petabyte, and its copies claim that length: the
// refused save reads nothing of it, nor of a copy.
TEST(SaveSafety, AnotherUsersFilesAreNeverTakenForCopies) {
    constexpr off_t kHuge = off_t(1) << 50;
    constexpr off_t kLarge = off_t(64) << 20;  // a planted copy whose checked name holds
    const struct {
        const char* name;
        mode_t folderMode;  // of the group kSharedGroup
        uid_t folderOwner;
        std::optional<TestUser> saver;  // the super-user when none
        bool plantedFile;  // else the saver's own file, and the copies are the folder owner's
    } cases[] = {
        {"a file and copies planted in a folder of everybody, the super-user saving", 01777, 0, std::nullopt, true},
        {"a file and copies planted in a folder of everybody, a user saving", 01777, 0, kSaver, true},
        {"a file and copies planted in a folder of the group, the super-user saving", 01770, 0, std::nullopt, true},
        {"a file and copies planted in a folder of the group, a member saving", 01770, 0, kSaver, true},
        {"the folder owner's copies beside the super-user's file", 01777, kOwner.uid, std::nullopt, false},
        {"the folder owner's copies beside a user's file", 01777, kOwner.uid, kSaver, false},
    };
    for (const char* type : {"tmpfs", "ramfs"}) {
        const bool bAttributes = std::string(type) == "tmpfs";
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(type) + ", " + c.name);
            TempFolder folder;
            ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), 0, 0, 0755));
            const fs::path disk = folder.File("disk");
            const fs::path file = disk / "shared" / "job.vlx";
            const std::string text = OnOwnDisk(disk, type, "mode=0755", [&] {
                const fs::path shared = disk / "shared";
                fs::create_directory(shared);
                if (::chown(shared.c_str(), c.folderOwner, kSharedGroup) != 0 || ::chmod(shared.c_str(), c.folderMode) != 0)
                    return std::string("no folder");
                const uid_t planter = c.plantedFile ? kGroupMember.uid : c.folderOwner;
                const auto plant = [&](const std::string& name, const std::string& bytes, off_t length, uid_t owner) {
                    const UniqueFd fd(::open((shared / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
                    return fd && ::write(fd.Get(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                           ::ftruncate(fd.Get(), length) == 0 && ::fchown(fd.Get(), owner, kSharedGroup) == 0 &&
                           ::fchmod(fd.Get(), 0666) == 0;
                };
                const uid_t saver = c.saver ? c.saver->uid : 0;
                if (!(c.plantedFile ? plant("job.vlx", "", kHuge, planter) : plant("job.vlx", "\x01", 1, saver)))
                    return std::string("not planted");
                const std::string small = "\x07\x08\x09";
                ContentCheck smallContent;
                smallContent.Add(small.data(), small.size());
                std::vector<std::string> copies;
                if (bAttributes) {
                    // A mark of the form of the last build, and one of this build's.
                    copies = {kOldContent, std::string(kOldContent) + "-abcdefgh"};
                    std::string earlier(16, '\x5a');
                    for (size_t i = 0; i < 8; ++i) earlier[i] = static_cast<char>((kHuge >> (8 * i)) & 0xFF);
                    CopyMark claim;
                    claim.newContent = ContentMark{static_cast<uint64_t>(kHuge), 1};
                    claim.held = smallContent.Mark();
                    claim.bHeldKnown = true;
                    if (!plant(copies[0], small, 3, planter) || !plant(copies[1], small, 3, planter) ||
                        ::setxattr((shared / copies[0]).c_str(), kCopyMark, earlier.data(), earlier.size(), 0) != 0)
                        return std::string("not planted");
                    const UniqueFd fd(::open((shared / copies[1]).c_str(), O_RDONLY | O_CLOEXEC));
                    if (!fd || !MarkCopy(fd.Get(), claim)) return std::string("not marked");
                } else {
                    ContentCheck zeros;
                    const std::vector<char> block(1 << 20);
                    for (off_t at = 0; at < kLarge; at += static_cast<off_t>(block.size())) zeros.Add(block.data(), block.size());
                    std::string smallRandom, largeRandom, smallName, largeName;
                    if (!CheckedCopyName("job.vlx", smallContent.Mark(), CopyMark{}, smallRandom, smallName) ||
                        !CheckedCopyName("job.vlx", zeros.Mark(), CopyMark{}, largeRandom, largeName) ||
                        !plant(smallName, small, 3, planter) || !plant(largeName, "", kLarge, planter))
                        return std::string("not planted");
                    copies = {smallName, largeName};
                }
                // Each planted file by its name, owner, length and attributes.
                const auto state = [&] {
                    std::string out;
                    for (const auto& entry : fs::directory_iterator(shared)) {
                        const std::string name = entry.path().filename().string();
                        if ((name != "job.vlx" || !c.plantedFile) &&
                            std::find(copies.begin(), copies.end(), name) == copies.end())
                            continue;
                        const struct stat info = StatOf(entry.path());
                        out += name + " " + std::to_string(info.st_uid) + " " + std::to_string(info.st_size);
                        for (const auto& [attribute, value] : Attributes(entry.path())) out += " " + attribute + "=" + value;
                        out += "\n";
                    }
                    return out;
                };
                const std::string before = state();
                const Saved saved = SaveInChild(file, Bytes({4, 5}), c.saver);
                std::string out = saved.written ? "written" : "refused";
                for (const std::string& message : saved.messages) out += "\n" + message;
                if (saved.bytesRead >= 65536) out += "\nread " + std::to_string(saved.bytesRead) + " bytes";
                const std::string after = state();
                if (after != before) out += "\nchanged:\n" + before + "to:\n" + after;
                return out;
            });
            if (text == "no mount") GTEST_SKIP() << "the system lets no memory file system be mounted here";
            EXPECT_EQ(text, c.plantedFile ? "refused\nThis file belongs to another user in a shared folder and cannot be "
                                            "replaced:\n" + file.string()
                                          : std::string("written"));
        }
    }
}

// A copy of old content that the user has made their own stays theirs: the
// message names it, and the user writes it (saves it through the program
// under its name, by a new file or, having given it a second name, in
// place; or another program writes in it; or the last build saved it and
// carried its mark over). The program's mark is not carried over to a file
// the user saves, and a copy that no longer holds what its mark says, or
// whose mark does not say it, is never removed: one more interrupted save
// of the file and one that completes leave it as the user made it, and keep
// and name a copy of their own.
TEST(SaveSafety, ACopyTheUserHasWrittenIsTheirs) {
    enum Edit { savedAsNew, savedInPlace, writtenByAnother, savedByTheLastBuild };
    const std::vector<uint8_t> old = Pattern(200000, 1), whole = Pattern(300, 3), edited = Pattern(500, 9);
    for (const std::optional<TestUser>& saver : {std::optional<TestUser>(), std::optional<TestUser>(kSaver)}) {
        for (const Edit edit : {savedAsNew, savedInPlace, writtenByAnother, savedByTheLastBuild}) {
            SCOPED_TRACE(std::string(saver ? "a user" : "the super-user") + ", edit " + std::to_string(edit));
            TempFolder folder;
            const uid_t self = saver ? saver->uid : 0;
            ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), self, kSharedGroup, 0755));
            const fs::path file = folder.File("job.vlx"), copy = folder.File(kOldContent);
            ASSERT_NO_FATAL_FAILURE(PlantFile(file, old, self, kSharedGroup, 0664, folder.File("second.vlx")));
            ASSERT_TRUE(SaveInChild(file, Pattern(100000, 2), saver, Step::partlyRewritten).Killed());
            ASSERT_EQ(SaveInChild(file, whole, saver).messages, std::vector<std::string>{KeptCopyMessage(file, copy)});

            if (edit == savedInPlace) fs::create_hard_link(copy, folder.File("edited.vlx"));
            if (edit == writtenByAnother) {
                std::ofstream(copy, std::ios::binary | std::ios::app) << "edited";
            } else if (edit == savedByTheLastBuild) {
                std::ofstream(copy, std::ios::binary | std::ios::trunc) << "edited";
                const std::string keptAndTold = std::string(16, '\x11') + "\xC0";
                ASSERT_EQ(::setxattr(copy.c_str(), kCopyMark, keptAndTold.data(), keptAndTold.size(), 0), 0);
            } else {
                const Saved saved = SaveInChild(copy, edited, saver);
                ASSERT_TRUE(saved.written);
                EXPECT_EQ(Attributes(copy).count(kCopyMark), 0u);
            }
            const std::vector<uint8_t> made = folder.Read(kOldContent);

            ASSERT_TRUE(SaveInChild(file, Pattern(100000, 4), saver, Step::partlyRewritten).Killed());
            std::vector<std::string> copies = CopiesIn(folder);
            std::erase(copies, std::string(kOldContent));
            ASSERT_EQ(copies.size(), 1u);
            const Saved completed = SaveInChild(file, Pattern(400, 5), saver);
            EXPECT_TRUE(completed.written);
            EXPECT_EQ(completed.messages, std::vector<std::string>{KeptCopyMessage(file, folder.File(copies[0]))});
            EXPECT_EQ(folder.Read(copies[0]), whole);
            EXPECT_EQ(folder.Read(kOldContent), made);
            EXPECT_EQ(CopiesIn(folder), (std::vector<std::string>{kOldContent, copies[0]}));
        }
    }
}

// The copy kept when a save completes is the earliest whole content also
// where the save that kept it died before the user was told, and another
// program wrote the file since: a save killed after its first new bytes
// leaves a copy of the whole file; the next writes the whole file and dies
// as it marks that copy kept, leaving its own copy of the damaged file;
// another program writes the file; a save completes. The first copy stays,
// named; the copy of the damaged file goes.
TEST(SaveSafety, TheCopyKeptIsTheEarliestWholeContent) {
    const std::vector<uint8_t> old = Pattern(200000, 1);
    for (const std::optional<TestUser>& saver : {std::optional<TestUser>(), std::optional<TestUser>(kSaver)}) {
        SCOPED_TRACE(saver ? "a user saving" : "the super-user saving");
        TempFolder folder;
        const uid_t self = saver ? saver->uid : 0;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), self, kSharedGroup, 0755));
        const fs::path file = folder.File("job.vlx");
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, old, self, kSharedGroup, 0664, folder.File("second.vlx")));
        ASSERT_TRUE(SaveInChild(file, Pattern(100000, 2), saver, Step::partlyRewritten).Killed());
        ASSERT_TRUE(SaveInChild(file, Pattern(150000, 3), saver, Step::copyKept).Killed());
        ASSERT_EQ(CopiesIn(folder).size(), 2u);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "written by another program";

        const Saved completed = SaveInChild(file, Pattern(300, 4), saver);
        EXPECT_TRUE(completed.written);
        EXPECT_EQ(completed.messages, std::vector<std::string>{KeptCopyMessage(file, folder.File(kOldContent))});
        EXPECT_EQ(CopiesIn(folder), std::vector<std::string>{kOldContent});
        EXPECT_EQ(folder.Read(kOldContent), old);
    }
}

// A user who may only read the file cannot hold its saves back: a lock
// that the reader holds on the file, or on a copy of its old content that
// interrupted saves left, keeps no save waiting, nor out of that copy. The
// save completes at once, keeps the copy of the whole content (not the
// later copy of the damaged file) and names it.
TEST(SaveSafety, AReaderCannotHoldASaveBack) {
    const std::vector<uint8_t> old = Pattern(200000, 1);
    for (const std::optional<TestUser>& saver : {std::optional<TestUser>(), std::optional<TestUser>(kSaver)}) {
        for (const bool bCopy : {false, true}) {
            SCOPED_TRACE(std::string(saver ? "a user" : "the super-user") + (bCopy ? ", its copy locked" : ", the file locked"));
            TempFolder folder;
            const uid_t self = saver ? saver->uid : 0;
            ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), self, self, 0755));
            const fs::path file = folder.File("job.vlx"), copy = folder.File(kOldContent);
            ASSERT_NO_FATAL_FAILURE(PlantFile(file, old, self, self, 0644, folder.File("second.vlx")));
            if (bCopy) {
                ASSERT_TRUE(SaveInChild(file, Pattern(100000, 2), saver, Step::partlyRewritten).Killed());
                ASSERT_TRUE(SaveInChild(file, Pattern(90000, 3), saver, Step::partlyRewritten).Killed());
                ASSERT_EQ(CopiesIn(folder).size(), 2u);
            }
            const HeldByReader reader(bCopy ? copy : file, kStranger);
            ASSERT_TRUE(reader.Held());

            const Saved saved = SaveInChild(file, Pattern(300, 4), saver);
            EXPECT_TRUE(saved.Finished() && saved.written);
            EXPECT_EQ(saved.messages,
                      bCopy ? std::vector<std::string>{KeptCopyMessage(file, copy)} : std::vector<std::string>{});
            EXPECT_EQ(folder.Read("job.vlx"), Pattern(300, 4));
            EXPECT_EQ(CopiesIn(folder), bCopy ? std::vector<std::string>{kOldContent} : std::vector<std::string>{});
            if (bCopy) {
                EXPECT_EQ(folder.Read(kOldContent), old);
            }
        }
    }
}

namespace {

// A save of `file` in a child process as `user` that starts when the test
// lets it (Go), so that two saves start together. It takes `slowdown` more
// once it has written the first bytes over the file, as a slow disk would.
class SaveOnSignal {
public:
    SaveOnSignal(const fs::path& file, const std::vector<uint8_t>& bytes, const TestUser& user,
                 std::chrono::milliseconds slowdown) {
        m_child = ForkAs(user, m_result, m_go, [&](int result, int go) {
            char mark = 0;
            if (::read(go, &mark, 1) != 1) ::_exit(125);
            s_slowdown = slowdown;
            ReplacingFile::SetStepObserver([](Step at) {
                if (at == Step::partlyRewritten || at == Step::newContentFlushed) std::this_thread::sleep_for(s_slowdown);
            });
            ScopedMessageRecorder messages;
            const bool written = WriteFileBytes(file, bytes, ReplacingFile::Access::asTarget);
            const std::string told = (written ? "1" : "0") + MessagesText(messages);
            if (::write(result, told.data(), told.size()) != static_cast<ssize_t>(told.size())) ::_exit(124);
        });
    }
    ~SaveOnSignal() { Wait(); }
    void Go() const {
        const char mark = 1;
        if (::write(m_go, &mark, 1) != 1) ADD_FAILURE() << "the save was not started";
    }
    pid_t Pid() const { return m_child; }
    // Waits for its end: what it did.
    Saved Wait() {
        if (m_child <= 0) return m_saved;
        ::close(m_go);
        std::string told;
        char buffer[4096];
        for (ssize_t got; (got = ::read(m_result, buffer, sizeof buffer)) > 0;) told.append(buffer, static_cast<size_t>(got));
        ::close(m_result);
        ::waitpid(m_child, &m_saved.ended, 0);
        m_child = -1;
        m_saved.written = told.starts_with("1");
        m_saved.messages = MessagesOf(told);
        return m_saved;
    }

private:
    static inline std::chrono::milliseconds s_slowdown{0};
    pid_t m_child = -1;
    int m_result = -1, m_go = -1;
    Saved m_saved;
};

// How a planted entry is: its status, and the content of the file it leads to.
struct EntryState {
    bool exists = false;
    struct stat status {};
    std::vector<uint8_t> content;
    mode_t targetMode = 0;

    static EntryState Of(const fs::path& path) {
        EntryState state;
        state.exists = ::lstat(path.c_str(), &state.status) == 0;
        struct stat target {};
        if (state.exists && ::stat(path.c_str(), &target) == 0) {
            state.targetMode = target.st_mode;
            ReadFileBytes(path, state.content);
        }
        return state;
    }
    bool operator==(const EntryState& other) const {
        return exists == other.exists && status.st_ino == other.status.st_ino &&
               status.st_uid == other.status.st_uid && status.st_mode == other.status.st_mode &&
               status.st_nlink == other.status.st_nlink && content == other.content && targetMode == other.targetMode;
    }
};

}  // namespace

// Two users who may both write a file take turns at its saves in every kind
// of folder: one of their group that gives new files its group, where each
// member's save replaces the file (nothing is rewritten in place where
// others may write the folder); everybody's, where another user's symbolic
// link stands at the name at which the last build locked the file, and a
// sticky one of the group, where only the file's owner replaces it; and the
// user's own folder, where the user rewrites another user's file in place. A save that
// waits past its moment fails, saying which process holds the file, and
// changes nothing; one let go in time follows the first, also when that
// one put a new file in its place. Nothing else in the folder is touched.
TEST(SaveSafety, TwoUsersSavesOfOneFileTakeTurnsInEveryKindOfFolder) {
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t fileOwner;
        mode_t fileMode;
        TestUser first, second;
        Step pausedAt;
        bool plantedLink;
    } cases[] = {
        {"a sticky folder of the group", 01770, 0, kSaver.uid, 0660, kSaver, kSaver, Step::newContentFlushed, false},
        {"a folder of the group that gives new files its group", 02770, 0, 0, 0660, kSaver, kGroupMember,
         Step::newContentFlushed, false},
        {"a member's file, replaced, then replaced by the other", 02770, 0, kSaver.uid, 0660, kSaver, kGroupMember,
         Step::newContentFlushed, false},
        {"a member's file, replaced by the other, then by the member", 02770, 0, kSaver.uid, 0660, kGroupMember,
         kSaver, Step::newContentFlushed, false},
        {"another user's file in the user's own folder", 0755, kSaver.uid, kOwner.uid, 0666, kSaver, kSaver,
         Step::partlyRewritten, false},
        {"everybody's folder, another user's link at the old lock's name", 01777, 0, kSaver.uid, 0666, kSaver, kSaver,
         Step::newContentFlushed, true},
        {"the user's own folder", 0755, kSaver.uid, kSaver.uid, 0644, kSaver, kSaver, Step::newContentFlushed, false},
    };
    const std::vector<uint8_t> old = Pattern(300000, 0), first = Pattern(250000, 1), second = Pattern(200000, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool bLetGo : {false, true}) {
            SCOPED_TRACE(bLetGo ? "let go in time" : "held");
            TempFolder folder;
            ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), c.folderOwner, kSharedGroup, c.folderMode));
            const fs::path file = folder.File("job.vlx");
            ASSERT_NO_FATAL_FAILURE(PlantFile(file, old, c.fileOwner, kSharedGroup, c.fileMode));
            const fs::path link = folder.File(OldNameLock("job.vlx")), target = folder.File("target.vlx");
            if (c.plantedLink) {
                ASSERT_NO_FATAL_FAILURE(PlantFile(target, Bytes({7}), kSaver.uid, kSaver.gid, 0600));
                fs::create_symlink(target, link);
                ASSERT_NO_FATAL_FAILURE(Own(link, kOwner.uid, kOwner.gid, 0));
            }
            const std::vector<std::string> entries = folder.Entries();
            const EntryState planted = EntryState::Of(link);

            PausedSave running(file, first, c.first, c.pausedAt,
                               bLetGo ? std::optional(std::chrono::milliseconds(300)) : std::nullopt);
            ASSERT_TRUE(running.Reached());
            const Saved next = SaveInChild(file, second, c.second);
            EXPECT_TRUE(next.Finished());
            EXPECT_EQ(next.written, bLetGo);
            EXPECT_EQ(next.messages, bLetGo ? std::vector<std::string>{}
                                            : std::vector<std::string>{"The file cannot be written:\n" + file.string() +
                                                                       "\nIt is being saved by another program.\n" +
                                                                       HeldBy(running.Pid())});
            EXPECT_TRUE(running.Finish());
            EXPECT_EQ(running.Messages(), std::vector<std::string>{});
            EXPECT_EQ(folder.Read("job.vlx"), bLetGo ? second : first);
            EXPECT_EQ(folder.Entries(), entries);
            EXPECT_TRUE(EntryState::Of(link) == planted);
        }
    }
}

// Two users who save one file at the same moment, again and again, never
// both hear that it was saved with the file mixed: after each round the
// file holds one save's content whole, that of the one that says it saved
// it where only one does, and the other failed saying that it was being
// saved. Two members replace the super-user's file of their group's folder.
TEST(SaveSafety, TwoUsersSavingAtOnceNeverMixTheFile) {
    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), 0, kSharedGroup, 02770));
    const fs::path file = folder.File("job.vlx");
    ASSERT_NO_FATAL_FAILURE(PlantFile(file, Pattern(1000, 0), 0, kSharedGroup, 0660));
    const std::string beingSaved =
        "The file cannot be written:\n" + file.string() + "\nIt is being saved by another program.";
    for (int round = 1; round <= 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<uint8_t> mine = Pattern(3000000, 2 * round), theirs = Pattern(2500000, 2 * round + 1);
        // One slower than the other, in turn: a rewrite that starts first
        // and ends last.
        const std::chrono::milliseconds slow(150), fast(20);
        SaveOnSignal a(file, mine, kSaver, round % 2 ? slow : fast), b(file, theirs, kGroupMember, round % 2 ? fast : slow);
        a.Go();
        b.Go();
        const Saved savedA = a.Wait(), savedB = b.Wait();
        const std::vector<uint8_t> now = folder.Read("job.vlx");
        EXPECT_TRUE(now == mine || now == theirs) << "mixed: " << now.size() << " bytes";
        EXPECT_TRUE(savedA.written || savedB.written);
        if (savedA.written != savedB.written) {
            EXPECT_EQ(now, savedA.written ? mine : theirs);
        }
        for (const Saved* saved : {&savedA, &savedB}) {
            EXPECT_TRUE(saved->Finished());
            if (saved->written) {
                EXPECT_EQ(saved->messages, std::vector<std::string>{});
            } else {
                ASSERT_EQ(saved->messages.size(), 1u);
                EXPECT_TRUE(saved->messages[0].starts_with(beingSaved + "\nProcess ")) << saved->messages[0];
            }
        }
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"job.vlx"});
    }
}

// What the last build left at the name of its lock file holds no save back
// and is not touched, unless it is exactly what that build made and left:
// the saving user's own empty file at that name, which goes (also while a
// reader holds it). Another member's lock that only they may open, a link
// or a second name of another file of the user's that another user put
// there, or a file of the user's with content stay as they are, and the
// files they lead to keep their content and mode.
TEST(SaveSafety, LeftoversOfTheLastBuildsLocksHoldNoSaveBack) {
    enum Planted { ownEmpty, ownEmptyHeldByReader, membersEmpty, othersLink, hardLinkToUsersFile, ownWithContent };
    const struct {
        const char* name;
        mode_t folderMode;  // root's, of the group kSharedGroup
        Planted planted;
        bool removed;
    } cases[] = {
        {"the user's own, left by a save that died", 0777, ownEmpty, true},
        {"the user's own, left for a new file, held by a reader", 01777, ownEmptyHeldByReader, true},
        {"another member's, which only they may open", 01770, membersEmpty, false},
        {"another user's symbolic link to a file of the user's", 01777, othersLink, false},
        {"a second name of another file of the user's", 01777, hardLinkToUsersFile, false},
        {"a file of the user's with content", 0777, ownWithContent, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), 0, kSharedGroup, c.folderMode));
        const fs::path file = folder.File("job.vlx"), lock = folder.File(OldNameLock("job.vlx"));
        const fs::path secret = folder.File("secret.vlx");
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, Pattern(5000, 1), kSaver.uid, kSharedGroup, 0660));
        switch (c.planted) {
        case ownEmpty: ASSERT_NO_FATAL_FAILURE(PlantFile(lock, {}, kSaver.uid, kSaver.gid, 0200)); break;
        case ownEmptyHeldByReader: ASSERT_NO_FATAL_FAILURE(PlantFile(lock, {}, kSaver.uid, kSaver.gid, 0666)); break;
        case membersEmpty: ASSERT_NO_FATAL_FAILURE(PlantFile(lock, {}, kGroupMember.uid, kSharedGroup, 0200)); break;
        case othersLink:
            ASSERT_NO_FATAL_FAILURE(PlantFile(secret, Bytes({7}), kSaver.uid, kSaver.gid, 0400));
            fs::create_symlink(secret, lock);
            ASSERT_NO_FATAL_FAILURE(Own(lock, kOwner.uid, kOwner.gid, 0));
            break;
        case hardLinkToUsersFile:
            ASSERT_NO_FATAL_FAILURE(PlantFile(secret, {}, kSaver.uid, kSaver.gid, 0400, lock));
            break;
        case ownWithContent: ASSERT_NO_FATAL_FAILURE(PlantFile(lock, Bytes({8}), kSaver.uid, kSaver.gid, 0200)); break;
        }
        const EntryState planted = EntryState::Of(lock), secretBefore = EntryState::Of(secret);
        std::optional<HeldByReader> reader;
        if (c.planted == ownEmptyHeldByReader) {
            reader.emplace(lock, kStranger);
            ASSERT_TRUE(reader->Held());
        }

        const auto started = std::chrono::steady_clock::now();
        const Saved saved = SaveInChild(file, Pattern(3000, 2), kSaver);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));  // nothing waited for
        EXPECT_TRUE(saved.Finished() && saved.written);
        EXPECT_EQ(saved.messages, std::vector<std::string>{});
        EXPECT_EQ(folder.Read("job.vlx"), Pattern(3000, 2));
        if (c.removed) {
            EXPECT_FALSE(EntryState::Of(lock).exists);
        } else {
            EXPECT_TRUE(EntryState::Of(lock) == planted);
        }
        EXPECT_TRUE(EntryState::Of(secret) == secretBefore);
    }
}

// Only what a save made, and knows by its mark and owner, is cleared away
// as left over: the temporary file of a save of the user's that died goes,
// while the user's own files that merely have the names such files take
// stay, whatever they hold, and each of them is saved as any other file.
TEST(SaveSafety, FilesNamedLikeTheProgramsOwnAreTheUsers) {
    const std::vector<std::string> named = {".vlm-0123456789abcdef", ".vlm-abcdefghijklmnop",
                                            ".vlm-lock-0123456789abc", ".vlm-lock-" + OldNameLock("x").substr(10)};
    for (const std::optional<TestUser>& saver : {std::optional<TestUser>(), std::optional<TestUser>(kSaver)}) {
        SCOPED_TRACE(saver ? "an ordinary user saving" : "the super-user saving");
        const uid_t self = saver ? saver->uid : 0;
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), self, self, 0755));
        for (size_t i = 0; i < named.size(); ++i)
            ASSERT_NO_FATAL_FAILURE(PlantFile(folder.File(named[i]), i % 2 ? std::vector<uint8_t>{} : Bytes({1}), self,
                                              self, 0644));
        ASSERT_TRUE(SaveInChild(folder.File("job.vlx"), Bytes({2}), saver, Step::temporaryCreated).Killed());
        ASSERT_EQ(folder.Entries().size(), named.size() + 1);

        const Saved saved = SaveInChild(folder.File("job.vlx"), Bytes({3}), saver);
        EXPECT_TRUE(saved.Finished() && saved.written);
        std::vector<std::string> expected = named;
        expected.push_back("job.vlx");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folder.Entries(), expected);
        for (size_t i = 0; i < named.size(); ++i) {
            SCOPED_TRACE(named[i]);
            const Saved again = SaveInChild(folder.File(named[i]), Bytes({4, static_cast<int>(i)}), saver);
            EXPECT_TRUE(again.Finished() && again.written);
            EXPECT_EQ(again.messages, std::vector<std::string>{});
            EXPECT_EQ(folder.Read(named[i]), Bytes({4, static_cast<int>(i)}));
            EXPECT_EQ(folder.Entries(), expected);
        }
    }

    // The same on a file system that keeps no extended attributes: the
    // mark is in the temporary file's name, not beside it.
    TempFolder folder;
    const fs::path disk = folder.File("disk");
    const std::string text = OnOwnDisk(disk, "ramfs", nullptr, [&] {
        for (const std::string& name : named)
            if (!WriteFileBytes(disk / name, Bytes({1}))) return std::string("not planted");
        if (!SaveInChild(disk / "job.vlx", Bytes({2}), std::nullopt, Step::temporaryCreated).Killed())
            return std::string("not killed");
        std::string out = std::to_string(std::distance(fs::directory_iterator(disk), fs::directory_iterator())) + ":";
        const Saved saved = SaveInChild(disk / "job.vlx", Bytes({3}), std::nullopt);
        out += saved.written && saved.messages.empty() ? "saved:" : "refused:";
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(disk)) entries.push_back(entry.path().filename().string());
        std::sort(entries.begin(), entries.end());
        for (const std::string& entry : entries) out += entry + " ";
        return out;
    });
    std::vector<std::string> expected = named;
    expected.push_back("job.vlx");
    std::sort(expected.begin(), expected.end());
    std::string listed = std::to_string(named.size() + 1) + ":saved:";
    for (const std::string& entry : expected) listed += entry + " ";
    EXPECT_EQ(text, listed);
}

namespace {

// A program that holds the file `file` from a child process, as the
// super-user or `user`, until the object goes: a read lease (which the
// system breaks, telling it, when another opens the file for writing), a
// POSIX read lock, a POSIX write lock or a write lock of its open file.
// bLetGo: it lets go of a lease when told, or of a lock after 300 ms. The
// process is named `name`.
class HoldingProgram {
public:
    enum Kind { lease, readLock, writeLock, fileWriteLock, fileReadLock };
    HoldingProgram(const fs::path& file, Kind kind, bool bLetGo, const std::optional<TestUser>& user,
                   const char* name) {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(up[0]);
            ::close(down[1]);
            if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0))
                ::_exit(120);
            ::prctl(PR_SET_DUMPABLE, 1);  // as a program the user starts
            ::prctl(PR_SET_NAME, name);
            s_fd = ::open(file.c_str(), kind == writeLock || kind == fileWriteLock ? O_RDWR : O_RDONLY);
            struct sigaction action {};
            void (*const letGo)(int) = [](int) { ::fcntl(s_fd, F_SETLEASE, F_UNLCK); };
            action.sa_handler = bLetGo ? letGo : SIG_IGN;
            action.sa_flags = SA_RESTART;
            ::sigaction(SIGIO, &action, nullptr);
            struct flock shared {};
            shared.l_type = kind == readLock || kind == fileReadLock ? F_RDLCK : F_WRLCK;
            shared.l_whence = SEEK_SET;
            const int command = kind == fileWriteLock || kind == fileReadLock ? F_OFD_SETLK : F_SETLK;
            const bool bHeld = s_fd >= 0 && (kind == lease ? ::fcntl(s_fd, F_SETLEASE, F_RDLCK) == 0
                                                           : ::fcntl(s_fd, command, &shared) == 0);
            const char mark = bHeld ? 1 : 0;
            if (::write(up[1], &mark, 1) != 1) ::_exit(121);
            if (kind != lease && bLetGo) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                shared.l_type = F_UNLCK;
                ::fcntl(s_fd, command, &shared);
            }
            char go = 0;
            if (::read(down[0], &go, 1) < 0) ::_exit(122);
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        m_release = down[1];
        char mark = 0;
        m_bHeld = m_child > 0 && ::read(up[0], &mark, 1) == 1 && mark == 1;
        ::close(up[0]);
    }
    ~HoldingProgram() {
        if (m_child <= 0) return;
        ::close(m_release);
        ::waitpid(m_child, nullptr, 0);
    }
    bool Held() const { return m_bHeld; }
    pid_t Pid() const { return m_child; }

private:
    static inline int s_fd = -1;
    pid_t m_child = -1;
    int m_release = -1;
    bool m_bHeld = false;
};

}  // namespace

// A program that holds a lease on the file (it is told when another opens
// the file, and must close it first) or a POSIX read or write lock on it is
// waited for as a save is: one that lets go in time lets the save complete; one
// that keeps it fails the save, named in the message with the reason, its
// name's controls escaped, and the file keeps its content.
TEST(SaveSafety, AProgramHoldingTheFileIsWaitedForAndNamed) {
    const struct {
        const char* name;
        HoldingProgram::Kind kind;
        bool letGo;
        const char* reason;
    } cases[] = {
        {"a lease, kept", HoldingProgram::lease, false,
         "Another program has it open and must close it before it can be saved."},
        {"a lease, given up when told", HoldingProgram::lease, true, nullptr},
        {"a read lock, kept", HoldingProgram::readLock, false, "Another program holds a lock on it."},
        {"a read lock, let go in time", HoldingProgram::readLock, true, nullptr},
        {"a write lock, kept", HoldingProgram::writeLock, false, "Another program holds a lock on it."},
        {"a write lock, let go in time", HoldingProgram::writeLock, true, nullptr},
        {"a write lock of its open file, kept", HoldingProgram::fileWriteLock, false,
         "Another program holds a lock on it."},
        // The system lists no process with a lock of an open file, and
        // another user's descriptors may not be looked into: nobody named.
        {"another user's read lock of its open file, kept", HoldingProgram::fileReadLock, false,
         "Another program holds a lock on it."},
        {"another user's read lock of its open file, let go in time", HoldingProgram::fileReadLock, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool bSecondName : {false, true}) {
            SCOPED_TRACE(bSecondName ? "rewritten in place" : "replaced");
            TempFolder folder;
            ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), kSaver.uid, kSaver.gid, 0755));
            const fs::path file = folder.File("job.vlx");
            ASSERT_NO_FATAL_FAILURE(PlantFile(file, Pattern(4000, 1), kSaver.uid, kSaver.gid, 0644,
                                              bSecondName ? folder.File("second.vlx") : fs::path()));
            // A lease is the owner's or the super-user's to take; a read lock
            // any reader's; a write lock a writer's, here another program of
            // the saving user's own.
            const HoldingProgram holder(file, c.kind, c.letGo,
                                        c.kind == HoldingProgram::lease ? std::nullopt
                                        : c.kind == HoldingProgram::readLock || c.kind == HoldingProgram::fileReadLock
                                            ? std::optional(kStranger)
                                            : std::optional(kSaver),
                                        "viewer\nlocks");
            ASSERT_TRUE(holder.Held());

            const Saved saved = SaveInChild(file, Pattern(3000, 2), kSaver);
            EXPECT_TRUE(saved.Finished());
            EXPECT_EQ(saved.written, c.reason == nullptr);
            const std::string named = c.kind == HoldingProgram::fileReadLock
                                          ? ""
                                          : "\nProcess " + std::to_string(holder.Pid()) + " (viewer\\nlocks) holds it.";
            EXPECT_EQ(saved.messages, c.reason ? std::vector<std::string>{"The file cannot be written:\n" + file.string() +
                                                                          "\n" + c.reason + named}
                                               : std::vector<std::string>{});
            EXPECT_EQ(folder.Read("job.vlx"), c.reason ? Pattern(4000, 1) : Pattern(3000, 2));
        }
    }
}

// A name with a newline or another control character, or a mark that
// turns the direction of the text, is shown with it escaped, so that a
// message cannot show it as two paths or lines, nor as another name
// ("invoice<U+202E>gnp.vlx" would read "invoicexlv.png").
TEST(SaveSafety, ANameIsShownWithItsControlsEscaped) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"job\nIt is saved.\x1b[0m.vlx", "job\\nIt is saved.\\x1b[0m.vlx"},
        {"invoice\xe2\x80\xaegnp.vlx", "invoice\\u202egnp.vlx"},
        {"\xe2\x81\xa7plan\xe2\x81\xa9.vlx", "\\u2067plan\\u2069.vlx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), kSaver.uid, kSaver.gid, 0755));
        const fs::path file = folder.File(c.name);
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, Bytes({1}), kSaver.uid, kSaver.gid, 0444));
        const Saved saved = SaveInChild(file, Bytes({2}), kSaver);
        EXPECT_FALSE(saved.written);
        EXPECT_EQ(saved.messages, std::vector<std::string>{"The file cannot be written:\n" + folder.Path().string() +
                                                           "/" + c.shown + "\nIt is read-only."});
    }
}

namespace {

// Saves of this process, and of the children it starts meanwhile, act as
// on a file system without unnamed files and without a rename that keeps an
// existing name (FUSE, NFS, sshfs), while the object lives.
class OnABasicFileSystem {
public:
    explicit OnABasicFileSystem(bool bBasic) { ActAsOnABasicFileSystem(bBasic); }
    ~OnABasicFileSystem() { ActAsOnABasicFileSystem(false); }
};

// While set, in a child process, this process sees the link counts of
// files as a file system that keeps their attributes for a second (FUSE by
// default) gives them: a status asked for within a second of the last one
// of the file shows the count of then, unless it is asked of the file
// system again (AT_STATX_FORCE_SYNC). Names added or removed meanwhile, by
// this process or another, do not show in it.
bool g_linkCountsCached = false;

void SeenThroughCache(dev_t dev, ino_t ino, bool bFresh, nlink_t& count) {
    if (!g_linkCountsCached) return;
    static std::map<std::pair<dev_t, ino_t>, std::pair<nlink_t, std::chrono::steady_clock::time_point>> cached;
    const auto now = std::chrono::steady_clock::now();
    const auto found = cached.find({dev, ino});
    if (!bFresh && found != cached.end() && now - found->second.second < std::chrono::seconds(1)) {
        count = found->second.first;
        return;
    }
    cached[{dev, ino}] = {count, now};
}

}  // namespace

extern "C" int fstat(int fd, struct stat* info) {
    const int result = static_cast<int>(::syscall(SYS_fstat, fd, info));
    if (result == 0) SeenThroughCache(info->st_dev, info->st_ino, false, info->st_nlink);
    return result;
}

extern "C" int fstatat(int folder, const char* name, struct stat* info, int flags) {
    const int result = static_cast<int>(::syscall(SYS_newfstatat, folder, name, info, flags));
    if (result == 0) SeenThroughCache(info->st_dev, info->st_ino, false, info->st_nlink);
    return result;
}

extern "C" int statx(int folder, const char* name, int flags, unsigned int mask, struct statx* info) {
    const int result = static_cast<int>(::syscall(SYS_statx, folder, name, flags, mask, info));
    if (result == 0) {
        nlink_t count = info->stx_nlink;
        SeenThroughCache(makedev(info->stx_dev_major, info->stx_dev_minor), info->stx_ino,
                         (flags & AT_STATX_FORCE_SYNC) != 0, count);
        info->stx_nlink = static_cast<uint32_t>(count);
    }
    return result;
}

namespace {

// The entries of `folder` that are a save's temporaries (".vlm-" names).
std::vector<std::string> TemporariesIn(const TempFolder& folder) {
    std::vector<std::string> found;
    for (const std::string& entry : folder.Entries())
        if (entry.starts_with(".vlm-")) found.push_back(entry);
    return found;
}

// Holds a POSIX read lock of `file` from a child process, as `user`, who
// opens it for reading, at the byte where a save marks its lock (the last a
// file can have), until the object goes.
class ReadLockAtTheMark : public HeldByChild {
public:
    ReadLockAtTheMark(const fs::path& file, const TestUser& user)
        : HeldByChild(user, [&] {
              ::prctl(PR_SET_NAME, "backup-daemon");
              const int fd = ::open(file.c_str(), O_RDONLY);
              struct flock mark {};
              mark.l_type = F_RDLCK;
              mark.l_whence = SEEK_SET;
              mark.l_start = INT64_MAX - 1;
              mark.l_len = 1;
              return fd >= 0 && ::fcntl(fd, F_SETLK, &mark) == 0;
          }) {}
};

}  // namespace

// On a file system without a rename that keeps an existing name and
// without unnamed files, a save killed where such a system leaves more than
// one name leaves nothing that a later save neither removes nor saves over:
// killed while its temporary had the first name it is made with, or while
// a new file, or the copy of old content, had its temporary's name too. The
// second name is no other user's hard link, in a sticky folder of
// everybody's, a folder of a group or the user's own: the next save removes
// it and writes the file, also where the file system keeps link counts for
// a second (FUSE) and the next save comes at once: the count it judges the
// file by once it has removed that name is the file system's. The same
// saves on a file system that has them leave nothing either.
TEST(SaveSafety, ASaveKilledOnAFileSystemWithoutExclusiveRenamesLeavesNothingBehind) {
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        gid_t folderGroup;
    } folders[] = {
        {"a sticky folder of everybody's", 01777, 0, 0},
        {"a folder of the group that gives its group", 02770, 0, kSharedGroup},
        {"the saver's own folder", 0755, kSaver.uid, kSaver.gid},
    };
    const struct {
        const char* name;
        bool exists;
        bool secondName;  // in the same folder, so that it is rewritten in place
        Step killAt;
    } saves[] = {
        {"a new file, its temporary under its first name", false, false, Step::temporaryUnmarked},
        {"a new file with its temporary's name too", false, false, Step::linkedTwice},
        {"a file replaced, its temporary under its first name", true, false, Step::temporaryUnmarked},
        {"the copy of old content with its temporary's name too", true, true, Step::linkedTwice},
    };
    for (const bool bBasic : {true, false}) {
      for (const bool bCached : {false, true}) {
        if (bCached && !bBasic) continue;
        SCOPED_TRACE(bBasic ? (bCached ? "a file system without them that keeps link counts" : "a file system without them")
                            : "a file system with them");
        for (const auto& f : folders) {
            for (const auto& c : saves) {
                // A folder that others may write refuses any file with a second name.
                if (c.secondName && (f.folderMode & 022)) continue;
                SCOPED_TRACE(std::string(f.name) + ", " + c.name);
                TempFolder folder;
                ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), f.folderOwner, f.folderGroup, f.folderMode));
                const fs::path file = folder.File("job.vlx");
                std::vector<std::string> entries = {"job.vlx"};
                if (c.exists) {
                    ASSERT_NO_FATAL_FAILURE(PlantFile(file, Pattern(5000, 1), kSaver.uid, kSharedGroup, 0664,
                                                      c.secondName ? folder.File("second.vlx") : fs::path()));
                }
                if (c.secondName) entries.push_back("second.vlx");
                const auto basic = [bBasic, bCached] {
                    ActAsOnABasicFileSystem(bBasic);
                    g_linkCountsCached = bCached;
                };

                const Saved killed = SaveInChild(file, Pattern(3000, 2), kSaver, c.killAt, basic);
                // Only such a file system goes through those steps.
                if (!bBasic) {
                    EXPECT_TRUE(killed.Finished() && killed.written);
                    EXPECT_EQ(folder.Entries(), entries);
                    continue;
                }
                ASSERT_TRUE(killed.Killed());
                EXPECT_FALSE(TemporariesIn(folder).empty());

                const Saved next = SaveInChild(file, Pattern(4000, 3), kSaver, std::nullopt, basic);
                EXPECT_TRUE(next.Finished() && next.written);
                EXPECT_EQ(next.messages, std::vector<std::string>{});
                EXPECT_EQ(folder.Read("job.vlx"), Pattern(4000, 3));
                EXPECT_EQ(folder.Entries(), entries);
                EXPECT_EQ(StatOf(file).st_nlink, c.secondName ? 2u : 1u);
            }
        }
      }
    }
}

// Where the file system keeps link counts for a second (FUSE), a file given
// a second name just before its save, by the saving process or another, is
// rewritten in place as on any other file system in the user's own folder,
// and its other name holds the new content too; in a folder that others may
// write, it is refused for its other hard link.
TEST(SaveSafety, AFileGivenASecondNameJustBeforeItsSaveKeepsIt) {
    for (const mode_t folderMode : {mode_t(0755), mode_t(02770)}) {
        SCOPED_TRACE(folderMode);
        const bool bShared = folderMode != 0755;
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), bShared ? 0 : kSaver.uid, kSharedGroup, folderMode));
        const fs::path file = folder.File("job.vlx"), second = folder.File("second.vlx");
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, Pattern(3000, 1), kSaver.uid, kSharedGroup, 0664));
        const Saved saved = SaveInChild(file, Pattern(2000, 2), kSaver, std::nullopt, [&] {
            g_linkCountsCached = true;
            struct stat seen {};
            if (::fstatat(AT_FDCWD, file.c_str(), &seen, 0) != 0 || ::link(file.c_str(), second.c_str()) != 0)
                ::_exit(126);
        });
        EXPECT_TRUE(saved.Finished());
        EXPECT_EQ(saved.written, !bShared);
        EXPECT_EQ(saved.messages,
                  bShared ? std::vector<std::string>{"This file has other hard links in a shared folder and cannot be "
                                                     "replaced:\n" + file.string()}
                          : std::vector<std::string>{});
        EXPECT_EQ(folder.Read("job.vlx"), bShared ? Pattern(3000, 1) : Pattern(2000, 2));
        EXPECT_EQ(folder.Read("second.vlx"), folder.Read("job.vlx"));
        EXPECT_EQ(StatOf(file).st_nlink, 2u);
    }
}

// Of two saves that make one new file at once, the one whose rename comes
// second says that another program made the file meanwhile, and the file
// holds the other's content whole, on a file system with a rename that
// keeps an existing name or without one. A save that starts while the
// other, on such a system, has given the new file its name and its
// temporary's both waits for it and then saves over it.
TEST(SaveSafety, TwoSavesMakingOneNewFileSayWhichMadeIt) {
    for (const bool bBasic : {false, true}) {
        SCOPED_TRACE(bBasic ? "a file system without exclusive renames" : "a file system with them");
        const OnABasicFileSystem basic(bBasic);
        for (const mode_t folderMode : {mode_t(01777), mode_t(02770), mode_t(0755)}) {
            SCOPED_TRACE(folderMode);
            TempFolder folder;
            ASSERT_NO_FATAL_FAILURE(
                Own(folder.Path(), folderMode == 0755 ? kSaver.uid : 0, kSharedGroup, folderMode));
            const fs::path file = folder.File("job.vlx");
            {
                SCOPED_TRACE("both saw no file");
                PausedSave first(file, Pattern(3000, 1), kSaver, Step::newContentFlushed);
                ASSERT_TRUE(first.Reached());
                const Saved later = SaveInChild(file, Pattern(2000, 2), kSaver);
                EXPECT_TRUE(later.Finished() && later.written);
                EXPECT_EQ(later.messages, std::vector<std::string>{});
                EXPECT_FALSE(first.Finish());
                EXPECT_EQ(first.Messages(), std::vector<std::string>{"The file cannot be written:\n" + file.string() +
                                                                     "\nAnother program made this file while it was "
                                                                     "saved."});
                EXPECT_EQ(folder.Read("job.vlx"), Pattern(2000, 2));
                EXPECT_EQ(folder.Entries(), std::vector<std::string>{"job.vlx"});
            }
            if (!bBasic) continue;
            fs::remove(file);
            {
                SCOPED_TRACE("the later started while the file had two names");
                PausedSave first(file, Pattern(3000, 1), kSaver, Step::linkedTwice, std::chrono::milliseconds(300));
                ASSERT_TRUE(first.Reached());
                const Saved later = SaveInChild(file, Pattern(2000, 2), kSaver);
                EXPECT_TRUE(later.Finished() && later.written);
                EXPECT_EQ(later.messages, std::vector<std::string>{});
                EXPECT_TRUE(first.Finish());
                EXPECT_EQ(first.Messages(), std::vector<std::string>{});
                EXPECT_EQ(folder.Read("job.vlx"), Pattern(2000, 2));
                EXPECT_EQ(folder.Entries(), std::vector<std::string>{"job.vlx"});
            }
        }
    }
}

// A save marks its lock from the moment it holds the file: another user's
// save that waits for it in vain names its process also while it copies the
// old content, before it has written anything. A process that may only read
// the file and takes a read lock where a save marks its lock makes nobody
// the saver: the waiting save says the file is being saved and names no
// process, least of all the reader's.
TEST(SaveSafety, TheSaveNamedIsTheOneHoldingTheFile) {
    TempFolder folder;
    // The saver's, which others may read.
    ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), kSaver.uid, kSharedGroup, 0755));
    const fs::path file = folder.File("job.vlx");
    const std::string beingSaved =
        "The file cannot be written:\n" + file.string() + "\nIt is being saved by another program.";
    for (const Step step : {Step::temporaryCreated, Step::oldContentCopied}) {
        SCOPED_TRACE("paused at step " + std::to_string(static_cast<int>(step)));
        // Its second name in the folder has it rewritten in place.
        ASSERT_NO_FATAL_FAILURE(
            PlantFile(file, Pattern(200000, 1), kSaver.uid, kSharedGroup, 0664, folder.File("second.vlx")));
        PausedSave running(file, Pattern(3000, 2), kSaver, step);
        ASSERT_TRUE(running.Reached());
        const Saved waiting = SaveInChild(file, Pattern(2000, 3), kGroupMember);
        EXPECT_TRUE(waiting.Finished());
        EXPECT_FALSE(waiting.written);
        EXPECT_EQ(waiting.messages, std::vector<std::string>{beingSaved + "\n" + HeldBy(running.Pid())});
        EXPECT_TRUE(running.Finish());
        EXPECT_EQ(folder.Read("job.vlx"), Pattern(3000, 2));
        fs::remove(folder.File("second.vlx"));
    }
    {
        SCOPED_TRACE("a reader's lock at the mark");
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, Pattern(20000, 1), kSaver.uid, kSharedGroup, 0664));
        const ReadLockAtTheMark reader(file, kStranger);
        ASSERT_TRUE(reader.Held());
        PausedSave running(file, Pattern(3000, 2), kSaver, Step::newContentFlushed);
        ASSERT_TRUE(running.Reached());
        const Saved waiting = SaveInChild(file, Pattern(2000, 3), kGroupMember);
        EXPECT_TRUE(waiting.Finished());
        EXPECT_FALSE(waiting.written);
        EXPECT_EQ(waiting.messages, std::vector<std::string>{beingSaved});
        EXPECT_TRUE(running.Finish());
        EXPECT_EQ(folder.Read("job.vlx"), Pattern(3000, 2));
    }
}

// The temporary that a save which died left is removed by the next save of
// its file, whoever made it: the super-user's save of a user's file gives
// its temporary to that user, and the super-user's next save removes it, as
// the user's does. What a reader holds on it (another user's flock, or a
// read lock) keeps it no longer than the save that made it.
TEST(SaveSafety, TheNextSaveRemovesTheTemporaryOfADeadOne) {
    const struct {
        const char* name;
        std::optional<TestUser> dying, next;  // the super-user when none
        bool readerHolds;
    } cases[] = {
        {"the super-user's, then the super-user", std::nullopt, std::nullopt, false},
        {"the super-user's, then the user", std::nullopt, kSaver, false},
        {"the user's, held by a reader, then the user", kSaver, kSaver, true},
        {"the super-user's, held by a reader, then the super-user", std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), kSaver.uid, kSaver.gid, 0755));
        const fs::path file = folder.File("job.vlx");
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, Pattern(5000, 1), kSaver.uid, kSaver.gid, 0644));
        ASSERT_TRUE(SaveInChild(file, Pattern(3000, 2), c.dying, Step::newContentFlushed).Killed());
        const std::vector<std::string> left = TemporariesIn(folder);
        ASSERT_EQ(left.size(), 1u);
        // It took on what the file is: the user's, readable by all.
        EXPECT_EQ(StatOf(folder.File(left[0])).st_uid, kSaver.uid);
        std::optional<HeldByReader> reader;
        if (c.readerHolds) {
            reader.emplace(folder.File(left[0]), kStranger);
            ASSERT_TRUE(reader->Held());
        }

        const Saved next = SaveInChild(file, Pattern(4000, 3), c.next);
        EXPECT_TRUE(next.Finished() && next.written);
        EXPECT_EQ(next.messages, std::vector<std::string>{});
        EXPECT_EQ(folder.Read("job.vlx"), Pattern(4000, 3));
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"job.vlx"});
        EXPECT_EQ(StatOf(file).st_uid, kSaver.uid);
    }
}

// The temporary that another user's save of the file left when it died
// before it gave it the file's owner (the super-user's, or a member's in a
// folder of the group), which the user may not open to look at its lock, is
// removed by the user's next save once the system lists no lock on it. In a
// sticky folder, where the system lets the user remove none of another
// user's (there the super-user's save of a file that has since become the
// user's left it), the save says what it left; so does the next. One that a
// process of the super-user's holds the save lock of stays, untold.
TEST(SaveSafety, TheNextSaveRemovesAnotherUsersDeadTemporaryItMayNotOpen) {
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        std::optional<TestUser> dying;  // the super-user when none
        bool givenAfter;  // the file was the super-user's then
        bool held;
        bool removed;
    } cases[] = {
        {"the super-user's, in the user's own folder", 0755, kSaver.uid, std::nullopt, false, false, true},
        {"the super-user's, held, in the user's own folder", 0755, kSaver.uid, std::nullopt, false, true, false},
        {"a member's, in a folder of the group", 02770, 0, kGroupMember, false, false, true},
        {"the super-user's, in a folder of the group", 02770, 0, std::nullopt, false, false, true},
        {"the super-user's, in a sticky folder of everybody", 01777, 0, std::nullopt, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), c.folderOwner, kSharedGroup, c.folderMode));
        const fs::path file = folder.File("job.vlx");
        const uid_t owner = c.givenAfter ? 0 : kSaver.uid;
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, Pattern(5000, 1), owner, kSharedGroup, 0660));
        ASSERT_TRUE(SaveInChild(file, Pattern(3000, 2), c.dying, Step::temporaryCreated).Killed());
        ASSERT_NO_FATAL_FAILURE(Own(file, kSaver.uid, kSharedGroup, 0660));
        const std::vector<std::string> left = TemporariesIn(folder);
        ASSERT_EQ(left.size(), 1u);
        ASSERT_FALSE(MayOpen(kSaver, folder.File(left[0]), O_RDONLY));
        ASSERT_FALSE(MayOpen(kSaver, folder.File(left[0]), O_WRONLY));
        const fs::path temporary = folder.File(left[0]);
        std::optional<HeldByChild> holder;
        if (c.held) {
            holder.emplace(TestUser{0, 0, {}}, [&] {
                const int fd = ::open(temporary.c_str(), O_WRONLY);
                struct flock whole {};
                whole.l_type = F_WRLCK;
                whole.l_whence = SEEK_SET;
                whole.l_len = INT64_MAX - 1;
                return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
            });
            ASSERT_TRUE(holder->Held());
        }

        for (int save = 0; save < 2; ++save) {
            const Saved next = SaveInChild(file, Pattern(4000, 3 + save), kSaver);
            EXPECT_TRUE(next.Finished() && next.written);
            EXPECT_EQ(next.messages,
                      c.removed || c.held ? std::vector<std::string>{}
                                : std::vector<std::string>{"Another user's save of this file ended and left beside it "
                                                           "what this save could not remove:\n" + file.string() +
                                                           "\nLeft:\n" + folder.File(left[0]).string()});
            EXPECT_EQ(folder.Read("job.vlx"), Pattern(4000, 3 + save));
            EXPECT_EQ(TemporariesIn(folder), c.removed ? std::vector<std::string>{} : left);
        }
    }
}

// The copy of old content that the super-user's save of a user's file left
// in the user's own folder when it died as it rewrote the file in place
// (the file has a second name there) is removed by the user's next save
// when the file holds its content or the whole new content; where the file
// may be damaged, the save says that it is left.
TEST(SaveSafety, TheNextSaveRemovesTheSuperUsersDeadCopyOnceTheFileIsWhole) {
    const std::vector<uint8_t> old = Pattern(200000, 1), changed = Pattern(100000, 2), next = Pattern(3000, 3);
    for (const Step step : {Step::oldContentKept, Step::partlyRewritten, Step::rewritten}) {
        SCOPED_TRACE("killed at step " + std::to_string(static_cast<int>(step)));
        const bool bWhole = step != Step::partlyRewritten;
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), kSaver.uid, kSaver.gid, 0755));
        const fs::path file = folder.File("job.vlx");
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, old, kSaver.uid, kSaver.gid, 0644, folder.File("second.vlx")));
        ASSERT_TRUE(SaveInChild(file, changed, std::nullopt, step).Killed());
        ASSERT_EQ(StatOf(folder.File(kOldContent)).st_uid, 0u);

        const Saved saved = SaveInChild(file, next, kSaver);
        EXPECT_TRUE(saved.Finished() && saved.written);
        EXPECT_EQ(saved.messages,
                  bWhole ? std::vector<std::string>{}
                         : std::vector<std::string>{"Another user's save of this file ended and left beside it what "
                                                    "this save could not remove:\n" + file.string() + "\nLeft:\n" +
                                                    folder.File(kOldContent).string()});
        EXPECT_EQ(folder.Read("job.vlx"), next);
        EXPECT_EQ(folder.Read("second.vlx"), next);
        std::vector<std::string> entries = {"job.vlx", "second.vlx"};
        if (!bWhole) entries.insert(entries.begin() + 1, kOldContent);
        EXPECT_EQ(folder.Entries(), entries);
        if (!bWhole) {
            EXPECT_EQ(folder.Read(kOldContent), old);
        }
    }
}

// A member's copy of old content of the user's file in a shared folder,
// marked, that no save holds (a save of an earlier build died), is removed
// by the user's next save when the file holds its content; where the
// system does not let the user remove it (a sticky folder), the save says
// that it is left. One that the file does not hold may have been put there
// by anybody: it stays, untold.
TEST(SaveSafety, AMembersDeadCopyInASharedFolderGoesOnceTheFileHoldsIt) {
    const struct {
        const char* name;
        mode_t folderMode;
        bool held;  // the file holds what the copy holds
        bool removed, told;
    } cases[] = {
        {"held, in a folder of the group", 02770, true, true, false},
        {"not held, in a folder of the group", 02770, false, false, false},
        {"held, in a sticky folder", 01777, true, false, true},
        {"not held, in a sticky folder", 01777, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), 0, kSharedGroup, c.folderMode));
        const fs::path file = folder.File("job.vlx"), copy = folder.File(kOldContent);
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, Pattern(3000, 1), kSaver.uid, kSharedGroup, 0660));
        ASSERT_NO_FATAL_FAILURE(
            PlantFile(copy, Pattern(3000, c.held ? 1 : 2), kGroupMember.uid, kSharedGroup, 0664));
        MarkAsInterruptedCopy(copy);

        const Saved saved = SaveInChild(file, Pattern(2000, 3), kSaver);
        EXPECT_TRUE(saved.Finished() && saved.written);
        EXPECT_EQ(saved.messages,
                  c.told ? std::vector<std::string>{"Another user's save of this file ended and left beside it what "
                                                    "this save could not remove:\n" + file.string() + "\nLeft:\n" +
                                                    copy.string()}
                         : std::vector<std::string>{});
        EXPECT_EQ(folder.Read("job.vlx"), Pattern(2000, 3));
        EXPECT_EQ(fs::exists(copy), !c.removed);
    }
}

// The same on memory file systems, tmpfs (with extended attributes) and
// ramfs (without: a copy is known by its checked name), where the system may
// mount them: a save killed where a file system without exclusive renames
// and unnamed files leaves more than one name leaves nothing that the next
// save does not remove.
TEST(SaveSafety, OnMemoryFileSystemsADeadSaveWithoutExclusiveRenamesLeavesNothingBehind) {
    const struct {
        const char* name;
        bool secondName;
        Step killAt;
    } saves[] = {
        {"a new file with its temporary's name too", false, Step::linkedTwice},
        {"a temporary under its first name", false, Step::temporaryUnmarked},
        {"the copy of old content with its temporary's name too", true, Step::linkedTwice},
    };
    for (const char* type : {"tmpfs", "ramfs"}) {
        SCOPED_TRACE(type);
        TempFolder folder;
        const fs::path disk = folder.File("disk");
        const std::string text = OnOwnDisk(disk, type, nullptr, [&] {
            const OnABasicFileSystem basic(true);
            std::string out;
            for (const auto& c : saves) {
                const fs::path place = disk / std::to_string(&c - saves);
                const fs::path file = place / "job.vlx";
                fs::create_directory(place);
                if (c.secondName && (!WriteFileBytes(file, Pattern(5000, 1)) ||
                                     ::link(file.c_str(), (place / "second.vlx").c_str()) != 0))
                    return std::string("not planted");
                const bool bKilled = SaveInChild(file, Pattern(3000, 2), std::nullopt, c.killAt).Killed();
                const Saved next = SaveInChild(file, Pattern(4000, 3), std::nullopt);
                std::vector<uint8_t> bytes;
                std::vector<std::string> names;
                for (const auto& entry : fs::directory_iterator(place)) names.push_back(entry.path().filename().string());
                std::sort(names.begin(), names.end());
                std::string entries;
                for (const std::string& name : names) entries += " " + name;
                out += std::string(c.name) + (bKilled ? ": killed" : ": not killed") +
                       (next.written && next.messages.empty() ? ", saved" : ", not saved") +
                       (ReadFileBytes(file, bytes) && bytes == Pattern(4000, 3) ? ", whole" : ", not whole") + "," +
                       entries + "\n";
            }
            return out;
        });
        if (text == "no mount") GTEST_SKIP() << "the system lets no memory file system be mounted here";
        EXPECT_EQ(text, "a new file with its temporary's name too: killed, saved, whole, job.vlx\n"
                        "a temporary under its first name: killed, saved, whole, job.vlx\n"
                        "the copy of old content with its temporary's name too: killed, saved, whole, job.vlx "
                        "second.vlx\n");
    }
}
