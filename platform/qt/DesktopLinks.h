#pragma once
// Files and addresses opened with the desktop's default handler.

#include <functional>
#include <string>

enum class HelpFileOpening { opened, missing, refused };

// Hands the help file to the desktop's default handler: missing when there is
// no file at path, refused when the desktop has no handler to take it.
HelpFileOpening OpenHelpFile(const std::string& path);

// Hands an address (a web page, a "mailto:" address or a "file:" URL) to the
// desktop's default handler; false when the desktop found none to take it
// (a handler that fails later, on its own, is not known).
bool OpenAddress(const std::string& address);

// Receives every address in place of the desktop and answers whether it was
// taken; tests record them. Null restores the desktop.
using AddressOpener = std::function<bool(const std::string& address)>;
void SetAddressOpener(AddressOpener opener);
