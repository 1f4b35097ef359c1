/*
 * Writes, reads back and finally deletes one plain file at a given path.
 */
#include "TemporaryFile.h"

#include <system_error>

#include "DataFile.h"
#include "platform/core/DataFolder.h"

TemporaryFile::~TemporaryFile() {
    // Taking the error code keeps the destructor from throwing, also when the file was never
    // written.
    std::error_code ec;
    std::filesystem::remove(m_path, ec);
}

bool TemporaryFile::Write(const std::vector<uint8_t>& bytes, const std::filesystem::path& savedFile) const {
    return WriteFileBytes(m_path, bytes, ReplacingFile::Access::ownerOnly, savedFile);
}

bool TemporaryFile::Read(std::vector<uint8_t>& bytes) const { return ReadFileBytes(m_path, bytes); }
