#pragma once
// The common file and colour choosers. Callers describe a chooser the way the
// application's commands do (title, initial name, default extension, a filter
// "Description|*.a;*.b|...|" and the overwrite and must-exist flags) and get
// the chosen path, or nothing when the user cancelled. The program installs
// nothing and gets the Qt dialogs; tests install a provider that records the
// requests and answers them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class FileDialogKind { open, save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::open;
    std::string title;
    std::string initialName;
    // Without the dot; appended when the name has none (the chosen filter
    // entry's extension instead when chosenFilter is set and the entry names one).
    std::string defaultExtension;
    // The only endings (without the dot, any letter case) that count as an
    // extension: a name whose part after its last dot is none of them, or
    // holds a space ("plaque 1.5 mm"), is a name without one. A save without
    // them takes those its filter names (KnownEndings).
    std::vector<std::string> knownExtensions;
    std::string filter;            // "Description|patterns|...|", patterns separated by ';'
    bool overwritePrompt = false;  // save: ask before replacing an existing file
    bool fileMustExist = false;    // open: refuse names of missing files
    // When set, receives the number (from 1) of the filter entry in use when
    // the chooser closed with a file.
    int* chosenFilter = nullptr;
};

class CommonDialogs {
public:
    virtual ~CommonDialogs() = default;
    // The path the user picked, as typed; nothing when cancelled.
    virtual std::optional<std::string> AskFile(const FileDialogRequest& request) = 0;
    // Colours are 0x00BBGGRR; nothing when cancelled.
    virtual std::optional<uint32_t> AskColor(uint32_t initial) = 0;
};

// Installs a provider (not owned); null restores the Qt dialogs.
void SetCommonDialogs(CommonDialogs* dialogs);
CommonDialogs* GetCommonDialogs();

// Asks for a file and applies the request's rules: the default extension, or
// the chosen filter entry's, is appended to a name without one; a save of a
// name that is only an extension (".gif") says so and asks again, as does a
// save over an existing file the user does not want replaced; an open of a
// missing file under fileMustExist says so and asks again.
std::optional<std::string> ChooseFile(const FileDialogRequest& request);

// The endings that count as an extension of the request's files: its known
// extensions, or for a save without them those its filter's patterns name
// ("*.vlx"). None: any ending counts.
std::vector<std::string> KnownEndings(const FileDialogRequest& request);

// The name a chooser shows once the user picks filter entry `entry` (from 1)
// as the type: a name that ends in a known extension ends in the entry's
// instead, as the filter writes it ("chelsea.jpg" -> "chelsea.jpeg"); any
// other name stays as typed ("plaque 2.5 mm").
std::string NameForChosenType(const std::string& name, const FileDialogRequest& request, int entry);

std::optional<uint32_t> ChooseColor(uint32_t initial);

// One entry of a filter string.
struct FileFilterEntry {
    std::string description;
    std::vector<std::string> patterns;
};
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);

// A pattern that matches names in any letter case ("*.bmp" -> "*.[bB][mM][pP]";
// "*.*" -> "*"), since the filters are meant case-insensitively.
std::string CaseFreePattern(const std::string& pattern);
