#pragma once
// Where a file that is about to be written lives: the folder that holds it,
// held open, and its name in that folder. Every later step names the file
// relative to the held folder, so a folder or link that someone swaps
// meanwhile cannot send the bytes elsewhere.

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "platform/core/UniqueFd.h"

struct FileLocation {
    UniqueFd folder;  // opened for path look-ups only
    std::string name;
    std::filesystem::path path;  // the folder where it really is, and the name: for messages
    std::string refusal;         // the message for the user when a link was refused
};

// Walks the path of `file` one name at a time from held folders. Symbolic
// links on the way are followed, and a link in the last place too when
// followLast (a user's file is written where its links lead); otherwise a
// link there is what gets replaced. Two kinds of link are refused with a
// message: links that loop, and a link that another user may have put in a
// folder that others may write, sticky or not (IsForeignLink), as /tmp or a
// group's shared folder. The system refuses such a link too when it
// protects links and the folder is everybody's and sticky; here it is
// refused whatever that setting, and in a group's folder and a folder
// without the sticky bit too. False with the message in `where.refusal` then, or with errno
// set and no message when the path cannot be walked (a missing folder, a
// name that is a folder).
bool LocateFile(const std::filesystem::path& file, bool followLast, FileLocation& where);

// Opens the folder itself, for path look-ups only; false as LocateFile.
bool LocateFolder(const std::filesystem::path& folder, FileLocation& where);

// Whether a folder (by its status) keeps each user's entries to their owner
// (sticky) and lets users other than its owner add entries (its group or
// everybody may write it): there a name may stand for a file that another
// member put there, or a name that another member gave a file elsewhere.
bool OthersMayAddTo(const struct stat& folder);

// Whether users other than the folder's owner may write the folder (by its
// status), sticky or not: its group or everybody may. There any member may
// put a link at a name, or give a file elsewhere a second name.
bool OthersMayWrite(const struct stat& folder);

// Whether the symbolic link `link` (by its status) of `folder` may have been
// put there by another user for this one to follow: others may write the
// folder, and the link belongs neither to this user, nor to the folder's
// owner, nor to the super-user, or it has more than one name (a hard link
// of a link is its maker's, whoever owns the link; the system lets members
// make them where it does not protect hard links). Following it could turn
// a save against any file the saving user may write.
bool IsForeignLink(const struct stat& folder, const struct stat& link);

// Whether the entry `entry` (by its status; a file, a link or a save's own
// file beside it) of `folder` may have been put there by another user for
// this one to follow or fill: the folder keeps each user's entries to their
// owner (sticky) and lets others than its owner add entries (its group or
// everybody may write it), and the entry belongs neither to this user nor to
// the folder's owner.
bool IsPlanted(const struct stat& folder, const struct stat& entry);

// Whether `name` in `folder` is the very file that `fd` has open.
bool NamesFile(int folder, const std::string& name, int fd);

// The status of the file `fd`, or of `name` in `folder` (not through a
// link), as the file system has it now: one that keeps the attributes of
// its files for a while (FUSE, network file systems) is asked again, so a
// link count or an identity that a decision rests on is not one from
// before another program added or removed a name. False, errno set, when
// there is none.
bool FreshStatus(int fd, struct stat& info);
bool FreshStatus(int folder, const std::string& name, struct stat& info);
bool SameFile(const struct stat& a, const struct stat& b);
