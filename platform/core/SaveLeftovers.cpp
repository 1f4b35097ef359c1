#include "SaveLeftovers.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <tuple>
#include <unistd.h>

#include "FileLocation.h"
#include "MessageSink.h"
#include "ShortNames.h"

namespace fs = std::filesystem;

namespace {

// ".vlm-" and 16 letters or digits of 5 random bits each: short enough for
// any folder that holds the target, whatever the length of its name.
constexpr std::string_view kTemporaryStart = ".vlm-";
constexpr std::string_view kNameLetters = "0123456789abcdefghijklmnopqrstuv";
constexpr size_t kRandomLetters = 16;
// ".vlm-lock-" and 13 letters of 5 bits each of a check number of the name
// it locks (64 bits).
constexpr std::string_view kNameLockStart = ".vlm-lock-";
constexpr size_t kNameLockLetters = 13;
constexpr std::string_view kOldContent = ".old-content";
constexpr size_t kOldContentLetters = 8;
// The longest end that a copy's name takes: ".old-content-" and its letters.
constexpr size_t kLongestOldContentEnd = kOldContent.size() + 1 + kOldContentLetters;
constexpr int kNameAttempts = 100;
// The extended attribute that holds a copy's mark: length and check number,
// 8 bytes each, little-endian.
constexpr const char* kNewContentMark = "user.velmora.new-content";
constexpr std::chrono::milliseconds kLockPoll{20};
// Never through a link, never waiting on a pipe, never taking a terminal,
// and never left open in a program that the process starts.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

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

bool IsNameLockName(std::string_view name) {
    return name.size() == kNameLockStart.size() + kNameLockLetters && name.starts_with(kNameLockStart) &&
           name.find_first_not_of(kNameLetters, kNameLockStart.size()) == std::string_view::npos;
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

// The stem that the copies of the file `name` have: the name itself, or its
// shortened form when it is too long to take the copy's ending.
std::string StemOf(const std::string& name) {
    std::string first;
    OldContentName(name, 0, first);
    return OldContentStem(first);
}

uint32_t CheckNumber(const std::string& text) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ULL;
    return x ^ (x >> 33);
}

uint64_t LoadLittle(const uint8_t* bytes) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

void StoreLittle(uint64_t value, uint8_t* bytes) {
    for (int i = 0; i < 8; ++i, value >>= 8) bytes[i] = static_cast<uint8_t>(value & 0xFF);
}

bool ListFolder(int folder, std::vector<std::string>& entries) {
    UniqueFd listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listing ? ::fdopendir(listing.Get()) : nullptr;
    if (!dir) return false;  // a folder that may not be listed
    listing.Release();
    while (const dirent* entry = ::readdir(dir)) entries.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(entries.begin(), entries.end());
    return true;
}

UniqueFd OpenToRead(int folder, const std::string& name) {
    return UniqueFd(::openat(folder, name.c_str(), O_RDONLY | kOpenFlags));
}

bool IsRegular(int folder, const std::string& name, struct stat& info) {
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

// Whether no running save holds `fd`; the lock stays taken until it closes.
bool IsAbandoned(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Removes the temporary `name` when a save of this user made it and is
// gone. Another user's is left: it may be the only trace of a save that
// user still needs, and its content is not this user's to judge.
void RemoveIfAbandoned(int folder, const std::string& name) {
    struct stat info {};
    if (!IsRegular(folder, name, info) || info.st_uid != ::geteuid()) return;
    const UniqueFd fd = OpenForLock(folder, name);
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

constexpr size_t kChunk = 65536;

bool HoldsSameContent(int copy, int file, off_t size) {
    std::vector<char> left(kChunk), right(kChunk);
    for (off_t at = 0; at < size; at += static_cast<off_t>(kChunk)) {
        const size_t part = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(kChunk), size - at));
        if (!ReadAt(copy, left.data(), part, at) || !ReadAt(file, right.data(), part, at) ||
            !std::equal(left.begin(), left.begin() + static_cast<ptrdiff_t>(part), right.begin()))
            return false;
    }
    return true;
}

bool HoldsMarkedContent(int file, off_t size, const ContentMark& mark) {
    if (static_cast<uint64_t>(size) != mark.length) return false;
    std::vector<char> buffer(kChunk);
    ContentCheck check;
    for (off_t at = 0; at < size; at += static_cast<off_t>(kChunk)) {
        const size_t part = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(kChunk), size - at));
        if (!ReadAt(file, buffer.data(), part, at)) return false;
        check.Add(buffer.data(), part);
    }
    return check.Mark() == mark;
}

enum class MarkState { marked, unmarked, noAttributes };

// A copy's mark. A file without one is no copy of a save's, where the file
// system keeps attributes: a file of the user's that happens to have such a
// name. Where it keeps none, the name is all there is to go by.
MarkState ReadMark(int fd, ContentMark& mark) {
    uint8_t bytes[16];
    const ssize_t size = ::fgetxattr(fd, kNewContentMark, bytes, sizeof bytes);
    if (size < 0 && (errno == ENOTSUP || errno == ENOSYS)) return MarkState::noAttributes;
    if (size != static_cast<ssize_t>(sizeof bytes)) return MarkState::unmarked;
    mark.length = LoadLittle(bytes);
    mark.sum = LoadLittle(bytes + 8);
    return MarkState::marked;
}

// Whether the file `file` in `folder` holds what its copy `copy` does, or
// the whole content that the copy's mark describes: either way the file is
// whole and the copy no longer needed.
bool FileIsWhole(int folder, const std::string& file, int copy, MarkState state, const ContentMark& mark) {
    const UniqueFd fd = OpenToRead(folder, file);
    struct stat of {}, kept {};
    if (!fd || ::fstat(fd.Get(), &of) != 0 || !S_ISREG(of.st_mode) || ::fstat(copy, &kept) != 0) return false;
    if (kept.st_size == of.st_size && HoldsSameContent(copy, fd.Get(), of.st_size)) return true;
    return state == MarkState::marked && HoldsMarkedContent(fd.Get(), of.st_size, mark);
}

// Whether the owner of an entry lets it be a copy that a save made. In a
// sticky folder that others may add to only one of this user, of the
// folder's owner or of the file's owner may be.
bool OwnerCounts(int folder, const struct stat& shared, const struct stat& copy, const std::string& file) {
    if (!IsPlanted(shared, copy)) return true;
    struct stat of {};
    return !file.empty() && ::fstatat(folder, file.c_str(), &of, AT_SYMLINK_NOFOLLOW) == 0 && of.st_uid == copy.st_uid;
}

// Opens `entry` when it counts as a copy of the old content of `file`: a
// regular file whose owner counts, with its mark where the file system keeps
// attributes. Invalid otherwise; also for one that cannot be opened, since
// nothing of it could be told or judged.
UniqueFd OpenCopy(int folder, const struct stat& shared, const std::string& entry, const std::string& file,
                  MarkState& state, ContentMark& mark) {
    struct stat info {};
    if (!IsRegular(folder, entry, info) || !OwnerCounts(folder, shared, info, file)) return UniqueFd();
    UniqueFd fd = OpenForLock(folder, entry);
    if (!fd || (state = ReadMark(fd.Get(), mark)) == MarkState::unmarked) return UniqueFd();
    return fd;
}

// The copies this process has named to the user, each as it was then (its
// content and mark change its status time): one is not named twice, as when
// start-up names it and then a save of its file in the same run finds it.
using CopyIdentity = std::tuple<dev_t, ino_t, time_t, long>;
std::mutex g_toldMutex;
std::set<CopyIdentity> g_toldCopies;

bool TellsFirst(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return true;
    const std::lock_guard<std::mutex> lock(g_toldMutex);
    return g_toldCopies.insert({info.st_dev, info.st_ino, info.st_ctim.tv_sec, info.st_ctim.tv_nsec}).second;
}

enum class CopyState { notCounted, running, notNeeded, kept, told };

// A copy whose file is whole again is removed; one that its save still
// holds, or that does not count, is passed over; one that this process has
// named already is not named again.
CopyState Judge(int folder, const struct stat& shared, const std::string& copy, const std::string& file,
                bool& bNoAttributes) {
    MarkState state = MarkState::unmarked;
    ContentMark mark;
    const UniqueFd fd = OpenCopy(folder, shared, copy, file, state, mark);
    if (!fd) return CopyState::notCounted;
    if (!IsAbandoned(fd.Get())) return CopyState::running;
    if (!file.empty() && FileIsWhole(folder, file, fd.Get(), state, mark)) {
        if (NamesFile(folder, copy, fd.Get())) ::unlinkat(folder, copy.c_str(), 0);
        return CopyState::notNeeded;
    }
    bNoAttributes = state == MarkState::noAttributes;
    return TellsFirst(fd.Get()) ? CopyState::kept : CopyState::told;
}

// A check number of `name`, in letters, for the name of its lock.
std::string NameLockOf(const std::string& name) {
    ContentCheck check;
    check.Add(name.data(), name.size());
    uint64_t hash = check.Mark().sum;
    std::string lock(kNameLockStart);
    for (size_t i = 0; i < kNameLockLetters; ++i, hash >>= 5) lock += kNameLetters[hash & 31];
    return lock;
}

}  // namespace

UniqueFd OpenForLock(int folder, const std::string& name) {
    UniqueFd fd = OpenToRead(folder, name);
    if (!fd && errno == EACCES) fd.Reset(::openat(folder, name.c_str(), O_WRONLY | kOpenFlags));
    return fd;
}

bool LockBefore(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return true;  // a file system without locks: nothing to wait for
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kLockPoll);
    }
}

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

void ContentCheck::AddWord(uint64_t word) { m_state = std::rotl(m_state ^ Mix(word), 29) * 0x9E3779B97F4A7C15ULL; }

void ContentCheck::Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t filled = static_cast<size_t>(m_length % 8);
    m_length += size;
    while (size > 0 && (filled > 0 || size < 8)) {
        m_tail[filled++] = *bytes++;
        --size;
        if (filled == 8) {
            AddWord(LoadLittle(m_tail));
            filled = 0;
        }
    }
    for (; size >= 8; bytes += 8, size -= 8) AddWord(LoadLittle(bytes));
    std::memcpy(m_tail, bytes, size);
}

ContentMark ContentCheck::Mark() const {
    ContentCheck last = *this;
    const size_t filled = static_cast<size_t>(m_length % 8);
    if (filled > 0) {
        std::memset(last.m_tail + filled, 0, 8 - filled);
        last.AddWord(LoadLittle(last.m_tail));
    }
    return ContentMark{m_length, Mix(last.m_state ^ m_length)};
}

bool MarkNewContent(int fd, const ContentMark& content) {
    uint8_t bytes[16];
    StoreLittle(content.length, bytes);
    StoreLittle(content.sum, bytes + 8);
    return ::fsetxattr(fd, kNewContentMark, bytes, sizeof bytes, 0) == 0 && ::fsync(fd) == 0;
}

std::vector<OldContentCopy> HoldOldContentCopies(int folder, const std::string& name,
                                                 std::chrono::steady_clock::time_point deadline) {
    std::vector<OldContentCopy> copies;
    std::vector<std::string> entries;
    struct stat shared {};
    if (::fstat(folder, &shared) != 0 || !ListFolder(folder, entries)) return copies;
    const std::string stem = StemOf(name);
    for (const std::string& entry : entries) {
        if (OldContentStem(entry) != stem) continue;
        MarkState state = MarkState::unmarked;
        ContentMark mark;
        UniqueFd fd = OpenCopy(folder, shared, entry, name, state, mark);
        // A check of another save may be reading it a moment.
        if (fd && LockBefore(fd.Get(), deadline) && NamesFile(folder, entry, fd.Get()))
            copies.push_back({entry, std::move(fd)});
    }
    return copies;
}

void GiveCopyToUser(int fd) { ::fremovexattr(fd, kNewContentMark); }

bool LockName(int folder, const std::string& name, std::chrono::steady_clock::time_point deadline, UniqueFd& lock,
              std::string& lockName) {
    const std::string wanted = NameLockOf(name);
    struct stat shared {};
    if (::fstat(folder, &shared) != 0) return true;
    for (;;) {
        // Never made with O_CREAT over an existing one: the system's rule for
        // shared folders may refuse to open another user's file so.
        UniqueFd fd = OpenToRead(folder, wanted);
        if (!fd && errno == ENOENT) {
            fd.Reset(::openat(folder, wanted.c_str(), O_RDONLY | kOpenFlags | O_CREAT | O_EXCL, 0444));
            if (!fd && errno == EEXIST) continue;
            // Whoever saves this name, of whatever file creation mask, may
            // open it to wait for its turn; it is empty.
            if (fd) ::fchmod(fd.Get(), 0444);
        }
        // No lock where none can be made (the save then fails at its own
        // file, with its reason), nor one that another user may have put
        // there to hold up this user's saves.
        struct stat info {};
        if (!fd || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || IsPlanted(shared, info)) return true;
        if (!LockBefore(fd.Get(), deadline)) return false;
        // The save before, or a clean-up that found it not locked yet, may
        // have removed it, and another save made a new one.
        if (NamesFile(folder, wanted, fd.Get())) {
            lock = std::move(fd);
            lockName = wanted;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
}

std::string CheckLeftovers(int folder, const fs::path& folderPath, const std::string& name) {
    std::vector<std::string> entries;
    struct stat shared {};
    if (::fstat(folder, &shared) != 0 || !ListFolder(folder, entries)) return {};
    // The copies by the stem of their file's name, and the file each stem
    // stands for: a shortened stem is no file's name.
    std::map<std::string, std::vector<std::string>> copies;
    std::map<std::string, std::string> files;
    const std::string stem = name.empty() ? std::string() : StemOf(name);
    for (const std::string& entry : entries) {
        if (IsTemporaryName(entry) || IsNameLockName(entry)) {
            RemoveIfAbandoned(folder, entry);
            continue;
        }
        const std::string of = OldContentStem(entry);
        if (!of.empty() && (name.empty() || of == stem)) copies[of].push_back(entry);
        if (name.empty()) files.emplace(StemOf(entry), entry);
    }
    if (!name.empty()) files.emplace(stem, name);
    std::string text;
    for (const auto& [of, names] : copies) {
        const auto found = files.find(of);
        const std::string file = found == files.end() ? std::string() : found->second;
        std::string kept;
        bool bNoAttributes = false;
        for (const std::string& copy : names)
            if (Judge(folder, shared, copy, file, bNoAttributes) == CopyState::kept)
                kept += "\n" + QuotedPath((folderPath / copy).string());
        if (kept.empty()) continue;
        struct stat info {};
        if (!text.empty()) text += "\n\n";
        // Without a mark the check cannot tell whether the file is whole.
        if (!file.empty() && IsRegular(folder, file, info))
            text += std::string(bNoAttributes ? "A save of this file was interrupted:\n"
                                              : "A save of this file was interrupted and it may be damaged:\n") +
                    QuotedPath((folderPath / file).string()) + "\nIts old content is kept in:" + kept;
        else
            text += "The old content of a file whose save was interrupted is kept in:" + kept;
    }
    return text;
}
