/*
 * Keeps one temporary folder for the whole process and answers in the user's place when a reader
 * shows a message. The first Get creates the folder and registers the record classes. Reset then
 * empties it before an input is written, so that a file left by the previous input cannot be taken
 * for a result of this one. The log answers at once, so a run waits for nobody.
 */
#include "FuzzWorkspace.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/core/DataFolder.h"
#include "records/RecordClasses.h"

namespace fs = std::filesystem;

namespace fuzz {

Workspace& Workspace::Get() {
    static Workspace workspace;
    return workspace;
}

Workspace::Workspace() {
    std::string pattern = (fs::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so once it succeeds the string is the folder's real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the fuzzing folder " + pattern);
    m_path = pattern;
    RegisterRecordClasses();
}

Workspace::~Workspace() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

void Workspace::Reset() const {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_path, ec)) fs::remove_all(entry.path(), ec);
    data_folder::SetPath(m_path);
}

bool Workspace::Exists(const std::string& name) const {
    std::error_code ec;
    return fs::exists(File(name), ec);
}

void Workspace::Write(const std::string& name, const Bytes& bytes) const {
    if (!WriteFileBytes(File(name), bytes)) throw std::runtime_error("cannot write " + File(name).string());
}

Bytes Workspace::Read(const std::string& name) const {
    Bytes bytes;
    if (!ReadFileBytes(File(name), bytes)) throw std::runtime_error("cannot read " + File(name).string());
    return bytes;
}

MsgAnswer MessageLog::Show(const Message& message) {
    m_texts.push_back(message.text);
    switch (message.buttons) {
    case MsgButtons::yesNo:
    case MsgButtons::yesNoCancel: return MsgAnswer::yes;
    default: return MsgAnswer::ok;
    }
}

bool MessageLog::Shown(const std::string& text) const {
    return std::find(m_texts.begin(), m_texts.end(), text) != m_texts.end();
}

}  // namespace fuzz
