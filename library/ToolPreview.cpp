#include "ToolPreview.h"

#include <QPainter>

#include "NewToolDefaults.h"
#include "platform/core/VectorState.h"
#include "outlines/PreviewRaster.h"
#include "records/ToolDatabase.h"

namespace {

QImage BlackPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

}  // namespace

// Drawn into the tool's own raster rather than with a painter: a painter's
// translucent pen costs a tenth of a millisecond and more for each line, and
// a drawing of many thousand lines took seconds.
QImage DrawToolPreview(CToolDatabase& tool, QSize size) {
    // Drawn for a dialog that has just drawn its own widgets: clear of what
    // they left in the vector registers.
    ClearUpperVectorState();
    PreviewRaster raster(size.width(), size.height());
    tool.DrawPreview(raster, static_cast<float>(size.width()), static_cast<float>(size.height()));
    const cv::Mat picture = raster.Picture();
    return QImage(picture.data, picture.cols, picture.rows, static_cast<qsizetype>(picture.step), QImage::Format_BGR888)
        .convertToFormat(QImage::Format_RGB32);
}

QImage DrawShapePicture(int32_t toolType, QSize size) {
    if (toolType == CToolDatabase::toolCustom) {
        QImage image = BlackPicture(size);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(size.height() / 3);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, size.width(), size.height() * 2 / 3), Qt::AlignCenter, QStringLiteral("?"));
        font.setPixelSize(11);
        painter.setFont(font);
        painter.drawText(QRect(0, size.height() * 2 / 3, size.width(), size.height() / 3), Qt::AlignCenter,
                         QStringLiteral("CUSTOM SHAPE"));
        return image;
    }
    const auto tool = MakeNewTool(toolType, 1, {});
    if (!tool) return BlackPicture(size);
    tool->SetToolColor(0xC0C0C0);
    return DrawToolPreview(*tool, size);
}
