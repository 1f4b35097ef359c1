#include <gtest/gtest.h>

#include <string>

#include "platform/core/ShortNames.h"

namespace {

const std::string kLongName = std::string(251, 'h') + ".jpg";  // the longest a file system takes

}  // namespace

TEST(ShortNames, TheMiddleOfALongTextIsLeftOut) {
    const struct {
        std::string text;
        size_t max;
        std::string shown;
    } cases[] = {
        {"Untittled1", 10, "Untittled1"},
        {"averyverylongname.png", 10, "avery\u2026.png"},
        {"abcdefgh", 1, "\u2026"},
        // Characters are counted, and none is cut: 12 two-byte letters.
        {"\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc", 6,
         "\u00e4\u00f6\u00fc\u2026\u00f6\u00fc"},
        {"\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc", 6, "\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc"},
    };
    for (const auto& c : cases) EXPECT_EQ(LeaveOutMiddle(c.text, c.max), c.shown) << c.text;
}

TEST(ShortNames, ALongPathKeepsItsFirstFolderAndAsManyLastOnesAsFit) {
    const struct {
        std::string path;
        size_t max;
        std::string shown;
    } cases[] = {
        {"/home/jo/photo.jpg", 30, "/home/jo/photo.jpg"},
        {"/home/jo.smith/holiday pictures/2024/the coast/edited/photo.jpg", 30, "/home/\u2026/edited/photo.jpg"},
        {"/home/jo.smith/holiday pictures/2024/the coast/edited/photo.jpg", 40,
         "/home/\u2026/2024/the coast/edited/photo.jpg"},
        {"pictures/2024/the coast/edited/photo.jpg", 30, "pictures/\u2026/edited/photo.jpg"},
        // No folder to leave out.
        {"/home/a-rather-long-photo-name.jpg", 20, "/home/a-ra\u2026-name.jpg"},
        {"/a-rather-long-photo-name.jpg", 20, "/a-rather-\u2026-name.jpg"},
        // A file name too long to stand beside the first folder.
        {"/home/jo/pictures/" + kLongName, 20, "\u2026/hhhhhhhhh\u2026hhhh.jpg"},
        {"/home/" + kLongName, 20, "/home/hhhh\u2026hhhhh.jpg"},
        {"/home/jo/photo-of-the-harbour.jpg", 26, "\u2026/photo-of-the-harbour.jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortenPath(c.path, c.max), c.shown) << c.path;
}

TEST(ShortNames, AnAmpersandIsDoubledSoThatItShowsAsItself) {
    EXPECT_EQ(LiteralAmpersands("Tom & Jerry.bmp"), "Tom && Jerry.bmp");
    EXPECT_EQ(LiteralAmpersands("&&a&"), "&&&&a&&");
    EXPECT_EQ(LiteralAmpersands("plate.png"), "plate.png");
}

// Characters are counted, and bytes that are no UTF-8 at most four to one.
TEST(ShortNames, AQuotedTextKeepsItsFirstEightyCharacters) {
    std::string letters;
    for (int i = 0; i < 81; ++i) letters += "\u00e4";
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", ""},
        {std::string(80, 'x'), std::string(80, 'x')},
        {std::string(81, 'x'), std::string(80, 'x') + "\u2026"},
        {std::string(1000000, '7'), std::string(80, '7') + "\u2026"},
        {letters, letters.substr(0, 160) + "\u2026"},
        {std::string(1000, '\x80'), std::string(320, '\x80') + "\u2026"},
    };
    for (const auto& c : cases) EXPECT_EQ(QuotedText(c.text), c.quoted) << c.text.size();
}
