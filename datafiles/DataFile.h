#pragma once
// Helpers shared by the application's data files in the data folder: whole
// files written in one step, damaged files kept aside, and the list archives
// (a 32-bit count, then that many record objects) of the libraries.

#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/DataFolder.h"
#include "platform/core/OwnedList.h"

namespace data_file {

// False also when the folder cannot be searched.
bool Exists(const std::filesystem::path& file);

// Renames a damaged file to its name with ".bad" appended (replacing an older
// one), so that what it held is not lost when defaults take its place. When
// that fails the failure is reported and the file stays where it is: the
// caller must not write over it.
bool SetAside(const std::filesystem::path& file);

// Whether `accepted`, the answer of the value rules (records/ValueRules.h)
// for what is to be written to `file`; when not, the user is told that the
// file is not written because a value is out of its range, as a failed save
// of it tells (SaveTellingFailure adds nothing).
bool InRange(bool accepted, const std::filesystem::path& file);

// The file's name and extension, without its folder.
std::string NameOf(const std::filesystem::path& file);

template <class T>
std::vector<uint8_t> ListBytes(const OwnedList<T>& list) {
    CArchive ar;
    list.Write(ar);
    return ar.TakeBuffer();
}

// Reads a list archive into `list`, which must be empty. Any failure of the
// archive (the count included), and records that do not fit in memory, fail
// the whole read; `list` then holds what was read so far and is to be thrown away.
template <class T>
bool ReadList(std::vector<uint8_t> bytes, OwnedList<T>& list) {
    CArchive ar(std::move(bytes));
    try {
        list.Read(ar);
    } catch (const CArchiveException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Whether every record of `list` keeps its numbers within their ranges
// (records/ValueRules.h): a file holding one that does not is damaged.
template <class T, class Rule>
bool AllAccepted(const OwnedList<T>& list, Rule accepted) {
    for (const auto& item : list)
        if (!accepted(*item)) return false;
    return true;
}

}  // namespace data_file
