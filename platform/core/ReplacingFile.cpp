#include "ReplacingFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "FileAccess.h"
#include "FileLocation.h"
#include "MessageSink.h"
#include "ShortNames.h"

namespace fs = std::filesystem;

namespace {

constexpr mode_t kOwnerOnly = 0600;
// Names tried for the copy of the old content: the plain one, then random ones.
constexpr int kOldContentNames = 100;
// How long a save waits for another save of the same file to end: long
// enough for a usual save, short enough that the user is not left waiting.
constexpr std::chrono::seconds kWaitForOtherSave{2};
constexpr char kBeingSaved[] = "It is being saved by another program.";

ReplacingFile::StepObserver g_stepObserver = nullptr;
// The failed saves this thread has told the user of.
thread_local unsigned long t_toldFailures = 0;

void Reached(ReplacingFile::Step step) {
    if (g_stepObserver) g_stepObserver(step);
}

bool WriteAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Writes the whole content of `from` over `to` from its start, cuts `to` to
// that length and flushes it to the disk; `check`, when given, takes the
// content's mark. bRewrite marks the rewrite of the user's file, whose first
// written part is a step of its own.
bool CopyContent(int from, int to, bool bRewrite, ContentCheck* check = nullptr) {
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0) return false;
    char buffer[65536];
    off_t length = 0;
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        if (!WriteAll(to, buffer, static_cast<size_t>(got))) return false;
        if (check) check->Add(buffer, static_cast<size_t>(got));
        if (bRewrite && length == 0) Reached(ReplacingFile::Step::partlyRewritten);
        length += got;
    }
    return ::ftruncate(to, length) == 0 && ::fsync(to) == 0;
}

// The errors that a file system reports only when a file is closed (a
// network one) show here, while the file stays open and locked.
bool ClosesCleanly(int fd) {
    const int other = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return other >= 0 && ::close(other) == 0;
}

// Removes `name` from `folder` when it is still the file `fd` has open.
void RemoveOwn(int folder, std::string& name, const UniqueFd& fd) {
    if (!name.empty() && fd && NamesFile(folder, name, fd.Get())) ::unlinkat(folder, name.c_str(), 0);
    name.clear();
}

// Renames `from` to `to` in `folder` unless `to` exists (EEXIST then). A file
// system without that kind of rename gets a second name, and the first goes;
// bOrReplace lets one without either replace `to`.
bool RenameNotOver(int folder, const std::string& from, const std::string& to, bool bOrReplace) {
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) == 0) {
        ::unlinkat(folder, from.c_str(), 0);
        return true;
    }
    if (errno == EEXIST || !bOrReplace) return false;
    return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}

// Marks a copy; true also where the file system keeps no attributes: there
// the name alone tells the copy.
bool MarksOrKeepsNone(int fd, const ContentMark& mark) { return MarkNewContent(fd, mark) || errno == ENOTSUP; }

std::string PlantedFileMessage(const fs::path& file) {
    return "This file belongs to another user in a shared folder and cannot be replaced:\n" + QuotedPath(file.string());
}

}  // namespace

void ReplacingFile::SetStepObserver(StepObserver observer) { g_stepObserver = observer; }

ReplacingFile::~ReplacingFile() {
    Discard();
    TellLeftovers();
}

bool ReplacingFile::Open(const fs::path& target, Access access) {
    Discard();
    TellLeftovers();
    m_bFailed = false;
    m_bInPlace = false;
    m_check = ContentCheck();
    m_target = target;
    FileLocation where;
    if (!LocateFile(target, access == Access::asTarget, where)) {
        const int error = errno;
        return where.refusal.empty() ? Fail(Stage::finding, error) : Fail(where.refusal);
    }
    m_folder = std::move(where.folder);
    m_name = std::move(where.name);
    m_target = std::move(where.path);
    // Told once this save has ended, with why it failed when it does.
    m_leftovers = CheckLeftovers(m_folder.Get(), m_target.parent_path(), m_name);

    const auto deadline = std::chrono::steady_clock::now() + kWaitForOtherSave;
    struct stat existing {};
    bool bExists = false;
    if (!HoldFile(access, existing, bExists, deadline)) return false;
    m_bNewFile = !bExists;
    // What an interrupted save left stays the old content while this save
    // runs, and learns what this one writes.
    m_earlierCopies = HoldOldContentCopies(m_folder.Get(), m_name, deadline);
    const bool bUsersFile = access == Access::asTarget && bExists;
    // Owner-only until it is known to become the user's file.
    m_fd = CreateTemporary(m_folder.Get(), access == Access::ownerOnly || bUsersFile ? kOwnerOnly : 0666, m_temporary);
    if (!m_fd) return Fail(Stage::folder, errno);
    Reached(Step::temporaryCreated);
    if (!bUsersFile) return true;
    // A new file stands in for the old one only when it can be given all the
    // old one is besides its bytes; otherwise the old one is rewritten.
    if (existing.st_nlink == 1 && TakeOnAccess(m_fd.Get(), m_targetFd.Get(), existing)) return true;
    m_bInPlace = true;
    // The copy an interrupted save left holds the old content; the file
    // itself may be damaged, and a copy of it would be no better.
    if (!m_earlierCopies.empty()) return true;
    return KeepOldContent(existing);
}

// Opens the file about to be replaced, when there is one, and locks it for
// the whole save, waiting until `deadline` for another save of it to end.
bool ReplacingFile::HoldFile(Access access, struct stat& existing, bool& bExists,
                             std::chrono::steady_clock::time_point deadline) {
    const int folder = m_folder.Get();
    struct stat shared {};
    if (::fstat(folder, &shared) != 0) return Fail(Stage::finding, errno);
    const std::string beingSaved = CannotWriteMessage(m_target, kBeingSaved);
    bool bNameLocked = false;
    for (;;) {
        bExists = ::fstatat(folder, m_name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        if (!bExists && errno != ENOENT) return Fail(Stage::finding, errno);
        // A new file has no lock of its own yet: its name is locked, and
        // looked for again, since a save that held it may have made it.
        if (!bExists && !bNameLocked) {
            if (!LockName(folder, m_name, deadline, m_nameLock, m_nameLockName)) return Fail(beingSaved);
            bNameLocked = true;
            continue;
        }
        if (!bExists) return true;
        // A link there is one of the program's own files (asTarget follows
        // links) and is replaced; a device, pipe, socket or folder never is.
        if (S_ISLNK(existing.st_mode) && access != Access::asTarget) return true;
        if (!S_ISREG(existing.st_mode))
            return Fail("This is not a regular file and cannot be replaced:\n" + QuotedPath(m_target.string()));
        // The system's rule for such folders, whatever its setting: another
        // member may have put the file there for this user to fill.
        if (IsPlanted(shared, existing)) return Fail(PlantedFileMessage(m_target));
        // Opening the file for writing asks the system itself whether it may
        // be written (modes, access lists, read-only mounts); nothing is cut
        // or changed yet. A plain file of the program's own is replaced
        // whole: it is opened only to be locked, and replaced unlocked if it
        // cannot be opened.
        UniqueFd fd = access == Access::asTarget ? UniqueFd(::openat(folder, m_name.c_str(),
                                                                     O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
                                                 : OpenForLock(folder, m_name);
        struct stat opened {};
        if (!fd && errno != ENOENT) return access != Access::asTarget || Fail(Stage::opening, errno);
        if (fd && ::fstat(fd.Get(), &opened) != 0) return Fail(Stage::opening, errno);
        if (fd && SameFile(opened, existing)) {
            if (!LockBefore(fd.Get(), deadline)) return Fail(beingSaved);
            if (NamesFile(folder, m_name, fd.Get()) && ::fstat(fd.Get(), &existing) == 0) {
                m_targetFd = std::move(fd);
                return true;
            }
        }
        // Another save put a new file in its place meanwhile: that one is
        // saved over, in turn.
        if (std::chrono::steady_clock::now() >= deadline) return Fail(beingSaved);
    }
}

// A copy of the file as it is now, complete on the disk and findable beside
// it before the file is touched.
bool ReplacingFile::KeepOldContent(const struct stat& existing) {
    const UniqueFd from(::openat(m_folder.Get(), m_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!from) return Fail(Stage::readingOld, errno);
    struct stat opened {};
    if (::fstat(from.Get(), &opened) != 0 || !SameFile(opened, existing)) return Fail(Stage::readingOld, 0);
    std::string temporary;
    UniqueFd copy = CreateTemporary(m_folder.Get(), kOwnerOnly, temporary);
    if (!copy) return Fail(Stage::folder, errno);
    // The copy is marked before it takes its findable name (with the content
    // the file holds, until this save knows what it writes): a file of that
    // name without the mark is none of the program's.
    ContentCheck old;
    if (!CopyContent(from.Get(), copy.Get(), false, &old) || !MarksOrKeepsNone(copy.Get(), old.Mark()) ||
        !GiveReadersOf(copy.Get(), from.Get(), existing) || !ClosesCleanly(copy.Get())) {
        const int error = errno;
        RemoveOwn(m_folder.Get(), temporary, copy);
        return Fail(Stage::writing, error);
    }
    Reached(Step::oldContentCopied);
    // The copy keeps its lock while the save runs, under its new name too.
    m_oldFd = std::move(copy);
    if (!PublishOldContent(temporary)) {
        const int error = errno;
        RemoveOwn(m_folder.Get(), temporary, m_oldFd);
        return Fail(Stage::folder, error);
    }
    Reached(Step::oldContentKept);
    return true;
}

// Gives the complete copy its findable name, never over an existing file.
bool ReplacingFile::PublishOldContent(const std::string& temporary) {
    const int folder = m_folder.Get();
    for (int attempt = 0; attempt < kOldContentNames; ++attempt) {
        std::string name;
        if (!OldContentName(m_name, attempt, name)) return false;
        if (RenameNotOver(folder, temporary, name, false)) {
            m_oldContent = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool ReplacingFile::Write(const void* data, size_t size) {
    if (m_bFailed || !m_fd) return false;
    if (!WriteAll(m_fd.Get(), static_cast<const char*>(data), size)) return Fail(Stage::writing, errno);
    if (MarksCopies()) m_check.Add(data, size);
    return true;
}

bool ReplacingFile::Commit() {
    if (m_bFailed || !m_fd) {
        Discard();
        return false;
    }
    if (::fsync(m_fd.Get()) != 0 || !ClosesCleanly(m_fd.Get())) return Fail(Stage::writing, errno);
    Reached(Step::newContentFlushed);
    MarkCopies();
    if (m_bInPlace) return CommitInPlace();
    // A new file goes in only where none has come meanwhile: one that a
    // program which takes no turns made, or another user.
    const int folder = m_folder.Get();
    if (m_bNewFile ? !RenameNotOver(folder, m_temporary, m_name, true)
                   : ::renameat(folder, m_temporary.c_str(), folder, m_name.c_str()) != 0)
        return FailToReplace(errno);
    m_temporary.clear();
    Reached(Step::replaced);
    return Completed();
}

// A rename refused because another user's file has the name in a folder
// whose rule keeps it to them, or because a file came meanwhile, says so.
bool ReplacingFile::FailToReplace(int error) {
    struct stat shared {}, there {};
    if (::fstat(m_folder.Get(), &shared) == 0 &&
        ::fstatat(m_folder.Get(), m_name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        if (IsPlanted(shared, there)) return Fail(PlantedFileMessage(m_target));
        if (error == EEXIST) return Fail(CannotWriteMessage(m_target, kBeingSaved));
    }
    return Fail(Stage::folder, error);
}

// The file is whole: the copies of its old content that an interrupted save
// left have served, and are the user's from now on.
bool ReplacingFile::Completed() {
    for (const OldContentCopy& copy : m_earlierCopies)
        if (copy.fd) GiveCopyToUser(copy.fd.Get());
    Discard();
    TellLeftovers();
    return true;
}

// Before the file is touched, the copies of its old content learn what it
// is to hold, so that a check after the death of this save finds the file
// whole when it holds all of that. Where the mark cannot be set, the check
// cannot tell the file whole, and goes on naming the copy.
void ReplacingFile::MarkCopies() {
    if (!MarksCopies()) return;
    const ContentMark mark = m_check.Mark();
    if (m_oldFd) MarkNewContent(m_oldFd.Get(), mark);
    for (const OldContentCopy& copy : m_earlierCopies)
        if (copy.fd) MarkNewContent(copy.fd.Get(), mark);
}

bool ReplacingFile::CommitInPlace() {
    if (CopyContent(m_fd.Get(), m_targetFd.Get(), true) && ClosesCleanly(m_targetFd.Get())) {
        Reached(Step::rewritten);
        return Completed();
    }
    const int error = errno;
    // This save's own copy holds what the file held: that goes back.
    if (m_oldFd && CopyContent(m_oldFd.Get(), m_targetFd.Get(), false) && ClosesCleanly(m_targetFd.Get()))
        return Fail(Stage::writing, error);
    const std::string reason = Reason(Stage::writing, error);
    const std::string text = "The file could not be rewritten and may be damaged:\n" + QuotedPath(m_target.string()) +
                             (reason.empty() ? "" : "\n" + reason) + "\nIts old content is kept in:" + KeptCopies();
    m_oldContent.clear();  // the only whole copy left: not removed
    return Fail(text);
}

std::string ReplacingFile::KeptCopies() const {
    std::string names;
    const fs::path folder = m_target.parent_path();
    if (!m_oldContent.empty()) names += "\n" + QuotedPath((folder / m_oldContent).string());
    for (const OldContentCopy& copy : m_earlierCopies) names += "\n" + QuotedPath((folder / copy.name).string());
    return names;
}

std::string ReplacingFile::Reason(Stage stage, int error) {
    switch (error) {
    case ENOSPC: return "The disk is full.";
    case EDQUOT: return "The disk quota is used up.";
    case EFBIG: return "It would pass the file size limit.";
    case EROFS: return "It is on a read-only disk.";
    case ENAMETOOLONG: return "Its name is too long.";
    case ENOENT:
    case ENOTDIR: return stage == Stage::finding || stage == Stage::folder ? "Its folder does not exist." : "";
    case EACCES:
    case EPERM:
        switch (stage) {
        case Stage::finding: return "Its folder may not be opened.";
        case Stage::opening: return "It is read-only.";
        case Stage::folder: return "Its folder is not writable.";
        case Stage::readingOld:
            return "It may be written but not read, so its old content cannot be kept while it is rewritten.";
        case Stage::writing: return "";
        }
        return "";
    default: return "";
    }
}

bool ReplacingFile::Fail(Stage stage, int error) { return Fail(CannotWriteMessage(m_target, Reason(stage, error))); }

// The save ends, and lets go of the file, before the user reads why, and
// where the old content of an interrupted save is kept, in one message.
bool ReplacingFile::Fail(const std::string& message) {
    m_bFailed = true;
    Discard();
    ++t_toldFailures;
    ShowMessage(m_leftovers.empty() ? message : message + "\n\n" + m_leftovers);
    m_leftovers.clear();
    return false;
}

void ReplacingFile::TellLeftovers() {
    if (!m_leftovers.empty()) ShowMessage(m_leftovers);
    m_leftovers.clear();
}

void ReplacingFile::Discard() {
    // The names go before the files close, while they are still locked; the
    // locks of the file and of its name go last, once nothing else of this
    // save is left.
    RemoveOwn(m_folder.Get(), m_oldContent, m_oldFd);
    RemoveOwn(m_folder.Get(), m_temporary, m_fd);
    m_oldFd.Reset();
    m_fd.Reset();
    m_earlierCopies.clear();
    m_targetFd.Reset();
    RemoveOwn(m_folder.Get(), m_nameLockName, m_nameLock);
    m_nameLock.Reset();
}

std::string CannotWriteMessage(const fs::path& file, const std::string& reason) {
    return "The file cannot be written:\n" + QuotedPath(file.string()) + (reason.empty() ? "" : "\n" + reason);
}

bool RefuseToWrite(const fs::path& file, const std::string& reason) {
    ++t_toldFailures;
    ShowMessage(CannotWriteMessage(file, reason));
    return false;
}

bool SaveTellingFailure(const fs::path& file, const std::function<bool()>& save) {
    const unsigned long told = t_toldFailures;
    if (save()) return true;
    if (t_toldFailures == told) ShowMessage(CannotWriteMessage(file));
    return false;
}

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

void CheckInterruptedSaves(const fs::path& folder) {
    FileLocation where;
    if (LocateFolder(folder, where)) {
        const std::string told = CheckLeftovers(where.folder.Get(), where.path, {});
        if (!told.empty()) ShowMessage(told);
    } else if (!where.refusal.empty()) {
        ShowMessage(where.refusal);
    }
}
