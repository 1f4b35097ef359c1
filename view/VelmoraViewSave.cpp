// Pictures: the edited image over its own file or as a new one, the pattern
// at a chosen size, and the image as it was loaded, with their commands.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "SaveImageDialog.h"
#include "VelmoraView.h"
#include "ViewFrame.h"
#include "document/VelmoraDoc.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/core/TruncatedInt.h"
#include "windowmodel/DocumentImages.h"
#include "windowmodel/ResourceTables.h"

namespace {

// The pattern picture is limited to about a million pixels.
constexpr int kMaxPatternPixels = 1000010;

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The extension of a path without its dot, as typed.
std::string ExtensionOf(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    return extension.empty() ? extension : extension.substr(1);
}

bool IsOneOf(const std::string& text, std::initializer_list<const char*> upperCaseNames) {
    const std::string upper = Upper(text);
    return std::any_of(upperCaseNames.begin(), upperCaseNames.end(),
                       [&](const char* name) { return upper == name; });
}

// The encoder of a BMP or JPEG type or extension: the bitmap family (BMP,
// DIB, RLE) is written as BMP, the JPEG family (JPG, JPEG, JFIF) as JPEG.
const char* EncodingOf(const std::string& type) {
    return IsOneOf(type, {"BMP", "DIB", "RLE"}) ? ".bmp" : ".jpg";
}

}  // namespace

void CVelmoraView::RegisterSaveCommands() {
    OnCommand(res::ID_SAVE_IMAGE, [this] { OnSaveImage(); });
    OnUpdate(res::ID_SAVE_IMAGE, [this](CmdUI& ui) { ui.Enable(!IsPatternMode()); });
    OnCommand(res::ID_SAVE_AS_IMAGE, [this] { OnSaveAsImage(); });
    OnCommand(res::ID_REVERT_IMAGE, [this] { OnRevertImage(); });
    OnUpdate(res::ID_REVERT_IMAGE, [this](CmdUI& ui) {
        const CVelmoraDoc* doc = m_pDocument;
        ui.Enable(doc && doc->m_nUndoCount != 0 && doc->m_bPatternMode == 0);
    });
}

// The picture is encoded as asked, whatever the path's ending, then replaces
// the file only once it is complete on the disk, so a failed save leaves the
// old picture readable. The file behind a link is the one replaced, a file
// the user may not write is refused, and the file keeps its owner, group,
// permissions and hard links. Any failure is told once, with the path.
bool CVelmoraView::WritePicture(const std::string& path, const cv::Mat& picture, const char* encoding) const {
    std::vector<uint8_t> bytes;
    bool bEncoded = false;
    try {
        bEncoded = !picture.empty() && cv::imencode(encoding, picture, bytes) && !bytes.empty();
    } catch (const cv::Exception&) {
        bEncoded = false;
    }
    return SaveTellingFailure(path, [&] { return bEncoded && WriteFileBytes(path, bytes, ReplacingFile::Access::asTarget); });
}

void CVelmoraView::OnSaveImage() {
    CVelmoraDoc& doc = *m_pDocument;
    if (doc.m_strImagePath == "NEW" || !IsOneOf(doc.m_strImageType, {"BMP", "DIB", "RLE", "JPG", "JPEG", "JFIF"})) {
        OnSaveAsImage();
        return;
    }
    if (!WritePicture(doc.m_strImagePath, m_matImage, EncodingOf(doc.m_strImageType))) return;
    if (!doc.m_matSource.empty()) doc.m_matSource = m_matImage.clone();
    OnRevertImage();
}

void CVelmoraView::OnSaveAsImage() {
    if (IsPatternMode())
        SavePatternPicture();
    else
        SaveWorkingImageAs();
}

void CVelmoraView::SaveWorkingImageAs() {
    CVelmoraDoc& doc = *m_pDocument;
    FileDialogRequest request;
    request.kind = FileDialogKind::save;
    request.title = "Save Image file ";
    request.initialName = doc.GetTitle();
    request.defaultExtension = "bmp";
    request.filter = "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpeg)|*.jpeg||";
    request.overwritePrompt = true;
    // A name typed without an extension is saved as the type chosen; so is
    // one whose ending names no picture type ("plaque 1.5 mm").
    request.knownExtensions = doc_images::PictureExtensions();
    int filter = 1;
    request.chosenFilter = &filter;
    const std::optional<std::string> chosen = ChooseFile(request);
    if (!chosen) return;
    const std::string extension = ExtensionOf(*chosen);
    if (!IsOneOf(extension, {"BMP", "JPG", "JPEG"})) {
        ShowMessage("The image extension is not recognized!");
        return;
    }
    if (!WritePicture(*chosen, m_matImage, EncodingOf(extension))) return;

    if (!doc.m_matSource.empty()) doc.m_matSource = m_matImage.clone();
    doc.m_strImagePath = std::filesystem::absolute(*chosen).lexically_normal().string();
    // The document is now the picture saved, so opening the file it came
    // from again opens that file, not this document.
    doc.SetPathName(*chosen);
    OnRevertImage();
    // A ".jpg" file counts as JPEG: Save Image then writes over it as well.
    const std::string type = Upper(extension) == "BMP" ? "BMP" : "JPEG";
    doc.m_strImageType = type;
    if (ViewFrame* frame = ViewFrame::Get()) frame->SetFileTypeText(type);
    doc.m_strImageName = doc.GetTitle() + "." + doc.m_strImageType;
}

void CVelmoraView::SavePatternPicture() {
    CVelmoraDoc& doc = *m_pDocument;
    if (doc.m_Perf.m_listHits.empty()) {
        ShowMessage("Please Generate the Perforated Pattern first !");
        return;
    }
    const std::string& title = doc.GetTitle();
    const size_t dot = title.rfind('.');
    FileDialogRequest request;
    request.kind = FileDialogKind::save;
    request.title = "Save Punch Pattern As Image File ";
    request.initialName = (dot == std::string::npos ? std::string() : title.substr(0, dot)) + "_Pattern";
    request.defaultExtension = "bmp";
    request.filter = "JPEG files (*.jpeg)|*.jpeg|Bitmap files (*.bmp)|*.bmp||";
    request.overwritePrompt = true;
    request.knownExtensions = doc_images::PictureExtensions();
    int filter = 1;
    request.chosenFilter = &filter;

    if (m_fSheetWidth * m_fSheetHeight > static_cast<float>(kMaxPatternPixels) && doc.m_bWarnRasterResize == 1)
        ShowMessage("The Maximum Total pixels (Width x Height) of the Image size for saving the pattern will be "
                    "reduced to 1000 x 1000 pixels ! ");
    const std::optional<std::string> chosen = ChooseFile(request);
    if (!chosen) return;
    // A type that cannot be written is told before a size is asked for.
    const std::string extension = Upper(ExtensionOf(*chosen));
    if (extension != "BMP" && extension != "JPEG" && extension != "JPG") {
        ShowMessage("Invalid Image format! Only BMP and JPG file format.");
        return;
    }

    CSaveImageDialog dialog(this);
    dialog.m_fPixelPerUnit = doc.m_fPixelPerUnit;
    dialog.m_fSheetWidth = m_fSheetWidth;
    dialog.m_fSheetHeight = m_fSheetHeight;
    dialog.m_nMaxPixels = kMaxPatternPixels;
    if (dialog.DoModal() != ModalDialog::IDOK) return;

    SetProgress(300);
    try {
        RenderPatternToSize(dialog.m_nImageWidth, dialog.m_nImageHeight);
    } catch (const cv::Exception&) {
        ShowMessage(CannotWriteMessage(*chosen));
        return;
    }
    if (!WritePicture(*chosen, m_matExportRaster, EncodingOf(extension))) return;
    ShowMessage(extension == "BMP" ? "The Image has been saved in BMP Format."
                                   : "The Image has been saved in JPEG Format.");
}

// The history ends here: nothing before it can be undone.
void CVelmoraView::OnRevertImage() {
    CVelmoraDoc& doc = *m_pDocument;
    CancelRubberBand();
    m_pSelection.reset();
    m_matImage = doc.m_matSource.clone();
    m_sizeImage = m_matImage.size();
    m_sizeView = ScaledImageSize();
    m_ptImageOrigin = {PixelCoordinate((static_cast<float>(width()) - static_cast<float>(m_sizeView.width)) / 2.0f),
                       PixelCoordinate((static_cast<float>(height()) - static_cast<float>(m_sizeView.height)) / 2.0f)};
    doc.ClearUndoList();
    doc.m_nUndoCount = 0;
    doc.m_nRedoCount = 0;
    RefreshAfterImageChange();
}
