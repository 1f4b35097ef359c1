/*
 * Keeps one global frame pointer; a later Register replaces it.
 */
#include "ToolingFrame.h"

namespace {
ToolingFrame* g_frame = nullptr;
}  // namespace

ToolingFrame* ToolingFrame::Get() { return g_frame; }

void ToolingFrame::Register(ToolingFrame* frame) { g_frame = frame; }
