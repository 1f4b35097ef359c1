/*
 * Builds the option pages of the six pattern types, each a widget that keeps its settings in
 * number fields of its own. The fields must hold their values before OnInitDialog, which shows
 * them in the controls. From then on a user's action writes to its field at once: a slider's
 * handler stores the position first and then has the edits rewritten from the fields. Showing a
 * value must not count as such an action, so sliders are placed with their signals blocked, and
 * the buttons listen to `clicked`, which setChecked does not emit.
 */
#include "PerfpatternPages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "platform/qt/DialogControls.h"
#include "platform/qt/NumberEdits.h"
#include "records/ValueRules.h"
#include "tooling/PatternPictures.h"

namespace {

// Sets the slider without telling anybody: only the user's moves change values.
void PlaceSlider(QSlider* slider, int position) {
    const QSignalBlocker quiet(slider);
    // QSlider keeps the position within its range, so a value beyond it shows at the nearer end
    // while the page's field stays as it is.
    slider->setValue(position);
}

// An edit that only displays: it is disabled, so the number changes through the slider beside it.
QLineEdit* ShowingEdit(int id) {
    QLineEdit* edit = MakeEdit(id);
    edit->setEnabled(false);
    return edit;
}

// A labelled slider with its value edit and the labels of its two ends.
QWidget* SliderRow(QLabel* title, QLineEdit* edit, QSlider* slider, QLabel* low, QLabel* high) {
    // The widgets arrive without a parent here; adding them to the layout makes the row their
    // parent, which then deletes them. The title stands over the low label and the slider, the
    // edit over the high label.
    auto* row = new QWidget;
    auto* layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title, 0, 0, 1, 2);
    layout->addWidget(edit, 0, 2);
    layout->addWidget(low, 1, 0);
    layout->addWidget(slider, 1, 1);
    layout->addWidget(high, 1, 2);
    return row;
}

// The layout makes the group box the parent of its radio buttons. Qt lets one button be checked
// among those of the same parent, so two groups on a page stay independent of each other.
QGroupBox* RadioGroup(const char* title, int id, std::initializer_list<QRadioButton*> radios) {
    QGroupBox* group = MakeGroup(title, id);
    auto* layout = new QVBoxLayout(group);
    for (QRadioButton* radio : radios) layout->addWidget(radio);
    return group;
}

// The slider takes its ends from the value rules, but the labels beside it are fixed texts in the
// page constructors, so a changed range needs new labels too.
QSlider* RangeSlider(int id, const value_rules::IntRange& range, int pageStep) {
    return MakeSlider(id, range.lower, range.upper, pageStep);
}

// The page's rows keep their heights; the room left stays below them.
void KeepRowsTogether(QGridLayout* layout) { layout->setRowStretch(layout->rowCount(), 1); }

QLabel* Picture(int patternType) { return MakePatternPicture(patternType, IDC_PATTERN_PICTURE); }

}  // namespace

// ---- "Rect" -----------------------------------------------------------------

CDialogPerfpatternRect::CDialogPerfpatternRect(QWidget* parent) : QWidget(parent) {
    QLineEdit* ratio = MakeEdit(IDC_RATIO);
    m_pInclinationEdit = ShowingEdit(IDC_INCLINATION);
    m_pInclination = RangeSlider(IDC_INCLINATION_SLIDER, value_rules::kInclination, 5);
    m_pInclination->setTickPosition(QSlider::TicksBelow);
    m_pInclination->setTickInterval(10);
    m_pGapDiameter = MakeRadio("Diameter Max. for Calculation", IDC_GAP_DIAMETER);
    m_pGapWidthHeight = MakeRadio("Width and Height Max. for Calculation", IDC_GAP_WIDTH_HEIGHT);
    m_pRotateInclined = MakeRadio("Tool rotate according to Inclined Angle", IDC_ROTATE_INCLINED);
    m_pRotateOwn = MakeRadio("Tool rotate based on its Rotation Value", IDC_ROTATE_OWN);
    m_pEdits = new NumberEdits(this);
    m_pEdits->AddFloat(ratio, m_fRectangleRatio);
    m_pEdits->AddInt(m_pInclinationEdit, m_nRectInclination);
    connect(m_pInclination, &QSlider::valueChanged, this, [this](int position) { OnSlider(position); });
    connect(m_pGapDiameter, &QRadioButton::clicked, this, [this] { m_bGapCalculation = 1; });
    connect(m_pGapWidthHeight, &QRadioButton::clicked, this, [this] { m_bGapCalculation = 0; });
    connect(m_pRotateInclined, &QRadioButton::clicked, this, [this] { m_bRectToolRotation = 1; });
    connect(m_pRotateOwn, &QRadioButton::clicked, this, [this] { m_bRectToolRotation = 0; });

    QGroupBox* option = MakeGroup("Rectangular Pattern Option", 1246);
    auto* optionLayout = new QGridLayout(option);
    optionLayout->addWidget(MakeLabel("Ratio ( H/W) :", 1057), 0, 0);
    optionLayout->addWidget(ratio, 0, 1);
    optionLayout->addWidget(MakeLabel("If:   Ratio = 1.0 -> Square pattern", 1058), 1, 0, 1, 2);
    optionLayout->addWidget(MakeLabel("If:   Ratio > 1.0 -> Vertical Rectangular  Pattern", 1059), 2, 0, 1, 2);
    optionLayout->addWidget(MakeLabel("If:   Ratio < 1.0 -> Horizontal Rectangular Pattern", 1060), 3, 0, 1, 2);
    optionLayout->addWidget(MakeLabel("Note: Minimum Clearance is Horizontal Gap", 1063), 4, 0, 1, 2);
    optionLayout->addWidget(SliderRow(MakeLabel("Inclination Pattern Angle", 1114), m_pInclinationEdit, m_pInclination,
                                      MakeLabel("-60", 1132), MakeLabel("60", 1133)),
                            5, 0, 1, 2);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Picture(1), 0, 0);
    layout->addWidget(option, 0, 1);
    layout->addWidget(RadioGroup("Clearance/Gap Calculation parameter", 1247, {m_pGapDiameter, m_pGapWidthHeight}),
                      1, 0, 1, 2);
    layout->addWidget(RadioGroup("Tool Rotation Parameter", 1265, {m_pRotateInclined, m_pRotateOwn}), 2, 0, 1, 2);
    KeepRowsTogether(layout);
}

// A flag other than 1 checks the second button of its pair, and the field keeps that odd value
// until the user clicks one of the two.
void CDialogPerfpatternRect::OnInitDialog() {
    PlaceSlider(m_pInclination, m_nRectInclination);
    (m_bGapCalculation == 1 ? m_pGapDiameter : m_pGapWidthHeight)->setChecked(true);
    (m_bRectToolRotation == 1 ? m_pRotateInclined : m_pRotateOwn)->setChecked(true);
    m_pEdits->Write();
}

// The ratio keeps what was typed into it.
void CDialogPerfpatternRect::OnSlider(int position) {
    m_nRectInclination = position;
    // The field has to be set before this call, which shows the field's value and not the
    // slider's. Naming the one edit leaves the ratio edit alone.
    m_pEdits->Write(m_pInclinationEdit);
    PlaceSlider(m_pInclination, m_nRectInclination);
}

// The ratio is the one value typed by hand on this page, so it is the reason for asking the edits
// at all.
bool CDialogPerfpatternRect::IsValid() const { return m_pEdits->IsValid(); }

bool CDialogPerfpatternRect::Validate() { return m_pEdits->Validate(); }

// ---- "Angle" ----------------------------------------------------------------

CDialogPerfpatternAngle::CDialogPerfpatternAngle(QWidget* parent) : QWidget(parent) {
    QLineEdit* angle = ShowingEdit(IDC_PATTERN_ANGLE);
    QLineEdit* inclination = ShowingEdit(IDC_INCLINATION);
    m_pAngle = RangeSlider(IDC_ANGLE_SLIDER, value_rules::kPatternAngle, 5);
    m_pInclination = RangeSlider(IDC_INCLINATION_SLIDER, value_rules::kInclination, 5);
    for (QSlider* slider : {m_pAngle, m_pInclination}) {
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
        // The handler takes no position and reads both sliders, so it serves either of them. It
        // uses m_pEdits, which is created further down; that is in time because nothing moves a
        // slider during construction.
        connect(slider, &QSlider::valueChanged, this, [this] { OnSliders(); });
    }
    m_pRotateInclined = MakeRadio("Tool rotate according to Inclined Angle", IDC_ROTATE_INCLINED);
    m_pRotateOwn = MakeRadio("Tool rotate based on its Rotation Value", IDC_ROTATE_OWN);
    connect(m_pRotateInclined, &QRadioButton::clicked, this, [this] { m_bAngleToolRotation = 1; });
    connect(m_pRotateOwn, &QRadioButton::clicked, this, [this] { m_bAngleToolRotation = 0; });
    m_pEdits = new NumberEdits(this);
    m_pEdits->AddInt(angle, m_nPatternAngle);
    m_pEdits->AddInt(inclination, m_nAngleInclination);

    QGroupBox* option = MakeGroup("Angular Pattern Option", 1246);
    auto* optionLayout = new QVBoxLayout(option);
    optionLayout->addWidget(SliderRow(MakeLabel("Perforated Pattern Angle", 1114), angle, m_pAngle,
                                      MakeLabel("15", 1132), MakeLabel("75", 1133)));
    optionLayout->addWidget(SliderRow(MakeLabel("Inclination Pattern Angle", 1115), inclination, m_pInclination,
                                      MakeLabel("-60", 1134), MakeLabel("60", 1135)));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Picture(2), 0, 0);
    layout->addWidget(option, 0, 1);
    layout->addWidget(RadioGroup("Tool Rotation Parameter", 1247, {m_pRotateInclined, m_pRotateOwn}), 1, 0, 1, 2);
    KeepRowsTogether(layout);
}

void CDialogPerfpatternAngle::OnInitDialog() {
    PlaceSlider(m_pAngle, m_nPatternAngle);
    PlaceSlider(m_pInclination, m_nAngleInclination);
    (m_bAngleToolRotation == 1 ? m_pRotateInclined : m_pRotateOwn)->setChecked(true);
    m_pEdits->Write();
}

// Both fields are taken from the sliders, whichever one moved. A stored value beyond its slider's
// range, shown at the nearer end until now, is therefore replaced by that end as soon as either
// slider moves.
void CDialogPerfpatternAngle::OnSliders() {
    m_nPatternAngle = m_pAngle->value();
    m_nAngleInclination = m_pInclination->value();
    m_pEdits->Write();
    PlaceSlider(m_pAngle, m_nPatternAngle);
    PlaceSlider(m_pInclination, m_nAngleInclination);
}

// ---- "Circular" -------------------------------------------------------------

namespace {

// One seeding button for each factor that the template takes.
constexpr const value_rules::IntRange& kSeedingFactors = value_rules::kCircularSeedingFactor;
// Both bounds count: a range of 2 to 5 would need 5 - 2 + 1 = 4 buttons.
constexpr int kSeedingButtons = kSeedingFactors.upper - kSeedingFactors.lower + 1;
// The loop below indexes the control numbers by button, so a changed range must stop the build
// until the list of numbers has the same length.
static_assert(CDialogPerfpatternCircular::IDC_SEEDING.size() == kSeedingButtons);

}  // namespace

CDialogPerfpatternCircular::CDialogPerfpatternCircular(QWidget* parent) : QWidget(parent) {
    m_pCircular = MakeRadio("Circular Coverage", IDC_CIRCULAR_COVERAGE);
    m_pRectangular = MakeRadio("Rectangular Coverage", IDC_RECTANGULAR_COVERAGE);
    m_pLocal = MakeRadio("Local Rotation", IDC_LOCAL_ROTATION);
    m_pGlobal = MakeRadio("Global Rotation", IDC_GLOBAL_ROTATION);
    connect(m_pCircular, &QRadioButton::clicked, this, [this] { m_bCircularCoverage = 1; });
    connect(m_pRectangular, &QRadioButton::clicked, this, [this] { m_bCircularCoverage = 0; });
    connect(m_pLocal, &QRadioButton::clicked, this, [this] { m_nCircularAngleDirection = 1; });
    connect(m_pGlobal, &QRadioButton::clicked, this, [this] { m_nCircularAngleDirection = 2; });

    QGroupBox* seeding = MakeGroup("Circular Seeding", 1265);
    auto* seedingLayout = new QHBoxLayout(seeding);
    for (int i = 0; i < kSeedingButtons; ++i) {
        // Button i stands for the factor `lower` + i. The handler captures the factor by value,
        // because this variable is gone when the click comes.
        const int factor = kSeedingFactors.lower + i;
        m_seeding[i] = MakeRadio(std::to_string(factor).c_str(), IDC_SEEDING[i]);
        connect(m_seeding[i], &QRadioButton::clicked, this, [this, factor] { m_nCircularSeedingFactor = factor; });
        seedingLayout->addWidget(m_seeding[i]);
    }

    auto* layout = new QGridLayout(this);
    layout->addWidget(Picture(3), 0, 0);
    layout->addWidget(RadioGroup("Circular Pattern Option", 1246, {m_pCircular, m_pRectangular}), 0, 1);
    layout->addWidget(seeding, 1, 0, 1, 2);
    layout->addWidget(RadioGroup("Angle Direction", 1247, {m_pLocal, m_pGlobal}), 2, 0, 1, 2);
    KeepRowsTogether(layout);
}

// A coverage other than 1 shows as rectangular and a direction other than 1 as global; showing
// them leaves the fields unchanged.
void CDialogPerfpatternCircular::OnInitDialog() {
    (m_bCircularCoverage == 1 ? m_pCircular : m_pRectangular)->setChecked(true);
    (m_nCircularAngleDirection == 1 ? m_pLocal : m_pGlobal)->setChecked(true);
    const int factor = m_nCircularSeedingFactor;
    // A factor outside the range would index past the buttons, so the last button stands in for
    // it. With a range of 2 to 5, a factor of 9 would show as 5, at index 5 - 2 = 3. The field
    // itself keeps 9 until a button is clicked.
    const int shown = kSeedingFactors.Accepts(factor) ? factor : kSeedingFactors.upper;
    m_seeding[shown - kSeedingFactors.lower]->setChecked(true);
}

// ---- "Spiral" ---------------------------------------------------------------

CDialogPerfpatternSpiral::CDialogPerfpatternSpiral(QWidget* parent) : QWidget(parent) {
    QLineEdit* factor = MakeEdit(IDC_ANGLE_FACTOR);
    // The slider has whole positions only, so a factor with a fraction has to be typed into the
    // edit.
    m_pFactor = MakeSlider(IDC_FACTOR_SLIDER, 0, 100, 20);  // a fifth of the range, as sliders page by default
    m_pCircular = MakeRadio("Circular Coverage", IDC_CIRCULAR_COVERAGE);
    m_pRectangular = MakeRadio("Rectangular Coverage", IDC_RECTANGULAR_COVERAGE);
    m_directions[0] = MakeRadio("Local Rotation", IDC_LOCAL_ROTATION);
    m_directions[1] = MakeRadio("Global Rotation", IDC_GLOBAL_ROTATION);
    m_directions[2] = MakeRadio("Tangensial Rotation", IDC_TANGENTIAL_ROTATION);
    connect(m_pCircular, &QRadioButton::clicked, this, [this] { m_bSpiralCoverage = 1; });
    connect(m_pRectangular, &QRadioButton::clicked, this, [this] { m_bSpiralCoverage = 0; });
    // The stored directions count from 1 and the array from 0: local is 1, global 2 and tangential
    // 3.
    for (int i = 0; i < 3; ++i)
        connect(m_directions[i], &QRadioButton::clicked, this, [this, i] { m_nSpiralAngleDirection = i + 1; });
    connect(m_pFactor, &QSlider::valueChanged, this, [this](int position) { OnSlider(position); });
    m_pEdits = new NumberEdits(this);
    m_pEdits->AddFloat(factor, m_fSpiralAngleFactor);
    m_pEdits->SetChangeHandler([this](QLineEdit*) { OnChangeFactor(); });

    QGroupBox* option = MakeGroup("Spiral Pattern Option", 1246);
    auto* optionLayout = new QVBoxLayout(option);
    optionLayout->addWidget(m_pCircular);
    optionLayout->addWidget(m_pRectangular);
    optionLayout->addWidget(SliderRow(MakeLabel("Incremental angle factor", 1114), factor, m_pFactor,
                                      MakeLabel("0.01", 1132), MakeLabel("100", 1133)));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Picture(4), 0, 0);
    layout->addWidget(option, 0, 1);
    layout->addWidget(RadioGroup("Angle Direction", 1247, {m_directions[0], m_directions[1], m_directions[2]}), 1, 0,
                      1, 2);
    KeepRowsTogether(layout);
}

void CDialogPerfpatternSpiral::OnInitDialog() {
    SetSlider();
    (m_bSpiralCoverage == 1 ? m_pCircular : m_pRectangular)->setChecked(true);
    const int direction = m_nSpiralAngleDirection;
    // Direction 2 gives index 1; 3 and any unknown number give index 2, so the index stays within
    // the three buttons.
    m_directions[direction == 1 || direction == 2 ? direction - 1 : 2]->setChecked(true);
    m_pEdits->Write();
}

// The slider shows the factor truncated toward zero; a negative factor
// leaves it at its lower end.
void CDialogPerfpatternSpiral::SetSlider() {
    const float shown = m_fSpiralAngleFactor < 0.0f ? 0.0f : m_fSpiralAngleFactor;
    // The quiet placing matters here: a typed 2.5 puts the slider at 2, and if that were
    // signalled, OnSlider would store 2 and overwrite what the user typed.
    PlaceSlider(m_pFactor, static_cast<int>(shown));
}

// Runs when the factor's edit changes. A factor that fails the upper check becomes the upper limit
// in both the field and the edit, and this comes before SetSlider so that the slider follows the
// corrected value. The lower end is not enforced here, so a small or negative factor stays in the
// field.
void CDialogPerfpatternSpiral::OnChangeFactor() {
    if (!value_rules::kSpiralAngleFactor.BelowUpper(m_fSpiralAngleFactor)) {
        m_fSpiralAngleFactor = value_rules::kSpiralAngleFactor.upper;
        m_pEdits->Write();
    }
    SetSlider();
}

// Moving the slider drops a typed fraction: from 2.5, one step up from position 2 stores 3. The
// slider already stands at the new value, so it is not placed again.
void CDialogPerfpatternSpiral::OnSlider(int position) {
    m_fSpiralAngleFactor = static_cast<float>(position);
    m_pEdits->Write();
}

// Here the typed factor is what can be invalid, since the other choices are buttons.
bool CDialogPerfpatternSpiral::IsValid() const { return m_pEdits->IsValid(); }

bool CDialogPerfpatternSpiral::Validate() { return m_pEdits->Validate(); }

// ---- "Rand 1" and "Rand 2" --------------------------------------------------

CDialogPerfpatternRandom::CDialogPerfpatternRandom(int patternType, const char* title, bool reuseShown,
                                                   QWidget* parent)
    : QWidget(parent) {
    QLineEdit* candidates = ShowingEdit(IDC_CANDIDATES);
    m_pCandidates = RangeSlider(IDC_CANDIDATES_SLIDER, value_rules::kRandomCandidates, 2);
    m_pCandidates->setTickPosition(QSlider::TicksBelow);
    m_pCandidates->setTickInterval(1);
    m_pReuse = MakeCheckBox("Using existing Data Points if possible", IDC_REUSE);
    // The box is created even where it is not shown, so OnInitDialog can set it without a null
    // check; hidden and disabled, it cannot be clicked and its field stays as given.
    m_pReuse->setVisible(reuseShown);
    m_pReuse->setEnabled(reuseShown);
    connect(m_pCandidates, &QSlider::valueChanged, this, [this](int position) { OnSlider(position); });
    connect(m_pReuse, &QCheckBox::clicked, this, [this](bool ticked) { m_bReuse = ticked ? 1 : 0; });
    m_pEdits = new NumberEdits(this);
    m_pEdits->AddInt(candidates, m_nCandidates);

    QGroupBox* option = MakeGroup(title, 1246);
    auto* optionLayout = new QVBoxLayout(option);
    optionLayout->addWidget(SliderRow(MakeLabel("Maximum Candidate Points", 1114), candidates, m_pCandidates,
                                      MakeLabel("10", 1132), MakeLabel("60", 1133)));
    optionLayout->addWidget(m_pReuse);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Picture(patternType), 0, 0);
    layout->addWidget(option, 0, 1);
    KeepRowsTogether(layout);
}

void CDialogPerfpatternRandom::OnInitDialog() {
    PlaceSlider(m_pCandidates, m_nCandidates);
    // Any value but 0 shows as ticked; a click then stores exactly 1 or 0.
    m_pReuse->setChecked(m_bReuse != 0);
    m_pEdits->Write();
}

// The page has a single edit, so Write needs no argument to spare another one, as it does on the
// rectangular page.
void CDialogPerfpatternRandom::OnSlider(int position) {
    m_nCandidates = position;
    m_pEdits->Write();
    PlaceSlider(m_pCandidates, m_nCandidates);
}

// The two random pages share all their behaviour and differ in the picture, the title and whether
// the reuse box is shown.
CDialogPerfpatternRandom1::CDialogPerfpatternRandom1(QWidget* parent)
    : CDialogPerfpatternRandom(5, "Random Pattern 1 Option", true, parent) {}

// With the reuse box hidden, nothing on this page changes m_bReuse.
CDialogPerfpatternRandom2::CDialogPerfpatternRandom2(QWidget* parent)
    : CDialogPerfpatternRandom(6, "Random Pattern 2 Option", false, parent) {}
