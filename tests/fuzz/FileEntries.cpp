// Readers of whole outside files by name: the file container's deciphering
// and the custom tool import from DXF files.

#include <memory>
#include <string>

#include "BuildSettings.h"
#include "FuzzWorkspace.h"
#include "ReaderEntries.h"
#include "datafiles/FileCipher.h"
#include "datafiles/ToolLibrary.h"
#include "platform/core/Archive.h"
#include "records/ToolDatabase.h"

namespace fuzz {

namespace {

const Bytes kUntouched = {'u', 'n', 't', 'o', 'u', 'c', 'h', 'e', 'd'};
constexpr size_t kSignatureBytes = 32;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

// A file of the tool library's kind. A deciphered file is a whole number of
// blocks, so enciphering it again gives back the very input.
ReadOutcome DecipherContainer(const Bytes& input) {
    const Workspace& workspace = Workspace::Get();
    workspace.Reset();
    MessageLog log;
    workspace.Write("Cipher.d1t", input);
    workspace.Write("Plain.d1t", kUntouched);
    FileCipher cipher(build_settings::kToolLibraryPassPhrase);
    if (!cipher.Decipher(workspace.File("Cipher.d1t"), workspace.File("Plain.d1t"))) {
        Expect(workspace.Read("Plain.d1t") == kUntouched, "a refused file changes the file it was to be deciphered into");
        return ReadOutcome::refused;
    }
    const Bytes plain = workspace.Read("Plain.d1t");
    Expect(plain.size() + kSignatureBytes == input.size(), "a deciphered file is not as long as its cipher text");
    Expect(cipher.Encipher(workspace.File("Plain.d1t"), workspace.File("Again.d1t")),
           "a deciphered file cannot be enciphered again");
    Expect(workspace.Read("Again.d1t") == input, "a deciphered file enciphers into other bytes");
    return ReadOutcome::read;
}

// Every tool of a library in its stored form, in library order.
Bytes LibrarySnapshot(const ToolLibrary& library) {
    CArchive ar;
    for (auto pos = library.GetToolHeadPosition(); pos;) ar.WriteObject(library.GetNextTool(pos));
    return ar.TakeBuffer();
}

// A custom shape as the import reads it: the DXF file, then whether the tool
// library's file can hold the shape once its outlines are built, then its
// outlines built, which refuses a drawing too complex to check. A shape the
// import takes joins the library, which is saved with it and must read back
// the same at the next start: what the import takes and saves, the program
// reads again.
ReadOutcome ReadDxfShape(const Bytes& input) {
    const Workspace& workspace = Workspace::Get();
    workspace.Reset();
    MessageLog log;
    workspace.Write("Shape.dxf", input);
    CToolDatabase tool;
    tool.SetToolType(CToolDatabase::toolCustom);
    tool.SetToolName("Shape");
    if (tool.ReadDxf(workspace.File("Shape.dxf").string()) != 1) {
        Expect(!log.Empty(), "a DXF file is refused without a message");
        Expect(tool.GetGeoCount() == 0, "a refused DXF file leaves elements in the tool");
        return ReadOutcome::refused;
    }
    ToolLibrary library;
    library.BuildDefaultToolList();
    bool fits = true;
    tool.BuildPolygons([&](const CToolDatabase& chained) { return fits = library.CanTake(chained); });
    if (!fits || !tool.NestingRefusal().empty()) return ReadOutcome::refused;
    tool.ComputeDiameterMax();
    library.AddTool(std::make_unique<CToolDatabase>(tool, false));
    Expect(library.SaveToolDatabase(), "the library cannot be saved with a shape that the import took");
    ToolLibrary restarted;
    restarted.LoadToolDatabase();
    Expect(!workspace.Exists("ToolDatabase.d1t.bad"), "a library saved with a shape that the import took is refused");
    Expect(LibrarySnapshot(restarted) == LibrarySnapshot(library),
           "a library saved with a shape that the import took reads back differently");
    return ReadOutcome::read;
}

std::vector<Bytes> ContainerSeeds() {
    const Workspace& workspace = Workspace::Get();
    workspace.Reset();
    FileCipher cipher(build_settings::kToolLibraryPassPhrase);
    std::vector<Bytes> seeds;
    for (const std::string& plain : {std::string(), std::string("twelve bytes!!!!"), std::string(40, '\0')}) {
        workspace.Write("Plain.d1t", BytesOf(plain));
        if (!cipher.Encipher(workspace.File("Plain.d1t"), workspace.File("Cipher.d1t")))
            throw std::runtime_error("cannot encipher a seed");
        seeds.push_back(workspace.Read("Cipher.d1t"));
    }
    return seeds;
}

std::vector<Bytes> DxfShapeSeeds() {
    const std::string header = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n";
    const std::string entities =
        "0\nSECTION\n2\nENTITIES\n"
        "0\nCIRCLE\n8\n0\n10\n0.0\n20\n0.0\n40\n1.5\n"
        "0\nLINE\n8\n0\n10\n-5.0\n20\n-5.0\n11\n5.0\n21\n-5.0\n"
        "0\nARC\n8\n0\n10\n5.0\n20\n0.0\n40\n5.0\n50\n270.0\n51\n90.0\n"
        "0\nLINE\n8\n0\n10\n5.0\n20\n5.0\n11\n-5.0\n21\n5.0\n"
        "0\nLINE\n8\n0\n10\n-5.0\n20\n5.0\n11\n-5.0\n21\n-5.0\n"
        "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n"
        "10\n-3.0\n20\n-3.0\n42\n0.5\n10\n3.0\n20\n-3.0\n10\n3.0\n20\n3.0\n42\n-0.25\n10\n-3.0\n20\n3.0\n"
        "0\nENDSEC\n0\nEOF\n";
    return {BytesOf(header + entities)};
}

}  // namespace fuzz
