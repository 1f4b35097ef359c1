// Every file of every reader's corpus (the seeds, and every input that ever
// found a fault) goes through the reader's entry as the fuzzing harness
// sends it, without the fuzzing engine: each must be read or refused
// cleanly. Built with the sanitizers where the compiler has them, so that a
// read past the data or an out-of-range conversion fails the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ReaderEntries.h"
#include "platform/core/DataFolder.h"
#include "support/TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
// The libraries below the readers hold memory until exit; leaks are not
// what this test looks for.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

namespace fs = std::filesystem;

namespace fuzz {

// Test names and failures show the reader's name.
void PrintTo(const ReaderEntry& entry, std::ostream* os) { *os << entry.name; }

}  // namespace fuzz

namespace {

const fs::path kCorpusFolder = VELMORA_FUZZ_CORPUS_DIR;

std::vector<fs::path> CorpusFiles(const std::string& reader) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(kCorpusFolder / reader, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

fuzz::Bytes FileBytes(const fs::path& file) {
    fuzz::Bytes bytes;
    EXPECT_TRUE(ReadFileBytes(file, bytes)) << file;
    return bytes;
}

// The outcome, or a failure that names the input and the broken promise.
std::optional<fuzz::ReadOutcome> Replay(const fuzz::ReaderEntry& entry, const fuzz::Bytes& input,
                                        const std::string& what) {
    // A sanitizer ends the whole program on a fault: the last line names the input.
    std::fprintf(stderr, "replaying %s: %s\n", entry.name, what.c_str());
    try {
        return entry.read(input);
    } catch (const fuzz::ReaderFault& fault) {
        ADD_FAILURE() << what << ": " << fault.what();
    } catch (const std::exception& error) {
        ADD_FAILURE() << what << ": the reader let an exception escape: " << error.what();
    }
    return std::nullopt;
}

class CorpusReplayTest : public ::testing::TestWithParam<fuzz::ReaderEntry> {
protected:
    // The entries move the data folder; the rest of the program keeps its own.
    CorpusReplayTest() : m_previous(data_folder::Path()) {}
    ~CorpusReplayTest() override { data_folder::SetPath(m_previous); }

    fs::path m_previous;
};

TEST_P(CorpusReplayTest, EveryCorpusFileIsReadOrRefused) {
    const fuzz::ReaderEntry& entry = GetParam();
    const std::vector<fs::path> files = CorpusFiles(entry.name);
    ASSERT_FALSE(files.empty()) << "no corpus under " << (kCorpusFolder / entry.name);
    for (const fs::path& file : files) Replay(entry, FileBytes(file), file.string());
}

// This build's own seeds are read: an entry that refuses everything would
// pass the corpus and test nothing.
TEST_P(CorpusReplayTest, SeedsOfThisBuildAreRead) {
    const fuzz::ReaderEntry& entry = GetParam();
    const std::vector<fuzz::Bytes> seeds = entry.seeds();
    ASSERT_FALSE(seeds.empty());
    for (size_t i = 0; i < seeds.size(); ++i) {
        const auto outcome = Replay(entry, seeds[i], "seed " + std::to_string(i));
        EXPECT_EQ(outcome, fuzz::ReadOutcome::read) << "seed " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, CorpusReplayTest, ::testing::ValuesIn(fuzz::ReaderEntries().begin(),
                                                                       fuzz::ReaderEntries().end()),
                         [](const ::testing::TestParamInfo<fuzz::ReaderEntry>& info) {
                             return std::string(info.param.name);
                         });

// A corpus whose reader was renamed or dropped would no longer be replayed.
TEST(CorpusFolders, EachBelongsToAReader) {
    std::set<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(kCorpusFolder))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    for (const std::string& folder : folders)
        EXPECT_NE(fuzz::FindReaderEntry(folder), nullptr) << "corpus/" << folder << " has no reader";
}

}  // namespace
