#pragma once
// Each store test runs in a data folder of its own, so that the files one
// test leaves behind never reach another.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/DataFolder.h"
#include "support/TestSupport.h"

class StoreTest : public ::testing::Test {
protected:
    StoreTest() : m_previous(data_folder::Path()) { data_folder::SetPath(m_folder.Path()); }
    ~StoreTest() override { data_folder::SetPath(m_previous); }

    std::filesystem::path File(const std::string& name) const { return m_folder.File(name); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const { m_folder.Write(name, bytes); }
    std::vector<uint8_t> Read(const std::string& name) const { return m_folder.Read(name); }
    // Names of everything in the data folder, sorted.
    std::vector<std::string> Entries() const { return m_folder.Entries(); }

    // Points the data folder at a folder that does not exist, so every write fails.
    void LoseDataFolder() const { data_folder::SetPath(m_folder.Path() / "gone"); }

    TempFolder m_folder;
    std::filesystem::path m_previous;
};

inline bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// A damaged data file: its bytes on disk and the messages that its records
// show before the store's own (an unknown version tag has two).
struct DamagedCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<std::string> recordMessages;
};

inline void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

inline std::string CaseName(const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; }
