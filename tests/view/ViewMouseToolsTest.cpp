#include <QAbstractButton>
#include <QFocusEvent>

#include <opencv2/imgproc.hpp>

#include "ViewTestSupport.h"
#include "editing/ImagingPages.h"
#include "history/TaldorElement.h"
#include "history/UndoRedoList.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/ModalDialog.h"
#include "windowmodel/ResourceTables.h"

namespace {

bool Same(const cv::Mat& a, const cv::Mat& b) { return a.size() == b.size() && cv::norm(a, b, cv::NORM_INF) == 0; }

// The mouse tools of image mode worked with synthetic mouse events on the
// view of an opened photo (300 x 200 pixels).
class ViewMouseTools : public ViewTest {
protected:
    // The first paint places the image, as it does before a user can click.
    void SetUp() override {
        ViewTest::SetUp();
        view->grab();
    }
    // The client point of image point (x, y).
    cv::Point At(int x, int y) const {
        const float z = view->m_fZoomImage;
        return view->m_ptImageOrigin + cv::Point(static_cast<int>(x * z), static_cast<int>(y * z));
    }
    void Tool(int code) {
        int value = code;
        view->SendPanelMessage(WM_SET_DRAWING_TOOL, 0, reinterpret_cast<LPARAM>(&value));
    }
    void MoveTo(cv::Point p) { Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    // Clicks at each point, the mouse moving there first.
    void Clicks(std::initializer_list<cv::Point> points) {
        for (cv::Point p : points) {
            MoveTo(p);
            Click(p);
        }
    }
    ScopedMessageRecorder messages;
};

}  // namespace

// A rectangle crossing the image's edge is burnt in with one record; one
// beside the image is refused with the message and no record. The band is
// painted only while it is drawn.
TEST_F(ViewMouseTools, RectanglesInsideAreAddedAndThoseBesideRefused) {
    const cv::Mat source = view->m_matImage.clone();
    Tool(overlay::kCodeRectangleSolid);
    ASSERT_EQ(view->m_nImageTool, overlay::kCodeRectangleSolid);
    // The drawing page shows the tool: "Draw solid rectangle" alone is checked.
    for (int id = res::IDC_DRAWING_LINE; id <= res::IDC_DRAWING_CROP; ++id) {
        auto* button = qobject_cast<QAbstractButton*>(FindControl(frame->m_wndTabDrawing, id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->isChecked(), id == res::IDC_DRAWING_RECTANGLE_SOLID) << id;
    }
    Clicks({At(-30, -20)});
    MoveTo(At(100, 80));
    EXPECT_TRUE(view->m_bImagePreviewActive);
    ASSERT_NE(view->m_pImagePreview, nullptr);
    const QImage banded = view->grab().toImage();
    Click(At(100, 80));
    EXPECT_FALSE(view->m_bImagePreviewActive);
    EXPECT_EQ(view->m_pImagePreview, nullptr);
    EXPECT_EQ(doc->GetUndoListCount(), 1);
    EXPECT_EQ(doc->m_nUndoCount, 1);
    EXPECT_EQ(doc->GetUndoRecord(0).m_nKind, 0);
    EXPECT_FALSE(Same(view->m_matImage, source));
    // The solid rectangle covers its inside in the document's fill colour.
    const cv::Vec3b fill = view->m_matImage.at<cv::Vec3b>(40, 50);
    EXPECT_EQ(fill, cv::Vec3b(0xFA, 0xFA, 0xFA));
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_NE(view->grab().toImage(), banded);

    const cv::Mat drawn = view->m_matImage.clone();
    Clicks({At(310, 20), At(350, 90)});
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"element is not added because it is not in the image area"});
    EXPECT_EQ(doc->GetUndoListCount(), 1);
    EXPECT_TRUE(Same(view->m_matImage, drawn));
    EXPECT_FALSE(view->m_bImagePreviewActive);
}

// The text tool places the document's text with one click and records it.
TEST_F(ViewMouseTools, TextIsPlacedWithOneClick) {
    const cv::Mat source = view->m_matImage.clone();
    Tool(overlay::kCodeText);
    Click(At(20, 20));
    EXPECT_FALSE(view->m_bImagePreviewActive);
    ASSERT_EQ(doc->GetUndoListCount(), 1);
    ASSERT_NE(doc->GetUndoRecord(0).m_pElement, nullptr);
    EXPECT_EQ(doc->GetUndoRecord(0).m_pElement->m_strText, doc->m_strText);
    EXPECT_FALSE(Same(view->m_matImage, source));
}

// A crop partly outside the image keeps the part inside, in the middle of
// the window, with one record.
TEST_F(ViewMouseTools, CropPartlyOutsideKeepsTheInside) {
    const cv::Mat source = view->m_matImage.clone();
    Tool(overlay::kCodeCrop);
    Clicks({At(200, 120), At(400, 300)});
    ASSERT_EQ(view->m_matImage.size(), cv::Size(100, 80));
    EXPECT_TRUE(Same(view->m_matImage, source(cv::Rect(200, 120, 100, 80))));
    const float z = view->m_fZoomImage;
    EXPECT_EQ(view->m_ptImageOrigin, cv::Point(static_cast<int>((view->width() - 100 * z) / 2),
                                               static_cast<int>((view->height() - 80 * z) / 2)));
    ASSERT_EQ(doc->GetUndoListCount(), 1);
    EXPECT_EQ(doc->GetUndoRecord(0).m_strOperationName, "TransformCropping");
}

// Esc in the middle of a band leaves no preview, nothing on the screen and
// the normal pointer as the tool.
TEST_F(ViewMouseTools, EscapeEndsTheBandAndSelectsTheNormalPointer) {
    view->update();
    const QImage before = view->grab().toImage();
    Tool(overlay::kCodeCircle);
    Clicks({At(50, 50)});
    MoveTo(At(90, 70));
    ASSERT_NE(view->m_pImagePreview, nullptr);
    PressKey(view, Qt::Key_Escape);
    EXPECT_FALSE(view->m_bImagePreviewActive);
    EXPECT_EQ(view->m_pImagePreview, nullptr);
    EXPECT_EQ(view->m_nImageTool, CVelmoraView::kToolNormal);
    EXPECT_EQ(view->grab().toImage(), before);
    EXPECT_EQ(doc->GetUndoListCount(), 0);
}

// An arc takes three clicks; undoing it gives the image before it, and a
// redo draws the same arc again from its record.
TEST_F(ViewMouseTools, ArcInThreeClicksIsUndoneAndRedone) {
    const cv::Mat source = view->m_matImage.clone();
    Tool(overlay::kCodeArc);
    Clicks({At(150, 100), At(200, 100)});
    EXPECT_EQ(doc->GetUndoListCount(), 0);
    MoveTo(At(150, 40));
    ASSERT_NE(view->m_pImagePreview, nullptr);
    EXPECT_EQ(view->m_pImagePreview->m_nStage, 2);
    Click(At(150, 40));
    ASSERT_EQ(doc->GetUndoListCount(), 1);
    const cv::Mat arc = view->m_matImage.clone();
    EXPECT_FALSE(Same(arc, source));

    Execute(res::ID_UNDO);
    EXPECT_TRUE(Same(view->m_matImage, source));
    Execute(res::ID_REDO);
    EXPECT_TRUE(Same(view->m_matImage, arc));
}

// A circle selection made with the mouse limits a filter from the "Pixel
// Manipulation" page, which asks its value in its dialog first; undo
// returns the image.
TEST_F(ViewMouseTools, PageFilterInsideACircleSelection) {
    const cv::Mat source = view->m_matImage.clone();
    Tool(overlay::kCodeCircleSelection);
    Clicks({At(150, 100), At(150, 140)});
    ASSERT_NE(view->m_pSelection, nullptr);
    EXPECT_EQ(doc->GetUndoListCount(), 0);

    // The view's focus enables the pages.
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(view, &focus);
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDOK); });
    auto* blur = qobject_cast<QAbstractButton*>(FindControl(frame->m_wndTabPixel, res::IDC_PIXEL_BLUR));
    ASSERT_NE(blur, nullptr);
    blur->click();
    EXPECT_EQ(script.Shown(), 1);
    ASSERT_EQ(doc->GetUndoListCount(), 1);
    cv::Mat changed;
    cv::absdiff(view->m_matImage, source, changed);
    cv::cvtColor(changed, changed, cv::COLOR_BGR2GRAY);
    EXPECT_GT(cv::countNonZero(changed), 0);
    for (const cv::Point corner : {cv::Point(0, 0), cv::Point(299, 199), cv::Point(100, 50)})
        EXPECT_EQ(changed.at<uchar>(corner), 0) << corner;

    Execute(res::ID_UNDO);
    EXPECT_TRUE(Same(view->m_matImage, source));
}
