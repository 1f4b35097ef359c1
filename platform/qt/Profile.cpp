/*
 * Keeps the company and product names in QCoreApplication and builds each QSettings from them, so
 * SetNames must run before the Settings call it is meant for.
 */
#include "Profile.h"

#include <QCoreApplication>

namespace profile {

void SetNames(const QString& company, const QString& product) {
    QCoreApplication::setOrganizationName(company);
    QCoreApplication::setApplicationName(product);
}

QSettings Settings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope,
                     QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

void UseFolder(const QString& folder) {
    // QSettings objects that already exist keep their old path, so this has to come first.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

}  // namespace profile
