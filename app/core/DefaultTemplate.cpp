/*
 * Keeps the default template in memory and in one file of the data folder. Loading takes the
 * file's record when it reads whole; when the file is absent or unreadable, the user is told and a
 * freshly constructed template takes its place. Saving serialises the member and reports a failed
 * write itself.
 */
#include "DefaultTemplate.h"

#include <memory>
#include <new>
#include <vector>

#include "DataFile.h"
#include "platform/core/Archive.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "records/RecordClasses.h"

namespace fs = std::filesystem;

namespace {

fs::path TemplateFile() { return data_folder::File("InitTemplate.d1t"); }

}  // namespace

// Registered here so that the record classes are known before an archive reads or writes a
// template.
DefaultTemplate::DefaultTemplate() { RegisterRecordClasses(); }

void DefaultTemplate::LoadInitTemplate() {
    const fs::path file = TemplateFile();
    if (!data_file::Exists(file)) {
        ShowMessage("The Template File not found!\nThe Default Application Template will be loaded.");
        m_DefaultTemplate = CTemplateDatabase();
        SaveInitTemplate();
        return;
    }
    // Read into a local, so a failed read never leaves m_DefaultTemplate half filled.
    CTemplateDatabase loaded;
    if (!ReadFile(file, loaded)) {
        ShowMessage("The Initial Template is incorrect or corrupt !\n"
                    "The Default Application Template will be loaded.");
        m_DefaultTemplate = CTemplateDatabase();
        // Writes the new file only after SetAside succeeds; otherwise the defaults stay in memory
        // and nothing is saved.
        if (data_file::SetAside(file)) SaveInitTemplate();
        return;
    }
    m_DefaultTemplate = std::move(loaded);
}

// An empty file, another record class, a null object, a record cut short or
// one that does not fit in memory all fail.
bool DefaultTemplate::ReadFile(const fs::path& file, CTemplateDatabase& result) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(file, bytes)) return false;
    CArchive ar(std::move(bytes));
    try {
        std::unique_ptr<CTemplateDatabase> read = ar.ReadObjectAs<CTemplateDatabase>();
        if (!read) return false;
        result = std::move(*read);
    } catch (const CArchiveException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool DefaultTemplate::SaveInitTemplate() const {
    CArchive ar;
    ar.WriteObject(&m_DefaultTemplate);
    const fs::path file = TemplateFile();
    if (WriteFileBytes(file, ar.GetBuffer())) return true;
    data_file::ReportWriteFailure(file);
    return false;
}
