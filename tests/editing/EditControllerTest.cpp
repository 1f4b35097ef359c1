#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "editing/EditController.h"
#include "history/UndoRedoList.h"
#include "support/TestSupport.h"

namespace {

// The gesture as the view plays it, on a 200 x 100 picture shown at zoom 2
// from client point (50, 40) in a client area of 600 x 400.
class Gesture : public EditController {
public:
    explicit Gesture(const cv::Mat& source) : m_doc(std::make_unique<VelmoraDocData>(m_frame)) {
        m_doc->m_matSource = source.clone();
        m_matImage = source.clone();
        m_sizeImage = m_matImage.size();
        m_fZoomImage = 2.0f;
        m_ptImageOrigin = m_ptDrawOrigin = {50, 40};
    }
    VelmoraDocData* EditedDocument() const override { return m_doc.get(); }
    VelmoraDocData& Doc() { return *m_doc; }

    // Client point of image point (x, y).
    cv::Point At(int x, int y) const { return m_ptImageOrigin + cv::Point(2 * x, 2 * y); }
    // Clicks at each point, the mouse moving there first.
    void Clicks(int tool, std::initializer_list<cv::Point> points) {
        for (cv::Point p : points) {
            OnImageMouseMove(tool, p);
            OnImageButtonDown(tool, p);
        }
    }

    std::vector<std::pair<cv::Point, cv::Point>> m_zoomWindows;

protected:
    void ApplyImageZoomWindow(cv::Point a, cv::Point b) override { m_zoomWindows.emplace_back(a, b); }
    cv::Size ClientSize() const override { return {600, 400}; }
    void InvalidateView() override {}
    void OnWorkingImageChanged() override { m_sizeImage = m_matImage.size(); }

private:
    MainFrameData m_frame;
    std::unique_ptr<VelmoraDocData> m_doc;
};

class EditControllerTest : public ::testing::Test {
protected:
    cv::Mat source = TestPicture(200, 100);
    Gesture g{source};
    ScopedMessageRecorder messages;
};

}  // namespace

// A rectangle from outside the image into it is burnt in with one drawing
// record; one wholly beside the image is refused with the message and
// leaves the image and the history as they were.
TEST_F(EditControllerTest, ElementsInsideAreAddedAndThoseBesideRefused) {
    g.Clicks(overlay::kCodeRectangle, {g.At(-20, -10), g.At(30, 40)});
    EXPECT_FALSE(g.m_bImagePreviewActive);
    EXPECT_EQ(g.m_pImagePreview, nullptr);
    ASSERT_EQ(g.Doc().GetUndoListCount(), 1);
    EXPECT_EQ(g.Doc().m_nUndoCount, 1);
    const CUndoRedoList& record = g.Doc().GetUndoRecord(0);
    EXPECT_EQ(record.m_nKind, 0);
    ASSERT_NE(record.m_pElement, nullptr);
    EXPECT_EQ(record.m_pElement->m_nCode, overlay::kCodeRectangle);
    EXPECT_FALSE(SameImage(g.m_matImage, source));
    EXPECT_TRUE(messages.Texts().empty());

    const cv::Mat drawn = g.m_matImage.clone();
    g.Clicks(overlay::kCodeRectangle, {g.At(210, 10), g.At(260, 50)});
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"element is not added because it is not in the image area"});
    EXPECT_EQ(g.Doc().GetUndoListCount(), 1);
    EXPECT_TRUE(SameImage(g.m_matImage, drawn));
    EXPECT_FALSE(g.m_bImagePreviewActive);
    EXPECT_EQ(g.m_pImagePreview, nullptr);
}

// A second click where the first was, without a move, ends the gesture
// without a change; so does a cancel in the middle of an arc, after which
// the next arc needs its three clicks again.
TEST_F(EditControllerTest, GesturesEndWithoutChange) {
    g.OnImageButtonDown(overlay::kCodeLine, g.At(10, 10));
    EXPECT_TRUE(g.m_bImagePreviewActive);
    g.OnImageButtonDown(overlay::kCodeLine, g.At(10, 10));
    EXPECT_FALSE(g.m_bImagePreviewActive);
    EXPECT_EQ(g.Doc().GetUndoListCount(), 0);

    g.Clicks(overlay::kCodeArc, {g.At(50, 50), g.At(80, 50)});
    g.OnImageMouseMove(overlay::kCodeArc, g.At(50, 20));
    ASSERT_NE(g.m_pImagePreview, nullptr);
    EXPECT_EQ(g.m_pImagePreview->m_nStage, 2);
    g.CancelImageBand();
    EXPECT_EQ(g.m_pImagePreview, nullptr);
    EXPECT_EQ(g.m_nArcClickState, 1);
    g.Clicks(overlay::kCodeArc, {g.At(50, 50), g.At(80, 50)});
    EXPECT_EQ(g.Doc().GetUndoListCount(), 0);
    EXPECT_TRUE(g.m_bImagePreviewActive);
    g.Clicks(overlay::kCodeArc, {g.At(50, 20)});
    EXPECT_EQ(g.Doc().GetUndoListCount(), 1);
    EXPECT_TRUE(SameImage(g.Doc().m_matSource, source));
}

// A crop partly outside the image keeps the part inside, centred in the
// client area, with one record of its corners; a crop beside the image
// changes nothing. The zoom window goes to the view with ordered corners.
TEST_F(EditControllerTest, CropKeepsThePartInsideAndZoomWindowIsOrdered) {
    g.Clicks(overlay::kCodeCrop, {g.At(150, 60), g.At(250, 130)});
    ASSERT_EQ(g.m_matImage.size(), cv::Size(50, 40));
    EXPECT_TRUE(SameImage(g.m_matImage, source(cv::Rect(150, 60, 50, 40))));
    EXPECT_EQ(g.m_ptImageOrigin, cv::Point((600 - 100) / 2, (400 - 80) / 2));
    ASSERT_EQ(g.Doc().GetUndoListCount(), 1);
    const CUndoRedoList& record = g.Doc().GetUndoRecord(0);
    EXPECT_EQ(record.m_strOperationName, "TransformCropping");

    g.m_ptDrawOrigin = g.m_ptImageOrigin;
    g.Clicks(overlay::kCodeCrop, {g.At(60, 10), g.At(90, 30)});
    EXPECT_EQ(g.m_matImage.size(), cv::Size(50, 40));
    EXPECT_EQ(g.Doc().GetUndoListCount(), 1);

    g.Clicks(overlay::kCodeZoomWindow, {g.At(30, 20), g.At(10, 5)});
    ASSERT_EQ(g.m_zoomWindows.size(), 1u);
    EXPECT_EQ(g.m_zoomWindows[0].first, g.At(10, 5));
    EXPECT_EQ(g.m_zoomWindows[0].second, g.At(30, 20));
}

// A click with a selection tool while a selection exists only takes the
// selection away; the next two clicks make a new one in image coordinates.
TEST_F(EditControllerTest, SelectionToolFirstRemovesTheSelection) {
    g.Clicks(overlay::kCodeRectSelection, {g.At(40, 30), g.At(10, 10)});
    ASSERT_NE(g.m_pSelection, nullptr);
    EXPECT_EQ(g.m_pSelection->m_fX[0], 10.0f);
    EXPECT_EQ(g.m_pSelection->m_fY[0], 30.0f);

    g.Clicks(overlay::kCodeCircleSelection, {g.At(60, 50)});
    EXPECT_EQ(g.m_pSelection, nullptr);
    EXPECT_FALSE(g.m_bImagePreviewActive);
    g.Clicks(overlay::kCodeCircleSelection, {g.At(60, 50), g.At(60, 70)});
    ASSERT_NE(g.m_pSelection, nullptr);
    EXPECT_EQ(g.m_pSelection->m_nCode, overlay::kCodeCircleSelection);
    EXPECT_EQ(g.m_pSelection->m_fRadius, 20.0f);
    EXPECT_EQ(g.Doc().GetUndoListCount(), 0);
}
