#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <optional>

#include <sys/resource.h>
#include <unistd.h>

#include <opencv2/core.hpp>

#include "StoreTestSupport.h"
#include "datafiles/MaterialLibrary.h"
#include "datafiles/NativePatternFile.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/TemplateFile.h"
#include "datafiles/ToolLibrary.h"
#include "platform/core/ReplacingFile.h"

namespace fs = std::filesystem;

namespace {

class UserFileTest : public StoreTest {};

// What the stores write: a project of the template "job" and an image of
// `side` pixels square, and a pattern of `hits` of the library's first tool.
struct StoreContents {
    StoreContents(int side, const std::vector<CRenderData>& hits) {
        project = project_file::ArchiveBytes({}, settings, cv::Mat(side, side, CV_8UC3, cv::Scalar(1, 2, 3)));
        tools.BuildDefaultToolList();
        auto head = tools.GetToolHeadPosition();
        pattern = native_pattern::ArchiveBytes(NativePatternHeader{1250.0f, 2500.0f}, {tools.GetNextTool(head)}, hits);
    }

    CTemplateDatabase settings{"job"};
    ToolLibrary tools;
    std::vector<uint8_t> project, pattern;
};

// Every store that writes a file the user names takes a name of the longest
// length, and keeps an existing file what it was besides its bytes: here
// another user's file in the user's group, with a second hard link. Both
// names then hold the saved file, which reads back, with the owner, group
// and mode it had.
TEST_F(UserFileTest, StoresKeepTheUsersFileWithItsLongNameOwnerAndLinks) {
    StoreContents contents(1, std::vector<CRenderData>(3, CRenderData(0, 1.0f, 2.0f, 0.0f, 1)));
    const CTemplateDatabase& settings = contents.settings;
    const std::vector<uint8_t>&project = contents.project, &pattern = contents.pattern;
    ToolLibrary& tools = contents.tools;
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

// A save that fails while it writes the plain bytes of an enciphered file
// in the data folder names the file the user saves, not the data folder's
// file it passes through, with the true reason: the file size limit, or a
// data folder that the user may not write. The user's folder is writable.
TEST_F(UserFileTest, AFailedSaveNamesTheUsersFileNotThePlainFile) {
    StoreContents contents(100, std::vector<CRenderData>(500));

    using Step = std::function<bool(const fs::path&)>;
    const struct {
        const char* name;
        const char* file;
        Step write;
    } stores[] = {
        {"project", "job.vlx",
         [&](const fs::path& file) { return project_file::WriteFile(file, File("MyProjectTemp.vlx"), contents.project); }},
        {"native pattern", "job.vlm",
         [&](const fs::path& file) {
             return native_pattern::WriteFile(file, File("TempVLMData.d1t"), contents.pattern);
         }},
        {"tool library", "tools.d1t", [&](const fs::path& file) { return contents.tools.ExportToolDatabase(file); }},
    };
    const struct {
        const char* name;
        std::optional<TestUser> saver;  // the super-user when none
        rlim_t sizeLimit;
        const char* reason;
    } cases[] = {
        {"the file size limit", std::nullopt, 1000, "It would pass the file size limit."},
        {"a data folder the saver may not write", kSaver, RLIM_INFINITY, "The data folder is not writable."},
    };
    ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0755), 0);
    for (const auto& store : stores) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(store.name) + ", " + c.name);
            const fs::path folder = File("user");
            fs::remove_all(folder);
            fs::create_directory(folder);
            ASSERT_EQ(::chown(folder.c_str(), kSaver.uid, kSaver.gid), 0);
            const fs::path file = folder / store.file;
            int ended = -1;
            const std::string told = InChildProcess(
                [&] {
                    IgnoreFileSizeLimitSignal();
                    const rlimit limit{c.sizeLimit, c.sizeLimit};
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                    ScopedMessageRecorder messages;
                    std::string out = store.write(file) ? "written" : "refused";
                    for (const std::string& message : messages.Texts()) out += "\n" + message;
                    return out;
                },
                ended, c.saver);
            EXPECT_TRUE(told.starts_with("refused\n")) << told;
            EXPECT_NE(told.find("The file cannot be written:\n" + file.string() + "\n" + c.reason), std::string::npos)
                << told;
            EXPECT_EQ(told.find("Temp"), std::string::npos) << told;  // MyProjectTemp.vlx and the like
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 0);
        }
    }
}

}  // namespace
