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

// Characters are counted as a box shows them: a well-formed UTF-8 sequence
// is one, and so is each byte of any other (each shows as a replacement
// character): stray continuation bytes, a lead byte without its
// continuation, overlong forms, surrogates, code points beyond U+10FFFF.
TEST(ShortNames, AQuotedTextKeepsItsFirstEightyCharacters) {
    const auto times = [](const std::string& piece, size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i) text += piece;
        return text;
    };
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", ""},
        {std::string(80, 'x'), std::string(80, 'x')},
        {std::string(81, 'x'), std::string(80, 'x') + "\u2026"},
        {std::string(1000000, '7'), std::string(80, '7') + "\u2026"},
        {times("\u00e4", 81), times("\u00e4", 80) + "\u2026"},
        {times("\u20ac", 80), times("\u20ac", 80)},
        {times("\U0001F600", 100), times("\U0001F600", 80) + "\u2026"},
        {std::string(1000, '\x80'), std::string(80, '\x80') + "\u2026"},
        {times("\xE2\x82", 100), times("\xE2\x82", 40) + "\u2026"},
        {times("\xC0\x80", 60), times("\xC0\x80", 40) + "\u2026"},
        {times("\xED\xA0\x80", 30), times("\xED\xA0\x80", 26) + "\xED\xA0" + "\u2026"},
        {times("\xF4\x90\x80\x80", 30), times("\xF4\x90\x80\x80", 20) + "\u2026"},
        {std::string(79, 'x') + "\xF0\x9F\x98\x80", std::string(79, 'x') + "\xF0\x9F\x98\x80"},
        {std::string(79, 'x') + "\xF0\x9F\x98" + "y", std::string(79, 'x') + "\xF0" + "\u2026"},
    };
    for (const auto& c : cases) EXPECT_EQ(QuotedText(c.text), c.quoted) << c.text.size();
}

// A path keeps its file name where it fits, within the same characters.
TEST(ShortNames, AQuotedPathKeepsItsFileName) {
    EXPECT_EQ(QuotedPath("/home/jo/plate.dxf"), "/home/jo/plate.dxf");
    const std::string folders = "/home/" + std::string(100, 'f') + "/drawings/plate.dxf";
    EXPECT_EQ(QuotedPath(folders), "/home/\u2026/drawings/plate.dxf");
    const std::string name = "/home/" + std::string(99, 'n') + ".dxf";
    EXPECT_EQ(QuotedPath(name), "/home/" + std::string(34, 'n') + "\u2026" + std::string(35, 'n') + ".dxf");
    // Stray bytes count one each here too.
    const std::string stray = "/home/" + std::string(200, '\x80');
    EXPECT_EQ(QuotedPath(stray), "/home/" + std::string(34, '\x80') + "\u2026" + std::string(39, '\x80'));
}

// A name's control characters are shown escaped, so that it cannot read as
// two lines or names, nor steer a terminal: those of ASCII, the second set
// of controls, the line and paragraph separators and the marks that turn
// the direction of the text (a name could read backwards). Other characters, and
// bytes that are no character, stay as they are. A quoted path counts the
// escapes among its characters.
TEST(ShortNames, ControlsInANameAreShownEscaped) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plate.dxf", "plate.dxf"},
        {"job\nreport.vlx", "job\\nreport.vlx"},
        {"a\rb\tc", "a\\rb\\tc"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
        {"next\xc2\x85line", "next\\u0085line"},
        {"\xe2\x80\xa8para\xe2\x80\xa9", "\\u2028para\\u2029"},
        // The marks that turn the direction of what follows them.
        {"invoice\xe2\x80\xaegnp.vlx", "invoice\\u202egnp.vlx"},
        {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "\\u202a\\u202b\\u202c\\u202d"},
        {"a\xe2\x81\xa6" "b\xe2\x81\xa7" "c\xe2\x81\xa8" "d\xe2\x81\xa9", "a\\u2066b\\u2067c\\u2068d\\u2069"},
        {"l\xe2\x80\x8er\xe2\x80\x8f", "l\\u200er\\u200f"},
        // Their neighbours stay: the zero width joiner, the figure dash, the word joiner.
        {"\xe2\x80\x8d\xe2\x80\x92\xe2\x81\xa0", "\xe2\x80\x8d\xe2\x80\x92\xe2\x81\xa0"},
        {"\u00e4\u20ac\U0001F600", "\u00e4\u20ac\U0001F600"},
        {"\xc2", "\xc2"},
        {"\xe2\x80", "\xe2\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapedControls(c.text), c.shown) << c.shown;
    EXPECT_EQ(QuotedPath("/home/jo/job\nreport.vlx"), "/home/jo/job\\nreport.vlx");
    const std::string lines = "/home/" + std::string(100, '\n') + "/plate.dxf";
    EXPECT_EQ(QuotedPath(lines), "/home/\u2026/plate.dxf");
}
