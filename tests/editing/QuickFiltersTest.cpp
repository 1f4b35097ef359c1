#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "windowmodel/QuickFilters.h"
#include "editing/SelectionMask.h"
#include "history/UndoRedoList.h"
#include "windowmodel/ResourceTables.h"

// Each filter changes the image, is undone to the image before it and redone
// to the same result, under its own undo name.
TEST(QuickFilters, ApplyUndoRedo) {
    const char* names[] = {"ColorCBlur3X3Gaussian", "ColorCSharpen3X3",    "DislocationSphere",
                           "DislocationSwirl",      "DislocationMoire",    "DislocationWave",
                           "DislocationBackWarp",   "ColorEmboss",         "ColorCEdgeDetection3X3"};
    const int commands[] = {res::ID_QUICK_BLUR,     res::ID_QUICK_SHARP,  res::ID_QUICK_SPHERE,
                            res::ID_QUICK_SWIRL,    res::ID_QUICK_MOIRE,  res::ID_QUICK_WAVE,
                            res::ID_QUICK_BACKWARP, res::ID_QUICK_EMBOSS, res::ID_QUICK_EDGE_DETECTION};
    for (size_t i = 0; i < QuickFilters().size(); ++i) {
        SCOPED_TRACE(names[i]);
        TestEditor editor(TestPicture(48, 40));
        ASSERT_TRUE(editor.ApplyQuickFilter(commands[i]));
        const cv::Mat filtered = editor.m_matImage.clone();
        EXPECT_FALSE(SameImage(filtered, editor.Doc().m_matSource));
        const CUndoRedoList& r = editor.Doc().GetUndoRecord(0);
        EXPECT_EQ(r.GetOperationName(), names[i]);
        EXPECT_EQ(r.GetSelection(), 0);
        editor.UndoEdit();
        EXPECT_TRUE(SameImage(editor.m_matImage, editor.Doc().m_matSource));
        editor.RedoEdit();
        EXPECT_TRUE(SameImage(editor.m_matImage, filtered));
    }
    TestEditor editor(TestPicture(8, 8));
    EXPECT_FALSE(editor.ApplyQuickFilter(res::ID_REVERT_IMAGE));
    EXPECT_EQ(editor.Doc().GetUndoListCount(), 0);
}

// "Quick Blur" records 0.0 and 0.5 that nothing reads; its replay runs the
// one pass of the default pass count.
TEST(QuickFilters, RecordedParameters) {
    TestEditor editor(TestPicture(48, 40));
    editor.ApplyQuickFilter(res::ID_QUICK_BLUR);
    const CUndoRedoList& blur = editor.Doc().GetUndoRecord(0);
    EXPECT_FLOAT_EQ(blur.m_fParam1, 0.0f);
    EXPECT_FLOAT_EQ(blur.m_fParam2, 0.5f);
    EXPECT_EQ(blur.m_nParam3, 1);
    editor.ApplyQuickFilter(res::ID_QUICK_WAVE);
    EXPECT_EQ(editor.Doc().GetUndoRecord(1).m_nParam3, 5);
    editor.ApplyQuickFilter(res::ID_QUICK_SWIRL);
    EXPECT_FLOAT_EQ(editor.Doc().GetUndoRecord(2).m_fParam1, 0.025f);
}

// Emboss in a circle of radius 40.9 about (100.5, 80.2): the mask is the
// circle of radius 40 about (100, 80), and so is the record's selection.
TEST(QuickFilters, EmbossInsideACircleSelection) {
    TestEditor editor(TestPicture(200, 160));
    editor.Select(18, {0, 0}, {1, 1});
    editor.m_pSelection->m_fX = {100.5f, 141.4f, 0};
    editor.m_pSelection->m_fY = {80.2f, 80.2f, 0};
    editor.m_pSelection->m_fRadius = 40.9f;
    editor.ApplyQuickFilter(res::ID_QUICK_EMBOSS);
    const CUndoRedoList& r = editor.Doc().GetUndoRecord(0);
    EXPECT_EQ(r.GetSelection(), 1);
    EXPECT_EQ(r.IsSelCircle(), 1);
    EXPECT_EQ(r.GetSelStart(), cv::Point(100, 80));
    EXPECT_EQ(r.GetSelRadius(), 40);
    EXPECT_FLOAT_EQ(r.m_fParam1, 128.0f);
    EXPECT_FLOAT_EQ(r.m_fParam2, 30.0f);
    EXPECT_FLOAT_EQ(r.m_fParam3, 150.0f);
    cv::Mat mask;
    BuildSelectionMask(mask, editor.m_matImage, 100, 80, 0, 0, 40, 1);
    EXPECT_EQ(cv::norm(editor.m_matSelectionMask, mask, cv::NORM_INF), 0);
    cv::Mat outside;
    cv::bitwise_not(mask, outside);
    EXPECT_EQ(cv::norm(editor.m_matImage, editor.Doc().m_matSource, cv::NORM_INF, outside), 0);
    EXPECT_GT(cv::norm(editor.m_matImage, editor.Doc().m_matSource, cv::NORM_INF, mask), 0);
    // The selection stays for the next filter.
    EXPECT_NE(editor.m_pSelection, nullptr);
}

// A filter after an undo deletes the undone record: nothing is left to redo.
TEST(QuickFilters, FilterAfterUndoDropsRedo) {
    TestEditor editor(TestPicture(48, 40));
    editor.ApplyQuickFilter(res::ID_QUICK_BLUR);
    editor.ApplyQuickFilter(res::ID_QUICK_WAVE);
    editor.UndoEdit();
    const cv::Mat afterFirst = editor.m_matImage.clone();
    editor.ApplyQuickFilter(res::ID_QUICK_SPHERE);
    EXPECT_EQ(editor.Doc().m_nUndoCount, 2);
    EXPECT_EQ(editor.Doc().m_nRedoCount, 0);
    EXPECT_EQ(editor.Doc().GetUndoRecord(1).GetOperationName(), "DislocationSphere");
    editor.UndoEdit();
    EXPECT_TRUE(SameImage(editor.m_matImage, afterFirst));
}
