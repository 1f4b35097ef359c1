/*
 * Help files and addresses both go through OpenAddress, which asks the installed opener first and
 * the desktop only when none is set, so a test's opener also receives help files, as file URLs.
 */
#include "DesktopLinks.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

AddressOpener& CurrentOpener() {
    static AddressOpener opener;
    return opener;
}

}  // namespace

HelpFileOpening OpenHelpFile(const std::string& path) {
    const QString file = QString::fromStdString(path);
    // A directory is not a file, so its path counts as missing too.
    if (!QFileInfo(file).isFile()) return HelpFileOpening::missing;
    return OpenAddress(QUrl::fromLocalFile(file).toString().toStdString()) ? HelpFileOpening::opened
                                                                            : HelpFileOpening::refused;
}

bool OpenAddress(const std::string& address) {
    if (const AddressOpener& opener = CurrentOpener()) return opener(address);
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

void SetAddressOpener(AddressOpener opener) { CurrentOpener() = std::move(opener); }
