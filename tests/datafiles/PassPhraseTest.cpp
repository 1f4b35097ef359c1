// The pass phrases of the enciphered file kinds. Only their first 56
// characters key the files, so files written before a phrase grew past them
// still open; the fixtures were enciphered under the shorter phrases of
// earlier builds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildSettings.h"
#include "StoreTestSupport.h"
#include "datafiles/NativePatternFile.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/ToolLibrary.h"

namespace {

class PassPhraseTest : public StoreTest {
protected:
    // A fixture of this folder, copied into the data folder.
    std::filesystem::path Fixture(const std::string& name) const {
        Write(name, ReadFixture("datafiles/" + name));
        return File(name);
    }
};

}  // namespace

TEST_F(PassPhraseTest, EachFileKindHasItsOwnPhraseOfItsLength) {
    const std::string project = build_settings::kProjectPassPhrase;
    const std::string tools = build_settings::kToolLibraryPassPhrase;
    const std::string pattern = build_settings::kPatternPassPhrase;
    EXPECT_EQ(project.size(), 82u);
    EXPECT_EQ(tools.size(), 89u);
    EXPECT_EQ(pattern.size(), 65u);
    // Different keys, not only different phrases.
    EXPECT_NE(project.substr(0, 56), tools.substr(0, 56));
    EXPECT_NE(project.substr(0, 56), pattern.substr(0, 56));
    EXPECT_NE(tools.substr(0, 56), pattern.substr(0, 56));
}

TEST_F(PassPhraseTest, FilesWrittenUnderTheEarlierShorterPhrasesStillOpen) {
    ProjectContents project;
    ASSERT_EQ(project_file::ReadFile(Fixture("project_before_longer_phrase.vlx"), File("MyProjectTemp.vlx"), project),
              ProjectFailure::none);
    ASSERT_EQ(project.tools.GetCount(), 1);
    EXPECT_EQ((*project.tools.begin())->GetToolName(), "ROUND R2.50");
    EXPECT_EQ(project.settings.m_strMaterialName, "COPPER");
    ASSERT_EQ(project.image.size(), cv::Size(3, 2));
    EXPECT_EQ(project.image.at<cv::Vec3b>(1, 2), cv::Vec3b(200, 100, 50));

    NativePatternContents pattern;
    ASSERT_TRUE(native_pattern::ReadFile(Fixture("pattern_before_longer_phrase.vlm"), File("TempVLMData.d1t"),
                                         pattern));
    EXPECT_EQ(pattern.header.m_fSheetWidth, 100.0f);
    EXPECT_EQ(pattern.header.m_fSheetHeight, 50.0f);
    ASSERT_EQ(pattern.hits.size(), 2u);
    EXPECT_EQ(pattern.hits[1].GetX(), 30.5f);

    ToolLibrary library;
    ScopedMessageRecorder messages;
    ASSERT_TRUE(library.ImportToolDatabase(Fixture("tool_library_before_longer_phrase.d1t")));
    ASSERT_EQ(library.GetToolCount(), 1);
    auto pos = library.GetToolHeadPosition();
    EXPECT_EQ(library.GetNextTool(pos)->GetToolName(), "ROUND R2.50");
}
