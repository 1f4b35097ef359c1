/*
 * Checks the project file from its plain bytes up to the enciphered file. A project is a tool
 * count, the tools, one settings record, then an image header with its pixels; ArchiveBytes builds
 * this, WriteFile enciphers it and ReadFile undoes both steps. ReadFile answers with a
 * ProjectFailure that tells which step failed, and FailureMessages turns that into texts
 * separately. The damage cases are built by hand and properly enciphered, so that they get past
 * the cipher and reach the reader.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "BuildSettings.h"
#include "StoreTestSupport.h"
#include "datafiles/FileCipher.h"
#include "datafiles/ProjectFile.h"
#include "platform/core/Archive.h"
#include "records/MaterialDatabase.h"
#include "records/VersionTag.h"
#include "tests/records/FixtureBytes.h"
#include "tests/records/RecordFixtures.h"

namespace {

const char* const kPlainName = "MyProjectTemp.vlx";

// Only type, name and radius vary between the tools of these tests; the other values are fixed, so
// a difference in the bytes comes from those three or from the code under test.
std::unique_ptr<CToolDatabase> Tool(int type, const std::string& name, float radius) {
    return std::make_unique<CToolDatabase>(type, 101, name, 0x00FF00u, radius, 2.0f, 3.0f, 0.5, 0.0f, 0.75f, 1);
}

// Borrowed pointers, valid only while `list` keeps its tools.
std::vector<const CToolDatabase*> Pointers(const OwnedList<CToolDatabase>& list) {
    std::vector<const CToolDatabase*> tools;
    for (const auto& tool : list) tools.push_back(tool.get());
    return tools;
}

// All tools go through one archive, as in a project, because a later object of the same class
// refers back to the first. Joining separately stored tools would give other bytes. The tests also
// use this to compare two tool lists by everything that is stored.
std::vector<uint8_t> ObjectsBytes(const std::vector<const CToolDatabase*>& tools) {
    CArchive ar;
    for (const CToolDatabase* tool : tools) ar.WriteObject(tool);
    return ar.TakeBuffer();
}

// `size` must not exceed the length of `bytes`; nothing checks it here.
std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t size) {
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)};
}

// A 2 x 1 image: pixel (0, 0) blue 1 green 2 red 3, pixel (1, 0) 4, 5, 6.
cv::Mat TwoPixels() {
    // cv::Mat takes rows before columns, and at() does too, so the second pixel is (0, 1).
    cv::Mat image(1, 2, CV_8UC3);
    image.at<cv::Vec3b>(0, 0) = {1, 2, 3};
    image.at<cv::Vec3b>(0, 1) = {4, 5, 6};
    return image;
}

// The image header and pixels as a project holds them.
std::vector<uint8_t> ImageBlock(int32_t columns, int32_t rows, int32_t bytesPerPixel, int32_t type,
                                const std::vector<uint8_t>& pixels) {
    // The sizes are written as given and never checked against `pixels`, which lets the damage
    // cases declare an image that the bytes do not hold.
    FixtureBytes b;
    b.I32(columns).I32(rows).I32(bytesPerPixel).I32(type).Append(pixels);
    return b.Get();
}

class ProjectFileTest : public StoreTest {
protected:
    ProjectFileTest() {
        m_tools.AddTail(Tool(CToolDatabase::toolRound, "ROUND R3.00", 3.0f));
        m_tools.AddTail(Tool(CToolDatabase::toolSquare, "SQUARE 3.00", 1.0f));
        m_settings.SetTemplateName("Facade");
        m_settings.SetSheetWidth(2500.0f);
        m_settings.SetMaterialName("Copper");
        m_settings.m_ToolSelectedNameList = {"ROUND R3.00", "SQUARE 3.00"};
    }

    // Enciphers `plain` as a project file named `name` in the data folder.
    void WriteProject(const std::string& name, const std::vector<uint8_t>& plain) const {
        // ASSERT_TRUE returns without a value, so this helper has to be void.
        ASSERT_TRUE(project_file::WriteFile(File(name), File(kPlainName), plain));
    }

    OwnedList<CToolDatabase> m_tools;
    CTemplateDatabase m_settings;
};

TEST_F(ProjectFileTest, PlainArchiveFollowsTheLayoutByteForByte) {
    const std::vector<const CToolDatabase*> tools = Pointers(m_tools);
    FixtureBytes expected;
    // Two columns, one row, three bytes per pixel and type 16, which is the value of CV_8UC3.
    expected.I32(2)
        .Append(ObjectsBytes(tools))
        .Append(Stored(m_settings))
        .Append(ImageBlock(2, 1, 3, 16, Bytes({1, 2, 3, 4, 5, 6})));
    // Comparing hex dumps makes a mismatch readable as text.
    EXPECT_EQ(HexDump(project_file::ArchiveBytes(tools, m_settings, TwoPixels())), HexDump(expected.Get()));
}

TEST_F(ProjectFileTest, WrittenProjectReadsBackWhole) {
    // Unequal sides expose swapped rows and columns, and a row of 53 * 3 = 159 bytes is no
    // multiple of 4, which would expose row padding. The upper bound of randu is exclusive, so 256
    // allows bytes up to 255.
    cv::Mat image(37, 53, CV_8UC3);
    cv::randu(image, cv::Scalar::all(0), cv::Scalar::all(256));
    WriteProject("job.vlx", project_file::ArchiveBytes(Pointers(m_tools), m_settings, image));
    EXPECT_EQ(Entries(), std::vector<std::string>{"job.vlx"});  // no plain archive left

    ProjectContents read;
    ASSERT_EQ(project_file::ReadFile(File("job.vlx"), File(kPlainName), read), ProjectFailure::none);
    EXPECT_EQ(Entries(), std::vector<std::string>{"job.vlx"});
    // The records are compared through their stored bytes, which covers each field they save
    // without listing the fields here.
    EXPECT_EQ(ObjectsBytes(Pointers(read.tools)), ObjectsBytes(Pointers(m_tools)));
    EXPECT_EQ(Stored(read.settings), Stored(m_settings));
    // Type and size come first with ASSERT because cv::norm needs two images that agree in both. A
    // largest difference of 0 then means that all channels of all pixels are equal.
    ASSERT_EQ(read.image.type(), CV_8UC3);
    ASSERT_EQ(read.image.size(), image.size());
    EXPECT_EQ(cv::norm(read.image, image, cv::NORM_INF), 0.0);
}

// A project keeps its image at the size it was saved with, however wide or
// tall: opened pictures and resizes make sides beyond 10000 pixels.
TEST_F(ProjectFileTest, ImagesOfEverySizeReadBackPixelForPixel) {
    // cv::Size takes width before height. The list covers a long row, a tall column, a single
    // pixel and a row of 300000 bytes.
    for (const cv::Size size : {cv::Size(10001, 3), cv::Size(3, 12000), cv::Size(1, 1), cv::Size(100000, 1)}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        cv::Mat image(size, CV_8UC3);
        cv::randu(image, cv::Scalar::all(0), cv::Scalar::all(256));
        WriteProject("wide.vlx", project_file::ArchiveBytes(Pointers(m_tools), m_settings, image));
        ProjectContents read;
        ASSERT_EQ(project_file::ReadFile(File("wide.vlx"), File(kPlainName), read), ProjectFailure::none);
        ASSERT_EQ(read.image.size(), size);
        EXPECT_EQ(cv::norm(read.image, image, cv::NORM_INF), 0.0);
    }
}

TEST_F(ProjectFileTest, ProjectWithoutToolsHoldsACountOfZero) {
    const std::vector<uint8_t> plain = project_file::ArchiveBytes({}, m_settings, TwoPixels());
    EXPECT_EQ(std::vector<uint8_t>(plain.begin(), plain.begin() + 4), Bytes({0, 0, 0, 0}));
    ProjectContents read;
    // ReadArchive works on the plain bytes, so neither a file nor the cipher takes part here.
    ASSERT_EQ(project_file::ReadArchive(plain, read), ProjectFailure::none);
    EXPECT_TRUE(read.tools.IsEmpty());
}

// One broken project: its bytes before enciphering, the failure expected from ReadFile, and the
// messages the records themselves show while being read. The name also becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores.
struct DamagedProject {
    const char* name;
    std::vector<uint8_t> plain;
    ProjectFailure failure;
    std::vector<std::string> recordMessages;
};

// GoogleTest finds this by its name and prints the case name instead of dumping all the bytes.
void PrintTo(const DamagedProject& c, std::ostream* os) { *os << c.name; }

// Joins the project fixture with the parameter, so the TEST_P below can use WriteProject and the
// data folder as the other tests do.
class DamagedProjectTest : public ProjectFileTest, public ::testing::WithParamInterface<DamagedProject> {};

std::vector<DamagedProject> DamagedProjects() {
    CTemplateDatabase settings("Facade");
    const CToolDatabase round(CToolDatabase::toolRound, 101, "ROUND R3.00", 0, 3.0f, 1, 1, 0, 0, 0.75f, 1);
    const CMaterialDatabase steel("Steel", 0, 7.85f, 580.0f);
    // A valid beginning: one tool and the settings. Cases that start with it can fail only at the
    // image, because everything before it reads.
    const std::vector<uint8_t> head = Join({Bytes({1, 0, 0, 0}), Stored(round), Stored(settings)});
    // No tools, then a template record whose tag is made with the records' own key phrase but
    // names version 9. It is the version text that is refused, and the record reports this itself.
    FixtureBytes newerTemplate;
    newerTemplate.I32(0).NewClassTag("CTemplateDatabase").Str(
        MakeVersionTag("Velmora Template Database version 9", RecordKeyPhrase()));
    FixtureBytes countOnly;
    countOnly.I32(3);
    CTemplateDatabase negativeSheet("Facade");
    // The record stays complete and well formed; only the width is impossible. The case carries a
    // valid image too, so nothing else can be the cause of the refusal.
    negativeSheet.m_fSheetWidth = -10.0f;
    const std::vector<uint8_t> pixels = ImageBlock(2, 1, 3, 16, Bytes({1, 2, 3, 4, 5, 6}));
    const std::vector<std::string> none;
    // The image cases declare more than they hold. WideRowsCutShort needs 3 rows of 10001 * 3 =
    // 30003 bytes and gets two. RowBytesBeyondInt has a row of 6442450941 bytes, too many for an
    // int. OverflowingSizes multiplies to about 1.38e19, beyond a signed 64-bit number, so the
    // reader must not trust a plain product of the sizes. SharedReferenceForATool holds the tag 1
    // without the class bit, a reference to an earlier object where there is none.
    return {
        // Cut short in any part, the file is damaged.
        {"Empty", {}, ProjectFailure::damaged, none},
        {"ToolsCutShort", Join({Bytes({2, 0, 0, 0}), Stored(round)}), ProjectFailure::damaged, none},
        {"CountOnly", countOnly.Get(), ProjectFailure::damaged, none},
        {"ToolCutInside", Join({Bytes({1, 0, 0, 0}), Prefix(Stored(round), 20)}), ProjectFailure::damaged, none},
        {"SettingsCutShort", Prefix(head, head.size() - 30), ProjectFailure::damaged, none},
        {"SharedReferenceForATool", Bytes({1, 0, 0, 0, 0x01, 0x00}), ProjectFailure::damaged, none},
        // Records that read whole and are wrong are told as such.
        {"NegativeCount", Bytes({0xFF, 0xFF, 0xFF, 0xFF}), ProjectFailure::badTools, none},
        {"MaterialForATool", Join({Bytes({1, 0, 0, 0}), Stored(steel)}), ProjectFailure::badTools, none},
        {"ToolForTheTemplate", Join({Bytes({1, 0, 0, 0}), Stored(round), Stored(round)}),
         ProjectFailure::badSettings, none},
        {"SettingsOutOfRange", Join({Bytes({1, 0, 0, 0}), Stored(round), Stored(negativeSheet), pixels}),
         ProjectFailure::badSettings, none},
        {"UnknownTemplateVersion", newerTemplate.Get(), ProjectFailure::badSettings,
         {"Invalid Template Database File file version !",
          "Please remove or delete the Template Database File from the application folder"}},
        {"NoImage", head, ProjectFailure::damaged, none},
        // Short by more than the container's padding, which would fill a smaller gap with zeros.
        {"PixelsCutShort", Join({head, ImageBlock(4, 1, 3, 16, Bytes({1, 2, 3}))}), ProjectFailure::damaged, none},
        {"SizesBeyondTheBytes", Join({head, ImageBlock(2000, 2000, 3, 16, Bytes({1, 2, 3, 4, 5, 6}))}),
         ProjectFailure::damaged, none},
        {"OverflowingSizes", Join({head, ImageBlock(0x7FFFFFFF, 0x7FFFFFFF, 3, 16, {})}), ProjectFailure::damaged,
         none},
        {"WideRowsCutShort", Join({head, ImageBlock(10001, 3, 3, 16, std::vector<uint8_t>(2 * 30003, 7))}),
         ProjectFailure::damaged, none},
        {"RowBytesBeyondInt", Join({head, ImageBlock(0x7FFFFFFF, 1, 3, 16, std::vector<uint8_t>(64, 7))}),
         ProjectFailure::damaged, none},
        {"ZeroColumns", Join({head, ImageBlock(0, 1, 3, 16, {})}), ProjectFailure::damaged, none},
        {"NegativeRows", Join({head, ImageBlock(1, -1, 3, 16, Bytes({1, 2, 3}))}), ProjectFailure::damaged, none},
        {"FourBytesPerPixel", Join({head, ImageBlock(2, 1, 4, 16, std::vector<uint8_t>(8, 1))}),
         ProjectFailure::damaged, none},
        {"GreyType", Join({head, ImageBlock(2, 1, 3, 0, Bytes({1, 2, 3, 4, 5, 6}))}), ProjectFailure::damaged, none},
    };
}

TEST_P(DamagedProjectTest, IsRefusedAtTheStepThatFailsAndLeavesNoPlainFile) {
    const DamagedProject& c = GetParam();
    // Written before the recorder starts, so the recorded messages come from reading alone.
    WriteProject("damaged.vlx", c.plain);
    ScopedMessageRecorder messages;
    ProjectContents read;
    EXPECT_EQ(project_file::ReadFile(File("damaged.vlx"), File(kPlainName), read), c.failure);
    // Only messages of the records are expected. ReadFile returns the failure without showing the
    // texts of FailureMessages, so most cases expect an empty list.
    EXPECT_EQ(messages.Texts(), c.recordMessages);
    // The plain file must be gone even when reading stops halfway.
    EXPECT_EQ(Entries(), std::vector<std::string>{"damaged.vlx"});
}

// The generator names each test after its case instead of a running number, so a failure or a
// filter shows which damage is meant.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedProjectTest, ::testing::ValuesIn(DamagedProjects()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFileTest, FilesThatDoNotDecipherAreRefused) {
    const std::vector<uint8_t> plain = project_file::ArchiveBytes(Pointers(m_tools), m_settings, TwoPixels());
    Write("plain.vlx", plain);  // never enciphered
    Write("short.vlx", Bytes({1, 2, 3}));
    {
        // A correctly enciphered file under the wrong phrase. Its plain source is removed again,
        // leaving only the three files to be refused.
        FileCipher otherKey(build_settings::kToolLibraryPassPhrase);
        Write("tools.plain", plain);
        ASSERT_TRUE(otherKey.Encipher(File("tools.plain"), File("otherkey.vlx")));
        std::filesystem::remove(File("tools.plain"));
    }
    for (const char* name : {"plain.vlx", "short.vlx", "otherkey.vlx"}) {
        SCOPED_TRACE(name);
        ProjectContents read;
        EXPECT_EQ(project_file::ReadFile(File(name), File(kPlainName), read), ProjectFailure::cannotDecipher);
        // The folder holds several files here, so the plain file is looked up by name instead of
        // comparing the whole listing.
        EXPECT_FALSE(std::filesystem::exists(File(kPlainName)));
    }
    ProjectContents read;
    // A file that does not exist has a failure of its own, apart from one that cannot be
    // deciphered.
    EXPECT_EQ(project_file::ReadFile(File("missing.vlx"), File(kPlainName), read), ProjectFailure::missingFile);
}

TEST_F(ProjectFileTest, FailuresHaveTheirMessages) {
    using Texts = std::vector<std::string>;
    const std::string cannotOpen = "The Project file cannot be opened!\nIt maybe corrupted file.";
    const std::string incorrect = "The Template and Tool Configuration in this project is incorrect!";
    // The texts are compared whole, punctuation included. A missing file gives two messages in
    // this order, while an undecipherable and a damaged file give the same single one.
    EXPECT_EQ(project_file::FailureMessages(ProjectFailure::none), Texts{});
    EXPECT_EQ(project_file::FailureMessages(ProjectFailure::missingFile), (Texts{"Decryption failed !", cannotOpen}));
    EXPECT_EQ(project_file::FailureMessages(ProjectFailure::cannotDecipher), Texts{cannotOpen});
    EXPECT_EQ(project_file::FailureMessages(ProjectFailure::damaged), Texts{cannotOpen});
    EXPECT_EQ(project_file::FailureMessages(ProjectFailure::badTools),
              Texts{"The selected tool in this project is invalid!."});
    EXPECT_EQ(project_file::FailureMessages(ProjectFailure::badSettings), Texts{incorrect});
}

// A failed write names the project the user saves, also when it is the
// plain archive in the data folder that cannot be written.
TEST_F(ProjectFileTest, FailedWriteKeepsTheOlderProject) {
    WriteProject("job.vlx", project_file::ArchiveBytes({}, m_settings, TwoPixels()));
    // Kept to show that neither failed write touches the project already there.
    const std::vector<uint8_t> before = Read("job.vlx");
    ScopedMessageRecorder messages;
    // First the plain archive has no folder, then the project itself has none. The two messages
    // must come in this order and differ in their last sentence.
    EXPECT_FALSE(project_file::WriteFile(File("job.vlx"), File("gone") / kPlainName, {1, 2, 3}));
    EXPECT_FALSE(project_file::WriteFile(File("gone") / "job.vlx", File(kPlainName), {1, 2, 3}));
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{
                  "The file cannot be written:\n" + File("job.vlx").string() + "\nThe data folder does not exist.",
                  "The file cannot be written:\n" + (File("gone") / "job.vlx").string() + "\nIts folder does not exist."}));
    EXPECT_EQ(Read("job.vlx"), before);
    // The second write had a usable place for its plain archive, so this also shows that none is
    // left after the failure.
    EXPECT_EQ(Entries(), std::vector<std::string>{"job.vlx"});
}

}  // namespace
