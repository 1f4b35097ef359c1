/*
 * Keeps the main window's state and changes it through small setters. LoadDataFiles fills the
 * library, preference and template members in a fixed order, with the defaults, the GUI settings
 * and the look coming from the base class. The status setters store text that the status_text
 * functions format, and the view-mode setters each write all three flags.
 */
#include "MainFrameData.h"

#include "StatusTexts.h"
#include "datafiles/NativePatternFile.h"
#include "platform/core/DataFolder.h"

void MainFrameData::LoadDataFiles(const std::function<void(int look)>& installLook) {
    m_toolLibrary.LoadToolDatabase();
    m_materialLibrary.LoadMaterialDatabase();
    // A row chosen before a load may not exist in the fresh lists, so both selections go back to
    // -1.
    m_nSelectedToolRow = -1;
    m_nSelectedMaterial = -1;
    m_pActiveDoc = nullptr;
    SetDefaults();
    LoadInitGUI();
    installLook(GetInstalledTheme());
    m_defaultTemplate.LoadInitTemplate();
}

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

// The caller names only the enciphered file; the plain one is kPlainFileName in the data folder in
// both directions.
int32_t MainFrameData::CipherPatternData(bool encipher, const std::string& path) const {
    return native_pattern::Cipher(encipher, path, data_folder::File(native_pattern::kPlainFileName)) ? 1 : 0;
}
