#pragma once
// The files a save makes beside the file it writes, and what is left of them
// when the process died before removing them.
//
// Temporary files take names nobody can foresee, and stay locked while the
// save that made them runs: a temporary whose lock can be taken belongs to
// no running save and is removed. A file rewritten in place first has its
// old content copied beside it, under a name the user recognises; the copy
// stays locked while its save runs. A copy whose save is gone is removed
// when the file holds the same content again; otherwise the user is told
// where the old content is.

#include <filesystem>
#include <string>

#include <sys/types.h>

#include "platform/core/UniqueFd.h"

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

// Removes in `folder` (a held folder whose path is `folderPath`) the
// temporaries of saves that are gone, and shows where the old content of an
// interrupted save of the file `name` is kept, or of every file of the
// folder when `name` is empty. In a folder that everybody may write and that
// keeps each user's entries to their owner (sticky), only copies of this
// user, of the folder's owner or of the file's owner count: anybody could
// have put the others there.
void CheckLeftovers(int folder, const std::filesystem::path& folderPath, const std::string& name);
