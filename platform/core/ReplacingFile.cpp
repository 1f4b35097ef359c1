#include "ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Names of temporary files differ by process and by call, and O_EXCL
// refuses a name that exists, so no file of another writer is reused.
fs::path TemporaryName(const fs::path& target) {
    static unsigned counter = 0;
    fs::path name = target;
    name += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    return name;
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

}  // namespace

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open(const fs::path& target, Access access) {
    Discard();
    m_target = target;
    m_bFailed = false;
    mode_t mode = access == Access::ownerOnly ? 0600 : 0666;
    bool keepMode = false;
    if (access == Access::asTarget) {
        m_target = FollowLinks(target);
        struct stat existing {};
        if (::stat(m_target.c_str(), &existing) == 0) {
            if (!MayWrite(m_target)) return false;
            mode = existing.st_mode & 0777;
            keepMode = true;
        }
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const fs::path name = TemporaryName(m_target);
        m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd >= 0) {
            m_temporary = name;
            // The creation mask narrows the mode given to open.
            if (keepMode && ::fchmod(m_fd, mode) != 0) {
                Discard();
                return false;
            }
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool ReplacingFile::Write(const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (!m_bFailed && size > 0) {
        const ssize_t written = ::write(m_fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            m_bFailed = true;
            break;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return !m_bFailed;
}

bool ReplacingFile::Commit() {
    if (m_fd < 0 || m_bFailed || ::fsync(m_fd) != 0) {
        Discard();
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

void ReplacingFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}
