#pragma once
// The readers of outside files as the fuzzing harnesses and the corpus replay
// test drive them. Each entry hands one input to its reader the way the
// application would (a file in a private temporary folder where the reader
// wants a file name), then checks what a reader promises on any input:
//   - the input is either read or refused, and nothing else escapes;
//   - a refused input changes nothing that was already loaded, and a data
//     store that refuses its file falls back to its defaults and keeps the
//     file aside;
//   - what was read stores and reads back the same.
// A broken promise throws ReaderFault. Reading past the data, allocating
// beyond it, endless loops and out-of-range conversions are left to the
// sanitizers and to the fuzzing engine's limits.
//
// Adding a reader: an entry function, a line in the table of
// ReaderEntries.cpp, its name in VELMORA_FUZZ_READERS (CMakeLists.txt) and a
// seed corpus under corpus/<name>/.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class CToolDatabase;

namespace fuzz {

enum class ReadOutcome { read, refused };

class ReaderFault : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Throws ReaderFault with `what` unless `condition` holds.
void Expect(bool condition, const std::string& what);

// Adds a slot, two lines joined by two half circles, to a custom tool's
// outline: the seeds' custom shape.
void AddSlotOutline(CToolDatabase& tool);

// What the library editor and the tooling do with a tool they read.
void UseTool(const CToolDatabase& tool);

using Bytes = std::vector<uint8_t>;

struct ReaderEntry {
    const char* name;  // the harness's name and its corpus folder
    ReadOutcome (*read)(const Bytes& input);
    // Inputs that this build's reader reads: the seeds of the corpus, and a
    // check that the entry is not refusing everything.
    std::vector<Bytes> (*seeds)();
};

std::span<const ReaderEntry> ReaderEntries();
// Null when no reader has that name.
const ReaderEntry* FindReaderEntry(std::string_view name);

// The entries, by group of readers.
ReadOutcome ReadToolRecord(const Bytes& input);
ReadOutcome ReadMaterialRecord(const Bytes& input);
ReadOutcome ReadHitRecord(const Bytes& input);
std::vector<Bytes> ToolRecordSeeds();
std::vector<Bytes> MaterialRecordSeeds();
std::vector<Bytes> HitRecordSeeds();

ReadOutcome LoadToolLibrary(const Bytes& input);
ReadOutcome LoadMaterialLibrary(const Bytes& input);
ReadOutcome LoadDefaultTemplate(const Bytes& input);
ReadOutcome LoadPreferences(const Bytes& input);
std::vector<Bytes> ToolLibrarySeeds();
std::vector<Bytes> MaterialLibrarySeeds();
std::vector<Bytes> DefaultTemplateSeeds();
std::vector<Bytes> PreferencesSeeds();

ReadOutcome DecipherContainer(const Bytes& input);
ReadOutcome ReadDxfShape(const Bytes& input);
ReadOutcome FindJpegEnd(const Bytes& input);
std::vector<Bytes> ContainerSeeds();
std::vector<Bytes> DxfShapeSeeds();
std::vector<Bytes> JpegEndSeeds();

// A drawing nested by the analysis and by the checks of every pair
// (NestingEntries.cpp): "read" when both agree, "refused" for an input too
// short, a drawing too large for those checks or one the analysis refuses.
ReadOutcome NestDrawing(const Bytes& input);
std::vector<Bytes> NestingSeeds();

ReadOutcome ReadProject(const Bytes& input);
ReadOutcome ReadNativePattern(const Bytes& input);
std::vector<Bytes> ProjectSeeds();
std::vector<Bytes> NativePatternSeeds();

}  // namespace fuzz
