#include "ReplacingFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <system_error>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

#include "FileAccess.h"
#include "FileLocation.h"
#include "MessageSink.h"
#include "SaveLock.h"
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
constexpr char kLockedByReader[] = "Another program holds a lock on it.";
constexpr char kOpenElsewhere[] = "Another program has it open and must close it before it can be saved.";
// How often a save looks again whether a program that holds a lease on the
// file has let go of it.
constexpr std::chrono::milliseconds kLeasePoll{20};
constexpr char kChangedMeanwhile[] = "Another program put something else in its place while it was saved.";
constexpr char kMadeMeanwhile[] = "Another program made this file while it was saved.";
// What a save tells when its own steps failed before the file was touched.
constexpr char kNotPrepared[] = "Its content could not be prepared.";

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
// system without that kind of rename gets a second name, and the first goes
// (should the process die between, the next save of the file removes the
// first, which carries the mark of a temporary); bOrReplace lets one
// without either replace `to`.
bool RenameNotOver(int folder, const std::string& from, const std::string& to, bool bOrReplace) {
    if (!ActsAsOnABasicFileSystem()) {
        if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno != EINVAL && errno != ENOSYS) return false;
    }
    if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) == 0) {
        Reached(ReplacingFile::Step::linkedTwice);
        ::unlinkat(folder, from.c_str(), 0);
        return true;
    }
    if (errno == EEXIST || !bOrReplace) return false;
    return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}

std::string PlantedFileMessage(const fs::path& file) {
    return "This file belongs to another user in a shared folder and cannot be replaced:\n" + QuotedPath(file.string());
}

// Flushes the names of `folder` (a held folder) to the disk.
void SyncFolder(int folder) {
    const UniqueFd names(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (names) ::fsync(names.Get());
}

}  // namespace

void ReplacingFile::SetStepObserver(StepObserver observer) {
    g_stepObserver = observer;
    void (*const first)() = [] { Reached(Step::temporaryUnmarked); };
    SetFirstNameObserver(observer ? first : nullptr);
}

ReplacingFile::~ReplacingFile() { EndTelling({}); }

bool ReplacingFile::Open(const fs::path& target, Access access, const fs::path& savedFile) {
    EndTelling({});
    m_bFailed = false;
    m_bInPlace = false;
    m_bLocked = false;
    m_bCopiesHeld = false;
    m_bWhole = false;
    m_holder.clear();
    m_check = ContentCheck();
    m_target = target;
    m_savedFile = savedFile;
    FileLocation where;
    if (!LocateFile(target, access == Access::asTarget, where)) {
        const int error = errno;
        if (where.refusal.empty()) return Fail(Stage::finding, error);
        if (m_savedFile.empty()) return Fail(where.refusal);
        return Fail(CannotWriteMessage(m_savedFile, error == ELOOP
                                                        ? "The path of the data folder has symbolic links that form a loop."
                                                        : "The data folder is reached through another user's symbolic "
                                                          "link in a shared folder."));
    }
    m_folder = std::move(where.folder);
    m_name = std::move(where.name);
    m_target = std::move(where.path);

    const auto deadline = std::chrono::steady_clock::now() + kWaitForOtherSave;
    struct stat existing {};
    bool bExists = false;
    if (!HoldFile(access, existing, bExists, deadline)) return false;
    m_bNewFile = !bExists;
    // Judged only now that no other save of the file runs: what a save that
    // died while this one waited for its turn left is found too. What is
    // still needed stays while this save runs, and learns what it writes.
    HoldCopiesOnce();
    // Judging them may have closed a descriptor of the file, and the mark with it.
    MarkSaver();
    const bool bUsersFile = access == Access::asTarget && bExists;
    // Owner-only until it is known to become the user's file.
    m_fd = CreateTemporary(m_folder.Get(), access == Access::ownerOnly || bUsersFile ? kOwnerOnly : 0666, m_name,
                           m_temporary);
    if (!m_fd) return Fail(Stage::folder, errno);
    MarkSaver();
    Reached(Step::temporaryCreated);
    if (!bUsersFile) return MarkSaver();
    // Where others may write the folder, another member may give the name
    // to a file elsewhere at any moment, or more names to the file: the
    // file is never written there, a new file takes its place with all of
    // it that may be given to a new file.
    if (m_bSharedFolder) {
        if (!TakeOnWhatMayBeGiven(m_fd.Get(), m_targetFd.Get(), existing)) return Fail(Refusal::accessNotKept);
        return MarkSaver();
    }
    // A new file stands in for the old one only when it can be given all the
    // old one is besides its bytes; otherwise the old one is rewritten.
    if (existing.st_nlink == 1 && TakeOnAccess(m_fd.Get(), m_targetFd.Get(), existing)) return MarkSaver();
    m_bInPlace = true;
    const bool bKept = KeepOldContent(existing);
    // Reading the file closed a descriptor of it, and with that the mark.
    return bKept && MarkSaver();
}

// Marks the save locks of the file and of its temporary (which takes its
// place) with this process, now that this save has closed what else of them
// it opened; true.
bool ReplacingFile::MarkSaver() const {
    if (m_targetFd) ::MarkSaver(m_targetFd.Get());
    if (m_fd) ::MarkSaver(m_fd.Get());
    return true;
}

// Whether the file (by its status) may not be replaced where it is, in the
// folder `shared`; the refusal is told.
bool ReplacingFile::IsRefused(const struct stat& shared, const struct stat& existing) {
    if (!S_ISREG(existing.st_mode)) return !Fail(Refusal::notRegular);
    // The system's rule for such folders, whatever its setting: another
    // member may have put the file there for this user to fill, or made a
    // name there for a file elsewhere that this user (the super-user
    // alike) may write. Only the super-user may put a new file in the
    // place of a file of another user there.
    if (IsPlanted(shared, existing) || (OthersMayAddTo(shared) && existing.st_uid != ::geteuid() && ::geteuid() != 0))
        return !Fail(Refusal::planted);
    // Where others may write the folder, sticky or not, a file with another
    // name is refused: a new file in its place would leave its other names
    // with the old content. A second name that is the temporary of a save
    // that died as it gave the file its name (a file system without a
    // rename that keeps an existing name) is no other link: the save
    // removes it once it holds the file. Nothing else rests on the count:
    // such a file is never written where it is.
    if (OthersMayWrite(shared) && existing.st_nlink > 1 &&
        existing.st_nlink > 1 + TemporaryNamesOf(m_folder.Get(), existing).size())
        return !Fail(Refusal::linkedInSharedFolder);
    return false;
}

// Removes the names of the file, held locked, that the temporary of a save
// that died left (see IsRefused); false when its status cannot be had again.
bool ReplacingFile::DropTemporaryNames(struct stat& existing) {
    if (existing.st_nlink < 2) return true;
    const std::vector<std::string> names = TemporaryNamesOf(m_folder.Get(), existing);
    for (const std::string& name : names)
        if (NamesFile(m_folder.Get(), name, m_targetFd.Get())) ::unlinkat(m_folder.Get(), name.c_str(), 0);
    return names.empty() || FreshStatus(m_targetFd.Get(), existing);
}

// Takes the save lock of the file for the whole save, waiting until
// `deadline` for another save of it to end, and opens the file about to be
// replaced, when there is one. The lock is on the file itself, opened for
// writing (SaveLock.h): only a process that may write the file can hold its
// saves back. A new file takes none.
bool ReplacingFile::HoldFile(Access access, struct stat& existing, bool& bExists,
                             std::chrono::steady_clock::time_point deadline) {
    const int folder = m_folder.Get();
    struct stat shared {};
    if (::fstat(folder, &shared) != 0) return Fail(Stage::finding, errno);
    m_bSharedFolder = OthersMayWrite(shared);
    for (;;) {
        m_bLocked = true;
        bExists = FreshStatus(folder, m_name, existing);
        if (!bExists && errno != ENOENT) return Fail(Stage::finding, errno);
        // A new file goes in by a rename that fails where another save made
        // it meanwhile.
        if (!bExists) return true;
        // A link there is one of the program's own files (asTarget follows
        // links) and is replaced; a device, pipe, socket or folder never is.
        if (S_ISLNK(existing.st_mode) && access != Access::asTarget) return true;
        m_bLocked = false;
        if (IsRefused(shared, existing)) return false;
        // Opening the file for writing asks the system itself whether it may
        // be written (modes, access lists, read-only mounts); nothing is cut
        // or changed yet.
        UniqueFd fd(::openat(folder, m_name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (fd && !FreshStatus(fd.Get(), opened)) return Fail(Stage::opening, errno);
        if (fd && SameFile(opened, existing)) {
            const SaveLock lock = LockForSave(fd.Get(), deadline);
            if (lock == SaveLock::heldBySave) {
                m_holder = HolderOf(fd.Get(), Holding::save);
                return Fail(Refusal::beingSaved);
            }
            if (lock == SaveLock::heldByWrite || lock == SaveLock::heldByRead) {
                m_holder = HolderOf(fd.Get(), lock == SaveLock::heldByWrite ? Holding::writeLock : Holding::readLock);
                return Fail(Refusal::lockedByReader);
            }
            // Marked from the moment it is held, so that a save kept waiting
            // meanwhile can name this one.
            if (lock == SaveLock::taken) ::MarkSaver(fd.Get());
            // The save it waited for may have put another file in its place:
            // that one is locked in turn.
            if (NamesFile(folder, m_name, fd.Get())) {
                m_targetFd = std::move(fd);
                if (!FreshStatus(m_targetFd.Get(), existing) || !DropTemporaryNames(existing))
                    return Fail(Stage::opening, errno);
                if (IsRefused(shared, existing)) return false;
                m_bLocked = true;
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) return Fail(Stage::opening, 0);
            continue;
        }
        const int error = errno;
        // A plain file of the program's own that cannot be opened so is
        // replaced whole, as it may be.
        if (!fd && access != Access::asTarget && error != ENOENT && error != ELOOP && error != EISDIR) {
            m_bLocked = true;
            return true;
        }
        // Another program holds a lease on it, and has been told to let go.
        const bool bLeased = !fd && error == EWOULDBLOCK;
        // Another program put a link, pipe, folder or other file at its name
        // since it was looked at: that is looked at in turn.
        if (!fd && !bLeased && error != ENOENT && error != ELOOP && error != ENXIO && error != EISDIR) {
            // A file that may not be written has its copies judged only
            // where no save of it runs.
            m_bLocked = !IsSaved(existing);
            return Fail(Stage::opening, error);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            if (!bLeased) return Fail(Stage::opening, 0);
            m_holder = HolderOf(existing.st_dev, existing.st_ino, Holding::lease);
            return Fail(Refusal::leased);
        }
        if (bLeased) std::this_thread::sleep_for(kLeasePoll);
    }
}

// Whether a save of the file at the name, whose status is `existing`, runs:
// it holds the save lock of that file.
bool ReplacingFile::IsSaved(const struct stat& existing) const {
    const UniqueFd fd(::openat(m_folder.Get(), m_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    return !fd || ::fstat(fd.Get(), &opened) != 0 || !SameFile(opened, existing) || IsLockedForSave(fd.Get());
}

// A copy of the file as it is now, complete on the disk and findable beside
// it before the file is touched. Copies that interrupted saves left stay
// too: the file may be damaged, or may have changed since.
bool ReplacingFile::KeepOldContent(const struct stat& existing) {
    const UniqueFd from(::openat(m_folder.Get(), m_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!from) return Fail(Stage::readingOld, errno);
    struct stat opened {};
    if (::fstat(from.Get(), &opened) != 0 || !SameFile(opened, existing)) return Fail(Stage::readingOld, 0);
    std::string temporary;
    UniqueFd copy = CreateTemporary(m_folder.Get(), kOwnerOnly, m_name, temporary);
    if (!copy) return Fail(Stage::folder, errno);
    // Made beside copies of interrupted saves, it comes after them.
    m_oldMark = CopyMark();
    for (const OldContentCopy& earlier : m_earlierCopies)
        if (!earlier.mark.bKept)
            m_oldMark.generation = std::max(m_oldMark.generation, std::min(earlier.mark.generation + 1, kLastGeneration));
    // The copy is marked before it takes its findable name (with the content
    // the file holds, until this save knows what it writes): a file of that
    // name without the mark is none of the program's. Where the file system
    // keeps no marks, the name it takes tells its content instead.
    ContentCheck old;
    const bool bCopied = CopyContent(from.Get(), copy.Get(), false, &old);
    m_oldMark.newContent = m_oldMark.held = old.Mark();
    m_oldMark.bHeldKnown = true;
    m_bOldMarked = bCopied && MarkCopy(copy.Get(), m_oldMark);
    if (!bCopied || (!m_bOldMarked && errno != ENOTSUP) || !GiveReadersOf(copy.Get(), from.Get(), existing) ||
        !ClosesCleanly(copy.Get())) {
        const int error = errno;
        RemoveOwn(m_folder.Get(), temporary, copy);
        return Fail(Stage::keepingOld, error);
    }
    Reached(Step::oldContentCopied);
    // The copy keeps its lock while the save runs, under its new name too.
    m_oldFd = std::move(copy);
    if (!PublishOldContent(temporary, old.Mark())) {
        const int error = errno;
        RemoveOwn(m_folder.Get(), temporary, m_oldFd);
        return Fail(Stage::folder, error);
    }
    Reached(Step::oldContentKept);
    return true;
}

// Gives the complete copy its findable name, never over an existing file.
bool ReplacingFile::PublishOldContent(const std::string& temporary, const ContentMark& content) {
    const int folder = m_folder.Get();
    for (int attempt = 0; attempt < kOldContentNames; ++attempt) {
        std::string name, random;
        if (m_bOldMarked ? !OldContentName(m_name, attempt, name)
                         : !CheckedCopyName(m_name, content, m_oldMark, random, name))
            return false;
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
        EndTelling({});
        return false;
    }
    if (::fsync(m_fd.Get()) != 0 || !ClosesCleanly(m_fd.Get())) return Fail(Stage::writing, errno);
    MarkSaver();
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
        if (IsPlanted(shared, there)) return Fail(Refusal::planted);
        if (!S_ISREG(there.st_mode) && !S_ISLNK(there.st_mode)) return Fail(Refusal::notRegular);
        if (error == EEXIST) {
            m_holder = HolderOf(there.st_dev, there.st_ino, Holding::save);
            return Fail(Refusal::madeMeanwhile);
        }
    }
    return Fail(Stage::folder, error);
}

bool ReplacingFile::MarksCopies() const {
    if (m_bInPlace) return true;
    for (const OldContentCopy& copy : m_earlierCopies)
        if (!copy.mark.bKept) return true;
    return false;
}

// Before the file is touched, the copies of its old content learn what it
// is to hold, so that a check after the death of this save finds the file
// whole when it holds all of that. Where the mark cannot be set, the check
// cannot tell the file whole, and goes on naming the copy.
void ReplacingFile::MarkCopies() {
    if (!MarksCopies()) return;
    const ContentMark mark = m_check.Mark();
    if (m_oldFd && m_bOldMarked) {
        m_oldMark.newContent = mark;
        MarkCopy(m_oldFd.Get(), m_oldMark);
    }
    for (OldContentCopy& copy : m_earlierCopies) {
        if (copy.mark.bKept || copy.bChecked || !copy.mark.bHeldKnown) continue;
        CopyMark marked = copy.mark;
        marked.newContent = mark;
        if (MarkCopy(copy.fd.Get(), marked)) copy.mark = marked;
    }
}

bool ReplacingFile::CommitInPlace() {
    // The file is the user's from now on, whatever it was saved over: a copy
    // of old content, with its mark, among them.
    ::fremovexattr(m_targetFd.Get(), kCopyMarkAttribute);
    if (CopyContent(m_fd.Get(), m_targetFd.Get(), true) && ClosesCleanly(m_targetFd.Get())) {
        MarkSaver();
        Reached(Step::rewritten);
        return Completed();
    }
    const int error = errno;
    // This save's copy holds what the file held just before it: that goes back.
    if (CopyContent(m_oldFd.Get(), m_targetFd.Get(), false) && ClosesCleanly(m_targetFd.Get()))
        return Fail(Stage::writing, error);
    const std::string reason = Reason(Stage::writing, error);
    const std::string text = "The file could not be rewritten and may be damaged:\n" + QuotedPath(m_target.string()) +
                             (reason.empty() ? "" : "\n" + reason) + "\nIts old content is kept in:\n" +
                             QuotedPath((m_target.parent_path() / m_oldContent).string());
    m_oldContent.clear();  // what the file held: not removed
    return Fail(text);
}

bool ReplacingFile::Completed() {
    m_bWhole = true;
    EndTelling(SettleCopies());
    return true;
}

// The file is whole. Of the copies that interrupted saves left, and a kept
// one the user has not read of (a save that kept it died first), the one of
// the lowest generation stays, kept: the earliest content known whole. At an
// equal generation the copy of an interrupted save is the later, and stays.
// The others go, as does a copy kept before: at most one copy stays. The
// message that names it says that a save was interrupted, not that the
// file, just written whole, may be damaged.
std::string ReplacingFile::SettleCopies() {
    OldContentCopy* kept = nullptr;
    for (OldContentCopy& copy : m_earlierCopies) {
        if (!copy.mark.bHeldKnown || !IsToBeTold(copy)) continue;
        if (!kept || copy.mark.generation < kept->mark.generation ||
            (copy.mark.generation == kept->mark.generation && kept->mark.bKept && !copy.mark.bKept))
            kept = &copy;
    }
    if (!kept) return CopiesToTell(true);
    // Nothing goes before the file's new name is on the disk too.
    if (!m_bInPlace) SyncFolder(m_folder.Get());
    bool bOthersTold = false;
    for (const OldContentCopy& copy : m_earlierCopies) bOthersTold = bOthersTold || (&copy != kept && copy.bTold);
    CopyMark mark = kept->mark;
    mark.bKept = true;
    mark.bTold = false;
    if (kept->mark.bKept) {
        RemoveCopiesBut(kept);
    } else if (!kept->bChecked) {
        // Marked first: should the process die before the others go, the
        // next check removes them (they were marked with what the file now
        // holds) and names this one.
        if (!MarkCopy(kept->fd.Get(), mark)) return CopiesToTell(true);
        kept->mark = mark;
        Reached(Step::copyKept);
        RemoveCopiesBut(kept);
    } else {
        // Without marks, the others go first: until it is renamed as kept,
        // the copy is the one of the lowest generation.
        RemoveCopiesBut(kept);
        std::string name;
        if (StillAsMarked(*kept) && CheckedCopyName(m_name, kept->mark.held, mark, kept->random, name) &&
            RenameNotOver(m_folder.Get(), kept->name, name, false)) {
            kept->name = name;
            kept->mark = mark;
        }
        Reached(Step::copyKept);
    }
    // Named unless the user has read of it, and of the others that went,
    // in this run already.
    if (bOthersTold) kept->bTold = false;
    if (kept->bTold && !kept->bChecked) MarkTold(kept->fd.Get());
    return CopiesToTell(true, kept);
}

// Removes every copy of the file but `kept`, each only while it holds what
// its mark says (one the user has written since is the user's): those of
// interrupted saves, one kept before, and this save's own. One whose mark
// does not say what it holds stays, to be named.
void ReplacingFile::RemoveCopiesBut(const OldContentCopy* kept) {
    for (OldContentCopy& copy : m_earlierCopies) {
        if (&copy == kept || !copy.mark.bHeldKnown) continue;
        if (StillAsMarked(copy) && NamesFile(m_folder.Get(), copy.name, copy.fd.Get()))
            ::unlinkat(m_folder.Get(), copy.name.c_str(), 0);
        copy.fd.Reset();
    }
    RemoveOwn(m_folder.Get(), m_oldContent, m_oldFd);
}

void ReplacingFile::HoldCopiesOnce() {
    if (m_bCopiesHeld) return;
    m_unremoved.clear();
    m_earlierCopies = HoldCopies(m_folder.Get(), m_name, m_unremoved);
    m_bCopiesHeld = true;
}

// The copies of interrupted saves not yet named, `first` first, told with
// a failure or on their own; bFileWhole once this save has written the
// whole file, which then is not called damaged. Only a save that holds the
// lock of the name judges them.
std::string ReplacingFile::CopiesToTell(bool bFileWhole, OldContentCopy* first) {
    if (!m_bLocked) return {};
    HoldCopiesOnce();
    std::vector<const OldContentCopy*> named;
    bool bDamage = false;
    const auto name = [&](OldContentCopy& copy) {
        if (!copy.fd || !IsToBeTold(copy) || copy.bTold) return;
        named.push_back(&copy);
        bDamage = bDamage || (!bFileWhole && TellsOfDamage(copy));
        HoldToMarkTold(copy);
        copy.bTold = true;
    };
    if (first) name(*first);
    for (OldContentCopy& copy : m_earlierCopies)
        if (&copy != first) name(copy);
    return TellCopies(m_folder.Get(), m_target.parent_path(), m_name, named, bDamage);
}

// A kept copy about to be named is marked told once the user has read it.
void ReplacingFile::HoldToMarkTold(const OldContentCopy& copy) {
    if (!copy.mark.bKept || copy.bChecked) return;
    UniqueFd other(::fcntl(copy.fd.Get(), F_DUPFD_CLOEXEC, 0));
    if (other) m_toMarkTold.push_back(std::move(other));
}

// What another user's save of the file that died left beside it, which the
// system does not let this user remove: named by each save that finds it.
std::string ReplacingFile::UnremovedToTell() {
    if (m_unremoved.empty()) return {};
    std::string text = "Another user's save of this file ended and left beside it what this save could not remove:\n" +
                       QuotedPath(m_target.string()) + "\nLeft:";
    for (const std::string& name : m_unremoved) text += "\n" + QuotedPath((m_target.parent_path() / name).string());
    m_unremoved.clear();
    return text;
}

std::string ReplacingFile::Reason(Stage stage, int error) const {
    // A file of the program's that a save passes through is in the data
    // folder: what concerns its folder and disk is told as the data folder's.
    const bool bAside = !m_savedFile.empty();
    switch (error) {
    case 0: return kChangedMeanwhile;
    case ENOSPC: return bAside ? "The disk of the data folder is full." : "The disk is full.";
    case EDQUOT: return bAside ? "The disk quota is used up on the disk of the data folder." : "The disk quota is used up.";
    case EFBIG:
        return stage == Stage::keepingOld ? "The copy of its old content, kept while it is rewritten, would pass the "
                                            "file size limit."
                                          : "It would pass the file size limit.";
    case ETXTBSY: return "It is a program that is running.";
    case EWOULDBLOCK:
        if (stage == Stage::opening || stage == Stage::readingOld) return kOpenElsewhere;
        break;
    case EISDIR: return stage == Stage::finding ? "It is a folder." : kChangedMeanwhile;
    case EROFS: return bAside ? "The data folder is on a read-only disk." : "It is on a read-only disk.";
    case ENAMETOOLONG: return bAside ? "The name of the data folder is too long." : "Its name is too long.";
    case ENOENT:
    case ENOTDIR:
        if (stage != Stage::finding && stage != Stage::folder) return kChangedMeanwhile;
        return bAside ? "The data folder does not exist." : "Its folder does not exist.";
    case EACCES:
    case EPERM:
        switch (stage) {
        case Stage::finding: return bAside ? "The data folder may not be opened." : "Its folder may not be opened.";
        case Stage::opening: return "It is read-only.";
        case Stage::folder: return bAside ? "The data folder is not writable." : "Its folder is not writable.";
        case Stage::readingOld:
            return "It may be written but not read, so its old content cannot be kept while it is rewritten.";
        case Stage::keepingOld:
        case Stage::writing: break;
        }
        break;
    default: break;
    }
    return "The system reports: " + std::generic_category().message(error) + ".";
}

std::string ReplacingFile::RefusalMessage(Refusal refusal) const {
    if (!m_savedFile.empty()) {
        switch (refusal) {
        case Refusal::notRegular:
            return CannotWriteMessage(m_savedFile, "Its temporary file in the data folder is not a regular file.");
        case Refusal::planted:
            return CannotWriteMessage(m_savedFile, "Its temporary file in the data folder belongs to another user.");
        case Refusal::linkedInSharedFolder:
            return CannotWriteMessage(m_savedFile, "Its temporary file in the data folder has other hard links.");
        case Refusal::accessNotKept:
            return CannotWriteMessage(m_savedFile, "Its temporary file in the data folder has attributes that a new "
                                                   "file cannot be given.");
        case Refusal::beingSaved:
            return CannotWriteMessage(m_savedFile, "Another save is using its temporary file in the data folder." +
                                                       (m_holder.empty() ? "" : "\n" + m_holder));
        case Refusal::madeMeanwhile:
            return CannotWriteMessage(m_savedFile, "Another program made its temporary file in the data folder "
                                                   "while it was saved." + (m_holder.empty() ? "" : "\n" + m_holder));
        case Refusal::lockedByReader:
            return CannotWriteMessage(m_savedFile, "Another program holds a lock on its temporary file in the data "
                                                   "folder." + (m_holder.empty() ? "" : "\n" + m_holder));
        case Refusal::leased:
            return CannotWriteMessage(m_savedFile, "Another program has its temporary file in the data folder open "
                                                   "and must close it." + (m_holder.empty() ? "" : "\n" + m_holder));
        }
    }
    const std::string path = QuotedPath(m_target.string());
    switch (refusal) {
    case Refusal::notRegular: return "This is not a regular file and cannot be replaced:\n" + path;
    case Refusal::planted: return PlantedFileMessage(m_target);
    case Refusal::linkedInSharedFolder:
        return "This file has other hard links in a shared folder and cannot be replaced:\n" + path;
    case Refusal::accessNotKept:
        return CannotWriteMessage(m_target, "Its attributes cannot be given to a new file, and in a shared folder it is "
                                            "not rewritten in place.");
    case Refusal::beingSaved:
        return CannotWriteMessage(m_target, kBeingSaved + (m_holder.empty() ? "" : "\n" + m_holder));
    case Refusal::madeMeanwhile:
        return CannotWriteMessage(m_target, kMadeMeanwhile + (m_holder.empty() ? "" : "\n" + m_holder));
    case Refusal::lockedByReader:
        return CannotWriteMessage(m_target, kLockedByReader + (m_holder.empty() ? "" : "\n" + m_holder));
    case Refusal::leased:
        return CannotWriteMessage(m_target, kOpenElsewhere + (m_holder.empty() ? "" : "\n" + m_holder));
    }
    return CannotWriteMessage(m_target, kChangedMeanwhile);
}

bool ReplacingFile::Fail(Stage stage, int error) { return Fail(CannotWriteMessage(ShownFile(), Reason(stage, error))); }

// The save ends, and lets go of the file, before the user reads why, and
// where the old content of an interrupted save is kept, in one message. A
// refused file is none of this save's: nothing beside it is judged.
bool ReplacingFile::Fail(const std::string& message, bool bTellCopies) {
    m_bFailed = true;
    ++t_toldFailures;
    if (!bTellCopies) m_bLocked = false;
    EndTelling(message);
    return false;
}

// Ends the save and tells `message` with the copies of interrupted saves
// not named yet, in one message when there is anything to tell.
void ReplacingFile::EndTelling(const std::string& message) {
    std::string text = message;
    for (const std::string& paragraph : {CopiesToTell(m_bWhole), UnremovedToTell()})
        if (!paragraph.empty()) text += (text.empty() ? "" : "\n\n") + paragraph;
    Discard();
    if (!text.empty()) ShowMessage(text);
    for (const UniqueFd& fd : m_toMarkTold) MarkTold(fd.Get());
    m_toMarkTold.clear();
}

void ReplacingFile::Discard() {
    // The names go before the files close, while they are still locked; the
    // save locks of the file and of the file that took its place go last,
    // once nothing else of this save is left.
    RemoveOwn(m_folder.Get(), m_oldContent, m_oldFd);
    RemoveOwn(m_folder.Get(), m_temporary, m_fd);
    m_oldFd.Reset();
    m_earlierCopies.clear();
    m_targetFd.Reset();
    m_fd.Reset();
    m_bLocked = false;
    m_bCopiesHeld = false;
}

std::string CannotWriteMessage(const fs::path& file, const std::string& reason) {
    return "The file cannot be written:\n" + QuotedPath(file.string()) + "\n" + (reason.empty() ? kNotPrepared : reason);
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
        std::vector<UniqueFd> kept;
        const std::string told = CheckLeftovers(where.folder.Get(), where.path, {}, kept);
        if (!told.empty()) ShowMessage(told);
        for (const UniqueFd& fd : kept) MarkTold(fd.Get());
    } else if (!where.refusal.empty()) {
        ShowMessage(where.refusal);
    }
}
