#pragma once
// Helpers shared by the tests: recording the messages a piece of code shows,
// answering them, and reading fixtures.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/core/MessageSink.h"

// While alive, records every message instead of failing the test, and answers
// with the queued answers (then with the first button).
class ScopedMessageRecorder : public MessageSink {
public:
    ScopedMessageRecorder() : m_previous(GetMessageSink()) { SetMessageSink(this); }
    ~ScopedMessageRecorder() override { SetMessageSink(m_previous); }
    ScopedMessageRecorder(const ScopedMessageRecorder&) = delete;
    ScopedMessageRecorder& operator=(const ScopedMessageRecorder&) = delete;

    MsgAnswer Show(const Message& message) override;
    void QueueAnswer(MsgAnswer answer) { m_answers.push_back(answer); }

    std::vector<std::string> Texts() const;
    const std::vector<Message>& Messages() const { return m_messages; }

private:
    MessageSink* m_previous;
    std::vector<Message> m_messages;
    std::deque<MsgAnswer> m_answers;
};

// A test that needs a data folder of its own gets a fresh empty one.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path File(const std::string& name) const { return m_path / name; }

    // Whole files in the folder; a failure fails the test.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::vector<uint8_t> Read(const std::string& name) const;
    // Names of everything in the folder, sorted.
    std::vector<std::string> Entries() const;

private:
    std::filesystem::path m_path;
};

// While alive, the calling thread works without the super-user's rights to
// pass over file permissions and ownership, so that a test run as root meets
// the refusals an ordinary user meets (a file without write permission cannot
// be written, a file cannot be given to another user or to a group the user
// is no member of). Nothing changes for a test run by an ordinary user.
class ScopedOrdinaryFileRights {
public:
    ScopedOrdinaryFileRights();
    ~ScopedOrdinaryFileRights();
    ScopedOrdinaryFileRights(const ScopedOrdinaryFileRights&) = delete;
    ScopedOrdinaryFileRights& operator=(const ScopedOrdinaryFileRights&) = delete;

private:
    bool m_bDropped = false;
    uint32_t m_effective[2] = {};
};

// An id that no user or group of the machine has, for files of another user
// (or of a group the user is no member of).
constexpr uid_t kOtherUser = 1234;

// A user for a child process (see InChildProcess): ids that need no account
// of the machine, and the further groups the user is a member of.
struct TestUser {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

// Users by ids that no account of the machine has, for saves in child
// processes. The saving user and the group member are in the shared group;
// the others are not.
constexpr gid_t kSharedGroup = 1240;
inline const TestUser kSaver{1235, 1235, {kSharedGroup}};
inline const TestUser kStranger{1236, 1236, {}};
inline const TestUser kGroupMember{1237, 1237, {kSharedGroup}};
inline const TestUser kListed{1238, 1238, {}};
inline const TestUser kOutsider{1239, 1239, {}};
inline const TestUser kOwner{kOtherUser, kOtherUser, {}};

// Runs `body` in a child process, as `user` when one is given (then without
// any of the super-user's rights), and returns the text that body returns;
// `ended` receives how the child ended, as waitpid tells it. A check that
// fails in the child counts nowhere, so body reports through its text.
std::string InChildProcess(const std::function<std::string()>& body, int& ended,
                           const std::optional<TestUser>& user = std::nullopt);

// Every extended attribute of `file` with its value; its access list is the
// attribute "system.posix_acl_access".
std::map<std::string, std::string> Attributes(const std::filesystem::path& file);

// An access list as the system keeps it (version 2, then tag, permissions
// and id of each entry, little-endian), for the attribute
// "system.posix_acl_access".
struct AccessEntry {
    uint16_t tag;  // 1 owner, 2 listed user, 4 group, 8 listed group, 0x10 mask, 0x20 others
    uint16_t permissions;
    uint32_t id = 0xFFFFFFFF;
};
std::string AccessList(std::initializer_list<AccessEntry> entries);

// Gives `file` the mark of a copy of old content that an interrupted save
// left, holding what the file holds, one whose new content no file holds; a
// failure fails the test.
void MarkAsInterruptedCopy(const std::filesystem::path& file);

// The file's status; a file that cannot be looked at fails the test.
struct stat StatOf(const std::filesystem::path& file);

// A file name as long as the system allows, of `fill` and ending in
// `extension`.
std::string LongestName(char fill, const std::string& extension);

// Writes `bytes` as `file` of the user `uid` and the group `gid` with `mode`,
// and gives it the second name `second` (a hard link) unless that is empty.
// Giving a file away takes the super-user's rights; a failure is fatal
// (call it within ASSERT_NO_FATAL_FAILURE).
void PlantFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, uid_t uid, gid_t gid,
               mode_t mode, const std::filesystem::path& second = {});

// `file` still belongs to `uid` and `gid` with `mode`, and is one file with
// `second` (two names, the same bytes) or, when that is empty, has one name.
void ExpectFileKept(const std::filesystem::path& file, uid_t uid, gid_t gid, mode_t mode,
                    const std::filesystem::path& second = {});

// Calls follow now and whenever the data folder changes to another test's
// fresh folder (each test gets one), for what lives beside the data folder
// (the profile).
void FollowDataFolder(std::function<void()> follow);

std::vector<uint8_t> ReadFixture(const std::string& relativePath);
std::vector<uint8_t> Bytes(std::initializer_list<int> values);
std::string HexDump(const std::vector<uint8_t>& bytes);

// The text of the std::runtime_error that `action` throws, or "no error".
std::string ErrorOf(const std::function<void()>& action);

// What an edit showing value reads back when its text is typed again: six
// significant digits, so most values that were not typed (a length converted
// between millimetres and inches) come back as another number.
float Retyped(float value);
