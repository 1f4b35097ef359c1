/*
 * Clicks the buttons of the four imaging pages in a running application window and records which
 * messages reach the active document window. RecordingChild stands in for a document: it names
 * itself as the panel target, so what a page sends ends up in its list. The fixture starts the
 * application and enables the pages, and a test then opens a child and compares the recorded
 * messages with the expected ones. The drawing values are checked the same way, as one structure
 * sent on each change.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>

#include <memory>
#include <vector>

#include "app/MainFrame.h"
#include "app/MyOverideTabContainer.h"
#include "app/VelmoraApp.h"
#include "editing/ImagingPages.h"
#include "platform/qt/ColorButton.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/MdiArea.h"
#include "platform/qt/MdiChildFrame.h"
#include "support/ApplicationTestSupport.h"
#include "support/QtTestSupport.h"
#include "support/TestSupport.h"
#include "windowmodel/ResourceTables.h"

namespace {

struct Received {
    unsigned message;
    // Stays -1 for WM_SET_DRAWING_COLORS, which carries a structure instead of a code.
    int code;              // the tool or operation code
    DrawingColors colors;  // WM_SET_DRAWING_COLORS
};

// A document window whose view only records what it receives.
class RecordingChild : public MdiChildFrame, public PanelMessageTarget {
public:
    CommandTarget* GetActiveViewTarget() override { return nullptr; }
    CommandTarget* GetDocumentTarget() override { return nullptr; }
    // Returning itself here is what routes the pages' messages into SendPanelMessage; the other
    // two targets are null because they play no part in recording.
    PanelMessageTarget* GetPanelTarget() override { return this; }
    LRESULT SendPanelMessage(unsigned message, WPARAM wParam, LPARAM lParam) override {
        EXPECT_EQ(wParam, 0u);
        Received r{message, -1, {}};
        // The message decides what lParam points to, so it must be tested before the cast. The
        // value is copied during the call, since the sender's variable need not exist afterwards.
        if (message == WM_SET_DRAWING_COLORS)
            r.colors = *reinterpret_cast<const DrawingColors*>(lParam);
        else
            r.code = *reinterpret_cast<const int*>(lParam);
        received.push_back(r);
        return 0;
    }
    std::vector<Received> received;
};

// Each button of the four pages with the code it sends.
struct Row {
    // Also the index into the array in Button, so the two orders must match.
    int page;  // 0 drawing, 1 image adjustment, 2 pixel manipulation, 3 pixel dislocation
    int id;
    int code;
};
using namespace res;
// A code is unique only together with its message: 4 is the line tool on page 0 and the
// counterclockwise quarter turn on page 3. Code 20 is listed for two buttons on different pages.
const Row kRows[] = {
    {0, IDC_DRAWING_LINE, 4}, {0, IDC_DRAWING_ARC, 5}, {0, IDC_DRAWING_CIRCLE, 11}, {0, IDC_DRAWING_CIRCLE_SOLID, 12},
    {0, IDC_DRAWING_RECTANGLE, 9}, {0, IDC_DRAWING_RECTANGLE_SOLID, 10}, {0, IDC_DRAWING_ROTATABLE_RECTANGLE, 6},
    {0, IDC_DRAWING_ROTATABLE_RECTANGLE_SOLID, 7}, {0, IDC_DRAWING_TRIANGLE, 15}, {0, IDC_DRAWING_TRIANGLE_SOLID, 16},
    {0, IDC_DRAWING_HEXAGON, 13}, {0, IDC_DRAWING_HEXAGON_SOLID, 14}, {0, IDC_DRAWING_STAR, 19},
    {0, IDC_DRAWING_STAR_SOLID, 20}, {0, IDC_DRAWING_CIRCLE_SELECTION, 18}, {0, IDC_DRAWING_RECTANGLE_SELECTION, 17},
    {0, IDC_DRAWING_TEXT, 8}, {0, IDC_DRAWING_CROP, 3}, {1, IDC_IMAGE_SATURATION, 27}, {1, IDC_IMAGE_BRIGHTNESS, 26},
    {1, IDC_IMAGE_GRAYSCALE, 25}, {1, IDC_IMAGE_CONTRAST, 33}, {1, IDC_IMAGE_INVERT, 23},
    {1, IDC_IMAGE_BLACK_WHITE, 24}, {1, IDC_IMAGE_COLOR_STRETCH, 31}, {1, IDC_IMAGE_EQUALIZATION, 32},
    {1, IDC_IMAGE_SOLARIZE, 22}, {1, IDC_IMAGE_DIFFUSION, 35}, {1, IDC_IMAGE_NOISE, 34}, {1, IDC_IMAGE_SHARPEN, 20},
    {2, IDC_PIXEL_BLUR, 21}, {2, IDC_PIXEL_SHARP, 20}, {2, IDC_PIXEL_DITHERING, 17}, {2, IDC_PIXEL_PIXELLATE, 16},
    {2, IDC_PIXEL_STRIPPING, 18}, {2, IDC_PIXEL_EMBOSS, 19}, {2, IDC_PIXEL_EDGE_HOMOGEN, 12},
    {2, IDC_PIXEL_EDGE_MATRIX, 13}, {3, IDC_DISLOCATION_SPHERE, 9}, {3, IDC_DISLOCATION_SWIRL, 11},
    {3, IDC_DISLOCATION_MOIRE, 29}, {3, IDC_DISLOCATION_WAVE, 8}, {3, IDC_DISLOCATION_BACKWARP, 10},
    {3, IDC_DISLOCATION_SHEAR, 30}, {3, IDC_DISLOCATION_TRIM, 7}, {3, IDC_DISLOCATION_SKEW, 6},
    {3, IDC_DISLOCATION_ROTATE_90_CW, 5}, {3, IDC_DISLOCATION_ROTATE_90_CCW, 4}, {3, IDC_DISLOCATION_ROTATE_180, 3},
    {3, IDC_DISLOCATION_ROTATE_ARBITRARY, 2}, {3, IDC_DISLOCATION_FLIP_HORIZONTAL, 1},
    {3, IDC_DISLOCATION_FLIP_VERTICAL, 0},
};

class ImagingPages : public ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        // A failed assertion in the base SetUp returns only from that function, so this check
        // keeps the lines below from using a frame that may not exist.
        if (HasFatalFailure()) return;
        // As a document's view does when it gets the focus.
        frame->m_wndNavigatorTabs->EnableGroup(0, true);
        // Qt ignores click() on a disabled button, so without enabling the pages no message would
        // arrive.
        frame->EnableNavigatorPages(true);
    }
    // The test children are destroyed with the application, without closing them first.
    void TearDown() override { m_app.reset(); }

    RecordingChild* OpenChild() {
        auto* child = new RecordingChild;
        frame->GetMdiArea()->addSubWindow(child);
        child->show();
        // The pages send to the active window, so the new child is made active explicitly rather
        // than relying on show().
        frame->GetMdiArea()->setActiveSubWindow(child);
        return child;
    }
    QAbstractButton* Button(const Row& row) {
        QWidget* pages[] = {frame->m_wndTabDrawing, frame->m_wndTabImage, frame->m_wndTabPixel,
                            frame->m_wndTabDislocation};
        // The search is limited to the row's own page. The result is null if the id is absent or
        // is not a button, which the test asserts before clicking.
        return qobject_cast<QAbstractButton*>(FindControl(pages[row.page], row.id));
    }
};

}  // namespace

// Every button sends exactly its code, the drawing page's with
// WM_SET_DRAWING_TOOL and the others' with WM_APPLY_IMAGE_OPERATION; with no
// document window nothing is sent anywhere.
TEST_F(ImagingPages, EachButtonSendsItsCodeToTheActiveView) {
    // This pass must run before a child is opened: it shows that the buttons exist, are enabled
    // and can be clicked with no receiver.
    for (const Row& row : kRows) {
        QAbstractButton* button = Button(row);
        ASSERT_NE(button, nullptr) << row.page << " " << row.id;
        ASSERT_TRUE(button->isEnabled()) << row.page << " " << row.id;
        button->click();
    }

    RecordingChild* child = OpenChild();
    for (const Row& row : kRows) {
        // Clearing before each click makes the size of 1 mean exactly one message per click, and
        // the assertion on it guards the reads of element 0.
        child->received.clear();
        Button(row)->click();
        ASSERT_EQ(child->received.size(), 1u) << row.page << " " << row.id;
        EXPECT_EQ(child->received[0].message, row.page == 0 ? WM_SET_DRAWING_TOOL : WM_APPLY_IMAGE_OPERATION)
            << row.page << " " << row.id;
        EXPECT_EQ(child->received[0].code, row.code) << row.page << " " << row.id;
    }
}

// The pen size and a colour go out with all four drawing values: the
// background as 0xFAFAFA until one is picked, though its button shows white.
TEST_F(ImagingPages, DrawingValuesAreSentTogether) {
    RecordingChild* child = OpenChild();
    CTabDrawingDlg& page = *frame->m_wndTabDrawing;
    EXPECT_EQ(page.m_pPixelSize->count(), 26);
    EXPECT_EQ(page.m_pPixelSize->currentText(), "5");
    EXPECT_EQ(page.m_pBackground->GetColor(), 0xFFFFFFu);

    // The signals are emitted directly, as if the user had chosen an entry. Index 25 is the last
    // of the 26 sizes and stands for 100 pixels.
    emit page.m_pPixelSize->activated(25);
    emit page.m_pForeground->ColorChosen(0x0000FF, 0);
    // The id 999 leaves both colours as they were, yet the current values are still sent, which
    // makes the third message.
    page.OnColorChangedFinally(0x123456, 999);
    ASSERT_EQ(child->received.size(), 3u);
    for (const Received& r : child->received) {
        EXPECT_EQ(r.message, WM_SET_DRAWING_COLORS);
        // The size chosen first must still be present in the two later messages, because each one
        // carries the full set of values.
        EXPECT_EQ(r.colors.pixelSize, 100);
        EXPECT_EQ(r.colors.alpha, 100);
        EXPECT_EQ(r.colors.background, 0xFAFAFAu);
    }
    // The foreground is 0 until a colour is chosen, then 0x0000FF, and 0x123456 never appears.
    EXPECT_EQ(child->received[0].colors.foreground, 0u);
    EXPECT_EQ(child->received[1].colors.foreground, 0x0000FFu);
    EXPECT_EQ(child->received[2].colors.foreground, 0x0000FFu);
    // The number is read from the front of the text, and a text without digits gives 0.
    EXPECT_EQ(PenSizeOf("12px"), 12);
    EXPECT_EQ(PenSizeOf("px"), 0);
}
