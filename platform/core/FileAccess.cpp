#include "FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/xattr.h>
#include <unistd.h>

#include "SaveLeftovers.h"

namespace {

constexpr const char* kAccessList = "system.posix_acl_access";

bool ListAttributes(int fd, std::vector<std::string>& names) {
    names.clear();
    std::vector<char> buffer;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) return errno == ENOTSUP;  // a file system without them
        buffer.resize(static_cast<size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE) continue;  // it grew meanwhile
        if (got < 0) return false;
        for (size_t start = 0; start < static_cast<size_t>(got);) {
            const std::string name(buffer.data() + start);
            start += name.size() + 1;
            names.push_back(name);
        }
        return true;
    }
}

// False when `fd` has no such attribute.
bool GetAttribute(int fd, const char* name, std::string& value) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name, value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return false;
        value.resize(static_cast<size_t>(got));
        return true;
    }
}

// Every attribute but the mark of a copy of old content: a file the user
// saves is never taken for such a copy, whatever file it was saved over.
bool CopyExtendedAttributes(int from, int to) {
    std::vector<std::string> kept, present;
    if (!ListAttributes(from, kept) || !ListAttributes(to, present)) return false;
    std::erase(kept, std::string(kCopyMarkAttribute));
    for (const std::string& name : present)
        if (std::find(kept.begin(), kept.end(), name) == kept.end() && ::fremovexattr(to, name.c_str()) != 0 &&
            errno != ENODATA)
            return false;
    for (const std::string& name : kept) {
        std::string value, existing;
        if (!GetAttribute(from, name.c_str(), value)) {
            if (errno == ENODATA) continue;  // removed meanwhile
            return false;
        }
        if (GetAttribute(to, name.c_str(), existing) && existing == value) continue;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    }
    return true;
}

// An access list as the system stores it: a version word, then entries of a
// tag, permissions (read 4, write 2, run 1) and a user or group id, all
// little-endian.
enum AccessTag : uint16_t { kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10, kOther = 0x20 };
constexpr uint32_t kAccessListVersion = 2;
constexpr uint32_t kNoId = 0xFFFFFFFF;
using AccessList = std::map<std::pair<uint16_t, uint32_t>, uint16_t>;  // sorted as the system wants them

uint32_t Little(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

void PutLittle(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i, value >>= 8) bytes += static_cast<char>(value & 0xFF);
}

// Whether `from` (-1 for none) has an access list, and then its entries.
bool ReadAccessList(int from, AccessList& list) {
    std::string bytes;
    if (from < 0 || !GetAttribute(from, kAccessList, bytes) || bytes.size() < 4 || (bytes.size() - 4) % 8 != 0 ||
        Little(bytes, 0, 4) != kAccessListVersion)
        return false;
    for (size_t at = 4; at < bytes.size(); at += 8)
        list[{static_cast<uint16_t>(Little(bytes, at, 2)), Little(bytes, at + 4, 4)}] =
            static_cast<uint16_t>(Little(bytes, at + 2, 2));
    return true;
}

// The access list of `from`; one made of its permission bits when it has none.
AccessList AccessListOf(int from, const struct stat& old) {
    AccessList list;
    if (ReadAccessList(from, list)) return list;
    list[{kUserObj, kNoId}] = (old.st_mode >> 6) & 7;
    list[{kGroupObj, kNoId}] = (old.st_mode >> 3) & 7;
    list[{kOther, kNoId}] = old.st_mode & 7;
    return list;
}

// The access list of a file `to` that stays this user's (`self`) while it
// lets others do on it what they may do on `old`, as far as `rights` (read 4,
// write 2, run 1) go: the file's owner, when another user, becomes a listed
// user with the owner's permissions; the group, listed users and groups keep
// what they have on the file (within its mask); the saving user has
// `selfRights`. Without the file's group, the copy's own group gets nothing.
AccessList ListFor(const AccessList& file, const struct stat& old, uid_t self, bool bGroup, uint16_t rights,
                   uint16_t selfRights) {
    auto perm = [&](AccessTag tag) {
        const auto found = file.find({tag, kNoId});
        return found == file.end() ? uint16_t(0) : found->second;
    };
    const auto maskFound = file.find({kMask, kNoId});
    const uint16_t mask = (maskFound == file.end() ? 7 : maskFound->second) & rights;
    AccessList list;
    auto add = [&](AccessTag tag, uint32_t id, uint16_t permissions) { list[{tag, id}] |= permissions; };
    add(kUserObj, kNoId, selfRights);
    if (old.st_uid != self) add(kUser, old.st_uid, perm(kUserObj) & rights);
    add(kGroupObj, kNoId, bGroup ? perm(kGroupObj) & mask : 0);
    if (!bGroup) add(kGroup, old.st_gid, perm(kGroupObj) & mask);
    for (const auto& [key, permissions] : file)
        if ((key.first == kUser && key.second != self) || key.first == kGroup)
            add(static_cast<AccessTag>(key.first), key.second, permissions & mask);
    uint16_t reach = 0;
    for (const auto& [key, permissions] : list)
        if (key.first == kUser || key.first == kGroupObj || key.first == kGroup) reach |= permissions;
    add(kMask, kNoId, reach);
    add(kOther, kNoId, perm(kOther) & rights);
    return list;
}

bool SetAccessList(int to, const AccessList& list) {
    std::string bytes;
    PutLittle(bytes, kAccessListVersion, 4);
    for (const auto& [key, permissions] : list) {
        PutLittle(bytes, key.first, 2);
        PutLittle(bytes, permissions, 2);
        PutLittle(bytes, key.second, 4);
    }
    return ::fsetxattr(to, kAccessList, bytes.data(), bytes.size(), 0) == 0;
}

// Lets those who have `rights` on `from` (-1: by the permission bits of
// `old` alone) have them on `to`, and nobody anything more; `to` keeps its
// owner, this user, who has `selfRights` on it.
bool GiveOnly(int to, int from, const struct stat& old, uint16_t rights, uint16_t selfRights) {
    struct stat made {};
    if (::fstat(to, &made) != 0) return false;
    const bool bGroup = made.st_gid == old.st_gid || ::fchown(to, static_cast<uid_t>(-1), old.st_gid) == 0;
    const mode_t classes = static_cast<mode_t>(rights * 0111);
    const mode_t bits = old.st_mode & 0777 & classes;
    if (made.st_uid == old.st_uid && bGroup) {
        AccessList list;
        const bool bListed = ReadAccessList(from, list);
        for (auto& [key, permissions] : list) permissions &= rights;
        const bool bListSet = bListed ? SetAccessList(to, list)
                                      : ::fremovexattr(to, kAccessList) == 0 || errno == ENODATA || errno == ENOTSUP;
        return bListSet && ::fchmod(to, bits) == 0;
    }
    if (SetAccessList(to, ListFor(AccessListOf(from, old), old, made.st_uid, bGroup, rights, selfRights))) return true;
    const mode_t group = bGroup ? bits & 070 : 0;
    return ::fchmod(to, static_cast<mode_t>(selfRights << 6) | group | (bits & 07)) == 0;
}

}  // namespace

bool TakeOnAccess(int to, int from, const struct stat& old) {
    struct stat made {};
    if (::fstat(to, &made) != 0) return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(to, old.st_uid, old.st_gid) != 0)
        return false;
    // The access list sets the permission bits as well; the mode comes after
    // it and after the owner, whose change may clear the set-id bits.
    if (!CopyExtendedAttributes(from, to) || ::fchmod(to, old.st_mode & 07777) != 0 || ::fstat(to, &made) != 0)
        return false;
    return made.st_uid == old.st_uid && made.st_gid == old.st_gid && made.st_mode == old.st_mode;
}

bool TakeOnWhatMayBeGiven(int to, int from, const struct stat& old) {
    if (TakeOnAccess(to, from, old)) return true;
    // The owner stays this user, with the rights the owner had; the owner
    // and group keep theirs through the access list.
    return CopyExtendedAttributes(from, to) && GiveOnly(to, from, old, 7, static_cast<uint16_t>((old.st_mode >> 6) & 7));
}

bool GiveReadersOf(int to, int from, const struct stat& old) { return GiveOnly(to, from, old, 7, 6); }
