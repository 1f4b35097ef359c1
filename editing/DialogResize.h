#pragma once
// "Resize / Scalling": the new size of the working image in percent of its
// current size or in pixels, proportional or distorted (the rules are
// resize::ResizeModel's, whose values are this dialog's). The caller sets
// m_nImageWidth and m_nImageHeight, runs DoModal and after IDOK reads
// m_bByPercent, then the two percentages or the two pixel sizes.

#include <cstdint>

#include "ParameterDialog.h"
#include "ResizeModel.h"
#include "platform/core/DataExchange.h"

class QGroupBox;
class QToolButton;

class CDialogResize : public ParameterDialog, public resize::ResizeModel {
    Q_OBJECT
public:
    static constexpr int IDC_BY_PERCENT = 1092;
    static constexpr int IDC_BY_PIXELS = 1093;
    static constexpr int IDC_PROPORTIONAL = 1094;
    static constexpr int IDC_WIDTH_PERCENT = 1055;
    static constexpr int IDC_HEIGHT_PERCENT = 1061;
    static constexpr int IDC_WIDTH_PIXELS = 1066;
    static constexpr int IDC_HEIGHT_PIXELS = 1071;
    static constexpr int IDC_WIDTH_PERCENT_SPIN = 1117;
    static constexpr int IDC_HEIGHT_PERCENT_SPIN = 1118;
    static constexpr int IDC_WIDTH_PIXELS_SPIN = 1113;
    static constexpr int IDC_HEIGHT_PIXELS_SPIN = 1119;

    explicit CDialogResize(QWidget* parent = nullptr);

    uint8_t m_bByPercent = 1;  // 1 by percentages, 0 by pixels

    // 1 works in percent, any other flag in pixels.
    void SetResizeMode(int flag);
    void OnToggleProportional();

protected:
    void OnInitDialog() override;

private:
    enum Field { kWidthPercent, kHeightPercent, kWidthPixels, kHeightPixels, kFieldCount };

    void OnTyped(Field field);
    void OnSpin(Field field, bool up);
    // Reads the edits that hold numbers into the values; false when field's does not.
    bool ReadEdits(Field field);
    // Every edit but skipped shows its value.
    void ShowValues(int skipped = -1);
    void ShowProportional();

    QRadioButton* m_pByPercent = nullptr;
    QRadioButton* m_pByPixels = nullptr;
    QToolButton* m_pProportional = nullptr;
    QLineEdit* m_pEdits[kFieldCount] = {};
    SpinButtons* m_pSpins[kFieldCount] = {};
    // The percentages as their edits show them: a rule's result, shown with
    // its digits cut, is read back whole while its edit is not typed into.
    ShownNumber<float> m_widthPercentShown;
    ShownNumber<double> m_heightPercentShown;
    bool m_bWriting = false;
};
