/*
 * Passes each message to the target that the registered finder names at that moment, and returns
 * its answer.
 */
#include "PanelMessages.h"

namespace {
// Not owned; a later registration replaces it.
ActiveViewFinder* g_finder = nullptr;
}  // namespace

ActiveViewFinder* ActiveViewFinder::Get() { return g_finder; }

void ActiveViewFinder::Register(ActiveViewFinder* finder) { g_finder = finder; }

LRESULT SendToActivePanel(unsigned message, WPARAM wParam, LPARAM lParam) {
    PanelMessageTarget* target = g_finder ? g_finder->GetActivePanelTarget() : nullptr;
    return target ? target->SendPanelMessage(message, wParam, lParam) : 0;
}
