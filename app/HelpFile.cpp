/*
 * Lists the folders in search order and returns the first path that is a regular file.
 */
#include "HelpFile.h"

#include <system_error>
#include <utility>

#include "platform/core/DataFolder.h"

namespace help_file {

std::vector<std::filesystem::path> Folders() {
    std::vector<std::filesystem::path> folders{data_folder::Path()};
    // An empty folder would name the working folder.
    if (std::filesystem::path executable = data_folder::ExecutableFolder(); !executable.empty())
        folders.push_back(std::move(executable));
    return folders;
}

std::optional<std::filesystem::path> Find(const std::vector<std::filesystem::path>& folders,
                                          const std::string& fileName) {
    for (const std::filesystem::path& folder : folders) {
        // The error_code overload doesn't throw: a folder that can't be read counts as lacking the
        // file, and the search goes on.
        std::error_code ec;
        if (std::filesystem::is_regular_file(folder / fileName, ec)) return folder / fileName;
    }
    return std::nullopt;
}

}  // namespace help_file
