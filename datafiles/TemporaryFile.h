#pragma once
// A plain file that exists only for one operation, such as the deciphered
// side of an enciphered file. What is written into it is readable by its
// owner only, and the file is removed when the object goes, on every path.

#include <cstdint>
#include <filesystem>
#include <vector>

class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : m_path(std::move(path)) {}
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Writes the plain bytes that go on to the user's file `savedFile`.
    // False, after a message that says why, naming `savedFile`, when the
    // file cannot be written; the old file, if any, stays.
    bool Write(const std::vector<uint8_t>& bytes, const std::filesystem::path& savedFile) const;
    bool Read(std::vector<uint8_t>& bytes) const;

private:
    std::filesystem::path m_path;
};
