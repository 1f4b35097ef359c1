// Speed of saving a file as the window saves it (WriteFileBytes, which
// replaces the file and keeps a copy of its old content while it does):
//
// BM_SaveSmallFile: 1000 bytes written over the file, replaced (arg 0) or,
// with a second name linked to it, rewritten in place (arg 1).
// BM_RefusedSaveBesidePlantedFile: the super-user saves at a name in a folder
// of everybody where another user has put a sparse file of 8 TiB and a copy
// of "old content" beside it whose mark claims that length. The save is
// refused, and must end at once: nothing of the planted file is read.
// Needs the super-user (to make the other user's files); skipped otherwise.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "SilentSink.h"
#include "platform/core/DataFolder.h"
#include "platform/core/SaveLeftovers.h"
#include "platform/core/UniqueFd.h"

namespace fs = std::filesystem;

namespace {

class Folder {
public:
    Folder() : m_path(fs::temp_directory_path() / ("velmora-save-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

std::vector<uint8_t> Bytes(size_t count, int seed) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + seed);
    return bytes;
}

void BM_SaveSmallFile(benchmark::State& state) {
    SilentSink sink;
    SetMessageSink(&sink);
    Folder folder;
    const fs::path file = folder.Path() / "job.vlx";
    WriteFileBytes(file, Bytes(1000, 0));
    if (state.range(0) == 1) fs::create_hard_link(file, folder.Path() / "second.vlx");
    int seed = 0;
    bool bSaved = true;
    for (auto _ : state) bSaved = WriteFileBytes(file, Bytes(1000, ++seed)) && bSaved;
    if (!bSaved) state.SkipWithError("a save failed");
    state.SetLabel(state.range(0) == 1 ? "in place" : "replaced");
    SetMessageSink(nullptr);
}
BENCHMARK(BM_SaveSmallFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RefusedSaveBesidePlantedFile(benchmark::State& state) {
    if (::geteuid() != 0) {
        state.SkipWithError("needs the super-user to make another user's files");
        return;
    }
    constexpr uid_t kOtherUser = 65534;
    constexpr off_t kPlanted = off_t(8) << 40;
    SilentSink sink;
    SetMessageSink(&sink);
    Folder folder;
    const fs::path shared = folder.Path() / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    const auto plant = [&](const std::string& name, off_t length) {
        UniqueFd fd(::open((shared / name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd || ::write(fd.Get(), "\x07", 1) != 1 || ::ftruncate(fd.Get(), length) != 0 ||
            ::fchown(fd.Get(), kOtherUser, kOtherUser) != 0)
            return UniqueFd();
        return fd;
    };
    const UniqueFd planted = plant("job.vlx", kPlanted);
    const UniqueFd copy = plant("job.vlx.old-content", 1);
    ContentCheck one;
    one.Add("\x07", 1);
    CopyMark claim;
    claim.newContent = ContentMark{static_cast<uint64_t>(kPlanted), 1};
    claim.held = one.Mark();
    claim.bHeldKnown = true;
    if (!planted || !copy) {
        state.SkipWithError("the files could not be planted (a file system without sparse files of 8 TiB?)");
    } else if (!MarkCopy(copy.Get(), claim)) {
        state.SkipWithError("the copy could not be marked (a file system without attributes?)");
    } else {
        bool bRefused = true;
        for (auto _ : state) bRefused = !WriteFileBytes(shared / "job.vlx", Bytes(1000, 1)) && bRefused;
        if (!bRefused) state.SkipWithError("the save was not refused");
        state.counters["planted_TiB"] = static_cast<double>(kPlanted >> 40);
    }
    SetMessageSink(nullptr);
}
BENCHMARK(BM_RefusedSaveBesidePlantedFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
