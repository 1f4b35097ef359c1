#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "pattern/PatternTypePicture.h"
#include "platform/core/CrtRandom.h"

namespace {

unsigned int g_clockSecond = 0;
unsigned int Clock() { return g_clockSecond; }

}  // namespace

// A random type's picture is drawn from a seed of its own: the same whatever
// the clock says, and the random sequence of the process, its clock
// included, goes on as if no picture had been made.
TEST(PatternTypePicture, RandomPicturesAreFixedAndLeaveTheRandomSequenceAlone) {
    crt::SetSeedClock(&Clock);
    for (int type : {5, 6}) {
        SCOPED_TRACE(type);
        g_clockSecond = 11;
        crt::srand(99);
        const cv::Mat first = PatternTypePicture(type, 64);
        const int next = crt::rand();
        crt::srand(99);
        EXPECT_EQ(next, crt::rand());

        g_clockSecond = 12;
        const cv::Mat second = PatternTypePicture(type, 64);
        EXPECT_EQ(cv::norm(first, second, cv::NORM_INF), 0);
        crt::srandFromTime();
        const int fromClock = crt::rand();
        crt::srand(12);
        EXPECT_EQ(fromClock, crt::rand());
    }
    crt::SetSeedClock(nullptr);
}
