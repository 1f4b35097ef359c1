#pragma once
// The size of a pattern picture to be saved: one of five presets that keep
// the sheet's aspect ratio under a total pixel count, or a width and height
// typed with "Enable Resize" (each follows the other through the ratio; OK
// takes no notice of the edits once "Enable Resize" greys them out). The
// caller sets the sheet, the pixels per unit and the limit, runs DoModal and
// reads m_nImageWidth and m_nImageHeight after OK.

#include <array>
#include <optional>

#include "PatternPictureSize.h"
#include "platform/qt/ModalDialog.h"

class NumberEdits;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CSaveImageDialog : public ModalDialog {
    Q_OBJECT
public:
    // Control numbers.
    static constexpr std::array<int, PatternPictureSize::kPresetCount> IDC_PRESETS = {1057, 1059, 1243,
                                                                                      1244, 1245};
    static constexpr int IDC_ENABLE_RESIZE = 1018;
    static constexpr int IDC_WIDTH = 1038;
    static constexpr int IDC_HEIGHT = 1039;
    static constexpr int IDC_MAXIMUM = 1248;

    explicit CSaveImageDialog(QWidget* parent = nullptr);

    float m_fPixelPerUnit = 1.0f;  // pixels per length unit of the natural size
    int m_nImageWidth = 777;       // pixels
    int m_nImageHeight = 777;
    float m_fSheetWidth = 1.0f;    // document unit
    float m_fSheetHeight = 1.0f;
    int m_nMaxPixels = 1;          // largest width x height
    float m_fAspectRatio = 0.0f;   // sheet width / sheet height
    std::array<int, PatternPictureSize::kPresetCount> m_arrPresetWidth{};
    std::array<int, PatternPictureSize::kPresetCount> m_arrPresetHeight{};

protected:
    void OnInitDialog() override;

private:
    void CreateControls();
    void Show(const PatternPictureSize::Choice& choice);
    void EnableResize(bool enable);
    void OnPreset(int k);
    void OnEnableResize();
    // A size typed into the width or height edit.
    void OnTyped(QLineEdit* edit);
    void OnOK();

    std::optional<PatternPictureSize> m_sizes;
    std::array<QRadioButton*, PatternPictureSize::kPresetCount> m_pPresets{};
    QCheckBox* m_pEnableResize = nullptr;
    QLineEdit* m_pWidth = nullptr;
    QLineEdit* m_pHeight = nullptr;
    QLabel* m_pMaximum = nullptr;
    NumberEdits* m_pEdits = nullptr;  // the width and height edits bound to their members
};
