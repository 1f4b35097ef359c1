#include "ToolPreview.h"

#include <QPainter>

#include "NewToolDefaults.h"
#include "records/PreviewCanvas.h"
#include "records/ToolDatabase.h"

namespace {

// The preview surface on a QPainter; the pen is the canvas's.
class PainterPreviewCanvas : public PreviewCanvas {
public:
    explicit PainterPreviewCanvas(QPainter& painter) : m_painter(painter) {}

    void SetPen(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, float width) override {
        m_painter.setPen(QPen(QColor(red, green, blue, alpha), width));
    }
    void TranslateTransform(float dx, float dy) override { m_painter.translate(dx, dy); }
    void RotateTransform(float degrees) override { m_painter.rotate(degrees); }
    void DrawLine(float x1, float y1, float x2, float y2) override {
        m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    void DrawEllipse(float x, float y, float width, float height) override {
        m_painter.drawEllipse(QRectF(x, y, width, height));
    }
    // Qt counts arc angles counter-clockwise in 1/16 degree.
    void DrawArc(int x, int y, int width, int height, float startAngle, float sweepAngle) override {
        m_painter.drawArc(QRect(x, y, width, height), qRound(-startAngle * 16), qRound(-sweepAngle * 16));
    }

private:
    QPainter& m_painter;
};

QImage BlackPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

}  // namespace

QImage DrawToolPreview(CToolDatabase& tool, QSize size) {
    QImage image = BlackPicture(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PainterPreviewCanvas canvas(painter);
    tool.DrawPreview(canvas, static_cast<float>(size.width()), static_cast<float>(size.height()));
    return image;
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
