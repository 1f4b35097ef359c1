/*
 * Measures text with Qt and draws it into BGR pictures. Measure and Render both build their font
 * through MakeFont, so a measured size and the drawn text follow the same font rules. Callers
 * reach a rasterizer through GetTextRasterizer, which prefers the one last given to
 * SetTextRasterizer and otherwise falls back on a shared Qt one.
 */
#include "QtTextRasterizer.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include <opencv2/imgproc.hpp>

namespace {

// Not owned: whoever sets it keeps it alive while it is in use. Null selects the Qt rasterizer.
TextRasterizer* g_rasterizer = nullptr;

QFont MakeFont(const TextFont& font) {
    QFont qfont(QString::fromStdString(font.family));
    qfont.setStyleHint(QFont::SansSerif);
    // Qt refuses a pixel size of zero or less, so such sizes become 1.
    qfont.setPixelSize(std::max(1, font.pixelSize));
    switch (font.style) {
    case 0: break;
    case 1: qfont.setBold(true); break;
    case 2: qfont.setItalic(true); break;
    case 3:
        qfont.setBold(true);
        qfont.setItalic(true);
        break;
    case 4: qfont.setUnderline(true); break;
    default: qfont.setStrikeOut(true); break;
    }
    return qfont;
}

// From 0x00BBGGRR.
QColor ToQColor(uint32_t colour) {
    // The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

}  // namespace

std::string DrawnFontFamily(const std::string& family) {
    // QFontInfo reports the font Qt matched, whereas the QFont itself would just repeat the
    // requested name.
    return QFontInfo(MakeFont({family})).family().toStdString();
}

void SetTextRasterizer(TextRasterizer* rasterizer) { g_rasterizer = rasterizer; }

TextRasterizer& GetTextRasterizer() {
    static QtTextRasterizer qt;
    return g_rasterizer ? *g_rasterizer : qt;
}

cv::Rect2f QtTextRasterizer::Measure(const TextFont& font, const std::string& text) {
    const QSizeF size = QFontMetricsF(MakeFont(font)).size(0, QString::fromStdString(text));
    return {5.0f, 5.0f, static_cast<float>(size.width()), static_cast<float>(size.height())};
}

// An image too large for a picture gives an empty result.
cv::Mat QtTextRasterizer::Render(cv::Size size, uint32_t background, const TextFont& font, const std::string& text,
                                 cv::Point at, float clockwiseDegrees, uint32_t colour) {
    QImage picture(size.width, size.height, QImage::Format_RGB888);
    if (picture.isNull()) return {};
    picture.fill(ToQColor(background));
    {
        // The inner block ends the painter before the pixels are read below.
        QPainter painter(&picture);
        const QFont qfont = MakeFont(font);
        painter.setFont(qfont);
        painter.setPen(ToQColor(colour));
        // Moving first and rotating second turns the text about `at`, its top left corner.
        painter.translate(at.x, at.y);
        painter.rotate(clockwiseDegrees);
        const QString qtext = QString::fromStdString(text);
        painter.drawText(QRectF(QPointF(0, 0), QFontMetricsF(qfont).size(0, qtext)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, qtext);
    }
    // Borrows the pixels of `picture`. Its rows are padded to 4 bytes, so the step must be passed:
    // 5 pixels take 15 bytes in a row of 16.
    const cv::Mat rgb(picture.height(), picture.width(), CV_8UC3, picture.bits(),
                      static_cast<size_t>(picture.bytesPerLine()));
    cv::Mat bgr;
    // Writes into memory of its own, so the result outlives `picture`.
    cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}
