/*
 * Asks for file names and colours through a replaceable CommonDialogs object and settles which
 * file a typed name means. ChooseFile passes the request to the dialog, completes the answer with
 * an extension, looks it up on disk and asks again until a path is acceptable or the user cancels.
 * The extension comes from the filter entry in use, as ParseFileFilter splits it out, or from the
 * request's default. The replacement set through SetCommonDialogs is shared by all callers and not
 * owned, so it has to outlive its use.
 */
#include "CommonDialogs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/MessageSink.h"
#include "platform/core/ShortNames.h"

// The Qt dialogs (QtCommonDialogs.cpp); this file stays free of Qt.
CommonDialogs* MakeQtCommonDialogs();

namespace {

CommonDialogs* g_dialogs = nullptr;

bool SameLetters(const std::string& a, const std::string& b) {
    // Sizes are compared first, as std::equal reads as many characters from b as a has. The casts
    // are needed because tolower is undefined for most negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The extension a pattern names ("*.vlx" -> "vlx"); empty for one that
// names none ("*", "*.*", "Tool?.d1t").
std::string PatternExtension(const std::string& pattern) {
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0 || pattern.find_first_of("*?[", 2) != std::string::npos)
        return {};
    return pattern.substr(2);
}

// The ending of the file name after its last dot, without the dot; empty
// for a name without one (a name that starts with its only dot has none).
std::string Ending(const std::string& path) {
    const std::string extension = std::filesystem::path(path).filename().extension().string();
    return extension.empty() ? extension : extension.substr(1);
}

// With no known endings any extension counts. Otherwise it must be one of them, in either case:
// with "png" known, "a.PNG" has its extension, but "v1.2" has none and becomes "v1.2.png" when png
// is added.
bool HasExtension(const std::string& path, const std::vector<std::string>& known) {
    if (!std::filesystem::path(path).filename().has_extension()) return false;
    if (known.empty()) return true;
    const std::string ending = Ending(path);
    return ending.find(' ') == std::string::npos &&
           std::any_of(known.begin(), known.end(), [&](const std::string& k) { return SameLetters(ending, k); });
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension,
                                 const std::vector<std::string>& known) {
    if (extension.empty() || HasExtension(path, known)) return path;
    return path + "." + extension;
}

// The extension of filter entry `entry` (from 1) when its first pattern names
// one ("*.html"); empty otherwise.
std::string EntryExtension(const FileDialogRequest& request, int entry) {
    const std::vector<FileFilterEntry> entries = ParseFileFilter(request.filter);
    // Entry 1 is entries[0]. A number out of range, or an entry without patterns, names no
    // extension.
    if (entry < 1 || entry > static_cast<int>(entries.size()) || entries[entry - 1].patterns.empty()) return {};
    return PatternExtension(entries[entry - 1].patterns.front());
}

// The extension a name without one gets: that of the filter entry in use when
// it names one, otherwise the request's default.
std::string ExtensionFor(const FileDialogRequest& request) {
    const std::string chosen = request.chosenFilter ? EntryExtension(request, *request.chosenFilter) : std::string();
    return chosen.empty() ? request.defaultExtension : chosen;
}

// A name such as ".gif": a dot, or dots, and then an extension but no name.
bool NothingButExtension(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t dot = name.rfind('.');
    // The last dot must also end the leading run of dots: ".gif" and "..gif" match, ".a.gif" does
    // not. Dots alone, or a space after the last dot, do not match either.
    return dot != std::string::npos && dot + 1 < name.size() && name.find_first_not_of('.') == dot + 1 &&
           name.find(' ', dot) == std::string::npos;
}

bool ConfirmReplace(const std::string& path, const std::string& title) {
    return ShowMessage(QuotedPath(path) + " already exists.\nDo you want to replace it?", MsgButtons::yesNo,
                       MsgIcon::warning, title) == MsgAnswer::yes;
}

void ReportNoName(const std::string& path, const std::string& title) {
    ShowMessage(QuotedPath(path) + "\nThe file has no name, only an extension.\nType a name for it and try again.",
                MsgButtons::ok, MsgIcon::warning, title);
}

void ReportMissing(const std::string& path, const std::string& title) {
    ShowMessage(QuotedPath(path) + "\nFile not found.\nCheck the file name and try again.", MsgButtons::ok,
                MsgIcon::warning, title);
}

}  // namespace

void SetCommonDialogs(CommonDialogs* dialogs) { g_dialogs = dialogs; }

CommonDialogs* GetCommonDialogs() {
    // Made on the first call, even when a replacement is set, and kept from then on.
    static CommonDialogs* qtDialogs = MakeQtCommonDialogs();
    return g_dialogs ? g_dialogs : qtDialogs;
}

std::optional<std::string> ChooseFile(const FileDialogRequest& request) {
    for (;;) {
        std::optional<std::string> answer = GetCommonDialogs()->AskFile(request);
        if (!answer || answer->empty()) return std::nullopt;
        const bool save = request.kind == FileDialogKind::save;
        // Checked before an extension is added: ".gif" counts as a name without one, so with gif
        // to add it would become ".gif.gif".
        if (save && NothingButExtension(*answer)) {
            ReportNoName(*answer, request.title);
            continue;
        }
        // From here on the completed name is used, so the question about replacing and the
        // returned path mean the same file.
        const std::string path = WithDefaultExtension(*answer, ExtensionFor(request), KnownEndings(request));
        std::error_code ec;
        // With ec a failed lookup does not throw but counts as not existing: a save goes on
        // without a question, and an open that needs the file reports it missing.
        const bool exists = std::filesystem::exists(path, ec);
        if (save) {
            if (request.overwritePrompt && exists && !ConfirmReplace(path, request.title)) continue;
        } else if (request.fileMustExist && !exists) {
            ReportMissing(path, request.title);
            continue;
        }
        return path;
    }
}

std::vector<std::string> KnownEndings(const FileDialogRequest& request) {
    // For opening, the listed extensions are taken as they are, and an empty list lets any
    // extension stand. Saving without a list gathers those that the filter's patterns name.
    if (!request.knownExtensions.empty() || request.kind != FileDialogKind::save) return request.knownExtensions;
    std::vector<std::string> endings;
    for (const FileFilterEntry& entry : ParseFileFilter(request.filter))
        for (const std::string& pattern : entry.patterns)
            if (std::string ending = PatternExtension(pattern); !ending.empty()) endings.push_back(std::move(ending));
    return endings;
}

std::string NameForChosenType(const std::string& name, const FileDialogRequest& request, int entry) {
    const std::string extension = EntryExtension(request, entry);
    const std::vector<std::string> known = KnownEndings(request);
    if (extension.empty() || known.empty() || !HasExtension(name, known)) return name;
    // With "*.html" chosen and vlx known, "plan.vlx" loses its last 3 characters, keeps the dot
    // and becomes "plan.html".
    return name.substr(0, name.size() - Ending(name).size()) + extension;
}

std::optional<uint32_t> ChooseColor(uint32_t initial) {
    return GetCommonDialogs()->AskColor(initial);
}

std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t bar = filter.find('|'); bar != std::string::npos; bar = filter.find('|', start)) {
        fields.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    if (start < filter.size()) fields.push_back(filter.substr(start));

    std::vector<FileFilterEntry> entries;
    // Fields go in pairs of label and patterns. "Images|*.png;*.jpg||" gives three fields, the
    // last one empty, and so one entry with two patterns. An empty label ends the list, and a last
    // label without a pattern field is dropped.
    for (size_t i = 0; i + 1 < fields.size() && !fields[i].empty(); i += 2) {
        FileFilterEntry entry{fields[i], {}};
        const std::string& list = fields[i + 1];
        size_t from = 0;
        while (from <= list.size()) {
            // Without a further semicolon the piece runs to the end of the list, and from then
            // passes its size, which ends the loop.
            const size_t semi = std::min(list.find(';', from), list.size());
            if (semi > from) entry.patterns.push_back(list.substr(from, semi - from));
            from = semi + 1;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Each letter becomes a set of both cases: "*.png" gives "*.[pP][nN][gG]". "*.*" becomes "*",
// since as a glob it would miss names without a dot.
std::string CaseFreePattern(const std::string& pattern) {
    if (pattern == "*.*") return "*";
    std::string out;
    for (char c : pattern) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            out += '[';
            out += static_cast<char>(std::tolower(u));
            out += static_cast<char>(std::toupper(u));
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}
