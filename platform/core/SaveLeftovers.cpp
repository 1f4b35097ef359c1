#include "SaveLeftovers.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FileLocation.h"
#include "MessageSink.h"

namespace fs = std::filesystem;

namespace {

// ".vlm-" and 16 letters or digits of 5 random bits each: short enough for
// any folder that holds the target, whatever the length of its name.
constexpr std::string_view kTemporaryStart = ".vlm-";
constexpr std::string_view kNameLetters = "0123456789abcdefghijklmnopqrstuv";
constexpr size_t kRandomLetters = 16;
constexpr std::string_view kOldContent = ".old-content";
constexpr size_t kOldContentLetters = 8;
// The longest end that a copy's name takes: ".old-content-" and its letters.
constexpr size_t kLongestOldContentEnd = kOldContent.size() + 1 + kOldContentLetters;
constexpr int kNameAttempts = 100;

bool RandomLetters(size_t count, std::string& letters) {
    uint8_t bits[kRandomLetters];
    size_t got = 0;
    while (got < count) {
        const ssize_t more = ::getrandom(bits + got, count - got, 0);
        if (more < 0 && errno == EINTR) continue;
        if (more < 0) return false;
        got += static_cast<size_t>(more);
    }
    letters.clear();
    for (size_t i = 0; i < count; ++i) letters += kNameLetters[bits[i] & 31];
    return true;
}

bool IsTemporaryName(std::string_view name) {
    return name.size() == kTemporaryStart.size() + kRandomLetters && name.starts_with(kTemporaryStart) &&
           name.find_first_not_of(kNameLetters, kTemporaryStart.size()) == std::string_view::npos;
}

// The file name whose old content `entry` holds, as OldContentName made it
// (without its letters); empty when `entry` is no such copy.
std::string OldContentStem(const std::string& entry) {
    const size_t at = entry.rfind(kOldContent);
    if (at == std::string::npos || at == 0) return {};
    const std::string_view tail = std::string_view(entry).substr(at + kOldContent.size());
    const bool bLettered = tail.size() == 1 + kOldContentLetters && tail[0] == '-' &&
                           tail.find_first_not_of(kNameLetters, 1) == std::string_view::npos;
    return tail.empty() || bLettered ? entry.substr(0, at) : std::string();
}

uint32_t CheckNumber(const std::string& text) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

UniqueFd OpenToRead(int folder, const std::string& name) {
    return UniqueFd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

bool IsRegular(int folder, const std::string& name) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

// Whether no running save holds `fd`; the lock stays taken until it closes.
bool IsAbandoned(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

void RemoveIfAbandoned(int folder, const std::string& name) {
    if (!IsRegular(folder, name)) return;
    const UniqueFd fd = OpenToRead(folder, name);
    if (fd && IsAbandoned(fd.Get()) && NamesFile(folder, name, fd.Get())) ::unlinkat(folder, name.c_str(), 0);
}

bool ReadAt(int fd, char* buffer, size_t size, off_t at) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, buffer, size, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        buffer += got;
        size -= static_cast<size_t>(got);
        at += got;
    }
    return true;
}

bool HoldsSameContent(int copy, int folder, const std::string& name) {
    const UniqueFd file = OpenToRead(folder, name);
    struct stat a {}, b {};
    if (!file || ::fstat(copy, &a) != 0 || ::fstat(file.Get(), &b) != 0 || !S_ISREG(b.st_mode) ||
        a.st_size != b.st_size)
        return false;
    static constexpr size_t kChunk = 65536;
    std::vector<char> left(kChunk), right(kChunk);
    for (off_t at = 0; at < a.st_size; at += static_cast<off_t>(kChunk)) {
        const size_t size = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(kChunk), a.st_size - at));
        if (!ReadAt(copy, left.data(), size, at) || !ReadAt(file.Get(), right.data(), size, at) ||
            !std::equal(left.begin(), left.begin() + static_cast<ptrdiff_t>(size), right.begin()))
            return false;
    }
    return true;
}

// Whether an entry may be a copy that a save made. In a shared folder only
// one of this user, of the folder's owner or of the file's owner may.
bool MayBeSavesCopy(int folder, const struct stat& copy, const std::string& file) {
    struct stat shared {}, of {};
    if (::fstat(folder, &shared) != 0) return false;
    if (!IsSharedFolder(shared)) return true;
    const bool bFileOwners = ::fstatat(folder, file.c_str(), &of, AT_SYMLINK_NOFOLLOW) == 0 && of.st_uid == copy.st_uid;
    return copy.st_uid == ::geteuid() || copy.st_uid == shared.st_uid || bFileOwners;
}

// A copy that the file matches again is no longer needed. Otherwise the
// user hears where it is, at every save of the file and every start, until
// it is moved away.
void CheckOldContent(int folder, const fs::path& folderPath, const std::string& copy, const std::string& file) {
    struct stat info {};
    if (::fstatat(folder, copy.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        !MayBeSavesCopy(folder, info, file))
        return;
    if (const UniqueFd fd = OpenToRead(folder, copy)) {
        if (!IsAbandoned(fd.Get())) return;  // its save runs now
        if (HoldsSameContent(fd.Get(), folder, file)) {
            if (NamesFile(folder, copy, fd.Get())) ::unlinkat(folder, copy.c_str(), 0);
            return;
        }
    }
    ShowMessage("A save of this file was interrupted and it may be damaged:\n" + (folderPath / file).string() +
                "\nIts old content is kept in:\n" + (folderPath / copy).string());
}

}  // namespace

UniqueFd CreateTemporary(int folder, mode_t mode, std::string& name) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string letters;
        if (!RandomLetters(kRandomLetters, letters)) return UniqueFd();
        name = std::string(kTemporaryStart) + letters;
        UniqueFd fd(::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!fd) {
            if (errno == EEXIST) continue;
            return fd;
        }
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            // A check of leftovers took it for abandoned between its making
            // and its lock, and removes it: another name is taken.
            if (errno == EWOULDBLOCK) continue;
            return fd;  // no locks on this file system: no check removes it either
        }
        if (NamesFile(folder, name, fd.Get())) return fd;
    }
    errno = EEXIST;
    return UniqueFd();
}

bool OldContentName(const std::string& name, int attempt, std::string& copyName) {
    std::string end(kOldContent);
    if (attempt > 0) {
        std::string letters;
        if (!RandomLetters(kOldContentLetters, letters)) return false;
        end += "-" + letters;
    }
    if (name.size() + kLongestOldContentEnd <= NAME_MAX) {
        copyName = name + end;
        return true;
    }
    char mark[10];
    std::snprintf(mark, sizeof mark, "~%08x", static_cast<unsigned>(CheckNumber(name)));
    copyName = name.substr(0, NAME_MAX - kLongestOldContentEnd - 9) + mark + end;
    return true;
}

void CheckLeftovers(int folder, const fs::path& folderPath, const std::string& name) {
    UniqueFd listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listing ? ::fdopendir(listing.Get()) : nullptr;
    if (!dir) return;  // a folder that may not be listed
    listing.Release();
    std::string first;
    OldContentName(name, 0, first);
    const std::string stem = name.empty() ? std::string() : OldContentStem(first);
    std::vector<std::string> temporaries, copies;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (IsTemporaryName(entryName)) {
            temporaries.push_back(entryName);
            continue;
        }
        const std::string of = OldContentStem(entryName);
        if (!of.empty() && (name.empty() || of == stem)) copies.push_back(entryName);
    }
    ::closedir(dir);
    for (const std::string& temporary : temporaries) RemoveIfAbandoned(folder, temporary);
    std::sort(copies.begin(), copies.end());
    for (const std::string& copy : copies) CheckOldContent(folder, folderPath, copy, name.empty() ? OldContentStem(copy) : name);
}
