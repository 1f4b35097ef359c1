#pragma once
// The user's profile (the settings kept per user between runs) on QSettings,
// under a company and a product name. The application names them at start-up;
// tests move the whole profile into a folder of their own.

#include <QSettings>
#include <QString>

namespace profile {

// Sets the company (registry key) and product (profile name) that every
// later Settings() uses.
void SetNames(const QString& company, const QString& product);

// The settings of the current company and product.
QSettings Settings();

// Keeps every profile of this process in folder (tests).
void UseFolder(const QString& folder);

}  // namespace profile
