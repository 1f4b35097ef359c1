#pragma once
// The application-wide data that the main window holds for the whole run and
// that needs no window: the tool library, the material list, the preferences
// with the look and the quick links, the default template, the new-image
// request, the view-mode flags that choose the mouse cursor, the status-pane
// texts and the selections of the library editors. The main frame derives from
// it; code without windows works on it directly.

#include <cstdint>
#include <functional>
#include <string>

#include "datafiles/DefaultTemplate.h"
#include "datafiles/MaterialLibrary.h"
#include "datafiles/Preferences.h"
#include "datafiles/ToolLibrary.h"

class VelmoraDocData;

class MainFrameData : public Preferences {
public:
    // Loads the data files in start-up order: tool library, material list,
    // preferences with the look and quick links, default template. Each load
    // reports and falls back to its defaults on its own. installLook receives
    // the look to show as soon as the preferences are read, so that the
    // messages of the template load already appear in it.
    void LoadDataFiles(const std::function<void(int look)>& installLook);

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

    // The native pattern file's enciphering step: true enciphers
    // "TempVLMData.d1t" of the data folder into the file at path, false
    // deciphers that file into it. 1 when done, 0 when the source is missing
    // or the file container fails; nothing is shown. The export runs the
    // same step inside native_pattern::WriteFile, which also writes and
    // removes the plain archive.
    int32_t CipherPatternData(bool encipher, const std::string& path) const;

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

    ToolLibrary m_toolLibrary;
    MaterialLibrary m_materialLibrary;
    DefaultTemplate m_defaultTemplate;

    // The document whose settings the panels show, known by the document
    // itself: two documents of one title (one file name in two folders) are
    // two documents. Only compared, never used; cleared when a document goes.
    const VelmoraDocData* m_pActiveDoc = nullptr;
    int m_nSelectedToolRow = -1;      // row of the tool library editor
    int m_nSelectedMaterial = -1;     // material of the material dialogs
};
