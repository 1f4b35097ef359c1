#pragma once
// The lock that lets one save of a file run at a time. It is taken on the
// file itself: a write lock of the whole file, owned by the open file
// description (fcntl F_OFD_SETLK), on the file opened for writing. So only
// a process that may write the file can take it, nothing is made beside the
// file for it, and it goes with the last descriptor of the save, however
// the process ends. A save also holds it on its temporary file from the
// moment it is made, so the file a save puts in place by rename is locked as
// it takes the name; the next save, which waited on the file it replaced,
// finds another file at the name once it has the lock and takes the lock of
// that one in turn.
//
// The lock covers every byte a file may have but the last, where the
// process that saves holds a POSIX lock of its own (MarkSaver): the system
// lists that one with its process, so that a save kept waiting can tell
// which process holds it, also where that is another user's.
//
// It is not a lock on the name, nor on the folder: a program that writes
// the file without taking it is not held back, and a new file takes no lock
// (its rename fails when another made the name meanwhile). Readers' flock
// locks are another kind and never hold a save back; a process that holds a
// POSIX or open-file read lock on the file is waited for as a save is.

#include <chrono>
#include <string>

#include <sys/types.h>

// What came of waiting for the lock.
enum class SaveLock {
    taken,
    heldBySave,   // another save held the save lock until the deadline
    heldByWrite,  // another program held a write lock of another kind until the deadline
    heldByRead,   // another process held a read lock until the deadline
    noLocks,     // the file system keeps no such locks: nothing to wait for
};

// Takes the save lock on `fd` (open for writing), waiting until `deadline`
// for whoever holds it.
SaveLock LockForSave(int fd, std::chrono::steady_clock::time_point deadline);

// Marks the save lock on `fd` with this process, so that a save kept from
// the file can name it (HolderOf). The mark is a POSIX lock, which the
// process loses when it closes any descriptor of the file: it is set again
// after each such close.
void MarkSaver(int fd);

// Whether a process holds a write lock on the file `fd` (open in any mode):
// a save of it runs.
bool IsLockedForSave(int fd);

// Whether the locks of the file `fd` (open in any mode) can be told; then
// bHeld receives whether a process holds a write lock over the bytes of the
// save lock, which no process that may only read the file can take.
bool TellSaveLock(int fd, bool& bHeld);

// Whether the system lists a lock of any kind held on a
// file of inode number `ino` (on any device: a lock of another file of that
// number counts too); true where the locks cannot be read, or not as one
// state of them (they changed at every reading). For a file this
// process may not open, whose locks it cannot ask for otherwise.
bool IsLockListed(ino_t ino);

// What keeps a save from a file.
enum class Holding { save, writeLock, readLock, lease };

// The line that tells which process keeps a save from the file `fd`:
// "Process 1234 (name) holds it.", its name with control characters
// escaped; empty when that cannot be told (another user's process whose
// save has not marked its lock, or where /proc tells nothing). A process is
// named as a save only when it holds the save lock.
std::string HolderOf(int fd, Holding holding);

// The same for the file `ino` on the device `dev`.
std::string HolderOf(dev_t dev, ino_t ino, Holding holding);
