/*
 * Keeps the tool list in memory and moves it to and from enciphered files by way of one plain
 * temporary file. Loading, importing, saving and exporting all go through ReadEnciphered or
 * WriteEnciphered, and both refuse tools that the value rules reject. What is read lands in a
 * local list and replaces m_ToolList only after it has passed. The default tools come from a table
 * and step in when the library file is missing or unreadable. Sorting and naming work on the list
 * in memory and write no file.
 */
#include "ToolLibrary.h"

#include <cctype>
#include <vector>

#include "BuildSettings.h"
#include "DataFile.h"
#include "FreeName.h"
#include "MaterialLibrary.h"
#include "TemporaryFile.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ReplacingFile.h"
#include "platform/core/ShortNames.h"
#include "records/RecordClasses.h"
#include "outlines/SampleBudget.h"
#include "records/ValueRules.h"

namespace fs = std::filesystem;

namespace {

// Reading and writing share this one name, so one must have ended, and its TemporaryFile gone,
// before the other starts.
const char* const kPlainFileName = "ToolDatabaseTemp.d1t";
const char* const kFormatMessage =
    "The tool database format is incorrect!\nThe default tool database will be loaded.";
// The "/n" is the text as the users know it.
const char* const kDefaultsNotSavedMessage =
    "The Tool Database Library cannot be encrypted!/nThe file is not found!";
const char* const kNotSavedMessage = "The tool database cannot be encrypted!/nThe file is not found!";

struct DefaultTool {
    CToolDatabase::ToolType type;
    const char* name;
    int32_t station;
    float radius, width, height, offset;  // millimetres
};

// The tools are appended in this order, which is also the order in which FindTool meets them.
const DefaultTool kDefaultTools[] = {
    {CToolDatabase::toolRound, "ROUND R3.00", 101, 3.0f, 1.0f, 1.0f, 0.0f},
    {CToolDatabase::toolRound, "ROUND R5.00", 102, 5.0f, 1.0f, 1.0f, 0.0f},
    {CToolDatabase::toolRound, "ROUND R6.00", 103, 6.0f, 1.0f, 1.0f, 0.0f},
    {CToolDatabase::toolRectangle, "RECT 6.00 X 10.00", 301, 1.0f, 6.0f, 10.0f, 1.0f},
    {CToolDatabase::toolSquare, "SQUARE 3.00", 201, 1.0f, 3.0f, 1.0f, 0.0f},
    {CToolDatabase::toolObroundHorizontal, "OBROUNDH 8.00 X 5.00", 401, 1.0f, 8.0f, 5.0f, 1.0f},
    {CToolDatabase::toolObroundHorizontal, "OBROUNDH 4.00 X 2.00", 402, 1.0f, 4.0f, 2.0f, 1.0f},
    {CToolDatabase::toolObroundHorizontal, "OBROUNDH 10.00 X 6.00", 403, 1.0f, 10.0f, 6.0f, 1.0f},
    {CToolDatabase::toolObroundVertical, "OBROUNDV 3.00 X 6.00", 501, 1.0f, 3.0f, 6.0f, 1.0f},
    {CToolDatabase::toolObroundVertical, "OBROUNDV 5.00 X 10.00", 502, 1.0f, 5.0f, 10.0f, 1.0f},
    {CToolDatabase::toolObroundVertical, "OBROUNDV 4.00 X 8.00", 503, 1.0f, 4.0f, 8.0f, 1.0f},
    {CToolDatabase::toolDiamond, "DIAMOND 5.00", 601, 1.0f, 5.0f, 1.0f, 1.0f},
    {CToolDatabase::toolTriangle, "TRIANGLE 5.00", 701, 5.0f, 1.0f, 1.0f, 0.0f},
    {CToolDatabase::toolHexagon, "HEXAGON 5.00", 801, 5.0f, 1.0f, 1.0f, 0.0f},
    {CToolDatabase::toolOctagon, "OCTAGON 5.00", 901, 5.0f, 1.0f, 1.0f, 0.0f},
    {CToolDatabase::toolCustom, "CUSTOM 01", 333, 3.0f, 1.0f, 1.0f, 0.0f},
    {CToolDatabase::toolCustom, "CUSTOM 02", 444, 3.0f, 1.0f, 1.0f, 0.0f},
};

// Outlines of the two default custom shapes: concentric full circles about
// the tool origin, radii in millimetres.
const std::vector<float> kCustom01Radii = {1.0f, 2.0f};
const std::vector<float> kCustom02Radii = {0.5f, 2.0f, 3.0f};

// Shapes other than custom are complete with their dimensions; a custom tool also needs its
// outlines added and its polygons built.
std::unique_ptr<CToolDatabase> MakeDefaultTool(const DefaultTool& d) {
    auto tool = std::make_unique<CToolDatabase>(d.type, d.station, d.name, 0u, d.radius, d.width,
                                                d.height, d.offset, 0.0f, 0.75f, 1);
    if (d.type != CToolDatabase::toolCustom) return tool;
    // As a std::string the name is compared by its characters; two char pointers would be compared
    // by address.
    const std::string name = d.name;
    // Every custom name but "CUSTOM 01" takes the second set of radii, so "CUSTOM 02" gets circles
    // of 0.5, 2 and 3 mm. A further custom default needs a case of its own here.
    for (float radius : name == "CUSTOM 01" ? kCustom01Radii : kCustom02Radii)
        tool->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                 0.0f, radius, 0.0f, 360.0f, 1));
    // Comes after the loop, since the polygons are made from the outlines added so far.
    tool->BuildPolygons();
    return tool;
}

// Name formats of new tools by shape type 1..19; the number is appended.
const char* const kNewToolPrefixes[] = {
    "NEW ROUND ", "NEW SQUARE ", "NEW RECT ", "NEW OBROUNDH ", "NEW OBROUNDV ",
    "NEW DIAMOND ", "NEW TRIANGLE ", "NEW HEXAGON ", "NEW OCTAGON ", "CLUSTER 2X2 ",
    "CLUSTER 3X3 ", "CLUSTER 4X4 ", "CLUSTER HOR-2X3 ", "CLUSTER VER-2X3 ",
    "CLUSTER STG-HOR-2X3 ", "CLUSTER STG-VER-2X3 ", "CLUSTER HOR 4X1 ", "CLUSTER VER 4X1 ",
    "CUSTOM TOOL SHAPE ",
};

// Fields that the tool library editor's columns sort by; the station compares
// as an integer, which a double holds exactly.
using SortField = double (*)(const CToolDatabase&);

struct SortKey {
    const char* name;
    SortField field;
};

// A column becomes sortable by a row here. The lambdas capture nothing, which is what lets them
// convert to the plain function pointer SortField.
const SortKey kSortKeys[] = {
    {"Radius", [](const CToolDatabase& t) -> double { return t.GetRadius(); }},
    {"Width", [](const CToolDatabase& t) -> double { return t.GetWidth(); }},
    {"Height", [](const CToolDatabase& t) -> double { return t.GetHeight(); }},
    {"Angle", [](const CToolDatabase& t) -> double { return t.GetAngle(); }},
    {"CC", [](const CToolDatabase& t) -> double { return t.GetClusterCenterRadius(); }},
    {"ToolStation", [](const CToolDatabase& t) -> double { return t.GetStation(); }},
    {"Offset", [](const CToolDatabase& t) -> double { return t.GetOffset(); }},
    {"DiameterMax", [](const CToolDatabase& t) -> double { return t.GetDiameterMax(); }},
};

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Null for a key that sorts nothing (the editor sends "NONE" for such columns).
SortField FindSortField(const std::string& key) {
    for (const SortKey& k : kSortKeys)
        if (EqualIgnoringCase(key, k.name)) return k.field;
    return nullptr;
}

// Bubble sort that exchanges only pairs strictly out of order, so equal
// values keep their order; it also ends on values that do not compare (NaN).
void BubbleSort(std::vector<std::unique_ptr<CToolDatabase>>& tools, SortField field, bool bAscending) {
    const auto outOfOrder = [&](const CToolDatabase& earlier, const CToolDatabase& later) {
        // Both directions use a strict comparison, so equal values are in order either way;
        // descending is therefore not the ascending result reversed.
        return bAscending ? field(later) < field(earlier) : field(later) > field(earlier);
    };
    // Each pass carries the largest remaining value (the smallest when descending) to the end, so
    // the next one can stop a place earlier. Ascending 6, 4, 5 becomes 4, 5, 6 in the first pass;
    // the second compares only 4 and 5, exchanges nothing and ends the sort.
    for (size_t pass = 1; pass < tools.size(); ++pass) {
        bool exchanged = false;
        for (size_t i = 0; i + pass < tools.size(); ++i) {
            if (!outOfOrder(*tools[i], *tools[i + 1])) continue;
            std::swap(tools[i], tools[i + 1]);
            exchanged = true;
        }
        if (!exchanged) break;
    }
}

}  // namespace

ToolLibrary::ToolLibrary() : m_cipher(build_settings::kToolLibraryPassPhrase) {
    // Done before any load, because reading a tool object depends on its record class being known.
    RegisterRecordClasses();
}

fs::path ToolLibrary::LibraryFile() { return data_folder::File("ToolDatabase.d1t"); }

// `list` counts only when this gives true. Both callers pass a fresh list and move it into the
// library on success, so a failure at any step costs no tools.
bool ToolLibrary::ReadEnciphered(const fs::path& cipherFile, OwnedList<CToolDatabase>& list) {
    TemporaryFile plain(data_folder::File(kPlainFileName));
    std::vector<uint8_t> bytes;
    // Each step needs the one before it, and the first failure skips the rest. The plain file is
    // removed on return in either case.
    return m_cipher.Decipher(cipherFile, plain.Path()) && plain.Read(bytes) &&
           data_file::ReadList(std::move(bytes), list) && data_file::AllAccepted(list, value_rules::ToolAccepted);
}

// A list that reading would refuse is not written: the file keeps what it held.
bool ToolLibrary::WriteEnciphered(const OwnedList<CToolDatabase>& list, const fs::path& cipherFile) {
    // Both checks come before the temporary file is made, so a refused list leaves no plain bytes
    // on the disk even briefly.
    if (!ToolsFitOneFile(list)) return RefuseToWrite(cipherFile, kToolsBeyondOneFile);
    if (!data_file::InRange(data_file::AllAccepted(list, value_rules::ToolAccepted), cipherFile)) return false;
    TemporaryFile plain(data_folder::File(kPlainFileName));
    // `cipherFile` is passed to the plain write only for its messages; the enciphered bytes reach
    // it in the second step, which is skipped when the first fails.
    return plain.Write(data_file::ListBytes(list), cipherFile) && m_cipher.Encipher(plain.Path(), cipherFile);
}

void ToolLibrary::LoadToolDatabase() {
    const fs::path file = LibraryFile();
    if (!data_file::Exists(file)) {
        ShowMessage("The Tool Database Library cannot be found!\n"
                    "The default Tool Database Library will be loaded.");
        LoadDefaultToolDatabase();
        return;
    }
    OwnedList<CToolDatabase> loaded;
    if (!ReadEnciphered(file, loaded)) {
        ShowMessage(kFormatMessage);
        // A missing file can simply be written anew, but a damaged one must first be put aside, or
        // writing the defaults would destroy what is left of it.
        FallBackFromDamagedFile(file);
        return;
    }
    m_ToolList = std::move(loaded);
}

void ToolLibrary::FallBackFromDamagedFile(const fs::path& file) {
    if (data_file::SetAside(file)) {
        LoadDefaultToolDatabase();
        return;
    }
    // The damaged file could not be put aside, so the defaults are loaded in memory only and the
    // file is left alone here. A later SaveToolDatabase does write over it.
    DeleteAllTools();
    BuildDefaultToolList();
}

void ToolLibrary::LoadDefaultToolDatabase() {
    // BuildDefaultToolList only appends, so without this the defaults would be added behind the
    // old tools.
    DeleteAllTools();
    BuildDefaultToolList();
    // Made before the write, so that the reasons for a failure can be shown together with the
    // closing message. The defaults stay in memory even when they cannot be saved.
    NoticeGathering why;
    if (WriteEnciphered(m_ToolList, LibraryFile()))
        ShowMessage("The Default Tool Database has been loaded.");
    else
        why.ShowWith(kDefaultsNotSavedMessage);
}

void ToolLibrary::BuildDefaultToolList() {
    for (const DefaultTool& d : kDefaultTools) AddTool(MakeDefaultTool(d));
}

bool ToolLibrary::SaveToolDatabase() {
    NoticeGathering why;
    if (WriteEnciphered(m_ToolList, LibraryFile())) return true;
    why.ShowWith(kNotSavedMessage);
    return false;
}

bool ToolLibrary::ImportToolDatabase(const fs::path& file) {
    if (!data_file::Exists(file)) {
        ShowMessage("The Tool Database Library cannot be found!\n"
                    "The current tool database will not be replaced!.");
        return false;
    }
    OwnedList<CToolDatabase> imported;
    if (!ReadEnciphered(file, imported)) {
        ShowMessage("The tool database format is incorrect!\n"
                    "The current tool database will not be replaced!.");
        return false;
    }
    NoticeGathering why;
    // The file is written from `imported` while m_ToolList is still untouched; replacing the list
    // first would lose the old tools when the save fails.
    if (!WriteEnciphered(imported, LibraryFile())) {
        why.ShowWith(kNotSavedMessage);
        return false;
    }
    // The old tools go with this, so tool pointers and positions taken earlier must not be used
    // afterwards.
    m_ToolList = std::move(imported);
    ShowMessage("The Current Tool Database has been replaced with: " + QuotedText(data_file::NameOf(file)));
    return true;
}

bool ToolLibrary::ExportToolDatabase(const fs::path& file) {
    NoticeGathering why;
    // Writes the tools as they stand in memory, including changes not yet saved to the library's
    // own file.
    if (!WriteEnciphered(m_ToolList, file)) {
        why.ShowWith(kNotSavedMessage);
        return false;
    }
    ShowMessage("The total number of the tool is " + std::to_string(GetToolCount()) +
                "\nThis will be saved into " + QuotedText(data_file::NameOf(file)));
    return true;
}

bool ToolLibrary::CanTake(const CToolDatabase& tool) const {
    // One budget is charged for the held tools and then for the new one, so the sum decides: a
    // small tool is refused too when the others have used it up. A tool already in the library
    // would be charged twice.
    SampleBudget budget;
    for (const auto& held : m_ToolList)
        if (!held->ChargeReadBounds(budget)) return false;
    return tool.ChargeReadBounds(budget);
}

int ToolLibrary::CountToolsOfType(int32_t toolType) const {
    int count = 0;
    for (const auto& tool : m_ToolList)
        if (tool->GetToolType() == toolType) ++count;
    return count;
}

std::string ToolLibrary::GetNewToolName(int32_t toolType, const MaterialLibrary& materials) const {
    // This check also guards the table below, where type 1 takes entry 0 and type 19 entry 18. A
    // new shape type needs its prefix added in step.
    if (toolType < CToolDatabase::toolRound || toolType > CToolDatabase::toolCustom)
        return FirstFreeName("MATERIAL TYPE ",
                             [&materials](const std::string& name) { return materials.HasMaterialNamed(name); });
    return FirstFreeName(kNewToolPrefixes[toolType - 1],
                         [this](const std::string& name) { return FindTool(name) != nullptr; });
}

const CToolDatabase* ToolLibrary::FindTool(const std::string& name) const {
    // The library keeps ownership of the tool returned, so the pointer ends with the tool, as when
    // it is removed or its type is sorted.
    for (const auto& tool : m_ToolList)
        if (tool->GetToolName() == name) return tool.get();
    return nullptr;
}

void ToolLibrary::SortTools(int32_t toolType, const std::string& key, bool bAscending) {
    std::vector<std::unique_ptr<CToolDatabase>> sorted;
    // Only noted here and removed after the loop, because removing a tool would disturb the walk
    // over the list.
    std::vector<const CToolDatabase*> originals;
    for (const auto& tool : m_ToolList) {
        if (tool->GetToolType() != toolType) continue;
        // Copied now, since Remove deletes the original; pointers to tools of this type are stale
        // once the sort is done.
        sorted.push_back(std::make_unique<CToolDatabase>(*tool, true));
        originals.push_back(tool.get());
    }
    for (const CToolDatabase* tool : originals) m_ToolList.Remove(tool);
    const SortField field = FindSortField(key);
    // With an unknown key the copies keep their order but still move to the end: A1, B1, A2 sorted
    // for type A gives B1, A1, A2.
    if (field) BubbleSort(sorted, field, bAscending);
    for (auto& tool : sorted) AddTool(std::move(tool));
}
