#pragma once
// Writes a new version of a file beside it and renames it into place only
// once every byte has reached the disk, so a failed write (full disk,
// read-only folder) leaves the old file, or no file, behind. The temporary
// file is removed on every path that does not commit it.

#include <cstddef>
#include <filesystem>

class ReplacingFile {
public:
    // ownerOnly for plain data that others must not read; shared gives the
    // permissions of the user's file creation mask. asTarget is for the
    // user's own files: a symbolic link is followed to the file it names,
    // which is the one replaced; a file the user may not write is refused;
    // the new file keeps the old one's permission bits (shared ones when
    // there was none).
    enum class Access { ownerOnly, shared, asTarget };

    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // Creates a new temporary file in the target's folder; false when it
    // cannot, or when asTarget refuses the target.
    bool Open(const std::filesystem::path& target, Access access);
    // False once any write has failed.
    bool Write(const void* data, size_t size);
    // Flushes, closes and renames the temporary file over the target.
    bool Commit();

private:
    void Discard();

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    int m_fd = -1;
    bool m_bFailed = false;
};
