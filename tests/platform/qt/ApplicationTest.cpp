#include "platform/qt/Application.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "platform/core/VectorState.h"
#include "support/QtTestSupport.h"

namespace {

// Puts the upper halves of the vector registers in use, as Qt's drawing
// does; false where the processor has none or cannot tell.
#if defined(__x86_64__) || defined(__i386__)
// Written out, since the compiler clears the registers again at the end
// of a function of its own that uses them.
void UseUpperHalves() { asm volatile("vcmpps $15, %%ymm0, %%ymm0, %%ymm1" ::: "xmm1"); }

bool PutUpperHalvesInUse() {
    if (!__builtin_cpu_supports("avx")) return false;
    UseUpperHalves();
    return UpperVectorStateInUse();
}
#else
bool PutUpperHalvesInUse() { return false; }
#endif

}  // namespace

TEST(VectorState, ClearingLeavesTheUpperHalvesFree) {
    if (!PutUpperHalvesInUse()) GTEST_SKIP() << "the processor cannot tell";
    ClearUpperVectorState();
    EXPECT_FALSE(UpperVectorStateInUse());
}

// A command that draws leaves the registers clear for the work that
// follows it, and so does an event delivered within another.
TEST(Application, EveryEventItDeliversEndsWithTheUpperHalvesFree) {
    TestApplication();
    if (!PutUpperHalvesInUse()) GTEST_SKIP() << "the processor cannot tell";
    ClearUpperVectorState();
    bool bInnerDelivered = false, bClearAfterInner = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            bInnerDelivered = PutUpperHalvesInUse();
        });
        QCoreApplication::processEvents();
        bClearAfterInner = !UpperVectorStateInUse();
        PutUpperHalvesInUse();
    });
    QCoreApplication::processEvents();
    EXPECT_TRUE(bInnerDelivered);
    EXPECT_TRUE(bClearAfterInner);
    EXPECT_FALSE(UpperVectorStateInUse());
}
