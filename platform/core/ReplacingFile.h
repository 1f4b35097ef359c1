#pragma once
// Writes a new version of a file so that a failed write (full disk,
// read-only folder) never leaves the file's content lost. The new bytes go
// to a temporary file with a short name of its own in the target's folder,
// so a target whose name is as long as the system allows can be written.
//
// Normally the temporary file is renamed into place once every byte has
// reached the disk. A user's file that a new file cannot stand in for (its
// owner, group or permission bits cannot be given to a new file, or it has
// other hard links) is rewritten in place instead, and only once the new
// bytes are complete on the disk and a copy of its old content has been
// made beside it. Should the rewrite fail, the old content is written back;
// if even that fails, the copy stays and a message says where it is.
//
// Temporary files are removed on every other path.

#include <cstddef>
#include <filesystem>

class ReplacingFile {
public:
    // ownerOnly for plain data that others must not read; shared gives the
    // permissions of the user's file creation mask. asTarget is for the
    // user's own files: a symbolic link is followed to the file it names,
    // which is the one replaced, and links that loop are refused with a
    // message; a file the user may not write is refused; the file keeps its
    // owner, group, permission bits and hard links (shared permissions when
    // there was none).
    enum class Access { ownerOnly, shared, asTarget };

    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // Creates the temporary file (and, for a rewrite in place, the copy of
    // the old content); false when it cannot, or when asTarget refuses the
    // target.
    bool Open(const std::filesystem::path& target, Access access);
    // False once any write has failed.
    bool Write(const void* data, size_t size);
    // Flushes the new bytes and puts them in place.
    bool Commit();

private:
    bool KeepOldContent();
    bool CommitInPlace();
    void Discard();

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    std::filesystem::path m_oldContent;  // set only when the target is rewritten in place
    int m_fd = -1;
    bool m_bFailed = false;
};
