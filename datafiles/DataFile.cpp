/*
 * Turns file system errors into a plain false instead of an exception, so that loaders can fall
 * back to defaults and savers can stop, with a failed rename reported on the way.
 */
#include "DataFile.h"

#include <system_error>

#include "platform/core/MessageSink.h"
#include "platform/core/ReplacingFile.h"
#include "platform/core/ShortNames.h"
#include "records/ValueRules.h"

namespace fs = std::filesystem;

namespace data_file {

bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

bool SetAside(const fs::path& file) {
    fs::path kept = file;
    // Appends without a separator: "InitTemplate.d1t" becomes "InitTemplate.d1t.bad" in the same
    // folder.
    kept += ".bad";
    std::error_code ec;
    fs::rename(file, kept, ec);
    if (!ec) return true;
    ShowMessage("The damaged file cannot be renamed to " + QuotedPath(kept.string()) +
                "\nIt is left as it is and the defaults are not saved.");
    return false;
}

bool InRange(bool accepted, const fs::path& file) {
    return accepted || RefuseToWrite(file, value_rules::kOutOfRange);
}

std::string NameOf(const fs::path& file) { return file.filename().string(); }

}  // namespace data_file
