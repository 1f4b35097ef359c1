#pragma once
// The data folder holds the settings files, the libraries, the temporary plain
// archives and the trace files. It is the folder of the executable when that
// folder is writable, otherwise the per-user data folder
// ($XDG_DATA_HOME/velmora, or ~/.local/share/velmora). Tests point it at a
// temporary folder.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ReplacingFile.h"

namespace data_folder {

std::filesystem::path Path();
void SetPath(const std::filesystem::path& folder);
std::filesystem::path File(const std::string& fileName);
// The folder of the running executable; empty when the system does not tell it.
std::filesystem::path ExecutableFolder();

}  // namespace data_folder

// Whole-file helpers. ReadFileBytes returns false when the file cannot be
// opened or read, or does not fit in memory. WriteFileBytes replaces the file
// as ReplacingFile does, so a failed write leaves the old content readable;
// the user has been told why it failed, of `savedFile` when the file is a
// step of saving that one (see ReplacingFile::Open).
bool ReadFileBytes(const std::filesystem::path& file, std::vector<uint8_t>& bytes);
bool WriteFileBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes,
                    ReplacingFile::Access access = ReplacingFile::Access::asTarget,
                    const std::filesystem::path& savedFile = {});

// Trace files are text files rewritten at every write; each line feed of the
// text is written as a carriage return and a line feed. Returns false when
// the file cannot be written.
bool WriteTraceFile(const std::string& fileName, const std::string& text);

// A trace file written piece by piece, as WriteTraceFile writes its text: a
// text of tens of megabytes need not be held whole.
class TraceFile {
public:
    // Creates the file anew in the data folder.
    explicit TraceFile(const std::string& fileName);
    bool IsOpen() const { return m_out.is_open(); }
    void Write(std::string_view text);
    // False when the file could not be created or written.
    bool Close();

private:
    std::ofstream m_out;
    std::string m_crlf;
};

// As WriteTraceFile; a file that cannot be written is reported with
// "Can't open file <path> , error : <error number>".
void WriteTraceFileOrReport(const std::string& fileName, const std::string& text);
// The same, the text given piece by piece: `write` writes each piece to the
// file it is given, so that a long text is never held whole.
void WriteTraceFileOrReport(const std::string& fileName, const std::function<void(TraceFile&)>& write);
