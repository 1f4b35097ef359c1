#pragma once
// Writes a new version of a file so that neither a failed write (full disk,
// file size limit, read-only folder), nor another user, nor another save of
// the same file, nor the death of the process at any moment leaves the
// file's content lost or mixed.
//
// The new bytes go to a temporary file in the target's folder under a short
// name nobody can foresee, so a target whose name is as long as the system
// allows can be written and no other user can take the name first.
// Normally the temporary file is renamed into place once every byte has
// reached the disk: until then the file holds its old content, from then on
// the new.
//
// A file that a new file cannot stand in for (its owner, group,
// permission bits, access list or other extended attributes cannot be given
// to a new file, or it has other hard links) is rewritten in place instead,
// unless others may write its folder.
// Its content as it is at that moment is first copied, complete on the
// disk, beside it under the name "<name>.old-content" (or another free
// name), readable by whoever may read the file and by nobody else; the new
// bytes then go over the file, and the copy is removed once they are
// complete on the disk. Should the rewrite fail, that content is written
// back; if even that fails, the copy stays and a message says where it is.
// Should the process die meanwhile, the copy stays, and the next save of
// the file (or, for the data folder, the next start) says where it is, or
// removes it when the file holds that content or the whole new one. Copies
// that interrupted saves left stay while a save runs; once a save of the
// file completes, one of them is kept, the one made while the file was
// whole as far as anybody knows, and named, and the others go: at most one
// copy of a file stays beside it (see SaveLeftovers.h).
//
// The file is locked for the whole save, by a lock on the file itself that
// only a process that may write it can take (SaveLock.h); the file a save
// puts in its place by rename is locked as it takes the name. A second save
// of it, from this process or another, waits a moment for the first to end,
// and then fails without changing anything, saying what holds it; one that
// waited on a file that was replaced meanwhile takes the lock of the new
// one. A new file takes no lock: its rename fails where another save made
// it meanwhile. Nothing is made beside the file but the temporary and the
// copy of old content. Each save also removes the temporaries that this
// user's saves, and any save of the file, left when their process died, and
// the name locks of the last build that its saves of the file left. Only
// regular files are replaced; in a folder that others may write, sticky or
// not, the file is never rewritten in place (another member may give its
// name to a file elsewhere at any moment): a new file takes its place,
// with its owner where the user may give it; another user's link, and a
// link with a second name, are not followed, and a file with other hard
// links is refused; in a sticky folder that others may add to, only this
// user's file is replaced (the folder owner's too by the super-user), as
// the system's rule for such folders has it.
// Every save tells the user at most once: why it failed, always with its
// reason, and where the old content of an interrupted save of the file is
// kept, in one message that names the file the user saves (a refused save
// ends at once, judging nothing beside the file). Every descriptor a save
// opens is closed on exec, so no program started meanwhile holds a file or
// its lock.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/core/SaveLeftovers.h"
#include "platform/core/UniqueFd.h"

class ReplacingFile {
public:
    // ownerOnly for plain data that others must not read, always the
    // user's alone. asTarget for every other file, the user's own and the
    // data files alike: a symbolic link is followed to the file it names,
    // which is the one replaced, and links that loop or that another user
    // placed in a shared folder are refused with a message; a file the user
    // may not write is refused; the file keeps its owner, group, permission
    // bits, access list, extended attributes and hard links; a new one gets
    // the permissions of the user's file creation mask.
    enum class Access { ownerOnly, asTarget };

    // The steps of a save, in their order, at which the process may die.
    // A replacement by rename goes through temporaryCreated,
    // newContentFlushed and replaced; a rewrite in place through
    // temporaryCreated, oldContentCopied, oldContentKept, newContentFlushed,
    // partlyRewritten and rewritten. A save that completes where copies of
    // interrupted saves are then goes through copyKept.
    enum class Step {
        temporaryUnmarked,  // where the file system makes no file without a name: the temporary file
                            // exists under its first name, before it takes the name that carries its mark
        temporaryCreated,   // the temporary file exists, empty
        oldContentCopied,   // the old content is complete in a second temporary file
        oldContentKept,     // that copy has its findable name beside the file
        newContentFlushed,  // every new byte is on the disk in the temporary file
        linkedTwice,        // where the file system has no rename that keeps an existing name, a new file
                            // or the copy of old content has its name and its temporary's name both
        replaced,           // the temporary file has the file's name
        partlyRewritten,    // the first new bytes are over the old ones
        rewritten,          // the file holds the new content; the copy is still there
        copyKept,           // the copy of an interrupted save that stays is marked kept (the others are still
                            // there) or, where the file system keeps no marks, renamed as kept (they are gone)
    };
    // Called at each step of every save (tests stop the process there).
    using StepObserver = void (*)(Step);
    static void SetStepObserver(StepObserver observer);

    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // Locks the file and creates the temporary file (and, for a rewrite in
    // place, the copy of the old content). False, after a message that says
    // why, when it cannot or when the target is refused. `savedFile`, when
    // given, is the file that the user saves through `target`, a file of
    // the program's in the data folder (the plain bytes of an enciphered
    // file): the messages name it, and tell what concerns the folder of
    // `target` as the data folder's.
    bool Open(const std::filesystem::path& target, Access access, const std::filesystem::path& savedFile = {});
    // False once any write has failed; the first failure is told.
    bool Write(const void* data, size_t size);
    // Flushes the new bytes and puts them in place; a failure is told.
    bool Commit();

private:
    // Where a failure happened, for its reason.
    enum class Stage { finding, opening, folder, readingOld, keepingOld, writing };
    // Why a file is not replaced.
    enum class Refusal {
        notRegular,
        planted,
        linkedInSharedFolder,
        accessNotKept,
        beingSaved,
        madeMeanwhile,
        lockedByReader,
        leased
    };

    bool HoldFile(Access access, struct stat& existing, bool& bExists, std::chrono::steady_clock::time_point deadline);
    bool IsRefused(const struct stat& shared, const struct stat& existing);
    bool DropTemporaryNames(struct stat& existing);
    bool IsSaved(const struct stat& existing) const;
    bool MarkSaver() const;
    bool KeepOldContent(const struct stat& existing);
    bool PublishOldContent(const std::string& temporary, const ContentMark& content);
    void MarkCopies();
    bool CommitInPlace();
    bool FailToReplace(int error);
    bool Completed();
    std::string SettleCopies();
    void RemoveCopiesBut(const OldContentCopy* kept);
    // Whether a copy of the old content is to be marked with the new one:
    // this save's own, or one that an interrupted save left.
    bool MarksCopies() const;
    void HoldCopiesOnce();
    std::string CopiesToTell(bool bFileWhole, OldContentCopy* first = nullptr);
    std::string UnremovedToTell();
    void HoldToMarkTold(const OldContentCopy& copy);
    std::string Reason(Stage stage, int error) const;
    std::string RefusalMessage(Refusal refusal) const;
    const std::filesystem::path& ShownFile() const { return m_savedFile.empty() ? m_target : m_savedFile; }
    bool Fail(Stage stage, int error);
    bool Fail(Refusal refusal) { return Fail(RefusalMessage(refusal), false); }
    bool Fail(const std::string& message, bool bTellCopies = true);
    void EndTelling(const std::string& message);
    void Discard();

    UniqueFd m_folder;
    std::string m_name;
    std::filesystem::path m_target;     // for messages
    std::filesystem::path m_savedFile;  // the file saved through this one, when it is a step of that save
    UniqueFd m_fd;                      // the temporary file with the new bytes, holding the save lock
    std::string m_temporary;
    UniqueFd m_targetFd;  // the file itself, holding the save lock; written when it is rewritten in place
    bool m_bInPlace = false;
    bool m_bNewFile = false;
    bool m_bSharedFolder = false;  // others may write the folder: the file is never written in place
    bool m_bLocked = false;      // it is locked (or new, or no lock could be had), so its copies may be judged
    bool m_bCopiesHeld = false;  // they have been
    bool m_bWhole = false;       // the file holds the whole new content
    std::string m_holder;        // what keeps the lock from this save, when it could not be had
    UniqueFd m_oldFd;          // this save's copy of the file's content
    std::string m_oldContent;  // the copy's name
    CopyMark m_oldMark;
    bool m_bOldMarked = false;  // the copy has its mark (else a checked name)
    std::vector<OldContentCopy> m_earlierCopies;  // those interrupted saves left, held while this one runs
    std::vector<UniqueFd> m_toMarkTold;           // kept copies to be marked told once the user has read of them
    std::vector<std::string> m_unremoved;         // other users' abandoned temporaries of the file, not removable
    ContentCheck m_check;
    bool m_bFailed = false;
};

// "The file cannot be written:", the file, and the reason; without one,
// that its content could not be prepared (the caller's own steps failed).
std::string CannotWriteMessage(const std::filesystem::path& file, const std::string& reason = {});

// Tells that `file` is not written, for `reason`, as a failed save of it
// tells (SaveTellingFailure then adds nothing); false.
bool RefuseToWrite(const std::filesystem::path& file, const std::string& reason);

// Runs `save`: a save of `file` through ReplacingFile, with steps of the
// caller's own (encoding, checks). A failure of the saver has been told
// with its reason; any other is told as CannotWriteMessage(file) with the
// reason that its content could not be prepared. So each failed save shows
// one message. The result is save's.
bool SaveTellingFailure(const std::filesystem::path& file, const std::function<bool()>& save);

// Start-up settings of the program for its saves. A write past the file
// size limit then fails and is reported like a full disk, instead of ending
// the program with every unsaved document.
void IgnoreFileSizeLimitSignal();

// At start-up, for the data folder: removes the temporaries of saves that
// are gone and says where the old content of an interrupted save is kept.
void CheckInterruptedSaves(const std::filesystem::path& folder);
