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

}  // namespace

void SetMessageSink(MessageSink* sink) { g_sink = sink; }

MessageSink* GetMessageSink() { return g_sink ? g_sink : &g_stderrSink; }

MsgAnswer ShowMessage(const std::string& text, MsgButtons buttons, MsgIcon icon,
                      const std::string& caption) {
    return GetMessageSink()->Show(Message{text, caption, buttons, icon, std::nullopt});
}
