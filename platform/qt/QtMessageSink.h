#pragma once
// The application's message boxes: every message of the program is shown
// modally in a QMessageBox over the active window (none before the main
// window exists) and the button pressed is the answer.

#include <string>

#include "platform/core/MessageSink.h"

class QtMessageSink : public MessageSink {
public:
    // defaultCaption titles the boxes whose message names no caption.
    explicit QtMessageSink(std::string defaultCaption);
    MsgAnswer Show(const Message& message) override;

private:
    std::string m_defaultCaption;
};
