// Readers of whole outside files: the file container's deciphering, the
// custom tool import from DXF files and the search for the end of a JPEG
// picture's data that the opening of a picture makes.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "BuildSettings.h"
#include "FuzzWorkspace.h"
#include "ReaderEntries.h"
#include "datafiles/FileCipher.h"
#include "datafiles/ToolLibrary.h"
#include "platform/core/Archive.h"
#include "records/ToolDatabase.h"
#include "windowmodel/JpegEnd.h"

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
    // Entities drawn along -z, across the drawing's plane and in the paper space.
    const std::string planes =
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n5.0\n20\n-5.0\n10\n-5.0\n20\n-5.0\n42\n-0.4\n10\n-5.0\n20\n5.0\n"
        "10\n5.0\n20\n5.0\n210\n0.0\n220\n0.0\n230\n-1.0\n"
        "0\nARC\n8\n0\n10\n-2.0\n20\n0.0\n40\n1.0\n50\n90.0\n51\n270.0\n210\n0.0\n220\n0.0\n230\n-1.0\n"
        "0\nLINE\n8\n0\n10\n2.0\n20\n1.0\n11\n2.0\n21\n-1.0\n210\n0.0\n220\n0.0\n230\n-1.0\n"
        "0\nCIRCLE\n8\n0\n10\n0.0\n20\n0.0\n40\n3.0\n210\n0.0\n220\n1.0\n230\n0.0\n"
        "0\nLWPOLYLINE\n67\n1\n8\n0\n90\n2\n70\n1\n10\n0.0\n20\n0.0\n42\n1.0\n10\n9.0\n20\n0.0\n"
        "0\nTEXT\n67\n1\n8\n0\n10\n0.0\n20\n0.0\n1\nFRAME\n"
        "0\nENDSEC\n0\nEOF\n";
    // A LAYER table with layers turned off and frozen, and the viewports of
    // the paper space before and after the model's entities.
    const std::string layers =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n3\n"
        "0\nLAYER\n2\n0\n70\n0\n62\n7\n0\nLAYER\n2\nFROZEN\n70\n1\n62\n7\n0\nLAYER\n2\nOFF\n70\n0\n62\n-7\n"
        "0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nVIEWPORT\n8\n0\n67\n1\n10\n148.5\n20\n105.0\n40\n297.0\n41\n210.0\n69\n1\n"
        "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0.0\n20\n0.0\n10\n8.0\n20\n0.0\n10\n8.0\n20\n6.0\n10\n0.0\n20\n6.0\n"
        "0\nLWPOLYLINE\n8\nFROZEN\n90\n4\n70\n1\n10\n-1.0\n20\n-1.0\n10\n9.0\n20\n-1.0\n10\n9.0\n20\n7.0\n"
        "10\n-1.0\n20\n7.0\n"
        "0\nVIEWPORT\n8\n0\n67\n1\n10\n50.0\n20\n50.0\n40\n80.0\n41\n60.0\n69\n2\n"
        "0\nCIRCLE\n8\n0\n10\n4.0\n20\n3.0\n40\n1.5\n"
        "0\nCIRCLE\n8\nOFF\n10\n8.0\n20\n6.0\n40\n2.0\n"
        "0\nENDSEC\n0\nEOF\n";
    return {BytesOf(header + entities), BytesOf(header + planes), BytesOf(header + layers)};
}

// The end found lies within the data; the data up to it has that end, and
// without its last byte none: the picture's end is its end marker itself.
ReadOutcome FindJpegEnd(const Bytes& input) {
    const std::optional<size_t> end = doc_images::JpegEnd(input);
    if (!end) return ReadOutcome::refused;
    Expect(*end >= 4 && *end <= input.size(), "the end of a JPEG lies outside its data");
    const Bytes whole(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(*end));
    Expect(doc_images::JpegEnd(whole) == end, "the data up to the end of a JPEG ends elsewhere");
    Expect(!doc_images::JpegEnd(Bytes(whole.begin(), whole.end() - 1)), "a JPEG cut before its end marker ends");
    return ReadOutcome::read;
}

// Segments of every kind the walk tells apart: an application segment
// holding a whole thumbnail, tables, scans whose coded data holds stuffed
// bytes, restart markers and fill bytes, bytes between segments, and bytes
// after the end.
std::vector<Bytes> JpegEndSeeds() {
    const Bytes start = {0xFF, 0xD8};
    const Bytes thumbnail = {0xFF, 0xE1, 0x00, 0x11, 'E', 'x', 'i', 'f', 0, 0,
                             0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x12, 0xFF, 0xD9};
    const Bytes tables = {0xFF, 0xDB, 0x00, 0x04, 0x00, 0x01, 0xFF, 0xC4, 0x00, 0x03, 0x10};
    const Bytes scan = {0xFF, 0xDA, 0x00, 0x03, 0x01, 0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0,
                        0x56, 0xFF, 0xFF, 0xD7, 0x78};
    const Bytes end = {0xFF, 0xFF, 0xD9};
    const Bytes after = {'m', 'a', 'k', 'e', 'r', 0xFF, 0xD8, 0xFF, 0xD9};
    Bytes progressive = start;
    for (const Bytes& part : {thumbnail, tables, scan, Bytes{0x00, 0x01}, tables, scan, end, after})
        progressive.insert(progressive.end(), part.begin(), part.end());
    Bytes baseline = start;
    for (const Bytes& part : {tables, scan, end})
        baseline.insert(baseline.end(), part.begin(), part.end());
    return {baseline, progressive};
}

}  // namespace fuzz
