#pragma once
// Who may read and write a file, carried over to another file: the owner,
// the group, the permission bits and the extended attributes, the access
// list among them (which the system keeps as the attribute
// "system.posix_acl_access").

#include <sys/stat.h>

// Gives the new file `to` all that the file `from` (whose status is `old`)
// is besides its bytes, so that it can take its place: owner, group,
// extended attributes (and none that `from` lacks, such as an access list
// the folder hands to new files; never the mark of a copy of old content)
// and permission bits. False when the system refuses any of them, and then
// `to` must not take the place of `from`.
bool TakeOnAccess(int to, int from, const struct stat& old);

// As TakeOnAccess, where the file's owner or group cannot be given to `to`
// (another user's file): `to` then stays this user's, with the rights the
// owner had on `from`, and an access list gives the file's owner, group and
// listed users what they have on `from` (where the file system keeps none,
// the permission bits alone, set-id bits never). False when not even that
// can be set, or an attribute of `from` cannot be given.
bool TakeOnWhatMayBeGiven(int to, int from, const struct stat& old);

// Lets those who may read `from` read `to`, and nobody else, while `to`
// stays this user's (a copy counts only as its maker's own): `to` takes the
// group, access list and permission bits of `from` (without set-id bits)
// when the system allows. Where the file's owner is another user, `to` gets
// an access list that gives the file's owner, group and listed users what
// they have on `from`; where the file system keeps no access lists, the
// permission bits alone keep it no wider than `from`. False when not even
// that can be set.
bool GiveReadersOf(int to, int from, const struct stat& old);
