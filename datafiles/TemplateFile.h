#pragma once
// Settings template files: a plain archive holding one template object (class
// tag, then the record with its version tag), not enciphered. The user's
// exported templates and "InitTemplate.d1t" share this form.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/ReplacingFile.h"
#include "records/TemplateDatabase.h"

namespace template_file {

// Reads the template of a whole file's bytes into `result`. An empty file,
// another record class (a tool library or material file), a null object, a
// record cut short, an unknown version tag or a record that does not fit in
// memory fail, and `result` stays as it was. Bytes after the object are not read.
bool ReadBytes(std::vector<uint8_t> bytes, CTemplateDatabase& result);
// As ReadBytes, from the file at `file`; false as well when it cannot be read.
bool ReadFile(const std::filesystem::path& file, CTemplateDatabase& result);

std::vector<uint8_t> Bytes(const CTemplateDatabase& templ);
// Writes the file in one step: a failure leaves the old file as it was, and
// has been told to the user with its reason. A template that reading would
// refuse is not written. The file keeps what it was besides its bytes.
bool WriteFile(const std::filesystem::path& file, const CTemplateDatabase& templ);

}  // namespace template_file
