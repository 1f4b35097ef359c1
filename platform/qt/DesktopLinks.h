#pragma once
// Files and addresses opened with the desktop's default handler.

#include <string>

// Hands the help file to the desktop's default handler; false when there is
// no file at path (whether a handler took it is not known).
bool OpenHelpFile(const std::string& path);
