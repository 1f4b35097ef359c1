#pragma once
// The application-wide tool library, kept enciphered in "ToolDatabase.d1t"
// in the data folder. Its plain side, a list archive (a 32-bit count, then
// that many tool objects), passes through "ToolDatabaseTemp.d1t", which lives
// only while a file is enciphered or deciphered. The main frame owns one
// library for the whole run. Messages go to the message sink; where the user
// picks a file, the caller asks and passes the chosen path in.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FileCipher.h"
#include "platform/core/OwnedList.h"
#include "records/ToolDatabase.h"

class MaterialLibrary;

class ToolLibrary {
public:
    using Position = OwnedList<CToolDatabase>::Position;

    ToolLibrary();

    // Start-up load: every tool of the file, or the seventeen defaults
    // (written back) when it is missing or cannot be read; a damaged file is
    // kept aside as ".bad".
    void LoadToolDatabase();
    // Replaces the library and its file with the seventeen defaults.
    void LoadDefaultToolDatabase();
    // Appends the seventeen defaults; the library is not emptied.
    void BuildDefaultToolList();
    // Writes the library into its file; a failure is reported and gives false.
    bool SaveToolDatabase();

    // Replaces the library by the one in an exported `file` (every shape type)
    // and saves it. A file that is missing or cannot be read, or a library
    // that cannot be saved, leaves the library and its file as they were.
    // True when the library was replaced (the editor's selected row is then
    // stale, as it is after any export).
    bool ImportToolDatabase(const std::filesystem::path& file);
    // Writes the library, enciphered, into `file`; true when it was written.
    bool ExportToolDatabase(const std::filesystem::path& file);
    // Whether the library file can hold `tool` as it stands besides every
    // tool it holds: reading then takes the tool back, and the file stays
    // within its budget (ToolsFitOneFile). The custom tool import asks it once
    // the shape's outlines are chained, before they are sampled
    // (CToolDatabase::BuildPolygons' `keep`).
    bool CanTake(const CToolDatabase& tool) const;

    int CountToolsOfType(int32_t toolType) const;
    // The first free name for a new tool of the type, among the names of all
    // tools; a type outside 1..19 gives "MATERIAL TYPE <k>", free among the
    // names of `materials`.
    std::string GetNewToolName(int32_t toolType, const MaterialLibrary& materials) const;
    // The first tool named exactly `name`, in library order; null when none is.
    const CToolDatabase* FindTool(const std::string& name) const;
    // Moves the tools of one shape type behind all others, as fresh copies,
    // ordered by the key ("Radius", "Width", "Height", "Angle", "CC",
    // "ToolStation", "Offset", "DiameterMax", any case). Equal values keep
    // their order, and so do all tools for any other key. The file is not written.
    void SortTools(int32_t toolType, const std::string& key, bool bAscending);

    Position GetToolHeadPosition() const { return m_ToolList.GetHeadPosition(); }
    CToolDatabase* GetNextTool(Position& pos) const { return m_ToolList.GetNext(pos); }
    void AddTool(std::unique_ptr<CToolDatabase> tool) { m_ToolList.AddTail(std::move(tool)); }
    // Takes the tool out of the library and deletes it; a tool not in it is ignored.
    void RemoveTool(const CToolDatabase* tool) { m_ToolList.Remove(tool); }
    int GetToolCount() const { return m_ToolList.GetCount(); }
    void DeleteAllTools() { m_ToolList.RemoveAll(); }

private:
    static std::filesystem::path LibraryFile();
    bool ReadEnciphered(const std::filesystem::path& cipherFile, OwnedList<CToolDatabase>& list);
    bool WriteEnciphered(const OwnedList<CToolDatabase>& list, const std::filesystem::path& cipherFile);
    void FallBackFromDamagedFile(const std::filesystem::path& file);

    OwnedList<CToolDatabase> m_ToolList;
    FileCipher m_cipher;
};
