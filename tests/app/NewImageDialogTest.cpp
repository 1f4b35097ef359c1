/*
 * Checks the dialog for a new image and the size helpers behind it. Each dialog test queues a step
 * that runs while DoModal is active, types into the controls or emits their signals, and presses a
 * button to end the dialog. The results are then read from the dialog's public members after
 * DoModal has returned. Messages and the colour dialog are answered by scoped recorders and
 * scripts, which must exist before the action that calls for them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <string>
#include <vector>

#include "app/NewImageDialog.h"
#include "app/NewImageSizes.h"
#include "platform/qt/ColorButton.h"
#include "platform/qt/ControlIds.h"
#include "support/QtTestSupport.h"
#include "support/TestSupport.h"

namespace {

// Gives null if the control is missing or of another class; the callers use the result unchecked.
QLineEdit* EditOf(ModalDialog& dialog, int id) { return qobject_cast<QLineEdit*>(FindControl(&dialog, id)); }
QComboBox* SizeList(ModalDialog& dialog) {
    return qobject_cast<QComboBox*>(FindControl(&dialog, NewImageDialog::IDC_SIZE_LIST));
}

// Runs a fresh dialog through step; returns DoModal's answer.
int RunDialog(NewImageDialog& dialog, std::function<void(ModalDialog&)> step) {
    // The step has to be queued before DoModal, which returns only when the step has closed the
    // dialog.
    ScopedModalScript script;
    script.Queue(std::move(step));
    return dialog.DoModal();
}

}  // namespace

TEST(NewImageSizes, PresetsAndPixelConversion) {
    EXPECT_EQ(new_image::FindSizePreset(640, 480), 2);
    EXPECT_EQ(new_image::FindSizePreset(800, 600), 6);
    // Both sides must match exactly: one pixel more than 800 x 600 already gives 12, the custom
    // entry.
    EXPECT_EQ(new_image::FindSizePreset(801, 600), 12);
    EXPECT_EQ(new_image::FindSizePreset(3000, 1500), 11);
    EXPECT_EQ(new_image::FindSizePreset(0, 0), 12);
    EXPECT_STREQ(new_image::SizePresets()[12].text, "Custom size");

    // Pixels ignore the resolution and lose their fraction, 640.7 giving 640. Millimetres are
    // divided by 25.4 and multiplied by the dots per inch, so 25.4 mm at 96 give 96; two inches
    // give 2 * 96 = 192.
    EXPECT_EQ(new_image::ToPixels(640.7f, new_image::kPixel, 300.0f), 640);
    EXPECT_EQ(new_image::ToPixels(25.4f, new_image::kMillimetre, 96.0f), 96);
    EXPECT_EQ(new_image::ToPixels(2.0f, new_image::kInch, 96.0f), 192);
    // The fraction is cut towards zero, so -3.5 gives -3 and not -4. A value far outside the range
    // of int gives 0.
    EXPECT_EQ(new_image::ToPixels(-3.5f, new_image::kPixel, 96.0f), -3);
    EXPECT_EQ(new_image::ToPixels(-1.0e30f, new_image::kPixel, 96.0f), 0);
}

TEST(NewImageDialog, OpensOnSixHundredFortyByFourHundredEightyWhite) {
    TestApplication();
    NewImageDialog dialog;
    dialog.m_strNewFileName = "Untittled1";
    const int answer = RunDialog(dialog, [](ModalDialog& d) {
        EXPECT_EQ(d.windowTitle(), "New Image File Dialog");
        EXPECT_EQ(SizeList(d)->count(), 13);
        EXPECT_EQ(SizeList(d)->currentIndex(), 2);
        EXPECT_EQ(SizeList(d)->currentText(), "640 x 480 pixel");
        EXPECT_EQ(EditOf(d, NewImageDialog::IDC_WIDTH)->text(), "640");
        EXPECT_EQ(EditOf(d, NewImageDialog::IDC_HEIGHT)->text(), "480");
        EXPECT_EQ(EditOf(d, NewImageDialog::IDC_FILE_NAME)->text(), "Untittled1");
        EXPECT_FALSE(d.isSizeGripEnabled());
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(answer, ModalDialog::IDOK);
    EXPECT_EQ(dialog.m_fNewWidth, 640.0f);
    EXPECT_EQ(dialog.m_fNewHeight, 480.0f);
    EXPECT_EQ(dialog.m_clrBackground, 0xFFFFFFu);
    EXPECT_EQ(dialog.m_nSizeUnit, 3);
    EXPECT_EQ(dialog.m_strNewFileName, "Untittled1");
    EXPECT_GT(dialog.m_fDpiX, 0.0f);
}

TEST(NewImageDialog, TypedSizesFollowThePresets) {
    TestApplication();
    NewImageDialog dialog;
    RunDialog(dialog, [](ModalDialog& d) {
        // The list follows each change of text. After this line the size is 640 x 600, and only
        // the width of 800 completes preset 6; 801 then leads to the custom entry.
        EditOf(d, NewImageDialog::IDC_HEIGHT)->setText("600");
        EditOf(d, NewImageDialog::IDC_WIDTH)->setText("800");
        EXPECT_EQ(SizeList(d)->currentIndex(), 6);
        EditOf(d, NewImageDialog::IDC_WIDTH)->setText("801");
        EXPECT_EQ(SizeList(d)->currentIndex(), new_image::kCustomSize);
        EditOf(d, NewImageDialog::IDC_FILE_NAME)->setText("Poster");
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(dialog.m_fNewWidth, 801.0f);
    EXPECT_EQ(dialog.m_fNewHeight, 600.0f);
    EXPECT_EQ(dialog.m_strNewFileName, "Poster");
}

TEST(NewImageDialog, SizesAboveTenThousandAreCutWithAMessage) {
    TestApplication();
    NewImageDialog dialog;
    RunDialog(dialog, [](ModalDialog& d) {
        ScopedMessageRecorder messages;
        // The limit acts while typing, not only on OK: the field is cut to 10000 at once, with one
        // message.
        EditOf(d, NewImageDialog::IDC_HEIGHT)->setText("20000");
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Maximum Pixel is 10000 px!"});
        EXPECT_EQ(EditOf(d, NewImageDialog::IDC_HEIGHT)->text(), "10000");
        EditOf(d, NewImageDialog::IDC_WIDTH)->setText("10000");
        // Exactly 10000 is still allowed, so the count of messages stays at 1.
        EXPECT_EQ(messages.Texts().size(), 1u);
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(dialog.m_fNewHeight, 10000.0f);
    EXPECT_EQ(dialog.m_fNewWidth, 10000.0f);
}

TEST(NewImageDialog, PresetFillsTheSizeAndCustomKeepsIt) {
    TestApplication();
    NewImageDialog dialog;
    RunDialog(dialog, [](ModalDialog& d) {
        QComboBox* list = SizeList(d);
        list->setCurrentIndex(11);
        // Changing the index from code does not send activated, which Qt sends only for a user's
        // choice, so the test sends it itself.
        emit list->activated(11);
        EXPECT_EQ(EditOf(d, NewImageDialog::IDC_WIDTH)->text(), "3000");
        EXPECT_EQ(EditOf(d, NewImageDialog::IDC_HEIGHT)->text(), "1500");
        // The custom entry has no size of its own, so the 3000 x 1500 of the preset stays in the
        // fields.
        list->setCurrentIndex(12);
        emit list->activated(12);
        EXPECT_EQ(EditOf(d, NewImageDialog::IDC_WIDTH)->text(), "3000");
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(dialog.m_fNewWidth, 3000.0f);
    EXPECT_EQ(dialog.m_fNewHeight, 1500.0f);
}

TEST(NewImageDialog, OkWithATextThatIsNoNumberKeepsTheDialogOpen) {
    TestApplication();
    NewImageDialog dialog;
    const int answer = RunDialog(dialog, [](ModalDialog& d) {
        EditOf(d, NewImageDialog::IDC_WIDTH)->setText("12a");
        ScopedMessageRecorder messages;
        PressButton(d, ModalDialog::IDOK);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Enter a number."});
        // A dialog's result is Rejected until it is accepted, so this shows that the first OK did
        // not go through. The second, with a valid number, ends the dialog.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EditOf(d, NewImageDialog::IDC_WIDTH)->setText("1024");
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(answer, ModalDialog::IDOK);
    EXPECT_EQ(dialog.m_fNewWidth, 1024.0f);
}

TEST(NewImageDialog, ColourAndCancel) {
    TestApplication();
    NewImageDialog dialog;
    const int answer = RunDialog(dialog, [](ModalDialog& d) {
        auto* button = qobject_cast<ColorButton*>(FindControl(&d, NewImageDialog::IDC_BACKGROUND));
        ASSERT_NE(button, nullptr);
        // Sending the signal takes the place of a pick in the button's palette.
        emit button->ColorChosen(0x0000FF, NewImageDialog::IDC_BACKGROUND);
        EXPECT_EQ(button->GetColor(), 0x0000FFu);
        PressButton(d, ModalDialog::IDCANCEL);
    });
    EXPECT_EQ(answer, ModalDialog::IDCANCEL);
    EXPECT_EQ(dialog.m_clrBackground, 0x0000FFu);  // the caller reads nothing after Cancel

    NewImageDialog custom;
    ScopedDialogScript colours;
    // The answer must be queued before the step asks for a custom colour. The request recorded
    // below shows that the colour dialog opens with the current background, which is white at
    // first.
    colours.QueueColor(0x00FF00);
    RunDialog(custom, [](ModalDialog& d) {
        emit qobject_cast<ColorButton*>(FindControl(&d, NewImageDialog::IDC_BACKGROUND))->CustomColorRequested();
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(custom.m_clrBackground, 0x00FF00u);
    EXPECT_EQ(colours.ColorRequests(), std::vector<uint32_t>{0xFFFFFF});
}
