#include "ViewTestSupport.h"
#include "windowmodel/ResourceTables.h"
#include "history/TaldorElement.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/MdiArea.h"
#include "platform/qt/ModalDialog.h"

namespace {

// The tool commands of the document menu with their tool codes, and the
// image commands (rule T, S or I).
struct Row {
    int id;
    char rule;
    int code;  // tool code; -1 for an image command
};
const Row kRows[] = {
    {32915, 'T', 3},   {32897, 'T', 4},   {32898, 'T', 5},   {32903, 'T', 6},   {32911, 'T', 7},
    {32899, 'T', 8},   {32901, 'T', 9},   {32907, 'T', 10},  {32900, 'T', 11},  {32906, 'T', 12},
    {32905, 'T', 13},  {32910, 'T', 14},  {32902, 'T', 15},  {32908, 'T', 16},  {32887, 'S', 17},
    {32888, 'S', 18},  {32904, 'T', 19},  {32909, 'T', 20},  {32928, 'I', -1},  {32929, 'I', -1},
    {32927, 'I', -1},  {32924, 'I', -1},  {32926, 'I', -1},  {32925, 'I', -1},  {32914, 'I', -1},
    {32916, 'I', -1},  {32957, 'I', -1},  {32955, 'I', -1},  {33041, 'I', -1},  {32954, 'I', -1},
    {32951, 'I', -1},  {32952, 'I', -1},  {32944, 'I', -1},  {32943, 'I', -1},  {32945, 'I', -1},
    {32948, 'I', -1},  {32941, 'I', -1},  {33123, 'I', -1},  {32940, 'I', -1},  {33034, 'I', -1},
    {32921, 'I', -1},  {32923, 'I', -1},  {32922, 'I', -1},  {32918, 'I', -1},  {32917, 'I', -1},
    {32912, 'I', -1},  {33040, 'I', -1},  {33120, 'I', -1},  {33121, 'I', -1},  {33122, 'I', -1},
};

class ViewCommands : public ViewTest {
protected:
    QAction* Updated(int id) {
        frame->OnIdle();
        return frame->GetCommands().Action(id);
    }
};

bool Same(const cv::Mat& a, const cv::Mat& b) { return a.size() == b.size() && cv::norm(a, b, cv::NORM_INF) == 0; }

}  // namespace

// Image mode: every command enabled and the current tool's entry checked;
// pattern mode: every command disabled, the selection entries checked by
// the pattern mode's flags; no document: every command disabled.
TEST_F(ViewCommands, EnablingAndChecksPerMode) {
    Execute(32898);
    ASSERT_EQ(view->m_nImageTool, overlay::kCodeArc);
    for (const Row& row : kRows) {
        QAction* action = Updated(row.id);
        EXPECT_TRUE(action->isEnabled()) << row.id;
        if (row.code >= 0) {
            EXPECT_EQ(action->isChecked(), row.code == overlay::kCodeArc) << row.id;
        }
    }

    EnterPatternMode();
    view->m_bPatternTool[overlay::kCodeCircleSelection] = 1;
    for (const Row& row : kRows) {
        QAction* action = Updated(row.id);
        EXPECT_FALSE(action->isEnabled()) << row.id;
        if (row.rule == 'S') {
            EXPECT_EQ(action->isChecked(), row.code == overlay::kCodeCircleSelection) << row.id;
        }
    }

    frame->GetMdiArea()->activeSubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const Row& row : kRows) EXPECT_FALSE(Updated(row.id)->isEnabled()) << row.id;
}

// A tool command arms its tool and changes no pixel; a geometric command
// drops the selection and acts on the whole image, a filter command keeps
// it; "Sharpen" and "Sharp" do the same.
TEST_F(ViewCommands, ToolsArmAndGeometricCommandsDropTheSelection) {
    const cv::Mat source = view->m_matImage.clone();
    Execute(32915);
    EXPECT_EQ(view->m_nImageTool, overlay::kCodeCrop);
    EXPECT_TRUE(Same(view->m_matImage, source));

    ASSERT_EQ(view->m_fZoomImage, 1.0f);
    const cv::Point o = view->m_ptImageOrigin;
    view->m_pSelection = view->CreateElement(overlay::kCodeRectSelection, o + cv::Point(10, 50), o + cv::Point(60, 10));
    view->m_pSelection->SetImageCoords(o.x, o.y, 1.0f);
    Execute(32921);
    EXPECT_NE(view->m_pSelection, nullptr);
    Execute(32929);
    EXPECT_EQ(view->m_pSelection, nullptr);
    EXPECT_EQ(doc->GetUndoListCount(), 2);
    cv::Mat expected = source.clone();
    cv::Mat inside = expected(cv::Rect(10, 10, 51, 41));
    cv::bitwise_not(inside, inside);
    cv::flip(expected, expected, 0);
    EXPECT_TRUE(Same(view->m_matImage, expected));

    // Both ask the sharpening in its dialog, taken as it opens.
    ScopedModalScript script;
    for (int i = 0; i < 2; ++i) script.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDOK); });
    Execute(33123);
    const cv::Mat sharpened = view->m_matImage.clone();
    Execute(res::ID_UNDO);
    Execute(32941);
    EXPECT_TRUE(Same(view->m_matImage, sharpened));
}
