/*
 * Runs the three dialogs that pair an edit with a slider and checks that the two stay in step
 * whichever one is moved. They differ in how they treat a number out of bounds: the alpha dialog
 * corrects it silently, the text size dialog also brings a message, and the angle dialog caps the
 * top but lets a negative angle stand. The starting value is set before RunDialog, and the result
 * is read from the same field after OK.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "editing/DialogAlpha.h"
#include "editing/DialogTextAngle.h"
#include "editing/DialogTextSize.h"
#include "support/TestSupport.h"

TEST(AlphaDialog, TypedValuesAreBoundedAndPageClicksMoveByOne) {
    TestApplication();
    CDialogAlpha dialog;
    // Set before the run, so that both the edit and the slider open at 50.
    dialog.m_nAlpha = 50;
    const int answer = RunDialog<CDialogAlpha>(dialog, [](CDialogAlpha& d) {
        EXPECT_EQ(d.windowTitle(), "Alpha value dialog");
        QSlider* slider = SliderOf(d, CDialogAlpha::IDC_SLIDER);
        EXPECT_EQ(EditOf(d, CDialogAlpha::IDC_VALUE)->text(), "50");
        EXPECT_EQ(slider->value(), 50);
        EXPECT_EQ(slider->maximum(), 100);
        // One page click moves by a single unit, so three of them lead from 50 to 47.
        for (int k = 0; k < 3; ++k) PageLower(slider);
        EXPECT_EQ(d.m_nAlpha, 47);
        EXPECT_EQ(slider->value(), 47);
        EXPECT_EQ(EditOf(d, CDialogAlpha::IDC_VALUE)->text(), "47");

        // The correction happens while setText runs: the edit is rewritten to 100 and the slider
        // follows.
        EditOf(d, CDialogAlpha::IDC_VALUE)->setText("150");
        EXPECT_EQ(EditOf(d, CDialogAlpha::IDC_VALUE)->text(), "100");
        EXPECT_EQ(slider->value(), 100);
        // Already at the maximum, so the click must not push the value to 101.
        PageUpper(slider);
        EXPECT_EQ(d.m_nAlpha, 100);
        EditOf(d, CDialogAlpha::IDC_VALUE)->setText("-5");
        EXPECT_EQ(d.m_nAlpha, 0);
        EXPECT_EQ(EditOf(d, CDialogAlpha::IDC_VALUE)->text(), "0");
        DragTo(slider, 64);
        EXPECT_EQ(EditOf(d, CDialogAlpha::IDC_VALUE)->text(), "64");
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(answer, ModalDialog::IDOK);
    EXPECT_EQ(dialog.m_nAlpha, 64);

    CDialogAlpha cancelled;
    cancelled.m_nAlpha = 30;
    EXPECT_EQ(RunDialog<CDialogAlpha>(cancelled,
                                      [](CDialogAlpha& d) {
                                          // Even a valid new value must not turn the answer into
                                          // OK when the dialog is cancelled.
                                          EditOf(d, CDialogAlpha::IDC_VALUE)->setText("80");
                                          PressButton(d, ModalDialog::IDCANCEL);
                                      }),
              ModalDialog::IDCANCEL);
}

TEST(TextSizeDialog, SizesOutsideTheRangeBringTheRangeMessage) {
    TestApplication();
    CDialogTextSize dialog;
    dialog.m_nTextSize = 10;
    const int answer = RunDialog<CDialogTextSize>(dialog, [](CDialogTextSize& d) {
        EXPECT_EQ(d.windowTitle(), "Custom text size");
        EXPECT_EQ(TextOf(d, CDialogTextSize::IDC_LOW), "1 px");
        EXPECT_EQ(TextOf(d, CDialogTextSize::IDC_HIGH), "500 px");
        QLineEdit* edit = EditOf(d, CDialogTextSize::IDC_VALUE);
        QSlider* slider = SliderOf(d, CDialogTextSize::IDC_SLIDER);
        EXPECT_EQ(edit->text(), "10");
        EXPECT_EQ(slider->value(), 10);
        {
            // The block limits the recorder's life, so the next one starts counting from zero.
            ScopedMessageRecorder messages;
            edit->setText("501");
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{CDialogTextSize::kRangeMessage});
            EXPECT_EQ(edit->text(), "500");
            EXPECT_EQ(slider->value(), 500);
        }
        {
            ScopedMessageRecorder messages;
            edit->setText("0");
            PressButton(d, ModalDialog::IDOK);
            // Typing 0 brings the message once and OK brings it again, so the value is still
            // refused at that point and the dialog stays open.
            EXPECT_EQ(messages.Texts(), std::vector<std::string>(2, CDialogTextSize::kRangeMessage));
            EXPECT_EQ(d.result(), QDialog::Rejected);
        }
        // A drag replaces the refused text with a value in range, after which OK can succeed.
        DragTo(slider, 200);
        EXPECT_EQ(edit->text(), "200");
        DragTo(slider, 1);
        EXPECT_EQ(edit->text(), "1");
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(answer, ModalDialog::IDOK);
    EXPECT_EQ(dialog.m_nTextSize, 1);
}

// A text that is no number is reported once, at OK; while typing it leaves
// the value and the slider as they were.
TEST(TextSizeDialog, ATextThatIsNoNumberIsReportedAtOk) {
    TestApplication();
    CDialogTextSize dialog;
    dialog.m_nTextSize = 24;
    RunDialog<CDialogTextSize>(dialog, [](CDialogTextSize& d) {
        QLineEdit* edit = EditOf(d, CDialogTextSize::IDC_VALUE);
        // An empty text, a lone minus sign and a number with a trailing letter; the last one is
        // still in the edit when OK is pressed.
        for (const char* text : {"", "-", "24a"}) edit->setText(text);
        EXPECT_EQ(d.m_nTextSize, 24);
        EXPECT_EQ(SliderOf(d, CDialogTextSize::IDC_SLIDER)->value(), 24);
        // Recording starts after the typing, so the one message counted is the one OK brings.
        ScopedMessageRecorder messages;
        PressButton(d, ModalDialog::IDOK);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Enter an integer."});
        EXPECT_EQ(d.result(), QDialog::Rejected);
        edit->setText("36");
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(dialog.m_nTextSize, 36);
}

TEST(TextAngleDialog, TitleBoundsAndNegativeAngles) {
    TestApplication();
    struct Case {
        uint8_t textAngle;
        const char* title;
        int returned;  // for -30 typed
    };
    // The same typed -30 comes back in two forms: as a text angle it is turned into 330, which is
    // -30 + 360, while for rotating the image it keeps its sign.
    for (const Case& c : {Case{1, "Custom text angle", 330}, Case{0, "Rotate image arbitrarily", -30}}) {
        SCOPED_TRACE(c.title);
        CDialogTextAngle dialog;
        // Chooses the title and the form of the returned angle, so it must be set before the run.
        dialog.m_bTextAngle = c.textAngle;
        dialog.m_nAngle = 45;
        const int answer = RunDialog<CDialogTextAngle>(dialog, [&](CDialogTextAngle& d) {
            EXPECT_EQ(d.windowTitle(), c.title);
            QLineEdit* edit = EditOf(d, CDialogTextAngle::IDC_ANGLE);
            QSlider* slider = SliderOf(d, CDialogTextAngle::IDC_SLIDER);
            EXPECT_EQ(edit->text(), "45");
            EXPECT_EQ(slider->value(), 45);
            edit->setText("400");
            EXPECT_EQ(edit->text(), "360");
            EXPECT_EQ(slider->value(), 360);
            PageUpper(slider);
            EXPECT_EQ(d.m_nAngle, 360);
            // From 0 a page click downwards changes nothing, and the one upwards after it gives 1.
            DragTo(slider, 0);
            PageLower(slider);
            EXPECT_EQ(d.m_nAngle, 0);
            PageUpper(slider);
            EXPECT_EQ(edit->text(), "1");
            edit->setText("-30");
            EXPECT_EQ(edit->text(), "-30");
            // The slider cannot go below 0 and rests there, but its move must not write 0 over the
            // -30 in the edit.
            EXPECT_EQ(slider->value(), 0);
            PressButton(d, ModalDialog::IDOK);
        });
        EXPECT_EQ(answer, ModalDialog::IDOK);
        EXPECT_EQ(dialog.m_nAngle, c.returned);
    }
}
