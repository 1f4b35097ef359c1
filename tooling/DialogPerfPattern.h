#pragma once
// "Perforated Type Pattern": one page for the four classic pattern types. A
// push-like button per type chooses it and shows only that type's options:
// the ratio (rectangular), the pattern angle (angled), the coverage and the
// local or global tool angle (circular), and the coverage, the local, global
// or tangential tool angle and the angle factor (spiral). The caller fills
// the values, runs DoModal and reads them back after OK. Nothing in the
// program opens it; the pattern type dialog with its tab pages serves instead.

#include <array>
#include <cstdint>

#include "platform/qt/ModalDialog.h"

class NumberEdits;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

class CDialogPerfPattern : public ModalDialog {
    Q_OBJECT
public:
    // Control numbers.
    static constexpr int IDC_FIRST_TYPE = 1092;     // types 1..4 on 1092..1095
    static constexpr int IDC_FIRST_PICTURE = 1164;  // the pictures of types 1..4 on 1164..1167
    static constexpr int IDC_OPTION_GROUP = 1118;
    static constexpr int IDC_RATIO = 1200;
    static constexpr int IDC_RATIO_LABEL = 1199;
    static constexpr int IDC_SQUARE_NOTE = 1201;
    static constexpr int IDC_HORIZONTAL_NOTE = 1202;
    static constexpr int IDC_VERTICAL_NOTE = 1203;
    static constexpr int IDC_PATTERN_ANGLE = 1055;
    static constexpr int IDC_ANGLE_LABEL = 1057;
    static constexpr int IDC_ANGLE_SLIDER = 1056;
    static constexpr int IDC_ANGLE_LOW = 1058;  // the slider's ends
    static constexpr int IDC_ANGLE_HIGH = 1059;
    static constexpr int IDC_ANGLE_FACTOR = 1061;
    static constexpr int IDC_FACTOR_LABEL = 1060;
    static constexpr int IDC_FACTOR_SLIDER = 1063;
    static constexpr int IDC_FACTOR_LOW = 1114;  // the slider's ends
    static constexpr int IDC_FACTOR_HIGH = 1132;
    static constexpr int IDC_CIRCULAR_COVERAGE = 1168;
    static constexpr int IDC_RECTANGULAR_COVERAGE = 1169;
    static constexpr int IDC_DIRECTION_GROUP = 1115;
    static constexpr int IDC_LOCAL_ROTATION = 1191;
    static constexpr int IDC_GLOBAL_ROTATION = 1192;
    static constexpr int IDC_TANGENTIAL_ROTATION = 1193;

    explicit CDialogPerfPattern(QWidget* parent = nullptr);

    int32_t m_nPatternType = 1;             // 1 rectangular, 2 angled, 3 circular, 4 spiral
    float m_fRectangleRatio = 1.0f;         // H/W
    int32_t m_nPatternAngle = 0;            // degrees; the slider offers 15..75
    float m_fSpiralAngleFactor = 1.0f;      // at most 100; the slider shows it truncated
    uint8_t m_bCoverage = 1;                // 1 circular, 0 rectangular coverage
    int32_t m_nCircularAngleDirection = 1;  // 1 local, 2 global
    int32_t m_nSpiralAngleDirection = 1;    // 1 local, 2 global, 3 tangential

protected:
    void OnInitDialog() override;

private:
    void OnType(int type);
    // Marks the type's button and shows its picture and only its options.
    void ShowType();
    void MarkDirection();
    void OnDirection(int direction);
    void OnSliders();
    void OnFactorChanged();
    void PlaceFactorSlider();
    void OnOK();

    std::array<QPushButton*, 4> m_types{};
    std::array<QLabel*, 4> m_pictures{};
    QWidget* m_pRatioRows = nullptr;    // rectangular
    QWidget* m_pAngleRows = nullptr;    // angled
    QWidget* m_pCoverage = nullptr;     // circular and spiral
    QWidget* m_pDirections = nullptr;   // circular and spiral
    QWidget* m_pFactorRows = nullptr;   // spiral
    QRadioButton* m_pCircularCoverage = nullptr;
    QRadioButton* m_pRectangularCoverage = nullptr;
    std::array<QRadioButton*, 3> m_directions{};
    QSlider* m_pAngle = nullptr;
    QSlider* m_pFactor = nullptr;
    QLineEdit* m_pPatternAngle = nullptr;
    QLineEdit* m_pFactorEdit = nullptr;
    NumberEdits* m_pEdits = nullptr;
};
