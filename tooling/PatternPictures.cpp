/*
 * MakePatternPicture takes an image in device pixels from a cache without a lock, so call it from
 * the GUI thread alone.
 */
#include "PatternPictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <map>
#include <utility>

#include "pattern/PatternTypePicture.h"
#include "platform/qt/DialogControls.h"
#include "resources/ImageBridge.h"

namespace {

// Kept as images, which outlive the application object unharmed, and made
// into a pixmap for each label.
const QImage& Picture(int patternType, int side) {
    static std::map<std::pair<int, int>, QImage> made;
    QImage& picture = made[{patternType, side}];
    if (picture.isNull()) {
        const cv::Mat drawn = PatternTypePicture(patternType, side);
        // The deep copy owns its pixels, since `drawn` is destroyed at the end of this block.
        picture = WrapBgrMat(drawn).copy();
    }
    return picture;
}

}  // namespace

QLabel* MakePatternPicture(int patternType, int id) {
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap = QPixmap::fromImage(Picture(patternType, qRound(kPatternPictureSide * ratio)));
    // At a ratio of 1.5 the image has 192 pixels a side; this line makes it cover 128 again.
    pixmap.setDevicePixelRatio(ratio);
    QLabel* label = MakeLabel("", id);
    label->setFrameShape(QFrame::Box);
    label->setPixmap(pixmap);
    label->setFixedSize(kPatternPictureSide + 2 * label->frameWidth(), kPatternPictureSide + 2 * label->frameWidth());
    return label;
}
