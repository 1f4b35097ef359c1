/*
 * Works out the scaled size and centred origin of the working image from its pixel size and zoom.
 */
#include "ImageViewState.h"

#include "platform/core/TruncatedInt.h"

cv::Size ImageViewState::ScaledImageSize() const {
    return {PixelCoordinate(static_cast<float>(m_sizeImage.width) * m_fZoomImage),
            PixelCoordinate(static_cast<float>(m_sizeImage.height) * m_fZoomImage)};
}

// Centres the size before truncation: 1000 pixels at zoom 1 in an 800 wide client give -100.
void ImageViewState::CentreImage(int clientWidth, int clientHeight) {
    const float width = static_cast<float>(m_sizeImage.width) * m_fZoomImage;
    const float height = static_cast<float>(m_sizeImage.height) * m_fZoomImage;
    m_ptImageOrigin = {PixelCoordinate((static_cast<float>(clientWidth) - width) / 2.0f),
                       PixelCoordinate((static_cast<float>(clientHeight) - height) / 2.0f)};
}

