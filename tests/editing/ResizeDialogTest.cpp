/*
 * Drives the resize dialog through its own controls: RunDialog hands the running dialog to a
 * lambda that types, clicks and spins, and the result fields are read once it has returned. The
 * image size is set before the run, because the starting texts derive from it. Shown and Texts
 * bring the four edits and the expected row into one type, so a single comparison shows how a
 * change to one edit moves the others. The steps within a lambda build on each other, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QToolButton>

#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "editing/DialogResize.h"
#include "support/TestSupport.h"

namespace {

// The four edits: width %, height %, width px, height px.
std::vector<QString> Shown(const QWidget& d) {
    return {EditOf(d, CDialogResize::IDC_WIDTH_PERCENT)->text(), EditOf(d, CDialogResize::IDC_HEIGHT_PERCENT)->text(),
            EditOf(d, CDialogResize::IDC_WIDTH_PIXELS)->text(), EditOf(d, CDialogResize::IDC_HEIGHT_PIXELS)->text()};
}

// Converts to QString so that a row compares directly with Shown; it must keep the same order,
// percentages before pixels and width before height.
std::vector<QString> Texts(std::initializer_list<const char*> texts) {
    std::vector<QString> result;
    for (const char* text : texts) result.push_back(QString::fromLatin1(text));
    return result;
}

}  // namespace

TEST(ResizeDialog, PercentModeKeepsTheSidesProportional) {
    TestApplication();
    CDialogResize dialog;
    // With 400 x 300 one percent is exactly 4 x 3 pixels, so rounding plays no part in the
    // expected numbers.
    dialog.m_nImageWidth = 400;
    dialog.m_nImageHeight = 300;
    const int answer = RunDialog<CDialogResize>(dialog, [](CDialogResize& d) {
        EXPECT_EQ(d.windowTitle(), "Resize / Scalling");
        EXPECT_EQ(Shown(d), Texts({"100", "100", "400", "300"}));
        EXPECT_TRUE(ControlOf<QRadioButton>(d, CDialogResize::IDC_BY_PERCENT)->isChecked());
        EXPECT_FALSE(EditOf(d, CDialogResize::IDC_WIDTH_PIXELS)->isEnabled());
        auto* toggle = ControlOf<QToolButton>(d, CDialogResize::IDC_PROPORTIONAL);
        EXPECT_TRUE(toggle->isChecked());
        EXPECT_EQ(toggle->toolTip(), "Proportional Scaling");

        EditOf(d, CDialogResize::IDC_WIDTH_PERCENT)->setText("50");
        EXPECT_EQ(Shown(d), Texts({"50", "50", "200", "150"}));
        // Below the minimum of 1 %: the edit itself is rewritten to 1 and the height follows.
        EditOf(d, CDialogResize::IDC_WIDTH_PERCENT)->setText("0.5");
        EXPECT_EQ(Shown(d), Texts({"1", "1", "4", "3"}));
        SpinArrow(d, CDialogResize::IDC_WIDTH_PERCENT_SPIN, false);
        EXPECT_EQ(Shown(d), Texts({"1", "1", "4", "3"}));
        // While the sides are tied, the height's arrow moves the width too: 2 % of 400 x 300 is 8
        // x 6.
        SpinArrow(d, CDialogResize::IDC_HEIGHT_PERCENT_SPIN, true);
        EXPECT_EQ(Shown(d), Texts({"2", "2", "8", "6"}));

        ClickRadio(d, CDialogResize::IDC_PROPORTIONAL);
        EXPECT_EQ(toggle->toolTip(), "Distorted Scaling");
        EXPECT_FALSE(toggle->isChecked());
        EditOf(d, CDialogResize::IDC_WIDTH_PERCENT)->setText("50");
        // The height stays at the 2 % the arrow left, so 6 pixels, while the width alone goes to
        // 200.
        EXPECT_EQ(Shown(d), Texts({"50", "2", "200", "6"}));
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(answer, ModalDialog::IDOK);
    EXPECT_EQ(dialog.m_bByPercent, 1);
    EXPECT_EQ(dialog.m_fWidthPercent, 50.0f);
    EXPECT_EQ(dialog.m_dHeightPercent, 2.0);
}

TEST(ResizeDialog, PixelModeGivesThePercentages) {
    TestApplication();
    CDialogResize dialog;
    dialog.m_nImageWidth = 400;
    dialog.m_nImageHeight = 300;
    const int answer = RunDialog<CDialogResize>(dialog, [](CDialogResize& d) {
        ClickRadio(d, CDialogResize::IDC_BY_PIXELS);
        EXPECT_TRUE(EditOf(d, CDialogResize::IDC_WIDTH_PIXELS)->isEnabled());
        EXPECT_FALSE(EditOf(d, CDialogResize::IDC_WIDTH_PERCENT)->isEnabled());
        QLineEdit* width = EditOf(d, CDialogResize::IDC_WIDTH_PIXELS);
        width->setText("1000");
        EXPECT_EQ(Shown(d), Texts({"250", "250", "1000", "750"}));
        for (const char* typed : {"0", "-4"}) {
            width->setText(typed);
            EXPECT_EQ(width->text(), "1") << typed;
        }
        // Brings the height back to 750 through the proportion, 300 * 1000 / 400, after the width
        // of 1 had pulled it down.
        width->setText("1000");
        // A text that is no number changes nothing until OK reports it.
        EditOf(d, CDialogResize::IDC_HEIGHT_PIXELS)->setText("75o");
        EXPECT_EQ(d.m_nNewHeight, 750);
        ScopedMessageRecorder messages;
        PressButton(d, ModalDialog::IDOK);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Enter an integer."});
        // The refused OK leaves the dialog open, which the next steps rely on.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        // The arrow steps from the last good height, 750, not from the unreadable text. 751 / 300
        // gives a width of 1001.33, cut to 1001, and the percentages then come from the whole
        // pixels: 1001 / 400 is 250.25 %, while the height's digits show single precision.
        SpinArrow(d, CDialogResize::IDC_HEIGHT_PIXELS_SPIN, true);
        EXPECT_EQ(Shown(d), Texts({"250.25", "250.33332824707", "1001", "751"}));
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(answer, ModalDialog::IDOK);
    EXPECT_EQ(dialog.m_bByPercent, 0);
    EXPECT_EQ(dialog.m_nNewWidth, 1001);
    EXPECT_EQ(dialog.m_nNewHeight, 751);

    CDialogResize cancelled;
    cancelled.m_nImageWidth = 10;
    cancelled.m_nImageHeight = 10;
    EXPECT_EQ(RunDialog<CDialogResize>(cancelled,
                                       [](CDialogResize& d) {
                                           EditOf(d, CDialogResize::IDC_WIDTH_PERCENT)->setText("300");
                                           PressButton(d, ModalDialog::IDCANCEL);
                                       }),
              ModalDialog::IDCANCEL);
}

// A percentage keeps the value it was typed with while its edit is not
// touched again, though the other edits' changes read every edit and a spin
// shows it with its digits cut.
TEST(ResizeDialog, APercentageNotTouchedKeepsItsTypedValue) {
    TestApplication();
    using D = CDialogResize;
    const struct {
        int typed;
        const char* text;
        int spin;  // then the spin of the other percentage
        int other;
        const char* otherText;
        float width;
        double height;
    } cases[] = {
        {D::IDC_WIDTH_PERCENT, "33.3333333", D::IDC_HEIGHT_PERCENT_SPIN, D::IDC_HEIGHT_PERCENT, "50", 33.3333333f,
         50.0},
        {D::IDC_HEIGHT_PERCENT, "33.33333333333333", D::IDC_WIDTH_PERCENT_SPIN, D::IDC_WIDTH_PERCENT, "50", 50.0f,
         33.33333333333333},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CDialogResize dialog;
        dialog.m_nImageWidth = 400;
        dialog.m_nImageHeight = 300;
        RunDialog<CDialogResize>(dialog, [&c](CDialogResize& d) {
            // Has to come first: with the sides tied, the changes to the other percentage would
            // overwrite the typed one.
            ClickRadio(d, D::IDC_PROPORTIONAL);  // distorted
            EditOf(d, c.typed)->setText(c.text);
            SpinArrow(d, c.spin, true);
            EditOf(d, c.other)->setText(c.otherText);
            PressButton(d, ModalDialog::IDOK);
        });
        // Compared exactly, since a value read back from the shortened text would differ in its
        // last digits.
        EXPECT_EQ(dialog.m_fWidthPercent, c.width);
        EXPECT_EQ(dialog.m_dHeightPercent, c.height);
    }
}
