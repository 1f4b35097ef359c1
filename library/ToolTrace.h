#pragma once
// The diagnostic trace "MyToolTrack.txt" that the tool library editor
// rewrites whenever a row is selected: the tool's values, its element counts
// and its closed outlines with their sampled points and nesting.

#include <string>

class CToolDatabase;

// The trace text with "\n" line ends (the trace file writes each as CR LF).
// Numbers as "%f" and "%i" write them in the C locale.
std::string FormatToolTrace(const CToolDatabase& tool);

// Writes the trace into "MyToolTrack.txt" in the data folder, a megabyte at
// a time as it is formatted (the trace of a large tool holds tens of
// megabytes); false when the file cannot be written (the preview goes on
// without it).
bool WriteToolTrace(const CToolDatabase& tool);
