#pragma once
// "New Image File Dialog", opened by File > New: one of twelve common sizes or
// a typed width and height (at most 10000 each), the name of the new image and
// its background colour. The caller reads the values after OK; the size is in
// the unit m_nSizeUnit, which this dialog always leaves at pixels.

#include <cstdint>
#include <string>

#include "platform/qt/ModalDialog.h"

class ColorButton;
class NumberEdits;
class QComboBox;
class QLineEdit;

class NewImageDialog : public ModalDialog {
    Q_OBJECT
public:
    // Control numbers.
    static constexpr int IDC_SIZE_LIST = 1001;
    static constexpr int IDC_FILE_NAME = 1003;
    static constexpr int IDC_BACKGROUND = 1007;
    static constexpr int IDC_WIDTH = 1008;
    static constexpr int IDC_HEIGHT = 1009;

    explicit NewImageDialog(QWidget* parent = nullptr);

    std::string m_strNewFileName;
    float m_fNewHeight = 480.0f;         // pixels
    float m_fNewWidth = 640.0f;          // pixels
    uint32_t m_clrBackground = 0xFFFFFF; // 0x00BBGGRR
    int32_t m_nSizeUnit = 3;             // 1 millimetre, 2 inch, 3 pixel
    float m_fDpiX = 0.0f;                // the screen's resolution, dots per inch
    float m_fDpiY = 0.0f;

protected:
    void OnInitDialog() override;

private:
    void CreateControls();
    void OnChangeNewFileName();
    void OnChangeNewWidth();
    void OnChangeNewHeight();
    void OnSelectSizePreset(int index);
    void OnColorChosen(uint32_t color, int control);
    void OnCustomColor();
    void OnOK();

    void WriteControls();
    // Caps value at 10000 with a message; true when it did.
    static bool LimitSize(float& value);
    void SelectSizePreset();

    QComboBox* m_pSizeList = nullptr;
    QLineEdit* m_pFileName = nullptr;
    QLineEdit* m_pWidth = nullptr;
    QLineEdit* m_pHeight = nullptr;
    ColorButton* m_pBackground = nullptr;
    NumberEdits* m_pEdits = nullptr;  // the width and the height
    bool m_bWriting = false;  // the file name is being filled from its value
};
