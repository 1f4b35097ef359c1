// Readers of the enciphered files that hold one piece of work: projects and
// native pattern files. The input is the plain archive, enciphered by the
// file kind's own writer, so that the fuzzing reaches the archive and not
// only the cipher; the file reader then deciphers it through its plain side
// in the data folder, as the application does.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "FuzzWorkspace.h"
#include "ReaderEntries.h"
#include "datafiles/NativePatternFile.h"
#include "datafiles/ProjectFile.h"
#include "outlines/BasicGeo.h"

namespace fuzz {

namespace {

const char kProjectFile[] = "Job.vlx";
const char kProjectPlainFile[] = "MyProjectTemp.vlx";
const char kPatternFile[] = "Job.vlm";
const char kPatternPlainFile[] = "TempVLMData.d1t";

std::vector<const CToolDatabase*> Pointers(const OwnedList<CToolDatabase>& list) {
    std::vector<const CToolDatabase*> tools;
    for (const auto& tool : list) tools.push_back(tool.get());
    return tools;
}

Bytes ProjectArchive(const ProjectContents& contents) {
    return project_file::ArchiveBytes(Pointers(contents.tools), contents.settings, contents.image);
}

Bytes PatternArchive(const NativePatternContents& contents) {
    return native_pattern::ArchiveBytes(contents.header, Pointers(contents.tools), contents.hits);
}

// Enciphers `plain` into `file` through `plainFile` with the file kind's
// writer, which must leave no plain side behind.
template <class Write>
void PutEnciphered(Write write, const Bytes& plain, const std::string& file, const std::string& plainFile) {
    const Workspace& workspace = Workspace::Get();
    if (!write(workspace.File(file), workspace.File(plainFile), plain))
        throw std::runtime_error("cannot encipher " + workspace.File(file).string());
    Expect(!workspace.Exists(plainFile), "writing an enciphered file leaves its plain side in the data folder");
}

std::unique_ptr<CToolDatabase> SlotTool() {
    auto tool = std::make_unique<CToolDatabase>(CToolDatabase::toolCustom, 333, "CUSTOM 01", 0x0000FFu, 3.0f,
                                                1.0f, 1.0f, 0.0, 0.0f, 0.75f, 1);
    AddSlotOutline(*tool);
    tool->BuildPolygons();
    return tool;
}

OwnedList<CToolDatabase> SeedTools() {
    OwnedList<CToolDatabase> tools;
    tools.AddTail(std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 101, "ROUND R3.00", 0x00FF00u, 3.0f,
                                                  1.0f, 1.0f, 0.0, 0.0f, 0.75f, 1));
    tools.AddTail(std::make_unique<CToolDatabase>(CToolDatabase::toolObroundHorizontal, 401, "OBROUNDH 8.00 X 5.00",
                                                  0xFF0000u, 1.0f, 8.0f, 5.0f, 1.0, 30.0f, 0.75f, 1));
    tools.AddTail(SlotTool());
    return tools;
}

}  // namespace

// A refused project gives the messages of the stage it stopped at and leaves
// the file as it was; one that was read saves and opens again the same.
// Neither leaves the plain side in the data folder.
ReadOutcome ReadProject(const Bytes& input) {
    const Workspace& workspace = Workspace::Get();
    workspace.Reset();
    MessageLog log;
    PutEnciphered(&project_file::WriteFile, input, kProjectFile, kProjectPlainFile);
    const Bytes file = workspace.Read(kProjectFile);

    ProjectContents contents;
    const ProjectFailure failure =
        project_file::ReadFile(workspace.File(kProjectFile), workspace.File(kProjectPlainFile), contents);
    Expect(!workspace.Exists(kProjectPlainFile), "reading a project leaves its plain side in the data folder");
    Expect(workspace.Read(kProjectFile) == file, "reading a project changes its file");
    if (failure != ProjectFailure::none) {
        Expect(failure == ProjectFailure::badTools || failure == ProjectFailure::badSettings ||
                   failure == ProjectFailure::damaged,
               "a project that deciphers is refused as missing or not deciphered");
        Expect(!project_file::FailureMessages(failure).empty(), "a refused project has no message");
        return ReadOutcome::refused;
    }
    Expect(contents.image.type() == CV_8UC3 && !contents.image.empty() &&
               contents.image.total() * contents.image.elemSize() <= input.size(),
           "a project that was read holds an image that its bytes do not hold");

    const Bytes once = ProjectArchive(contents);
    PutEnciphered(&project_file::WriteFile, once, kProjectFile, kProjectPlainFile);
    ProjectContents again;
    Expect(project_file::ReadFile(workspace.File(kProjectFile), workspace.File(kProjectPlainFile), again) ==
               ProjectFailure::none,
           "a project that was read cannot be opened again once saved");
    Expect(ProjectArchive(again) == once, "a project that was read is saved differently once opened again");
    return ReadOutcome::read;
}

// The program only writes these files; what its reader accepts writes back
// the same, and nothing is left in the data folder either way. (The records
// inside show their own message for a version they do not know.)
ReadOutcome ReadNativePattern(const Bytes& input) {
    const Workspace& workspace = Workspace::Get();
    workspace.Reset();
    MessageLog log;
    PutEnciphered(&native_pattern::WriteFile, input, kPatternFile, kPatternPlainFile);
    const Bytes file = workspace.Read(kPatternFile);

    NativePatternContents contents;
    const bool read =
        native_pattern::ReadFile(workspace.File(kPatternFile), workspace.File(kPatternPlainFile), contents);
    Expect(!workspace.Exists(kPatternPlainFile), "reading a native pattern file leaves its plain side behind");
    Expect(workspace.Read(kPatternFile) == file, "reading a native pattern file changes it");
    if (!read) return ReadOutcome::refused;

    const Bytes once = PatternArchive(contents);
    PutEnciphered(&native_pattern::WriteFile, once, kPatternFile, kPatternPlainFile);
    NativePatternContents again;
    Expect(native_pattern::ReadFile(workspace.File(kPatternFile), workspace.File(kPatternPlainFile), again),
           "a native pattern file that was read cannot be read back once written");
    Expect(PatternArchive(again) == once, "a native pattern file that was read is written differently once read back");
    return ReadOutcome::read;
}

std::vector<Bytes> ProjectSeeds() {
    Workspace::Get().Reset();
    MessageLog log;
    CTemplateDatabase settings("Facade");
    settings.SetSheetWidth(2500.0f);
    settings.m_ToolSelectedNameList = {"ROUND R3.00", "OBROUNDH 8.00 X 5.00", "CUSTOM 01"};
    cv::Mat image(3, 4, CV_8UC3);
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            image.at<cv::Vec3b>(y, x) = {static_cast<uint8_t>(x * 60), static_cast<uint8_t>(y * 100), 200};
    const OwnedList<CToolDatabase> tools = SeedTools();
    return {project_file::ArchiveBytes(Pointers(tools), settings, image),
            project_file::ArchiveBytes({}, CTemplateDatabase("Empty"), cv::Mat(1, 1, CV_8UC3, cv::Scalar::all(255)))};
}

std::vector<Bytes> NativePatternSeeds() {
    Workspace::Get().Reset();
    MessageLog log;
    const OwnedList<CToolDatabase> tools = SeedTools();
    std::vector<CRenderData> hits;
    for (int i = 0; i < 12; ++i) {
        CRenderData hit(i % 3, 2.5f * i, -1.25f * i, static_cast<float>(15 * (i % 6)), 1 + i % 3);
        hit.SetVisible(i % 5 != 0);
        hits.push_back(hit);
    }
    const NativePatternHeader header = {1250.0f, 2500.0f, 2, 0, 1, 1, 10.0f, 20.0f, 30.0f, 40.0f};
    return {native_pattern::ArchiveBytes(header, Pointers(tools), hits),
            native_pattern::ArchiveBytes(NativePatternHeader{1220.0f, 1220.0f}, {}, {})};
}

}  // namespace fuzz
