#pragma once
// The five most recently opened or saved files of the File menu, newest
// first. The main frame keeps one list for the run and the profile keeps it
// between runs; this part needs no window.

#include <cstddef>
#include <string>
#include <vector>

class RecentFileList {
public:
    static constexpr int kSize = 5;
    // The characters of a path the menu shows whole; a longer one shows with
    // its middle left out, so the menu keeps a moderate width.
    static constexpr size_t kShownLength = 50;

    // Puts path at the top; the same path further down moves up instead of
    // appearing twice, and the oldest entry beyond five drops out.
    void Add(const std::string& path);
    // An index outside the list is ignored.
    void Remove(int index);
    // Takes the given entries in order, without empty or repeated ones, at most five.
    void SetEntries(const std::vector<std::string>& entries);

    const std::vector<std::string>& Entries() const { return m_entries; }
    // The menu text of entry index: its number from 1 as the mnemonic, then
    // the path, shortened, with each "&" doubled so that it shows as itself.
    std::string MenuText(int index) const;

private:
    std::vector<std::string> m_entries;
};
