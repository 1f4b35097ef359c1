/*
 * Keeps one process-wide pointer to the installed source, null at start.
 */
#include "ParameterSource.h"

namespace {
ParameterSource* g_source = nullptr;
}

void SetParameterSource(ParameterSource* source) { g_source = source; }

ParameterSource* GetParameterSource() { return g_source; }
