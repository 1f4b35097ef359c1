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

bool OpenHelpFile(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) return false;
    OpenAddress(QUrl::fromLocalFile(file).toString().toStdString());
    return true;
}

void OpenAddress(const std::string& address) {
    if (const AddressOpener& opener = CurrentOpener()) {
        opener(address);
        return;
    }
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

void SetAddressOpener(AddressOpener opener) { CurrentOpener() = std::move(opener); }
