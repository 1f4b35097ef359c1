/*
 * Drives the laser mode dialog through its controls and checks what it leaves in the template and
 * in the selected tools. Each test queues a step in a modal script and then runs the dialog, so
 * the step works on the open dialog: it types, clicks shapes and presses OK or Cancel. The helpers
 * find controls by id and return the messages that an action brought up, so an empty list means
 * silence. What the dialog stored is checked after it has closed, on the fixture's `m_perf` or on
 * the dialog object itself.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "support/QtTestSupport.h"
#include "support/TestSupport.h"
#include "tests/tooling/ToolingDialogSupport.h"
#include "tests/tooling/ToolingTestSupport.h"
#include "tooling/DialogAddGroup.h"
#include "tooling/DialogLaserModeTooling.h"

namespace {

using Names = std::vector<std::string>;
using D = CDialogLaserModeTooling;

// The id has to belong to a QLabel: for another kind of widget qobject_cast gives null.
QString LabelText(ModalDialog& d, int id) { return qobject_cast<QLabel*>(FindControl(&d, id))->text(); }
bool Enabled(ModalDialog& d, int id) { return FindControl(&d, id)->isEnabled(); }
// The shape buttons have consecutive ids and shapes count from 1, so shape 1 is IDC_FIRST_SHAPE
// itself and shape 4 is three ids further.
QToolButton* ShapeButton(ModalDialog& d, int shape) {
    return qobject_cast<QToolButton*>(FindControl(&d, D::IDC_FIRST_SHAPE + shape - 1));
}
// The one checked shape, 0 when no button is checked and -1 when several are, so that comparing
// with a shape number also proves that the buttons exclude each other.
int CheckedShape(ModalDialog& d) {
    int checked = 0;
    for (int shape = 1; shape <= 9; ++shape)
        if (ShapeButton(d, shape)->isChecked()) checked = checked ? -1 : shape;
    return checked;
}
// Which of diameters, widths and heights are enabled, as "dwh" with '-' for disabled.
std::string EnabledSizes(ModalDialog& d) {
    // A letter needs both edits of its pair enabled; a pair with just one enabled reads as '-'.
    std::string sizes;
    sizes += Enabled(d, D::IDC_MIN_DIAMETER) && Enabled(d, D::IDC_MAX_DIAMETER) ? 'd' : '-';
    sizes += Enabled(d, D::IDC_MIN_WIDTH) && Enabled(d, D::IDC_MAX_WIDTH) ? 'w' : '-';
    sizes += Enabled(d, D::IDC_MIN_HEIGHT) && Enabled(d, D::IDC_MAX_HEIGHT) ? 'h' : '-';
    return sizes;
}
// Types into an edit; returns the messages that it brought up.
std::vector<std::string> Type(ModalDialog& d, int id, const char* text) {
    // The recorder lives only for this one change, so the result holds nothing from earlier
    // actions. setText replaces the whole text at once.
    ScopedMessageRecorder messages;
    EditOf(d, id)->setText(QString::fromLatin1(text));
    return messages.Texts();
}
// Presses OK and returns the complaints. An empty result means that OK raised none; a refused OK
// leaves the dialog open, so a step can correct the edits and press again.
std::vector<std::string> PressOk(ModalDialog& d) {
    ScopedMessageRecorder messages;
    PressButton(d, ModalDialog::IDOK);
    return messages.Texts();
}

// The default template: round laser tools, radii 2 to 5, three of them.
class LaserModeToolingTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is created.
    LaserModeToolingTest() { TestApplication(); }

    // Runs the dialog on `m_perf` with `step` acting on it while it is open; true after OK, false
    // after Cancel. Each step has to close the dialog itself. Unit 1 is metric, 0 is inch.
    bool Run(std::function<void(ModalDialog&)> step, int32_t unit = 1) {
        ScopedModalScript script;
        script.Queue(std::move(step));
        return RunLaserModeTooling(m_perf, unit, nullptr);
    }

    CTaldorPerf m_perf;
};

TEST_F(LaserModeToolingTest, ShowsRadiiAsDiametersAndStoresThemBack) {
    // Selected beforehand to show that OK replaces the selection: PUNCH is missing from the names
    // expected at the end.
    m_perf.AddSelectedTool(RoundTool("PUNCH", 1.0f));
    EXPECT_TRUE(Run([](ModalDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Tooling Selection - Laser Mode");
        EXPECT_EQ(EditOf(d, D::IDC_MIN_DIAMETER)->text(), "4");
        EXPECT_EQ(EditOf(d, D::IDC_MAX_DIAMETER)->text(), "10");
        EXPECT_EQ(EditOf(d, D::IDC_TOTAL_TOOLS)->text(), "3");
        EXPECT_EQ(EditOf(d, D::IDC_ANGLE)->text(), "0");
        EXPECT_EQ(CheckedShape(d), 1);
        EXPECT_EQ(EnabledSizes(d), "d--");
        EXPECT_TRUE(Enabled(d, D::IDC_TOTAL_TOOLS));
        EXPECT_TRUE(Enabled(d, D::IDC_ANGLE));
        // The space at the end belongs to the expected text.
        EXPECT_EQ(ShapeButton(d, 4)->toolTip(), "Select the Obround Horizontal tool shape ");
        EXPECT_EQ(LabelText(d, D::IDC_UNIT_NOTE), "Note: The current unit system used is Metric (mm)");
        EXPECT_EQ(LabelText(d, D::IDC_MIN_WIDTH_LABEL), "Width (mm)");
        EXPECT_EQ(LabelText(d, D::IDC_MAX_HEIGHT_LABEL), "Height (mm)");
        EXPECT_EQ(LabelText(d, D::IDC_MAX_DIAMETER_LABEL), "Diameter (mm)");
        EXPECT_EQ(LabelText(d, D::IDC_ANGLE_LABEL), "Angle Rotation");
        EXPECT_TRUE(PressOk(d).empty());
    }));
    const CTemplateDatabase& t = m_perf.m_template;
    EXPECT_EQ(t.m_fLaserMinRadius, 2.0f);
    EXPECT_EQ(t.m_fLaserMaxRadius, 5.0f);
    // Three tools spread evenly over diameters 4 to 10: the step is (10 - 4) / (3 - 1) = 3, which
    // gives 4, 7 and 10.
    EXPECT_EQ(SelectedNames(m_perf),
              (Names{"AUTO-ROUND Dia:4.000", "AUTO-ROUND Dia:7.000", "AUTO-ROUND Dia:10.000"}));
}

// Typing says nothing, so "0.5" can be typed through its "0"; OK reads every
// edit, reports the first one out of its range and keeps the dialog open.
// The widths and heights are checked while a shape that has them is chosen.
TEST_F(LaserModeToolingTest, EditsAreReadAtOk) {
    // The rows build on each other: each leaves its edit with the "good" text. The first one's 251
    // is itself out of range and is the second row's bad value, which shows that typing it is
    // silent. From the fourth row on, the smallest width 5000 exceeds the largest, 6, yet only the
    // height's or the angle's own message appears: ranges are checked before the pairs are
    // compared.
    EXPECT_TRUE(Run([](ModalDialog& d) {
        ShapeButton(d, 3)->click();
        const struct {
            int edit;
            const char *bad, *message, *good;
        } cases[] = {
            {D::IDC_TOTAL_TOOLS, "1", "Enter an integer between 2 and 250.", "251"},
            {D::IDC_TOTAL_TOOLS, "251", "Enter an integer between 2 and 250.", "5"},
            {D::IDC_MIN_WIDTH, "0", "Enter a number between 0.001 and 10000.", "5000"},
            {D::IDC_MAX_WIDTH, "5000", "Enter a number between 0.001 and 1000.", "6"},
            {D::IDC_MIN_HEIGHT, "a", "Enter a number.", "1"},
            {D::IDC_ANGLE, "361", "Enter a number between 0 and 360.", "45"},
        };
        for (const auto& c : cases) {
            EXPECT_TRUE(Type(d, c.edit, c.bad).empty()) << c.bad;
            EXPECT_EQ(PressOk(d), std::vector<std::string>{c.message}) << c.bad;
            // A QDialog's result is Rejected until it is accepted, so this shows that OK did not
            // go through.
            EXPECT_EQ(d.result(), QDialog::Rejected);
            // The refused text is selected, so that typing replaces it.
            EXPECT_TRUE(EditOf(d, c.edit)->hasSelectedText());
            EXPECT_TRUE(Type(d, c.edit, c.good).empty());
        }
        // Back to round, where the widths 5000 and 6 are not compared and OK can succeed.
        ShapeButton(d, 1)->click();
        EXPECT_TRUE(PressOk(d).empty());
    }));
    const CTemplateDatabase& t = m_perf.m_template;
    EXPECT_EQ(t.m_nLaserToolCount, 5);
    EXPECT_EQ(t.m_fLaserToolAngle, 45.0f);
    EXPECT_EQ(t.m_fLaserMinWidth, 5000.0f);  // a width is not checked for round tools
    EXPECT_EQ(t.m_fLaserMaxWidth, 6.0f);
    EXPECT_EQ(t.m_fLaserMinHeight, 1.0f);
    // Fatal, because the next line reads the first tool.
    ASSERT_EQ(m_perf.GetSelectedToolCount(), 5);
    EXPECT_EQ(SelectedTools(m_perf)[0]->GetAngle(), 45.0f);
}

TEST_F(LaserModeToolingTest, OkChecksTheSmallestAgainstTheLargestOfTheChosenShape) {
    const char* diameters =
        "The smallest diameter should be smaller than the largest diameter !\nThe diameter parameters need to be modified!";
    const char* widths =
        "The smallest width should be smaller than the largest width !\nThe width parameters need to be modified!";
    const char* bothEqual = "The Width and Height parameters cannot be equal!\nThe parameters need to be modified!";
    // Equal bounds are refused for diameters (4 and 4) and for a square's widths (2 and 2). A
    // rectangle is refused when both pairs are equal, but width 2 to 2 with height 3 to 5 passes.
    // The equal diameters left behind no longer matter by then.
    EXPECT_TRUE(Run([&](ModalDialog& d) {
        Type(d, D::IDC_MAX_DIAMETER, "4");
        EXPECT_EQ(PressOk(d), std::vector<std::string>{diameters});

        ShapeButton(d, 2)->click();
        EXPECT_EQ(CheckedShape(d), 2);
        EXPECT_EQ(EnabledSizes(d), "-w-");
        // Changing the shape disables the diameters but keeps their text.
        EXPECT_EQ(EditOf(d, D::IDC_MAX_DIAMETER)->text(), "4");
        Type(d, D::IDC_MIN_WIDTH, "2");
        Type(d, D::IDC_MAX_WIDTH, "2");
        EXPECT_EQ(PressOk(d), std::vector<std::string>{widths});

        ShapeButton(d, 3)->click();
        EXPECT_EQ(EnabledSizes(d), "-wh");
        Type(d, D::IDC_MIN_HEIGHT, "3");
        Type(d, D::IDC_MAX_HEIGHT, "3");
        EXPECT_EQ(PressOk(d), std::vector<std::string>{bothEqual});
        Type(d, D::IDC_MAX_HEIGHT, "5");
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_TRUE(PressOk(d).empty());
    }));
    EXPECT_EQ(m_perf.m_template.m_nLaserToolShape, 3);
    // The width stays at 2 while the height takes three even steps from 3 to 5.
    EXPECT_EQ(SelectedNames(m_perf),
              (Names{"AUTO-RECT W:2.000 H:3.000", "AUTO-RECT W:2.000 H:4.000", "AUTO-RECT W:2.000 H:5.000"}));
}

TEST_F(LaserModeToolingTest, InchLabelsAndAShapeOutsideTheButtons) {
    // Shape 0 has no button. It is shown as the octagon, stays 0 in the template after OK, and its
    // tools are made as octagons.
    m_perf.m_template.m_nLaserToolShape = 0;
    EXPECT_TRUE(Run(
        [](ModalDialog& d) {
            EXPECT_EQ(LabelText(d, D::IDC_UNIT_NOTE), "Note: The current unit system used is Imperial (inch)");
            EXPECT_EQ(LabelText(d, D::IDC_MAX_WIDTH_LABEL), "Width (inch)");
            EXPECT_EQ(LabelText(d, D::IDC_MIN_HEIGHT_LABEL), "Height (inch)");
            EXPECT_EQ(LabelText(d, D::IDC_MIN_DIAMETER_LABEL), "Diameter (inch)");
            EXPECT_EQ(CheckedShape(d), 9);
            EXPECT_EQ(EnabledSizes(d), "d--");
            EXPECT_TRUE(PressOk(d).empty());
        },
        0));
    EXPECT_EQ(m_perf.m_template.m_nLaserToolShape, 0);
    // The stored radius 2 gives diameter 4.000 here as in a metric document: the template's sizes
    // are taken in the document's unit, without conversion.
    EXPECT_EQ(SelectedNames(m_perf).front(), "AUTO-OCTAGON Dia:4.000");
}

// The laser and the group range dialogs alike: a shape the buttons do not
// offer is shown as the octagon and keeps its value until a shape button is
// clicked.
TEST_F(LaserModeToolingTest, AShapeOutsideTheButtonsKeepsItsValueUntilAButtonIsClicked) {
    for (const bool group : {false, true})
        for (const int shape : {0, 10, -3})
            for (const int clicked : {0, 9, 2}) {
                SCOPED_TRACE(std::to_string(group) + " " + std::to_string(shape) + " " + std::to_string(clicked));
                std::unique_ptr<ToolRangeDialog> dialog;
                if (group)
                    dialog = std::make_unique<CDialogAddGroup>();
                else
                    dialog = std::make_unique<CDialogLaserModeTooling>();
                // Assigns only the range part of the dialog. Every pair of bounds rises, so OK
                // accepts whichever shape is clicked.
                static_cast<ToolSizeRange&>(*dialog) = {shape, 3, 4.0f, 10.0f, 2.0f, 5.0f, 2.0f, 5.0f};
                ScopedModalScript script;
                script.Queue([clicked](ModalDialog& d) {
                    EXPECT_EQ(CheckedShape(d), 9);
                    EXPECT_EQ(EnabledSizes(d), "d--");
                    // 0 stands for no click. Clicking 9, which is shown as checked already, must
                    // still store 9: the click counts, not a change of the checked button.
                    if (clicked) ShapeButton(d, clicked)->click();
                    EXPECT_TRUE(PressOk(d).empty());
                });
                EXPECT_EQ(dialog->DoModal(), ModalDialog::IDOK);
                EXPECT_EQ(dialog->m_nToolShape, clicked ? clicked : shape);
            }
}

// Cancel drops what was typed but still rebuilds the selection from the unchanged template: PUNCH
// goes, and three tools from diameter 4 come, not seven from diameter 1.
TEST_F(LaserModeToolingTest, CancelKeepsTheTemplateAndRebuildsTheAutomaticTools) {
    m_perf.AddSelectedTool(RoundTool("PUNCH", 1.0f));
    EXPECT_FALSE(Run([](ModalDialog& d) {
        ShapeButton(d, 2)->click();
        Type(d, D::IDC_TOTAL_TOOLS, "7");
        Type(d, D::IDC_MIN_DIAMETER, "1");
        PressButton(d, ModalDialog::IDCANCEL);
    }));
    EXPECT_EQ(m_perf.m_template.m_nLaserToolShape, 1);
    EXPECT_EQ(m_perf.m_template.m_nLaserToolCount, 3);
    EXPECT_EQ(m_perf.m_template.m_fLaserMinRadius, 2.0f);
    EXPECT_EQ(SelectedNames(m_perf).size(), 3u);
    EXPECT_EQ(SelectedNames(m_perf).front(), "AUTO-ROUND Dia:4.000");
}

}  // namespace
