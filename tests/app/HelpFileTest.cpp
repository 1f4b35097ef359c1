#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/HelpFile.h"
#include "platform/core/DataFolder.h"
#include "support/TestSupport.h"

// The data folder is looked at first, then the executable's folder, where a
// build and an installation put the manual.
TEST(HelpFile, LookedForInTheDataFolderThenBesideTheExecutable) {
    const std::vector<std::filesystem::path> folders = help_file::Folders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], data_folder::Path());
    EXPECT_EQ(folders[1], std::filesystem::read_symlink("/proc/self/exe").parent_path());
    EXPECT_EQ(data_folder::ExecutableFolder(), folders[1]);
}

// The manual is taken from the first folder that holds it; a folder of the
// manual's name is no manual.
TEST(HelpFile, FoundInTheFirstFolderThatHoldsIt) {
    TempFolder root;
    const std::filesystem::path data = root.Path() / "data", install = root.Path() / "install";
    const struct {
        const char* where;
        bool inData, inInstall, folderInData;
        std::optional<std::filesystem::path> found;
    } cases[] = {
        {"data folder only", true, false, false, data / "manual.html"},
        {"installation only", false, true, false, install / "manual.html"},
        {"both", true, true, false, data / "manual.html"},
        {"a folder of its name in the data folder", false, true, true, install / "manual.html"},
        {"nowhere", false, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        std::filesystem::remove_all(data);
        std::filesystem::remove_all(install);
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(install);
        if (c.inData) {
            ASSERT_TRUE(WriteFileBytes(data / "manual.html", {'<', 'p', '>'}));
        }
        if (c.inInstall) {
            ASSERT_TRUE(WriteFileBytes(install / "manual.html", {'<', 'p', '>'}));
        }
        if (c.folderInData) std::filesystem::create_directories(data / "manual.html");
        EXPECT_EQ(help_file::Find({data, install}, "manual.html"), c.found);
    }
}
