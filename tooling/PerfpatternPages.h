#pragma once
// The six tab pages of the pattern type dialog, one per pattern type. Each
// keeps its public values current while the user works on it; the dialog's
// caller fills them before the dialog opens and reads them after OK. Sliders
// and their edits follow each other; a click in a slider's channel moves its
// value by the slider's page step, held within the slider's range.

#include <array>
#include <cstdint>

#include <QWidget>

class NumberEdits;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSlider;

// Every page shows the picture of its pattern type in its top left corner.
inline constexpr int IDC_PATTERN_PICTURE = 1164;

// "Rect": the rectangular pattern.
class CDialogPerfpatternRect : public QWidget {
    Q_OBJECT
public:
    static constexpr int IDC_RATIO = 1055;
    static constexpr int IDC_INCLINATION = 1061;
    static constexpr int IDC_INCLINATION_SLIDER = 1056;
    static constexpr int IDC_GAP_DIAMETER = 1126;
    static constexpr int IDC_GAP_WIDTH_HEIGHT = 1151;
    static constexpr int IDC_ROTATE_INCLINED = 1092;
    static constexpr int IDC_ROTATE_OWN = 1093;

    explicit CDialogPerfpatternRect(QWidget* parent = nullptr);
    // Shows the values in the controls.
    void OnInitDialog();
    // The typed ratio: whether it is a number; Validate also says so when it is not.
    bool IsValid() const;
    bool Validate();

    float m_fRectangleRatio = 1.0f;   // H/W; checked by the caller
    int32_t m_nRectInclination = 0;   // degrees, -60..60
    uint8_t m_bGapCalculation = 1;    // 1 from the largest diameter, 0 from width and height
    uint8_t m_bRectToolRotation = 0;  // 1 tools follow the inclination

private:
    void OnSlider(int position);

    QLineEdit* m_pInclinationEdit = nullptr;
    QSlider* m_pInclination = nullptr;
    QRadioButton* m_pGapDiameter = nullptr;
    QRadioButton* m_pGapWidthHeight = nullptr;
    QRadioButton* m_pRotateInclined = nullptr;
    QRadioButton* m_pRotateOwn = nullptr;
    NumberEdits* m_pEdits = nullptr;
};

// "Angle": the angled pattern.
class CDialogPerfpatternAngle : public QWidget {
    Q_OBJECT
public:
    static constexpr int IDC_PATTERN_ANGLE = 1061;
    static constexpr int IDC_ANGLE_SLIDER = 1056;
    static constexpr int IDC_INCLINATION = 1055;
    static constexpr int IDC_INCLINATION_SLIDER = 1063;
    static constexpr int IDC_ROTATE_INCLINED = 1092;
    static constexpr int IDC_ROTATE_OWN = 1093;

    explicit CDialogPerfpatternAngle(QWidget* parent = nullptr);
    void OnInitDialog();

    int32_t m_nPatternAngle = 45;      // degrees, 15..75
    int32_t m_nAngleInclination = 0;   // degrees, -60..60
    uint8_t m_bAngleToolRotation = 0;

private:
    void OnSliders();

    QSlider* m_pAngle = nullptr;
    QSlider* m_pInclination = nullptr;
    QRadioButton* m_pRotateInclined = nullptr;
    QRadioButton* m_pRotateOwn = nullptr;
    NumberEdits* m_pEdits = nullptr;
};

// "Circular": the circular pattern.
class CDialogPerfpatternCircular : public QWidget {
    Q_OBJECT
public:
    static constexpr int IDC_CIRCULAR_COVERAGE = 1092;
    static constexpr int IDC_RECTANGULAR_COVERAGE = 1093;
    static constexpr int IDC_LOCAL_ROTATION = 1094;
    static constexpr int IDC_GLOBAL_ROTATION = 1095;
    // Seeding factors 3 .. 9.
    static constexpr std::array<int, 7> IDC_SEEDING = {1271, 1122, 1123, 1124, 1125, 1126, 1127};

    explicit CDialogPerfpatternCircular(QWidget* parent = nullptr);
    void OnInitDialog();

    uint8_t m_bCircularCoverage = 0;        // 1 circular, 0 rectangular coverage
    int32_t m_nCircularAngleDirection = 1;  // 1 local, 2 global
    // Points of a ring per ring number, 3..9; another value shows as 9 and
    // stays until a seeding button is clicked.
    int32_t m_nCircularSeedingFactor = 6;

private:
    QRadioButton* m_pCircular = nullptr;
    QRadioButton* m_pRectangular = nullptr;
    QRadioButton* m_pLocal = nullptr;
    QRadioButton* m_pGlobal = nullptr;
    QRadioButton* m_seeding[7] = {};
};

// "Spiral": the spiral pattern.
class CDialogPerfpatternSpiral : public QWidget {
    Q_OBJECT
public:
    static constexpr int IDC_ANGLE_FACTOR = 1061;
    static constexpr int IDC_FACTOR_SLIDER = 1056;
    static constexpr int IDC_CIRCULAR_COVERAGE = 1092;
    static constexpr int IDC_RECTANGULAR_COVERAGE = 1093;
    static constexpr int IDC_LOCAL_ROTATION = 1094;
    static constexpr int IDC_GLOBAL_ROTATION = 1095;
    static constexpr int IDC_TANGENTIAL_ROTATION = 1121;

    explicit CDialogPerfpatternSpiral(QWidget* parent = nullptr);
    void OnInitDialog();
    // The typed factor: whether it is a number; Validate also says so when it is not.
    bool IsValid() const;
    bool Validate();

    float m_fSpiralAngleFactor = 1.0f;    // at most 100; the slider shows it truncated
    uint8_t m_bSpiralCoverage = 0;
    int32_t m_nSpiralAngleDirection = 1;  // 1 local, 2 global, 3 tangential

private:
    void OnChangeFactor();
    void OnSlider(int position);
    void SetSlider();

    QSlider* m_pFactor = nullptr;
    QRadioButton* m_pCircular = nullptr;
    QRadioButton* m_pRectangular = nullptr;
    QRadioButton* m_directions[3] = {};
    NumberEdits* m_pEdits = nullptr;
};

// "Rand 1" and "Rand 2": the two random patterns. On "Rand 2" the re-use box
// is hidden, so its value passes through unchanged.
class CDialogPerfpatternRandom : public QWidget {
    Q_OBJECT
public:
    static constexpr int IDC_CANDIDATES = 1061;
    static constexpr int IDC_CANDIDATES_SLIDER = 1056;
    static constexpr int IDC_REUSE = 1270;

    // patternType: 5 for "Rand 1", 6 for "Rand 2".
    CDialogPerfpatternRandom(int patternType, const char* title, bool reuseShown, QWidget* parent = nullptr);
    void OnInitDialog();

    int32_t m_nCandidates = 20;  // 10..60
    int32_t m_bReuse = 0;

private:
    void OnSlider(int position);

    QSlider* m_pCandidates = nullptr;
    QCheckBox* m_pReuse = nullptr;
    NumberEdits* m_pEdits = nullptr;
};

class CDialogPerfpatternRandom1 : public CDialogPerfpatternRandom {
    Q_OBJECT
public:
    explicit CDialogPerfpatternRandom1(QWidget* parent = nullptr);
};

class CDialogPerfpatternRandom2 : public CDialogPerfpatternRandom {
    Q_OBJECT
public:
    explicit CDialogPerfpatternRandom2(QWidget* parent = nullptr);
};
