// The data stores of the data folder, each given one damaged (or good) file:
// at start-up, where a refused file gives way to the defaults and is kept
// aside as ".bad", and, for the libraries, as an import, where a refused file
// leaves the loaded library and its file as they were.

#include <stdexcept>
#include <string>

#include "BuildSettings.h"
#include "FuzzWorkspace.h"
#include "ReaderEntries.h"
#include "datafiles/DataFile.h"
#include "datafiles/DefaultTemplate.h"
#include "datafiles/FileCipher.h"
#include "datafiles/MaterialLibrary.h"
#include "datafiles/Preferences.h"
#include "datafiles/ToolLibrary.h"
#include "platform/core/Archive.h"

namespace fuzz {

namespace {

const char kImportedFile[] = "Imported.d1t";

// Every record of a library in its stored form, in library order.
template <class Library, class Next>
Bytes Snapshot(const Library& library, typename Library::Position pos, Next next) {
    // The getter moves pos on to the next record, which is what ends the loop. No count is
    // written, so an empty library adds nothing; the result serves for comparing and is not a
    // library file.
    CArchive ar;
    while (pos) ar.WriteObject((library.*next)(pos));
    return ar.TakeBuffer();
}

Bytes Snapshot(const ToolLibrary& library) {
    return Snapshot(library, library.GetToolHeadPosition(), &ToolLibrary::GetNextTool);
}

Bytes Snapshot(const MaterialLibrary& library) {
    return Snapshot(library, library.GetMaterialHeadPosition(), &MaterialLibrary::GetNextMaterial);
}

// The two roads of one library file. `Put` writes the input as the named file
// the way the library keeps it; `use` then does with the library loaded at
// start-up what the program does with its records.
template <class Library, class Put, class Import, class Load, class Build, class Use>
ReadOutcome ImportThenLoad(const Bytes& input, const std::string& libraryFile, Put put, Import import,
                           Load load, Build buildDefaults, Use use) {
    const Workspace& workspace = Workspace::Get();
    workspace.Reset();
    MessageLog log;

    Library current;
    (current.*buildDefaults)();
    // Taken before the import because it is needed twice: as the state that a refused import must
    // leave, and as the state that a refused start-up load must fall back to.
    const Bytes defaults = Snapshot(current);
    // A marker in place of a real library file: if a refused import writes to the file at all,
    // these four bytes no longer read back the same.
    workspace.Write(libraryFile, {'k', 'e', 'p', 't'});
    put(input, kImportedFile);
    const bool imported = (current.*import)(workspace.File(kImportedFile));
    if (!imported) {
        Expect(Snapshot(current) == defaults, "a refused import changes the loaded library");
        Expect(workspace.Read(libraryFile) == Bytes({'k', 'e', 'p', 't'}),
               "a refused import changes the library file");
    }

    // Replaces the marker, or whatever an accepted import left there, so that both roads are given
    // the same input.
    put(input, libraryFile);
    // A new object, so nothing the import put into `current` can pass for a result of the load.
    Library loaded;
    (loaded.*load)();
    // The load's outcome is judged by this file. Reset emptied the folder at the start, so a file
    // kept aside comes from this input.
    const bool setAside = workspace.Exists(libraryFile + ".bad");
    // Exactly one of the two must hold: imported with nothing set aside, or refused with the file
    // set aside. Both true or both false means that the two roads judged the same input
    // differently.
    Expect(setAside != imported, "the start-up load and the import disagree on a library file");
    if (imported)
        Expect(Snapshot(loaded) == Snapshot(current), "the start-up load and the import read a library differently");
    else
        Expect(Snapshot(loaded) == defaults, "a refused library file leaves other than the defaults");
    // Runs after a refusal too, and then works on the defaults.
    use(loaded);
    return imported ? ReadOutcome::read : ReadOutcome::refused;
}

Bytes DefaultToolList() {
    OwnedList<CToolDatabase> list;
    ToolLibrary library;
    library.BuildDefaultToolList();
    // The list owns its elements and the library keeps its own, so each tool is copied.
    for (auto pos = library.GetToolHeadPosition(); pos;)
        list.AddTail(std::make_unique<CToolDatabase>(*library.GetNextTool(pos), false));
    return data_file::ListBytes(list);
}

Bytes DefaultMaterialList() {
    MaterialLibrary library;
    library.BuildDefaultMaterialList();
    CArchive ar;
    // The file starts with the number of records, which Snapshot leaves out.
    ar << static_cast<int32_t>(library.GetMaterialCount());
    for (auto pos = library.GetMaterialHeadPosition(); pos;) ar.WriteObject(library.GetNextMaterial(pos));
    return ar.TakeBuffer();
}

Bytes PreferencesFileOf(const Preferences& preferences) {
    const Workspace& workspace = Workspace::Get();
    // Every call writes over InitGUI.d1t in the workspace. A caller that still needs the earlier
    // content must read it first, and a load that follows sees what was saved here.
    Expect(preferences.SaveInitGUI(), "the preferences cannot be written");
    return workspace.Read("InitGUI.d1t");
}

}  // namespace

// The input is the tool library's plain side: it is enciphered as the library
// file is, so that the fuzzing reaches the list and not only the cipher.
ReadOutcome LoadToolLibrary(const Bytes& input) {
    const auto put = [](const Bytes& plain, const std::string& name) {
        const Workspace& workspace = Workspace::Get();
        // The cipher works from file to file, so the plain bytes pass through a scratch file. It
        // is written anew on both calls that ImportThenLoad makes.
        workspace.Write("Plain.d1t", plain);
        FileCipher cipher(build_settings::kToolLibraryPassPhrase);
        if (!cipher.Encipher(workspace.File("Plain.d1t"), workspace.File(name)))
            throw std::runtime_error("cannot encipher " + workspace.File(name).string());
    };
    const auto use = [](const ToolLibrary& library) {
        for (auto pos = library.GetToolHeadPosition(); pos;) UseTool(*library.GetNextTool(pos));
    };
    return ImportThenLoad<ToolLibrary>(input, "ToolDatabase.d1t", put, &ToolLibrary::ImportToolDatabase,
                                       &ToolLibrary::LoadToolDatabase, &ToolLibrary::BuildDefaultToolList, use);
}

ReadOutcome LoadMaterialLibrary(const Bytes& input) {
    // Here the input is the library file itself, with no cipher in between.
    const auto put = [](const Bytes& bytes, const std::string& name) { Workspace::Get().Write(name, bytes); };
    return ImportThenLoad<MaterialLibrary>(input, "MaterialDatabase.d1t", put,
                                           &MaterialLibrary::ImportMaterialDatabase,
                                           &MaterialLibrary::LoadMaterialDatabase,
                                           &MaterialLibrary::BuildDefaultMaterialList,
                                           [](const MaterialLibrary&) {});
}

ReadOutcome LoadDefaultTemplate(const Bytes& input) {
    const Workspace& workspace = Workspace::Get();
    workspace.Reset();
    MessageLog log;
    workspace.Write("InitTemplate.d1t", input);
    DefaultTemplate store;
    store.LoadInitTemplate();
    CArchive ar;
    // The loaded template is stored in the same form as the file: one record with no count before
    // it. That is why this buffer, the defaults and the replaced file can be compared directly.
    ar.WriteObject(&store.GetTemplate());
    if (!workspace.Exists("InitTemplate.d1t.bad")) {
        Expect(log.Empty(), "a template file that was read shows a message");
        Expect(workspace.Read("InitTemplate.d1t") == input, "a template file that was read is written over");
        return ReadOutcome::read;
    }
    Expect(workspace.Read("InitTemplate.d1t.bad") == input, "a refused template file is not kept as it was");
    CArchive defaults;
    const CTemplateDatabase builtIn;
    defaults.WriteObject(&builtIn);
    Expect(ar.GetBuffer() == defaults.GetBuffer(), "a refused template file leaves other than the defaults");
    Expect(workspace.Read("InitTemplate.d1t") == defaults.GetBuffer(),
           "a refused template file is not replaced by the defaults");
    return ReadOutcome::refused;
}

ReadOutcome LoadPreferences(const Bytes& input) {
    const Workspace& workspace = Workspace::Get();
    workspace.Reset();
    MessageLog log;
    workspace.Write("InitGUI.d1t", input);
    Preferences preferences;
    preferences.LoadInitGUI();
    if (workspace.Exists("InitGUI.d1t.bad")) {
        Expect(workspace.Read("InitGUI.d1t.bad") == input, "a refused preferences file is not kept as it was");
        // Both sides go through the same file, but each call returns its own copy of the bytes, so
        // the second save does not disturb the first result.
        Expect(PreferencesFileOf(preferences) == PreferencesFileOf(Preferences()),
               "a refused preferences file leaves other than the defaults");
        return ReadOutcome::refused;
    }
    // Checked before the first save, so that only messages from the load count.
    Expect(log.Empty(), "a preferences file that was read shows a message");
    const Bytes once = PreferencesFileOf(preferences);
    Preferences again;
    // Reads the file that the line for `once` has just saved, not the input. No file had been set
    // aside up to here, so one that exists now comes from this second load.
    again.LoadInitGUI();
    Expect(!workspace.Exists("InitGUI.d1t.bad"), "preferences that were read cannot be read back once written");
    Expect(PreferencesFileOf(again) == once, "preferences that were read are written differently once read back");
    return ReadOutcome::read;
}

std::vector<Bytes> ToolLibrarySeeds() {
    Workspace::Get().Reset();
    MessageLog log;
    OwnedList<CToolDatabase> two;
    two.AddTail(std::make_unique<CToolDatabase>(CToolDatabase::toolSquare, 201, "SQUARE 3.00", 0u, 1.0f, 3.0f,
                                                1.0f, 0.0, 0.0f, 0.75f, 1));
    two.AddTail(std::make_unique<CToolDatabase>(CToolDatabase::toolTriangle, 701, "TRIANGLE 5.00", 0u, 5.0f,
                                                1.0f, 1.0f, 0.0, 15.0f, 0.75f, 0));
    // Plain lists, not library files, because LoadToolLibrary enciphers its input itself. One is
    // the full default list, the other a short one of two tools.
    return {DefaultToolList(), data_file::ListBytes(two)};
}

std::vector<Bytes> MaterialLibrarySeeds() { return {DefaultMaterialList()}; }

std::vector<Bytes> DefaultTemplateSeeds() {
    CTemplateDatabase named("Fine perforation");
    named.m_ToolSelectedNameList = {"ROUND R3.00", "ROUND R5.00"};
    std::vector<Bytes> seeds;
    for (const CTemplateDatabase* record : {&named}) {
        CArchive ar;
        ar.WriteObject(record);
        seeds.push_back(ar.TakeBuffer());
    }
    return seeds;
}

std::vector<Bytes> PreferencesSeeds() {
    // Points the data folder at the workspace, where PreferencesFileOf saves and then reads.
    // Without it the save and the read could concern different folders.
    Workspace::Get().Reset();
    Preferences custom;
    custom.m_nSystemUnit = 1;
    custom.m_nTheme = 12;
    custom.m_strQuickLinkPath[0] = "/usr/bin/gimp";
    custom.m_strQuickLinkLabel[0] = "Gimp";
    // The elements of a braced list are evaluated in order, and each file is read back before the
    // next save replaces it.
    return {PreferencesFileOf(Preferences()), PreferencesFileOf(custom)};
}

}  // namespace fuzz
