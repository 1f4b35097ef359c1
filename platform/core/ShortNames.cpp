#include "ShortNames.h"

#include <algorithm>

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// False for the continuation bytes of a UTF-8 sequence.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

size_t Characters(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// Where character n starts; the text's size for n past its end.
size_t OffsetOf(std::string_view text, size_t n) {
    for (size_t i = 0; i < text.size(); ++i)
        if (StartsCharacter(text[i]) && n-- == 0) return i;
    return text.size();
}

}  // namespace

std::string LeaveOutMiddle(std::string_view text, size_t maxChars) {
    const size_t count = Characters(text);
    if (count <= maxChars) return std::string(text);
    if (maxChars == 0) return {};
    const size_t kept = maxChars - 1;
    std::string shortened(text.substr(0, OffsetOf(text, (kept + 1) / 2)));
    shortened += kEllipsis;
    shortened += text.substr(OffsetOf(text, count - kept / 2));
    return shortened;
}

std::string ShortenPath(std::string_view path, size_t maxChars) {
    if (Characters(path) <= maxChars) return std::string(path);
    const size_t nameSlash = path.rfind('/');
    // The first folder with the slashes around it: "/home/" of "/home/jo/a.png".
    const size_t firstFolderEnd = path.find('/', path.starts_with('/') ? 1 : 0);
    if (nameSlash == std::string_view::npos || firstFolderEnd >= nameSlash) return LeaveOutMiddle(path, maxChars);
    const std::string_view head = path.substr(0, firstFolderEnd + 1);
    const auto fits = [&](size_t tailStart) {
        return Characters(head) + 1 + Characters(path.substr(tailStart)) <= maxChars;
    };
    if (!fits(nameSlash)) {
        std::string shortened(kEllipsis);
        shortened += '/';
        return shortened + LeaveOutMiddle(path.substr(nameSlash + 1), maxChars > 2 ? maxChars - 2 : 0);
    }
    // The last folders join the file name while they fit; the search stops
    // at the first folder's slash at the latest.
    size_t tailStart = nameSlash;
    for (;;) {
        const size_t folder = path.rfind('/', tailStart - 1);
        if (folder <= firstFolderEnd || !fits(folder)) break;
        tailStart = folder;
    }
    std::string shortened(head);
    shortened += kEllipsis;
    return shortened += path.substr(tailStart);
}

std::string LiteralAmpersands(std::string_view text) {
    std::string literal;
    for (const char c : text) {
        if (c == '&') literal += '&';
        literal += c;
    }
    return literal;
}

// Bytes that are no UTF-8 (a file may hold any) count as well: a
// continuation byte starts a character at the text's start and after three
// others in a row, where no character has it.
std::string QuotedText(std::string_view text) {
    size_t characters = 0;
    size_t continuing = 3;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool starts = StartsCharacter(text[i]) || continuing == 3;
        continuing = starts ? 0 : continuing + 1;
        if (starts && characters++ == kQuotedCharacters) {
            std::string quoted(text.substr(0, i));
            return quoted += kEllipsis;
        }
    }
    return std::string(text);
}
