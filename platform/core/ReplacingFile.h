#pragma once
// Writes a new version of a file so that neither a failed write (full disk,
// file size limit, read-only folder), nor another user, nor the death of the
// process at any moment leaves the file's content lost.
//
// The new bytes go to a temporary file in the target's folder under a short
// name nobody can foresee, so a target whose name is as long as the system
// allows can be written and no other user can take the name first.
// Normally the temporary file is renamed into place once every byte has
// reached the disk: until then the file holds its old content, from then on
// the new.
//
// A user's file that a new file cannot stand in for (its owner, group,
// permission bits, access list or other extended attributes cannot be given
// to a new file, or it has other hard links) is rewritten in place instead.
// Its old content is first copied, complete on the disk, beside it under
// the name "<name>.old-content", readable by whoever may read the file and
// by nobody else; the new bytes then go over the file, and the copy is
// removed once they are complete on the disk. Should the rewrite fail, the
// old content is written back; if even that fails, the copy stays and a
// message says where it is. Should the process die meanwhile, the copy
// stays, and the next save of the file (or, for the data folder, the next
// start) says where it is, or removes it when the file holds that content.
//
// Each save also removes the temporaries that saves of processes now gone
// left in the folder. Only regular files are replaced.

#include <cstddef>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "platform/core/UniqueFd.h"

class ReplacingFile {
public:
    // ownerOnly for plain data that others must not read; shared gives the
    // permissions of the user's file creation mask. asTarget is for the
    // user's own files: a symbolic link is followed to the file it names,
    // which is the one replaced, and links that loop or that another user
    // placed in a shared folder are refused with a message; a file the user
    // may not write is refused; the file keeps its owner, group, permission
    // bits, access list, extended attributes and hard links (shared
    // permissions when there was none).
    enum class Access { ownerOnly, shared, asTarget };

    // The steps of a save, in their order, at which the process may die.
    // A replacement by rename goes through temporaryCreated,
    // newContentFlushed and replaced; a rewrite in place through
    // temporaryCreated, oldContentCopied, oldContentKept, newContentFlushed,
    // partlyRewritten and rewritten.
    enum class Step {
        temporaryCreated,   // the temporary file exists, empty
        oldContentCopied,   // the old content is complete in a second temporary file
        oldContentKept,     // that copy has its findable name beside the file
        newContentFlushed,  // every new byte is on the disk in the temporary file
        replaced,           // the temporary file has the file's name
        partlyRewritten,    // the first new bytes are over the old ones
        rewritten,          // the file holds the new content; the copy is still there
    };
    // Called at each step of every save (tests stop the process there).
    using StepObserver = void (*)(Step);
    static void SetStepObserver(StepObserver observer);

    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // Creates the temporary file (and, for a rewrite in place, the copy of
    // the old content); false when it cannot, or when the target is refused
    // (a target that exists and is no regular file is refused with a message).
    bool Open(const std::filesystem::path& target, Access access);
    // False once any write has failed.
    bool Write(const void* data, size_t size);
    // Flushes the new bytes and puts them in place.
    bool Commit();

private:
    bool KeepOldContent(const struct stat& existing);
    bool PublishOldContent(const std::string& temporary);
    bool CommitInPlace();
    void Discard();

    UniqueFd m_folder;
    std::string m_name;
    std::filesystem::path m_target;  // for messages
    UniqueFd m_fd;                   // the temporary file with the new bytes
    std::string m_temporary;
    UniqueFd m_targetFd;             // the file itself, open for writing, when it is rewritten in place
    UniqueFd m_oldFd;                // the copy of its old content
    std::string m_oldContent;        // the copy's name
    bool m_bFailed = false;
};

// Start-up settings of the program for its saves. A write past the file
// size limit then fails and is reported like a full disk, instead of ending
// the program with every unsaved document.
void IgnoreFileSizeLimitSignal();

// At start-up, for the data folder: removes the temporaries of saves that
// are gone and says where the old content of an interrupted save is kept.
void CheckInterruptedSaves(const std::filesystem::path& folder);
