/*
 * Turns requests from the frame into plain stored state that other code reads later. Status texts
 * are formatted by the status_text functions when set and kept as finished strings, so the raw
 * numbers are not retained.
 */
#include "MainFrameData.h"

#include "StatusTexts.h"

// The member initializers leave the quick-link labels empty and their flags 0; this call gives
// them their starting values.
MainFrameData::MainFrameData() { SetDefaultPreferences(); }

void MainFrameData::SetNormalViewMode() {
    m_bPanMode = 0;
    m_bNormalMode = 1;
    m_bZoomWindowMode = 0;
}

void MainFrameData::SetPanViewMode() {
    m_bPanMode = 1;
    m_bNormalMode = 0;
    m_bZoomWindowMode = 0;
}

// Writing all three flags makes the previous mode irrelevant: after pan mode, pan/normal/zoom go
// from 1/0/0 to 0/0/1.
void MainFrameData::SetZoomWindowViewMode() {
    m_bPanMode = 0;
    m_bNormalMode = 0;
    m_bZoomWindowMode = 1;
}

void MainFrameData::SetFileTypeText(const std::string& type) {
    m_strFileTypeText = status_text::FileType(type);
}

void MainFrameData::SetImageSizeText(int width, int height, int imageFlag, int unit) {
    m_strImageSizeText = status_text::ImageSize(width, height, imageFlag, unit);
}

void MainFrameData::SetCursorPosText(int x, int y) { m_strCursorText = status_text::CursorPos(x, y); }

void MainFrameData::SetZoomText(float zoom) { m_strZoomText = status_text::Zoom(zoom); }

void MainFrameData::ResetStatusTexts() {
    m_strFileTypeText.clear();
    m_strImageSizeText.clear();
    m_strCursorText.clear();
    m_strZoomText.clear();
}

// Only stores values: m_nTheme becomes 5 without the look being applied here. View mode, status
// texts and library selections stay untouched.
void MainFrameData::SetDefaultPreferences() {
    m_nCadBoundary = 1;
    m_nCenterPoint = 1;
    m_bLayerSystem = 0;
    m_bToolHitsColor = 0;
    m_bClusterToolCenter = 0;
    m_bToolDbReplacedByProject = 1;
    m_nSystemUnit = 0;
    m_nTheme = 5;
    m_fPixelPerUnit = 1.0f;
    m_bWarnImageResize = 1;
    m_bWarnRasterResize = 1;
    m_bWarnToolHits = 1;
    m_bWarnClusterToolHits = 1;
    // Clears assigned links too, so a repeated call discards their paths and labels.
    for (int i = 0; i < kQuickLinkCount; ++i) {
        m_strQuickLinkPath[i].clear();
        m_strQuickLinkLabel[i] = "The Quick Link has not been assigned";
        m_bQuickLinkTempFile[i] = 1;
        m_bQuickLinkProgramOnly[i] = 1;
    }
}
