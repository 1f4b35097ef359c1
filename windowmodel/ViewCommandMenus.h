#pragma once
// The popups of the document menu that carry the view's editing commands:
// "&Edit" (undo, redo, revert and the two selections), "Drawing" (the
// drawing tools), "Image" (crop and the image operations) and "Filter" (the
// filters and the quick filters), built from the view's command table.

#include <string>
#include <vector>

#include "ResourceTables.h"

namespace res {

// The popup of that name; an empty popup for any other name.
MenuItem ViewCommandPopup(const std::string& name);
// Captions of the commands of these popups that the string table lacks.
const std::vector<CommandString>& ViewCommandStrings();

}  // namespace res
