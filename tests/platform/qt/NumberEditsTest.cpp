#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/DataExchange.h"
#include "platform/qt/NumberEdits.h"
#include "platform/qt/SpinButtons.h"
#include "support/QtTestSupport.h"
#include "support/TestSupport.h"

namespace {

// A count in [2, 250] and a size in [0.001, 1000], as the tool range dialogs
// bind them, plus an unbounded float.
struct Fixture {
    QApplication& app = TestApplication();
    QLineEdit count, size, free;
    int32_t nCount = 7;
    float fSize = 7.0f;
    float fFree = 7.0f;
    NumberEdits edits;

    Fixture() {
        edits.AddInt(&count, nCount, 2, 250);
        edits.AddFloat(&size, fSize, 0.001f, 1000.0f);
        edits.AddFloat(&free, fFree);
    }
};

}  // namespace

TEST(NumberEdits, ValidateStopsAtTheFirstEditThatIsRefusedWithTheFrameworksMessage) {
    struct Case {
        const char *count, *size, *free;
        const char* message;  // empty when all are taken
        int32_t nCount;
        float fSize;
        const char* selected;  // the text selected in the refused edit
    };
    const Case cases[] = {
        {"3", "4", "-9", "", 3, 4.0f, ""},
        {"1", "4", "5", "Enter an integer between 2 and 250.", 1, 7.0f, "1"},
        {"2.5", "4", "5", "Enter an integer.", 7, 7.0f, "2.5"},
        {"3", "0", "5", "Enter a number between 0.001 and 1000.", 3, 0.0f, "0"},
        {"3", "12a", "5", "Enter a number.", 3, 7.0f, "12a"},
        {"3", "4", "", "Enter a number.", 3, 4.0f, ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.edits.ReadAtOKOnly();
        f.count.setText(c.count);
        f.size.setText(c.size);
        f.free.setText(c.free);
        ScopedMessageRecorder messages;
        EXPECT_EQ(f.edits.IsValid(), std::string(c.message).empty()) << c.message;
        EXPECT_EQ(f.edits.Validate(), std::string(c.message).empty()) << c.message;
        const std::vector<std::string> expected =
            std::string(c.message).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message};
        EXPECT_EQ(messages.Texts(), expected);
        EXPECT_EQ(f.nCount, c.nCount) << c.message;
        EXPECT_EQ(f.fSize, c.fSize) << c.message;
        for (QLineEdit* edit : {&f.count, &f.size, &f.free})
            if (edit->hasSelectedText()) {
                EXPECT_EQ(edit->selectedText().toStdString(), c.selected);
            }
    }
}

TEST(NumberEdits, TypingIsReadAtOnceUnlessTheEditsAreReadAtOKOnly) {
    Fixture eager;
    eager.size.setText("2.5");
    eager.count.setText("x");
    EXPECT_EQ(eager.fSize, 2.5f);
    EXPECT_EQ(eager.nCount, 7);

    Fixture atOK;
    atOK.edits.ReadAtOKOnly();
    atOK.count.setText("3");
    atOK.size.setText("2.5");
    atOK.free.setText("1");
    EXPECT_EQ(atOK.fSize, 7.0f);
    EXPECT_TRUE(atOK.edits.Validate());
    EXPECT_EQ(atOK.fSize, 2.5f);
}

TEST(NumberEdits, WritingShowsSixSignificantDigitsAndLeavesAnEditThatShowsItsValue) {
    Fixture f;
    f.fSize = 1.0f / 3.0f;
    f.edits.Write();
    EXPECT_EQ(f.size.text(), "0.333333");
    EXPECT_EQ(f.count.text(), "7");
    int changes = 0;
    QObject::connect(&f.size, &QLineEdit::textChanged, [&changes] { ++changes; });
    f.edits.Write();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(f.fSize, 1.0f / 3.0f);  // writing reads nothing back
}

// A value with its slider beside a plain edit in one set: typing beyond the
// bounds is held at the bound and shown again, a slider page moves the value
// and rewrites the edits, and OK checks the bounded value's text, then the
// plain edit, then the dialog's own checks, in that order.
TEST(NumberEdits, BoundedValuesAndPlainEditsShareOneSet) {
    TestApplication();
    QLineEdit valueEdit, plainEdit, otherEdit;
    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    int32_t value = 10, plain = 4;
    NumberEdits edits;
    std::vector<QLineEdit*> changed;
    edits.SetChangeHandler([&changed](QLineEdit* edit) { changed.push_back(edit); });
    edits.Add(value, ValueLimits<int32_t>{0, 100, 25}, &valueEdit, &slider);
    edits.AddInt(&plainEdit, plain, 1, 9);
    edits.CheckAtOK(&otherEdit, [&otherEdit] {
        return otherEdit.text() == "ok" ? std::string() : std::string("Not ok.");
    });
    edits.Write();
    edits.ShowPositions();
    EXPECT_EQ(valueEdit.text(), "10");
    EXPECT_EQ(slider.value(), 10);

    valueEdit.setText("250");
    EXPECT_EQ(value, 100);
    EXPECT_EQ(valueEdit.text(), "100");
    EXPECT_EQ(slider.value(), 100);
    slider.triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(value, 75);
    EXPECT_EQ(valueEdit.text(), "75");
    EXPECT_EQ(changed, (std::vector<QLineEdit*>{&valueEdit, &valueEdit}));

    const struct {
        const char *value, *plain, *other, *message;
    } cases[] = {
        {"x", "12", "no", "Enter an integer."},
        {"5", "12", "no", "Enter an integer between 1 and 9."},
        {"5", "3", "no", "Not ok."},
        {"5", "3", "ok", ""},
    };
    for (const auto& c : cases) {
        valueEdit.setText(c.value);
        plainEdit.setText(c.plain);
        otherEdit.setText(c.other);
        ScopedMessageRecorder messages;
        const bool taken = std::string(c.message).empty();
        EXPECT_EQ(edits.IsValid(), taken) << c.message;
        EXPECT_EQ(edits.Validate(), taken) << c.message;
        EXPECT_EQ(messages.Texts(), taken ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
    EXPECT_EQ(value, 5);
    EXPECT_EQ(plain, 3);
}

// An edit that still shows what was written, untyped, gives back the value
// written, though its six significant digits read as another float; an edit
// typed into is read as typed, also when typed back to the text written.
TEST(NumberEdits, AnEditNotTypedIntoGivesBackTheValueWritten) {
    const float inch = static_cast<float>(2.5 / 25.4);  // 2.5 mm
    const float rounded = Retyped(inch);
    ASSERT_NE(rounded, inch);
    for (const bool atOK : {false, true}) {
        SCOPED_TRACE(atOK ? "read at OK" : "read on change");
        Fixture f;
        if (atOK) f.edits.ReadAtOKOnly();
        f.fSize = f.fFree = inch;
        f.edits.Write();
        EXPECT_EQ(f.size.text().toStdString(), NumberText(inch));
        EXPECT_TRUE(f.edits.Validate());
        EXPECT_EQ(f.fSize, inch);
        EXPECT_EQ(f.fFree, inch);

        const QString shown = f.size.text();
        f.size.clear();
        f.size.setText(shown);
        EXPECT_TRUE(f.edits.Validate());
        EXPECT_EQ(f.fSize, rounded);
        EXPECT_EQ(f.fFree, inch);
        f.fSize = inch;
        f.edits.Write();  // the same text again, and its value
        EXPECT_TRUE(f.edits.Validate());
        EXPECT_EQ(f.fSize, inch);
    }
}

// OK checks an untouched edit's range on the number it shows, the number the
// user sees: a value that rounds onto its bound passes, untouched and whole;
// the same text typed is read as typed, and a typed number beyond the bound
// is refused.
TEST(NumberEdits, AnUntouchedValueIsCheckedAsItIsShown) {
    const float belowBound = std::nextafter(0.001f, 0.0f);
    ASSERT_EQ(NumberText(belowBound), "0.001");
    Fixture f;
    ScopedMessageRecorder messages;
    f.fSize = belowBound;
    f.edits.Write();
    EXPECT_TRUE(f.edits.Validate());
    EXPECT_EQ(f.fSize, belowBound);
    EXPECT_TRUE(messages.Texts().empty());

    f.size.setText("0.001");
    f.size.setText("0.0009");
    EXPECT_FALSE(f.edits.Validate());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Enter a number between 0.001 and 1000."});
}

// A value that is no finite number, as a file may hold, is refused at OK with
// the message its text gets when typed, in an edit with a range or without.
TEST(NumberEdits, AValueThatIsNoFiniteNumberIsRefusedAtOKAsItsTextTyped) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (const float value : values) {
        for (const bool ranged : {true, false}) {
            for (const bool typed : {false, true}) {
                Fixture f;
                float& member = ranged ? f.fSize : f.fFree;
                QLineEdit& edit = ranged ? f.size : f.free;
                member = value;
                f.edits.Write();
                const QString shown = edit.text();
                SCOPED_TRACE(shown.toStdString() + (ranged ? " ranged" : " plain") + (typed ? " typed" : ""));
                if (typed) {
                    edit.clear();
                    edit.setText(shown);
                }
                ScopedMessageRecorder messages;
                EXPECT_FALSE(f.edits.IsValid());
                EXPECT_FALSE(f.edits.Validate());
                EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Enter a number."});
            }
        }
    }
}

// A move of a bounded value (slider, spin, a typed value held at a bound)
// shows that value in its own edit and slider only; the other edits keep
// their texts, numbers or not, until OK reads them.
TEST(NumberEdits, AMoveRewritesOnlyTheMovedValuesControls) {
    TestApplication();
    struct Move {
        const char* name;
        std::function<void(QLineEdit&, QSlider&, SpinButtons&)> make;
        const char* shown;  // the moved value's edit afterwards, from 10
    };
    const Move moves[] = {
        {"slider page", [](QLineEdit&, QSlider& s, SpinButtons&) { s.triggerAction(QSlider::SliderPageStepAdd); },
         "35"},
        {"slider drag", [](QLineEdit&, QSlider& s, SpinButtons&) { s.setSliderPosition(60); }, "60"},
        {"spin", [](QLineEdit&, QSlider&, SpinButtons& spin) { spin.UpButton()->click(); }, "11"},
        {"typed beyond", [](QLineEdit& e, QSlider&, SpinButtons&) { e.setText("250"); }, "100"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        QLineEdit movedEdit, otherEdit, plainEdit;
        QSlider movedSlider(Qt::Horizontal), otherSlider(Qt::Horizontal);
        SpinButtons spin;
        for (QSlider* slider : {&movedSlider, &otherSlider}) slider->setRange(0, 100);
        int32_t moved = 10, other = 20;
        float plain = 1.5f;
        NumberEdits edits;
        edits.Add(moved, ValueLimits<int32_t>{0, 100, 25}, &movedEdit, &movedSlider, &spin);
        edits.Add(other, ValueLimits<int32_t>{0, 100, 25}, &otherEdit, &otherSlider);
        edits.AddFloat(&plainEdit, plain);
        edits.Write();
        edits.ShowPositions();
        otherEdit.setText("2x");
        plainEdit.setText("x");
        m.make(movedEdit, movedSlider, spin);
        EXPECT_EQ(movedEdit.text().toStdString(), m.shown);
        EXPECT_EQ(otherEdit.text(), "2x");
        EXPECT_EQ(plainEdit.text(), "x");
        EXPECT_EQ(otherSlider.value(), 20);
        ScopedMessageRecorder messages;
        EXPECT_FALSE(edits.Validate());
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Enter an integer."});
        EXPECT_EQ(other, 20);
        EXPECT_EQ(plain, 1.5f);
    }
}

// The user cannot correct a disabled edit, by itself or with the controls
// around it: one whose text OK would refuse shows its value again (the value
// last shown when OK would refuse the member's too), one whose text is taken
// keeps it; OK checks no disabled edit, the set's own checks included.
TEST(NumberEdits, ADisabledEditTakesBackARefusedTextAndOKPassesItBy) {
    TestApplication();
    struct Case {
        const char* label;
        std::vector<const char*> plainTyped, valueTyped;
        bool disableGroup;  // the box around the edits, or each edit
        const char *plainShown, *valueShown;
        float size;
        int32_t value;
    };
    const Case cases[] = {
        {"numbers beyond the range", {"5000"}, {"250"}, true, "7", "100", 7.0f, 100},
        {"no numbers after numbers", {"4", "4x"}, {"50", "x"}, true, "4", "50", 4.0f, 50},
        {"no numbers", {"nan"}, {"x"}, false, "7", "10", 7.0f, 10},
        {"numbers taken", {"3"}, {"60"}, false, "3", "60", 3.0f, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget group;
        auto* plainEdit = new QLineEdit(&group);
        auto* valueEdit = new QLineEdit(&group);
        auto* otherEdit = new QLineEdit(&group);
        auto* slider = new QSlider(Qt::Horizontal, &group);
        slider->setRange(0, 100);
        float size = 7.0f;
        int32_t value = 10;
        NumberEdits edits;
        edits.AddFloat(plainEdit, size, 0.001f, 1000.0f);
        edits.Add(value, ValueLimits<int32_t>{0, 100, 25}, valueEdit, slider);
        edits.CheckAtOK(otherEdit, [otherEdit] { return otherEdit->text() == "ok" ? std::string() : "Not ok."; });
        edits.Write();
        edits.ShowPositions();
        for (const char* text : c.plainTyped) plainEdit->setText(text);
        for (const char* text : c.valueTyped) valueEdit->setText(text);
        otherEdit->setText("no");
        ScopedMessageRecorder messages;
        if (c.disableGroup) {
            group.setEnabled(false);
        } else {
            for (QWidget* control : std::initializer_list<QWidget*>{plainEdit, valueEdit, otherEdit, slider})
                control->setEnabled(false);
        }
        EXPECT_EQ(plainEdit->text().toStdString(), c.plainShown);
        EXPECT_EQ(valueEdit->text().toStdString(), c.valueShown);
        EXPECT_EQ(slider->value(), c.value);
        EXPECT_TRUE(edits.IsValid());
        EXPECT_TRUE(edits.Validate());
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(value, c.value);

        // Enabled again, the edits show what OK takes, and the set's own check speaks again.
        group.setEnabled(true);
        for (QWidget* control : group.findChildren<QWidget*>()) control->setEnabled(true);
        EXPECT_FALSE(edits.Validate());
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Not ok."});
        EXPECT_EQ(size, c.size);
    }
}
