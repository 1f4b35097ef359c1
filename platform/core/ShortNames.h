#pragma once
// Long names made short enough for a menu item or a tab: their middle is left
// out and "…" stands for it, so that the start and the end, which tell names
// apart, stay. Outside text quoted in a message is cut after its first
// characters. Lengths count characters as a box or menu shows them, not
// bytes: a well-formed UTF-8 sequence is one, and so is each byte that is
// none (it shows as a replacement character); a text is never cut inside a
// character. And names shown as written where an "&" would mark the next
// character as a mnemonic.

#include <cstddef>
#include <string>
#include <string_view>

// The text when it has at most maxChars characters; otherwise its first and
// last characters around "…", maxChars in all.
std::string LeaveOutMiddle(std::string_view text, size_t maxChars);

// The path when it has at most maxChars characters; otherwise its first
// folder, "…" and as many of its last folders as fit with the file name
// ("/home/…/pictures/photo.jpg"). A file name too long for that follows "…/"
// alone, its own middle left out.
std::string ShortenPath(std::string_view path, size_t maxChars);

// The text for a menu item or a tab that shows it as written: each "&"
// doubled, so that none marks the next character as the item's mnemonic.
std::string LiteralAmpersands(std::string_view text);

// The most characters of an outside text (a line of a file, a name read or
// typed) that a message quotes.
inline constexpr size_t kQuotedCharacters = 80;

// The text when it has at most kQuotedCharacters characters; otherwise its
// first kQuotedCharacters characters and "…". Every message that quotes such
// a text quotes it through this, so that no file or typed name, however
// long, makes a message longer than a box can lay out at once.
std::string QuotedText(std::string_view text);

// The text with each character that would break or steer a line written
// out: a newline as "\n", a carriage return as "\r", a tab as "\t", other
// controls as "\x1b" or, beyond ASCII, "\u0085" (the line and paragraph
// separators too, and the marks that turn the direction of the text after
// them, "\u202e"). A name shown so cannot pass for two lines or two names,
// nor read as another.
std::string EscapedControls(std::string_view text);

// A path quoted in a message: its controls escaped (EscapedControls), at
// most kQuotedCharacters characters, its file name kept where it fits
// (ShortenPath).
std::string QuotedPath(std::string_view path);
