#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/core/DataFolder.h"
#include "platform/core/ReplacingFile.h"
#include "platform/core/UniqueFd.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using Step = ReplacingFile::Step;

// Users by ids that no account of the machine has. The saving user and the
// group member are in the shared group; the others are not.
constexpr gid_t kSharedGroup = 1240;
const TestUser kSaver{1235, 1235, {kSharedGroup}};
const TestUser kStranger{1236, 1236, {}};
const TestUser kGroupMember{1237, 1237, {kSharedGroup}};
const TestUser kListed{1238, 1238, {}};
const TestUser kOutsider{1239, 1239, {}};
const TestUser kOwner{kOtherUser, kOtherUser, {}};

const char kOldContent[] = "job.vlx.old-content";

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

    bool Killed() const { return WIFSIGNALED(ended) && WTERMSIG(ended) == SIGKILL; }
    bool Finished() const { return WIFEXITED(ended) && WEXITSTATUS(ended) == 0; }
};

Step g_killAt = Step::temporaryCreated;

// Saves `bytes` as the user's file `file` in a child process, as `user`
// (the super-user when none), killed at `killAt` when given.
Saved SaveInChild(const fs::path& file, const std::vector<uint8_t>& bytes, const std::optional<TestUser>& user,
                  std::optional<Step> killAt = std::nullopt) {
    constexpr char kSeparator = '\x1e';
    Saved saved;
    const std::string text = InChildProcess(
        [&] {
            if (killAt) {
                g_killAt = *killAt;
                ReplacingFile::SetStepObserver([](Step step) {
                    if (step == g_killAt) ::raise(SIGKILL);
                });
            }
            ScopedMessageRecorder messages;
            std::string out = WriteFileBytes(file, bytes, ReplacingFile::Access::asTarget) ? "1" : "0";
            for (const std::string& message : messages.Texts()) out += kSeparator + message;
            return out;
        },
        saved.ended, user);
    saved.written = text.starts_with("1");
    for (size_t at = text.find(kSeparator); at != std::string::npos;) {
        const size_t next = text.find(kSeparator, at + 1);
        saved.messages.push_back(text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
    return saved;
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

// Every extended attribute of `file` with its value.
std::map<std::string, std::string> Attributes(const fs::path& file) {
    std::map<std::string, std::string> attributes;
    char names[4096];
    const ssize_t size = ::listxattr(file.c_str(), names, sizeof names);
    EXPECT_GE(size, 0) << file;
    for (ssize_t at = 0; at < size;) {
        const std::string name(names + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        char value[4096];
        const ssize_t length = ::getxattr(file.c_str(), name.c_str(), value, sizeof value);
        EXPECT_GE(length, 0) << name;
        attributes[name] = std::string(value, static_cast<size_t>(std::max<ssize_t>(length, 0)));
    }
    return attributes;
}

// An access list as the system keeps it (version 2, then tag, permissions
// and id of each entry, little-endian), for the attribute
// "system.posix_acl_access".
struct AccessEntry {
    uint16_t tag;  // 1 owner, 2 listed user, 4 group, 8 listed group, 0x10 mask, 0x20 others
    uint16_t permissions;
    uint32_t id = 0xFFFFFFFF;
};

std::string AccessList(std::initializer_list<AccessEntry> entries) {
    std::string bytes;
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i, value >>= 8) bytes += static_cast<char>(value & 0xFF);
    };
    put(2, 4);
    for (const AccessEntry& entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return bytes;
}

void Own(const fs::path& path, uid_t uid, gid_t gid, mode_t mode) {
    ASSERT_EQ(::lchown(path.c_str(), uid, gid), 0) << path;
    if (!fs::is_symlink(path)) ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

}  // namespace

// A symbolic link that another user put in a shared folder (writable by
// everybody and sticky, as /tmp) is not followed, as the system does not
// follow it when it protects links, whatever the machine's setting: such a
// link could point a save at any file the saving user may write. Links of
// the saving user or of the folder's owner are followed.
TEST(SaveSafety, AnotherUsersLinkInASharedFolderIsRefused) {
    const struct {
        const char* name;
        uid_t folderOwner;
        uid_t linkOwner;
        bool folderLink;  // the link stands for a folder on the way, not for the file
        std::optional<TestUser> saver;  // the super-user when none
        bool refused;
    } cases[] = {
        {"another user's link, the super-user saving", 0, kOwner.uid, false, std::nullopt, true},
        {"another user's link to a folder on the way", 0, kOwner.uid, true, std::nullopt, true},
        {"another user's link, an ordinary user saving", 0, kOwner.uid, false, kSaver, true},
        {"the saving user's own link", 0, 0, false, std::nullopt, false},
        {"the folder owner's link", kOwner.uid, kOwner.uid, false, std::nullopt, false},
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
        ASSERT_NO_FATAL_FAILURE(Own(shared, c.folderOwner, c.folderOwner, 01777));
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
// by nobody else. The next save of the file says where that copy is (or
// removes it when the file holds that content again), and removes the
// temporary files that the killed save left.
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
            ASSERT_NO_FATAL_FAILURE(Own(folder.Path(), owner, kSharedGroup, 0775));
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
            if (f.inPlace && step == Step::partlyRewritten) EXPECT_TRUE(content != old && content != changed && bKept);
            if (f.secondName) EXPECT_EQ(folder.Read("second.vlx"), content);
            if (bKept) {
                EXPECT_EQ(folder.Read(kOldContent), old);
                if (f.owner) EXPECT_TRUE(MayOpen(*f.owner, folder.File(kOldContent), O_RDONLY));
                EXPECT_TRUE(MayOpen(kGroupMember, folder.File(kOldContent), O_RDONLY));
                EXPECT_FALSE(MayOpen(kStranger, folder.File(kOldContent), O_RDONLY));
            }

            const bool bTold = bKept && content != old;
            const Saved again = SaveInChild(file, next, f.saver);
            EXPECT_TRUE(again.Finished() && again.written);
            EXPECT_EQ(again.messages, bTold ? std::vector<std::string>{"A save of this file was interrupted and it may "
                                                                       "be damaged:\n" +
                                                                       file.string() + "\nIts old content is kept in:\n" +
                                                                       folder.File(kOldContent).string()}
                                            : std::vector<std::string>{});
            EXPECT_EQ(folder.Read("job.vlx"), next);
            std::vector<std::string> expected = {"job.vlx"};
            if (bTold) expected.push_back(kOldContent);
            if (f.secondName) expected.push_back("second.vlx");
            EXPECT_EQ(folder.Entries(), expected);
        }
    }
}

// A save that runs keeps its files while another save in the folder clears
// away what saves that are gone left: its temporary file and its copy of
// the old content stay, nobody is told of them, and it completes.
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

        EXPECT_TRUE(WriteFileBytes(folder.File("job.vlx"), Bytes({4}), ReplacingFile::Access::asTarget));
        EXPECT_EQ(folder.Entries(), during);
        EXPECT_TRUE(running.Commit());
        EXPECT_EQ(folder.Read("job.vlx"), Bytes({3}));
        EXPECT_EQ(folder.Entries(), (bInPlace ? std::vector<std::string>{"job.vlx", "second.vlx"}
                                              : std::vector<std::string>{"job.vlx"}));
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
        if (c.folderList)
            ASSERT_EQ(::setxattr(folder.Path().c_str(), "system.posix_acl_default", list.data(), list.size(), 0), 0);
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
        {"a pipe for a data file", makePipe, false, ReplacingFile::Access::shared},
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
// and is told of nothing.
TEST(SaveSafety, NamesPlantedInASharedFolderStopNoSave) {
    TempFolder folder;
    const fs::path shared = folder.File("shared");
    fs::create_directory(shared);
    ASSERT_NO_FATAL_FAILURE(Own(shared, 0, 0, 01777));
    ASSERT_NO_FATAL_FAILURE(PlantFile(shared / "job.vlx", Bytes({1}), 0, 0, 0644, shared / "second.vlx"));
    // Names made of the process number and a count of its saves, as many
    // as this process could have made so far.
    std::vector<std::string> planted = {"job.vlx.old-content"};
    for (int n = 1; n <= 1000; ++n) planted.push_back(".vlm" + std::to_string(::getpid()) + "-" + std::to_string(n));
    for (const std::string& name : planted) {
        const UniqueFd fd(::open((shared / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        ASSERT_TRUE(fd && ::fchown(fd.Get(), kOwner.uid, kOwner.gid) == 0 && ::write(fd.Get(), "9", 1) == 1) << name;
    }

    for (const char* name : {"new.vlx", "job.vlx"}) {  // replaced, and rewritten in place
        SCOPED_TRACE(name);
        EXPECT_TRUE(WriteFileBytes(shared / name, Bytes({2, 3}), ReplacingFile::Access::asTarget));
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadFileBytes(shared / name, bytes));
        EXPECT_EQ(bytes, Bytes({2, 3}));
    }
    for (const std::string& name : planted) EXPECT_TRUE(fs::exists(shared / name)) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(planted.size() + 3));
}
