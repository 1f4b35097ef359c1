#pragma once
// Where the user manual is looked for. A build puts it beside the executable,
// which is then the data folder too; an installation that the user may not
// write keeps it beside the executable while the data folder lies under the
// user's data home. So the data folder is looked at first, then the
// executable's folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace help_file {

// The data folder, then the executable's folder when the system tells it.
std::vector<std::filesystem::path> Folders();

// fileName in the first of folders that holds it as a file; nullopt when none does.
std::optional<std::filesystem::path> Find(const std::vector<std::filesystem::path>& folders,
                                          const std::string& fileName);

}  // namespace help_file
