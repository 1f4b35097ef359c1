/*
 * Drives the filter parameter dialogs through their controls and checks what they leave in their
 * public members. A test sets the inputs a dialog needs, such as its mode or image size, and then
 * passes RunDialog a callback that works the edits, sliders and radio buttons and ends by pressing
 * OK or Cancel. Inside the callback the checks compare the controls with each other; after it they
 * read the results from the dialog object, which outlives the run. Qt needs an application object
 * before a widget is built, so each test calls TestApplication first.
 */
#include <gtest/gtest.h>

#include <QRadioButton>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "editing/DialogDiffusion.h"
#include "editing/DialogFilter1.h"
#include "editing/DialogFilter1B.h"
#include "editing/DialogFilter1C.h"
#include "editing/DialogFilter1E.h"
#include "editing/DialogFilter2.h"
#include "editing/DialogFilter3.h"
#include "editing/DialogFilter4.h"
#include "editing/DialogFilterEdMatrix.h"
#include "editing/DialogFilterGrayscale.h"
#include "editing/DialogNoise.h"
#include "editing/DialogResize.h"
#include "support/TestSupport.h"

namespace {

// Reads a radio button by its control id; the pointer from ControlOf is used unchecked, so the id
// must belong to a radio button of this dialog.
bool Checked(const QWidget& dialog, int id) { return ControlOf<QRadioButton>(dialog, id)->isChecked(); }

}  // namespace

TEST(Filter1Dialog, ModesShowTheirRowAndMapTheSlider) {
    TestApplication();
    struct Case {
        int mode;
        const char* title;
        const char* caption;
        int lower, upper, start;
        // The parameter expected when OK is pressed without moving the slider. It need not equal
        // the start position: Blur starts at 0 but yields 1.0.
        float untouched;
        float atUpper;
    };
    const Case cases[] = {
        {9, "Sphere", "Sphere factor", 0, 100, 50, 1.2f, 1.9f},
        {11, "Swirl", "Swirl factor", 0, 100, 8, 0.0246f, 0.25f},
        {21, "Blur", "Blur factor", 0, 10, 0, 1.0f, 10.0f},
        {33, "Contrast", "Contrast Factor", -100, 100, 0, 0.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CDialogFilter1 untouched;
        // The mode goes in before the dialog runs, because the title, caption and slider range
        // checked in the callback all depend on it.
        untouched.m_nMode = c.mode;
        EXPECT_EQ(RunDialog<CDialogFilter1>(untouched,
                                            [&](CDialogFilter1& d) {
                                                EXPECT_EQ(d.windowTitle(), c.title);
                                                EXPECT_EQ(TextOf(d, CDialogFilter1::IDC_CAPTION), c.caption);
                                                QSlider* slider = SliderOf(d, CDialogFilter1::IDC_SLIDER);
                                                EXPECT_EQ(slider->minimum(), c.lower);
                                                EXPECT_EQ(slider->maximum(), c.upper);
                                                EXPECT_EQ(slider->value(), c.start);
                                                EXPECT_EQ(EditOf(d, CDialogFilter1::IDC_VALUE)->text(),
                                                          QString::number(c.start));
                                                PressButton(d, ModalDialog::IDOK);
                                            }),
                  ModalDialog::IDOK);
        EXPECT_FLOAT_EQ(untouched.m_fValue, c.untouched);

        // Page steps stop at the upper bound; typed values beyond it are cut.
        CDialogFilter1 paged;
        paged.m_nMode = c.mode;
        RunDialog<CDialogFilter1>(paged, [&](CDialogFilter1& d) {
            QSlider* slider = SliderOf(d, CDialogFilter1::IDC_SLIDER);
            // Starting one below the upper bound, the first page step reaches it and the second
            // has no room left. For Blur that is 9, 10, 10.
            DragTo(slider, c.upper - 1);
            PageUpper(slider);
            PageUpper(slider);
            EXPECT_EQ(d.m_nSliderValue, c.upper);
            // Setting the text rewrites it at once when the number is out of range: for Contrast
            // -150 becomes -100, and 150 becomes 100 further down.
            EditOf(d, CDialogFilter1::IDC_VALUE)->setText(QString::number(c.lower - 50));
            EXPECT_EQ(EditOf(d, CDialogFilter1::IDC_VALUE)->text(), QString::number(c.lower));
            EditOf(d, CDialogFilter1::IDC_VALUE)->setText(QString::number(c.upper + 50));
            EXPECT_EQ(EditOf(d, CDialogFilter1::IDC_VALUE)->text(), QString::number(c.upper));
            EXPECT_EQ(slider->value(), c.upper);
            PressButton(d, ModalDialog::IDOK);
        });
        // The last number typed was cut to the upper bound, so OK must return the parameter of
        // that end, for example 1.9 for Sphere.
        EXPECT_FLOAT_EQ(paged.m_fValue, c.atUpper);
    }
}

// Page Up moves a page towards the lower end and Page Down towards the upper
// end, held at the bounds, as the clicks on either side of the thumb do.
TEST(Filter1Dialog, PageKeysMoveTheSliderAsTheChannelClicksDo) {
    TestApplication();
    struct Case {
        int mode;
        const char* title;
        int lower, upper, start;
    };
    // The three rows start in the middle of a range, at its lower end, and at zero between
    // negative and positive bounds.
    const Case cases[] = {
        {9, "Sphere", 0, 100, 50},
        {21, "Blur", 0, 10, 0},
        {6, "Skew", -60, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CDialogFilter1 dialog;
        dialog.m_nMode = c.mode;
        RunDialog<CDialogFilter1>(dialog, [&](CDialogFilter1& d) {
            QSlider* slider = SliderOf(d, CDialogFilter1::IDC_SLIDER);
            QLineEdit* edit = EditOf(d, CDialogFilter1::IDC_VALUE);
            PressKey(slider, Qt::Key_PageDown);
            EXPECT_EQ(d.m_nSliderValue, c.start + 1);
            // Two steps up after one step down end one below the start, unless the lower bound is
            // in the way: Sphere goes 51, 50, 49, while Blur goes 1, 0, 0. The std::max below
            // covers both.
            PressKey(slider, Qt::Key_PageUp);
            PressKey(slider, Qt::Key_PageUp);
            EXPECT_EQ(d.m_nSliderValue, std::max(c.start - 1, c.lower));
            // The member, the slider and the edit must agree after a key press, whichever of them
            // the key reached first.
            EXPECT_EQ(slider->value(), d.m_nSliderValue);
            EXPECT_EQ(edit->text(), QString::number(d.m_nSliderValue));

            // A key press at either bound must leave the position there instead of running past it
            // or wrapping round.
            DragTo(slider, c.lower);
            PressKey(slider, Qt::Key_PageUp);
            EXPECT_EQ(d.m_nSliderValue, c.lower);
            DragTo(slider, c.upper);
            PressKey(slider, Qt::Key_PageDown);
            EXPECT_EQ(d.m_nSliderValue, c.upper);
            // Returning to the start makes the result after OK independent of the bound checks
            // above: 49 for Sphere, -1 for Skew and 0 for Blur.
            DragTo(slider, c.start);
            PressKey(slider, Qt::Key_PageUp);
            PressButton(d, ModalDialog::IDOK);
        });
        EXPECT_EQ(dialog.m_nSliderValue, std::max(c.start - 1, c.lower));
    }
    CDialogFilter1 sphere;
    sphere.m_nMode = 9;
    RunDialog<CDialogFilter1>(sphere, [](CDialogFilter1& d) {
        PressKey(SliderOf(d, CDialogFilter1::IDC_SLIDER), Qt::Key_PageUp);
        PressButton(d, ModalDialog::IDOK);
    });
    // The key press must reach the parameter as well as the position. Position 49 gives 0.49 * 1.4
    // + 0.5 = 1.186, whereas the untouched start gives 1.2.
    EXPECT_FLOAT_EQ(sphere.m_fValue, 49 / 100.0 * 1.4 + 0.5);
}

TEST(Filter1Dialog, ALetterKeepsTheValueUntilOkReportsIt) {
    TestApplication();
    CDialogFilter1 dialog;
    // Skew maps a position to the same number of degrees, so -12 can be compared directly with
    // both the slider value and the parameter.
    dialog.m_nMode = 6;
    const int answer = RunDialog<CDialogFilter1>(dialog, [](CDialogFilter1& d) {
        QLineEdit* edit = EditOf(d, CDialogFilter1::IDC_VALUE);
        edit->setText("-12");
        EXPECT_FLOAT_EQ(d.m_fValue, -12.0f);
        // Neither text is an integer, so the last good number, -12, stays in the member and on the
        // slider while the edit shows something else.
        edit->setText("-12x");
        edit->setText("");
        EXPECT_EQ(d.m_nSliderValue, -12);
        EXPECT_EQ(SliderOf(d, CDialogFilter1::IDC_SLIDER)->value(), -12);
        // The recorder has to exist before OK is pressed, since it collects the message that the
        // press raises.
        ScopedMessageRecorder messages;
        PressButton(d, ModalDialog::IDOK);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Enter an integer."});
        // A refused OK leaves the dialog open with its result still Rejected, so the callback has
        // to press Cancel to end the run.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        PressButton(d, ModalDialog::IDCANCEL);
    });
    EXPECT_EQ(answer, ModalDialog::IDCANCEL);
}

TEST(FilterDialogs, DitheringAndStripping) {
    TestApplication();
    CDialogFilter1B dither;
    RunDialog<CDialogFilter1B>(dither, [](CDialogFilter1B& d) {
        EXPECT_EQ(d.windowTitle(), "Dithering");
        EXPECT_TRUE(Checked(d, CDialogFilter1B::IDC_COLORIZE));
        QLineEdit* edit = EditOf(d, CDialogFilter1B::IDC_PIXELS);
        // The pixel count is held between 1 and 20 while typing: 0 becomes 1 and 25 becomes 20.
        edit->setText("0");
        EXPECT_EQ(edit->text(), "1");
        edit->setText("25");
        EXPECT_EQ(edit->text(), "20");
        // Colorize is already checked at the start, so switching away and back shows that the
        // second click clears m_bGrayscale again.
        ClickRadio(d, CDialogFilter1B::IDC_GRAYSCALE);
        ClickRadio(d, CDialogFilter1B::IDC_COLORIZE);
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(dither.m_nPixels, 20);
    EXPECT_EQ(dither.m_bGrayscale, 0);

    CDialogFilter1E stripping;
    RunDialog<CDialogFilter1E>(stripping, [](CDialogFilter1E& d) {
        EXPECT_EQ(d.windowTitle(), "Stripping");
        EXPECT_TRUE(Checked(d, CDialogFilter1E::IDC_HORIZONTAL));
        QSlider* slider = SliderOf(d, CDialogFilter1E::IDC_SLIDER);
        // One page step goes from 99 to 100, and the next one stays there.
        DragTo(slider, 99);
        PageUpper(slider);
        EXPECT_EQ(d.m_nPixels, 100);
        PageUpper(slider);
        EXPECT_EQ(d.m_nPixels, 100);
        ClickRadio(d, CDialogFilter1E::IDC_VERTICAL);
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(stripping.m_nPixels, 100);
    // Vertical is stored as direction 0, although Horizontal is the button checked at the start.
    EXPECT_EQ(stripping.m_nDirection, 0);
}

TEST(FilterDialogs, TrimmingFollowsTheChosenSide) {
    TestApplication();
    CDialogFilter1C dialog;
    // The image size must be set before the dialog runs, because the slider's upper end is derived
    // from it.
    dialog.m_nImageWidth = 400;
    dialog.m_nImageHeight = 300;
    RunDialog<CDialogFilter1C>(dialog, [](CDialogFilter1C& d) {
        EXPECT_EQ(d.windowTitle(), "Trimming");
        QSlider* slider = SliderOf(d, CDialogFilter1C::IDC_SLIDER);
        QLineEdit* edit = EditOf(d, CDialogFilter1C::IDC_PIXELS);
        EXPECT_TRUE(Checked(d, CDialogFilter1C::IDC_SIDES[0]));
        // The side chosen first trims rows, and one row has to remain: a height of 300 allows at
        // most 299.
        EXPECT_EQ(slider->maximum(), 299);
        EXPECT_EQ(TextOf(d, CDialogFilter1C::IDC_HIGH), "299");
        EXPECT_EQ(TextOf(d, CDialogFilter1C::IDC_LOW), "1");
        edit->setText("250");
        // Left trims columns, so the limit becomes 400 - 1 = 399. The 250 typed before still fits
        // and is kept.
        ClickRadio(d, CDialogFilter1C::IDC_SIDES[2]);  // Left
        EXPECT_EQ(slider->maximum(), 399);
        EXPECT_EQ(TextOf(d, CDialogFilter1C::IDC_HIGH), "399");
        EXPECT_EQ(edit->text(), "250");
        edit->setText("350");
        DragTo(slider, 398);
        PageUpper(slider);
        PageUpper(slider);
        EXPECT_EQ(d.m_nPixels, 399);
        // Going back to the height lowers the limit from 399 to 299, and the count must be cut
        // with it in the member, the edit and the slider. Otherwise OK could return more rows than
        // the image can lose.
        ClickRadio(d, CDialogFilter1C::IDC_SIDES[1]);  // Bottom
        EXPECT_EQ(d.m_nPixels, 299);
        EXPECT_EQ(edit->text(), "299");
        EXPECT_EQ(slider->value(), 299);
        PressButton(d, ModalDialog::IDOK);
    });
    // Sides are stored counting from 1, so the button at index 1 gives 2.
    EXPECT_EQ(dialog.m_nSide, 2);
    EXPECT_EQ(dialog.m_nPixels, 299);
}

// Even one trimmed row would empty an image one pixel high.
TEST(FilterDialogs, TrimmingRefusesASideOfOnePixel) {
    TestApplication();
    CDialogFilter1C dialog;
    dialog.m_nImageWidth = 400;
    dialog.m_nImageHeight = 1;
    const int answer = RunDialog<CDialogFilter1C>(dialog, [](CDialogFilter1C& d) {
        // A height of 1 leaves 1 - 1 = 0 rows to trim, so no count is valid for this side.
        EXPECT_EQ(TextOf(d, CDialogFilter1C::IDC_HIGH), "0");
        {
            // The inner block ends the recording before the dialog is used further. The size is
            // asserted first because the next check reads element 0, which an empty list would not
            // have.
            ScopedMessageRecorder messages;
            PressButton(d, ModalDialog::IDOK);
            ASSERT_EQ(messages.Texts().size(), 1u);
            EXPECT_NE(messages.Texts()[0].find("1 pixel high"), std::string::npos);
            EXPECT_EQ(d.result(), QDialog::Rejected);
        }
        // The refusal concerns only the chosen side: the width of 400 still has columns to spare,
        // so the same dialog accepts 5 from the right and stores side 4.
        ClickRadio(d, CDialogFilter1C::IDC_SIDES[3]);  // Right
        EditOf(d, CDialogFilter1C::IDC_PIXELS)->setText("5");
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(answer, ModalDialog::IDOK);
    EXPECT_EQ(dialog.m_nSide, 4);
    EXPECT_EQ(dialog.m_nPixels, 5);
}

TEST(FilterDialogs, PixellateEmbossAndSaturationSteps) {
    TestApplication();
    CDialogFilter2 pixellate;
    RunDialog<CDialogFilter2>(pixellate, [](CDialogFilter2& d) {
        EXPECT_EQ(d.windowTitle(), "Pixellate");
        QSlider* height = SliderOf(d, CDialogFilter2::IDC_HEIGHT_SLIDER);
        std::vector<int> steps;
        // A page step is two pixels here, so from 1 the height goes through 3, 5 and 7.
        for (int k = 0; k < 3; ++k) {
            PageUpper(height);
            steps.push_back(d.m_nPixelHeight);
        }
        EXPECT_EQ(steps, (std::vector<int>{3, 5, 7}));
        // The last step is shortened at the bounds: 99 + 2 is held at 100, and for the width 2 - 2
        // is held at 1.
        DragTo(height, 99);
        PageUpper(height);
        EXPECT_EQ(d.m_nPixelHeight, 100);
        QSlider* width = SliderOf(d, CDialogFilter2::IDC_WIDTH_SLIDER);
        DragTo(width, 2);
        PageLower(width);
        EXPECT_EQ(d.m_nPixelWidth, 1);
        // The spin arrow moves by one, not by a page, and has to carry the edit and the slider
        // along.
        SpinArrow(d, CDialogFilter2::IDC_WIDTH_SPIN, true);
        EXPECT_EQ(EditOf(d, CDialogFilter2::IDC_WIDTH)->text(), "2");
        EXPECT_EQ(width->value(), 2);
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(pixellate.m_nPixelHeight, 100);
    EXPECT_EQ(pixellate.m_nPixelWidth, 2);

    CDialogFilter3 emboss;
    RunDialog<CDialogFilter3>(emboss, [](CDialogFilter3& d) {
        EXPECT_EQ(d.windowTitle(), "Emboss");
        EXPECT_EQ(EditOf(d, CDialogFilter3::IDC_RANGE)->text(), "100");
        EXPECT_EQ(SliderOf(d, CDialogFilter3::IDC_ELEVATION_SLIDER)->value(), 30);
        EXPECT_EQ(SliderOf(d, CDialogFilter3::IDC_AZIMUTH_SLIDER)->value(), 150);
        EditOf(d, CDialogFilter3::IDC_RANGE)->setText("200");
        SpinArrow(d, CDialogFilter3::IDC_RANGE_SPIN, true);
        EXPECT_EQ(d.m_nRange, 201);
        // At the upper end of the range, 256, the arrow must leave the value unchanged; the
        // elevation is checked the same way at 180.
        EditOf(d, CDialogFilter3::IDC_RANGE)->setText("256");
        SpinArrow(d, CDialogFilter3::IDC_RANGE_SPIN, true);
        EXPECT_EQ(d.m_nRange, 256);
        EditOf(d, CDialogFilter3::IDC_ELEVATION)->setText("180");
        SpinArrow(d, CDialogFilter3::IDC_ELEVATION_SPIN, true);
        EXPECT_EQ(d.m_nElevation, 180);
        // One click up and one down cancel out, so the azimuth is back at 150 before the page step
        // of 5 takes it to 155.
        SpinArrow(d, CDialogFilter3::IDC_AZIMUTH_SPIN, true);
        SpinArrow(d, CDialogFilter3::IDC_AZIMUTH_SPIN, false);
        QSlider* azimuth = SliderOf(d, CDialogFilter3::IDC_AZIMUTH_SLIDER);
        PageUpper(azimuth);
        EXPECT_EQ(d.m_nAzimuth, 155);
        // A page down from 3 would give -2, so the azimuth is held at 0 and does not wrap round
        // the circle.
        DragTo(azimuth, 3);
        PageLower(azimuth);
        EXPECT_EQ(d.m_nAzimuth, 0);
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(emboss.m_nRange, 256);
    EXPECT_EQ(emboss.m_nElevation, 180);
    EXPECT_EQ(emboss.m_nAzimuth, 0);

    CDialogFilter4 saturation;
    RunDialog<CDialogFilter4>(saturation, [](CDialogFilter4& d) {
        EXPECT_EQ(d.windowTitle(), "Saturation");
        // The red, green and blue rows are never shown: the saturation's is the only one.
        EXPECT_EQ(d.findChildren<QLineEdit*>(), QList<QLineEdit*>{EditOf(d, CDialogFilter4::IDC_SATURATION)});
        EXPECT_EQ(d.findChildren<QSlider*>(), QList<QSlider*>{SliderOf(d, CDialogFilter4::IDC_SATURATION_SLIDER)});
        EditOf(d, CDialogFilter4::IDC_SATURATION)->setText("-130");
        EXPECT_EQ(EditOf(d, CDialogFilter4::IDC_SATURATION)->text(), "-100");
        EXPECT_EQ(SliderOf(d, CDialogFilter4::IDC_SATURATION_SLIDER)->value(), -100);
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(saturation.m_nSaturation, -100);
    // With no controls to change them, the three colour values must still add up to zero after OK.
    EXPECT_EQ(saturation.m_nRed + saturation.m_nGreen + saturation.m_nBlue, 0);
}

TEST(FilterDialogs, EdgeMatrixAndGrayscaleChoices) {
    TestApplication();
    CDialogFilterEdMatrix edges;
    RunDialog<CDialogFilterEdMatrix>(edges, [](CDialogFilterEdMatrix& d) {
        EXPECT_EQ(d.windowTitle(), "Edge detection Matrix Convolution");
        EXPECT_TRUE(Checked(d, CDialogFilterEdMatrix::IDC_MASKS[0]));
        EXPECT_TRUE(Checked(d, CDialogFilterEdMatrix::IDC_DIRECTIONS[1]));
        ClickRadio(d, CDialogFilterEdMatrix::IDC_DIRECTIONS[2]);
        // Masks and directions are separate groups: choosing a mask unchecks the previous mask but
        // must not disturb the direction picked just before, which is stored as 3.
        ClickRadio(d, CDialogFilterEdMatrix::IDC_MASKS[3]);
        EXPECT_TRUE(Checked(d, CDialogFilterEdMatrix::IDC_MASKS[3]));
        EXPECT_FALSE(Checked(d, CDialogFilterEdMatrix::IDC_MASKS[0]));
        // ShowMask takes a mask number, not a button index: 9 checks the fifth button. Mask 4 is
        // then shown again so that it is the last one before OK.
        d.ShowMask(9);
        EXPECT_TRUE(Checked(d, CDialogFilterEdMatrix::IDC_MASKS[4]));
        d.ShowMask(4);
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(edges.m_nDirection, 3);
    EXPECT_EQ(edges.m_nMask, 4);

    CDialogFilterGrayscale grayscale;
    RunDialog<CDialogFilterGrayscale>(grayscale, [](CDialogFilterGrayscale& d) {
        EXPECT_EQ(d.windowTitle(), "Grayscale");
        // The edit cannot be typed into, so the scaling is changed through the slider.
        EXPECT_TRUE(EditOf(d, CDialogFilterGrayscale::IDC_SCALING)->isReadOnly());
        EXPECT_TRUE(Checked(d, CDialogFilterGrayscale::IDC_METHODS[0]));
        QSlider* slider = SliderOf(d, CDialogFilterGrayscale::IDC_SLIDER);
        EXPECT_EQ(slider->tickInterval(), 10);
        // The scaling starts at its lower end, so a page down leaves 100. Two pages up of 2 each
        // give 104.
        PageLower(slider);
        EXPECT_EQ(d.m_nScaling, 100);
        PageUpper(slider);
        PageUpper(slider);
        EXPECT_EQ(d.m_nScaling, 104);
        DragTo(slider, 248);
        PageUpper(slider);
        EXPECT_EQ(EditOf(d, CDialogFilterGrayscale::IDC_SCALING)->text(), "250");
        ClickRadio(d, CDialogFilterGrayscale::IDC_METHODS[1]);
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(grayscale.m_nScaling, 250);
    // Methods are stored counting from 1, so the second button gives 2.
    EXPECT_EQ(grayscale.m_nMethod, 2);
}

// Every parameter dialog with radio buttons draws their marks from the skin.
TEST(FilterDialogs, RadioButtonsAreDrawnFromTheSkin) {
    TestApplication();
    // The dialogs are held through their common base so that one loop can check them all. The list
    // is kept by hand: a new dialog with radio buttons is covered only once it is added here.
    std::vector<std::unique_ptr<ParameterDialog>> dialogs;
    dialogs.push_back(std::make_unique<CDialogFilter1B>());
    dialogs.push_back(std::make_unique<CDialogFilter1C>());
    dialogs.push_back(std::make_unique<CDialogFilter1E>());
    dialogs.push_back(std::make_unique<CDialogFilterEdMatrix>());
    dialogs.push_back(std::make_unique<CDialogFilterGrayscale>());
    dialogs.push_back(std::make_unique<CDialogDiffusion>());
    dialogs.push_back(std::make_unique<CDialogNoise>());
    dialogs.push_back(std::make_unique<CDialogResize>());
    for (const auto& dialog : dialogs) ExpectSkinnedRadioButtons(*dialog);
}
