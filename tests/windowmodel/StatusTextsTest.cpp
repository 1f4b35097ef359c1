/*
 * Checks the texts shown in the status panes, the menu item chosen for each text setting, and the
 * defaults and state changes of MainFrameData. The formatting and lookup functions are called
 * directly with fixed inputs. MainFrameData is then driven through its setters, with its public
 * members read back to see what each call left behind.
 */
#include <gtest/gtest.h>

#include "windowmodel/MainFrameData.h"
#include "windowmodel/StatusTexts.h"
#include "windowmodel/ResourceTables.h"

TEST(StatusTexts, PaneTexts) {
    EXPECT_EQ(status_text::FileType("PGM"), " File Type is PGM");
    // A third argument of 1 selects the pixel wording; 0 and 2 below both give the sheet wording,
    // where the fourth argument picks the unit.
    EXPECT_EQ(status_text::ImageSize(640, 480, 1, 1), " Image Size (pixel) is 640 wide and 480 high");
    EXPECT_EQ(status_text::ImageSize(1219, 609, 0, 1), "Sheet Info (mm): 1219 W and 609 H");
    // Any unit but 1 is inches, whatever the numbers are.
    EXPECT_EQ(status_text::ImageSize(1219, 609, 0, 0), "Sheet Info (inch): 1219 W and 609 H");
    EXPECT_EQ(status_text::ImageSize(48, 24, 2, 7), "Sheet Info (inch): 48 W and 24 H");
    EXPECT_EQ(status_text::CursorPos(-3, 17), " Cursor(X,Y) is -3 , 17 ");
}

TEST(StatusTexts, ZoomIsTruncatedToWholePercent) {
    // The fraction is dropped, not rounded: 0.999 gives 99.9 and shows 99%, and 0.125 gives 12.5
    // and shows 12%.
    const struct {
        float zoom;
        const char* text;
    } cases[] = {{1.0f, " 100%"}, {0.999f, " 99%"}, {0.5f, " 50%"},   {0.125f, " 12%"},
                 {15.0f, " 1500%"}, {0.05f, " 5%"},  {0.0f, " 0%"}};
    for (const auto& c : cases) EXPECT_EQ(status_text::Zoom(c.zoom), c.text) << c.zoom;
}

TEST(TextFaces, SettingsPickTheirItemOrTheFallback) {
    // Each row carries the function to call, so one loop covers four lookups. A value without an
    // item of its own gets a fallback: strikeout for font styles, the custom item for widths and
    // angles, and right for alignment. Strikeout and right are thus also the answers for values
    // such as -1 and 3.
    const struct {
        int (*face)(int);
        int value, id;
    } cases[] = {
        {text_faces::FontStyle, 0, res::ID_FONTSTYLE_REGULAR}, {text_faces::FontStyle, 4, res::ID_FONTSTYLE_UNDERLINE},
        {text_faces::FontStyle, 5, res::ID_FONTSTYLE_STRIKEOUT},
        {text_faces::FontStyle, -1, res::ID_FONTSTYLE_STRIKEOUT},
        {text_faces::FontStyle, 7, res::ID_FONTSTYLE_STRIKEOUT}, {text_faces::LineWidth, 6, res::ID_TEXTSIZE_6},
        {text_faces::LineWidth, 11, res::ID_TEXTSIZE_11}, {text_faces::LineWidth, 24, res::ID_TEXTSIZE_24},
        {text_faces::LineWidth, 9, res::ID_TEXTSIZE_CUSTOM}, {text_faces::LineWidth, 21, res::ID_TEXTSIZE_CUSTOM},
        {text_faces::TextAngle, 0, res::ID_TEXTANGLE_0}, {text_faces::TextAngle, 180, res::ID_TEXTANGLE_180},
        {text_faces::TextAngle, 360, res::ID_TEXTANGLE_360}, {text_faces::TextAngle, 30, res::ID_TEXTANGLE_CUSTOM},
        {text_faces::TextAlign, 1, res::ID_ALIGN_LEFT}, {text_faces::TextAlign, 2, res::ID_ALIGN_CENTER},
        {text_faces::TextAlign, 0, res::ID_ALIGN_RIGHT}, {text_faces::TextAlign, 3, res::ID_ALIGN_RIGHT},
    };
    for (const auto& c : cases) EXPECT_EQ(c.face(c.value), c.id) << c.value;
}

TEST(MainFrameData, DefaultsAndViewModes) {
    MainFrameData data;
    EXPECT_EQ(data.m_nNewDocCounter, 1);
    EXPECT_EQ(data.m_clrNewImage, 0xFFFFFFu);
    EXPECT_EQ(data.m_nSystemUnit, 0);
    EXPECT_EQ(data.m_nTheme, 5);
    EXPECT_EQ(data.m_nSelectedToolRow, -1);
    EXPECT_EQ(data.m_nSelectedMaterial, -1);
    EXPECT_EQ(data.m_strQuickLinkLabel[4], "The Quick Link has not been assigned");
    EXPECT_EQ(data.m_bQuickLinkProgramOnly[0], 1);

    const struct {
        void (MainFrameData::*set)();
        int pan, normal, zoomWindow;
    } modes[] = {{&MainFrameData::SetPanViewMode, 1, 0, 0},
                 {&MainFrameData::SetZoomWindowViewMode, 0, 0, 1},
                 {&MainFrameData::SetNormalViewMode, 0, 1, 0}};
    // All modes run on the same object, so each setter must also clear the flag its predecessor
    // set. Going from pan to zoom window, for instance, has to turn m_bPanMode back to 0.
    for (const auto& m : modes) {
        (data.*m.set)();
        EXPECT_EQ(data.m_bPanMode, m.pan);
        EXPECT_EQ(data.m_bNormalMode, m.normal);
        EXPECT_EQ(data.m_bZoomWindowMode, m.zoomWindow);
    }
}

TEST(MainFrameData, StatusTextsAreSetAndReset) {
    MainFrameData data;
    // All four texts are filled first, so that finding them empty later shows the work of the
    // reset and not just their initial state.
    data.SetFileTypeText("BMP");
    data.SetImageSizeText(3, 2, 1, 0);
    data.SetCursorPosText(1, 2);
    data.SetZoomText(2.0f);
    EXPECT_EQ(data.m_strFileTypeText, " File Type is BMP");
    EXPECT_EQ(data.m_strZoomText, " 200%");
    data.ResetStatusTexts();
    EXPECT_TRUE(data.m_strFileTypeText.empty());
    EXPECT_TRUE(data.m_strImageSizeText.empty());
    EXPECT_TRUE(data.m_strCursorText.empty());
    EXPECT_TRUE(data.m_strZoomText.empty());
}
