#include <QImage>

#include <memory>

#include "ViewTestSupport.h"
#include "windowmodel/QuickFilters.h"
#include "windowmodel/ResourceTables.h"
#include "history/TaldorElement.h"
#include "platform/qt/CommandTarget.h"

namespace {

bool Same(const cv::Mat& a, const cv::Mat& b) { return a.size() == b.size() && cv::norm(a, b, cv::NORM_INF) == 0; }

// What an update handler decided: -1 nothing, else enabled (1) or not (0).
class EnableRecorder : public CmdUI {
public:
    explicit EnableRecorder(int id) : CmdUI(id) {}
    int enabled = -1;

protected:
    void DoEnable(bool on) override { enabled = on ? 1 : 0; }
    void DoSetCheck(int) override {}
    void DoSetText(const std::string&) override {}
};

class ViewEditing : public ViewTest {
protected:
    bool Enabled(int command) {
        frame->OnIdle();
        return frame->GetCommands().Action(command)->isEnabled();
    }
};

}  // namespace

// A quick filter from the menu is undone and redone from the standard
// toolbar; Undo and Redo are enabled while there is something to undo or
// redo in image mode, and "Revert Image" empties the history.
TEST_F(ViewEditing, QuickFilterUndoRedoAndRevert) {
    const cv::Mat source = view->m_matImage.clone();
    EXPECT_FALSE(Enabled(res::ID_UNDO));
    EXPECT_FALSE(Enabled(res::ID_REDO));
    EXPECT_TRUE(Enabled(res::ID_QUICK_WAVE));

    Execute(res::ID_QUICK_WAVE);
    const cv::Mat waved = view->m_matImage.clone();
    EXPECT_FALSE(Same(waved, source));
    EXPECT_TRUE(Enabled(res::ID_UNDO));
    EXPECT_FALSE(Enabled(res::ID_REDO));

    Execute(res::ID_UNDO);
    EXPECT_TRUE(Same(view->m_matImage, source));
    EXPECT_FALSE(Enabled(res::ID_UNDO));
    EXPECT_TRUE(Enabled(res::ID_REDO));
    // The image fits the window: shown at 100 % in the middle.
    EXPECT_EQ(view->m_fZoomImage, 1.0f);
    EXPECT_EQ(view->m_ptImageOrigin, cv::Point((view->width() - 300) / 2, (view->height() - 200) / 2));

    Execute(res::ID_REDO);
    EXPECT_TRUE(Same(view->m_matImage, waved));

    EnterPatternMode();
    for (int command : {res::ID_UNDO, res::ID_REDO, res::ID_QUICK_WAVE}) EXPECT_FALSE(Enabled(command)) << command;
    doc->m_bPatternMode = 0;
    view->RefreshAfterImageChange();
    EXPECT_TRUE(Enabled(res::ID_UNDO));

    Execute(res::ID_REVERT_IMAGE);
    EXPECT_EQ(doc->GetUndoListCount(), 0);
    EXPECT_FALSE(Enabled(res::ID_UNDO));
    EXPECT_FALSE(Enabled(res::ID_REDO));
    EXPECT_TRUE(Same(view->m_matImage, source));
}

// The active selection is painted over the image as a black outline; a
// quick filter then changes only the pixels inside it.
TEST_F(ViewEditing, SelectionIsPaintedAndRestrictsTheFilter) {
    view->update();
    const QImage before = view->grab().toImage();
    const cv::Point o = view->m_ptImageOrigin;
    const float z = view->m_fZoomImage;
    view->m_pSelection =
        view->CreateElement(overlay::kCodeRectSelection, o + cv::Point(20, 15), o + cv::Point(120, 90));
    view->m_pSelection->NormalizeBottomLeft();
    view->m_pSelection->SetImageCoords(o.x, o.y, z);
    const QImage after = view->grab().toImage();
    int outline = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) == before.pixel(x, y)) continue;
            EXPECT_EQ(after.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
            const bool onFrame = ((x == o.x + 20 || x == o.x + 120) && y >= o.y + 15 && y <= o.y + 90) ||
                                 ((y == o.y + 15 || y == o.y + 90) && x >= o.x + 20 && x <= o.x + 120);
            EXPECT_TRUE(onFrame) << x << "," << y;
            ++outline;
        }
    EXPECT_GT(outline, 200);

    const cv::Mat source = view->m_matImage.clone();
    Execute(res::ID_QUICK_WAVE);
    cv::Mat outside(source.size(), CV_8UC1, cv::Scalar(255));
    const cv::Rect inside(cv::Point(static_cast<int>(20 / z), static_cast<int>(15 / z)),
                          cv::Point(static_cast<int>(120 / z) + 1, static_cast<int>(90 / z) + 1));
    outside(inside).setTo(0);
    EXPECT_EQ(cv::norm(view->m_matImage, source, cv::NORM_INF, outside), 0);
    EXPECT_GT(cv::norm(view->m_matImage, source, cv::NORM_INF), 0);
    EXPECT_EQ(doc->GetUndoRecord(0).GetSelection(), 1);
}

// Each view carries its own bitmap catalogue, empty until an operation runs
// on it; the view's commands leave it untouched.
TEST_F(ViewEditing, TheViewsBitmapCatalogueIsItsOwnAndStaysEmpty) {
    EXPECT_EQ(view->m_taldorImage.GetImage(), nullptr);
    Execute(res::ID_QUICK_WAVE);
    EXPECT_EQ(view->m_taldorImage.GetImage(), nullptr);

    const Bitmap24 source(3, 2);
    view->m_taldorImage.ColorInvert(&source, false, nullptr);
    const std::unique_ptr<Bitmap24> result = view->m_taldorImage.GetImage();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Width(), 3);
}

TEST_F(ViewEditing, RevertUndoAndRedoAreEnabledByTheHistoryInImageModeOnly) {
    EXPECT_FALSE(Enabled(res::ID_REVERT_IMAGE));
    EXPECT_FALSE(Enabled(res::ID_UNDO));
    EXPECT_FALSE(Enabled(res::ID_REDO));
    doc->m_nUndoCount = 2;
    EXPECT_TRUE(Enabled(res::ID_REVERT_IMAGE));
    EXPECT_TRUE(Enabled(res::ID_UNDO));
    EXPECT_FALSE(Enabled(res::ID_REDO));
    doc->m_nRedoCount = 1;
    EXPECT_TRUE(Enabled(res::ID_REDO));
    doc->m_bPatternMode = 1;
    EXPECT_FALSE(Enabled(res::ID_REVERT_IMAGE));
    EXPECT_FALSE(Enabled(res::ID_UNDO));
    EXPECT_FALSE(Enabled(res::ID_REDO));
}

// Every quick filter is enabled in image mode and disabled in pattern mode,
// by the view's one update handler.
TEST_F(ViewEditing, QuickFiltersAreEnabledInImageModeOnly) {
    for (int patternMode : {0, 1}) {
        if (patternMode) EnterPatternMode();
        for (const QuickFilter& filter : QuickFilters()) {
            EnableRecorder ui(filter.command);
            view->OnUpdateQuickFilter(ui);
            EXPECT_EQ(ui.enabled, 1 - patternMode) << filter.command;
            EXPECT_EQ(Enabled(filter.command), patternMode == 0) << filter.command;
        }
    }
}
