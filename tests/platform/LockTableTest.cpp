#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/core/SaveLock.h"
#include "platform/core/UniqueFd.h"
#include "support/TestSupport.h"

namespace {

bool LockWhole(int fd, short type) {
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

}  // namespace

// A lock held all along is listed however other locks come and go
// meanwhile: the system hands its table out a piece at a time, and a
// reading that took the pieces of different moments skipped it (the next
// save then removed another user's live temporary). The locks that come and
// go fill the system's table for every process, so this runs alone.
TEST(LockTable, ALockHeldAllAlongIsListedWhileOthersComeAndGo) {
    TempFolder folder;
    const UniqueFd held(::open(folder.File("held").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(held && LockWhole(held.Get(), F_WRLCK));
    struct stat info {};
    ASSERT_EQ(::fstat(held.Get(), &info), 0);

    std::atomic<bool> stop{false};
    std::vector<std::thread> churners;
    for (int t = 0; t < 4; ++t)
        churners.emplace_back([&, t] {
            std::vector<UniqueFd> files;
            for (int n = 0; n < 40; ++n)
                files.emplace_back(::open(folder.File("churn-" + std::to_string(t) + "-" + std::to_string(n)).c_str(),
                                          O_RDWR | O_CREAT | O_CLOEXEC, 0600));
            while (!stop)
                for (const UniqueFd& file : files) {
                    LockWhole(file.Get(), F_UNLCK);
                    LockWhole(file.Get(), F_WRLCK);
                }
        });
    int missed = 0;
    for (int n = 0; n < 1500; ++n) missed += !IsLockListed(info.st_ino);
    stop = true;
    for (std::thread& churner : churners) churner.join();
    EXPECT_EQ(missed, 0);
}
