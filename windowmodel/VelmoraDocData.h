#pragma once
// The document's data and the work on it that needs no window: one source
// image with its pattern engine and edit history, the text and drawing settings, the file
// paths and a copy of the application's preferences and quick links (the base
// block) and default template, taken when the document is made. The document (CVelmoraDoc) derives from it and
// adds what involves the windows: the navigator, the progress control, the
// clipboard and its child frame.

#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "MainFrameData.h"
#include "history/UndoHistory.h"
#include "pattern/TaldorPerf.h"

class VelmoraDocData : public PreferenceValues, public UndoHistory {
public:
    // Takes the preferences, the quick links and the default template of `frame`.
    explicit VelmoraDocData(const MainFrameData& frame);
    VelmoraDocData(const VelmoraDocData&) = delete;
    VelmoraDocData& operator=(const VelmoraDocData&) = delete;

    const std::string& GetTitle() const { return m_strTitle; }
    const std::string& GetPathName() const { return m_strPathName; }

    // A new image from the frame's new-image request: a blank one of the
    // request's size and colour, titled with the request's name.
    void MakeBlankImage(const MainFrameData& request);
    // A new image from a pasted picture (8-bit blue-green-red, empty when the
    // clipboard held none), capped in size; its final size goes back into the
    // request and the request's paste flag is cleared.
    void TakePastedImage(cv::Mat picture, MainFrameData& request);
    // The end of both: the bits per pixel; an empty source image is reported
    // ("New Image is no good") and gives false.
    bool CheckNewImage();

    // Opens an image file into the source image: the file must be readable,
    // then decodable; the file type goes to the frame's file-type pane and an
    // image above the pixel cap is scaled down (with a message when the
    // preference asks for one). False, after a message, when it fails.
    bool OpenImageFile(const std::string& path, MainFrameData& frame);
    // Shows the path's upper-case extension as the file type and, when it
    // names a type of picture that the program opens, makes it the image type.
    bool CheckImageType(const std::string& path, MainFrameData& frame);

    // ---- Templates and projects (VelmoraDocDataProject.cpp) ----
    // The steps of applying the template that need no window: its lengths
    // into the document's unit, its tools reconciled with the library, its
    // material checked against the material list.
    void ApplyTemplateToDocument(MainFrameData& frame);
    // Rebuilds the engine's selection from the template's tool names: copies
    // of the library's tools, or of the project's own tools where the library
    // lacks them (which then join the library in memory); with the
    // preference set, a project's version of a library tool replaces it in
    // the selection and in the library. In laser mode the tools are parked
    // and the automatic laser tools selected.
    void ReconcileTemplateTools(ToolLibrary& library);
    // An empty material list is refilled with the defaults; a material name
    // that the list lacks becomes the first material's, silently.
    void CheckTemplateMaterial(MaterialLibrary& materials);
    // The template's tool names from the punch selection: the selected tools
    // in punch mode, the parked ones in laser mode.
    void RefillToolNames();
    // The tools that a project or a tool-name refill stores, in order.
    std::vector<const CToolDatabase*> PunchSelection() const;

    // Reads the project at path whole; only when every part read are its
    // template, tools and image taken (the template applied as
    // ApplyTemplateToDocument does). False, after the messages of the
    // failure, with the document, the library and the files unchanged.
    bool OpenProjectFile(const std::string& path, MainFrameData& frame);
    // The project's enciphering step: true enciphers the plain archive at
    // m_strTempProjectPath into m_strProjectPath, false deciphers
    // m_strProjectPath into m_strTempProjectPath. 1 when done; 0 when the
    // file container fails, or after "Encryption failed !" or "Decryption
    // failed !" when the source does not exist. Saving and opening run the
    // same step inside project_file::WriteFile and ReadFile, which also
    // remove the plain archive again.
    int32_t CipherProjectFile(bool encipher);
    // Writes the project of the punch selection, the template (named after
    // the project) and `image` to m_strProjectPath. False, after "The Project
    // cannot be saved because of corrupt file !", when it could not be written.
    bool WriteProjectArchive(const cv::Mat& image);
    // The title of a project file: its file name without folder and extension.
    static std::string ProjectTitleOf(const std::string& path);
    // ---- Templates and projects: end ----

protected:
    // Kept as the framework keeps them for every document: the title shown on
    // the document's window and the full path of the opened file.
    std::string m_strTitle;
    std::string m_strPathName;

public:
    CTaldorPerf m_Perf;               // pattern engine; its template holds the job settings
    cv::Mat m_matSource;              // the image as created, pasted or read
    int32_t m_nBitsPerPixel = 0;      // bytes per pixel x 8
    std::string m_strImagePath = "NEW";
    std::string m_strProjectPath = "NEW";
    std::string m_strProjectTitle = "NEW";
    std::string m_strImageName = "NEW";      // name and image type joined by a full stop
    std::string m_strTempProjectPath;        // plain project archive in the data folder
    std::string m_strText = "Input Text in here";
    std::string m_strFontName = "Arial";
    int32_t m_nLineWidth = 10;        // text size, pixels
    int32_t m_nFontStyle = 0;         // 0 regular, 1 bold, 2 italic, 3 bold italic, 4 underline, 8 strike-out
    int32_t m_nTextAlign = 1;         // 1 left, 2 centre, 3 right
    float m_fTextAngle = 0.0f;        // degrees
    int32_t m_nPixelSize = 5;         // pen size of the drawing tools
    uint32_t m_clrText = 0;           // colours 0x00BBGGRR
    uint32_t m_clrBackground = 0xFAFAFA;
    uint32_t m_clrForeground = 0;
    int32_t m_nAlpha = 100;           // opacity of drawn elements, percent
    int32_t m_bPatternMode = 0;       // 1 while the pattern is shown, 0 the image
    uint8_t m_bSaveAsOnly = 0;
    std::string m_strImageType;       // upper-case extension, "Unknown(Not Set)" for new images

private:
    void NameNewImage(const std::string& name);
    bool ReadImageFile(const std::string& path, MainFrameData& frame);
    void CapOpenedImage();
};
