/*
 * Drives the noise and diffusion dialogs through their own radio buttons, boxes, sliders and spin
 * arrows, and checks what the controls show against what the dialog's members hold. RunDialog
 * opens a dialog and passes it to a callback, which makes the moves and ends by pressing OK or
 * Cancel; the members are read again once RunDialog has returned. A typed number reaches its
 * member at once, and its box and slider follow within the bounds of 1 to 100. The last test puts
 * both dialogs through one table of moves by way of their common ModalDialog base.
 */
#include <gtest/gtest.h>

#include <QRadioButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "editing/DialogDiffusion.h"
#include "editing/DialogNoise.h"
#include "editing/NoiseKinds.h"
#include "platform/core/NumberText.h"
#include "support/TestSupport.h"

namespace {

bool Checked(const QWidget& dialog, int id) { return ControlOf<QRadioButton>(dialog, id)->isChecked(); }

// As the apply routine opens it.
void OpenNoise(CDialogNoise& dialog) {
    // Type 5 is Gaussian noise, and 50 and 50 are also that kind's defaults. Both rows are enabled
    // for it, so a test starts with every control usable.
    dialog.m_nNoiseType = 5;
    dialog.m_fParam1 = 50.0f;
    dialog.m_fParam2 = 50.0f;
}

}  // namespace

TEST(NoiseDialog, KindsEnableTheirRowsAndKeepTheValues) {
    TestApplication();
    CDialogNoise dialog;
    OpenNoise(dialog);
    RunDialog<CDialogNoise>(dialog, [](CDialogNoise& d) {
        EXPECT_EQ(d.windowTitle(), "Noise Dialog Box");
        EXPECT_TRUE(Checked(d, noise::IDC_GAUSSIAN));
        EXPECT_EQ(EditOf(d, CDialogNoise::IDC_PARAM1)->text(), "50");
        EXPECT_EQ(SliderOf(d, CDialogNoise::IDC_PARAM2_SLIDER)->value(), 50);
        EXPECT_TRUE(SliderOf(d, CDialogNoise::IDC_PARAM2_SLIDER)->isEnabled());

        // Random noise takes no parameter, so both rows are disabled and their sliders drop to 1.
        // The boxes still show 50, because the members behind them are not touched.
        ClickRadio(d, noise::IDC_RANDOM);
        for (int id : {CDialogNoise::IDC_PARAM1_SLIDER, CDialogNoise::IDC_PARAM2_SLIDER}) {
            EXPECT_FALSE(SliderOf(d, id)->isEnabled());
            EXPECT_EQ(SliderOf(d, id)->value(), 1);
        }
        EXPECT_FALSE(EditOf(d, CDialogNoise::IDC_PARAM1)->isEnabled());
        EXPECT_EQ(EditOf(d, CDialogNoise::IDC_PARAM1)->text(), "50");
        PressButton(d, ModalDialog::IDOK);
    });
    // Only the kind has changed. Had the sliders' 1 been written back, both parameters would now
    // be 1 instead of 50.
    EXPECT_EQ(dialog.m_nNoiseType, 1);
    EXPECT_EQ(dialog.m_fParam1, 50.0f);
    EXPECT_EQ(dialog.m_fParam2, 50.0f);

    CDialogNoise saltAndPepper;
    OpenNoise(saltAndPepper);
    RunDialog<CDialogNoise>(saltAndPepper, [](CDialogNoise& d) {
        ClickRadio(d, noise::IDC_SALT_AND_PEPPER);
        EXPECT_TRUE(SliderOf(d, CDialogNoise::IDC_PARAM1_SLIDER)->isEnabled());
        EXPECT_FALSE(SliderOf(d, CDialogNoise::IDC_PARAM2_SLIDER)->isEnabled());
        EXPECT_EQ(SliderOf(d, CDialogNoise::IDC_PARAM2_SLIDER)->value(), 1);
        // One click in the slider's channel adds 1, so 50 becomes 51. The refresh that follows
        // must leave the disabled second slider at 1 and not move it back to the 50 that m_fParam2
        // still holds.
        PageUpper(SliderOf(d, CDialogNoise::IDC_PARAM1_SLIDER));
        EXPECT_EQ(SliderOf(d, CDialogNoise::IDC_PARAM2_SLIDER)->value(), 1);
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(saltAndPepper.m_fParam1, 51.0f);
    EXPECT_EQ(saltAndPepper.m_fParam2, 50.0f);

    // The type number the dialog is opened with selects the radio button, with no click needed.
    for (const auto& [type, radio] : {std::pair{2, noise::IDC_SALT_AND_PEPPER}, std::pair{3, noise::IDC_GAMMA}}) {
        CDialogNoise opened;
        opened.m_nNoiseType = type;
        // The init-capture makes a plain copy of radio, since C++17 does not let a lambda capture
        // a structured binding by its name.
        RunDialog<CDialogNoise>(opened, [radio = radio](CDialogNoise& d) {
            EXPECT_TRUE(Checked(d, radio));
            // Gaussian is also the kind given for a type number outside 1 to 5, so this tells a
            // recognised type from one that fell back.
            EXPECT_FALSE(Checked(d, noise::IDC_GAUSSIAN));
            PressButton(d, ModalDialog::IDCANCEL);
        });
    }
}

TEST(NoiseDialog, DefaultsAndFractions) {
    TestApplication();
    CDialogNoise dialog;
    OpenNoise(dialog);
    RunDialog<CDialogNoise>(dialog, [](CDialogNoise& d) {
        ClickRadio(d, noise::IDC_GAMMA);
        // Default loads the values of the kind chosen at that moment, so the radio click has to
        // come first. For gamma these are 12 and 50.
        PressButton(d, CDialogNoise::IDC_DEFAULT);
        EXPECT_EQ(EditOf(d, CDialogNoise::IDC_PARAM1)->text(), "12");
        EXPECT_EQ(EditOf(d, CDialogNoise::IDC_PARAM2)->text(), "50");
        EXPECT_EQ(SliderOf(d, CDialogNoise::IDC_PARAM1_SLIDER)->value(), 12);
        ClickRadio(d, noise::IDC_UNIFORM);
        PressButton(d, CDialogNoise::IDC_DEFAULT);
        EXPECT_EQ(d.m_fParam1, 10.0f);
        EXPECT_EQ(d.m_fParam2, 10.0f);
        ClickRadio(d, noise::IDC_RANDOM);  // only the sliders go to 1
        // Random noise has no defaults, so the button leaves the 10 that came from uniform noise.
        PressButton(d, CDialogNoise::IDC_DEFAULT);
        EXPECT_EQ(d.m_fParam1, 10.0f);
        // Choosing a kind enables its rows but does not load its defaults: both parameters are
        // still 10 here, not Gaussian's 50.
        ClickRadio(d, noise::IDC_GAUSSIAN);

        QLineEdit* edit = EditOf(d, CDialogNoise::IDC_PARAM1);
        QSlider* slider = SliderOf(d, CDialogNoise::IDC_PARAM1_SLIDER);
        // The slider holds whole numbers only and shows 12 for 12.5, while the member keeps the
        // fraction.
        edit->setText("12.5");
        EXPECT_EQ(d.m_fParam1, 12.5f);
        EXPECT_EQ(slider->value(), 12);
        // The step is added to the member and not to the slider's position: 12.5 + 1 gives 13.5,
        // where counting from the slider would give 13.
        PageUpper(slider);
        EXPECT_EQ(d.m_fParam1, 13.5f);
        EXPECT_EQ(slider->value(), 13);
        EXPECT_EQ(edit->text(), "13.5");
        // A number beyond the bounds is replaced in the box as soon as it is typed: 0.5 becomes 1
        // and 150 becomes 100.
        edit->setText("0.5");
        EXPECT_EQ(edit->text(), "1");
        edit->setText("150");
        EXPECT_EQ(edit->text(), "100");
        // False is the down arrow. The second parameter goes from uniform noise's 10 to 9.
        SpinArrow(d, CDialogNoise::IDC_PARAM2_SPIN, false);
        EXPECT_EQ(d.m_fParam2, 9.0f);
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(dialog.m_nNoiseType, 5);
    EXPECT_EQ(dialog.m_fParam1, 100.0f);
    EXPECT_EQ(dialog.m_fParam2, 9.0f);
}

namespace {

// The weight boxes' texts in the dialog's order.
std::vector<QString> WeightTexts(const QWidget& dialog) {
    std::vector<QString> texts;
    for (const diffusion::WeightCell& cell : diffusion::WeightCells())
        texts.push_back(EditOf(dialog, cell.control)->text());
    return texts;
}

// Formats the weights with FormatFloat, so they can be compared as text with the boxes. The
// weights must be in the dialog's order, as WeightTexts lists the boxes that way; a kernel in
// reading order goes through FromReadingOrder first.
std::vector<QString> TextsOf(const diffusion::Weights& weights) {
    std::vector<QString> texts;
    for (float w : weights) texts.push_back(QString::fromStdString(FormatFloat(w)));
    return texts;
}

}  // namespace

TEST(DiffusionDialog, PresetsShowTheirKernelsAndTheUsersOwnComesBack) {
    TestApplication();
    CDialogDiffusion dialog;
    dialog.m_nPreset = 1;
    dialog.m_fWeightFactor = 50.0f;
    const int answer = RunDialog<CDialogDiffusion>(dialog, [](CDialogDiffusion& d) {
        EXPECT_EQ(d.windowTitle(), "Dialog Image Diffusion");
        EXPECT_TRUE(Checked(d, diffusion::IDC_FLOYD_STEINBERG));
        EXPECT_EQ(SliderOf(d, CDialogDiffusion::IDC_FACTOR_SLIDER)->value(), 50);
        EXPECT_EQ(EditOf(d, CDialogDiffusion::IDC_FACTOR)->text(), "50");
        // Preset 1 is Floyd-Steinberg: 7/16 = 0.4375 in box 1, then 3/16, 5/16 and 1/16 in boxes 4
        // to 6, and 0 in a box it does not use.
        EXPECT_EQ(EditOf(d, diffusion::IDC_WEIGHT_1)->text(), "0.4375");
        EXPECT_EQ(EditOf(d, diffusion::IDC_WEIGHT_4)->text(), "0.1875");
        EXPECT_EQ(EditOf(d, diffusion::IDC_WEIGHT_5)->text(), "0.3125");
        EXPECT_EQ(EditOf(d, diffusion::IDC_WEIGHT_6)->text(), "0.0625");
        EXPECT_EQ(EditOf(d, diffusion::IDC_WEIGHT_9)->text(), "0");
        for (const diffusion::WeightCell& cell : diffusion::WeightCells())
            EXPECT_FALSE(EditOf(d, cell.control)->isEnabled()) << cell.control;

        // Each preset, twice over, shows exactly its row.
        for (int round = 0; round < 2; ++round)
            for (const diffusion::Preset& preset : diffusion::Presets()) {
                // The second round would show a preset's row that had been altered, or a weight
                // left over from another preset, after all of them were shown once.
                ClickRadio(d, preset.control);
                EXPECT_EQ(WeightTexts(d), TextsOf(diffusion::FromReadingOrder(preset.readingOrder))) << preset.caption;
            }
        EXPECT_EQ(EditOf(d, diffusion::IDC_WEIGHT_1)->text(), "0.5");  // Sierra Lite, the last preset
        ClickRadio(d, diffusion::IDC_STUCKI);
        EXPECT_EQ(EditOf(d, diffusion::IDC_WEIGHT_2)->text(), "0.0952");

        ClickRadio(d, diffusion::IDC_CUSTOM);
        // Showing the presets has not written into the user's own weights, which are still twelve
        // zeros.
        EXPECT_EQ(WeightTexts(d), std::vector<QString>(12, "0"));
        EXPECT_TRUE(EditOf(d, diffusion::IDC_WEIGHT_1)->isEnabled());
        EditOf(d, diffusion::IDC_WEIGHT_1)->setText("0.5");
        EditOf(d, diffusion::IDC_WEIGHT_12)->setText("0.25");
        // Going to a preset and back must bring the typed weights again, so they are kept apart
        // from the weights on show.
        ClickRadio(d, diffusion::IDC_STUCKI);
        ClickRadio(d, diffusion::IDC_CUSTOM);
        EXPECT_EQ(EditOf(d, diffusion::IDC_WEIGHT_1)->text(), "0.5");
        EXPECT_EQ(EditOf(d, diffusion::IDC_WEIGHT_12)->text(), "0.25");

        // An emptied box keeps its weight, and OK says so once.
        EditOf(d, diffusion::IDC_WEIGHT_12)->setText("");
        // The boxes are numbered in reading order, the members are not: box 12 is reading index 11
        // but m_fWeight[3].
        EXPECT_EQ(d.m_fWeight[3], 0.25f);
        ScopedMessageRecorder messages;
        PressButton(d, ModalDialog::IDOK);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Enter a number."});
        // The refused OK leaves the dialog open with its result unset, so the box can be corrected
        // and OK pressed again.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EditOf(d, diffusion::IDC_WEIGHT_12)->setText("0.125");
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(answer, ModalDialog::IDOK);
    // The preset number is still the one the dialog was opened with, although the custom kernel
    // was chosen last. The chosen kernel is read from m_fWeight.
    EXPECT_EQ(dialog.m_nPreset, 1);
    const diffusion::Weights reading = diffusion::ToReadingOrder(dialog.m_fWeight);
    EXPECT_EQ(reading[0], 0.5f);    // (0, +1)
    EXPECT_EQ(reading[11], 0.125f);  // (+2, +2)
}

TEST(DiffusionDialog, TheWeightFactorStaysWithinOneToHundred) {
    TestApplication();
    CDialogDiffusion dialog;
    RunDialog<CDialogDiffusion>(dialog, [](CDialogDiffusion& d) {
        QLineEdit* factor = EditOf(d, CDialogDiffusion::IDC_FACTOR);
        QSlider* slider = SliderOf(d, CDialogDiffusion::IDC_FACTOR_SLIDER);
        // No member was set before opening, so 80 is the dialog's own starting value.
        EXPECT_EQ(factor->text(), "80");
        factor->setText("150");
        EXPECT_EQ(factor->text(), "100");
        EXPECT_EQ(slider->value(), 100);
        PageUpper(slider);
        EXPECT_EQ(d.m_fWeightFactor, 100.0f);
        // The keys run opposite to QSlider's default: Page Down raises the factor and Page Up
        // lowers it. At 100 Page Down therefore changes nothing, and Page Up gives 99.
        PressKey(slider, Qt::Key_PageDown);
        EXPECT_EQ(d.m_fWeightFactor, 100.0f);
        PressKey(slider, Qt::Key_PageUp);
        EXPECT_EQ(d.m_fWeightFactor, 99.0f);
        factor->setText("0");
        EXPECT_EQ(factor->text(), "1");
        // At the lower bound both ways of stepping down, the channel click and Page Up, leave 1.
        PageLower(slider);
        EXPECT_EQ(d.m_fWeightFactor, 1.0f);
        PressKey(slider, Qt::Key_PageUp);
        EXPECT_EQ(d.m_fWeightFactor, 1.0f);
        factor->setText("12.5");
        EXPECT_EQ(slider->value(), 12);
        // The arrow also steps from the member, 12.5 + 1 = 13.5, though the slider stands at 12.
        SpinArrow(d, CDialogDiffusion::IDC_FACTOR_SPIN, true);
        EXPECT_EQ(d.m_fWeightFactor, 13.5f);
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(dialog.m_fWeightFactor, 13.5f);
}

// A move of one value rewrites that value's own controls only: a text that is
// no number in another box stays as it was typed, and OK refuses it there.
TEST(ParameterDialogs, AMoveOfOneValueLeavesWhatWasTypedInAnotherBox) {
    TestApplication();
    using D = CDialogDiffusion;
    using N = CDialogNoise;
    // This lambda has the same name as the namespace diffusion. Lookup before :: ignores
    // variables, so diffusion::IDC_STUCKI below still means the namespace.
    const auto diffusion = [] {
        auto dialog = std::make_unique<D>();
        dialog->m_nPreset = 0;  // the user's own kernel, whose boxes are enabled
        dialog->m_fWeightFactor = 50.0f;
        return std::unique_ptr<ModalDialog>(std::move(dialog));
    };
    const auto noise = [] {
        auto dialog = std::make_unique<N>();
        OpenNoise(*dialog);
        return std::unique_ptr<ModalDialog>(std::move(dialog));
    };
    const auto slider = [](ModalDialog& d, int id) { return SliderOf(d, id); };
    struct Case {
        const char* move;
        // Builds a new dialog for each case, so no typed text or moved value carries over to the
        // next one.
        std::function<std::unique_ptr<ModalDialog>()> open;
        int typedBox;  // holds "x" before the move
        std::function<void(ModalDialog&)> make;
        int movedBox;
        const char* moved;  // what the moved value's box shows afterwards
    };
    using diffusion::IDC_WEIGHT_1, diffusion::IDC_WEIGHT_9, diffusion::IDC_WEIGHT_12;
    // Every value starts at 50, so one step shows 51 or 49. In "kernel chosen" the parts are
    // swapped: the factor box holds the typed text, and box 1 gets Stucki's 8/42 = 0.190476.
    const Case cases[] = {
        {"factor spin up", diffusion, IDC_WEIGHT_12, [](ModalDialog& d) { SpinArrow(d, D::IDC_FACTOR_SPIN, true); },
         D::IDC_FACTOR, "51"},
        {"factor spin down", diffusion, IDC_WEIGHT_1, [](ModalDialog& d) { SpinArrow(d, D::IDC_FACTOR_SPIN, false); },
         D::IDC_FACTOR, "49"},
        {"factor slider drag", diffusion, IDC_WEIGHT_9,
         [slider](ModalDialog& d) { DragTo(slider(d, D::IDC_FACTOR_SLIDER), 70); }, D::IDC_FACTOR, "70"},
        {"factor channel click", diffusion, IDC_WEIGHT_12,
         [slider](ModalDialog& d) { PageUpper(slider(d, D::IDC_FACTOR_SLIDER)); }, D::IDC_FACTOR, "51"},
        {"factor Page Up", diffusion, IDC_WEIGHT_12,
         [slider](ModalDialog& d) { PressKey(slider(d, D::IDC_FACTOR_SLIDER), Qt::Key_PageUp); }, D::IDC_FACTOR,
         "49"},
        {"factor Page Down", diffusion, IDC_WEIGHT_12,
         [slider](ModalDialog& d) { PressKey(slider(d, D::IDC_FACTOR_SLIDER), Qt::Key_PageDown); }, D::IDC_FACTOR,
         "51"},
        {"factor typed beyond its bound", diffusion, IDC_WEIGHT_12,
         [](ModalDialog& d) { EditOf(d, D::IDC_FACTOR)->setText("150"); }, D::IDC_FACTOR, "100"},
        {"kernel chosen", diffusion, D::IDC_FACTOR, [](ModalDialog& d) { ClickRadio(d, diffusion::IDC_STUCKI); },
         IDC_WEIGHT_1, "0.190476"},
        {"noise slider", noise, N::IDC_PARAM2,
         [slider](ModalDialog& d) { PageUpper(slider(d, N::IDC_PARAM1_SLIDER)); }, N::IDC_PARAM1, "51"},
        {"noise spin", noise, N::IDC_PARAM1, [](ModalDialog& d) { SpinArrow(d, N::IDC_PARAM2_SPIN, true); },
         N::IDC_PARAM2, "51"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        const std::unique_ptr<ModalDialog> dialog = c.open();
        RunDialog<ModalDialog>(*dialog, [&c](ModalDialog& d) {
            ExpectTypedTextRefusedAtOk(d, EditOf(d, c.typedBox), [&] { c.make(d); }, EditOf(d, c.movedBox), c.moved);
            // OK was refused because of the typed text, so the dialog is still open and Cancel has
            // to close it.
            PressButton(d, ModalDialog::IDCANCEL);
        });
    }
}
