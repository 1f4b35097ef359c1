/*
 * Checks that a settings snapshot copies values from both the template and the engine, and that
 * the occasion passed to it decides which of them a later call on the same snapshot refreshes.
 */
#include <gtest/gtest.h>

#include "pattern/SettingsSnapshot.h"
#include "pattern/TaldorPerf.h"

namespace {

TEST(SettingsSnapshotTest, CopiesTemplateAndEngineValues) {
    CTaldorPerf perf;
    perf.m_template.m_strMaterialName = "Steel";
    perf.m_template.m_fNonPunchPercent = 12.9f;
    perf.m_template.m_fBorderLeft = 7.5f;
    perf.m_template.m_fCustomBlue = 0.25f;
    perf.m_template.m_nRandom3Candidates = 33;
    perf.m_fMaxToolSize = 12.5f;
    perf.m_nClusterEliminatedA = 4;
    perf.m_nClusterEliminatedB = 9;

    SettingsSnapshot snap;
    snap.Take(SnapshotOccasion::generation, perf);
    EXPECT_EQ(snap.m_strMaterialName, "Steel");
    EXPECT_EQ(snap.m_fNonPunchPercent, 12);  // truncated toward zero
    EXPECT_EQ(snap.m_fBorderLeft, 7.5f);
    EXPECT_EQ(snap.m_fCustomBlue, 0.25f);
    EXPECT_EQ(snap.m_nRandom3Candidates, 33);
    EXPECT_EQ(snap.m_fLargestTool, 12.5f);
    EXPECT_EQ(snap.m_nElimHitsA, 4);
    EXPECT_EQ(snap.m_nElimHitsB, 9);

    // A negative value tells truncation from rounding down, which would give -4. The new candidate
    // count must differ from 33, or an unwanted copy would go unseen.
    perf.m_template.m_fNonPunchPercent = -3.7f;
    perf.m_template.m_nRandom3Candidates = 44;
    snap.Take(SnapshotOccasion::firstShowing, perf);
    EXPECT_EQ(snap.m_fNonPunchPercent, -3);
    EXPECT_EQ(snap.m_nRandom3Candidates, 33);  // only a generation copies it
}

}  // namespace
