/*
 * Copies Qt pictures into OpenCV images, or lays a QImage over OpenCV pixels without copying; an
 * unusable input yields an empty result.
 */
#include "ImageBridge.h"

#include <cstring>

cv::Mat MatFromQImage(const QImage& picture) {
    if (picture.isNull()) return {};
    const QImage bgr = picture.convertToFormat(QImage::Format_BGR888);
    if (bgr.isNull()) return {};
    cv::Mat image(bgr.height(), bgr.width(), CV_8UC3);
    const size_t rowBytes = static_cast<size_t>(bgr.width()) * 3;
    // QImage pads its rows to four bytes, so rows are copied singly by pixel width.
    for (int row = 0; row < bgr.height(); ++row)
        std::memcpy(image.ptr(row), bgr.constScanLine(row), rowBytes);
    return image;
}

QImage WrapBgrMat(const cv::Mat& image) {
    if (image.empty() || image.type() != CV_8UC3) return {};
    return QImage(image.data, image.cols, image.rows, static_cast<qsizetype>(image.step),
                  QImage::Format_BGR888);
}

QImage ShareBgrxMat(const cv::Mat& image) {
    if (image.empty() || image.type() != CV_8UC4) return {};
    // This heap-held header keeps a reference to the pixels until QImage's cleanup deletes it.
    auto* held = new cv::Mat(image);
    return QImage(
        static_cast<const uchar*>(held->data), held->cols, held->rows, static_cast<qsizetype>(held->step), QImage::Format_RGB32,
        [](void* mat) { delete static_cast<cv::Mat*>(mat); }, held);
}
