#pragma once
// The files a save makes beside the file it writes, and what is left of them
// when the process died before removing them.
//
// Temporary files take names nobody can foresee, and stay locked while the
// save that made them runs: a temporary of this user's whose lock can be
// taken belongs to no running save and is removed. Other users' temporaries
// are left to their own saves. A save of a file that does not exist yet
// locks its name through an empty file named after it, removed when the
// save ends, and cleared away like a temporary when its save died.
//
// A file rewritten in place first has its old content copied beside it,
// under a name the user recognises, and marked (an extended attribute)
// before it takes that name; the copy stays locked while its save runs.
// Before the file is touched the mark is set to the length and a check
// number of the new content. A copy whose save is gone is removed when the
// file holds that old content again, or holds the whole new content;
// otherwise the user is told where the old content is. While such a copy is
// there, later saves of the file make no other copy (the file may be
// damaged) but mark it with what they write; once one of them completes,
// the file is whole and the copy loses its mark: it is the user's from then
// on, like any file without the mark, and no check counts it again. Where
// the file system keeps no attributes, the name alone tells a copy, and only
// a file that holds the copy's own content again is known to be whole.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/core/UniqueFd.h"

// Opens `name` in `folder` (not through a link) to be locked: for reading,
// or for writing when the user may not read it.
UniqueFd OpenForLock(int folder, const std::string& name);

// Takes the lock of `fd`, waiting until `deadline` for whoever holds it;
// false when it is still held then. True at once where the file system
// keeps no locks.
bool LockBefore(int fd, std::chrono::steady_clock::time_point deadline);

// A new file in `folder` (a held folder) under a name of its own, with
// `mode`, locked while open; `name` receives its name. Invalid when it
// cannot be made.
UniqueFd CreateTemporary(int folder, mode_t mode, std::string& name);

// Names for the copy of the old content of the file `name`: the first
// attempt "<name>.old-content", the others (when that is taken)
// "<name>.old-content-" and 8 random letters. A name too long for that
// keeps its start and a check number of the whole name. False when no
// random letters can be had.
bool OldContentName(const std::string& name, int attempt, std::string& copyName);

// The length and a check number of a file's content. The check number finds
// changes, not forgeries: whoever may write the file may make it match.
struct ContentMark {
    uint64_t length = 0;
    uint64_t sum = 0;
    bool operator==(const ContentMark&) const = default;
};

// Takes a content's mark piece by piece, as it is written.
class ContentCheck {
public:
    void Add(const void* data, size_t size);
    ContentMark Mark() const;

private:
    void AddWord(uint64_t word);

    uint64_t m_length = 0;
    uint64_t m_state = 0x243F6A8885A308D3ULL;
    uint8_t m_tail[8] = {};
};

// Marks the copy `fd` with the content its file is about to be given and
// flushes the mark; false where the file system keeps no such mark or the
// user may not set it (the check then cannot tell the file whole).
bool MarkNewContent(int fd, const ContentMark& content);

// The copy `fd` served a save that completed: its mark goes, and with it
// every claim on it of the program's. It is the user's from then on.
void GiveCopyToUser(int fd);

// The copies of the old content of the file `name` in `folder` that an
// interrupted save left there and that count (see CheckLeftovers). The
// save that finds them holds each one locked while it runs, so that no
// check takes it for abandoned (waiting until `deadline` for a check that
// reads it); one it cannot open or lock is passed over.
struct OldContentCopy {
    std::string name;
    UniqueFd fd;
};
std::vector<OldContentCopy> HoldOldContentCopies(int folder, const std::string& name,
                                                 std::chrono::steady_clock::time_point deadline);

// Locks the name `name` in `folder` (a held folder) for a save of a file
// that does not exist there yet, waiting until `deadline` for another save
// of that name to end; false when it has not ended then. True otherwise,
// with `lock` holding the lock and `lockName` its file's name (which the
// save removes, while it still holds it, once it ends), or `lock` invalid
// when no lock could be made or the one there may be another user's
// (IsPlanted): the save then goes on without.
bool LockName(int folder, const std::string& name, std::chrono::steady_clock::time_point deadline, UniqueFd& lock,
              std::string& lockName);

// Removes in `folder` (a held folder whose path is `folderPath`) this
// user's temporaries and name locks of saves that are gone, and the copies
// of old content that are no longer needed, and returns the text that tells
// the user where the old content of an interrupted save of the file `name`
// is kept, or of every file of the folder when `name` is empty; empty when
// there is none to tell. A copy counts only with its mark where the file
// system keeps attributes, and in a sticky folder that others may add to
// only when it is of this user, of the folder's owner or of the file's
// owner: anybody there could have put the others. A copy that this process
// has named before, as it is still, is not named again.
std::string CheckLeftovers(int folder, const std::filesystem::path& folderPath, const std::string& name);
