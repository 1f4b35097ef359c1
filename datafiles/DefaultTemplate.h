#pragma once
// The default settings template that every new document starts from, kept in
// "InitTemplate.d1t" in the data folder: a plain archive of one template
// object (class tag, then the record with its version tag). The main frame
// owns one for the whole run.

#include <filesystem>

#include "records/TemplateDatabase.h"

class DefaultTemplate {
public:
    DefaultTemplate();

    // Start-up load: the file's template, or the built-in defaults written
    // back when the file is missing or cannot be read (each reported; a
    // damaged file is kept aside as ".bad"). A good file is left untouched.
    void LoadInitTemplate();
    // Writes the template into the file; a failure is reported and gives false.
    bool SaveInitTemplate() const;
    // Writes `templ` into the file first and makes it the default only when
    // that worked; a failure is reported, gives false and keeps the old default.
    bool ReplaceAndSave(const CTemplateDatabase& templ);

    CTemplateDatabase& GetTemplate() { return m_DefaultTemplate; }
    const CTemplateDatabase& GetTemplate() const { return m_DefaultTemplate; }

private:
    static bool ReadFile(const std::filesystem::path& file, CTemplateDatabase& result);

    CTemplateDatabase m_DefaultTemplate;
};
