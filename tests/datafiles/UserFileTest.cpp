#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <opencv2/core.hpp>

#include "StoreTestSupport.h"
#include "datafiles/MaterialLibrary.h"
#include "datafiles/NativePatternFile.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/TemplateFile.h"
#include "datafiles/ToolLibrary.h"

namespace fs = std::filesystem;

namespace {

class UserFileTest : public StoreTest {};

// Every store that writes a file the user names takes a name of the longest
// length, and keeps an existing file what it was besides its bytes: here
// another user's file in the user's group, with a second hard link. Both
// names then hold the saved file, which reads back, with the owner, group
// and mode it had.
TEST_F(UserFileTest, StoresKeepTheUsersFileWithItsLongNameOwnerAndLinks) {
    CTemplateDatabase settings("job");
    const std::vector<uint8_t> project =
        project_file::ArchiveBytes({}, settings, cv::Mat(1, 1, CV_8UC3, cv::Scalar(1, 2, 3)));
    ToolLibrary tools;
    tools.BuildDefaultToolList();
    const std::vector<CRenderData> hits(3, CRenderData(0, 1.0f, 2.0f, 0.0f, 1));
    auto head = tools.GetToolHeadPosition();
    const std::vector<uint8_t> pattern =
        native_pattern::ArchiveBytes(NativePatternHeader{1250.0f, 2500.0f}, {tools.GetNextTool(head)}, hits);
    MaterialLibrary materials;
    materials.BuildDefaultMaterialList();

    using Step = std::function<bool(const fs::path&)>;
    const struct {
        const char* name;
        Step write;
        Step readBack;
    } cases[] = {
        {"project", [&](const fs::path& file) { return project_file::WriteFile(file, File("plain"), project); },
         [&](const fs::path& file) {
             ProjectContents read;
             return project_file::ReadFile(file, File("plain"), read) == ProjectFailure::none &&
                    read.settings.GetTemplateName() == "job";
         }},
        {"native pattern", [&](const fs::path& file) { return native_pattern::WriteFile(file, File("plain"), pattern); },
         [&](const fs::path& file) {
             NativePatternContents read;
             return native_pattern::ReadFile(file, File("plain"), read) && read.hits.size() == 3;
         }},
        {"tool library", [&](const fs::path& file) { return tools.ExportToolDatabase(file); },
         [&](const fs::path& file) { return ToolLibrary().ImportToolDatabase(file); }},
        {"template",
         [&](const fs::path& file) { return template_file::WriteFile(file, settings); },
         [&](const fs::path& file) {
             CTemplateDatabase read;
             return template_file::ReadFile(file, read) && read.GetTemplateName() == "job";
         }},
        {"material library", [&](const fs::path& file) { return materials.ExportMaterialDatabase(file); },
         [&](const fs::path& file) { return MaterialLibrary().ImportMaterialDatabase(file); }},
    };
    const std::string name = LongestName('u', ".d1t");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = File("user");
        fs::remove_all(folder);
        fs::create_directory(folder);
        const fs::path file = folder / name;
        const fs::path second = folder / "second.d1t";
        ASSERT_NO_FATAL_FAILURE(PlantFile(file, {1, 2, 3}, kOtherUser, getegid(), 0660, second));

        ScopedMessageRecorder messages;
        {
            const ScopedOrdinaryFileRights ordinaryUser;
            EXPECT_TRUE(c.write(file));
        }
        ExpectFileKept(file, kOtherUser, getegid(), 0660, second);
        EXPECT_NE(Read("user/second.d1t"), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_TRUE(c.readBack(second));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    }
}

}  // namespace
