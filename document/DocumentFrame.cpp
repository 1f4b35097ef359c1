/*
 * Keeps the one registered frame, unowned; it is null until Register.
 */
#include "DocumentFrame.h"

namespace {
DocumentFrame* g_frame = nullptr;
}  // namespace

DocumentFrame* DocumentFrame::Get() { return g_frame; }

void DocumentFrame::Register(DocumentFrame* frame) { g_frame = frame; }
