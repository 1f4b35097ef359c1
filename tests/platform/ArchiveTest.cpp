/*
 * Fixes the byte format of CArchive by comparing written buffers with literal bytes and reading
 * them back. Two small classes, registered before each test, serve as the stored objects: one with
 * a single number and one without data. Classes and objects draw their numbers from one shared
 * sequence, so a reader must meet the same records in the same order as the writer. The last tests
 * feed damaged input and expect an archive exception.
 */
#include <gtest/gtest.h>

#include "platform/core/Archive.h"
#include "support/TestSupport.h"

namespace {

class CSample : public CObject {
    VELMORA_DECLARE_SERIAL(CSample)
public:
    int32_t m_nValue = 0;
    // One method serves both directions, so a field has to be written and read at the same place
    // in the sequence.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) ar << m_nValue;
        else ar >> m_nValue;
    }
};
// The 1 is the schema number stored with the class name; a stream with another number is refused
// with badSchema.
VELMORA_IMPLEMENT_SERIAL(CSample, 1)

class COther : public CObject {
    VELMORA_DECLARE_SERIAL(COther)
public:
    // Writes nothing, so a stored object of this class consists of its tag alone.
    void Serialize(CArchive&) override {}
};
VELMORA_IMPLEMENT_SERIAL(COther, 1)

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reading finds a class by the name in the stream, so both must be registered before any
        // object is read.
        ClassRegistry::Register(&CSample::classInfo);
        ClassRegistry::Register(&COther::classInfo);
    }
};

std::vector<uint8_t> StoredString(size_t length) {
    CArchive ar;
    ar << std::string(length, 'x');
    return ar.TakeBuffer();
}

}  // namespace

TEST_F(ArchiveTest, StringLengthPrefixHasThreeForms) {
    struct Case { size_t length; std::vector<uint8_t> prefix; };
    // Lengths up to 254 take one byte. 0xFF announces a 16-bit length, used up to 65533, and 0xFF
    // 0xFFFF announces a 32-bit one. 65534 already takes the longest form. 70000 is 0x00011170,
    // stored as 70 11 01 00.
    const Case cases[] = {
        {0, Bytes({0x00})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {65533, Bytes({0xFF, 0xFD, 0xFF})},
        {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = StoredString(c.length);
        // Fatal, because the next line takes the prefix from the front of the buffer and needs it
        // to be there.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix)
            << c.length;
        CArchive in(bytes);
        std::string back;
        in >> back;
        EXPECT_EQ(back, std::string(c.length, 'x'));
        EXPECT_EQ(in.GetRemaining(), 0u);
    }
}

TEST_F(ArchiveTest, NumbersAreLittleEndian) {
    CArchive ar;
    // -2 is 0xFFFFFFFE and 1.0f is 0x3F800000. The values follow each other without padding, 14
    // bytes in all.
    ar << int32_t(-2) << uint32_t(0x00332211) << 1.0f << uint16_t(0xABCD);
    EXPECT_EQ(ar.GetBuffer(), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x11, 0x22, 0x33, 0x00,
                                     0x00, 0x00, 0x80, 0x3F, 0xCD, 0xAB}));
}

TEST_F(ArchiveTest, ObjectsCarryClassTagsNumberedWithObjects) {
    CSample a, b, c;
    a.m_nValue = 1;
    b.m_nValue = 2;
    c.m_nValue = 3;
    COther other;
    CArchive ar;
    ar.WriteObject(&a);      // class CSample = 1, object = 2
    ar.WriteObject(&b);      // object 3
    ar.WriteObject(nullptr);
    ar.WriteObject(&other);  // class COther = 4, object 5
    ar.WriteObject(&c);      // object 6
    // A class seen for the first time is written as 0xFFFF, schema, name length and name. Later
    // objects refer to it by 0x8000 plus its number, so the second and third CSample both start
    // with 0x8001, stored as 01 80. A null pointer is a zero tag and takes no number.
    const std::vector<uint8_t> expected = Bytes({
        0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00, 'C', 'S', 'a', 'm', 'p', 'l', 'e', 0x01, 0, 0, 0,
        0x01, 0x80, 0x02, 0, 0, 0,
        0x00, 0x00,
        0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00, 'C', 'O', 't', 'h', 'e', 'r',
        0x01, 0x80, 0x03, 0, 0, 0});
    EXPECT_EQ(ar.GetBuffer(), expected) << HexDump(ar.GetBuffer());

    CArchive in(expected);
    EXPECT_EQ(in.ReadObjectAs<CSample>()->m_nValue, 1);
    EXPECT_EQ(in.ReadObjectAs<CSample>()->m_nValue, 2);
    EXPECT_EQ(in.ReadObjectAs<CSample>(), nullptr);
    EXPECT_NE(in.ReadObjectAs<COther>(), nullptr);
    EXPECT_EQ(in.ReadObjectAs<CSample>()->m_nValue, 3);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST_F(ArchiveTest, ClassIndexFrom0x7FFFUsesTheLongTag) {
    // A class first seen at index 0x7FFF or later is referred to with 0x7FFF + u32.
    CSample sample;
    COther other;
    CArchive big;
    // The same object is written again and again, and each time gets a number of its own. After
    // 0x7FFD = 32765 rounds the next free number is 0x7FFF.
    for (int i = 0; i < 0x7FFD; ++i) big.WriteObject(&sample);  // class 1, objects 2..0x7FFE
    big.WriteObject(&other);                                         // class COther = 0x7FFF
    // Marks the end of the class definition, so that only the bytes of the second COther are
    // compared. They are the tag 0x7FFF followed by 0x80007FFF, the class number with the top bit
    // set.
    const size_t mark = big.GetBuffer().size();
    big.WriteObject(&other);
    EXPECT_EQ(std::vector<uint8_t>(big.GetBuffer().begin() + mark, big.GetBuffer().end()),
              Bytes({0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}));
    CArchive in(big.TakeBuffer());
    // All earlier objects must be read first, or the reader's numbering would not reach 0x7FFF for
    // COther.
    for (int i = 0; i < 0x7FFD; ++i) ASSERT_NE(in.ReadObjectAs<CSample>(), nullptr);
    EXPECT_NE(in.ReadObjectAs<COther>(), nullptr);
    EXPECT_NE(in.ReadObjectAs<COther>(), nullptr);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST_F(ArchiveTest, BadInputFailsWithArchiveException) {
    struct Case { const char* what; std::vector<uint8_t> bytes; CArchiveException::Cause cause; };
    // Each row breaks one rule. Tag 0x8005 names class 5 in a stream that has defined none, and
    // 0x0002 without the top bit refers to an object instead of a class. The truncated fields
    // offer one byte where the number needs four.
    const Case cases[] = {
        {"object of another class",
         Bytes({0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00, 'C', 'O', 't', 'h', 'e', 'r'}),
         CArchiveException::badClass},
        {"unknown class", Bytes({0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'C', 'Z', 'z'}),
         CArchiveException::badClass},
        {"other schema", Bytes({0xFF, 0xFF, 0x02, 0x00, 0x07, 0x00, 'C', 'S', 'a', 'm', 'p', 'l', 'e'}),
         CArchiveException::badSchema},
        {"class index never defined", Bytes({0x05, 0x80}), CArchiveException::badIndex},
        {"shared object reference", Bytes({0x02, 0x00}), CArchiveException::unsupported},
        {"truncated fields", Bytes({0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00, 'C', 'S', 'a', 'm', 'p', 'l', 'e', 0x01}),
         CArchiveException::endOfFile},
        {"truncated class name", Bytes({0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00, 'C', 'S'}),
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        CArchive in(c.bytes);
        // The exception is caught by hand because its cause is compared, not just its type.
        try {
            in.ReadObjectAs<CSample>();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), c.cause) << c.what;
        }
    }
}

TEST_F(ArchiveTest, StringLongerThanTheDataIsRefused) {
    // The prefix claims 0x7FFFFFFF characters while a single byte follows. The second archive
    // tests the same with the short form: five claimed, two present.
    CArchive in(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}));
    std::string s;
    EXPECT_THROW(in >> s, CArchiveException);
    CArchive in2(Bytes({0x05, 'a', 'b'}));
    EXPECT_THROW(in2 >> s, CArchiveException);
}
