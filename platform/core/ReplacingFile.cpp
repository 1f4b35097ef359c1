#include "ReplacingFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "FileAccess.h"
#include "FileLocation.h"
#include "MessageSink.h"
#include "SaveLeftovers.h"

namespace fs = std::filesystem;

namespace {

constexpr mode_t kOwnerOnly = 0600;
// Names tried for the copy of the old content: the plain one, then random ones.
constexpr int kOldContentNames = 100;

ReplacingFile::StepObserver g_stepObserver = nullptr;

void Reached(ReplacingFile::Step step) {
    if (g_stepObserver) g_stepObserver(step);
}

bool WriteAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Writes the whole content of `from` over `to` from its start, cuts `to` to
// that length and flushes it to the disk. bRewrite marks the rewrite of the
// user's file, whose first written part is a step of its own.
bool CopyContent(int from, int to, bool bRewrite) {
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0) return false;
    char buffer[65536];
    off_t length = 0;
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        if (!WriteAll(to, buffer, static_cast<size_t>(got))) return false;
        if (bRewrite && length == 0) Reached(ReplacingFile::Step::partlyRewritten);
        length += got;
    }
    return ::ftruncate(to, length) == 0 && ::fsync(to) == 0;
}

// The errors that a file system reports only when a file is closed (a
// network one) show here, while the file stays open and locked.
bool ClosesCleanly(int fd) {
    const int other = ::dup(fd);
    return other >= 0 && ::close(other) == 0;
}

// Removes `name` from `folder` when it is still the file `fd` has open.
void RemoveOwn(int folder, std::string& name, const UniqueFd& fd) {
    if (!name.empty() && fd && NamesFile(folder, name, fd.Get())) ::unlinkat(folder, name.c_str(), 0);
    name.clear();
}

}  // namespace

void ReplacingFile::SetStepObserver(StepObserver observer) { g_stepObserver = observer; }

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open(const fs::path& target, Access access) {
    Discard();
    m_bFailed = false;
    FileLocation where;
    if (!LocateFile(target, access == Access::asTarget, where)) return false;
    m_folder = std::move(where.folder);
    m_name = std::move(where.name);
    m_target = std::move(where.path);
    CheckLeftovers(m_folder.Get(), m_target.parent_path(), m_name);

    struct stat existing {};
    const bool bExists = ::fstatat(m_folder.Get(), m_name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    // A link there is one of the program's own files (asTarget follows links)
    // and is replaced; a device, pipe, socket or folder never is.
    if (bExists && !S_ISREG(existing.st_mode) && !(S_ISLNK(existing.st_mode) && access != Access::asTarget)) {
        ShowMessage("This is not a regular file and cannot be replaced:\n" + m_target.string());
        return false;
    }
    const bool bUsersFile = access == Access::asTarget && bExists;
    if (bUsersFile) {
        // Opening it for writing asks the system itself whether it may be
        // written (modes, access lists, read-only mounts); nothing is cut or
        // changed yet.
        m_targetFd.Reset(::openat(m_folder.Get(), m_name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (!m_targetFd || ::fstat(m_targetFd.Get(), &opened) != 0 || !SameFile(opened, existing)) {
            m_targetFd.Reset();
            return false;
        }
    }
    // Owner-only until it is known to become the user's file.
    m_fd = CreateTemporary(m_folder.Get(), access == Access::ownerOnly || bUsersFile ? kOwnerOnly : 0666, m_temporary);
    if (!m_fd) {
        Discard();
        return false;
    }
    Reached(Step::temporaryCreated);
    if (!bUsersFile) return true;
    // A new file stands in for the old one only when it can be given all the
    // old one is besides its bytes; otherwise the old one is rewritten.
    if (existing.st_nlink == 1 && TakeOnAccess(m_fd.Get(), m_targetFd.Get(), existing)) {
        m_targetFd.Reset();
        return true;
    }
    if (!KeepOldContent(existing)) {
        Discard();
        return false;
    }
    return true;
}

// A copy of the file as it is now, complete on the disk and findable beside
// it before the file is touched.
bool ReplacingFile::KeepOldContent(const struct stat& existing) {
    const UniqueFd from(::openat(m_folder.Get(), m_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!from || ::fstat(from.Get(), &opened) != 0 || !SameFile(opened, existing)) return false;
    std::string temporary;
    UniqueFd copy = CreateTemporary(m_folder.Get(), kOwnerOnly, temporary);
    if (!copy) return false;
    if (!CopyContent(from.Get(), copy.Get(), false) || !GiveReadersOf(copy.Get(), from.Get(), existing) ||
        !ClosesCleanly(copy.Get())) {
        RemoveOwn(m_folder.Get(), temporary, copy);
        return false;
    }
    Reached(Step::oldContentCopied);
    // The copy keeps its lock while the save runs, under its new name too.
    m_oldFd = std::move(copy);
    if (!PublishOldContent(temporary)) {
        RemoveOwn(m_folder.Get(), temporary, m_oldFd);
        m_oldFd.Reset();
        return false;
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
        bool bMoved = ::renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0;
        if (!bMoved && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without that kind of rename: a second name, then
            // the temporary one goes.
            bMoved = ::linkat(folder, temporary.c_str(), folder, name.c_str(), 0) == 0;
            if (bMoved) ::unlinkat(folder, temporary.c_str(), 0);
        }
        if (bMoved) {
            m_oldContent = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool ReplacingFile::Write(const void* data, size_t size) {
    if (!m_bFailed && !WriteAll(m_fd.Get(), static_cast<const char*>(data), size)) m_bFailed = true;
    return !m_bFailed;
}

bool ReplacingFile::Commit() {
    if (!m_fd || m_bFailed || ::fsync(m_fd.Get()) != 0 || !ClosesCleanly(m_fd.Get())) {
        Discard();
        return false;
    }
    Reached(Step::newContentFlushed);
    if (m_oldFd) return CommitInPlace();
    if (::renameat(m_folder.Get(), m_temporary.c_str(), m_folder.Get(), m_name.c_str()) != 0) {
        Discard();
        return false;
    }
    m_temporary.clear();
    Reached(Step::replaced);
    Discard();
    return true;
}

bool ReplacingFile::CommitInPlace() {
    const bool bRewritten = CopyContent(m_fd.Get(), m_targetFd.Get(), true) && ClosesCleanly(m_targetFd.Get());
    if (bRewritten) {
        Reached(Step::rewritten);
    } else if (!CopyContent(m_oldFd.Get(), m_targetFd.Get(), false) || !ClosesCleanly(m_targetFd.Get())) {
        ShowMessage("The file could not be rewritten and may be damaged:\n" + m_target.string() +
                    "\nIts old content is kept in:\n" + (m_target.parent_path() / m_oldContent).string());
        m_oldContent.clear();  // the only whole copy left: not removed
    }
    Discard();
    return bRewritten;
}

void ReplacingFile::Discard() {
    m_targetFd.Reset();
    // The names go before the files close, while they are still locked.
    RemoveOwn(m_folder.Get(), m_oldContent, m_oldFd);
    RemoveOwn(m_folder.Get(), m_temporary, m_fd);
    m_oldFd.Reset();
    m_fd.Reset();
}

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

void CheckInterruptedSaves(const fs::path& folder) {
    FileLocation where;
    if (LocateFolder(folder, where)) CheckLeftovers(where.folder.Get(), where.path, {});
}
