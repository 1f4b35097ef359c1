#pragma once
// Every message box of the application goes through one call. The GUI installs
// a sink that shows a modal box; tests install a recorder that checks the
// texts and scripts the answers. Core code reports here and never shows a window.

#include <optional>
#include <string>
#include <vector>

enum class MsgButtons { ok, okCancel, yesNo, yesNoCancel };
enum class MsgIcon { none, information, warning, error, question };
enum class MsgAnswer { ok, cancel, yes, no };

struct Message {
    std::string text;
    std::string caption;
    MsgButtons buttons = MsgButtons::ok;
    MsgIcon icon = MsgIcon::none;
    // The answer that Enter gives; the first button's when none is named.
    // A question whose Yes loses work names No.
    std::optional<MsgAnswer> defaultAnswer;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MsgAnswer Show(const Message& message) = 0;
};

// Installs a sink (not owned); null restores the default, which writes the
// text to the standard error stream and answers as if the first button was pressed.
void SetMessageSink(MessageSink* sink);
MessageSink* GetMessageSink();

MsgAnswer ShowMessage(const std::string& text, MsgButtons buttons = MsgButtons::ok,
                      MsgIcon icon = MsgIcon::none, const std::string& caption = {});

// The notices of one command, told in one box. While a NoticeGathering lives
// on this thread, every plain notice (a box with only OK) shown on it is held
// instead; the command then shows its own text through ShowWith, in a box that
// also holds the held notices (why a save failed, for example), each after an
// empty line. Notices still held when the gathering ends are shown then, in
// one box, so that none is lost. Gatherings nest: an inner one's box is held
// by the outer one.
class NoticeGathering {
public:
    NoticeGathering();
    ~NoticeGathering();
    NoticeGathering(const NoticeGathering&) = delete;
    NoticeGathering& operator=(const NoticeGathering&) = delete;

    void ShowWith(const std::string& text);

private:
    friend MsgAnswer ShowMessage(const std::string&, MsgButtons, MsgIcon, const std::string&);
    std::vector<std::string> m_held;
    NoticeGathering* m_outer;
};
