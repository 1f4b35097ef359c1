/*
 * Turns a path into a held folder descriptor and a last name, and judges from status records
 * whether a link or entry may be another user's doing. Both public look-ups run the same walk,
 * which keeps a queue of names still to visit and one open folder. A link's target is put at the
 * front of the queue, so its names go through the same checks as those of the path. The status
 * helpers ask the file system afresh, because the walk and the identity test decide on what they
 * return.
 */
#include "FileLocation.h"

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <unistd.h>

#include "ShortNames.h"

namespace fs = std::filesystem;

namespace {

// As many links as the system follows in one path.
constexpr int kMaxLinks = 40;

// Empty names vanish: "/a//b/" gives "a" and "b", so whether the path starts at the root must be
// told separately from its first character.
std::deque<std::string> NamesOf(const std::string& path) {
    std::deque<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start) names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

UniqueFd OpenRoot(bool bAbsolute) {
    return UniqueFd(::open(bAbsolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

fs::path PathOfFolder(int folder) {
    std::error_code ec;
    fs::path path = fs::read_symlink("/proc/self/fd/" + std::to_string(folder), ec);
    return ec ? fs::path() : path;
}

bool IsPlantedLink(int folder, const struct stat& link) {
    struct stat info {};
    // A folder whose status can't be had counts as one where links may be planted, so the link is
    // refused.
    if (::fstat(folder, &info) != 0) return true;
    return IsForeignLink(info, link);
}

bool ReadLink(int link, std::string& to) {
    char buffer[4096];
    // The empty name reads the link that the descriptor holds, the same one whose status was
    // checked, even if its name has been given to something else since.
    const ssize_t length = ::readlinkat(link, "", buffer, sizeof buffer);
    if (length < 0) return false;
    // A full buffer may hold a cut-off target, so 4095 bytes is the longest one accepted.
    if (static_cast<size_t>(length) >= sizeof buffer) {
        errno = ENAMETOOLONG;
        return false;
    }
    to.assign(buffer, static_cast<size_t>(length));
    return true;
}

// Walks `file` from held folders; `name` receives its last name, empty when
// the walk is to end in a folder (then `folder` is that folder).
bool Walk(const fs::path& file, bool followLast, bool bFolder, UniqueFd& folder, std::string& name,
          std::string& refusal) {
    const std::string text = file.string();
    std::deque<std::string> names = NamesOf(text);
    if (text.empty() || (names.empty() && !bFolder)) {
        errno = text.empty() ? ENOENT : EISDIR;
        return false;
    }
    folder = OpenRoot(text.front() == '/');
    if (!folder) return false;
    int links = 0;
    while (!names.empty()) {
        std::string next = std::move(names.front());
        names.pop_front();
        // A folder walk has no last name in this sense: its final name is opened and must be a
        // directory like those before it.
        const bool bLast = names.empty() && !bFolder;
        if (next == "." || next == "..") {
            if (bLast) {
                errno = EISDIR;
                return false;
            }
            if (next == ".") continue;
            // The parent is taken from the held folder, so after a link it is the parent of where
            // the link led, not of the name in the path.
            UniqueFd up(::openat(folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!up) return false;
            folder = std::move(up);
            continue;
        }
        if (bLast && !followLast) {
            name = std::move(next);
            return true;
        }
        UniqueFd entry(::openat(folder.Get(), next.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry) {
            // Only the last name may be missing; a missing folder on the way ends the walk with
            // ENOENT.
            if (!bLast || errno != ENOENT) return false;
            name = std::move(next);  // a new file
            return true;
        }
        struct stat info {};
        if (!FreshStatus(entry.Get(), info)) return false;
        if (S_ISLNK(info.st_mode)) {
            if (++links > kMaxLinks) {
                // Replacing the last link by a plain file would lose the chain.
                refusal = "The symbolic links of this file form a loop:\n" + QuotedPath(text);
                errno = ELOOP;
                return false;
            }
            if (IsPlantedLink(folder.Get(), info)) {
                refusal = "This file is reached through another user's symbolic link in a shared folder:\n" +
                          QuotedPath((PathOfFolder(folder.Get()) / next).string());
                errno = EACCES;
                return false;
            }
            std::string to;
            if (!ReadLink(entry.Get(), to)) return false;
            const std::deque<std::string> more = NamesOf(to);
            // With "a/link/f" and a link to "../x", the queue becomes "..", "x", "f", walked from
            // the folder that holds the link; an absolute target starts again from the root.
            names.insert(names.begin(), more.begin(), more.end());
            if (!to.empty() && to.front() == '/' && !(folder = OpenRoot(true))) return false;
            if (names.empty() && !bFolder) {
                errno = EISDIR;
                return false;
            }
            continue;
        }
        if (bLast) {
            name = std::move(next);
            return true;
        }
        if (!S_ISDIR(info.st_mode)) {
            errno = ENOTDIR;
            return false;
        }
        // The descriptor just checked becomes the next folder, so its name is not looked up a
        // second time.
        folder = std::move(entry);
    }
    return true;
}

}  // namespace

bool LocateFile(const fs::path& file, bool followLast, FileLocation& where) {
    if (!Walk(file, followLast, false, where.folder, where.name, where.refusal)) return false;
    const fs::path folderPath = PathOfFolder(where.folder.Get());
    where.path = folderPath.empty() ? file : folderPath / where.name;
    return true;
}

bool LocateFolder(const fs::path& folder, FileLocation& where) {
    if (!Walk(folder, true, true, where.folder, where.name, where.refusal)) return false;
    where.path = PathOfFolder(where.folder.Get());
    if (where.path.empty()) where.path = folder;
    return true;
}

bool OthersMayAddTo(const struct stat& folder) {
    // Mode 01777 passes; 0777 lacks the sticky bit and 01755 lets only the owner add, so both
    // fail.
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool OthersMayWrite(const struct stat& folder) { return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

bool IsForeignLink(const struct stat& folder, const struct stat& link) {
    if (!OthersMayWrite(folder)) return false;
    // A link with a second name is the link of whoever gave it that name,
    // which its owner does not tell: another member's hard link of it.
    if (S_ISLNK(link.st_mode) && link.st_nlink > 1) return true;
    return link.st_uid != ::geteuid() && link.st_uid != folder.st_uid && link.st_uid != 0;
}

// The super-user gets no exception here, unlike in IsForeignLink.
bool IsPlanted(const struct stat& folder, const struct stat& entry) {
    return OthersMayAddTo(folder) && entry.st_uid != ::geteuid() && entry.st_uid != folder.st_uid;
}

// Inode numbers are unique only within one device, hence both are compared.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool NamesFile(int folder, const std::string& name, int fd) {
    struct stat named {}, open {};
    return FreshStatus(folder, name, named) && FreshStatus(fd, open) && SameFile(named, open);
}

namespace {

bool FreshStatusAt(int folder, const char* name, int flags, struct stat& info) {
    struct statx got {};
    if (::statx(folder, name, flags | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &got) != 0) {
        // A kernel without statx, or one that rejects its arguments, gets the plain call, which
        // may answer from kept attributes.
        if (errno != ENOSYS && errno != EINVAL) return false;
        return ::fstatat(folder, name, &info, flags) == 0;
    }
    const auto time = [](const struct statx_timestamp& at) { return timespec{at.tv_sec, at.tv_nsec}; };
    info = {};
    info.st_dev = makedev(got.stx_dev_major, got.stx_dev_minor);
    info.st_ino = got.stx_ino;
    info.st_mode = got.stx_mode;
    info.st_nlink = got.stx_nlink;
    info.st_uid = got.stx_uid;
    info.st_gid = got.stx_gid;
    info.st_rdev = makedev(got.stx_rdev_major, got.stx_rdev_minor);
    info.st_size = static_cast<off_t>(got.stx_size);
    info.st_blksize = static_cast<blksize_t>(got.stx_blksize);
    info.st_blocks = static_cast<blkcnt_t>(got.stx_blocks);
    info.st_atim = time(got.stx_atime);
    info.st_mtim = time(got.stx_mtime);
    info.st_ctim = time(got.stx_ctime);
    return true;
}

}  // namespace

bool FreshStatus(int fd, struct stat& info) { return FreshStatusAt(fd, "", AT_EMPTY_PATH, info); }

bool FreshStatus(int folder, const std::string& name, struct stat& info) {
    return FreshStatusAt(folder, name.c_str(), AT_SYMLINK_NOFOLLOW, info);
}
