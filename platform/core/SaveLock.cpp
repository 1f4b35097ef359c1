#include "SaveLock.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ShortNames.h"

namespace {

constexpr std::chrono::milliseconds kLockPoll{20};
// The save lock covers every byte below kMarkAt, which is every byte a file
// can have; the byte at kMarkAt carries a POSIX lock of the process that
// saves, which the system lists with its process number (it lists an
// open-file lock without one).
constexpr off_t kMarkAt = INT64_MAX - 1;

struct flock Range(short type, off_t start, off_t length) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    return range;
}

// The lock that keeps the save lock from `fd`; false where the file system
// tells no locks.
bool Conflicting(int fd, struct flock& probe) {
    probe = Range(F_WRLCK, 0, kMarkAt);
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
}

// Whether the lock `held` is a save lock: a write lock of an open file
// description over just the bytes a save locks.
bool IsSaveLock(const struct flock& held) {
    return held.l_type == F_WRLCK && held.l_pid == -1 && held.l_start == 0 && held.l_len == kMarkAt;
}

// A lock as /proc/locks lists it (a "lock:" line of a descriptor's fdinfo
// too, from its second word on), when it is held rather than waited for.
struct ListedLock {
    char kind[16] = {};  // FLOCK, POSIX, OFDLCK, LEASE ...
    char access[16] = {};
    long pid = 0;  // -1 for a lock owned by an open file description
    long long start = 0;
    char end[24] = {};  // a number, or EOF
};

// bAnyDevice: a lock of a file of inode number `ino` on any device (the
// numbers of a device that the system lists and that a file's status
// gives differ on some file systems).
bool ParseLock(const char* line, dev_t dev, ino_t ino, ListedLock& lock, bool bAnyDevice = false) {
    char state[16];
    unsigned devMajor = 0, devMinor = 0;
    unsigned long long inode = 0;
    const char* at = std::strchr(line, ':');
    return at && !std::strstr(line, "->") &&
           std::sscanf(at + 1, "%15s %15s %15s %ld %x:%x:%llu %lld %23s", lock.kind, state, lock.access, &lock.pid,
                       &devMajor, &devMinor, &inode, &lock.start, lock.end) == 9 &&
           (bAnyDevice || (devMajor == major(dev) && devMinor == minor(dev))) && inode == ino;
}

// The lines of /proc/locks, and whether they are one state of the system's
// locks. The system fills a reading a page at a time, each page of one
// state, and ends it early where the list has shrunk meanwhile: a reading
// is one state only when its first page ends well short of a page (the list
// ended there) or when it agrees with the next. Where no two readings agree,
// the lines of every reading are kept, and the table is not known whole.
// None where it cannot be read.
struct LockTable {
    std::vector<std::string> lines;
    bool bWhole = false;
};

std::optional<LockTable> ReadLockTable() {
    constexpr int kReadings = 4;
    LockTable table;
    std::string last;
    for (int reading = 0; reading < kReadings && !table.bWhole; ++reading) {
        const int fd = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        std::string text;
        char buffer[65536];
        ssize_t got = 0;
        int calls = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<size_t>(got));
            ++calls;
        }
        ::close(fd);
        if (got < 0) return std::nullopt;
        if (reading > 0 && text == last) {
            table.bWhole = true;
            break;
        }
        // A line of the table is far shorter than this.
        constexpr size_t kLongestLine = 256;
        table.bWhole = calls <= 1 && text.size() + kLongestLine < static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find('\n', at), text.size());
            table.lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        last = std::move(text);
    }
    return table;
}

// The end of the save lock as /proc lists it.
const std::string kSaveLockEnd = std::to_string(kMarkAt - 1);

// The kinds of open-file lock looked for.
enum class FileLockKind { save, write, read };

bool IsOfKind(const ListedLock& lock, FileLockKind kind) {
    if (std::strcmp(lock.kind, "OFDLCK") != 0) return false;
    const bool bWrite = std::strcmp(lock.access, "WRITE") == 0;
    switch (kind) {
    case FileLockKind::save: return bWrite && lock.start == 0 && kSaveLockEnd == lock.end;
    case FileLockKind::write: return bWrite;
    case FileLockKind::read: return !bWrite;
    }
    return false;
}

// Whether the process `pid` holds an open-file lock of `kind` on the file;
// -1 when its descriptors may not be looked into.
int HoldsFileLock(long pid, dev_t dev, ino_t ino, FileLockKind kind) {
    const std::string base = "/proc/" + std::to_string(pid);
    DIR* fds = ::opendir((base + "/fd").c_str());
    if (!fds) return -1;
    bool bFound = false;
    while (!bFound) {
        const dirent* fd = ::readdir(fds);
        if (!fd) break;
        struct stat info {};
        if (fd->d_name[0] == '.' || ::fstatat(::dirfd(fds), fd->d_name, &info, 0) != 0 || info.st_dev != dev ||
            info.st_ino != ino)
            continue;
        std::FILE* fdinfo = std::fopen((base + "/fdinfo/" + fd->d_name).c_str(), "re");
        if (!fdinfo) continue;
        char line[256];
        ListedLock lock;
        while (!bFound && std::fgets(line, sizeof line, fdinfo))
            bFound = std::strncmp(line, "lock:", 5) == 0 && ParseLock(line + 5, dev, ino, lock) && IsOfKind(lock, kind);
        std::fclose(fdinfo);
    }
    ::closedir(fds);
    return bFound ? 1 : 0;
}

// A process that holds an open-file lock of `kind` on the file, found among
// the descriptors of the processes this one may look into; 0 when none is
// found.
long OwnerOfFileLock(dev_t dev, ino_t ino, FileLockKind kind) {
    DIR* processes = ::opendir("/proc");
    if (!processes) return 0;
    long found = 0;
    while (found == 0) {
        const dirent* process = ::readdir(processes);
        if (!process) break;
        char* end = nullptr;
        const long pid = std::strtol(process->d_name, &end, 10);
        if (pid <= 0 || *end != '\0') continue;
        if (HoldsFileLock(pid, dev, ino, kind) == 1) found = pid;
    }
    ::closedir(processes);
    return found;
}

std::string ProcessName(long pid) {
    std::string name;
    if (std::FILE* comm = std::fopen(("/proc/" + std::to_string(pid) + "/comm").c_str(), "re")) {
        char text[64];
        name.assign(text, std::fread(text, 1, sizeof text, comm));
        std::fclose(comm);
    }
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

}  // namespace

SaveLock LockForSave(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        struct flock range = Range(F_WRLCK, 0, kMarkAt);
        if (::fcntl(fd, F_OFD_SETLK, &range) == 0) return SaveLock::taken;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EACCES) return SaveLock::noLocks;
        if (std::chrono::steady_clock::now() >= deadline) {
            struct flock held {};
            if (!Conflicting(fd, held)) return SaveLock::heldBySave;
            if (held.l_type == F_UNLCK) continue;  // let go just now
            if (held.l_type == F_RDLCK) return SaveLock::heldByRead;
            return IsSaveLock(held) ? SaveLock::heldBySave : SaveLock::heldByWrite;
        }
        std::this_thread::sleep_for(kLockPoll);
    }
}

void MarkSaver(int fd) {
    struct flock mark = Range(F_WRLCK, kMarkAt, 1);
    ::fcntl(fd, F_SETLK, &mark);
}

bool IsLockedForSave(int fd) {
    struct flock held {};
    return Conflicting(fd, held) && held.l_type == F_WRLCK;
}

bool TellSaveLock(int fd, bool& bHeld) {
    struct flock held {};
    if (!Conflicting(fd, held)) return false;
    bHeld = held.l_type == F_WRLCK;
    return true;
}

bool IsLockListed(ino_t ino) {
    const std::optional<LockTable> table = ReadLockTable();
    if (!table) return true;
    ListedLock lock;
    return !table->bWhole || std::any_of(table->lines.begin(), table->lines.end(), [&](const std::string& line) {
        return ParseLock(line.c_str(), 0, ino, lock, true);
    });
}

std::string HolderOf(int fd, Holding holding) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? HolderOf(info.st_dev, info.st_ino, holding) : std::string();
}

std::string HolderOf(dev_t dev, ino_t ino, Holding holding) {
    // A save is named by the mark of its lock, a POSIX write lock that only a
    // process that may write the file can take (a reader's read lock there
    // names nobody), and only when that process holds the save lock, where
    // that can be looked into; otherwise by the save lock among the
    // descriptors of the processes this one may look into.
    const FileLockKind kind = holding == Holding::save        ? FileLockKind::save
                              : holding == Holding::writeLock ? FileLockKind::write
                                                              : FileLockKind::read;
    long pid = 0;
    bool bFileLock = false;
    if (const std::optional<LockTable> table = ReadLockTable()) {
        for (size_t i = 0; pid <= 0 && i < table->lines.size(); ++i) {
            ListedLock lock;
            if (!ParseLock(table->lines[i].c_str(), dev, ino, lock)) continue;
            const bool bPosix = std::strcmp(lock.kind, "POSIX") == 0, bMark = bPosix && lock.start == kMarkAt;
            const bool bWrite = std::strcmp(lock.access, "WRITE") == 0;
            switch (holding) {
            case Holding::lease:
                if (std::strcmp(lock.kind, "LEASE") == 0 || std::strcmp(lock.kind, "DELEG") == 0) pid = lock.pid;
                break;
            case Holding::save:
                if (bMark && bWrite && HoldsFileLock(lock.pid, dev, ino, FileLockKind::save) != 0) pid = lock.pid;
                break;
            case Holding::writeLock:
            case Holding::readLock:
                if (bPosix && !bMark && bWrite == (holding == Holding::writeLock)) pid = lock.pid;
                break;
            }
            bFileLock = bFileLock || (std::strcmp(lock.kind, "OFDLCK") == 0 && IsOfKind(lock, kind));
        }
    }
    if (pid <= 0 && bFileLock) pid = OwnerOfFileLock(dev, ino, kind);
    if (pid <= 0) return {};
    const std::string name = ProcessName(pid);
    return "Process " + std::to_string(pid) + (name.empty() ? "" : " (" + EscapedControls(name) + ")") + " holds it.";
}
