/*
 * Routes messages to the installed sink, or to standard error when there is none. While a
 * gathering object is alive on a thread, that thread's plain notices are held in it and come out
 * as one message at its end. Gatherings nest, each passing its text to the one outside it.
 */
#include "MessageSink.h"

#include <cstdio>

namespace {

class StderrSink : public MessageSink {
public:
    MsgAnswer Show(const Message& message) override {
        std::fprintf(stderr, "%s\n", message.text.c_str());
        if (message.defaultAnswer) return *message.defaultAnswer;
        switch (message.buttons) {
        case MsgButtons::yesNo:
        case MsgButtons::yesNoCancel: return MsgAnswer::yes;
        default: return MsgAnswer::ok;
        }
    }
};

StderrSink g_stderrSink;
MessageSink* g_sink = nullptr;
thread_local NoticeGathering* t_gathering = nullptr;

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "" : "\n\n") + text;
    return joined;
}

}  // namespace

void SetMessageSink(MessageSink* sink) { g_sink = sink; }

MessageSink* GetMessageSink() { return g_sink ? g_sink : &g_stderrSink; }

MsgAnswer ShowMessage(const std::string& text, MsgButtons buttons, MsgIcon icon,
                      const std::string& caption) {
    // Only messages with a single OK button can wait, since the answer to a question is needed at
    // once.
    if (t_gathering && buttons == MsgButtons::ok) {
        t_gathering->m_held.push_back(text);
        return MsgAnswer::ok;
    }
    return GetMessageSink()->Show(Message{text, caption, buttons, icon, std::nullopt});
}

NoticeGathering::NoticeGathering() : m_outer(t_gathering) { t_gathering = this; }

NoticeGathering::~NoticeGathering() {
    // The outer gathering comes back first, or the joined text would be added to this dying
    // object's list and never shown.
    t_gathering = m_outer;
    if (!m_held.empty()) ShowMessage(Joined(m_held));
}

void NoticeGathering::ShowWith(const std::string& text) {
    std::vector<std::string> texts{text};
    texts.insert(texts.end(), m_held.begin(), m_held.end());
    m_held.clear();
    NoticeGathering* const self = t_gathering;
    t_gathering = m_outer;
    ShowMessage(Joined(texts));
    t_gathering = self;
}
