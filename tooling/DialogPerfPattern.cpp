/*
 * Offers four pattern types on one page and shows the options of the chosen one. Every option
 * widget exists from the constructor on; ShowType only switches visibility, so values set for one
 * type survive a change to another. The members hold the state: OnInitDialog copies them to the
 * controls, and the handlers write the user's changes back at once. Sliders are placed with
 * signals blocked, so OnSliders runs for the user's moves and not for values set by the code.
 */
#include "DialogPerfPattern.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "platform/core/TruncatedInt.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/NumberEdits.h"
#include "records/ValueRules.h"
#include "tooling/PatternPictures.h"

namespace {

// Types are numbered from 1 and the arrays from 0, so type t sits at index t - 1.
constexpr int kTypeCount = 4;

// Sets the slider without telling anybody: only the user's moves change values.
void PlaceSlider(QSlider* slider, int position) {
    const QSignalBlocker quiet(slider);
    slider->setValue(position);
}

// A widget holding `rows`, each a row of controls, so they show and hide together.
QWidget* Rows(std::initializer_list<std::initializer_list<QWidget*>> rows) {
    // The holder starts without a parent. Adding the controls to its nested layouts makes them its
    // children, and the holder itself gets its parent when it joins the option group's layout.
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const auto& row : rows) {
        auto* line = new QHBoxLayout;
        for (QWidget* control : row) line->addWidget(control);
        layout->addLayout(line);
    }
    return holder;
}

}  // namespace

CDialogPerfPattern::CDialogPerfPattern(QWidget* parent) : ModalDialog(parent) {
    setWindowTitle(QStringLiteral("Perforated Type Pattern"));

    const char* const typeCaptions[kTypeCount] = {"Rectangular  Pattern", "Angle Pattern", "Circular Pattern",
                                                  "Spiral Pattern"};
    auto* typeColumn = new QVBoxLayout;
    auto* pictures = new QGridLayout;
    for (int i = 0; i < kTypeCount; ++i) {
        // The control numbers follow the index: the spiral button, at index 3, gets 1092 + 3 =
        // 1095.
        m_types[i] = MakeButton(typeCaptions[i], IDC_FIRST_TYPE + i);
        m_types[i]->setCheckable(true);
        connect(m_types[i], &QPushButton::clicked, this, [this, i] { OnType(i + 1); });
        typeColumn->addWidget(m_types[i]);
        m_pictures[i] = MakePatternPicture(i + 1, IDC_FIRST_PICTURE + i);
        pictures->addWidget(m_pictures[i], 0, 0);  // all in one place: only the type's shows
    }
    typeColumn->addStretch(1);

    QLineEdit* ratio = MakeEdit(IDC_RATIO);
    m_pRatioRows = Rows({{MakeLabel("Ratio (H/W) :", IDC_RATIO_LABEL), ratio},
                         {MakeLabel("Ratio = 1 (Square Pattern)", IDC_SQUARE_NOTE)},
                         {MakeLabel("Ratio < 1 (Horizontal Rectangle Pattern)", IDC_HORIZONTAL_NOTE)},
                         {MakeLabel("Ratio > 1 (Vertical Rectangle Pattern)", IDC_VERTICAL_NOTE)}});

    m_pPatternAngle = MakeEdit(IDC_PATTERN_ANGLE);
    // The angle can't be typed; it changes through its slider, and the edit shows the result.
    m_pPatternAngle->setReadOnly(true);
    // Paged by a fifth of the range, as sliders page by default.
    m_pAngle = MakeSlider(IDC_ANGLE_SLIDER, value_rules::kPatternAngle.lower, value_rules::kPatternAngle.upper, 12);
    m_pAngle->setTickPosition(QSlider::TicksBelow);
    m_pAngle->setTickInterval(1);
    m_pAngleRows = Rows({{MakeLabel("Perforated Pattern Angle", IDC_ANGLE_LABEL), m_pPatternAngle},
                         {MakeLabel("15", IDC_ANGLE_LOW), m_pAngle, MakeLabel("75", IDC_ANGLE_HIGH)}});

    m_pFactorEdit = MakeEdit(IDC_ANGLE_FACTOR);
    m_pFactor = MakeSlider(IDC_FACTOR_SLIDER, 0, 100, 20);
    m_pFactorRows = Rows({{MakeLabel("Incremental Angle Factor", IDC_FACTOR_LABEL), m_pFactorEdit},
                          {MakeLabel("0.01", IDC_FACTOR_LOW), m_pFactor, MakeLabel("100", IDC_FACTOR_HIGH)}});
    for (QSlider* slider : {m_pAngle, m_pFactor})
        connect(slider, &QSlider::valueChanged, this, [this] { OnSliders(); });

    m_pCircularCoverage = MakeRadio("Circular coverage", IDC_CIRCULAR_COVERAGE);
    m_pRectangularCoverage = MakeRadio("Rectangular coverage", IDC_RECTANGULAR_COVERAGE);
    // clicked comes from the user's action and not from setChecked, so marking a button in
    // OnInitDialog doesn't write the member.
    connect(m_pCircularCoverage, &QRadioButton::clicked, this, [this] { m_bCoverage = 1; });
    connect(m_pRectangularCoverage, &QRadioButton::clicked, this, [this] { m_bCoverage = 0; });
    m_pCoverage = Rows({{m_pCircularCoverage}, {m_pRectangularCoverage}});

    // Radio buttons exclude each other within one parent widget. The directions live in this group
    // box and the coverage buttons in their own holder, so a choice in one set leaves the other
    // set marked.
    QGroupBox* directions = MakeGroup("Angle Direction ", IDC_DIRECTION_GROUP);
    auto* directionLayout = new QVBoxLayout(directions);
    const char* const directionCaptions[3] = {"Local Rotation", "Global Rotation to Center", "Tangential Rotation"};
    for (int i = 0; i < 3; ++i) {
        m_directions[i] = MakeRadio(directionCaptions[i], IDC_LOCAL_ROTATION + i);
        connect(m_directions[i], &QRadioButton::clicked, this, [this, i] { OnDirection(i + 1); });
        directionLayout->addWidget(m_directions[i]);
    }
    m_pDirections = directions;

    // NumberEdits works on the members themselves: it updates the member before it calls the
    // change handler, so OnFactorChanged can read m_fSpiralAngleFactor directly.
    m_pEdits = new NumberEdits(this);
    m_pEdits->AddInt(m_pPatternAngle, m_nPatternAngle);
    m_pEdits->AddFloat(m_pFactorEdit, m_fSpiralAngleFactor);
    m_pEdits->AddFloat(ratio, m_fRectangleRatio);
    m_pEdits->SetChangeHandler([this](QLineEdit* edit) {
        // Only the factor has a slider that must follow typing. The ratio has none, and the angle
        // edit is read-only.
        if (edit == m_pFactorEdit) OnFactorChanged();
    });

    QGroupBox* option = MakeGroup("Pattern Option", IDC_OPTION_GROUP);
    auto* optionLayout = new QVBoxLayout(option);
    for (QWidget* rows : {m_pRatioRows, m_pAngleRows, m_pCoverage, m_pFactorRows, m_pDirections})
        optionLayout->addWidget(rows);
    optionLayout->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addLayout(typeColumn);
    body->addLayout(pictures);
    body->addWidget(option, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(MakeOkCancel(this, [this] { OnOK(); }));
}

void CDialogPerfPattern::OnInitDialog() {
    // QSlider holds the position within its own range, and the blocked signal keeps that from
    // reaching the member. With an angle of 0 the thumb stands at 15 while the member and the edit
    // keep 0.
    PlaceSlider(m_pAngle, m_nPatternAngle);
    PlaceFactorSlider();
    (m_bCoverage == 1 ? m_pCircularCoverage : m_pRectangularCoverage)->setChecked(true);
    m_pEdits->Write();
    // Comes after the values are in place and hides the options of the other types before the
    // dialog is used.
    ShowType();
}

void CDialogPerfPattern::OnType(int type) {
    m_nPatternType = type;
    ShowType();
}

void CDialogPerfPattern::ShowType() {
    const int type = m_nPatternType;
    for (int i = 0; i < kTypeCount; ++i) {
        // A click on a checkable button toggles it, so clicking the current type again would
        // release it. Setting the state of all four from m_nPatternType presses it back in and
        // releases the others.
        m_types[i]->setChecked(i + 1 == type);
        m_pictures[i]->setVisible(i + 1 == type);
    }
    // The circular and spiral types share the coverage and direction widgets; the third direction
    // and the factor rows are added for the spiral alone.
    const bool roundTypes = type == 3 || type == 4;
    m_pRatioRows->setVisible(type == 1);
    m_pAngleRows->setVisible(type == 2);
    m_pCoverage->setVisible(roundTypes);
    m_pDirections->setVisible(roundTypes);
    m_directions[2]->setVisible(type == 4);
    m_pFactorRows->setVisible(type == 4);
    // The two round types keep their directions in separate members, so the shared buttons must be
    // marked anew after each change of type.
    MarkDirection();
}

// The circular type marks its direction among the first two; the others
// show the spiral's (1, 2, any other value tangential).
void CDialogPerfPattern::MarkDirection() {
    int index = 2;
    // For the circular type any value but 1 marks global, so the hidden tangential button is not
    // chosen.
    if (m_nPatternType == 3)
        index = m_nCircularAngleDirection == 1 ? 0 : 1;
    else if (m_nSpiralAngleDirection == 1 || m_nSpiralAngleDirection == 2)
        index = m_nSpiralAngleDirection - 1;
    m_directions[index]->setChecked(true);
}

// Local and global belong to the circular or the spiral type, whichever is
// chosen; tangential to the spiral alone.
void CDialogPerfPattern::OnDirection(int direction) {
    // With type 3 chosen, direction 2 goes to the circular member and the spiral's direction stays
    // as it was; with type 4 the same click changes the spiral's alone.
    if (m_nPatternType == 3 && direction != 3)
        m_nCircularAngleDirection = direction;
    else if (m_nPatternType == 4 || direction == 3)
        m_nSpiralAngleDirection = direction;
    // Marks the button from the stored value, so the display follows the member even when the
    // branches above stored nothing.
    MarkDirection();
}

// Either slider moved: both values take their slider's position. The ratio
// keeps what was typed into it.
void CDialogPerfPattern::OnSliders() {
    m_nPatternAngle = m_pAngle->value();
    m_fSpiralAngleFactor = static_cast<float>(m_pFactor->value());
    m_pEdits->Write(m_pPatternAngle);
    m_pEdits->Write(m_pFactorEdit);
}

void CDialogPerfPattern::OnFactorChanged() {
    // A typed 250 becomes 100 and the edit is rewritten. A value within the limit keeps the user's
    // text, so typing isn't disturbed.
    if (m_fSpiralAngleFactor > value_rules::kSpiralAngleFactor.upper) {
        m_fSpiralAngleFactor = value_rules::kSpiralAngleFactor.upper;
        m_pEdits->Write(m_pFactorEdit);
    }
    PlaceFactorSlider();
}

// The thumb takes whole steps only: a factor of 2.5 puts it at 2, and the member keeps 2.5 because
// PlaceSlider blocks the signal.
void CDialogPerfPattern::PlaceFactorSlider() { PlaceSlider(m_pFactor, TruncatedInt(m_fSpiralAngleFactor, 0, 100)); }

void CDialogPerfPattern::OnOK() {
    if (m_pEdits->Validate()) accept();
}
