/*
 * Opens the tooling and pattern dialogs under a scripted modal loop and checks how they show,
 * correct, refuse and give back their values. A test sets public members on a dialog, hands
 * RunDialog a list of steps and reads the members again once DoModal has returned. The first step
 * works the dialog itself, and later steps serve the dialogs it opens, in the order they open.
 * Inside a step, controls are looked up by number through Find and its shorthands, and a message
 * recorder collects the texts of refused input. The fixtures provide the application and, for the
 * material tests, a library of three known materials.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/MaterialLibrary.h"
#include "datafiles/ToolLibrary.h"
#include "pattern/PatternTypePicture.h"
#include "platform/qt/ControlIds.h"
#include "resources/ImageBridge.h"
#include "support/QtTestSupport.h"
#include "support/TestSupport.h"
#include "tooling/DialogAddGroup.h"
#include "tooling/DialogCluster.h"
#include "tooling/DialogClusterSelector.h"
#include "tooling/DialogColorCalculation.h"
#include "tooling/DialogDataRange.h"
#include "tooling/DialogLaserModeTooling.h"
#include "tooling/DialogMaterialProp.h"
#include "tooling/DialogMaterialSelector.h"
#include "tooling/DialogMinClearance.h"
#include "tooling/DialogNonPunchArea.h"
#include "tooling/DialogPerfPattern.h"
#include "tooling/DialogPerfpatternMain.h"
#include "tooling/PatternPictures.h"
#include "tooling/PerfpatternPages.h"
#include "tooling/ToolingDlg.h"

namespace {

// Returns the control with this number as the wanted class. qobject_cast passes null through, so a
// missing number and a control of another class fail alike, and the number in the message tells
// which lookup it was. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value.
template <class Control = QWidget>
Control* Find(const QWidget* page, int id) {
    auto* control = qobject_cast<Control*>(FindControl(page, id));
    EXPECT_NE(control, nullptr) << "no control " << id;
    return control;
}

QLineEdit* Edit(const QWidget* page, int id) { return Find<QLineEdit>(page, id); }
QRadioButton* Radio(const QWidget* page, int id) { return Find<QRadioButton>(page, id); }
QSlider* Slider(const QWidget* page, int id) { return Find<QSlider>(page, id); }

// Runs dialog through the steps (the first works the dialog itself, the
// others the dialogs it opens); returns DoModal's answer.
int RunDialog(ModalDialog& dialog, std::vector<std::function<void(ModalDialog&)>> steps) {
    // The script has to be filled before DoModal, because that call returns only when the dialog
    // has closed. It stays in scope until then, so that nested dialogs find their steps too.
    ScopedModalScript script;
    // The vector was taken by value, so its steps can be moved out. Their order is the order in
    // which the dialogs are expected to open.
    for (auto& step : steps) script.Queue(std::move(step));
    return dialog.DoModal();
}

// The radio buttons of a page that are checked, by control number.
std::vector<int> Checked(const QWidget* page) {
    // The search goes through all descendants, so buttons inside group boxes count, and so do
    // hidden or disabled ones.
    std::vector<int> ids;
    for (QRadioButton* radio : page->findChildren<QRadioButton*>())
        if (radio->isChecked()) ids.push_back(GetControlId(radio));
    // Sorting makes the result independent of the order in which the page created its buttons. An
    // expected list must therefore name its controls in ascending number.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Flattens a two-level tree into one list: a group gives its bare text and its children follow
// with two leading spaces. A group "All Material Type" holding STEEL gives "All Material Type", "
// STEEL". The indent lets a comparison tell a group from an entry of the same name; levels below
// the second are not listed.
std::vector<std::string> TreeRows(const QTreeWidget* tree) {
    std::vector<std::string> rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = tree->topLevelItem(i);
        rows.push_back(group->text(0).toStdString());
        for (int j = 0; j < group->childCount(); ++j) rows.push_back("  " + group->child(j)->text(0).toStdString());
    }
    return rows;
}

// Emits the tree's signal directly instead of sending mouse events, so the row needs no position
// on the screen and its group need not be expanded. When several rows carry the text, the first
// one found is used.
void DoubleClick(QTreeWidget* tree, const QString& text) {
    // Materials and tools sit below their group rows, so without the recursive flag only the
    // groups would be found.
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    // On failure this leaves the helper, not the calling step, which goes on without the double
    // click.
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    emit tree->itemDoubleClicked(found.front(), 0);
}

// Base of the dialog tests. Qt needs an application object before the first widget is built, and
// the test bodies build their dialogs themselves, so it is asked for in SetUp.
class ToolingDialogs : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }
};

}  // namespace

// One dialog is walked through two refusals and then the upper bound, a second one through the
// lower bound and the inch texts. Both bounds belong to the range: 100 and 0 are accepted.
TEST_F(ToolingDialogs, MinimumClearanceTakesZeroToHundredInTheDocumentUnit) {
    using D = CDialogMinClearance;
    // The unit is left as constructed here, which gives the millimetre texts; the second dialog
    // sets 0 to get inches.
    CDialogMinClearance metric;
    metric.m_fMinClearance = 2.5f;
    EXPECT_EQ(RunDialog(metric, {[](ModalDialog& d) {
                  EXPECT_EQ(d.windowTitle(), "Minimum Clearance ");
                  EXPECT_EQ(Find<QLabel>(&d, D::IDC_CLEARANCE_LABEL)->text(), "Minimum Clearance (mm)");
                  EXPECT_EQ(Find<QLabel>(&d, D::IDC_UNIT_NOTE)->text(),
                            "Note: The current unit system used is Metric (mm)");
                  EXPECT_EQ(Edit(&d, D::IDC_CLEARANCE)->text(), "2.5");
                  ScopedMessageRecorder messages;
                  // The text is out of range as soon as it is set, but this dialog checks at OK
                  // only, unlike the edits elsewhere that correct themselves while typing.
                  Edit(&d, D::IDC_CLEARANCE)->setText("100.5");
                  EXPECT_TRUE(messages.Texts().empty());  // nothing while typing
                  PressButton(d, ModalDialog::IDOK);
                  // A comma is not taken as a decimal separator, so "1,5" is refused as no number
                  // at all rather than read as 1 or 1.5.
                  Edit(&d, D::IDC_CLEARANCE)->setText("1,5");
                  PressButton(d, ModalDialog::IDOK);
                  // One message for each refused OK, in the order pressed: the range first, then
                  // the text that is no number.
                  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Enter a number between 0 and 100.",
                                                                         "Enter a number."}));
                  // Rejected is the value a QDialog result has until something accepts it, so this
                  // shows that neither refused OK has accepted the dialog.
                  EXPECT_EQ(d.result(), QDialog::Rejected);
                  Edit(&d, D::IDC_CLEARANCE)->setText("100");
                  PressButton(d, ModalDialog::IDOK);
              }}),
              ModalDialog::IDOK);
    EXPECT_EQ(metric.m_fMinClearance, 100.0f);

    CDialogMinClearance inch;
    inch.m_nSystemUnit = 0;
    RunDialog(inch, {[](ModalDialog& d) {
        EXPECT_EQ(Find<QLabel>(&d, D::IDC_CLEARANCE_LABEL)->text(), "Minimum Clearance (inch)");
        EXPECT_EQ(Find<QLabel>(&d, D::IDC_UNIT_NOTE)->text(), "Note: The current unit system used is Imperial (inch)");
        Edit(&d, D::IDC_CLEARANCE)->setText("0");
        PressButton(d, ModalDialog::IDOK);
    }});
    EXPECT_EQ(inch.m_fMinClearance, 0.0f);
}

// Edit and slider are two views of one percentage. Each change on one side is checked on the
// other, including what happens at both ends and with text that is no integer.
TEST_F(ToolingDialogs, NonPunchEditAndSliderFollowEachOtherWithinZeroToHundred) {
    CDialogNonPunchArea dialog;
    dialog.m_nNonPunchPercent = 12;
    RunDialog(dialog, {[](ModalDialog& d) {
        QLineEdit* edit = Edit(&d, CDialogNonPunchArea::IDC_PERCENT);
        QSlider* slider = Slider(&d, CDialogNonPunchArea::IDC_PERCENT_SLIDER);
        EXPECT_EQ(edit->text(), "12");
        EXPECT_EQ(slider->value(), 12);
        // A number outside the range is replaced while typing: 150 becomes 100 and -5 becomes 0,
        // with no need for OK.
        edit->setText("150");
        EXPECT_EQ(edit->text(), "100");
        EXPECT_EQ(slider->value(), 100);
        edit->setText("-5");
        EXPECT_EQ(edit->text(), "0");
        // A page step down at the lower end has to stay at 0, as the two steps up from 99 below
        // have to stop at 100.
        slider->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_EQ(edit->text(), "0");
        edit->setText("99");
        slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(edit->text(), "100");
        slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(edit->text(), "100");
        slider->setValue(40);
        EXPECT_EQ(edit->text(), "40");
        // The page keys run opposite to a plain QSlider, where PageUp raises the value. Here
        // PageUp takes 40 to 39 and two PageDown presses take 39 to 41, one unit for each key.
        PressKey(slider, Qt::Key_PageUp);
        EXPECT_EQ(edit->text(), "39");
        PressKey(slider, Qt::Key_PageDown);
        PressKey(slider, Qt::Key_PageDown);
        EXPECT_EQ(edit->text(), "41");
        // Puts the slider on a known value, so that the check after "4x" shows the slider did not
        // move for text that is no integer.
        slider->setValue(40);
        edit->setText("4x");
        EXPECT_EQ(slider->value(), 40);
        // The recorder starts here, so the list compared below holds only what OK reports for
        // "4x".
        ScopedMessageRecorder messages;
        PressButton(d, ModalDialog::IDOK);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Enter an integer."});
        edit->setText("45");
        PressButton(d, ModalDialog::IDOK);
    }});
    EXPECT_EQ(dialog.m_nNonPunchPercent, 45);
}

// The first part covers two types that mark the same radio button, the second the limits of the
// tolerance and what a disabled tolerance gives back.
TEST_F(ToolingDialogs, DataRangeMarksItsTypeAndKeepsTheToleranceWithinOneToTen) {
    using D = CDialogDataRange;
    // Types 0 and 9 both show as the tool colour choice. Each must come back as it went in when no
    // button is clicked, so OK may not replace the stored type by one common number for the marked
    // button.
    for (int type : {0, 9}) {
        CDialogDataRange dialog;
        dialog.m_nDataRangeType = type;
        dialog.m_nColorTolerance = 4;
        RunDialog(dialog, {[](ModalDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Data Range Classification");
            EXPECT_EQ(Checked(&d), std::vector<int>{D::IDC_BY_TOOL_COLOR});
            EXPECT_TRUE(Edit(&d, D::IDC_TOLERANCE)->isEnabled());
            PressButton(d, ModalDialog::IDOK);
        }});
        EXPECT_EQ(dialog.m_nDataRangeType, type);
    }

    CDialogDataRange dialog;
    dialog.m_nDataRangeType = 8;
    dialog.m_nColorTolerance = 4;
    RunDialog(dialog, {[](ModalDialog& d) {
        ScopedMessageRecorder messages;
        // The tolerance is corrected during typing and each correction gives its message at once:
        // 0 becomes 1 and 25 becomes 10. Both messages are therefore there before OK is pressed.
        Edit(&d, D::IDC_TOLERANCE)->setText("0");
        EXPECT_EQ(Edit(&d, D::IDC_TOLERANCE)->text(), "1");
        Edit(&d, D::IDC_TOLERANCE)->setText("25");
        EXPECT_EQ(Edit(&d, D::IDC_TOLERANCE)->text(), "10");
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Minimum Pixel tolerance is 1",
                                                               "Maximum Pixel tolerance is 10"}));
        // This choice does not use the tolerance, so its edit is disabled. The corrected 10 still
        // comes back after OK, as the check at the end shows.
        Radio(&d, D::IDC_ORDER_PRIORITY_2)->click();
        EXPECT_EQ(Checked(&d), std::vector<int>{D::IDC_ORDER_PRIORITY_2});
        EXPECT_FALSE(Edit(&d, D::IDC_TOLERANCE)->isEnabled());
        PressButton(d, ModalDialog::IDOK);
    }});
    EXPECT_EQ(dialog.m_nDataRangeType, 2);
    EXPECT_EQ(dialog.m_nColorTolerance, 10);
}

// Goes through the weights in four states: shown but unused, used with a bad sum, unused with a
// zero sum, and typed as no number and then abandoned.
TEST_F(ToolingDialogs, PixelCalculationEnablesTheWeightsForTheCustomValueOnly) {
    using D = CDialogColorCalculation;
    CDialogColorCalculation blue;
    blue.m_nPixelCalculation = 8;
    // A value other than the constructed one shows that a disabled edit still displays its member
    // and gives it back.
    blue.m_fCustomRed = 0.2f;
    EXPECT_EQ(RunDialog(blue, {[](ModalDialog& d) {
                  EXPECT_EQ(Checked(&d), std::vector<int>{D::IDC_BLUE_COMPONENT});
                  EXPECT_FALSE(Edit(&d, D::IDC_RED)->isEnabled());
                  EXPECT_EQ(Edit(&d, D::IDC_RED)->text(), "0.2");
                  PressButton(d, ModalDialog::IDOK);
              }}),
              ModalDialog::IDOK);
    EXPECT_EQ(blue.m_nPixelCalculation, 8);
    EXPECT_EQ(blue.m_fCustomRed, 0.2f);
    // Nothing in this test sets the green weight, so 0.33 is the value the dialog was constructed
    // with, carried through OK unchanged.
    EXPECT_EQ(blue.m_fCustomGreen, 0.33f);

    // Weights that add up to nothing are refused while they are used.
    CDialogColorCalculation custom;
    custom.m_nPixelCalculation = 1;
    RunDialog(custom, {[](ModalDialog& d) {
        Radio(&d, D::IDC_CUSTOM_RGB)->click();
        EXPECT_TRUE(Edit(&d, D::IDC_GREEN)->isEnabled());
        Edit(&d, D::IDC_RED)->setText("0");
        // The sum decides, not the single weight: 0 - 1 + 1 is 0 and is refused, while 0 - 1 + 2
        // is 1 and passes with the negative green weight kept.
        Edit(&d, D::IDC_GREEN)->setText("-1");
        Edit(&d, D::IDC_BLUE)->setText("1");
        ScopedMessageRecorder messages;
        PressButton(d, ModalDialog::IDOK);
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"The Red, Green and Blue values must add up to more than 0."});
        Edit(&d, D::IDC_BLUE)->setText("2");
        PressButton(d, ModalDialog::IDOK);
    }});
    // Clicking the custom button turned the given 1 into 9, the type number under which the
    // weights are used.
    EXPECT_EQ(custom.m_nPixelCalculation, 9);
    EXPECT_EQ(custom.m_fCustomGreen, -1.0f);
    EXPECT_EQ(custom.m_fCustomBlue, 2.0f);

    // All three weights are 0, which the custom choice would refuse. The calculation is left as
    // constructed, which does not use them, so OK closes at the first press.
    CDialogColorCalculation unused;
    unused.m_fCustomRed = unused.m_fCustomGreen = unused.m_fCustomBlue = 0.0f;
    EXPECT_EQ(RunDialog(unused, {[](ModalDialog& d) { PressButton(d, ModalDialog::IDOK); }}), ModalDialog::IDOK);

    // A weight that is no number is refused while the weights are used; once
    // another calculation disables them, the weight shown before comes back
    // and OK closes. A weight typed as a number stays as typed.
    CDialogColorCalculation abandoned;
    abandoned.m_fCustomRed = 0.2f;
    EXPECT_EQ(RunDialog(abandoned, {[](ModalDialog& d) {
                  Radio(&d, D::IDC_CUSTOM_RGB)->click();
                  // Common number parsers accept "nan", so this text reaches a case that plain
                  // letters would not: the dialog has to refuse it as a number too.
                  Edit(&d, D::IDC_RED)->setText("nan");
                  Edit(&d, D::IDC_GREEN)->setText("0.5");
                  ScopedMessageRecorder messages;
                  PressButton(d, ModalDialog::IDOK);
                  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Enter a number."});
                  EXPECT_EQ(d.result(), QDialog::Rejected);
                  Radio(&d, D::IDC_AVERAGING)->click();
                  EXPECT_EQ(Edit(&d, D::IDC_RED)->text(), "0.2");
                  PressButton(d, ModalDialog::IDOK);
                  // The count is still one, so the second OK closed without another message.
                  EXPECT_EQ(messages.Texts().size(), 1u);
              }}),
              ModalDialog::IDOK);
    // The type is that of the averaging button clicked last. Red is back at the 0.2 it came with,
    // while green keeps the 0.5 typed in between.
    EXPECT_EQ(abandoned.m_nPixelCalculation, 1);
    EXPECT_EQ(abandoned.m_fCustomRed, 0.2f);
    EXPECT_EQ(abandoned.m_fCustomGreen, 0.5f);
}

// Adds a material library with a fixed content. The tests rely on the order of the names as well:
// STEEL is first and so is the one that replaces an unknown name.
class MaterialDialogs : public ToolingDialogs {
protected:
    void SetUp() override {
        ToolingDialogs::SetUp();
        // Clears whatever the library holds after construction, so that the three names below are
        // the whole list.
        materials.DeleteAllMaterials();
        for (const char* name : {"STEEL", "ALUMINIUM", "BRASS"})
            materials.AddMaterial(std::make_unique<CMaterialDatabase>(name, 0x808080, 7.85f, 400.0f));
    }
    // The dialogs work on this very object, not on a copy: the refill test finds the default
    // materials in it after its dialog has closed. As a fixture member it outlives the dialogs
    // built in the test bodies.
    MaterialLibrary materials;
};

// Collects one refusal of each kind in a single run. After each refusal the bad value is replaced
// before the next is tried, so that every OK meets exactly one fault.
TEST_F(MaterialDialogs, SheetSizesAreTakenAsPositiveAndTheThicknessWithinItsRange) {
    using D = CDialogMaterialProp;
    CDialogMaterialProp dialog(materials);
    dialog.m_fSheetWidth = 1000.0f;
    dialog.m_fSheetHeight = 500.0f;
    dialog.m_fThickness = 2.0f;
    dialog.m_fBorderTop = -3.0f;
    dialog.m_strMaterialName = "BRASS";
    const int answer = RunDialog(dialog, {[](ModalDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Material Property");
        EXPECT_EQ(Find<QPushButton>(&d, D::IDC_SELECT_MATERIAL)->text(), "BRASS");
        EXPECT_EQ(Find<QLabel>(&d, D::IDC_THICKNESS_LABEL)->text(), "Sheet Thickness (mm)");
        EXPECT_EQ(Find<QLabel>(&d, D::IDC_WIDTH_LABEL)->text(), "Sheet Width (mm)");
        EXPECT_EQ(Find<QLabel>(&d, D::IDC_HEIGHT_LABEL)->text(), "Sheet Height (mm)");
        EXPECT_EQ(Edit(&d, D::IDC_BORDER_TOP)->text(), "-3");
        // The sign is dropped as soon as the text is a negative number, before OK.
        Edit(&d, D::IDC_SHEET_WIDTH)->setText("-500");
        EXPECT_EQ(Edit(&d, D::IDC_SHEET_WIDTH)->text(), "500");
        // A lone minus sign is no number yet, only the possible start of one. It must stay as
        // typed, and OK is what refuses it.
        Edit(&d, D::IDC_SHEET_HEIGHT)->setText("-");
        EXPECT_EQ(Edit(&d, D::IDC_SHEET_HEIGHT)->text(), "-");

        ScopedMessageRecorder messages;
        PressButton(d, ModalDialog::IDOK);
        Edit(&d, D::IDC_SHEET_HEIGHT)->setText("0");
        PressButton(d, ModalDialog::IDOK);
        // The height has to be valid again before the thickness is tried, or OK would go on
        // reporting the size.
        Edit(&d, D::IDC_SHEET_HEIGHT)->setText("250");
        // One value below the range of 0.001 to 10 and one above it; both get the same message.
        for (const char* refused : {"0", "10.5"}) {
            Edit(&d, D::IDC_THICKNESS)->setText(refused);
            PressButton(d, ModalDialog::IDOK);
        }
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{
                                        "Enter a number.", "The Sheet Width and Height must be larger than 0 !",
                                        "Enter a number between 0.001 and 10.",
                                        "Enter a number between 0.001 and 10."}));
        EXPECT_EQ(d.result(), QDialog::Rejected);
        // The lower bound itself is accepted. The inch dialog further down does the same for the
        // upper bound, 10.
        Edit(&d, D::IDC_THICKNESS)->setText("0.001");
        PressButton(d, ModalDialog::IDOK);
    }});
    EXPECT_EQ(answer, ModalDialog::IDOK);
    EXPECT_EQ(dialog.m_fSheetWidth, 500.0f);
    EXPECT_EQ(dialog.m_fSheetHeight, 250.0f);
    EXPECT_EQ(dialog.m_fThickness, 0.001f);
    EXPECT_EQ(dialog.m_fBorderTop, -3.0f);  // borders are the generation's to check

    CDialogMaterialProp inch(materials);
    // The value 2 gives the inch texts here, as 0 does for the clearance dialog; 1 is the number
    // used for millimetres in the length tests.
    inch.m_nSystemUnit = 2;
    inch.m_fSheetWidth = inch.m_fSheetHeight = 40.0f;
    inch.m_fThickness = 10.0f;
    inch.m_strMaterialName = "STEEL";
    EXPECT_EQ(RunDialog(inch, {[](ModalDialog& d) {
                  EXPECT_EQ(Find<QLabel>(&d, D::IDC_UNIT_NOTE)->text(),
                            "Note: The current unit system used is Imperial (inch)");
                  EXPECT_EQ(Find<QLabel>(&d, D::IDC_HEIGHT_LABEL)->text(), "Sheet Height (inch)");
                  PressButton(d, ModalDialog::IDOK);
              }}),
              ModalDialog::IDOK);
}

// A negative size typed into one edit is corrected in that edit only: the
// other size edit keeps what was typed into it, a number or not, until OK.
TEST_F(MaterialDialogs, ASizeTakenAsPositiveLeavesTheOtherSizeAsTyped) {
    using D = CDialogMaterialProp;
    // Each case types a text into one size and then a negative number into the other. "abc" would
    // be lost or refused if both edits were read together, and "250.0" would turn into "250" if
    // both were written back, so the two texts catch different kinds of interference.
    const struct {
        int first;
        const char* firstText;
        int second;  // gets "-5"
    } cases[] = {
        {D::IDC_SHEET_HEIGHT, "abc", D::IDC_SHEET_WIDTH},
        {D::IDC_SHEET_WIDTH, "abc", D::IDC_SHEET_HEIGHT},
        {D::IDC_SHEET_HEIGHT, "250.0", D::IDC_SHEET_WIDTH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstText);
        CDialogMaterialProp dialog(materials);
        dialog.m_fSheetWidth = 1000.0f;
        dialog.m_fSheetHeight = 500.0f;
        dialog.m_fThickness = 2.0f;
        dialog.m_strMaterialName = "STEEL";
        // The case is captured by reference, which holds because RunDialog returns before the loop
        // moves on.
        RunDialog(dialog, {[&c](ModalDialog& d) {
            Edit(&d, c.first)->setText(c.firstText);
            Edit(&d, c.second)->setText("-5");
            EXPECT_EQ(Edit(&d, c.first)->text().toStdString(), c.firstText);
            EXPECT_EQ(Edit(&d, c.second)->text().toStdString(), "5");
            // The dialog is left by Cancel because "abc" would not pass OK.
            PressButton(d, ModalDialog::IDCANCEL);
        }});
    }
}

namespace {

// Eight lengths in the document's unit that six significant digits do not
// hold, smallest first: odd sixty-fourths of an inch in millimetres, and
// steps of 2.5 mm in inches, each worked in double and kept as float as a
// document converts its template.
std::vector<float> UnheldLengths(int32_t unit) {
    // Ascending order matters to the callers, who hand the lengths out by index: a minimum listed
    // just before its maximum gets the smaller value. Eight are enough for the longest list of
    // bound edits below, which has seven.
    std::vector<float> lengths;
    for (int i = 0; lengths.size() < 8; ++i) {
        const auto length =
            static_cast<float>(unit == 1 ? (2 * i + 3) * 25.4 / 64 : (i + 1) * 2.5 / 25.4);
        // Keeps a length only if reading back its displayed text would change it. For millimetres,
        // i = 0 gives 3 * 25.4 / 64 = 1.190625, which needs seven digits and is kept. A length
        // that survives the round trip would prove nothing, since a dialog that always reads its
        // edits would pass with it.
        if (Retyped(length) != length) lengths.push_back(length);
    }
    return lengths;
}

// Comparing the bits is stricter than comparing floats, for which 0 and -0 are equal.
uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

// A dialog's length and the edit that shows it.
struct BoundLength {
    float* value;
    int edit;
};

}  // namespace

// OK on edits that were not touched gives back the lengths that came in, to
// the bit; an edit whose text was typed, even the text it showed, is read as
// typed.
TEST_F(MaterialDialogs, UntouchedLengthsComeBackBitForBitAndTypedOnesAsTyped) {
    using Bound = std::vector<BoundLength>;
    // The open function builds the dialog, sets its unit and lists its bound lengths. It leaves
    // the lengths themselves to the loop below, which writes them through the pointers.
    struct LengthDialog {
        const char* name;
        std::function<std::unique_ptr<ModalDialog>(int32_t unit, Bound& lengths)> open;
    };
    // Shared by the two dialogs derived from the range dialog. Each minimum stands directly before
    // its maximum, so the ascending lengths give valid pairs, and typing every other edit touches
    // the minimum and leaves the maximum alone.
    const auto range = [](ToolRangeDialog& d, Bound& lengths) {
        lengths = {{&d.m_fMinDiameter, ToolRangeDialog::IDC_MIN_DIAMETER},
                   {&d.m_fMaxDiameter, ToolRangeDialog::IDC_MAX_DIAMETER},
                   {&d.m_fMinWidth, ToolRangeDialog::IDC_MIN_WIDTH},
                   {&d.m_fMaxWidth, ToolRangeDialog::IDC_MAX_WIDTH},
                   {&d.m_fMinHeight, ToolRangeDialog::IDC_MIN_HEIGHT},
                   {&d.m_fMaxHeight, ToolRangeDialog::IDC_MAX_HEIGHT}};
    };
    const LengthDialog dialogs[] = {
        {"material",
         [this](int32_t unit, Bound& lengths) {
             auto d = std::make_unique<CDialogMaterialProp>(materials);
             d->m_nSystemUnit = unit;
             d->m_strMaterialName = "STEEL";
             using D = CDialogMaterialProp;
             // The thickness comes first and so gets the smallest length, which keeps it inside
             // its range of 0.001 to 10.
             lengths = {{&d->m_fThickness, D::IDC_THICKNESS},       {&d->m_fBorderTop, D::IDC_BORDER_TOP},
                        {&d->m_fBorderBottom, D::IDC_BORDER_BOTTOM}, {&d->m_fBorderLeft, D::IDC_BORDER_LEFT},
                        {&d->m_fBorderRight, D::IDC_BORDER_RIGHT},   {&d->m_fSheetWidth, D::IDC_SHEET_WIDTH},
                        {&d->m_fSheetHeight, D::IDC_SHEET_HEIGHT}};
             return std::unique_ptr<ModalDialog>(std::move(d));
         }},
        {"clearance",
         [](int32_t unit, Bound& lengths) {
             auto d = std::make_unique<CDialogMinClearance>();
             d->m_nSystemUnit = unit;
             lengths = {{&d->m_fMinClearance, CDialogMinClearance::IDC_CLEARANCE}};
             return std::unique_ptr<ModalDialog>(std::move(d));
         }},
        {"group range",
         [range](int32_t unit, Bound& lengths) {
             auto d = std::make_unique<CDialogAddGroup>();
             d->m_nUnitSystem = unit;
             range(*d, lengths);
             return std::unique_ptr<ModalDialog>(std::move(d));
         }},
        {"laser tooling",
         [range](int32_t unit, Bound& lengths) {
             auto d = std::make_unique<CDialogLaserModeTooling>();
             d->m_nUnitSystem = unit;
             range(*d, lengths);
             // The angle is no length but has to come back in the same way. As the seventh entry,
             // index 6, it is among the edits that are typed again.
             lengths.push_back({&d->m_fAngle, CDialogLaserModeTooling::IDC_ANGLE});
             return std::unique_ptr<ModalDialog>(std::move(d));
         }},
    };
    for (const int32_t unit : {1, 0}) {
        const std::vector<float> lengths = UnheldLengths(unit);
        for (const LengthDialog& c : dialogs) {
            // The first round leaves all edits alone, the second types into those with an even
            // index. In the second round touched and untouched edits sit side by side, so a dialog
            // that kept one common mark for all its edits would fail.
            for (const bool typing : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (unit == 1 ? " mm" : " inch") + (typing ? " typed" : ""));
                Bound bound;
                const std::unique_ptr<ModalDialog> dialog = c.open(unit, bound);
                // The values have to be in the members before the dialog runs, since the edits are
                // filled from them.
                for (size_t k = 0; k < bound.size(); ++k) *bound[k].value = lengths[k];
                const int answer = RunDialog(*dialog, {[&](ModalDialog& d) {
                    // Every other edit is typed again as it shows its length.
                    for (size_t k = 0; typing && k < bound.size(); k += 2) {
                        QLineEdit* edit = Edit(&d, bound[k].edit);
                        const QString shown = edit->text();
                        // QLineEdit reports no change when it is set to the text it already has.
                        // Clearing it first makes the next call a real change, so the dialog sees
                        // the text as typed.
                        edit->clear();
                        edit->setText(shown);
                    }
                    ScopedMessageRecorder messages;
                    PressButton(d, ModalDialog::IDOK);
                    // An empty list rules out that a value was refused or corrected on the way,
                    // which would make the bit comparison meaningless.
                    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
                }});
                EXPECT_EQ(answer, ModalDialog::IDOK);
                for (size_t k = 0; k < bound.size(); ++k) {
                    // A typed edit gives what its displayed text reads as, an untouched one the
                    // exact float that came in. With typing on, index 0 expects the reread value
                    // and index 1 the original.
                    const float expected = typing && k % 2 == 0 ? Retyped(lengths[k]) : lengths[k];
                    EXPECT_EQ(Bits(*bound[k].value), Bits(expected)) << "length " << k << ": " << *bound[k].value;
                }
            }
        }
    }
}

// Three steps for three dialogs: the property dialog, the selector that is cancelled, and the
// selector in which a material is chosen. The two selector steps run inside the two button clicks
// of the first step.
TEST_F(MaterialDialogs, MaterialNamesComeFromTheListAndTheSelector) {
    using Prop = CDialogMaterialProp;
    using Selector = CDialogMaterialSelector;
    CDialogMaterialProp dialog(materials);
    dialog.m_fSheetWidth = dialog.m_fSheetHeight = 100.0f;
    dialog.m_fThickness = 1.0f;
    // The library has "BRASS", and the names are compared with their case, so this counts as
    // unknown and is replaced by the first material.
    dialog.m_strMaterialName = "brass";
    // Declared outside the steps because the message comes while the dialog opens: the first step
    // already finds STEEL on the button.
    ScopedMessageRecorder messages;
    RunDialog(dialog, {[](ModalDialog& d) {
                     EXPECT_EQ(Find<QPushButton>(&d, Prop::IDC_SELECT_MATERIAL)->text(), "STEEL");
                     Find<QPushButton>(&d, Prop::IDC_SELECT_MATERIAL)->click();  // cancelled: the name stays
                     // The click returns only after the nested selector has closed, so the button
                     // text can be checked on the next line.
                     Find<QPushButton>(&d, Prop::IDC_SELECT_MATERIAL)->click();
                     EXPECT_EQ(Find<QPushButton>(&d, Prop::IDC_SELECT_MATERIAL)->text(), "BRASS");
                     PressButton(d, ModalDialog::IDOK);
                 },
                 [](ModalDialog& d) {
                     auto* tree = Find<QTreeWidget>(&d, Selector::IDC_MATERIAL_TREE);
                     EXPECT_EQ(d.windowTitle(), "Material Selector");
                     EXPECT_EQ(TreeRows(tree), (std::vector<std::string>{"All Material Type", "  STEEL",
                                                                          "  ALUMINIUM", "  BRASS"}));
                     // A group row is no material. The double click on it must not accept the
                     // selector, which is then closed by Cancel.
                     DoubleClick(tree, "All Material Type");
                     EXPECT_EQ(d.result(), QDialog::Rejected);
                     PressButton(d, ModalDialog::IDCANCEL);
                 },
                 [](ModalDialog& d) {
                     // A double click on a material both chooses it and closes the selector, so no
                     // button is pressed here.
                     DoubleClick(Find<QTreeWidget>(&d, Selector::IDC_MATERIAL_TREE), "BRASS");
                 }});
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The material name is invalid.\nThe first material in the "
                                                         "Material Database will be used to replace it!"});
    EXPECT_EQ(dialog.m_strMaterialName, "BRASS");
}

// The refill and its messages belong to opening the dialog. The step only cancels, and the library
// and the name are changed all the same.
TEST_F(MaterialDialogs, AnEmptyMaterialListIsRefilledWithTheDefaults) {
    // Removes the three materials that SetUp added, which leaves the library empty.
    materials.DeleteAllMaterials();
    CDialogMaterialProp dialog(materials);
    dialog.m_fSheetWidth = dialog.m_fSheetHeight = 100.0f;
    dialog.m_fThickness = 1.0f;
    ScopedMessageRecorder messages;
    RunDialog(dialog, {[](ModalDialog& d) { PressButton(d, ModalDialog::IDCANCEL); }});
    ASSERT_EQ(messages.Texts().size(), 3u);
    EXPECT_EQ(messages.Texts()[0], "There is no material in the Material Database\nThe Default Material Database "
                                   "will be loaded into the system!");
    EXPECT_EQ(messages.Texts()[1], "The Default Material Database has been loaded.");
    EXPECT_EQ(materials.GetMaterialCount(), 5);
    auto pos = materials.GetMaterialHeadPosition();
    // The name in the dialog has to be the first of the refilled list, so the choice of a
    // replacement comes after the defaults are loaded.
    EXPECT_EQ(dialog.m_strMaterialName, materials.GetNextMaterial(pos)->GetName());
}

// The type given in picks the tab the dialog opens on, and the tab open at OK gives the type that
// comes out, as its index plus one. Tab 0 gives type 1 and tab 4 gives type 5.
TEST_F(ToolingDialogs, PatternTypeIsTheTabSelectedAtOk) {
    struct Case {
        int given;
        int tab;       // -1: leave the tab the dialog opened on
        int expected;
    };
    // The types 0 and 7 have no tab of their own and come out as 6, while 3 comes back as 3 if no
    // tab is touched.
    for (const Case& c : {Case{0, -1, 6}, Case{7, -1, 6}, Case{3, -1, 3}, Case{3, 0, 1}, Case{1, 4, 5}}) {
        CDialogPerfpatternMain dialog;
        dialog.m_nPatternType = c.given;
        const int tab = c.tab;
        RunDialog(dialog, {[tab](ModalDialog& d) {
            auto& main = static_cast<CDialogPerfpatternMain&>(d);
            EXPECT_EQ(d.windowTitle(), "Perforated Pattern Type");
            if (tab >= 0) {
                // Passes through another tab first, to show that the tab open at OK counts and not
                // one visited before it.
                main.m_pTabs->setCurrentIndex(3);
                main.m_pTabs->setCurrentIndex(tab);
            }
            // This dialog has its own numbers for OK and Cancel, but DoModal still answers with
            // the common IDOK or IDCANCEL.
            PressButton(d, CDialogPerfpatternMain::IDC_OK);
        }});
        EXPECT_EQ(dialog.m_nPatternType, c.expected) << c.given << " " << c.tab;
    }

    CDialogPerfpatternMain cancelled;
    cancelled.m_nPatternType = 2;
    EXPECT_EQ(RunDialog(cancelled, {[](ModalDialog& d) { PressButton(d, CDialogPerfpatternMain::IDC_CANCEL); }}),
              ModalDialog::IDCANCEL);
}

// Sets members on many pages and presses OK on the first tab without touching a control. The
// values must survive the trip through the edits and sliders, also on pages that were not brought
// to the front.
TEST_F(ToolingDialogs, EveryPageGivesItsValuesBackWhetherShownOrNot) {
    using Rect = CDialogPerfpatternRect;
    using Circular = CDialogPerfpatternCircular;
    using Spiral = CDialogPerfpatternSpiral;
    using Random = CDialogPerfpatternRandom;
    CDialogPerfpatternMain dialog;
    dialog.m_nPatternType = 1;
    dialog.m_pageRect->m_fRectangleRatio = 0.75f;
    dialog.m_pageRect->m_nRectInclination = -20;
    dialog.m_pageRect->m_bGapCalculation = 0;
    dialog.m_pageAngle->m_nPatternAngle = 30;
    dialog.m_pageAngle->m_nAngleInclination = 10;
    dialog.m_pageAngle->m_bAngleToolRotation = 1;
    dialog.m_pageCircular->m_bCircularCoverage = 1;
    dialog.m_pageCircular->m_nCircularAngleDirection = 2;
    dialog.m_pageCircular->m_nCircularSeedingFactor = 12;
    // The slider holds whole numbers and shows 12 for this factor. The value given back must still
    // be 12.7, so showing it on the slider may not write the slider's position back.
    dialog.m_pageSpiral->m_fSpiralAngleFactor = 12.7f;
    // The page marks the tangential button for 7 and has to return 7, not the number that a click
    // on that button would store.
    dialog.m_pageSpiral->m_nSpiralAngleDirection = 7;
    dialog.m_pageRandom1->m_nCandidates = 33;
    dialog.m_pageRandom2->m_bReuse = 1;
    dialog.m_pageStipple1.m_nSamples = 4321;
    dialog.m_pageStipple2.m_nRotationOffset = 44;
    RunDialog(dialog, {[](ModalDialog& d) {
        auto& main = static_cast<CDialogPerfpatternMain&>(d);
        EXPECT_EQ(Edit(main.m_pageRect, Rect::IDC_RATIO)->text(), "0.75");
        EXPECT_EQ(Edit(main.m_pageRect, Rect::IDC_INCLINATION)->text(), "-20");
        EXPECT_EQ(Slider(main.m_pageRect, Rect::IDC_INCLINATION_SLIDER)->value(), -20);
        EXPECT_EQ(Checked(main.m_pageCircular),
                  (std::vector<int>{Circular::IDC_CIRCULAR_COVERAGE, Circular::IDC_GLOBAL_ROTATION,
                                    Circular::IDC_SEEDING[6]}));
        EXPECT_EQ(Checked(main.m_pageSpiral),
                  (std::vector<int>{Spiral::IDC_RECTANGULAR_COVERAGE, Spiral::IDC_TANGENTIAL_ROTATION}));
        EXPECT_EQ(Slider(main.m_pageSpiral, Spiral::IDC_FACTOR_SLIDER)->value(), 12);
        // Asks for the visibility relative to the page, so the answer does not depend on which tab
        // is in front. The box is hidden here, yet its value of 1 has to come back.
        EXPECT_FALSE(Find<QCheckBox>(main.m_pageRandom2, Random::IDC_REUSE)->isVisibleTo(main.m_pageRandom2));
        PressButton(d, CDialogPerfpatternMain::IDC_OK);
    }});
    EXPECT_EQ(dialog.m_nPatternType, 1);
    EXPECT_EQ(dialog.m_pageRect->m_fRectangleRatio, 0.75f);
    EXPECT_EQ(dialog.m_pageRect->m_nRectInclination, -20);
    EXPECT_EQ(dialog.m_pageRect->m_bGapCalculation, 0);
    EXPECT_EQ(dialog.m_pageAngle->m_nPatternAngle, 30);
    EXPECT_EQ(dialog.m_pageAngle->m_nAngleInclination, 10);
    EXPECT_EQ(dialog.m_pageAngle->m_bAngleToolRotation, 1);
    EXPECT_EQ(dialog.m_pageCircular->m_nCircularSeedingFactor, 12);
    EXPECT_EQ(dialog.m_pageCircular->m_nCircularAngleDirection, 2);
    EXPECT_EQ(dialog.m_pageSpiral->m_fSpiralAngleFactor, 12.7f);
    EXPECT_EQ(dialog.m_pageSpiral->m_nSpiralAngleDirection, 7);
    EXPECT_EQ(dialog.m_pageRandom1->m_nCandidates, 33);
    EXPECT_EQ(dialog.m_pageRandom2->m_bReuse, 1);
    EXPECT_EQ(dialog.m_pageStipple1.m_nSamples, 4321);
    EXPECT_EQ(dialog.m_pageStipple2.m_nRotationOffset, 44);
}

// Works the controls of several pages without switching tabs. Some members are read while the
// dialog is still open, which shows that those changes reach the page at once and not only at OK.
TEST_F(ToolingDialogs, PageControlsChangeTheirValues) {
    using Rect = CDialogPerfpatternRect;
    using Angle = CDialogPerfpatternAngle;
    using Spiral = CDialogPerfpatternSpiral;
    using Random = CDialogPerfpatternRandom;
    CDialogPerfpatternMain dialog;
    dialog.m_pageAngle->m_nPatternAngle = 17;
    dialog.m_pageCircular->m_nCircularSeedingFactor = 12;
    dialog.m_pageRandom1->m_nCandidates = 11;
    RunDialog(dialog, {[](ModalDialog& d) {
        auto& main = static_cast<CDialogPerfpatternMain&>(d);
        QSlider* angle = Slider(main.m_pageAngle, Angle::IDC_ANGLE_SLIDER);
        // A page step goes to the next multiple of 5 rather than by a fixed amount: 17 goes down
        // to 15 and, below, 72 goes up to 75.
        angle->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_EQ(Edit(main.m_pageAngle, Angle::IDC_PATTERN_ANGLE)->text(), "15");
        angle->setValue(72);
        angle->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(main.m_pageAngle->m_nPatternAngle, 75);
        Slider(main.m_pageAngle, Angle::IDC_INCLINATION_SLIDER)->triggerAction(QAbstractSlider::SliderPageStepSub);
        // A step down goes below zero, since the inclination has a signed range.
        EXPECT_EQ(main.m_pageAngle->m_nAngleInclination, -5);

        QLineEdit* factor = Edit(main.m_pageSpiral, Spiral::IDC_ANGLE_FACTOR);
        factor->setText("250");
        EXPECT_EQ(factor->text(), "100");
        // Typing 12.7 moves the slider to 12 but leaves the factor at 12.7; only moving the slider
        // itself makes the factor a whole number.
        factor->setText("12.7");
        EXPECT_EQ(Slider(main.m_pageSpiral, Spiral::IDC_FACTOR_SLIDER)->value(), 12);
        EXPECT_EQ(main.m_pageSpiral->m_fSpiralAngleFactor, 12.7f);
        Slider(main.m_pageSpiral, Spiral::IDC_FACTOR_SLIDER)->setValue(30);
        EXPECT_EQ(main.m_pageSpiral->m_fSpiralAngleFactor, 30.0f);
        EXPECT_EQ(factor->text(), "30");

        // The index counts the buttons, not the factor: the button at index 2 stands for 5, and
        // the one at index 6 in the test before stands for 12.
        Radio(main.m_pageCircular, CDialogPerfpatternCircular::IDC_SEEDING[2])->click();
        Radio(main.m_pageRect, Rect::IDC_GAP_WIDTH_HEIGHT)->click();
        Radio(main.m_pageRect, Rect::IDC_ROTATE_INCLINED)->click();
        Slider(main.m_pageRandom1, Random::IDC_CANDIDATES_SLIDER)->triggerAction(QAbstractSlider::SliderPageStepSub);
        Find<QCheckBox>(main.m_pageRandom1, Random::IDC_REUSE)->click();
        PressButton(d, CDialogPerfpatternMain::IDC_OK);
    }});
    EXPECT_EQ(dialog.m_pageCircular->m_nCircularSeedingFactor, 5);
    EXPECT_EQ(dialog.m_pageRect->m_bGapCalculation, 0);
    EXPECT_EQ(dialog.m_pageRect->m_bRectToolRotation, 1);
    EXPECT_EQ(dialog.m_pageRandom1->m_nCandidates, 10);
    EXPECT_EQ(dialog.m_pageRandom1->m_bReuse, 1);
    EXPECT_EQ(dialog.m_pageSpiral->m_fSpiralAngleFactor, 30.0f);
}

// OK checks the pages that are not in front as well. A refusal brings up the page with the bad
// text, so that the user sees what the message is about.
TEST_F(ToolingDialogs, ARatioThatIsNoNumberKeepsThePatternDialogOpenOnItsPage) {
    CDialogPerfpatternMain dialog;
    // Type 4 opens the fourth tab, index 3, so the ratio edit on the first tab is out of sight
    // when OK is pressed.
    dialog.m_nPatternType = 4;
    const int answer = RunDialog(dialog, {[](ModalDialog& d) {
        auto& main = static_cast<CDialogPerfpatternMain&>(d);
        Edit(main.m_pageRect, CDialogPerfpatternRect::IDC_RATIO)->setText("0.5.");
        ScopedMessageRecorder messages;
        PressButton(d, CDialogPerfpatternMain::IDC_OK);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Enter a number."});
        EXPECT_EQ(main.m_pTabs->currentIndex(), 0);
        Edit(main.m_pageRect, CDialogPerfpatternRect::IDC_RATIO)->setText("0.5");
        // The refusal left the first tab in front, and the tab open at OK decides the type.
        // Without going back, the type would come out as 1 instead of 4.
        main.m_pTabs->setCurrentIndex(3);
        PressButton(d, CDialogPerfpatternMain::IDC_OK);
    }});
    EXPECT_EQ(answer, ModalDialog::IDOK);
    EXPECT_EQ(dialog.m_nPatternType, 4);
    EXPECT_EQ(dialog.m_pageRect->m_fRectangleRatio, 0.5f);
}

// The single-page dialog of the four classic types shows only the chosen
// type's options and the picture of its pattern; the circular type offers
// two tool angles, the spiral three.
TEST_F(ToolingDialogs, SinglePagePatternDialogShowsOnlyTheChosenTypesOptions) {
    using D = CDialogPerfPattern;
    // Visibility is asked relative to the dialog, so a control counts as hidden when it or a
    // parent below the dialog is hidden.
    const auto shown = [](ModalDialog& d, int id) { return FindControl(&d, id)->isVisibleTo(&d); };
    struct Case {
        int type;
        std::vector<int> visible, hidden;
    };
    // The pictures are numbered from IDC_FIRST_PICTURE in the order of the types, so type 3 has to
    // show number + 2. Cases 3 and 4 each list the other's picture as hidden.
    const std::vector<Case> cases = {
        {1, {D::IDC_RATIO, D::IDC_RATIO_LABEL, D::IDC_SQUARE_NOTE, D::IDC_HORIZONTAL_NOTE, D::IDC_VERTICAL_NOTE,
          D::IDC_FIRST_PICTURE},
         {D::IDC_ANGLE_SLIDER, D::IDC_FACTOR_SLIDER, D::IDC_CIRCULAR_COVERAGE, D::IDC_DIRECTION_GROUP}},
        {2, {D::IDC_ANGLE_SLIDER, D::IDC_PATTERN_ANGLE, D::IDC_ANGLE_LABEL, D::IDC_ANGLE_LOW, D::IDC_ANGLE_HIGH,
          D::IDC_FIRST_PICTURE + 1},
         {D::IDC_RATIO, D::IDC_FACTOR_SLIDER, D::IDC_CIRCULAR_COVERAGE, D::IDC_DIRECTION_GROUP}},
        {3,
         {D::IDC_CIRCULAR_COVERAGE, D::IDC_RECTANGULAR_COVERAGE, D::IDC_DIRECTION_GROUP, D::IDC_LOCAL_ROTATION,
          D::IDC_GLOBAL_ROTATION, D::IDC_FIRST_PICTURE + 2},
         {D::IDC_TANGENTIAL_ROTATION, D::IDC_RATIO, D::IDC_ANGLE_SLIDER, D::IDC_FACTOR_SLIDER, D::IDC_ANGLE_FACTOR,
          D::IDC_FIRST_PICTURE, D::IDC_FIRST_PICTURE + 3}},
        {4,
         {D::IDC_CIRCULAR_COVERAGE, D::IDC_TANGENTIAL_ROTATION, D::IDC_FACTOR_SLIDER, D::IDC_ANGLE_FACTOR,
          D::IDC_FACTOR_LABEL, D::IDC_FACTOR_LOW, D::IDC_FACTOR_HIGH, D::IDC_FIRST_PICTURE + 3},
         {D::IDC_RATIO, D::IDC_ANGLE_SLIDER, D::IDC_FIRST_PICTURE + 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CDialogPerfPattern dialog;
        dialog.m_nPatternType = c.type;
        // The two directions are set to different values. The circular case has to mark the button
        // for 2 and the spiral case the one for 7, so mixing up the two members would show.
        dialog.m_nCircularAngleDirection = 2;
        dialog.m_nSpiralAngleDirection = 7;
        RunDialog(dialog, {[&](ModalDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Perforated Type Pattern");
            for (int id : c.visible) EXPECT_TRUE(shown(d, id)) << id;
            for (int id : c.hidden) EXPECT_FALSE(shown(d, id)) << id;
            // The type buttons are numbered in the same way as the pictures. Going through all
            // four checks that exactly one of them is marked.
            for (int type = 1; type <= 4; ++type)
                EXPECT_EQ(Find<QAbstractButton>(&d, D::IDC_FIRST_TYPE + type - 1)->isChecked(), type == c.type) << type;
            const QPixmap picture = Find<QLabel>(&d, D::IDC_FIRST_PICTURE + c.type - 1)->pixmap();
            ASSERT_FALSE(picture.isNull());
            // The infinity norm is the largest difference of any single channel, so 0 means that
            // the shown picture equals the generated one pixel for pixel.
            EXPECT_EQ(cv::norm(MatFromQImage(picture.toImage()), PatternTypePicture(c.type, kPatternPictureSide),
                               cv::NORM_INF),
                      0);
            if (c.type == 3) {
                EXPECT_EQ(Checked(&d), (std::vector<int>{D::IDC_CIRCULAR_COVERAGE, D::IDC_GLOBAL_ROTATION}));
            }
            if (c.type == 4) {
                EXPECT_EQ(Checked(&d), (std::vector<int>{D::IDC_CIRCULAR_COVERAGE, D::IDC_TANGENTIAL_ROTATION}));
            }
        }});
    }

    // From circular to spiral: the directions are each type's own; the
    // factor is held at 100 and the slider shows it truncated.
    CDialogPerfPattern dialog;
    dialog.m_nPatternType = 3;
    dialog.m_nPatternAngle = 30;
    dialog.m_fSpiralAngleFactor = 2.5f;
    EXPECT_EQ(RunDialog(dialog, {[](ModalDialog& d) {
                  EXPECT_EQ(Slider(&d, D::IDC_ANGLE_SLIDER)->value(), 30);
                  EXPECT_EQ(Slider(&d, D::IDC_FACTOR_SLIDER)->value(), 2);
                  // Made while the circular type is chosen, so this click sets the circular
                  // direction to 2 and leaves the spiral one alone.
                  Find<QAbstractButton>(&d, D::IDC_GLOBAL_ROTATION)->click();
                  Find<QAbstractButton>(&d, D::IDC_RECTANGULAR_COVERAGE)->click();
                  // Switches to the spiral type. The local button is marked now although global
                  // was clicked just before, because the marks are reloaded from the spiral's own
                  // direction.
                  Find<QAbstractButton>(&d, D::IDC_FIRST_TYPE + 3)->click();
                  EXPECT_TRUE(Find<QAbstractButton>(&d, D::IDC_LOCAL_ROTATION)->isChecked());
                  // Stores 3 as the spiral direction. The 7 used in the loop above marks the same
                  // button but is not what a click gives.
                  Find<QAbstractButton>(&d, D::IDC_TANGENTIAL_ROTATION)->click();
                  Edit(&d, D::IDC_ANGLE_FACTOR)->setText("150");
                  EXPECT_EQ(Edit(&d, D::IDC_ANGLE_FACTOR)->text(), "100");
                  EXPECT_EQ(Slider(&d, D::IDC_FACTOR_SLIDER)->value(), 100);
                  Edit(&d, D::IDC_ANGLE_FACTOR)->setText("7.9");
                  EXPECT_EQ(Slider(&d, D::IDC_FACTOR_SLIDER)->value(), 7);
                  Find<QAbstractButton>(&d, D::IDC_FIRST_TYPE)->click();
                  Edit(&d, D::IDC_RATIO)->setText("0.5");
                  Find<QAbstractButton>(&d, D::IDC_FIRST_TYPE + 1)->click();
                  // This move is also what changes the factor: the factor slider still stands at 7
                  // for the typed 7.9, and 7 is what comes back after OK.
                  Slider(&d, D::IDC_ANGLE_SLIDER)->setValue(60);
                  EXPECT_EQ(Edit(&d, D::IDC_PATTERN_ANGLE)->text(), "60");
                  PressButton(d, ModalDialog::IDOK);
              }}),
              ModalDialog::IDOK);
    EXPECT_EQ(dialog.m_nPatternType, 2);
    EXPECT_EQ(dialog.m_nPatternAngle, 60);
    EXPECT_EQ(dialog.m_fSpiralAngleFactor, 7.0f);  // any slider move takes both positions
    EXPECT_EQ(dialog.m_fRectangleRatio, 0.5f);
    // The rectangular coverage was clicked under the circular type and is still in force after
    // three changes of type, so the coverage is one value shared by the types.
    EXPECT_EQ(dialog.m_bCoverage, 0);
    EXPECT_EQ(dialog.m_nCircularAngleDirection, 2);
    EXPECT_EQ(dialog.m_nSpiralAngleDirection, 3);
}

// A slider move rewrites the edits of the values it moved only: a ratio that
// is no number stays as it was typed, and OK refuses it there.
TEST_F(ToolingDialogs, ASliderMoveLeavesWhatWasTypedInThePlainRatioEdit) {
    using D = CDialogPerfPattern;
    using Main = CDialogPerfpatternMain;
    using Rect = CDialogPerfpatternRect;
    const auto single = [] { return std::unique_ptr<ModalDialog>(std::make_unique<D>()); };
    const auto pages = [] { return std::unique_ptr<ModalDialog>(std::make_unique<Main>()); };
    // The cast holds only for the dialogs made by pages, so this function may be paired with no
    // other opener in the table.
    const auto rect = [](ModalDialog& d) -> QWidget* { return static_cast<Main&>(d).m_pageRect; };
    // One row for each slider. Ids are looked up on the page the row names, since the tabbed
    // dialog keeps its controls on pages of their own and also has its own OK number.
    struct Case {
        const char* move;
        std::function<std::unique_ptr<ModalDialog>()> open;
        std::function<QWidget*(ModalDialog&)> page;
        int ratio, slider, position;
        int movedEdit;
        const char* moved;  // what the moved value's edit shows afterwards
        int ok;
    };
    const auto dialog = [](ModalDialog& d) -> QWidget* { return &d; };
    const Case cases[] = {
        {"pattern angle", single, dialog, D::IDC_RATIO, D::IDC_ANGLE_SLIDER, 40, D::IDC_PATTERN_ANGLE, "40",
         ModalDialog::IDOK},
        {"angle factor", single, dialog, D::IDC_RATIO, D::IDC_FACTOR_SLIDER, 9, D::IDC_ANGLE_FACTOR, "9",
         ModalDialog::IDOK},
        {"rectangle inclination", pages, rect, Rect::IDC_RATIO, Rect::IDC_INCLINATION_SLIDER, -30,
         Rect::IDC_INCLINATION, "-30", Main::IDC_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        const std::unique_ptr<ModalDialog> opened = c.open();
        RunDialog(*opened, {[&c](ModalDialog& d) {
            QWidget* page = c.page(d);
            // The slider move is passed as a function so that the helper decides when it happens,
            // relative to the typing and to the press of OK.
            ExpectTypedTextRefusedAtOk(
                d, Edit(page, c.ratio), [&] { Slider(page, c.slider)->setValue(c.position); },
                Edit(page, c.movedEdit), c.moved, c.ok);
            d.reject();
        }});
    }

    // A factor typed beyond 100 is held there; the ratio keeps its text.
    D held;
    RunDialog(held, {[](ModalDialog& d) {
        Edit(&d, D::IDC_RATIO)->setText("x");
        // Here the rewrite comes from the limit on a typed factor and not from a slider. It must
        // be confined to its own edit in the same way.
        Edit(&d, D::IDC_ANGLE_FACTOR)->setText("150");
        EXPECT_EQ(Edit(&d, D::IDC_ANGLE_FACTOR)->text(), "100");
        EXPECT_EQ(Edit(&d, D::IDC_RATIO)->text().toStdString(), "x");
        // Closed by rejecting, because OK would refuse the "x" in the ratio edit.
        d.reject();
    }});
}

// Runs the dialog once with no tools at all and once with two cluster tools and a round one. Both
// runs go through the selector that the On button opens.
TEST_F(ToolingDialogs, ClusterRecognitionChoosesAClusterToolOrSwitchesOff) {
    using D = CDialogCluster;
    using Selector = CDialogClusterSelector;
    ToolLibrary tools;
    tools.DeleteAllTools();
    ASSERT_EQ(tools.GetToolCount(), 0);
    CDialogCluster empty(tools);
    // Recognition is switched on but no tool exists for it. The run has to end with it off while
    // the old name is kept.
    empty.m_bClusterRecognition = true;
    empty.m_strClusterToolName = "OLD";
    RunDialog(empty, {[](ModalDialog& d) {
                    EXPECT_EQ(d.windowTitle(), "Cluster Recognition Dialog");
                    EXPECT_FALSE(Find<QPushButton>(&d, D::IDC_RECOGNITION_ON)->isVisibleTo(&d));
                    EXPECT_EQ(Find<QPushButton>(&d, D::IDC_RECOGNITION_ON)->text(), "OLD");
                    // A programmatic click works on a button that is hidden, as long as it is
                    // enabled, so the selector can be opened here all the same. It is cancelled in
                    // the second step, which leaves recognition off.
                    Find<QPushButton>(&d, D::IDC_RECOGNITION_ON)->click();
                    PressButton(d, ModalDialog::IDOK);
                },
                [](ModalDialog& d) {
                    const std::vector<std::string> groups =
                        TreeRows(Find<QTreeWidget>(&d, Selector::IDC_CLUSTER_TREE));
                    // With no tools in the library the tree has no child rows, so the count of ten
                    // is the number of groups, which are listed even when empty.
                    EXPECT_EQ(groups.size(), 10u);
                    EXPECT_EQ(groups.front(), "Cluster Tool-2X2 ");
                    EXPECT_EQ(groups.back(), "Custom Tool for cluster");
                    PressButton(d, ModalDialog::IDCANCEL);
                }});
    EXPECT_FALSE(empty.m_bClusterRecognition);
    EXPECT_EQ(empty.m_strClusterToolName, "OLD");

    // The first argument decides whether the selector lists a tool: those made with 10 and 17
    // appear there and the one made with 1 does not. Two tools share the name C22 to show that
    // equal names are both listed.
    tools.AddTool(std::make_unique<CToolDatabase>(10, 1, "C22", 0, 1.0f, 4.0f, 4.0f, 0.0, 0.0f, 1.0f, 1));
    tools.AddTool(std::make_unique<CToolDatabase>(1, 1, "ROUND", 0, 1.0f, 1.0f, 1.0f, 0.0, 0.0f, 0.0f, 1));
    tools.AddTool(std::make_unique<CToolDatabase>(17, 1, "C22", 0, 1.0f, 4.0f, 1.0f, 0.0, 0.0f, 1.0f, 1));
    CDialogCluster chosen(tools);
    RunDialog(chosen, {[](ModalDialog& d) {
                     Find<QPushButton>(&d, D::IDC_RECOGNITION_ON)->click();
                     EXPECT_TRUE(Find<QPushButton>(&d, D::IDC_RECOGNITION_ON)->isChecked());
                     EXPECT_EQ(Find<QPushButton>(&d, D::IDC_RECOGNITION_ON)->text(), "C22");
                     // Switching off after a tool was chosen clears the On button but not the
                     // name: C22 still comes back, together with the segment numbers typed while
                     // recognition is off.
                     Find<QPushButton>(&d, D::IDC_RECOGNITION_OFF)->click();
                     EXPECT_TRUE(Find<QPushButton>(&d, D::IDC_RECOGNITION_OFF)->isChecked());
                     EXPECT_FALSE(Find<QPushButton>(&d, D::IDC_RECOGNITION_ON)->isChecked());
                     Edit(&d, D::IDC_SEGMENTS_H)->setText("3");
                     Edit(&d, D::IDC_SEGMENTS_V)->setText("4");
                     PressButton(d, ModalDialog::IDOK);
                 },
                 [](ModalDialog& d) {
                     const std::vector<std::string> rows =
                         TreeRows(Find<QTreeWidget>(&d, Selector::IDC_CLUSTER_TREE));
                     EXPECT_EQ(std::count(rows.begin(), rows.end(), "  C22"), 2);
                     EXPECT_EQ(std::count(rows.begin(), rows.end(), "  ROUND"), 0);
                     // Two rows match, and the helper takes the first. Either would do, since the
                     // dialog is checked for the name alone.
                     DoubleClick(Find<QTreeWidget>(&d, Selector::IDC_CLUSTER_TREE), "C22");
                 }});
    EXPECT_FALSE(chosen.m_bClusterRecognition);
    EXPECT_EQ(chosen.m_strClusterToolName, "C22");
    EXPECT_EQ(chosen.m_nClusterSegmentsH, 3);
    EXPECT_EQ(chosen.m_nClusterSegmentsV, 4);
}

// The tooling page and the tooling and pattern dialogs draw their radio
// marks from the skin.
TEST_F(ToolingDialogs, RadioButtonsAreDrawnFromTheSkin) {
    // The dialogs are only built here, not run, so the marks have to be set up by the
    // constructors. Holding them as plain widgets lets one list take all four classes.
    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.push_back(std::make_unique<CToolingDlg>());
    dialogs.push_back(std::make_unique<CDialogPerfpatternMain>());
    dialogs.push_back(std::make_unique<CDialogDataRange>());
    dialogs.push_back(std::make_unique<CDialogColorCalculation>());
    for (const auto& dialog : dialogs) ExpectSkinnedRadioButtons(*dialog);
}
