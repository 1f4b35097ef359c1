#include "DesktopLinks.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool OpenHelpFile(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) return false;
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    return true;
}
