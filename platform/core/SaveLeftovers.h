#pragma once
// The files a save makes beside the file it writes, and what is left of them
// when the process died before removing them.
//
// Temporary files take names nobody can foresee, which carry a mark of the
// file they name (a check number of their random letters and its inode
// number) and of the file they are made for, and hold the save lock while
// the save that made them runs: a temporary that carries its mark, whose
// save lock nobody holds, belongs to no running save and is removed, by
// this user's next save in the folder when it is this user's, and by the
// next save of the file it was made for whoever made it (the super-user's
// save of another user's file gives it to that user). What readers hold on
// it does not keep it. A file that merely has such a name is the user's. The last build locked the name of a file through an empty file
// beside it (".vlm-lock-" and 13 letters made from the name); what its saves
// left of those is removed only when it is this user's own empty regular
// file with one name at exactly the name made for the file, and is never
// opened, followed or changed. The lock of a save is on the file itself
// (SaveLock.h).
//
// A file rewritten in place first has its content, as it is at that
// moment, copied beside it, under a name the user recognises, and marked
// before it takes that name. The mark is an extended attribute: it holds
// the length and a check number of what the copy holds, and, before the file
// is touched, of the new content. A copy whose save is gone is removed when
// the file holds that copy's content again, or holds the whole new content
// while the copy still holds what its mark says; otherwise the user is told
// where it is. Each copy also carries its generation: 0 when it was made
// while no copy of an interrupted save of the file was there (its content
// was whole as far as anybody knows), one more than theirs when it was made
// beside them. When a save of the file completes, of the copies of
// interrupted saves and a kept one the user has not been told of, the one
// of the lowest generation is kept and named (the kept one at an equal
// generation goes), marked as kept (the file is whole, and no check judges
// it by that copy again), and the others go: at most one copy of a file
// stays. A kept copy is named again only when its save ended before the
// user was told of it; a later completed save that keeps another removes
// it. Only a copy that still holds what its mark says is ever removed or
// renamed; one whose mark an earlier build wrote, which does not say what
// the copy holds, is named but never removed, unless the file holds its
// content again.
//
// Only this user's own files with one name count as copies (the
// super-user's own for the super-user): any other may have been put there
// by another user, and is neither judged nor read, named or removed.
//
// Where the file system keeps no attributes, a copy is known by its name
// alone, which the program makes and no file of the user's carries:
// "<name>.old-content-" and 16 letters, 8 random ones and 8 of a check
// number of those, of the copy's content and of its generation (or of its
// being kept). A file "<name>.old-content" without the mark is the user's
// there too. Only a file that holds its copy's own content again is known
// to be whole there, and a kept copy is named once in every run, since
// nothing can record that the user was told.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/core/UniqueFd.h"

// The extended attribute that marks a copy of old content.
constexpr char kCopyMarkAttribute[] = "user.velmora.new-content";

// A new file in `folder` (a held folder) for a save of the file `forFile`
// there, under a name of its own, with `mode`, locked while open (the save
// lock among its locks); `name` receives its name. Invalid when it cannot
// be made.
UniqueFd CreateTemporary(int folder, mode_t mode, const std::string& forFile, std::string& name);

// The names in `folder` (a held folder) of temporaries that are second names
// of the file of status `file`: a save that died as it gave its temporary
// the file's name, on a file system without a rename that keeps an existing
// name, left them.
std::vector<std::string> TemporaryNamesOf(int folder, const struct stat& file);

// Tests: saves make their files as on a file system without unnamed files
// (O_TMPFILE) and without a rename that keeps an existing name
// (RENAME_NOREPLACE), as FUSE, NFS and sshfs are.
void ActAsOnABasicFileSystem(bool bBasic);
bool ActsAsOnABasicFileSystem();
// Tests: called while a temporary file has the first name it is made with
// there, before it takes the name that carries its mark.
void SetFirstNameObserver(void (*observer)());

// Names for the copy of the old content of the file `name`, on a file
// system that keeps attributes: the first attempt "<name>.old-content", the
// others (when that is taken) "<name>.old-content-" and 8 random letters.
// A name too long for that keeps its start and a check number of the whole
// name. False when no random letters can be had.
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

// What a copy of old content is to the program.
constexpr int kLastGeneration = 63;
struct CopyMark {
    ContentMark newContent;  // what its file is about to be given (a copy not kept)
    int generation = 0;      // up to kLastGeneration
    bool bKept = false;      // kept by a save of its file that completed
    bool bTold = false;      // kept, and named to the user since
    ContentMark held;        // what the copy holds
    bool bHeldKnown = false;  // not in the marks of earlier builds
};

// Sets the mark of the copy `fd` and flushes it; false where the file
// system keeps no such mark (errno ENOTSUP) or the user may not set it.
bool MarkCopy(int fd, const CopyMark& mark);

// The name of a copy of the old content of the file `name` on a file system
// without attributes (see above), with `content` and `mark` (its generation,
// or its being kept); `random` gives its 8 random letters, or is filled
// with new ones when empty. False when no random letters can be had.
bool CheckedCopyName(const std::string& name, const ContentMark& content, const CopyMark& mark, std::string& random,
                     std::string& copyName);

// A copy of old content of a file, found beside it and held locked.
struct OldContentCopy {
    std::string name;
    UniqueFd fd;
    CopyMark mark;
    bool bChecked = false;   // known by its name (a file system without attributes)
    std::string random;      // the random letters of such a name
    bool bTold = false;      // named to the user by this process already, as it is now
};

// Whether the copy still holds what its mark says (read to its end when its
// length is as marked): only then may it be removed or renamed.
bool StillAsMarked(const OldContentCopy& copy);

// Removes in `folder` (a held folder) this user's temporaries of saves that
// are gone and any of the file `name` (another user's that this user may
// not open too, when the system lists no lock on it), the last build's name
// lock of the file `name` that a save of it left, and the copies of old
// content of that file that are no longer needed, and returns the others,
// held open (one it cannot open is passed over). `unremoved` receives the
// names of temporaries of the file that are abandoned but that the system
// does not let this user remove (another user's, in a sticky folder).
// Another user's copy of old content of the file, marked, that no save
// holds, is removed too when the file holds its content or the whole new
// one (or goes to `unremoved` where the system does not let this user); in
// a folder that only its owner may write (the super-user's, whose save
// died), one that is still needed, or that this user may not read, goes to
// `unremoved` too. Elsewhere anybody may have put it there: it is left,
// untold. A kept one stays, untold. The
// caller holds the save lock of the file, so no save of it runs meanwhile.
// A copy counts only with its mark where the file system keeps attributes,
// or with its checked name, and only when it is this user's own with one
// name.
std::vector<OldContentCopy> HoldCopies(int folder, const std::string& name, std::vector<std::string>& unremoved);

// The text that tells where the old content of the file `file` in
// `folder` (a held folder whose path is `folderPath`) is kept: in `copies`.
// bMayBeDamaged says that the file may be damaged (when it exists). Empty
// when there are no copies. The copies named are remembered as told, as
// they are now.
std::string TellCopies(int folder, const std::filesystem::path& folderPath, const std::string& file,
                       const std::vector<const OldContentCopy*>& copies, bool bMayBeDamaged);

// Whether the copy, when it is told of, says that its file may be damaged:
// one that is not kept, whose file's wholeness a mark can tell.
bool TellsOfDamage(const OldContentCopy& copy);

// Whether the copy is to be named to the user when it is found: one not
// kept, or kept and not yet named (always where nothing records that).
bool IsToBeTold(const OldContentCopy& copy);

// Records in the mark of a kept copy that the user has been told of it.
void MarkTold(int fd);

// Removes in `folder` (a held folder whose path is `folderPath`) this
// user's temporaries of saves that are gone (and any of the file `name`),
// the last build's name locks
// that its saves of the folder's files (or of `name`) left, and the copies
// of old content that are no longer needed, and returns the text that tells
// the user where the old content of an interrupted save of the file `name`
// is kept, or of every file of the folder when `name` is empty; empty when
// there is none to tell. Copies of a file that a running save holds are
// passed over, and kept ones that the user has been told of; one that this
// process has named before, as it is still, is not named again. `told` receives the
// kept copies named, to be marked told (MarkTold) once the user has read
// the text.
std::string CheckLeftovers(int folder, const std::filesystem::path& folderPath, const std::string& name,
                           std::vector<UniqueFd>& told);
