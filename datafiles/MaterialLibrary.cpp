/*
 * Keeps the material list and its library file in step. Every read goes into a separate list that
 * is checked whole before it is moved into the member, so a refused file cannot leave a half-read
 * list in use. Start-up answers a missing or refused file with the built-in defaults, while import
 * keeps the current list. Saving and exporting apply the same acceptance check as reading before
 * any byte is written.
 */
#include "MaterialLibrary.h"

#include "DataFile.h"
#include "FreeName.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ShortNames.h"
#include "records/RecordClasses.h"
#include "records/ValueRules.h"

namespace fs = std::filesystem;

namespace {

// Red sits in the lowest byte: Rgb(155, 51, 0) gives 0x00339B. Each argument must stay within
// 0..255, or it spills into the next channel.
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return red | (green << 8) | (blue << 16);
}

bool Readable(const OwnedList<CMaterialDatabase>& list) {
    return data_file::AllAccepted(list, value_rules::MaterialAccepted);
}

// A list that reading would refuse is not written: the file keeps what it held.
bool Writable(const OwnedList<CMaterialDatabase>& list, const fs::path& file) {
    return data_file::InRange(Readable(list), file);
}

}  // namespace

MaterialLibrary::MaterialLibrary() { RegisterRecordClasses(); }

fs::path MaterialLibrary::LibraryFile() { return data_folder::File("MaterialDatabase.d1t"); }

bool MaterialLibrary::ReadList(const fs::path& file, OwnedList<CMaterialDatabase>& list) {
    std::vector<uint8_t> bytes;
    // Stops at the first step that fails. The list may then hold some of the records, so callers
    // pass a fresh one and drop it on false.
    return ReadFileBytes(file, bytes) && data_file::ReadList(std::move(bytes), list) && Readable(list);
}

void MaterialLibrary::LoadMaterialDatabase() {
    const fs::path file = LibraryFile();
    if (!data_file::Exists(file)) {
        ShowMessage("The Material Database Library cannot be found!\n"
                    "The default Material Database Library will be loaded.");
        LoadDefaultMaterialDatabase();
        return;
    }
    OwnedList<CMaterialDatabase> loaded;
    if (!ReadList(file, loaded)) {
        ShowMessage("The Material database format is incorrect!\n"
                    "The default Material database will be loaded.");
        FallBackFromDamagedFile(file);
        return;
    }
    m_MaterialList = std::move(loaded);
}

void MaterialLibrary::FallBackFromDamagedFile(const fs::path& file) {
    // The defaults may be written only once the damaged file is out of the way, because saving
    // goes to the same path. If it cannot be set aside, the defaults live in memory alone and the
    // file is left as it is.
    if (data_file::SetAside(file)) {
        LoadDefaultMaterialDatabase();
        return;
    }
    DeleteAllMaterials();
    BuildDefaultMaterialList();
}

void MaterialLibrary::LoadDefaultMaterialDatabase() {
    // Building only appends, so without this a list that already held the five defaults would end
    // with ten.
    DeleteAllMaterials();
    BuildDefaultMaterialList();
    // When the save fails the defaults still stay in memory; only the success message is left out.
    if (SaveMaterialDatabase()) ShowMessage("The Default Material Database has been loaded.");
}

void MaterialLibrary::BuildDefaultMaterialList() {
    AddMaterial(std::make_unique<CMaterialDatabase>("Mild Steel", Rgb(25, 25, 25), 7.85f, 580.0f));
    AddMaterial(std::make_unique<CMaterialDatabase>("Stainless Steel 304/316", Rgb(204, 204, 204),
                                                    8.01f, 625.0f));
    AddMaterial(std::make_unique<CMaterialDatabase>("Aluminium 5005", Rgb(153, 153, 205), 2.68f, 200.0f));
    AddMaterial(std::make_unique<CMaterialDatabase>("Copper", Rgb(155, 51, 0), 8.92f, 250.0f));
    AddMaterial(std::make_unique<CMaterialDatabase>("Brass", Rgb(153, 102, 51), 8.75f, 310.0f));
}

bool MaterialLibrary::SaveMaterialDatabase() const {
    const fs::path file = LibraryFile();
    return SaveTellingFailure(
        file, [&] { return Writable(m_MaterialList, file) && WriteFileBytes(file, data_file::ListBytes(m_MaterialList)); });
}

bool MaterialLibrary::ImportMaterialDatabase(const fs::path& file) {
    if (!data_file::Exists(file)) {
        ShowMessage("The Material Database Library cannot be found!\n"
                    "The current Material database will not be replaced!.");
        return false;
    }
    OwnedList<CMaterialDatabase> imported;
    if (!ReadList(file, imported)) {
        ShowMessage("The Material database format is incorrect!\n"
                    "The current Material database will not be replaced!.");
        return false;
    }
    const fs::path libraryFile = LibraryFile();
    // The file is written before the member changes, so a failed write leaves the old list in
    // place. ReadList has already checked the values, so no second check is made here.
    if (!WriteFileBytes(libraryFile, data_file::ListBytes(imported))) return false;
    // Pointers and positions taken from the former list must not be used after this.
    m_MaterialList = std::move(imported);
    ShowMessage("The Current Material Database has been replaced with: " + QuotedText(data_file::NameOf(file)));
    return true;
}

bool MaterialLibrary::ExportMaterialDatabase(const fs::path& file) {
    if (!SaveTellingFailure(file, [&] {
            return Writable(m_MaterialList, file) && WriteFileBytes(file, data_file::ListBytes(m_MaterialList));
        }))
        return false;
    ShowMessage("The total number of the Material is " + std::to_string(GetMaterialCount()) +
                "\nThis will be saved into " + QuotedText(data_file::NameOf(file)));
    return true;
}

std::string MaterialLibrary::GetNewMaterialName() const {
    // Gaps are filled first: with 0 and 2 in use the result ends in 1. The name is not reserved,
    // so a second call before the material is added returns the same one.
    return FirstFreeName("NEW MATERIAL ", [this](const std::string& name) { return HasMaterialNamed(name); });
}

bool MaterialLibrary::HasMaterialNamed(const std::string& name) const {
    for (const auto& material : m_MaterialList)
        if (material->GetName() == name) return true;
    return false;
}
