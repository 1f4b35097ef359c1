/*
 * Loads and saves the preferences through a single field list, ExchangeFileValues, which is handed
 * the reading or the writing step, so both directions share one order. Loading fills a separate
 * object and takes it over only after the whole file was read and accepted.
 */
#include "Preferences.h"

#include <filesystem>
#include <new>
#include <vector>

#include "DataFile.h"
#include "platform/core/Archive.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "records/ValueRules.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLookCount = 14;
constexpr int kFallbackLook = 9;

fs::path PreferencesFile() { return data_folder::File("InitGUI.d1t"); }

// The flags, the unit and the look have a meaning for every value.
bool ValuesAccepted(const PreferenceValues& values) {
    return value_rules::kPixelPerUnit.Accepts(values.m_fPixelPerUnit);
}

}  // namespace

// The unit and the look come before the float, the database-replaced flag last.
template <class Self, class Field>
void Preferences::ExchangeFileValues(Self& self, Field&& field) {
    // Self is const when saving and mutable when loading. The file has no version or tags, so
    // adding, removing or moving a line here makes existing files read wrongly.
    field(self.m_nCadBoundary);
    field(self.m_nCenterPoint);
    field(self.m_bLayerSystem);
    field(self.m_bToolHitsColor);
    field(self.m_bClusterToolCenter);
    field(self.m_nSystemUnit);
    field(self.m_nTheme);
    field(self.m_fPixelPerUnit);
    // Stored array by array, not link by link: five paths, then five labels, then the two groups
    // of five flags.
    for (auto& path : self.m_strQuickLinkPath) field(path);
    for (auto& label : self.m_strQuickLinkLabel) field(label);
    for (auto& flag : self.m_bQuickLinkTempFile) field(flag);
    for (auto& flag : self.m_bQuickLinkProgramOnly) field(flag);
    field(self.m_bWarnImageResize);
    field(self.m_bWarnRasterResize);
    field(self.m_bWarnToolHits);
    field(self.m_bWarnClusterToolHits);
    field(self.m_bToolDbReplacedByProject);
}

void Preferences::LoadInitGUI() {
    const fs::path file = PreferencesFile();
    if (!data_file::Exists(file)) {
        SaveInitGUI();
        return;
    }
    Preferences loaded;
    if (!ReadFile(file, loaded)) {
        ShowMessage("The Initial Setting Preference is incorrect!\n"
                    "The default Setting Preference will be loaded.");
        // Must come before the save, which writes this object's values. The save is skipped when
        // the damaged file could not be set aside, so it is not overwritten.
        SetDefaults();
        if (data_file::SetAside(file)) SaveInitGUI();
        return;
    }
    *this = std::move(loaded);
}

// A file that ends before the last value fails; bytes after it are ignored.
bool Preferences::ReadFile(const fs::path& file, Preferences& preferences) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(file, bytes)) return false;
    CArchive ar(std::move(bytes));
    try {
        // An exception part way leaves the earlier fields already changed, which is why the caller
        // passes a scratch object.
        ExchangeFileValues(preferences, [&ar](auto& value) { ar >> value; });
    } catch (const CArchiveException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return ValuesAccepted(preferences);
}

bool Preferences::SaveInitGUI() const {
    CArchive ar;
    ExchangeFileValues(*this, [&ar](const auto& value) { ar << value; });
    const fs::path file = PreferencesFile();
    return SaveTellingFailure(
        file, [&] { return data_file::InRange(ValuesAccepted(*this), file) && WriteFileBytes(file, ar.GetBuffer()); });
}

int Preferences::GetInstalledTheme() const {
    // 14 gives 14, while 0 and 15 both give 9.
    return m_nTheme >= 1 && m_nTheme <= kLookCount ? m_nTheme : kFallbackLook;
}
