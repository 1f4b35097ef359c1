/*
 * Carries a settings template between its record and archive bytes, with one acceptance rule,
 * value_rules::TemplateAccepted, applied both after reading and before writing.
 */
#include "TemplateFile.h"

#include <memory>
#include <new>

#include "DataFile.h"
#include "platform/core/Archive.h"
#include "platform/core/DataFolder.h"
#include "records/RecordClasses.h"
#include "records/ValueRules.h"

namespace template_file {

bool ReadBytes(std::vector<uint8_t> bytes, CTemplateDatabase& result) {
    RegisterRecordClasses();
    CArchive ar(std::move(bytes));
    try {
        // Reads into an object of its own, so a throw halfway or a refused record never touches
        // the caller's template.
        std::unique_ptr<CTemplateDatabase> read = ar.ReadObjectAs<CTemplateDatabase>();
        if (!read || !value_rules::TemplateAccepted(*read)) return false;
        result = std::move(*read);
    } catch (const CArchiveException&) {
        return false;
    } catch (const std::bad_alloc&) {
        // Damaged bytes can ask for more memory than there is; that makes the template unreadable
        // and does not end the program.
        return false;
    }
    return true;
}

bool ReadFile(const std::filesystem::path& file, CTemplateDatabase& result) {
    std::vector<uint8_t> bytes;
    return ReadFileBytes(file, bytes) && ReadBytes(std::move(bytes), result);
}

std::vector<uint8_t> Bytes(const CTemplateDatabase& templ) {
    CArchive ar;
    ar.WriteObject(&templ);
    return ar.TakeBuffer();
}

// A template that reading would refuse is not written: the file keeps what it held.
bool WriteFile(const std::filesystem::path& file, const CTemplateDatabase& templ) {
    return data_file::InRange(value_rules::TemplateAccepted(templ), file) && WriteFileBytes(file, Bytes(templ));
}

}  // namespace template_file
