/*
 * Checks how one template is stored in a file and how its lengths change unit. A template is
 * written and read back, then the same reader is offered other records, nothing at all and a
 * shortened template, and the object passed in must keep its contents. The unit tests fill the
 * lengths of a template, convert them and convert again. The last test hands a template file to
 * the tool and material imports, which must refuse it. Contents are mostly compared as serialised
 * bytes, so a change in a stored field shows without naming that field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "datafiles/TemplateFile.h"
#include "datafiles/TemplateUnit.h"
#include "datafiles/MaterialLibrary.h"
#include "datafiles/ToolLibrary.h"
#include "records/MaterialDatabase.h"
#include "records/ToolDatabase.h"
#include "records/VersionTag.h"
#include "tests/records/FixtureBytes.h"
#include "tests/records/RecordFixtures.h"

namespace {

class TemplateFileTest : public StoreTest {};

TEST_F(TemplateFileTest, WrittenTemplateReadsBackAndOnlyTemplatesAreTaken) {
    CTemplateDatabase written("word");
    written.SetSheetWidth(48.0f);
    written.SetUnit(0);
    written.m_ToolSelectedNameList = {"ROUND R3.00"};
    ASSERT_TRUE(template_file::WriteFile(File("word.d1t"), written));
    // The file equals the serialised record byte for byte, so nothing such as a count stands in
    // front of it.
    EXPECT_EQ(Read("word.d1t"), Stored(written));

    CTemplateDatabase read;
    ASSERT_TRUE(template_file::ReadFile(File("word.d1t"), read));
    EXPECT_EQ(Stored(read), Stored(written));

    // Another kind of data file under a template's name changes nothing.
    const CToolDatabase tool(CToolDatabase::toolRound, 101, "ROUND R3.00", 0, 3.0f, 1, 1, 0, 0, 0.75f, 1);
    const CMaterialDatabase steel("Steel", 0, 7.85f, 580.0f);
    FixtureBytes toolList;
    // A count of 1 and then the tool is how a tool library looks before it is enciphered.
    toolList.I32(1).Append(Stored(tool));
    FixtureBytes newer;
    // The class is the right one and only the version text is unknown, so reading gets as far as
    // the record's own check. That check raises messages, which is why this case stays out of the
    // table below.
    newer.NewClassTag("CTemplateDatabase").Str(MakeVersionTag("Velmora Template Database version 9", RecordKeyPhrase()));
    const std::vector<uint8_t> whole = Stored(written);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"Empty", {}},
        {"Tool", Stored(tool)},
        {"ToolList", toolList.Get()},
        {"Material", Stored(steel)},
        {"NullObject", Bytes({0, 0})},
        {"CutShort", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
    };
    // Taken once, because the same object goes through all the cases and has to come out of each
    // one unchanged.
    const std::vector<uint8_t> before = Stored(read);
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(template_file::ReadBytes(bytes, read));
        EXPECT_EQ(Stored(read), before);
    }
    ScopedMessageRecorder messages;
    EXPECT_FALSE(template_file::ReadBytes(newer.Get(), read));
    EXPECT_EQ(messages.Texts().size(), 2u);  // the record's own version messages
    EXPECT_EQ(Stored(read), before);
    EXPECT_FALSE(template_file::ReadFile(File("missing.d1t"), read));
}

TEST_F(TemplateFileTest, FailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(template_file::WriteFile(File("t.d1t"), CTemplateDatabase("old")));
    LoseDataFolder();
    ScopedMessageRecorder messages;
    EXPECT_FALSE(template_file::WriteFile(File("gone") / "t.d1t", CTemplateDatabase("new")));
    // The whole list is compared, so a second message would fail the test as much as a wrong path
    // would.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The file cannot be written:\n" +
                                                         (File("gone") / "t.d1t").string() + "\nIts folder does not exist."});
    EXPECT_EQ(Read("t.d1t"), Stored(CTemplateDatabase("old")));
}

// One row of the conversion table. The case names give the codes: 0 is inch, 1 is millimetre, and
// 2 is a unit the conversion does not know.
struct UnitCase {
    const char* name;
    int32_t templateUnit;
    int32_t systemUnit;
    float value;           // every length before
    int32_t expectedUnit;
    float expected;        // every length after
};

TEST(TemplateUnitTest, LengthsFollowTheDocumentUnitOnlyWhenTheTemplateIsInTheOther) {
    // 48 inches are 48 * 25.4 = 1219.2 millimetres. The third row goes the other way: a system
    // unit of 2 is treated like inch, so 1219.2 / 25.4 = 48 and the template ends with unit 0.
    const UnitCase cases[] = {
        {"InchIntoMillimetres", 0, 1, 48.0f, 1, 1219.2f},
        {"MillimetresIntoInch", 1, 0, 25.4f, 0, 1.0f},
        {"MillimetresIntoOtherUnit", 1, 2, 1219.2f, 0, 48.0f},
        {"MillimetresStay", 1, 1, 48.0f, 1, 48.0f},
        {"InchStays", 0, 0, 48.0f, 0, 48.0f},
        {"UnknownUnitIsNeverConverted", 2, 1, 48.0f, 2, 48.0f},
        {"UnknownUnitInInch", 2, 0, 48.0f, 2, 48.0f},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTemplateDatabase t;
        t.SetUnit(c.templateUnit);
        // Pointers let the same list set the lengths and check them. A length that the conversion
        // leaves out keeps its old value and fails in the converting rows.
        float* lengths[] = {&t.m_fThickness,     &t.m_fMinClearance,   &t.m_fSheetHeight,    &t.m_fSheetWidth,
                            &t.m_fLaserMinWidth, &t.m_fLaserMinHeight, &t.m_fLaserMinRadius, &t.m_fLaserMaxWidth,
                            &t.m_fLaserMaxHeight, &t.m_fLaserMaxRadius, &t.m_fGroupMinWidth, &t.m_fGroupMinHeight,
                            &t.m_fGroupMinRadius, &t.m_fGroupMaxWidth,  &t.m_fGroupMaxHeight, &t.m_fGroupMaxRadius,
                            &t.m_fBorderBottom,  &t.m_fBorderTop,      &t.m_fBorderRight,    &t.m_fBorderLeft};
        for (float* length : lengths) *length = c.value;
        t.SetRectangleRatio(48.0f);  // has no unit

        // The result tells whether something was converted: true in the first three rows, false in
        // the last four.
        EXPECT_EQ(ConvertTemplateUnit(t, c.systemUnit), c.expectedUnit != c.templateUnit);
        EXPECT_EQ(t.GetUnit(), c.expectedUnit);
        for (float* length : lengths) EXPECT_FLOAT_EQ(*length, c.expected);
        EXPECT_EQ(t.GetRectangleRatio(), 48.0f);
        // This holds for system unit 2 as well: the first call leaves the template in inches, and
        // inches need no conversion there.
        const float once = t.GetSheetWidth();
        EXPECT_FALSE(ConvertTemplateUnit(t, c.systemUnit));  // a second application changes nothing
        EXPECT_EQ(t.GetSheetWidth(), once);
    }
    // Worked out in double precision, stored as float.
    CTemplateDatabase t;
    t.SetUnit(0);
    t.SetSheetWidth(48.0f);
    ConvertTemplateUnit(t, 1);
    // Compared exactly, since EXPECT_FLOAT_EQ above tolerates a few units in the last place and
    // could miss a product rounded in float.
    EXPECT_EQ(t.GetSheetWidth(), static_cast<float>(48.0 * 25.4));
}

}  // namespace

namespace {

class TemplateGivenAsLibraryTest : public StoreTest {};

// A template file chosen where a tool library or material file is expected
// is refused, and the library and its file stay as they were.
TEST_F(TemplateGivenAsLibraryTest, IsRefusedAndChangesNothing) {
    ASSERT_TRUE(template_file::WriteFile(File("template.d1t"), CTemplateDatabase("word")));
    {
        ScopedMessageRecorder messages;
        ToolLibrary tools;
        tools.LoadToolDatabase();
        MaterialLibrary materials;
        materials.LoadMaterialDatabase();
        // Read after both loads, which fill the libraries and leave their files in place, so the
        // comparison below starts from a settled state.
        const std::vector<uint8_t> toolFile = Read("ToolDatabase.d1t");
        const std::vector<uint8_t> materialFile = Read("MaterialDatabase.d1t");
        const int toolCount = tools.GetToolCount();
        const int materialCount = materials.GetMaterialCount();

        EXPECT_FALSE(tools.ImportToolDatabase(File("template.d1t")));
        EXPECT_FALSE(materials.ImportMaterialDatabase(File("template.d1t")));
        EXPECT_EQ(tools.GetToolCount(), toolCount);
        EXPECT_EQ(materials.GetMaterialCount(), materialCount);
        EXPECT_EQ(Read("ToolDatabase.d1t"), toolFile);
        EXPECT_EQ(Read("MaterialDatabase.d1t"), materialFile);
    }
}

}  // namespace
