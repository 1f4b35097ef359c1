/*
 * Tests how CTemplateDatabase is stored: its defaults, its copies, the version 5 layout it writes,
 * the versions 1 to 5 it reads and the input it refuses. TemplateFixture builds the bytes of a
 * chosen version side by side with the record they should give. Reading tests pass those bytes
 * through an archive and compare the result with that record; the writing test goes the other way.
 * Records are compared by their written bytes, so a fault in writing can show up in the reading
 * tests too. The record classes must be registered before an archive can create the object from
 * its stored class name, which the test fixture does in SetUp.
 */
#include <gtest/gtest.h>

#include "FixtureBytes.h"
#include "platform/core/Archive.h"
#include "records/TemplateDatabase.h"
#include "records/RecordClasses.h"
#include "records/VersionTag.h"
#include "support/TestSupport.h"

namespace {

using T = CTemplateDatabase;

// Compared as a whole list, so both texts must be reported once and in this order.
const std::vector<std::string> kInvalidVersionMessages = {
    "Invalid Template Database File file version !",
    "Please remove or delete the Template Database File from the application folder"};

// A template file written by hand from the format's tables: each field gets a
// value of its own, written into the bytes and set in the record expected
// after reading, so that a field read into the wrong place shows.
class TemplateFixture {
public:
    // `firstNonPunchCopy` is the value of the first of the two copies of the
    // non-punch share; the second copy holds 12.5.
    explicit TemplateFixture(int version,
                             std::vector<std::string> names = {"TOOL A", "TOOL B", "TOOL C"},
                             float firstNonPunchCopy = 12.5f) {
        // The order of the calls below is the order of the fields in the file. It isn't the order
        // of the versions: from version 4 on, group D stands before group C, although C is already
        // in version 3. Moving a call changes the layout that the tests demand.
        m_bytes.NewClassTag("CTemplateDatabase")
            .Str(MakeVersionTag("Velmora Template Database version " + std::to_string(version),
                                RecordKeyPhrase()));
        GroupA(firstNonPunchCopy);
        m_bytes.I32(static_cast<int32_t>(names.size()));
        for (const std::string& name : names) m_bytes.Str(name);
        m_namesEnd = m_bytes.Get().size();
        // The names are moved away here, so the count and the strings must be written before this
        // line.
        m_expected.m_ToolSelectedNameList = std::move(names);
        if (version >= 2) GroupB();
        // Seven values of 4 bytes, 28 in all, stand where version 4 has group D. They go into the
        // bytes but not into the expected record, which keeps its defaults for group D. A reader
        // that didn't skip exactly 28 bytes would shift group C, and 91.5 or 93 would turn up in
        // some field.
        if (version == 3) m_bytes.F32(91.5f).F32(92.5f).I32(93).I32(94).F32(95.5f).I32(96).I32(97);
        if (version >= 4) GroupD();
        if (version >= 3) GroupC();
        if (version >= 4) GroupE();
        if (version >= 5) GroupF();
    }

    const FixtureBytes& Bytes() const { return m_bytes; }
    const T& Expected() const { return m_expected; }
    // Offset just past the last tool name, where group B starts from version 2 on. The test of a
    // broken name list cuts relative to it.
    size_t NamesEnd() const { return m_namesEnd; }

private:
    // Steps of 0.25 from 1000 are exact in a float, so values survive the round trip bit for bit.
    // The first calls give 1000.25, 1000.5 and 1000.75.
    void F(float T::*field) {
        m_nextFloat += 0.25f;
        m_expected.*field = m_nextFloat;
        m_bytes.F32(m_nextFloat);
    }
    // Flags get such numbers too: m_bClusterRecognition is written as 106, not 1. A reader or
    // writer that reduced flags to 0 or 1 would fail the comparison.
    void I(int32_t T::*field) {
        m_expected.*field = ++m_nextInt;
        m_bytes.I32(m_nextInt);
    }
    // Shares its counter with I, so no number is used twice: the template name is "text 101", the
    // material name "text 102", and the tool order after them 103.
    void S(std::string T::*field) {
        m_expected.*field = "text " + std::to_string(++m_nextInt);
        m_bytes.Str(m_expected.*field);
    }

    void GroupA(float firstNonPunchCopy) {
        S(&T::m_strTemplateName);
        F(&T::m_fThickness);
        F(&T::m_fSheetWidth);
        F(&T::m_fSheetHeight);
        S(&T::m_strMaterialName);
        F(&T::m_fMinClearance);
        I(&T::m_nToolOrder);
        I(&T::m_nMappingMode);
        I(&T::m_nToolingMode);
        I(&T::m_bClusterRecognition);
        S(&T::m_strClusterToolName);
        I(&T::m_nPatternType);
        I(&T::m_nPixelSampling);
        I(&T::m_nDataRangeType);
        // The first copy goes into the bytes alone. With its default of 12.5 both copies agree, as
        // the byte-for-byte writing test needs; with another value, a reader that took this copy
        // would be caught.
        m_bytes.F32(firstNonPunchCopy);
        I(&T::m_nCircularAngleDirection);
        F(&T::m_fRectangleRatio);
        I(&T::m_nCircularCoverage);
        F(&T::m_fSpiralAngleFactor);
        I(&T::m_nPatternAngle);
        I(&T::m_nUnit);
        m_expected.m_fNonPunchPercent = 12.5f;
        m_bytes.F32(12.5f);
        I(&T::m_nLaserToolShape);
        F(&T::m_fLaserMinWidth);
        F(&T::m_fLaserMinHeight);
        F(&T::m_fLaserMinRadius);
        F(&T::m_fLaserMaxWidth);
        F(&T::m_fLaserMaxHeight);
        F(&T::m_fLaserMaxRadius);
        I(&T::m_nLaserToolCount);
        I(&T::m_nGroupToolShape);
        F(&T::m_fGroupMinWidth);
        F(&T::m_fGroupMinHeight);
        F(&T::m_fGroupMinRadius);
        F(&T::m_fGroupMaxWidth);
        F(&T::m_fGroupMaxHeight);
        F(&T::m_fGroupMaxRadius);
        I(&T::m_nGroupToolCount);
        F(&T::m_fLaserToolAngle);
        I(&T::m_nClusterSegmentsV);
        I(&T::m_nClusterSegmentsH);
    }
    void GroupB() {
        I(&T::m_nRectInclination);
        I(&T::m_nAngleInclination);
        I(&T::m_nGapCalculation);
        I(&T::m_nRectToolRotation);
        I(&T::m_nAngleToolRotation);
        I(&T::m_nRandom1Candidates);
        I(&T::m_nRandom2Candidates);
        I(&T::m_nSpiralAngleDirection);
        I(&T::m_nSpiralCoverage);
        F(&T::m_fBorderTop);
        F(&T::m_fBorderBottom);
        F(&T::m_fBorderLeft);
        F(&T::m_fBorderRight);
    }
    void GroupD() {
        F(&T::m_fStipple1Damping);
        F(&T::m_fStipple1Velocity);
        F(&T::m_fStipple1MinForce);
        I(&T::m_nStipple1Samples);
        I(&T::m_nStipple1Seeding);
        I(&T::m_bStipple1Adaptive);
        I(&T::m_nStipple1Iterations);
    }
    void GroupC() {
        I(&T::m_nRandom3Candidates);
        I(&T::m_bRandom1Reuse);
        I(&T::m_bRandom2Reuse);
        I(&T::m_bStipple1Reuse);
        I(&T::m_bStipple2Reuse);
        I(&T::m_nStipple2Samples);
        I(&T::m_nStipple2Iterations);
        I(&T::m_bStipple2ToolRotation);
        I(&T::m_nStipple2RotationOffset);
    }
    void GroupE() {
        I(&T::m_nStipple2Seeding);
        I(&T::m_nCircularSeedingFactor);
        I(&T::m_bStipple1Reverse);
        I(&T::m_bStipple2Reverse);
    }
    void GroupF() {
        I(&T::m_nColorTolerance);
        I(&T::m_nPixelCalculation);
        F(&T::m_fCustomRed);
        F(&T::m_fCustomGreen);
        F(&T::m_fCustomBlue);
    }

    size_t m_namesEnd = 0;
    FixtureBytes m_bytes;
    T m_expected;
    // The counters run on through all groups, so the value a field gets depends on the calls
    // before it. Tests should take expected values from Expected() and not spell these numbers
    // out.
    int32_t m_nextInt = 100;
    float m_nextFloat = 1000.0f;
};

std::vector<uint8_t> Written(const T& record) {
    CArchive ar;
    ar.WriteObject(&record);
    return ar.TakeBuffer();
}

std::unique_ptr<T> ReadTemplate(const std::vector<uint8_t>& bytes) {
    CArchive ar(bytes);
    std::unique_ptr<T> record = ar.ReadObjectAs<T>();
    // Leftover bytes would mean that the reader took a version for a shorter layout, even if the
    // fields it did read were right.
    EXPECT_EQ(ar.GetRemaining(), 0u);
    return record;
}

// The record's own data, after the class tag of a new class (23 bytes).
std::vector<uint8_t> RecordData(const std::vector<uint8_t>& object) {
    // 2 bytes of new-class mark, 2 of schema, 2 of name length and the 17 characters of
    // "CTemplateDatabase" make 23. What remains starts with the version tag, where Serialize
    // begins. The input must hold at least these 23 bytes.
    return std::vector<uint8_t>(object.begin() + 23, object.end());
}

// Every field and name is in the version 5 layout, so equal bytes mean equal records.
void ExpectSameTemplate(const T& actual, const T& expected) {
    EXPECT_EQ(HexDump(Written(actual)), HexDump(Written(expected)));
}

class TemplateDatabaseTest : public ::testing::Test {
protected:
    // Runs before each test of this class, so registering the classes must bear repetition.
    void SetUp() override { RegisterRecordClasses(); }
};

}  // namespace

TEST_F(TemplateDatabaseTest, DefaultsOfEveryConstruction) {
    T record;
    EXPECT_EQ(record.GetTemplateName(), "SYSTEM DEFAULT TEMPLATE");
    EXPECT_EQ(record.GetClusterToolName(), "Select Cluster Tool");
    EXPECT_EQ(record.GetMaterialName(), "");
    EXPECT_TRUE(record.m_ToolSelectedNameList.empty());
    EXPECT_EQ(record.GetUnit(), 1);
    EXPECT_EQ(record.GetToolingMode(), 1);
    EXPECT_EQ(record.GetPatternType(), 2);
    EXPECT_EQ(record.GetPatternAngle(), 45);
    EXPECT_EQ(record.GetStipple2Samples(), 2000);
    EXPECT_EQ(record.GetCircularSeedingFactor(), 6);
    EXPECT_EQ(record.GetSheetWidth(), 1220.0f);
    EXPECT_EQ(record.GetCustomRed(), 0.333f);

    // Every default as it stands in the newest layout, with the float
    // encodings of 1220.0 and 0.333 spelled out.
    const std::vector<uint8_t> bytes = Written(record);
    // The 23 bytes of the class tag, one length byte and the version tag, which is taken to be as
    // long as its plain text: 23 + 1 + 35 = 59. The 32 bytes compared from there are the name's
    // length byte, its 23 characters, the thickness 2.5 and the sheet width 1220.
    const size_t fieldsStart = 2 + 2 + 2 + 17 + 1 + std::string("Velmora Template Database version 5").size();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + fieldsStart, bytes.begin() + fieldsStart + 32),
              Bytes({23, 'S', 'Y', 'S', 'T', 'E', 'M', ' ', 'D', 'E', 'F', 'A', 'U', 'L', 'T', ' ',
                     'T', 'E', 'M', 'P', 'L', 'A', 'T', 'E', 0x00, 0x00, 0x20, 0x40, 0x00, 0x80,
                     0x98, 0x44}));
    // The three custom colour shares end the version 5 layout, 4 bytes each. A group added behind
    // them would move this check.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 12, bytes.end()),
              Bytes({0xFA, 0x7E, 0xAA, 0x3E, 0xFA, 0x7E, 0xAA, 0x3E, 0xFA, 0x7E, 0xAA, 0x3E}));

    T named("Customer job");
    EXPECT_EQ(named.GetTemplateName(), "Customer job");
    // With the name set back, nothing may differ, so the constructor that takes a name must set
    // the same defaults as the plain one.
    named.SetTemplateName("SYSTEM DEFAULT TEMPLATE");
    ExpectSameTemplate(named, record);
}

TEST_F(TemplateDatabaseTest, SetDefaultsKeepsTheToolNamesAndCopiesReplaceThem) {
    const TemplateFixture fixture(5);
    // Starts from a record whose fields hold the fixture's values, so that a field SetDefaults
    // forgot would still show its old value.
    T record = fixture.Expected();
    record.SetDefaults();
    T expected;
    expected.m_ToolSelectedNameList = fixture.Expected().m_ToolSelectedNameList;
    ExpectSameTemplate(record, expected);

    T target;
    // Four old names against three new ones, and below one against three: the list has to shrink
    // in one case and grow in the other, and appended names would show in both.
    target.m_ToolSelectedNameList = {"OLD 1", "OLD 2", "OLD 3", "OLD 4"};
    target.Assign(fixture.Expected());
    ExpectSameTemplate(target, fixture.Expected());
    target.m_ToolSelectedNameList = {"OLD"};
    target.CopyFrom(fixture.Expected());
    ExpectSameTemplate(target, fixture.Expected());
    const T copy(fixture.Expected());
    ExpectSameTemplate(copy, fixture.Expected());
}

TEST_F(TemplateDatabaseTest, WritesTheNewestLayoutByteForByte) {
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"TOOL A", "TOOL B", "TOOL C"}, std::vector<std::string>{}}) {
        const TemplateFixture fixture(5, names);
        EXPECT_EQ(HexDump(Written(fixture.Expected())), HexDump(fixture.Bytes().Get()));
    }
}

TEST_F(TemplateDatabaseTest, ReadsEveryVersionAndKeepsDefaultsOfFieldsItLacks) {
    for (int version = 1; version <= 5; ++version) {
        SCOPED_TRACE(version);
        // The two copies of the non-punch share differ: the second counts.
        const TemplateFixture fixture(version, {"TOOL A", "TOOL B", "TOOL C"}, 77.0f);
        // The fixture's expected record starts from the defaults and gets just the groups of this
        // version. Both records are then written as version 5, so the comparison covers the
        // missing fields as well.
        std::unique_ptr<T> record = ReadTemplate(fixture.Bytes().Get());
        ASSERT_TRUE(record);
        ExpectSameTemplate(*record, fixture.Expected());
        EXPECT_EQ(record->GetNonPunchPercent(), 12.5f);
        // Fields the version lacks keep their defaults (the expected record
        // holds them too; these spell a few out). Version 3 holds seven
        // stippling values of another layout, which are skipped.
        if (version < 2) {
            EXPECT_EQ(record->GetBorderLeft(), 0.0f);
        }
        if (version < 3) {
            EXPECT_EQ(record->GetRandom3Candidates(), 20);
        }
        if (version < 4) {
            EXPECT_EQ(record->GetStipple1Damping(), 0.5f);
            EXPECT_EQ(record->GetStipple1Iterations(), 35);
        }
        if (version < 5) {
            EXPECT_EQ(record->GetColorTolerance(), 1);
            EXPECT_EQ(record->GetCustomBlue(), 0.333f);
        }
    }
}

TEST_F(TemplateDatabaseTest, ReadingReplacesTheToolNamesOfTheTarget) {
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"NEW"}, std::vector<std::string>{}}) {
        const TemplateFixture fixture(5, names);
        T target;
        target.m_ToolSelectedNameList = {"STALE 1", "STALE 2"};
        // Serialize is called directly on a filled target, because ReadObjectAs makes a new object
        // that has no stale names to replace. The empty list matters here: a count of 0 must still
        // clear the old names.
        CArchive ar(RecordData(fixture.Bytes().Get()));
        target.Serialize(ar);
        EXPECT_EQ(target.m_ToolSelectedNameList, names);
    }
}

TEST_F(TemplateDatabaseTest, BrokenToolNameListFailsTheWholeReadAfterItsMessage) {
    for (int version : {1, 2, 5}) {
        SCOPED_TRACE(version);
        const TemplateFixture fixture(version);
        // Truncated takes the number of bytes to drop, so this keeps NamesEnd() - 3 bytes: the
        // last name announces 6 characters but ends after "TOO". The count and the first two names
        // are still whole.
        const std::vector<uint8_t> cut = fixture.Bytes().Truncated(fixture.Bytes().Get().size() -
                                                                   (fixture.NamesEnd() - 3));
        ScopedMessageRecorder recorder;
        CArchive ar(cut);
        EXPECT_THROW(ar.ReadObjectAs<T>(), CArchiveException);
        EXPECT_EQ(recorder.Texts(),
                  std::vector<std::string>{"Something goes wrong with m_ToolSelectedNameList"});
    }
}

TEST_F(TemplateDatabaseTest, FailedReadLeavesTheTargetUnchanged) {
    const TemplateFixture fixture(5);
    // Drops 3 of the 4 bytes of the last field, m_fCustomBlue. By then all other fields have been
    // read, so the target stays unchanged only if nothing is stored in it until the whole record
    // is in.
    const std::vector<uint8_t> data = RecordData(fixture.Bytes().Truncated(3));

    T target("Kept");
    target.m_ToolSelectedNameList = {"KEPT"};
    const T before(target);
    CArchive ar(data);
    try {
        target.Serialize(ar);
        ADD_FAILURE() << "a short record was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::endOfFile);
    }
    ExpectSameTemplate(target, before);
}

TEST_F(TemplateDatabaseTest, UnknownVersionTagFailsWithTheTwoMessages) {
    for (const char* text : {"Velmora Database version 4", "Velmora Template Database version 6",
                             "velmora template database version 5"}) {
        SCOPED_TRACE(text);
        FixtureBytes bytes;
        // No fields follow the tag. The read must stop at the tag with badVersion; going on to the
        // fields would end in endOfFile instead. The three texts differ in the wording, the number
        // and the letter case.
        bytes.NewClassTag("CTemplateDatabase").Str(MakeVersionTag(text, RecordKeyPhrase()));
        ScopedMessageRecorder recorder;
        CArchive ar(bytes.Get());
        try {
            ar.ReadObjectAs<T>();
            ADD_FAILURE() << "an unknown version was read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), CArchiveException::badVersion);
        }
        EXPECT_EQ(recorder.Texts(), kInvalidVersionMessages);
    }
}
