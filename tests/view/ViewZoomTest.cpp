#include "ViewTestSupport.h"
#include "platform/core/TruncatedInt.h"
#include "resources/Artwork.h"
#include "windowmodel/ResourceTables.h"
#include "windowmodel/StatusTexts.h"
#include "windowmodel/ZoomMath.h"

namespace {

// The content point under a client point, in content pixels at zoom 1.
cv::Point2f ContentPoint(cv::Point client, cv::Point origin, float zoom) {
    return cv::Point2f(client - origin) / zoom;
}

}  // namespace

TEST_F(ViewTest, ZoomCommandsInImageMode) {
    const int W = view->width(), H = view->height();
    Execute(res::ID_VIEW_FIT_ON_SCREEN);
    const float fit = std::min(static_cast<float>(W) / 300.0f, static_cast<float>(H) / 200.0f);
    EXPECT_FLOAT_EQ(view->m_fZoomImage, fit);
    EXPECT_EQ(view->m_ptImageOrigin, cv::Point(W / 2 - view->m_sizeView.width / 2, H / 2 - view->m_sizeView.height / 2));

    Execute(res::ID_ZOOM_200);
    EXPECT_EQ(view->m_fZoomImage, 2.0f);
    EXPECT_EQ(view->m_sizeView, cv::Size(600, 400));
    EXPECT_EQ(PaneText(res::ID_INDICATOR_ZOOM), " 200%");
    Execute(res::ID_VIEW_ZOOM_IN);
    EXPECT_FLOAT_EQ(view->m_fZoomImage, 2.05f);

    Execute(res::ID_VIEW_ACTUAL_PIXEL);
    EXPECT_EQ(view->m_fZoomImage, 1.0f);
    EXPECT_EQ(view->m_ptImageOrigin, cv::Point((W - 300) / 2, (H - 200) / 2));
    for (int i = 0; i < 30; ++i) Execute(res::ID_VIEW_ZOOM_OUT);
    EXPECT_FLOAT_EQ(view->m_fZoomImage, 0.05f);
    EXPECT_EQ(view->m_sizeView, cv::Size(15, 10));
}

// The wheel zooms about the cursor in both modes; each mode keeps its own zoom.
TEST_F(ViewTest, WheelKeepsThePointUnderTheCursorInBothModes) {
    const cv::Point cursor(view->width() / 3, view->height() / 3);
    for (int patternMode : {0, 1}) {
        if (patternMode) EnterPatternMode();
        for (int delta : {120, 120, -120}) {
            const float z0 = patternMode ? view->m_fZoomPattern : view->m_fZoomImage;
            const cv::Point o0 = patternMode ? view->m_ptPatternOrigin : view->m_ptImageOrigin;
            Wheel(cursor, delta);
            const float z1 = patternMode ? view->m_fZoomPattern : view->m_fZoomImage;
            const cv::Point o1 = patternMode ? view->m_ptPatternOrigin : view->m_ptImageOrigin;
            EXPECT_FLOAT_EQ(z1, z0 + (delta > 0 ? 0.025f : -0.025f));
            const cv::Point2f before = ContentPoint(cursor, o0, z0), after = ContentPoint(cursor, o1, z1);
            EXPECT_NEAR(after.x, before.x, 1.0f / z1);
            EXPECT_NEAR(after.y, before.y, 1.0f / z1);
        }
    }
    EXPECT_FLOAT_EQ(view->m_fZoomImage, 1.025f);
    EXPECT_FLOAT_EQ(view->m_fZoomPattern, 1.025f);
    // A touchpad's small turns add up to one notch.
    for (int i = 0; i < 4; ++i) Wheel(cursor, 30);
    EXPECT_FLOAT_EQ(view->m_fZoomPattern, 1.05f);
}

// With the pan tool the wheel leaves the image alone; in pattern mode too.
TEST_F(ViewTest, WheelZoomsOnlyWithTheNormalPointer) {
    Execute(res::ID_VIEW_PAN);
    Wheel({50, 50}, 120);
    EXPECT_EQ(view->m_fZoomImage, 1.0f);
    EnterPatternMode();
    Execute(res::ID_VIEW_PAN);
    Wheel({50, 50}, 120);
    EXPECT_EQ(view->m_fZoomPattern, 1.0f);
}

TEST_F(ViewTest, MiddleButtonPansOnlyWithTheNormalPointer) {
    const cv::Point start = view->m_ptImageOrigin;
    Drag({100, 100}, {130, 90}, Qt::MiddleButton);
    EXPECT_EQ(view->m_ptImageOrigin, start + cv::Point(30, -10));

    Execute(res::ID_VIEW_ZOOMWINDOW);
    Drag({100, 100}, {150, 150}, Qt::MiddleButton);
    EXPECT_EQ(view->m_ptImageOrigin, start + cv::Point(30, -10));

    // The pan tool pans with the left button, in pattern mode as well.
    EnterPatternMode();
    Execute(res::ID_VIEW_PAN);
    const cv::Point sheet = view->m_ptPatternOrigin;
    Drag({100, 100}, {60, 160}, Qt::LeftButton);
    EXPECT_EQ(view->m_ptPatternOrigin, sheet + cv::Point(-40, 60));
    EXPECT_EQ(frame->m_bPanMode, 1);
    // The image mode kept its own tool and origin.
    doc->m_bPatternMode = 0;
    EXPECT_EQ(view->m_nImageTool, CVelmoraView::kToolZoomWindow);
    EXPECT_EQ(view->m_ptImageOrigin, start + cv::Point(30, -10));
}

// Two clicks with the zoom-window tool: the rectangle fills the window and
// its top-left corner moves to the client's top-left corner.
TEST_F(ViewTest, ZoomWindowOnTheSheet) {
    EnterPatternMode();
    Execute(res::ID_VIEW_ZOOMWINDOW);
    const cv::Point o = view->m_ptPatternOrigin;
    const cv::Point a = o + cv::Point(40, 30), b = o + cv::Point(140, 130);
    Click(a);
    EXPECT_TRUE(view->m_bPatternPreviewActive);
    Mouse(QEvent::MouseMove, b, Qt::NoButton, Qt::NoButton);
    Click(b);
    EXPECT_FALSE(view->m_bPatternPreviewActive);
    const float z = std::min(view->width() / 100.0f, view->height() / 100.0f);
    EXPECT_FLOAT_EQ(view->m_fZoomPattern, z);
    EXPECT_EQ(view->m_ptPatternOrigin, cv::Point(static_cast<int>(z * -40.0f), static_cast<int>(z * -30.0f)));
    EXPECT_EQ(view->m_sizeRaster.width, static_cast<int>(1220.0f * view->m_fDpiFactor * z));
}

// Zoom windows on the sheet have no upper limit but the raster's pixel
// range: the window that would pass it is not made, and the raster, its
// origin and the zoom pane stay whole all the way.
TEST_F(ViewTest, RepeatedZoomWindowsOnTheSheetStopAtThePixelRange) {
    EnterPatternMode();
    Execute(res::ID_VIEW_ZOOMWINDOW);
    float last = view->m_fZoomPattern;
    int refused = 0;
    for (int i = 0; i < 10; ++i) {
        const cv::Point corner(std::max(view->m_ptPatternOrigin.x, 0) + 10, std::max(view->m_ptPatternOrigin.y, 0) + 10);
        Click(corner);
        Click(corner + cv::Point(40, 40));
        const float z = view->m_fZoomPattern;
        EXPECT_GE(z, last) << i;
        if (z == last) ++refused;
        last = z;
        EXPECT_EQ(view->m_sizeRaster, zoom::PatternRasterSize(view->m_fSheetWidth, view->m_fSheetHeight,
                                                              view->m_fDpiFactor, z)) << i;
        EXPECT_GT(view->m_sizeRaster.width, 0) << i;
        EXPECT_LT(view->m_sizeRaster.width, kLargestPixelCoordinate) << i;
        EXPECT_TRUE(zoom::IsPixelCoordinate(view->m_ptPatternOrigin.x)) << i;
        EXPECT_EQ(PaneText(res::ID_INDICATOR_ZOOM), status_text::Zoom(z)) << i;
        EXPECT_EQ(PaneText(res::ID_INDICATOR_ZOOM).find('-'), std::string::npos) << i;
    }
    EXPECT_GT(last, 1.0e5f);
    EXPECT_GT(refused, 0);
    // Zoom In at the limit is refused as well; Fit on Screen comes back.
    for (int i = 0; i < 3; ++i) Execute(res::ID_VIEW_ZOOM_IN);
    EXPECT_TRUE(zoom::FitsAtZoom(view->m_fSheetWidth * view->m_fDpiFactor, view->m_fSheetHeight * view->m_fDpiFactor,
                                 view->m_fZoomPattern));
    Execute(res::ID_VIEW_FIT_ON_SCREEN);
    EXPECT_LT(view->m_fZoomPattern, 10.0f);
}

// In image mode a window that would zoom past 50 times is dropped; Esc ends a
// band and returns to the normal pointer.
TEST_F(ViewTest, ImageZoomWindowLimitAndEscape) {
    Execute(res::ID_VIEW_ZOOMWINDOW);
    const cv::Point o = view->m_ptImageOrigin;
    Click(o + cv::Point(10, 10));
    Click(o + cv::Point(12, 12));
    EXPECT_EQ(view->m_fZoomImage, 1.0f);
    EXPECT_EQ(view->m_ptImageOrigin, o);

    Click(o + cv::Point(10, 10));
    ASSERT_TRUE(view->m_bImagePreviewActive);
    PressKey(view, Qt::Key_Escape);
    EXPECT_FALSE(view->m_bImagePreviewActive);
    EXPECT_EQ(view->m_nImageTool, CVelmoraView::kToolNormal);
    EXPECT_EQ(view->m_bImageTool[CVelmoraView::kToolNormal], 1);
    EXPECT_EQ(view->m_bImageTool[CVelmoraView::kToolZoomWindow], 0);
    frame->OnIdle();
    EXPECT_TRUE(frame->GetCommands().Action(res::ID_VIEW_NORMAL)->isChecked());
    EXPECT_FALSE(frame->GetCommands().Action(res::ID_VIEW_ZOOMWINDOW)->isChecked());
}

// Over the view the mouse shows the current mode's tool: the pan hand, the
// zoom-window cross (the drawing tools share it) or the arrow; Esc brings
// the arrow back.
TEST_F(ViewTest, TheCursorShowsTheToolOfTheMode) {
    const auto shown = [this](cv::Point p) {
        Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        const QCursor cursor = view->cursor();
        if (cursor.shape() != Qt::BitmapCursor) return cursor.shape() == Qt::ArrowCursor ? "arrow" : "other";
        if (cursor.pixmap().toImage() == artwork::PanCursor().pixmap().toImage()) return "pan";
        if (cursor.pixmap().toImage() == artwork::ZoomWindowCursor().pixmap().toImage()) return "zoom window";
        return "other";
    };
    const std::pair<int, std::string> tools[] = {
        {res::ID_VIEW_PAN, "pan"}, {res::ID_VIEW_ZOOMWINDOW, "zoom window"}, {res::ID_VIEW_NORMAL, "arrow"}};
    for (int patternMode : {0, 1}) {
        if (patternMode) EnterPatternMode();
        for (const auto& [command, cursor] : tools) {
            Execute(command);
            EXPECT_EQ(shown({40, 40}), cursor) << command << " in mode " << patternMode;
        }
    }
    frame->m_wndNavigatorTabs->setCurrentIndex(0);
    int drawingTool = overlay::kCodeRectangleSolid;
    view->SendPanelMessage(WM_SET_DRAWING_TOOL, 0, reinterpret_cast<LPARAM>(&drawingTool));
    EXPECT_EQ(shown({50, 50}), "zoom window");
    PressKey(view, Qt::Key_Escape);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

// Fitted, the whole sheet shows with its outline and some background around
// it, whichever side decides the zoom; and the fit fills the view that way.
TEST_F(ViewTest, FitOnScreenShowsTheWholeSheetWithItsOutline) {
    EnterPatternMode();
    const struct {
        float width, height;  // of the sheet, mm
        QSize window;         // of the main window
    } cases[] = {
        {1250.0f, 2500.0f, {1200, 900}}, {2500.0f, 1250.0f, {1200, 900}}, {1000.0f, 1000.0f, {1000, 1000}},
        {300.7f, 211.3f, {1100, 700}},   {1219.2f, 2438.4f, {1600, 1000}}, {2438.4f, 1219.2f, {900, 1200}},
    };
    for (const auto& c : cases) {
        frame->resize(c.window);
        QCoreApplication::processEvents();
        view->m_fSheetWidth = c.width;
        view->m_fSheetHeight = c.height;
        Execute(res::ID_VIEW_FIT_ON_SCREEN);
        const int W = view->width(), H = view->height();
        const cv::Point o = view->m_ptPatternOrigin;
        const cv::Size s = view->m_sizeView;
        // The outline runs along the pixels just past the right and bottom sides.
        EXPECT_GT(o.x, 0) << c.width;
        EXPECT_GT(o.y, 0) << c.width;
        EXPECT_LT(o.x + s.width, W - 1) << c.width;
        EXPECT_LT(o.y + s.height, H - 1) << c.width;
        EXPECT_GT(std::max(static_cast<float>(s.width) / W, static_cast<float>(s.height) / H), 0.95f) << c.width;
        const QImage shot = view->grab().toImage();
        for (const cv::Point corner : {o, o + cv::Point(s.width, 0), o + cv::Point(0, s.height),
                                       o + cv::Point(s.width, s.height)}) {
            ASSERT_TRUE(shot.rect().contains(corner.x, corner.y)) << c.width << " " << corner;
            EXPECT_LT(qGray(shot.pixel(corner.x, corner.y)), 64) << c.width << " " << corner;
        }
    }
}
