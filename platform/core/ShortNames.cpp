#include "ShortNames.h"

#include <algorithm>

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The bytes of the character that starts at text[at], as a box shows the
// text: a well-formed UTF-8 sequence (no overlong form, no surrogate, none
// beyond U+10FFFF), or else one byte, which a box shows as a replacement
// character of its own. Bytes that are no UTF-8 (a file may hold any) thus
// count one each.
size_t CharacterBytes(std::string_view text, size_t at) {
    const auto byte = [&](size_t k) { return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u; };
    const unsigned first = byte(0);
    if (first < 0x80) return 1;
    size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the second byte's range
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0) low = 0xA0;
        if (first == 0xED) high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0) low = 0x90;
        if (first == 0xF4) high = 0x8F;
    } else {
        return 1;
    }
    if (byte(1) < low || byte(1) > high) return 1;
    for (size_t k = 2; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80) return 1;
    return length;
}

size_t Characters(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += CharacterBytes(text, i)) ++count;
    return count;
}

// Where character n starts; the text's size for n past its end.
size_t OffsetOf(std::string_view text, size_t n) {
    size_t i = 0;
    for (; i < text.size() && n > 0; --n) i += CharacterBytes(text, i);
    return std::min(i, text.size());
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

std::string QuotedText(std::string_view text) {
    const size_t kept = OffsetOf(text, kQuotedCharacters);
    if (kept == text.size()) return std::string(text);
    std::string quoted(text.substr(0, kept));
    return quoted += kEllipsis;
}

std::string EscapedControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = [&](size_t ahead) {
            return i + ahead < text.size() ? static_cast<unsigned char>(text[i + ahead]) : 0;
        };
        if (byte == '\n') {
            shown += "\\n";
        } else if (byte == '\r') {
            shown += "\\r";
        } else if (byte == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        } else if (byte == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) {
            // U+0080 to U+009F: the controls of the second set (U+0085 ends a line).
            shown += "\\u00";
            shown += kHex[next(1) >> 4];
            shown += kHex[next(1) & 15];
            ++i;
        } else if (byte == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) {
            shown += next(2) == 0xA8 ? "\\u2028" : "\\u2029";  // line and paragraph separators
            i += 2;
        } else if (byte == 0xE2 && ((next(1) == 0x80 && (next(2) == 0x8E || next(2) == 0x8F ||
                                                           (next(2) >= 0xAA && next(2) <= 0xAE))) ||
                                    (next(1) == 0x81 && next(2) >= 0xA6 && next(2) <= 0xA9))) {
            // The marks that turn the direction of the text after them (U+200E, U+200F,
            // U+202A to U+202E, U+2066 to U+2069): a name could read as another.
            const unsigned code = 0x2000u + ((next(1) & 0x3Fu) << 6) + (next(2) & 0x3Fu);
            shown += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) shown += kHex[(code >> shift) & 15];
            i += 2;
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

std::string QuotedPath(std::string_view path) { return ShortenPath(EscapedControls(path), kQuotedCharacters); }
