#pragma once
// The application-wide data that the main window holds for the whole run and
// that needs no window: the new-image request, the view-mode flags that choose
// the mouse cursor, the status-pane texts, the preferences with the look and
// the quick links, and the selections of the library editors. The main frame
// derives from it; code without windows works on it directly.

#include <array>
#include <cstdint>
#include <string>

class MainFrameData {
public:
    static constexpr int kQuickLinkCount = 5;

    MainFrameData();

    // Exactly one of the three view-mode flags is 1.
    void SetNormalViewMode();
    void SetPanViewMode();
    void SetZoomWindowViewMode();

    // Status-pane texts; the panes show them at the next idle update.
    void SetFileTypeText(const std::string& type);
    void SetImageSizeText(int width, int height, int imageFlag, int unit);
    void SetCursorPosText(int x, int y);
    void SetZoomText(float zoom);
    void ResetStatusTexts();

    // Preferences and quick links at their built-in values.
    void SetDefaultPreferences();

    int m_nNewDocCounter = 1;     // number after "Untittled" for the next new or pasted image
    int m_nDocCount = 0;          // open documents
    int m_nNewImageWidth = 0;     // pixels
    int m_nNewImageHeight = 0;    // pixels
    uint32_t m_clrNewImage = 0xFFFFFF;
    std::string m_strNewImageName;
    int m_bPanMode = 0;
    int m_bNormalMode = 1;
    int m_bZoomWindowMode = 0;
    int m_bPasteImage = 0;        // the next new document takes the clipboard picture

    std::string m_strFileTypeText;
    std::string m_strImageSizeText;
    std::string m_strCursorText;
    std::string m_strZoomText;

    // Preferences and the look.
    int m_nCadBoundary = 1;
    int m_nCenterPoint = 1;
    int m_bLayerSystem = 0;
    int m_bToolHitsColor = 0;
    int m_bClusterToolCenter = 0;
    int m_bToolDbReplacedByProject = 1;
    int m_nSystemUnit = 0;        // 1 millimetres, 0 inches
    int m_nTheme = 5;             // look 1..14
    float m_fPixelPerUnit = 1.0f;
    int m_bWarnImageResize = 1;
    int m_bWarnRasterResize = 1;
    int m_bWarnToolHits = 1;
    int m_bWarnClusterToolHits = 1;

    std::array<std::string, kQuickLinkCount> m_strQuickLinkPath;
    std::array<std::string, kQuickLinkCount> m_strQuickLinkLabel;
    std::array<int, kQuickLinkCount> m_bQuickLinkTempFile{};
    std::array<int, kQuickLinkCount> m_bQuickLinkProgramOnly{};

    std::string m_strActiveDocPath;   // document whose settings the panels show
    int m_nSelectedToolRow = -1;      // row of the tool library editor
    int m_nSelectedMaterial = -1;     // material of the material dialogs
};
