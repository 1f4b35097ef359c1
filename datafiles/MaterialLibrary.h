#pragma once
// The application-wide material list, kept as a plain list archive in
// "MaterialDatabase.d1t" in the data folder. The main frame owns one for the
// whole run. Messages go to the message sink; where the user picks a file,
// the caller asks and passes the chosen path in.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/OwnedList.h"
#include "records/MaterialDatabase.h"

class MaterialLibrary {
public:
    using Position = OwnedList<CMaterialDatabase>::Position;

    MaterialLibrary();

    // Start-up load: the file, or the five defaults (written back) when it is
    // missing or cannot be read; a damaged file is kept aside as ".bad".
    void LoadMaterialDatabase();
    // Replaces the list and its file with the five defaults.
    void LoadDefaultMaterialDatabase();
    // Appends the five defaults; the list is not emptied.
    void BuildDefaultMaterialList();
    // Writes the list into its file; a failure is reported and gives false.
    bool SaveMaterialDatabase() const;

    // Replaces the list by the one in `file` and saves it. A file that is
    // missing or cannot be read, or a list that cannot be saved, leaves the
    // list and its file as they were. True when the list was replaced (the
    // dialogs' selected material is then stale, as it is after any export).
    bool ImportMaterialDatabase(const std::filesystem::path& file);
    // Writes the list into `file`; true when it was written.
    bool ExportMaterialDatabase(const std::filesystem::path& file);

    // The first "NEW MATERIAL <k>" that no material bears.
    std::string GetNewMaterialName() const;
    // Exact, case-sensitive comparison.
    bool HasMaterialNamed(const std::string& name) const;

    Position GetMaterialHeadPosition() const { return m_MaterialList.GetHeadPosition(); }
    CMaterialDatabase* GetNextMaterial(Position& pos) const { return m_MaterialList.GetNext(pos); }
    void AddMaterial(std::unique_ptr<CMaterialDatabase> material) { m_MaterialList.AddTail(std::move(material)); }
    // Takes the material out of the list and deletes it; one not in it is ignored.
    void RemoveMaterial(const CMaterialDatabase* material) { m_MaterialList.Remove(material); }
    int GetMaterialCount() const { return m_MaterialList.GetCount(); }
    void DeleteAllMaterials() { m_MaterialList.RemoveAll(); }

private:
    static std::filesystem::path LibraryFile();
    static bool ReadList(const std::filesystem::path& file, OwnedList<CMaterialDatabase>& list);
    void FallBackFromDamagedFile(const std::filesystem::path& file);

    OwnedList<CMaterialDatabase> m_MaterialList;
};
