/*
 * Runs texts through ARACrypt and checks the result by its properties, since no expected scrambled
 * bytes are written down here. Most tests go through Scrambled and compare two results, for the
 * same text under two keys or for a text and its double pass. The VersionTag tests then write a
 * scrambled tag into one archive and read it back from a second one.
 */
#include <gtest/gtest.h>

#include "platform/core/Archive.h"
#include "platform/core/CrtRandom.h"
#include "records/ARACrypt.h"
#include "records/VersionTag.h"
#include "support/TestSupport.h"

namespace {

// Builds a new ARACrypt for each call, so no key carries over from an earlier one. The text comes
// in by value because TransformString changes it in place.
std::string Scrambled(const std::string& key, std::string text) {
    ARACrypt crypt;
    crypt.TransformString(key, text);
    return text;
}

const char* const kVersionTexts[] = {
    "Velmora Database version 1", "Velmora Database version 4",
    "Velmora Template Database version 5", "Velmora Material Database version 1",
    "Velmora CRender version 1"};

}  // namespace

TEST(ARACrypt, IsItsOwnInverseAndNeverMakesZeroBytes) {
    for (const char* text : kVersionTexts) {
        for (const std::string& key : {RecordKeyPhrase(), HitKeyPhrase(), std::string()}) {
            const std::string once = Scrambled(key, text);
            EXPECT_NE(once, text);
            EXPECT_EQ(once.find('\0'), std::string::npos);
            EXPECT_EQ(Scrambled(key, once), text);
        }
    }
    // A fixed seed repeats the same texts in each run. Lengths fall in 1..40 and characters in
    // 1..255, so a zero byte in the result can't come from the input.
    crt::srand(7);
    for (int round = 0; round < 200; ++round) {
        std::string text(1 + crt::rand() % 40, ' ');
        for (char& c : text) c = static_cast<char>(1 + crt::rand() % 255);
        const std::string once = Scrambled("random key", text);
        EXPECT_EQ(once.find('\0'), std::string::npos);
        EXPECT_EQ(Scrambled("random key", once), text);
    }
}

TEST(ARACrypt, OnlyTheFirstTwelveKeyCharactersCount) {
    const std::string text = "Velmora Database version 4";
    EXPECT_EQ(Scrambled("abcde", text), Scrambled("abcdeabcdeab", text));
    EXPECT_EQ(Scrambled("0123456789AB-one", text), Scrambled("0123456789AB-two", text));
    // These keys differ in the twelfth character, the last that counts; the pair above differs
    // only after it.
    EXPECT_NE(Scrambled("0123456789AB", text), Scrambled("0123456789AC", text));
}

TEST(ARACrypt, EmptyKeyScramblesWithTheDefaultKeyButIsKeptEmpty) {
    ARACrypt crypt;
    std::string empty;
    crypt.TransformString("", empty);
    EXPECT_EQ(empty, "");
    EXPECT_EQ(crypt.GetKey(), "");
    EXPECT_EQ(Scrambled("", "abc"), Scrambled("", "abc"));
    EXPECT_NE(Scrambled("", "abcdef"), Scrambled("x", "abcdef"));
    ARACrypt keyed;
    keyed.SetKey("abc");
    EXPECT_EQ(keyed.GetKey(), "abc");
}

TEST(ARACrypt, HighKeyCharactersAreSignWidened) {
    // A character of 0x80 or more sets the upper bits of its register, so the
    // characters that entered that register before it no longer count.
    const std::string text = "Velmora Template Database version 3";
    // The literal is split because "\x80ef" would be read as one longer hex escape. With 0x7F,
    // which has no sign bit, the first three characters still matter.
    EXPECT_EQ(Scrambled("abc\x80" "efghijkl", text), Scrambled("xyz\x80" "efghijkl", text));
    EXPECT_NE(Scrambled("abc\x7F" "efghijkl", text), Scrambled("xyz\x7F" "efghijkl", text));
}

TEST(ARACrypt, CharacterEqualToItsKeyByteKeepsItsValue) {
    // Scrambling a zero byte yields the key byte of its position; that byte
    // then stays unchanged both ways.
    const std::string keyBytes = Scrambled("key", std::string(8, '\0'));
    for (size_t i = 0; i < keyBytes.size(); ++i) {
        std::string text(8, 'q');
        text[i] = keyBytes[i];
        EXPECT_EQ(Scrambled("key", text)[i], keyBytes[i]);
    }
}

TEST(VersionTag, RecognisesKnownTextsOnly) {
    auto readTag = [](const std::string& plain) {
        CArchive out;
        out << MakeVersionTag(plain, RecordKeyPhrase());
        CArchive in(out.TakeBuffer());
        // The result is the position in this list, not the version number: "Form version 2" stands
        // first and gives 0.
        return ReadVersionTag(in, RecordKeyPhrase(), {"Form version 2", "Form version 1"},
                              {"Invalid form version !", "Please remove the form"});
    };
    EXPECT_EQ(readTag("Form version 1"), 1);
    EXPECT_EQ(readTag("Form version 2"), 0);
    // Wrong case, a trailing blank and an unknown number: the whole text has to match.
    for (const char* wrong : {"form version 1", "Form version 1 ", "Form version 3"}) {
        // A new recorder in each round keeps the messages of the earlier texts out of the
        // comparison.
        ScopedMessageRecorder recorder;
        try {
            readTag(wrong);
            ADD_FAILURE() << wrong;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), CArchiveException::badVersion);
        }
        EXPECT_EQ(recorder.Texts(),
                  (std::vector<std::string>{"Invalid form version !", "Please remove the form"}));
    }
}

TEST(VersionTag, TagWrittenWithAnotherKeyIsNotRecognised) {
    CArchive out;
    out << MakeVersionTag("Form version 1", HitKeyPhrase());
    CArchive in(out.TakeBuffer());
    ScopedMessageRecorder recorder;
    EXPECT_THROW(ReadVersionTag(in, RecordKeyPhrase(), {"Form version 1"}, {"bad"}), CArchiveException);
    EXPECT_EQ(recorder.Texts().size(), 1u);
}
