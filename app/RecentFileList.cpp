/*
 * Holds the recent paths in memory; Add and SetEntries each keep them unique, not empty and at
 * most five. Paths are compared as exact text, so two spellings of one file make two entries.
 */
#include "RecentFileList.h"

#include <algorithm>

#include "platform/core/ShortNames.h"

void RecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    // Taking the path out first makes it move up: C added to A, B, C gives C, A, B.
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > static_cast<size_t>(kSize)) m_entries.resize(kSize);
}

void RecentFileList::Remove(int index) {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
    m_entries.erase(m_entries.begin() + index);
}

void RecentFileList::SetEntries(const std::vector<std::string>& entries) {
    m_entries.clear();
    for (const std::string& entry : entries) {
        if (entry.empty() || std::find(m_entries.begin(), m_entries.end(), entry) != m_entries.end()) continue;
        if (m_entries.size() == static_cast<size_t>(kSize)) break;
        m_entries.push_back(entry);
    }
}

// An index outside the list throws from at(), so callers check it first.
std::string RecentFileList::MenuText(int index) const {
    return "&" + std::to_string(index + 1) + " " +
           LiteralAmpersands(ShortenPath(m_entries.at(static_cast<size_t>(index)), kShownLength));
}
