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
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool HasExtension(const std::string& path, const std::vector<std::string>& known) {
    const std::filesystem::path name = std::filesystem::path(path).filename();
    if (!name.has_extension()) return false;
    if (known.empty()) return true;
    const std::string ending = name.extension().string().substr(1);
    return ending.find(' ') == std::string::npos &&
           std::any_of(known.begin(), known.end(), [&](const std::string& k) { return SameLetters(ending, k); });
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension,
                                 const std::vector<std::string>& known) {
    if (extension.empty() || HasExtension(path, known)) return path;
    return path + "." + extension;
}

// The extension a name without one gets: that of the filter entry in use when
// it names one ("*.html"), otherwise the request's default.
std::string ExtensionFor(const FileDialogRequest& request) {
    if (!request.chosenFilter) return request.defaultExtension;
    const std::vector<FileFilterEntry> entries = ParseFileFilter(request.filter);
    const int index = *request.chosenFilter - 1;
    if (index < 0 || index >= static_cast<int>(entries.size()) || entries[index].patterns.empty())
        return request.defaultExtension;
    const std::string& pattern = entries[index].patterns.front();
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0 ||
        pattern.find_first_of("*?[", 2) != std::string::npos)
        return request.defaultExtension;
    return pattern.substr(2);
}

bool ConfirmReplace(const std::string& path, const std::string& title) {
    return ShowMessage(QuotedPath(path) + " already exists.\nDo you want to replace it?", MsgButtons::yesNo,
                       MsgIcon::warning, title) == MsgAnswer::yes;
}

void ReportMissing(const std::string& path, const std::string& title) {
    ShowMessage(QuotedPath(path) + "\nFile not found.\nCheck the file name and try again.", MsgButtons::ok,
                MsgIcon::warning, title);
}

}  // namespace

void SetCommonDialogs(CommonDialogs* dialogs) { g_dialogs = dialogs; }

CommonDialogs* GetCommonDialogs() {
    static CommonDialogs* qtDialogs = MakeQtCommonDialogs();
    return g_dialogs ? g_dialogs : qtDialogs;
}

std::optional<std::string> ChooseFile(const FileDialogRequest& request) {
    for (;;) {
        std::optional<std::string> answer = GetCommonDialogs()->AskFile(request);
        if (!answer || answer->empty()) return std::nullopt;
        const std::string path = WithDefaultExtension(*answer, ExtensionFor(request), request.knownExtensions);
        std::error_code ec;
        const bool exists = std::filesystem::exists(path, ec);
        if (request.kind == FileDialogKind::save) {
            if (request.overwritePrompt && exists && !ConfirmReplace(path, request.title)) continue;
        } else if (request.fileMustExist && !exists) {
            ReportMissing(path, request.title);
            continue;
        }
        return path;
    }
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
    for (size_t i = 0; i + 1 < fields.size() && !fields[i].empty(); i += 2) {
        FileFilterEntry entry{fields[i], {}};
        const std::string& list = fields[i + 1];
        size_t from = 0;
        while (from <= list.size()) {
            const size_t semi = std::min(list.find(';', from), list.size());
            if (semi > from) entry.patterns.push_back(list.substr(from, semi - from));
            from = semi + 1;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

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
