#pragma once
// What the reader entries share: a private temporary folder that serves as
// the data folder and holds the files a reader is given by name, and a log
// that takes the messages the readers show.

#include <filesystem>
#include <string>
#include <vector>

#include "ReaderEntries.h"
#include "platform/core/MessageSink.h"

namespace fuzz {

class Workspace {
public:
    // The process's workspace, created at first use and removed at exit. It
    // also makes the record classes known to the archive.
    static Workspace& Get();

    // Empties the folder and points the data folder at it, so that every
    // input starts from the same state.
    void Reset() const;

    std::filesystem::path File(const std::string& name) const { return m_path / name; }
    bool Exists(const std::string& name) const;
    // A file that cannot be written or read is a fault of the harness, not of
    // the reader: std::runtime_error.
    void Write(const std::string& name, const Bytes& bytes) const;
    Bytes Read(const std::string& name) const;

    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

private:
    Workspace();
    ~Workspace();

    std::filesystem::path m_path;
};

// While alive, takes every message and answers as if the first button was pressed.
class MessageLog : public MessageSink {
public:
    MessageLog() : m_previous(GetMessageSink()) { SetMessageSink(this); }
    ~MessageLog() override { SetMessageSink(m_previous); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    MsgAnswer Show(const Message& message) override;
    bool Shown(const std::string& text) const;
    bool Empty() const { return m_texts.empty(); }

private:
    MessageSink* m_previous;
    std::vector<std::string> m_texts;
};

}  // namespace fuzz
