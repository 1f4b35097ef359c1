/*
 * Keeps one template in memory in step with its file. Loading falls back to built-in defaults, and
 * both ways of saving go through SaveTellingFailure. Replacing writes the file before touching
 * memory, so a failed write leaves both users of the old default undisturbed.
 */
#include "DefaultTemplate.h"

#include "DataFile.h"
#include "TemplateFile.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "records/RecordClasses.h"

namespace fs = std::filesystem;

namespace {

fs::path TemplateFile() { return data_folder::File("InitTemplate.d1t"); }

}  // namespace

DefaultTemplate::DefaultTemplate() { RegisterRecordClasses(); }

void DefaultTemplate::LoadInitTemplate() {
    const fs::path file = TemplateFile();
    if (!data_file::Exists(file)) {
        ShowMessage("The Template File not found!\nThe Default Application Template will be loaded.");
        m_DefaultTemplate = CTemplateDatabase();
        // The result is not looked at: when this save fails, the run goes on with the defaults in
        // memory.
        SaveInitTemplate();
        return;
    }
    // Read into a local, so a read that fails halfway leaves no partly filled member.
    CTemplateDatabase loaded;
    if (!ReadFile(file, loaded)) {
        ShowMessage("The Initial Template is incorrect or corrupt !\n"
                    "The Default Application Template will be loaded.");
        m_DefaultTemplate = CTemplateDatabase();
        // Saving first would overwrite the damaged content, so the defaults reach the disk only
        // once the file has been renamed.
        if (data_file::SetAside(file)) SaveInitTemplate();
        return;
    }
    m_DefaultTemplate = std::move(loaded);
}

bool DefaultTemplate::ReadFile(const fs::path& file, CTemplateDatabase& result) {
    return template_file::ReadFile(file, result);
}

bool DefaultTemplate::SaveInitTemplate() const {
    const fs::path file = TemplateFile();
    return SaveTellingFailure(file, [&] { return template_file::WriteFile(file, m_DefaultTemplate); });
}

bool DefaultTemplate::ReplaceAndSave(const CTemplateDatabase& templ) {
    const fs::path file = TemplateFile();
    if (!SaveTellingFailure(file, [&] { return template_file::WriteFile(file, templ); })) return false;
    m_DefaultTemplate = templ;
    return true;
}
