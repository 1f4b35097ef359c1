#include "ProjectFile.h"

#include <memory>
#include <new>

#include "BuildSettings.h"
#include "DataFile.h"
#include "FileCipher.h"
#include "TemporaryFile.h"
#include "platform/core/Archive.h"
#include "records/RecordClasses.h"
#include "records/ValueRules.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kBytesPerPixel = 3;
constexpr int32_t kImageType = CV_8UC3;  // 16

const char* const kCannotOpen = "The Project file cannot be opened!\nIt maybe corrupted file.";

// Reads the count and the tools. No writer stores a null object: where one
// stands, the bytes ran out into the zeros that pad the enciphered file.
ProjectFailure ReadTools(CArchive& ar, OwnedList<CToolDatabase>& tools) {
    int32_t count = 0;
    ar >> count;
    if (count < 0) return ProjectFailure::badTools;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<CToolDatabase> tool = ar.ReadObjectAs<CToolDatabase>();
        if (!tool) return ProjectFailure::damaged;
        if (!value_rules::ToolAccepted(*tool)) return ProjectFailure::badTools;
        tools.AddTail(std::move(tool));
    }
    return ProjectFailure::none;
}

ProjectFailure ReadSettings(CArchive& ar, CTemplateDatabase& settings) {
    std::unique_ptr<CTemplateDatabase> read = ar.ReadObjectAs<CTemplateDatabase>();
    if (!read) return ProjectFailure::damaged;
    if (!value_rules::TemplateAccepted(*read)) return ProjectFailure::badSettings;
    settings = std::move(*read);
    return ProjectFailure::none;
}

// The header is checked against the bytes left before any pixel is copied,
// so a crafted header never makes the copy run past either buffer, nor makes
// an image larger than the file. Any size the bytes hold is taken: a project
// keeps the size of the image it was saved with.
bool ReadImage(CArchive& ar, cv::Mat& image) {
    int32_t columns = 0, rows = 0, bytesPerPixel = 0, type = 0;
    ar >> columns >> rows >> bytesPerPixel >> type;
    if (bytesPerPixel != kBytesPerPixel || type != kImageType) return false;
    if (columns < 1 || rows < 1) return false;
    // 3 x a positive int32 fits a 64-bit size; the rows are compared by division.
    const size_t rowBytes = static_cast<size_t>(columns) * kBytesPerPixel;
    if (ar.GetRemaining() / rowBytes < static_cast<size_t>(rows)) return false;
    image.create(rows, columns, CV_8UC3);
    for (int y = 0; y < rows; ++y) ar.Read(image.ptr(y), rowBytes);
    return true;
}

// A project cut short runs out of bytes in whichever record the cut falls;
// damaged bytes read as strings or references that no writer makes. A
// record of another class, a version or a value that cannot be taken read
// whole, and are told as the part they are wrong in.
bool IsDamage(CArchiveException::Cause cause) {
    switch (cause) {
    case CArchiveException::endOfFile:
    case CArchiveException::badString:
    case CArchiveException::badIndex:
    case CArchiveException::unsupported:
        return true;
    case CArchiveException::badClass:
    case CArchiveException::badSchema:
    case CArchiveException::badVersion:
    case CArchiveException::badValue:
        return false;
    }
    return false;
}

}  // namespace

namespace project_file {

std::vector<uint8_t> ArchiveBytes(const std::vector<const CToolDatabase*>& tools,
                                  const CTemplateDatabase& settings, const cv::Mat& image) {
    CArchive ar;
    ar << static_cast<int32_t>(tools.size());
    for (const CToolDatabase* tool : tools) ar.WriteObject(tool);
    ar.WriteObject(&settings);
    ar << static_cast<int32_t>(image.cols) << static_cast<int32_t>(image.rows) << kBytesPerPixel
       << static_cast<int32_t>(image.type());
    const size_t rowBytes = static_cast<size_t>(image.cols) * image.elemSize();
    for (int y = 0; y < image.rows; ++y) ar.Write(image.ptr(y), rowBytes);
    return ar.TakeBuffer();
}

bool ValuesAccepted(const std::vector<const CToolDatabase*>& tools, const CTemplateDatabase& settings) {
    for (const CToolDatabase* tool : tools)
        if (!value_rules::ToolAccepted(*tool)) return false;
    return value_rules::TemplateAccepted(settings);
}

ProjectFailure ReadArchive(std::vector<uint8_t> plain, ProjectContents& contents) {
    RegisterRecordClasses();
    CArchive ar(std::move(plain));
    ProjectFailure stage = ProjectFailure::badTools;
    try {
        if (const ProjectFailure failure = ReadTools(ar, contents.tools); failure != ProjectFailure::none)
            return failure;
        stage = ProjectFailure::badSettings;
        if (const ProjectFailure failure = ReadSettings(ar, contents.settings); failure != ProjectFailure::none)
            return failure;
        stage = ProjectFailure::damaged;
        if (!ReadImage(ar, contents.image)) return stage;
    } catch (const CArchiveException& e) {
        return IsDamage(e.GetCause()) ? ProjectFailure::damaged : stage;
    } catch (const std::bad_alloc&) {
        return stage;
    } catch (const cv::Exception&) {
        return stage;
    }
    return ProjectFailure::none;
}

bool Cipher(bool encipher, const fs::path& file, const fs::path& plainFile) {
    FileCipher cipher(build_settings::kProjectPassPhrase);
    return encipher ? cipher.Encipher(plainFile, file) : cipher.Decipher(file, plainFile);
}

ProjectFailure ReadFile(const fs::path& file, const fs::path& plainFile, ProjectContents& contents) {
    if (!data_file::Exists(file)) return ProjectFailure::missingFile;
    TemporaryFile plain(plainFile);
    std::vector<uint8_t> bytes;
    if (!Cipher(false, file, plain.Path()) || !plain.Read(bytes)) return ProjectFailure::cannotDecipher;
    return ReadArchive(std::move(bytes), contents);
}

bool WriteFile(const fs::path& file, const fs::path& plainFile, const std::vector<uint8_t>& plain) {
    TemporaryFile temporary(plainFile);
    return temporary.Write(plain, file) && Cipher(true, file, temporary.Path());
}

std::vector<std::string> FailureMessages(ProjectFailure failure) {
    switch (failure) {
    case ProjectFailure::none:
        return {};
    case ProjectFailure::missingFile:
        return {"Decryption failed !", kCannotOpen};
    case ProjectFailure::cannotDecipher:
    case ProjectFailure::damaged:
        return {kCannotOpen};
    case ProjectFailure::badTools:
        return {"The selected tool in this project is invalid!."};
    case ProjectFailure::badSettings:
        return {"The Template and Tool Configuration in this project is incorrect!"};
    }
    return {};
}

}  // namespace project_file
