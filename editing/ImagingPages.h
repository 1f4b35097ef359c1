#pragma once
// The four navigator pages of the group "Imaging". They keep no document
// state: every press of a button becomes one private message to the active
// view (a tool code, an image operation code, or the drawing page's four
// drawing values); with no document window nothing is sent.

#include <QWidget>

#include <cstdint>
#include <vector>

#include "ImagingPageTables.h"

class ColorButton;
class QAbstractButton;
class QComboBox;
class QPushButton;

// "Drawing Tool": eighteen tool buttons, the pen size, the background and
// foreground colours, and the (hidden) alpha button.
class CTabDrawingDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int IDC_PIXEL_LABEL = 1054;
    static constexpr int IDC_COLOR_GROUP = 1053;
    static constexpr int IDC_PIXEL_SIZE = 1052;
    static constexpr int IDC_BACKGROUND = 1035;
    static constexpr int IDC_FOREGROUND = 1036;
    static constexpr int IDC_ALPHA = 1037;

    explicit CTabDrawingDlg(QWidget* parent = nullptr);

    // The tool button of code checked, the others not (the view's tool flags).
    void SetToolChecks(const std::vector<uint8_t>& flags);
    // A colour was chosen on the button of cookie (IDC_BACKGROUND or
    // IDC_FOREGROUND; any other cookie changes nothing); the values are sent.
    void OnColorChangedFinally(uint32_t color, int cookie);
    void OnAlphaButton();
    void OnPixelSizeSelEndOk(int index);
    // The four drawing values to the active view.
    void SendDrawingColors();
    // The alpha button's tooltip shows m_nAlpha.
    void ShowAlphaTip();
    // A document's drawing values: its pixel size (where the list has it),
    // its two colours and its alpha.
    void ShowDrawingSettings(int pixelSize, uint32_t background, uint32_t foreground, int alpha);

    int32_t m_nAlpha = 100;               // percent
    int32_t m_nPixelSize = 5;             // pixels
    uint32_t m_clrBackground = 0xFAFAFA;  // 0x00BBGGRR
    uint32_t m_clrForeground = 0x000000;

    QComboBox* m_pPixelSize = nullptr;
    ColorButton* m_pBackground = nullptr;
    ColorButton* m_pForeground = nullptr;
    QPushButton* m_pAlpha = nullptr;

private:
    ColorButton* MakeColorButton(int cookie, uint32_t shown, const char* tooltip, const char* defaultLabel,
                                 const char* customLabel);
    std::vector<QAbstractButton*> m_pTools;  // in the order of DrawingToolButtons()
};

// A page of buttons that each run one image operation on the active view.
class OperationPage : public QWidget {
    Q_OBJECT
public:
    OperationPage(const std::vector<PageButton>& buttons, QWidget* parent);
    // WM_APPLY_IMAGE_OPERATION with code to the active view.
    static void SendToActiveView(int code);
};

class CTabImageDlg : public OperationPage {
    Q_OBJECT
public:
    explicit CTabImageDlg(QWidget* parent = nullptr) : OperationPage(ImageAdjustmentButtons(), parent) {}
};

class CTabPixelDlg : public OperationPage {
    Q_OBJECT
public:
    explicit CTabPixelDlg(QWidget* parent = nullptr) : OperationPage(PixelManipulationButtons(), parent) {}
};

class CTabDislocationDlg : public OperationPage {
    Q_OBJECT
public:
    explicit CTabDislocationDlg(QWidget* parent = nullptr) : OperationPage(PixelDislocationButtons(), parent) {}
};
