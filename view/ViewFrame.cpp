/*
 * Holds the registered frame without owning it; Register(nullptr) empties it.
 */
#include "ViewFrame.h"

namespace {
ViewFrame* g_frame = nullptr;
}  // namespace

ViewFrame* ViewFrame::Get() { return g_frame; }

void ViewFrame::Register(ViewFrame* frame) { g_frame = frame; }
