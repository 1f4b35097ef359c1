/*
 * Fixes the archived bytes of CMaterialDatabase and CRenderData records and checks how they are
 * read back. The expected bytes are built by hand with FixtureBytes, so writing and reading are
 * each compared with a fixed layout and not just with each other. Each record is a class tag, a
 * version tag made from a text and a key phrase, then its values. The failure tests damage one of
 * these parts and check the cause, the messages and, for a material, that the old values stay.
 */
#include <gtest/gtest.h>

#include "FixtureBytes.h"
#include "platform/core/Archive.h"
#include "records/MaterialDatabase.h"
#include "records/RenderData.h"
#include "records/RecordClasses.h"
#include "records/VersionTag.h"
#include "support/TestSupport.h"

namespace {

class MaterialAndHitTest : public ::testing::Test {
protected:
    // This runs before each test, so registering the classes must bear being repeated within one
    // process. Reading depends on it, because the archive holds the class as a name.
    void SetUp() override { RegisterRecordClasses(); }
};

std::vector<uint8_t> Written(const CObject& record) {
    // A fresh archive makes the record the first of its class, so the full class tag with the name
    // is written, as NewClassTag builds it.
    CArchive ar;
    ar.WriteObject(&record);
    return ar.TakeBuffer();
}

FixtureBytes MaterialHeader(const std::string& versionText) {
    FixtureBytes bytes;
    bytes.NewClassTag("CMaterialDatabase").Str(MakeVersionTag(versionText, RecordKeyPhrase()));
    return bytes;
}

FixtureBytes HitHeader(const std::string& versionText) {
    FixtureBytes bytes;
    // Hits use a key phrase of their own, so a tag made for a material does not fit here even if
    // its text is right.
    bytes.NewClassTag("CRenderData").Str(MakeVersionTag(versionText, HitKeyPhrase()));
    return bytes;
}

// Reads one object of class T and expects the read to fail with `messages`.
template <class T>
void ExpectRefused(const std::vector<uint8_t>& bytes, CArchiveException::Cause cause,
                   const std::vector<std::string>& messages) {
    // The recorder must exist before the read to catch the messages given during it. An empty
    // expected list means that the read has to fail silently.
    ScopedMessageRecorder recorder;
    CArchive ar(bytes);
    try {
        ar.ReadObjectAs<T>();
        // Reached only if nothing was thrown. ADD_FAILURE does not leave the function, so the
        // messages are still compared.
        ADD_FAILURE() << "the record was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), cause);
    }
    EXPECT_EQ(recorder.Texts(), messages);
}

const std::vector<std::string> kInvalidMaterialMessages = {
    "Invalid Material Database file version !",
    "Please remove *** MaterialDatabase.dat *** file from the application folder"};

}  // namespace

TEST_F(MaterialAndHitTest, MaterialIsWrittenAndReadByteForByte) {
    const CMaterialDatabase steel("Stainless 304", 0x00C0B0A0, 7.93f, 515.0f);
    FixtureBytes expected = MaterialHeader("Velmora Material Database version 1");
    // The colour 0x00C0B0A0 is stored low byte first as A0 B0 C0 00, and 515.0, whose bits are
    // 0x4400C000, as 00 C0 00 44.
    expected.Str("Stainless 304")
        .Append(Bytes({0xA0, 0xB0, 0xC0, 0x00}))
        .F32(7.93f)
        .Append(Bytes({0x00, 0xC0, 0x00, 0x44}));  // 515.0
    EXPECT_EQ(HexDump(Written(steel)), HexDump(expected.Get()));

    CArchive ar(expected.Get());
    std::unique_ptr<CMaterialDatabase> back = ar.ReadObjectAs<CMaterialDatabase>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetName(), "Stainless 304");
    EXPECT_EQ(back->GetColor(), 0x00C0B0A0u);
    // Exact comparison of floats is right here, because their four bytes are stored and read
    // unchanged.
    EXPECT_EQ(back->GetDensity(), 7.93f);
    EXPECT_EQ(back->GetTensile(), 515.0f);
}

TEST_F(MaterialAndHitTest, MaterialStartsWithDefinedValues) {
    const CMaterialDatabase blank;
    FixtureBytes zeros = MaterialHeader("Velmora Material Database version 1");
    zeros.Str("").U32(0).F32(0.0f).F32(0.0f);
    EXPECT_EQ(Written(blank), zeros.Get());

    // None of the starting values equals its default, so a field that SetDefaults missed would
    // show. These defaults differ from those of a blank record, which has an empty name and zeros.
    CMaterialDatabase material("Old", 5, 2.0f, 3.0f);
    material.SetDefaults();
    EXPECT_EQ(material.GetName(), "NEW MATERIAL");
    EXPECT_EQ(material.GetColor(), 0u);
    EXPECT_EQ(material.GetDensity(), 1.0f);
    EXPECT_EQ(material.GetTensile(), 1.0f);
}

TEST_F(MaterialAndHitTest, MaterialReadFailsAsAWhole) {
    // The key phrase is right but the text belongs to another kind of record, so the version is
    // refused although the values after it would fit.
    FixtureBytes templateTag = MaterialHeader("Velmora Template Database version 5");
    templateTag.Str("Steel").U32(0).F32(1.0f).F32(1.0f);
    ExpectRefused<CMaterialDatabase>(templateTag.Get(), CArchiveException::badVersion,
                                     kInvalidMaterialMessages);

    FixtureBytes full = MaterialHeader("Velmora Material Database version 1");
    full.Str("Steel").U32(0).F32(1.0f).F32(1.0f);
    // One byte short, the last float cannot be read. This gives endOfFile without a message,
    // unlike a wrong version.
    ExpectRefused<CMaterialDatabase>(full.Truncated(1), CArchiveException::endOfFile, {});

    // A record read into an existing material keeps it whole when the read fails.
    CMaterialDatabase target("Kept", 7, 8.0f, 9.0f);
    // Serialize starts after the class tag, whose 23 bytes are three 16-bit numbers and the 17
    // letters of the class name. Without the last two bytes, name, colour and density can still be
    // read and the tensile value fails, so the target must not change until all values are in.
    CArchive ar(std::vector<uint8_t>(full.Get().begin() + 23, full.Get().end() - 2));
    EXPECT_THROW(target.Serialize(ar), CArchiveException);
    EXPECT_EQ(target.GetName(), "Kept");
    EXPECT_EQ(target.GetColor(), 7u);
}

TEST_F(MaterialAndHitTest, HitIsWrittenByteForByteWithAOneByteVisibleFlag) {
    // 10 to the right of and 20 below the sheet centre, y stored upward.
    CRenderData hit(3, 10.0f, -20.0f, 45.0f, 7);
    EXPECT_TRUE(hit.IsVisible());
    EXPECT_EQ(hit.GetY(), -20.0f);
    // A new hit is visible, so the flag is cleared to make the written byte differ from the
    // default, which the blank record below shows as 1.
    hit.SetVisible(false);
    FixtureBytes expected = HitHeader("Velmora CRender version 1");
    expected.I32(3)
        .Append(Bytes({0x00, 0x00, 0x20, 0x41}))   // 10.0
        .Append(Bytes({0x00, 0x00, 0xA0, 0xC1}))   // -20.0
        .F32(45.0f)
        .I32(7)
        .U8(0);
    EXPECT_EQ(HexDump(Written(hit)), HexDump(expected.Get()));

    const CRenderData blank;
    FixtureBytes zeros = HitHeader("Velmora CRender version 1");
    zeros.I32(0).F32(0.0f).F32(0.0f).F32(0.0f).I32(0).U8(1);
    EXPECT_EQ(Written(blank), zeros.Get());
}

TEST_F(MaterialAndHitTest, HitReadsAnyNonZeroVisibleByteAsVisible) {
    for (int stored : {0, 1, 2, 255}) {
        FixtureBytes bytes = HitHeader("Velmora CRender version 1");
        bytes.I32(-1).F32(1.5f).F32(-2.5f).F32(90.0f).I32(255).U8(static_cast<uint8_t>(stored));
        CArchive ar(bytes.Get());
        std::unique_ptr<CRenderData> hit = ar.ReadObjectAs<CRenderData>();
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->IsVisible(), stored != 0) << stored;
        EXPECT_EQ(hit->GetToolIndex(), -1);
        EXPECT_EQ(hit->GetX(), 1.5f);
        EXPECT_EQ(hit->GetY(), -2.5f);
        EXPECT_EQ(hit->GetAngle(), 90.0f);
        EXPECT_EQ(hit->GetColorIndex(), 255);
        // Nothing is left over, so the flag takes exactly one byte of the archive.
        EXPECT_EQ(ar.GetRemaining(), 0u);
    }
}

TEST_F(MaterialAndHitTest, HitReadFailsAsAWhole) {
    // A tag made with the record key phrase instead of the hit key phrase is unknown.
    FixtureBytes recordKey;
    recordKey.NewClassTag("CRenderData").Str(MakeVersionTag("Velmora CRender version 1", RecordKeyPhrase()));
    ExpectRefused<CRenderData>(recordKey.Get(), CArchiveException::badVersion,
                               {"Invalid CRender Data file version !"});

    FixtureBytes full = HitHeader("Velmora CRender version 1");
    // A missing flag is an error, not a hit that silently becomes visible by default.
    full.I32(0).F32(0.0f).F32(0.0f).F32(0.0f).I32(0);  // the visible byte is missing
    ExpectRefused<CRenderData>(full.Get(), CArchiveException::endOfFile, {});
}
