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
    std::error_code ec;
    fs::create_directories(user, ec);
    return user;
}

}  // namespace

namespace data_folder {

fs::path Path() {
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
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    std::ofstream out(data_folder::File(fileName), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(crlf.data(), static_cast<std::streamsize>(crlf.size()));
    return static_cast<bool>(out);
}

void WriteTraceFileOrReport(const std::string& fileName, const std::string& text) {
    errno = 0;
    if (WriteTraceFile(fileName, text)) return;
    const unsigned error = static_cast<unsigned>(errno);
    ShowMessage("Can't open file " + QuotedPath(data_folder::File(fileName).string()) + " , error : " +
                std::to_string(error));
}
