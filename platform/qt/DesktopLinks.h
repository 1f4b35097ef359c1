#pragma once
// Files and addresses opened with the desktop's default handler.

#include <functional>
#include <string>

// Hands the help file to the desktop's default handler; false when there is
// no file at path (whether a handler took it is not known).
bool OpenHelpFile(const std::string& path);

// Hands an address (a web page, a "mailto:" address or a "file:" URL) to the
// desktop's default handler. Whether one took it is not known, and a failure
// is not reported.
void OpenAddress(const std::string& address);

// Receives every address in place of the desktop; tests record them. Null
// restores the desktop.
using AddressOpener = std::function<void(const std::string& address)>;
void SetAddressOpener(AddressOpener opener);
