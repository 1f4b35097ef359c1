#pragma once
// A message sink for the benchmarks: every message is answered OK unseen.

#include "platform/core/MessageSink.h"

class SilentSink : public MessageSink {
public:
    MsgAnswer Show(const Message&) override { return MsgAnswer::ok; }
};
