/*
 * Settles on one folder for the program's files, keeps it in a process-wide path, and reads and
 * writes whole files and traces. The folder is chosen at the first call that needs it, so a folder
 * set before then prevents the search altogether. Trace names are joined to that folder, while the
 * whole-file helpers take the paths they are given.
 */
#include "DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <new>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "MessageSink.h"
#include "ShortNames.h"

namespace fs = std::filesystem;

namespace {

fs::path g_folder;

fs::path UserDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "velmora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "velmora";
    return fs::temp_directory_path() / "velmora";
}

fs::path DefaultFolder() {
    fs::path exeDir = data_folder::ExecutableFolder();
    if (!exeDir.empty() && access(exeDir.c_str(), W_OK) == 0) return exeDir;
    fs::path user = UserDataFolder();
    // The error is dropped: the path is returned even when it can't be created, and the failure
    // shows when a file in it is opened.
    std::error_code ec;
    fs::create_directories(user, ec);
    return user;
}

}  // namespace

namespace data_folder {

fs::path Path() {
    // An empty path means not chosen yet, so setting an empty one makes the next call search
    // again.
    if (g_folder.empty()) g_folder = DefaultFolder();
    return g_folder;
}

void SetPath(const fs::path& folder) { g_folder = folder; }

fs::path File(const std::string& fileName) { return Path() / fileName; }

fs::path ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace data_folder

bool ReadFileBytes(const fs::path& file, std::vector<uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    try {
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
    return true;
}

bool WriteFileBytes(const fs::path& file, const std::vector<uint8_t>& bytes, ReplacingFile::Access access,
                    const fs::path& savedFile) {
    ReplacingFile out;
    return out.Open(file, access, savedFile) && out.Write(bytes.data(), bytes.size()) && out.Commit();
}

bool WriteTraceFile(const std::string& fileName, const std::string& text) {
    TraceFile file(fileName);
    file.Write(text);
    return file.Close();
}

TraceFile::TraceFile(const std::string& fileName)
    : m_out(data_folder::File(fileName), std::ios::binary | std::ios::trunc) {}

// Line by line: a character at a time took longer than the disk.
void TraceFile::Write(std::string_view text) {
    if (!m_out) return;
    m_crlf.clear();
    // Room for one added carriage return per 16 characters: 1600 characters reserve 1700, and more
    // line feeds than 100 only make the buffer grow.
    m_crlf.reserve(text.size() + text.size() / 16);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            m_crlf.append(text);
            break;
        }
        m_crlf.append(text.substr(0, end)).append("\r\n");
        text.remove_prefix(end + 1);
    }
    m_out.write(m_crlf.data(), static_cast<std::streamsize>(m_crlf.size()));
}

bool TraceFile::Close() {
    if (!m_out.is_open()) return false;
    m_out.close();
    // A failed write leaves its mark on the stream, so this result covers the earlier pieces as
    // well as the last flush.
    return static_cast<bool>(m_out);
}

void WriteTraceFileOrReport(const std::string& fileName, const std::string& text) {
    WriteTraceFileOrReport(fileName, [&](TraceFile& file) { file.Write(text); });
}

void WriteTraceFileOrReport(const std::string& fileName, const std::function<void(TraceFile&)>& write) {
    // Cleared so that an old error number isn't reported; it is read right after Close, before
    // building the message can change it.
    errno = 0;
    TraceFile file(fileName);
    write(file);
    if (file.Close()) return;
    const unsigned error = static_cast<unsigned>(errno);
    ShowMessage("Can't open file " + QuotedPath(data_folder::File(fileName).string()) + " , error : " +
                std::to_string(error));
}
