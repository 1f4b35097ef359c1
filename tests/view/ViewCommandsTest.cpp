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
    {res::ID_IMAGE_CROP, 'T', 3}, {res::ID_DRAW_LINE, 'T', 4}, {res::ID_DRAW_ARC, 'T', 5},
    {res::ID_DRAW_ROTATABLE_RECTANGLE, 'T', 6}, {res::ID_DRAW_ROTATABLE_RECTANGLE_SOLID, 'T', 7},
    {res::ID_DRAW_TEXT, 'T', 8}, {res::ID_DRAW_RECTANGLE, 'T', 9}, {res::ID_DRAW_RECTANGLE_SOLID, 'T', 10},
    {res::ID_DRAW_CIRCLE, 'T', 11}, {res::ID_DRAW_CIRCLE_SOLID, 'T', 12}, {res::ID_DRAW_HEXAGON, 'T', 13},
    {res::ID_DRAW_HEXAGON_SOLID, 'T', 14}, {res::ID_DRAW_TRIANGLE, 'T', 15}, {res::ID_DRAW_TRIANGLE_SOLID, 'T', 16},
    {res::ID_RECTANGLE_SELECTION, 'S', 17}, {res::ID_CIRCLE_SELECTION, 'S', 18}, {res::ID_DRAW_STAR, 'T', 19},
    {res::ID_DRAW_STAR_SOLID, 'T', 20}, {res::ID_IMAGE_FLIP_VERTICAL, 'I', -1},
    {res::ID_IMAGE_FLIP_HORIZONTAL, 'I', -1}, {res::ID_IMAGE_ROTATE_ARBITRARY, 'I', -1},
    {res::ID_IMAGE_ROTATE_180, 'I', -1}, {res::ID_IMAGE_ROTATE_90_CCW, 'I', -1}, {res::ID_IMAGE_ROTATE_90_CW, 'I', -1},
    {res::ID_IMAGE_SKEW, 'I', -1}, {res::ID_IMAGE_TRIM, 'I', -1}, {res::ID_FILTER_WAVE, 'I', -1},
    {res::ID_FILTER_SPHERE, 'I', -1}, {res::ID_FILTER_BACKWARP, 'I', -1}, {res::ID_FILTER_SWIRL, 'I', -1},
    {res::ID_FILTER_EDGE_HOMOGEN, 'I', -1}, {res::ID_FILTER_EDGE_MATRIX, 'I', -1}, {res::ID_FILTER_PIXELATE, 'I', -1},
    {res::ID_FILTER_DITHER, 'I', -1}, {res::ID_FILTER_STRIPPING, 'I', -1}, {res::ID_FILTER_EMBOSS, 'I', -1},
    {res::ID_FILTER_SHARP, 'I', -1}, {res::ID_IMAGE_SHARPEN, 'I', -1}, {res::ID_FILTER_BLUR, 'I', -1},
    {res::ID_IMAGE_SOLARIZE, 'I', -1}, {res::ID_IMAGE_INVERT, 'I', -1}, {res::ID_IMAGE_BLACK_WHITE, 'I', -1},
    {res::ID_IMAGE_GRAYSCALE, 'I', -1}, {res::ID_IMAGE_BRIGHTNESS, 'I', -1}, {res::ID_IMAGE_SATURATION, 'I', -1},
    {res::ID_IMAGE_SIZE, 'I', -1}, {res::ID_FILTER_MOIRE, 'I', -1}, {res::ID_IMAGE_CONTRAST, 'I', -1},
    {res::ID_IMAGE_NOISE, 'I', -1}, {res::ID_IMAGE_DIFFUSION, 'I', -1},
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
    Execute(res::ID_DRAW_ARC);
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

    CloseActive();
    for (const Row& row : kRows) EXPECT_FALSE(Updated(row.id)->isEnabled()) << row.id;
}

// A tool command arms its tool and changes no pixel; a geometric command
// drops the selection and acts on the whole image, a filter command keeps
// it; "Sharpen" and "Sharp" do the same.
TEST_F(ViewCommands, ToolsArmAndGeometricCommandsDropTheSelection) {
    const cv::Mat source = view->m_matImage.clone();
    Execute(res::ID_IMAGE_CROP);
    EXPECT_EQ(view->m_nImageTool, overlay::kCodeCrop);
    EXPECT_TRUE(Same(view->m_matImage, source));

    ASSERT_EQ(view->m_fZoomImage, 1.0f);
    const cv::Point o = view->m_ptImageOrigin;
    view->m_pSelection = view->CreateElement(overlay::kCodeRectSelection, o + cv::Point(10, 50), o + cv::Point(60, 10));
    view->m_pSelection->SetImageCoords(o.x, o.y, 1.0f);
    Execute(res::ID_IMAGE_INVERT);
    EXPECT_NE(view->m_pSelection, nullptr);
    Execute(res::ID_IMAGE_FLIP_HORIZONTAL);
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
    Execute(res::ID_IMAGE_SHARPEN);
    const cv::Mat sharpened = view->m_matImage.clone();
    Execute(res::ID_UNDO);
    Execute(res::ID_FILTER_SHARP);
    EXPECT_TRUE(Same(view->m_matImage, sharpened));
}
