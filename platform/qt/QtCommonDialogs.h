#pragma once
// Conversions between the application's colour values (0x00BBGGRR) and Qt's,
// and the Qt file filter of a filter string, used by the Qt dialogs.

#include <QColor>
#include <QStringList>

#include <cstdint>
#include <string>

QColor ColorFromRef(uint32_t colorRef);
uint32_t RefFromColor(const QColor& color);

// One name filter per entry: its description as written, then the entry's
// patterns in a form that matches any letter case.
QStringList QtNameFilters(const std::string& filter);

// The number (from 1) of the entry of `filter` that a Qt file dialog reports
// as its selected name filter; 0 for none. Qt's own dialog reports an entry
// by the text it shows, which is the description alone when it hides the
// filters' details.
int FilterNumber(const std::string& filter, const QString& selected);
