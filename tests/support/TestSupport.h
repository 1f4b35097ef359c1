#pragma once
// Helpers shared by the tests: recording the messages a piece of code shows,
// answering them, and reading fixtures.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
