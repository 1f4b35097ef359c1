/*
 * Fills the document's source image from a blank image request, a pasted picture or an image file.
 * The two new-image routes only store the picture and its names, so CheckNewImage has to follow
 * them: it sets the bits per pixel and reports an empty result. The file route checks as it goes:
 * readable, decoded, typed by extension, then scaled down to the cap.
 */
#include "VelmoraDocData.h"

#include <fstream>

#include <opencv2/imgproc.hpp>

#include "DocumentImages.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ShortNames.h"

namespace {

const char* const kNewImageType = "Unknown(Not Set)";

}  // namespace

VelmoraDocData::VelmoraDocData(const MainFrameData& frame)
    : PreferenceValues(frame),
      m_strTempProjectPath(data_folder::File("MyProjectTemp.vlx").string()) {
    m_Perf.m_template = frame.m_defaultTemplate.GetTemplate();
}

void VelmoraDocData::NameNewImage(const std::string& name) {
    m_strTitle = name;
    m_strImageType = kNewImageType;
    // The type is set first because it is part of the name: "Panel" becomes "Panel.Unknown(Not
    // Set)".
    m_strImageName = name + "." + m_strImageType;
}

void VelmoraDocData::MakeBlankImage(const MainFrameData& request) {
    m_matSource = doc_images::MakeFilledImage(request.m_nNewImageWidth, request.m_nNewImageHeight,
                                              request.m_clrNewImage);
    NameNewImage(request.m_strNewImageName);
}

void VelmoraDocData::TakePastedImage(cv::Mat picture, MainFrameData& request) {
    doc_images::CapPastedImage(picture);
    m_matSource = picture;
    // Read after the capping, so the request gets the final size and not that of the clipboard
    // picture.
    request.m_nNewImageWidth = picture.cols;
    request.m_nNewImageHeight = picture.rows;
    NameNewImage(request.m_strNewImageName);
    request.m_bPasteImage = 0;
}

bool VelmoraDocData::CheckNewImage() {
    // elemSize counts the bytes of all channels of one pixel: 8-bit blue-green-red gives 3 x 8 =
    // 24.
    m_nBitsPerPixel = static_cast<int32_t>(m_matSource.elemSize() * 8);
    if (m_matSource.empty()) {
        ShowMessage("New Image is no good");
        return false;
    }
    return true;
}

bool VelmoraDocData::OpenImageFile(const std::string& path, MainFrameData& frame) {
    if (!std::ifstream(path, std::ios::binary).is_open()) {
        ShowMessage("The file cannot be opened:\n" + QuotedPath(path));
        return false;
    }
    m_strImagePath = path;
    return ReadImageFile(path, frame);
}

bool VelmoraDocData::ReadImageFile(const std::string& path, MainFrameData& frame) {
    doc_images::ReadFailure failure = doc_images::ReadFailure::none;
    m_matSource = doc_images::ReadColourImage(path, failure);
    m_nBitsPerPixel = static_cast<int32_t>(m_matSource.elemSize() * 8);
    if (failure == doc_images::ReadFailure::cannotDecode) {
        ShowMessage("The Image is too large or too damaged to be read !\nPlease use different image.");
        return false;
    }
    if (m_matSource.empty()) {
        ShowMessage("The Image format is not recognized or invalid !\nPlease use different image.");
        return false;
    }
    // The result is ignored on purpose of the flow: a decoded image with an unlisted extension
    // still opens and keeps the previous image type.
    CheckImageType(m_strImagePath, frame);
    CapOpenedImage();
    return true;
}

void VelmoraDocData::CapOpenedImage() {
    const cv::Size size = doc_images::CappedOpenSize(m_matSource.size());
    if (size == m_matSource.size()) return;
    // The preference silences only the message; the scaling below happens either way.
    if (m_bWarnImageResize == 1)
        ShowMessage("The Image is too large !\nIt will be resize to a total maximum of 10000 x 10000 pixels");
    cv::Mat scaled;
    cv::resize(m_matSource, scaled, size, 0.0, 0.0, cv::INTER_LINEAR);
    m_matSource = scaled;
}

bool VelmoraDocData::CheckImageType(const std::string& path, MainFrameData& frame) {
    const std::string extension = doc_images::UpperExtension(path);
    // The pane shows the extension even when it is not a known picture type.
    frame.SetFileTypeText(extension);
    if (!doc_images::KnownImageExtension(extension)) return false;
    m_strImageType = extension;
    return true;
}
