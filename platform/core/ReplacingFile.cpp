#include "ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "MessageSink.h"

namespace fs = std::filesystem;

namespace {

constexpr mode_t kOwnerOnly = 0600;

// A new file in `folder` under a short name of its own, whatever the length
// of the target's name. Names differ by process and by call, and O_EXCL
// refuses a name that exists, so no file of another writer is reused.
int CreateTemporary(const fs::path& folder, mode_t mode, fs::path& name) {
    static unsigned counter = 0;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = folder / (".vlm" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The file a chain of symbolic links ends at (the path itself when it is no
// link); a chain that loops stops after a bounded number of steps.
fs::path FollowLinks(fs::path path) {
    std::error_code ec;
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hop) {
        const fs::path link = fs::read_symlink(path, ec);
        if (ec) break;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

// Whether the file may be written, asked of the system itself by opening it
// for writing (nothing is truncated or changed), so that modes, access lists
// and read-only mounts all count.
bool MayWrite(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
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

// Gives the new file the owner, group and permission bits of the one it is
// to replace; false when the system refuses any of them (another user's
// file, a group the user is no member of).
bool TakeOnAttributes(int fd, const struct stat& old) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // After the owner, whose change may clear the set-id bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Writes the whole content of `from` over `to` from its start, cuts `to` to
// that length and flushes it to the disk.
bool CopyContent(int from, int to) {
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0) return false;
    char buffer[65536];
    off_t length = 0;
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        if (!WriteAll(to, buffer, static_cast<size_t>(got))) return false;
        length += got;
    }
    return ::ftruncate(to, length) == 0 && ::fsync(to) == 0;
}

// The same file is written, so its owner, group, mode and other links stay.
bool RewriteInPlace(const fs::path& target, int from) {
    const int to = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (to < 0) return false;
    const bool copied = CopyContent(from, to);
    return ::close(to) == 0 && copied;
}

}  // namespace

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open(const fs::path& target, Access access) {
    Discard();
    m_target = target;
    m_bFailed = false;
    struct stat existing {};
    bool bExists = false;
    if (access == Access::asTarget) {
        m_target = FollowLinks(target);
        if (::stat(m_target.c_str(), &existing) == 0) {
            if (!MayWrite(m_target)) return false;
            bExists = true;
        } else if (errno == ELOOP) {
            // Replacing the last link by a plain file would lose the chain.
            ShowMessage("The symbolic links of this file form a loop:\n" + target.string());
            return false;
        }
    }
    // Owner-only until it is known to become the user's file.
    const mode_t mode = access == Access::ownerOnly || bExists ? kOwnerOnly : 0666;
    m_fd = CreateTemporary(m_target.parent_path(), mode, m_temporary);
    if (m_fd < 0) {
        m_temporary.clear();
        return false;
    }
    // A new file stands in for the old one only when it can be given all the
    // old one is besides its bytes; otherwise the old one is rewritten.
    const bool bInPlace = bExists && (existing.st_nlink > 1 || !TakeOnAttributes(m_fd, existing));
    if (bInPlace && !KeepOldContent()) {
        Discard();
        return false;
    }
    return true;
}

// A copy of the target as it is now, complete on the disk before the target
// is touched.
bool ReplacingFile::KeepOldContent() {
    const int from = ::open(m_target.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (from < 0) return false;
    const int to = CreateTemporary(m_target.parent_path(), kOwnerOnly, m_oldContent);
    if (to < 0) m_oldContent.clear();
    const bool copied = to >= 0 && CopyContent(from, to);
    ::close(from);
    return to >= 0 && ::close(to) == 0 && copied;
}

bool ReplacingFile::Write(const void* data, size_t size) {
    if (!m_bFailed && !WriteAll(m_fd, static_cast<const char*>(data), size)) m_bFailed = true;
    return !m_bFailed;
}

bool ReplacingFile::Commit() {
    if (m_fd < 0 || m_bFailed || ::fsync(m_fd) != 0) {
        Discard();
        return false;
    }
    if (!m_oldContent.empty()) return CommitInPlace();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

bool ReplacingFile::CommitInPlace() {
    const bool bRewritten = RewriteInPlace(m_target, m_fd);
    if (!bRewritten) {
        const int old = ::open(m_oldContent.c_str(), O_RDONLY | O_CLOEXEC);
        const bool bRestored = old >= 0 && RewriteInPlace(m_target, old);
        if (old >= 0) ::close(old);
        if (!bRestored) {
            ShowMessage("The file could not be rewritten and may be damaged:\n" + m_target.string() +
                        "\nIts old content is kept in:\n" + m_oldContent.string());
            m_oldContent.clear();  // the only whole copy left: not removed
        }
    }
    Discard();
    return bRewritten;
}

void ReplacingFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    for (fs::path* file : {&m_temporary, &m_oldContent}) {
        if (!file->empty()) ::unlink(file->c_str());
        file->clear();
    }
}
