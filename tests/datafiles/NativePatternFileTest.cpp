/*
 * Checks that a pattern archive has an exact byte layout, survives a write and read through the
 * job file, and is refused when damaged. The fixture builds one header, three tools and a thousand
 * hits; ArchiveBytes turns them into plain bytes, which WriteFile stores under the job name and
 * ReadFile brings back. ReadArchive takes plain bytes directly, so the damage cases need no file
 * at all. WriteFile and ReadFile also get the name of a plain file, and the folder listing after
 * each call shows that it does not stay behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "datafiles/NativePatternFile.h"
#include "platform/core/Archive.h"
#include "tests/records/FixtureBytes.h"
#include "tests/records/RecordFixtures.h"

namespace {

const char* const kPlainName = "TempVLMData.d1t";

class NativePatternFileTest : public StoreTest {
protected:
    NativePatternFileTest() {
        m_tools.AddTail(std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 101, "ROUND R3.00", 0x0000FFu, 3.0f,
                                                        1.0f, 1.0f, 0.0, 0.0f, 0.75f, 1));
        m_tools.AddTail(std::make_unique<CToolDatabase>(CToolDatabase::toolSquare, 201, "SQUARE 3.00", 0x00FF00u, 1.0f,
                                                        3.0f, 3.0f, 0.0, 0.0f, 0.75f, 1));
        m_tools.AddTail(std::make_unique<CToolDatabase>(CToolDatabase::toolHexagon, 801, "HEXAGON 5.00", 0xFF0000u,
                                                        5.0f, 1.0f, 1.0f, 0.0, 0.0f, 0.75f, 1));
        // The fields vary at different rates, so a shifted or repeated record shows up: hit 100
        // has tool index 1, x 50, y -25, angle 10 and colour 2. Multiples of 7 are hidden, hit 0
        // among them, so both values of the visible byte occur.
        for (int i = 0; i < 1000; ++i) {
            CRenderData hit(i % 3, 0.5f * i, -0.25f * i, static_cast<float>(i % 90), 1 + i % 3);
            hit.SetVisible(i % 7 != 0);
            m_hits.push_back(hit);
        }
        m_header = {1250.0f, 2500.0f, 2, 0, 1, 1, 10.0f, 20.0f, 30.0f, 40.0f};
    }

    // The pointers are borrowed from m_tools and hold only while that list keeps its tools.
    std::vector<const CToolDatabase*> Tools() const {
        std::vector<const CToolDatabase*> tools;
        for (const auto& tool : m_tools) tools.push_back(tool.get());
        return tools;
    }

    OwnedList<CToolDatabase> m_tools;
    std::vector<CRenderData> m_hits;
    NativePatternHeader m_header;
};

TEST_F(NativePatternFileTest, ExportOfAThousandHitsAndThreeToolsFollowsTheLayoutByteForByte) {
    ASSERT_TRUE(native_pattern::WriteFile(File("job.vlm"), File(kPlainName),
                                          native_pattern::ArchiveBytes(m_header, Tools(), m_hits)));
    EXPECT_EQ(Entries(), std::vector<std::string>{"job.vlm"});

    NativePatternContents read;
    ASSERT_TRUE(native_pattern::ReadFile(File("job.vlm"), File(kPlainName), read));
    EXPECT_EQ(Entries(), std::vector<std::string>{"job.vlm"});
    EXPECT_EQ(read.header, m_header);
    ASSERT_EQ(read.tools.GetCount(), 3);
    ASSERT_EQ(read.hits.size(), 1000u);

    // The archive itself: the header by hand, fields 7 and 8 as tool hits
    // colour, then layer system; the tools as objects; then every hit as an
    // object, the first with its class tag, the others with the class index.
    const std::vector<uint8_t> plain = native_pattern::ArchiveBytes(m_header, Tools(), m_hits);
    FixtureBytes head;
    head.I32(1000).I32(3).F32(1250.0f).F32(2500.0f).I32(2).I32(0).I32(1).I32(1);
    head.F32(10.0f).F32(20.0f).F32(30.0f).F32(40.0f);
    // An archive of its own gives the same tool bytes as the full one, because the header before
    // the tools is plain numbers and stores no object that would shift the class references.
    CArchive tools;
    for (const CToolDatabase* tool : Tools()) tools.WriteObject(tool);
    const std::vector<uint8_t> toolBytes = tools.TakeBuffer();
    const std::vector<uint8_t> expectedHead = Join({head.Get(), toolBytes});
    ASSERT_GT(plain.size(), expectedHead.size());
    EXPECT_EQ(HexDump(std::vector<uint8_t>(plain.begin(), plain.begin() + expectedHead.size())),
              HexDump(expectedHead));

    const std::string tag = m_hits[0].MakeVersionTag();
    auto hitFields = [&](const CRenderData& hit) {
        FixtureBytes b;
        b.Str(tag).I32(hit.m_nToolIndex).F32(hit.m_fX).F32(hit.m_fY).F32(hit.m_fAngle).I32(hit.m_nColorIndex).U8(
            hit.m_bVisible ? 1 : 0);
        return b.Get();
    };
    FixtureBytes first;
    first.NewClassTag("CRenderData").Append(hitFields(m_hits[0]));
    size_t at = expectedHead.size();
    ASSERT_EQ(std::vector<uint8_t>(plain.begin() + at, plain.begin() + at + first.Get().size()), first.Get());
    at += first.Get().size();
    // The class index is taken from the second hit, low byte first, instead of being worked out
    // here. The high bit marks it as a class reference, and the loop then requires the same two
    // bytes before each later hit.
    const uint16_t laterTag = static_cast<uint16_t>(plain[at] | plain[at + 1] << 8);
    EXPECT_EQ(laterTag & 0x8000, 0x8000);
    for (size_t i = 1; i < m_hits.size(); ++i) {
        FixtureBytes later;
        later.U16(laterTag).Append(hitFields(m_hits[i]));
        ASSERT_EQ(std::vector<uint8_t>(plain.begin() + at, plain.begin() + at + later.Get().size()), later.Get())
            << "hit " << i;
        at += later.Get().size();
    }
    // Nothing may follow the last hit.
    EXPECT_EQ(at, plain.size());
}

TEST_F(NativePatternFileTest, DamagedArchivesAreRefused) {
    const std::vector<uint8_t> good = native_pattern::ArchiveBytes(m_header, Tools(), {m_hits[0], m_hits[1]});
    // A header alone, 12 numbers of 4 bytes, that claims 2147483647 hits and no tools. The reader
    // has to refuse it although no hit follows.
    FixtureBytes hugeCount;
    hugeCount.I32(0x7FFFFFFF).I32(0);
    for (int i = 0; i < 10; ++i) hugeCount.I32(0);
    FixtureBytes negative;
    negative.I32(0).I32(-1);
    for (int i = 0; i < 10; ++i) negative.I32(0);
    std::vector<uint8_t> hitForATool = native_pattern::ArchiveBytes(m_header, {}, {m_hits[0]});
    // The counts are stored low byte first, hits at byte 0 and tools at byte 4, so changing one
    // byte in each is enough to turn "one hit, no tools" into "no hits, one tool".
    hitForATool[0] = 0;
    hitForATool[4] = 1;  // no hits, one tool: the hit object stands where the tool should
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"Empty", {}},
        {"CutShort", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"HeaderOnly", std::vector<uint8_t>(good.begin(), good.begin() + 48)},
        {"HugeHitCount", hugeCount.Get()},
        {"NegativeToolCount", negative.Get()},
        {"HitForATool", hitForATool},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        NativePatternContents read;
        EXPECT_FALSE(native_pattern::ReadArchive(bytes, read));
    }
    NativePatternContents read;
    // The undamaged bytes must read, or the refusals above would prove nothing about the damage.
    EXPECT_TRUE(native_pattern::ReadArchive(good, read));
}

TEST_F(NativePatternFileTest, FailedWriteSaysSoAndLeavesNothing) {
    ScopedMessageRecorder messages;
    // The target folder is missing while the plain file's folder exists, so the message has to
    // name the job file and the plain file must not remain.
    EXPECT_FALSE(native_pattern::WriteFile(File("gone") / "job.vlm", File(kPlainName), {1, 2, 3}));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The file cannot be written:\n" +
                                                         (File("gone") / "job.vlm").string() + "\nIts folder does not exist."});
    EXPECT_TRUE(Entries().empty());
}

}  // namespace
