/*
 * Holds the fixed table of readers and finds one by name. A harness looks up a single row and
 * calls its read function with each input, while the seed writer walks the whole table and calls
 * the seed functions.
 */
#include "ReaderEntries.h"

#include <algorithm>
#include <iterator>

namespace fuzz {

namespace {

const ReaderEntry kEntries[] = {
    {"record_tool", &ReadToolRecord, &ToolRecordSeeds},
    {"record_material", &ReadMaterialRecord, &MaterialRecordSeeds},
    {"record_hit", &ReadHitRecord, &HitRecordSeeds},
    {"store_tool_library", &LoadToolLibrary, &ToolLibrarySeeds},
    {"store_material_library", &LoadMaterialLibrary, &MaterialLibrarySeeds},
    {"store_template", &LoadDefaultTemplate, &DefaultTemplateSeeds},
    {"store_preferences", &LoadPreferences, &PreferencesSeeds},
    {"container", &DecipherContainer, &ContainerSeeds},
    {"dxf", &ReadDxfShape, &DxfShapeSeeds},
    {"nesting", &NestDrawing, &NestingSeeds},
    {"project", &ReadProject, &ProjectSeeds},
    {"native_pattern", &ReadNativePattern, &NativePatternSeeds},
    {"jpeg_end", &FindJpegEnd, &JpegEndSeeds},
};

}  // namespace

void Expect(bool condition, const std::string& what) {
    if (!condition) throw ReaderFault(what);
}

std::span<const ReaderEntry> ReaderEntries() { return kEntries; }

const ReaderEntry* FindReaderEntry(std::string_view name) {
    const auto it = std::find_if(std::begin(kEntries), std::end(kEntries),
                                 [name](const ReaderEntry& entry) { return name == entry.name; });
    // The pointer leads into the constant table, so a caller may keep it for the whole run, as the
    // harness does in its static.
    return it == std::end(kEntries) ? nullptr : &*it;
}

}  // namespace fuzz
