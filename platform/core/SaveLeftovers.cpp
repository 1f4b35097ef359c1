#include "SaveLeftovers.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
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
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>

#include "FileAccess.h"
#include "FileLocation.h"
#include "MessageSink.h"
#include "SaveLock.h"
#include "ShortNames.h"

namespace fs = std::filesystem;

namespace {

// ".vlm-" and 24 letters or digits of 5 bits each: 8 random ones, 8 of a
// check number of them and of the file's inode number, and 8 of one of them,
// its inode number and the name of the file it is saved for: short enough
// for any folder that holds the target, whatever the length of its name,
// and a mark that a file given such a name by hand does not carry. Earlier
// builds' names end after the first 16 letters.
constexpr std::string_view kTemporaryStart = ".vlm-";
constexpr std::string_view kNameLetters = "0123456789abcdefghijklmnopqrstuv";
constexpr size_t kRandomLetters = 16;
constexpr size_t kTemporaryRandom = 8;
constexpr size_t kForFileLetters = 8;
// Where a temporary file cannot be made without a name, it is first made as
// ".vlm-~", 8 random letters and 8 of a check number of them and of the name
// of the file it is saved for, until its inode number is known.
constexpr std::string_view kFirstNameStart = ".vlm-~";
// The name lock of the last build: ".vlm-lock-" and 13 letters of 5 bits
// each of a check number of the name it locked (64 bits).
constexpr std::string_view kNameLockStart = ".vlm-lock-";
constexpr size_t kNameLockLetters = 13;
constexpr std::string_view kOldContent = ".old-content";
constexpr size_t kOldContentLetters = 8;
// The longest end that a copy's name takes: ".old-content-" and its letters.
constexpr size_t kLongestOldContentEnd = kOldContent.size() + 1 + kOldContentLetters;
// A checked name (a file system without attributes) ends in ".old-content-",
// 8 random letters and 8 letters of their check.
constexpr size_t kCheckLetters = 8;
constexpr size_t kLongestCheckedEnd = kLongestOldContentEnd + kCheckLetters;
// The state code of a kept copy in a checked name; below it, its generation.
constexpr int kKeptCode = kLastGeneration + 1;
constexpr int kNameAttempts = 100;
// The extended attribute kCopyMarkAttribute holds a copy's mark: length and
// check number of the new content, 8 bytes each, little-endian; a byte of
// its generation (the low 6 bits), its being kept (0x40) and told of (0x80);
// then length and check number of what the copy itself holds. Earlier
// builds wrote the first 16 bytes alone, or with the byte of its state.
constexpr size_t kMarkBytes = 16;
constexpr size_t kStateByte = kMarkBytes;
constexpr size_t kHeldMarkBytes = kMarkBytes + 1 + 16;
constexpr uint8_t kKeptBit = 0x40, kToldBit = 0x80, kGenerationBits = 0x3F;
// Never through a link, never waiting on a pipe, never taking a terminal,
// and never left open in a program that the process starts.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Saves act as on a file system without unnamed files and without a rename
// that keeps an existing name (tests).
bool g_basicFileSystem = false;
void (*g_firstNameObserver)() = nullptr;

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
    return (name.size() == kTemporaryStart.size() + kRandomLetters ||
            name.size() == kTemporaryStart.size() + kRandomLetters + kForFileLetters) &&
           name.starts_with(kTemporaryStart) &&
           name.find_first_not_of(kNameLetters, kTemporaryStart.size()) == std::string_view::npos;
}

bool IsFirstName(std::string_view name) {
    return name.size() == kFirstNameStart.size() + kRandomLetters && name.starts_with(kFirstNameStart) &&
           name.find_first_not_of(kNameLetters, kFirstNameStart.size()) == std::string_view::npos;
}

bool IsNameLockName(std::string_view name) {
    return name.size() == kNameLockStart.size() + kNameLockLetters && name.starts_with(kNameLockStart) &&
           name.find_first_not_of(kNameLetters, kNameLockStart.size()) == std::string_view::npos;
}

// Letters of 5 bits each of `hash`, as many as `count`.
std::string HashLetters(uint64_t hash, size_t count) {
    std::string letters;
    for (size_t i = 0; i < count; ++i, hash >>= 5) letters += kNameLetters[hash & 31];
    return letters;
}

// What a name says of a copy of old content: the stem of its file's name,
// and its form.
struct CopyName {
    enum Form { none, plain, lettered, checked } form = none;
    std::string stem;
    std::string letters;  // after "-"
};

CopyName ParseCopyName(const std::string& entry) {
    CopyName parsed;
    const size_t at = entry.rfind(kOldContent);
    if (at == std::string::npos || at == 0) return parsed;
    const std::string_view tail = std::string_view(entry).substr(at + kOldContent.size());
    const bool bLetters = !tail.empty() && tail[0] == '-' && tail.find_first_not_of(kNameLetters, 1) == std::string_view::npos;
    if (tail.empty())
        parsed.form = CopyName::plain;
    else if (bLetters && tail.size() == 1 + kOldContentLetters)
        parsed.form = CopyName::lettered;
    else if (bLetters && tail.size() == 1 + kOldContentLetters + kCheckLetters)
        parsed.form = CopyName::checked;
    else
        return parsed;
    parsed.stem = entry.substr(0, at);
    if (!tail.empty()) parsed.letters = std::string(tail.substr(1));
    return parsed;
}

uint32_t CheckNumber(const std::string& text) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

// The start of a copy's name for the file `name`: the name itself, or, when
// it is too long to take an ending of `longestEnd`, its start and a check
// number of the whole name.
std::string StemFor(const std::string& name, size_t longestEnd) {
    if (name.size() + longestEnd <= NAME_MAX) return name;
    char mark[10];
    std::snprintf(mark, sizeof mark, "~%08x", static_cast<unsigned>(CheckNumber(name)));
    return name.substr(0, NAME_MAX - longestEnd - 9) + mark;
}

// The stem that the copies of the file `name` have in names of `form`.
std::string StemOf(const std::string& name, CopyName::Form form) {
    return StemFor(name, form == CopyName::checked ? kLongestCheckedEnd : kLongestOldContentEnd);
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

// The name of a temporary file whose inode number is `inode`, with the
// random letters `random`, made for the file `forFile` (as earlier builds
// named it when none is given).
std::string TemporaryName(const std::string& random, ino_t inode, const std::string* forFile) {
    uint8_t bytes[8];
    StoreLittle(static_cast<uint64_t>(inode), bytes);
    ContentCheck check;
    check.Add(random.data(), random.size());
    check.Add(bytes, sizeof bytes);
    std::string name =
        std::string(kTemporaryStart) + random + HashLetters(check.Mark().sum, kRandomLetters - kTemporaryRandom);
    if (!forFile) return name;
    check.Add(forFile->data(), forFile->size());
    return name + HashLetters(check.Mark().sum, kForFileLetters);
}

// The first name of a temporary file for `forFile` with the random letters
// `random`, where it is made with a name.
std::string FirstName(const std::string& random, const std::string& forFile) {
    ContentCheck check;
    check.Add(kFirstNameStart.data(), kFirstNameStart.size());
    check.Add(random.data(), random.size());
    check.Add(forFile.data(), forFile.size());
    return std::string(kFirstNameStart) + random + HashLetters(check.Mark().sum, kRandomLetters - kTemporaryRandom);
}

// Whether `name` carries the mark of a temporary file whose inode is the one
// of `info` (of any file it was made for).
bool CarriesInodeMark(const std::string& name, const struct stat& info) {
    if (!IsTemporaryName(name)) return false;
    const std::string marked = TemporaryName(name.substr(kTemporaryStart.size(), kTemporaryRandom), info.st_ino, nullptr);
    return name.compare(0, marked.size(), marked) == 0;
}

// Whether `name` (a file of status `info`) is a temporary file that a save
// made: a regular file whose name carries the mark of its inode, this
// user's own, or, whoever owns it, made for the file `forFile` when one is
// given (the super-user's save of another user's file gives its temporary
// to that user). Its first name on a file system without unnamed files
// carries the mark of the file it was made for, and it is still empty. A
// file that merely has such a name is the user's.
bool IsTemporaryOf(const std::string& name, const struct stat& info, const std::string& forFile) {
    if (!S_ISREG(info.st_mode)) return false;
    if (IsFirstName(name))
        return !forFile.empty() && info.st_size == 0 &&
               FirstName(name.substr(kFirstNameStart.size(), kTemporaryRandom), forFile) == name;
    if (!CarriesInodeMark(name, info)) return false;
    const std::string random = name.substr(kTemporaryStart.size(), kTemporaryRandom);
    if (info.st_uid == ::geteuid()) return true;
    return !forFile.empty() && name == TemporaryName(random, info.st_ino, &forFile);
}

// The letters of a check number of a checked name's random letters, of the
// copy's content and of its state code (its generation, or kKeptCode).
std::string CheckLettersOf(const std::string& random, const ContentMark& content, int code) {
    uint8_t bytes[2 * 8 + 1];
    StoreLittle(content.length, bytes);
    StoreLittle(content.sum, bytes + 8);
    bytes[16] = static_cast<uint8_t>(code);
    ContentCheck check;
    check.Add(random.data(), random.size());
    check.Add(bytes, sizeof bytes);
    uint64_t hash = check.Mark().sum;
    std::string letters;
    for (size_t i = 0; i < kCheckLetters; ++i, hash >>= 5) letters += kNameLetters[hash & 31];
    return letters;
}

int StateCode(const CopyMark& mark) { return mark.bKept ? kKeptCode : mark.generation; }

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

// Opens `name` in `folder` (not through a link) to be locked: for reading,
// or for writing when the user may not read it.
UniqueFd OpenForLock(int folder, const std::string& name) {
    UniqueFd fd = OpenToRead(folder, name);
    if (!fd && errno == EACCES) fd.Reset(::openat(folder, name.c_str(), O_WRONLY | kOpenFlags));
    return fd;
}

bool IsRegular(int folder, const std::string& name, struct stat& info) {
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

// Whether no running save holds `fd`: nobody holds the save lock, which
// only a process that may write the file can take. What readers hold on it
// (a flock, a read lock) tells nothing. Where the file system keeps no such
// locks, a save's temporary is told by the flock it also holds.
bool IsAbandoned(int fd) {
    bool bSaved = false;
    if (TellSaveLock(fd, bSaved)) return !bSaved;
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// The name of the lock that the last build made for the file `name`: a
// check number of the name, in letters.
std::string NameLockOf(const std::string& name) {
    ContentCheck check;
    check.Add(name.data(), name.size());
    uint64_t hash = check.Mark().sum;
    std::string lock(kNameLockStart);
    for (size_t i = 0; i < kNameLockLetters; ++i, hash >>= 5) lock += kNameLetters[hash & 31];
    return lock;
}

// Removes the temporary `name` when the save that made it is gone: one of
// this user's, or one made for the file `forFile`, whoever made it. A
// temporary is never anything a save still needs (what it keeps has a name
// of its own); one that is a second name of another file (a save died
// between giving it that file's name and taking its own away) loses only
// that name. Another user's temporary of another file is left to the saves
// of that file; a file that merely has such a name is the user's. Another
// user's temporary of the file that this user may not open (its save died
// before it gave it the file's owner) is abandoned when the system lists
// no lock on it. One that the system does not let this user remove (a
// sticky folder) goes to `unremoved`, when given.
void RemoveIfAbandoned(int folder, const std::string& name, const std::string& forFile,
                       std::vector<std::string>* unremoved = nullptr) {
    struct stat info {};
    if (!IsRegular(folder, name, info) || !IsTemporaryOf(name, info, forFile)) return;
    const UniqueFd fd = OpenForLock(folder, name);
    const int error = errno;
    struct stat opened {}, there {};
    bool bAbandoned = false;
    if (fd) {
        bAbandoned = ::fstat(fd.Get(), &opened) == 0 && SameFile(opened, info) && IsTemporaryOf(name, opened, forFile) &&
                     IsAbandoned(fd.Get()) && NamesFile(folder, name, fd.Get());
    } else if ((error == EACCES || error == EPERM) && info.st_uid != ::geteuid() && !IsLockListed(info.st_ino)) {
        bAbandoned = ::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(there, info) &&
                     there.st_ctim.tv_sec == info.st_ctim.tv_sec && there.st_ctim.tv_nsec == info.st_ctim.tv_nsec;
    }
    if (!bAbandoned || ::unlinkat(folder, name.c_str(), 0) == 0) return;
    if (unremoved && (errno == EPERM || errno == EACCES)) unremoved->push_back(name);
}

// Removes the name lock that the last build made for the file `name` when
// a save of it died: only this user's own empty regular file with one name
// at exactly that name. It is never opened, followed or changed: another
// user may have put anything there.
void RemoveOldNameLock(int folder, const std::string& name) {
    const std::string lock = NameLockOf(name);
    struct stat info {};
    if (FreshStatus(folder, lock, info) && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_size == 0 &&
        info.st_nlink == 1)
        ::unlinkat(folder, lock.c_str(), 0);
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

// The mark of the first `size` bytes of `fd`.
bool MarkOfContent(int fd, off_t size, ContentMark& mark) {
    std::vector<char> buffer(kChunk);
    ContentCheck check;
    for (off_t at = 0; at < size; at += static_cast<off_t>(kChunk)) {
        const size_t part = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(kChunk), size - at));
        if (!ReadAt(fd, buffer.data(), part, at)) return false;
        check.Add(buffer.data(), part);
    }
    mark = check.Mark();
    return true;
}

// A copy's mark, where the file system keeps attributes. A file without one
// is no copy of a save's: a file of the user's that happens to have such a
// name.
bool ReadMark(int fd, CopyMark& mark) {
    uint8_t bytes[kHeldMarkBytes];
    const ssize_t size = ::fgetxattr(fd, kCopyMarkAttribute, bytes, sizeof bytes);
    if (size != static_cast<ssize_t>(kMarkBytes) && size != static_cast<ssize_t>(kMarkBytes + 1) &&
        size != static_cast<ssize_t>(kHeldMarkBytes))
        return false;
    mark.newContent = ContentMark{LoadLittle(bytes), LoadLittle(bytes + 8)};
    const uint8_t state = size > static_cast<ssize_t>(kMarkBytes) ? bytes[kStateByte] : 0;
    mark.generation = state & kGenerationBits;
    mark.bKept = (state & kKeptBit) != 0;
    mark.bTold = (state & kToldBit) != 0;
    mark.bHeldKnown = size == static_cast<ssize_t>(kHeldMarkBytes);
    if (mark.bHeldKnown) mark.held = ContentMark{LoadLittle(bytes + kStateByte + 1), LoadLittle(bytes + kStateByte + 9)};
    return true;
}

// Whether a checked name tells what the copy `fd` (of `size` bytes) holds;
// its mark then takes the state the name gives.
bool ChecksName(int fd, off_t size, const std::string& letters, OldContentCopy& copy) {
    ContentMark& content = copy.mark.held;
    if (!MarkOfContent(fd, size, content)) return false;
    const std::string random = letters.substr(0, kOldContentLetters), check = letters.substr(kOldContentLetters);
    for (int code = 0; code <= kKeptCode; ++code) {
        if (CheckLettersOf(random, content, code) != check) continue;
        copy.mark.bHeldKnown = true;
        copy.mark.bKept = code == kKeptCode;
        copy.mark.generation = copy.mark.bKept ? 0 : code;
        copy.random = random;
        copy.bChecked = true;
        return true;
    }
    return false;
}

// Whether the file `file` in `folder` holds what its copy holds, or the
// whole content that the copy's mark describes while the copy holds what
// its mark says: either way the file is whole and the copy no longer
// needed. No more is read of either than the copy holds or the mark's new
// content is long: a length that differs tells without reading.
bool FileIsWhole(int folder, const std::string& file, const OldContentCopy& copy) {
    struct stat of {}, kept {};
    if (file.empty() || !IsRegular(folder, file, of)) return false;
    const UniqueFd fd = OpenToRead(folder, file);
    if (!fd || ::fstat(fd.Get(), &of) != 0 || !S_ISREG(of.st_mode) || ::fstat(copy.fd.Get(), &kept) != 0) return false;
    if (kept.st_size == of.st_size && HoldsSameContent(copy.fd.Get(), fd.Get(), of.st_size)) return true;
    ContentMark content;
    return !copy.bChecked && static_cast<uint64_t>(of.st_size) == copy.mark.newContent.length &&
           MarkOfContent(fd.Get(), of.st_size, content) && content == copy.mark.newContent && StillAsMarked(copy);
}

// Opens `entry` (its name parsed as `parsed`) into `copy` when it counts as
// a copy of old content: a regular file of this user's alone (the
// super-user's own for the super-user; anybody else may have put any other,
// or a second name of a file of the user's), with its mark, or with a
// checked name that tells its content. False otherwise; also for one that
// cannot be opened, since nothing of it could be told or judged.
bool OpenCopy(int folder, const std::string& entry, const CopyName& parsed, OldContentCopy& copy) {
    struct stat info {};
    const auto isOwn = [](const struct stat& of) { return of.st_uid == ::geteuid() && of.st_nlink == 1; };
    if (!FreshStatus(folder, entry, info) || !S_ISREG(info.st_mode) || !isOwn(info)) return false;
    UniqueFd fd = OpenToRead(folder, entry);
    struct stat opened {};
    if (!fd || !FreshStatus(fd.Get(), opened) || !SameFile(opened, info) || !isOwn(opened)) return false;
    if (parsed.form == CopyName::checked ? !ChecksName(fd.Get(), opened.st_size, parsed.letters, copy)
                                         : !ReadMark(fd.Get(), copy.mark))
        return false;
    copy.name = entry;
    copy.fd = std::move(fd);
    return true;
}

// Removes another user's copy of old content `entry` (its name parsed as
// `parsed`) of the file `file`, left by that user's save that died, when no
// save holds it and the file holds its content or the whole new content its
// mark names. One that the system does not let this user remove goes to
// `unremoved`. So does one that stays, or that this user may not open to
// tell (with no lock listed on it), in a folder that only its owner may
// write, where nobody but the super-user or that owner may have put it (the
// super-user's save of the user's file died as it rewrote it in place);
// where others may write the folder, anybody may have put such a file
// there, and one that is not known to be no longer needed is left as it is,
// untold. A kept one (its save completed, and told its user) is left too.
void RemoveOthersDeadCopy(int folder, const std::string& entry, const CopyName& parsed, const std::string& file,
                          std::vector<std::string>& unremoved) {
    struct stat shared {}, info {}, opened {};
    if (parsed.form == CopyName::checked || ::fstat(folder, &shared) != 0 || !FreshStatus(folder, entry, info) ||
        !S_ISREG(info.st_mode) || info.st_uid == ::geteuid() || info.st_nlink != 1)
        return;
    const bool bOwnersFolder = !OthersMayWrite(shared);
    OldContentCopy copy;
    copy.fd = OpenToRead(folder, entry);
    if (!copy.fd) {
        if (bOwnersFolder && (errno == EACCES || errno == EPERM) && !IsLockListed(info.st_ino))
            unremoved.push_back(entry);
        return;
    }
    if (!FreshStatus(copy.fd.Get(), opened) || !SameFile(opened, info) || opened.st_nlink != 1 ||
        !ReadMark(copy.fd.Get(), copy.mark) || copy.mark.bKept || !IsAbandoned(copy.fd.Get()))
        return;
    if (!FileIsWhole(folder, file, copy)) {
        if (bOwnersFolder) unremoved.push_back(entry);
        return;
    }
    if (NamesFile(folder, entry, copy.fd.Get()) && ::unlinkat(folder, entry.c_str(), 0) != 0 &&
        (errno == EPERM || errno == EACCES))
        unremoved.push_back(entry);
}

// The copies this process has named to the user, each as it was then (its
// content and mark change its status time): one is not named twice, as when
// start-up names it and then a save of its file in the same run finds it.
using CopyIdentity = std::tuple<dev_t, ino_t, time_t, long>;
std::mutex g_toldMutex;
std::set<CopyIdentity> g_toldCopies;

bool IdentityOf(int fd, CopyIdentity& identity) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    identity = {info.st_dev, info.st_ino, info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
    return true;
}

bool WasTold(int fd) {
    CopyIdentity identity;
    if (!IdentityOf(fd, identity)) return false;
    const std::lock_guard<std::mutex> lock(g_toldMutex);
    return g_toldCopies.count(identity) > 0;
}

void RememberTold(int fd) {
    CopyIdentity identity;
    if (!IdentityOf(fd, identity)) return;
    const std::lock_guard<std::mutex> lock(g_toldMutex);
    g_toldCopies.insert(identity);
}


// Whether a save of the file `name` in `folder` runs: it holds the save
// lock on the file at that name.
bool IsBeingSaved(int folder, const std::string& name) {
    struct stat info {};
    if (!IsRegular(folder, name, info)) return false;
    const UniqueFd fd(::openat(folder, name.c_str(), O_RDONLY | kOpenFlags));
    return fd && IsLockedForSave(fd.Get());
}

// Takes the locks a temporary file holds while its save runs: the one by
// which checks of leftovers know it is not abandoned, and the save lock, so
// that the file it becomes is locked as it takes its name.
bool TakeTemporaryLocks(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
    const SaveLock lock = LockForSave(fd, std::chrono::steady_clock::now());
    return lock == SaveLock::taken || lock == SaveLock::noLocks;
}

// A temporary file made under a first name of its own, locked, and then
// renamed to the name that carries the mark of its inode. Should the process
// die between, the first name, which carries the mark of the file it is made
// for, is removed by the next save of that file.
UniqueFd CreateNamedTemporary(int folder, mode_t mode, const std::string& forFile, std::string& name) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string random;
        if (!RandomLetters(kTemporaryRandom, random)) return UniqueFd();
        const std::string made = FirstName(random, forFile);
        UniqueFd fd(::openat(folder, made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!fd && errno == EEXIST) continue;
        struct stat info {};
        if (!fd || !TakeTemporaryLocks(fd.Get()) || ::fstat(fd.Get(), &info) != 0) {
            const int error = errno;
            if (fd && NamesFile(folder, made, fd.Get())) ::unlinkat(folder, made.c_str(), 0);
            errno = error;
            return UniqueFd();
        }
        // A check of leftovers that found it before it was locked took it
        // for abandoned.
        if (!NamesFile(folder, made, fd.Get())) continue;
        if (g_firstNameObserver) g_firstNameObserver();
        for (int named = 0; named < kNameAttempts; ++named) {
            if (!RandomLetters(kTemporaryRandom, random)) break;
            name = TemporaryName(random, info.st_ino, &forFile);
            if (!g_basicFileSystem && ::renameat2(folder, made.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0)
                return fd;
            if (!g_basicFileSystem && errno == EEXIST) continue;
            struct stat there {};
            if ((g_basicFileSystem || errno == EINVAL || errno == ENOSYS) &&
                ::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT &&
                ::renameat(folder, made.c_str(), folder, name.c_str()) == 0)
                return fd;
            break;
        }
        const int error = errno;
        ::unlinkat(folder, made.c_str(), 0);
        errno = error;
        return UniqueFd();
    }
    errno = EEXIST;
    return UniqueFd();
}

}  // namespace

UniqueFd CreateTemporary(int folder, mode_t mode, const std::string& forFile, std::string& name) {
    UniqueFd fd(g_basicFileSystem ? -1 : ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (g_basicFileSystem) errno = EOPNOTSUPP;
    if (fd) {
        // Locked before it has a name: no check of leftovers takes it for
        // abandoned, and no other process locks it first.
        struct stat info {};
        if (!TakeTemporaryLocks(fd.Get()) || ::fstat(fd.Get(), &info) != 0) return UniqueFd();
        const std::string linked = "/proc/self/fd/" + std::to_string(fd.Get());
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            std::string random;
            if (!RandomLetters(kTemporaryRandom, random)) return UniqueFd();
            name = TemporaryName(random, info.st_ino, &forFile);
            if (::linkat(AT_FDCWD, linked.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                ::linkat(fd.Get(), "", folder, name.c_str(), AT_EMPTY_PATH) == 0)
                return fd;
            if (errno != EEXIST) break;
        }
        // Without /proc, or where such a file cannot be linked: it is made
        // with a name, as on a file system without unnamed files.
        if (errno != ENOENT && errno != EPERM && errno != EOPNOTSUPP && errno != EINVAL) return UniqueFd();
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return fd;
    }
    return CreateNamedTemporary(folder, mode, forFile, name);
}

bool OldContentName(const std::string& name, int attempt, std::string& copyName) {
    std::string end(kOldContent);
    if (attempt > 0) {
        std::string letters;
        if (!RandomLetters(kOldContentLetters, letters)) return false;
        end += "-" + letters;
    }
    copyName = StemFor(name, kLongestOldContentEnd) + end;
    return true;
}

bool CheckedCopyName(const std::string& name, const ContentMark& content, const CopyMark& mark, std::string& random,
                     std::string& copyName) {
    if (random.empty() && !RandomLetters(kOldContentLetters, random)) return false;
    copyName = StemFor(name, kLongestCheckedEnd) + std::string(kOldContent) + "-" + random +
               CheckLettersOf(random, content, StateCode(mark));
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

bool MarkCopy(int fd, const CopyMark& mark) {
    uint8_t bytes[kHeldMarkBytes];
    StoreLittle(mark.newContent.length, bytes);
    StoreLittle(mark.newContent.sum, bytes + 8);
    bytes[kStateByte] = static_cast<uint8_t>((mark.generation & kGenerationBits) | (mark.bKept ? kKeptBit : 0) |
                                             (mark.bTold ? kToldBit : 0));
    StoreLittle(mark.held.length, bytes + kStateByte + 1);
    StoreLittle(mark.held.sum, bytes + kStateByte + 9);
    // One of an earlier build keeps the form it had: what it holds is not known.
    size_t size = kHeldMarkBytes;
    if (!mark.bHeldKnown) size = bytes[kStateByte] == 0 ? kMarkBytes : kMarkBytes + 1;
    return ::fsetxattr(fd, kCopyMarkAttribute, bytes, size, 0) == 0 && ::fsync(fd) == 0;
}

bool StillAsMarked(const OldContentCopy& copy) {
    struct stat info {};
    ContentMark held;
    return copy.mark.bHeldKnown && ::fstat(copy.fd.Get(), &info) == 0 &&
           static_cast<uint64_t>(info.st_size) == copy.mark.held.length &&
           MarkOfContent(copy.fd.Get(), info.st_size, held) && held == copy.mark.held;
}

void ActAsOnABasicFileSystem(bool bBasic) { g_basicFileSystem = bBasic; }

bool ActsAsOnABasicFileSystem() { return g_basicFileSystem; }

void SetFirstNameObserver(void (*observer)()) { g_firstNameObserver = observer; }

std::vector<std::string> TemporaryNamesOf(int folder, const struct stat& file) {
    std::vector<std::string> entries, names;
    if (!ListFolder(folder, entries)) return names;
    for (const std::string& entry : entries) {
        struct stat info {};
        if (CarriesInodeMark(entry, file) && FreshStatus(folder, entry, info) && SameFile(info, file))
            names.push_back(entry);
    }
    return names;
}

std::vector<OldContentCopy> HoldCopies(int folder, const std::string& name, std::vector<std::string>& unremoved) {
    std::vector<OldContentCopy> copies;
    std::vector<std::string> entries;
    if (!ListFolder(folder, entries)) return copies;
    RemoveOldNameLock(folder, name);
    // The temporaries first: a copy of old content whose save died as it
    // took its name may have its temporary's name too.
    for (const std::string& entry : entries)
        if (IsTemporaryName(entry) || IsFirstName(entry)) RemoveIfAbandoned(folder, entry, name, &unremoved);
    for (const std::string& entry : entries) {
        const CopyName parsed = ParseCopyName(entry);
        if (parsed.form == CopyName::none || parsed.stem != StemOf(name, parsed.form)) continue;
        OldContentCopy copy;
        if (!OpenCopy(folder, entry, parsed, copy) || !NamesFile(folder, entry, copy.fd.Get())) {
            RemoveOthersDeadCopy(folder, entry, parsed, name, unremoved);
            continue;
        }
        if (!copy.mark.bKept && FileIsWhole(folder, name, copy)) {
            ::unlinkat(folder, entry.c_str(), 0);
            continue;
        }
        copy.bTold = WasTold(copy.fd.Get());
        copies.push_back(std::move(copy));
    }
    return copies;
}

std::string TellCopies(int folder, const fs::path& folderPath, const std::string& file,
                       const std::vector<const OldContentCopy*>& copies, bool bMayBeDamaged) {
    if (copies.empty()) return {};
    std::string kept;
    for (const OldContentCopy* copy : copies) {
        kept += "\n" + QuotedPath((folderPath / copy->name).string());
        RememberTold(copy->fd.Get());
    }
    struct stat info {};
    if (file.empty() || !IsRegular(folder, file, info))
        return "The old content of a file whose save was interrupted is kept in:" + kept;
    return std::string(bMayBeDamaged ? "A save of this file was interrupted and it may be damaged:\n"
                                     : "A save of this file was interrupted:\n") +
           QuotedPath((folderPath / file).string()) + "\nIts old content is kept in:" + kept;
}

bool TellsOfDamage(const OldContentCopy& copy) { return !copy.mark.bKept && !copy.bChecked; }

bool IsToBeTold(const OldContentCopy& copy) { return !copy.mark.bKept || !copy.mark.bTold; }

void MarkTold(int fd) {
    CopyMark mark;
    if (!ReadMark(fd, mark) || !mark.bKept || mark.bTold) return;
    mark.bTold = true;
    MarkCopy(fd, mark);
}

std::string CheckLeftovers(int folder, const fs::path& folderPath, const std::string& name,
                           std::vector<UniqueFd>& told) {
    std::vector<std::string> entries;
    if (!ListFolder(folder, entries)) return {};
    // The copies by the stem of their file's name and the form of their
    // name, and the file each stem stands for: a shortened stem is no
    // file's name.
    using Stem = std::pair<std::string, bool>;  // and whether the names are checked ones
    std::map<Stem, std::vector<std::pair<std::string, CopyName>>> copies;
    std::map<Stem, std::string> files;
    std::set<std::string> oldLocks;
    for (const std::string& entry : entries)
        if (IsTemporaryName(entry) || IsFirstName(entry)) RemoveIfAbandoned(folder, entry, name);
    for (const std::string& entry : entries) {
        if (IsNameLockName(entry)) oldLocks.insert(entry);
        const CopyName parsed = ParseCopyName(entry);
        const bool bChecked = parsed.form == CopyName::checked;
        if (parsed.form != CopyName::none && (name.empty() || parsed.stem == StemOf(name, parsed.form)))
            copies[{parsed.stem, bChecked}].push_back({entry, parsed});
        if (name.empty())
            for (const CopyName::Form form : {CopyName::plain, CopyName::checked})
                files.emplace(Stem{StemOf(entry, form), form == CopyName::checked}, entry);
    }
    if (!name.empty())
        for (const CopyName::Form form : {CopyName::plain, CopyName::checked})
            files.emplace(Stem{StemOf(name, form), form == CopyName::checked}, name);
    // The last build's name locks of the folder's files, or of `name`.
    if (!oldLocks.empty())
        for (const std::string& file : name.empty() ? entries : std::vector<std::string>{name})
            if (oldLocks.count(NameLockOf(file))) RemoveOldNameLock(folder, file);
    std::string text;
    for (const auto& [stem, found] : copies) {
        const auto of = files.find(stem);
        const std::string file = of == files.end() ? std::string() : of->second;
        // The copies of a file that a running save holds are passed over.
        if (!file.empty() && IsBeingSaved(folder, file)) continue;
        std::vector<OldContentCopy> named;
        bool bDamage = false;
        for (const auto& [entry, parsed] : found) {
            OldContentCopy copy;
            // One the user has been told of as kept is passed over.
            if (!OpenCopy(folder, entry, parsed, copy) || !IsToBeTold(copy)) continue;
            if (!copy.mark.bKept && FileIsWhole(folder, file, copy)) {
                if (NamesFile(folder, entry, copy.fd.Get())) ::unlinkat(folder, entry.c_str(), 0);
                continue;
            }
            if (WasTold(copy.fd.Get())) continue;
            bDamage = bDamage || TellsOfDamage(copy);
            named.push_back(std::move(copy));
        }
        std::vector<const OldContentCopy*> list;
        for (const OldContentCopy& copy : named) list.push_back(&copy);
        const std::string paragraph = TellCopies(folder, folderPath, file, list, bDamage);
        if (paragraph.empty()) continue;
        if (!text.empty()) text += "\n\n";
        text += paragraph;
        for (OldContentCopy& copy : named)
            if (copy.mark.bKept && !copy.bChecked) told.push_back(std::move(copy.fd));
    }
    return text;
}
