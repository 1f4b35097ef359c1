#pragma once
// Project files (".vlx"): one piece of work, enciphered as a whole by the file
// container under the project pass phrase. The plain archive holds, in order:
//   tool count n (int32), n tool objects     the punch tool selection
//   one template object                      the job's settings, named after the project
//   columns, rows (int32)                    image size in pixels
//   bytes per pixel (int32)                  3
//   image type (int32)                       16, the 8-bit three-channel matrix type
//   columns x rows x 3 bytes                 the image row by row from the top,
//                                            each pixel blue, green, red
// Its plain side passes through "MyProjectTemp.vlx" in the data folder, which
// lives only while a project is enciphered or deciphered.
//
// A project is read and checked whole into a ProjectContents, without
// touching any document or library; only a project that read completely is
// handed on.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/core/OwnedList.h"
#include "records/TemplateDatabase.h"
#include "records/ToolDatabase.h"

struct ProjectContents {
    OwnedList<CToolDatabase> tools;   // the project's own tools, in selection order
    CTemplateDatabase settings;
    cv::Mat image;                    // 8-bit blue-green-red
};

// Why reading a project stopped; each has its message. A file cut short or
// damaged is told as such wherever in it the damage lies; the tool and
// settings failures are records that read whole and are wrong.
enum class ProjectFailure {
    none,
    missingFile,     // the project file does not exist
    cannotDecipher,  // another kind of file or key, a damaged or unreadable file
    damaged,         // the archive ends early or its bytes are no archive; any image that cannot be read
    badTools,        // the tool count or a tool: negative, another record, a value out of range
    badSettings,     // the template: another record, a version or value that cannot be taken
};

namespace project_file {

// The plain archive of a project. `image` must be 8-bit with three channels.
std::vector<uint8_t> ArchiveBytes(const std::vector<const CToolDatabase*>& tools,
                                  const CTemplateDatabase& settings, const cv::Mat& image);

// Whether every number of the tools and the settings lies in its range
// (records/ValueRules.h), as reading checks them: a project that reading
// would refuse is not written.
bool ValuesAccepted(const std::vector<const CToolDatabase*>& tools, const CTemplateDatabase& settings);

// Reads and checks a whole plain archive. The header must name a 3-byte,
// type-16 image of at least one pixel a side whose pixels the bytes hold (a
// project keeps its image at any size it was saved with);
// bytes after the pixels (the container's padding) are not read. On failure
// `contents` is to be thrown away. Bytes that end before the image does, or
// that no writer of records makes, are `damaged`, whichever part they cut.
ProjectFailure ReadArchive(std::vector<uint8_t> plain, ProjectContents& contents);

// The enciphering step alone: true enciphers the plain archive at
// `plainFile` into `file`, false deciphers `file` into `plainFile`. False
// when the source does not exist or the file container fails.
bool Cipher(bool encipher, const std::filesystem::path& file, const std::filesystem::path& plainFile);

// Deciphers the project at `file` through the plain archive at `plainFile`,
// which is removed again on every path, and reads it as ReadArchive does.
ProjectFailure ReadFile(const std::filesystem::path& file, const std::filesystem::path& plainFile,
                        ProjectContents& contents);

// Writes `plain` to `plainFile` (owner-only, removed again on every path) and
// enciphers it into `file` in one step, so a failure leaves an older project
// as it was. False when the project could not be written.
bool WriteFile(const std::filesystem::path& file, const std::filesystem::path& plainFile,
               const std::vector<uint8_t>& plain);

// The messages of a failed read, in the order they are shown.
std::vector<std::string> FailureMessages(ProjectFailure failure);

}  // namespace project_file
