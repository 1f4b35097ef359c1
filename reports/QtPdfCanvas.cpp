/*
 * Draws a PDF with a QPainter on a QPdfWriter whose output goes to a buffer in memory, and hands
 * the finished bytes to the target file at the end. Begin has to succeed before anything is drawn
 * or measured, and Save comes last. Colours, text size, alignment and the chosen image are only
 * remembered in members; the drawing calls apply them when they draw.
 */
#include "QtPdfCanvas.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <QTextDocument>

#include <cmath>
#include <utility>

namespace {

// 1 unit = 1 point.
constexpr int kPointsPerInch = 72;

QColor Fractions(double red, double green, double blue) { return QColor::fromRgbF(red, green, blue); }

}  // namespace

QtPdfCanvas::QtPdfCanvas(std::filesystem::path path) : m_path(std::move(path)) {}

QtPdfCanvas::~QtPdfCanvas() {
    // The painter has to end while its writer and buffer still exist. After Save it is already
    // inactive and this does nothing.
    if (m_painter.isActive()) m_painter.end();
    // An uncommitted file is discarded; the target stays as it was.
}

bool QtPdfCanvas::Begin() {
    m_bFileOpen = m_file.Open(m_path, ReplacingFile::Access::asTarget);
    if (!m_bFileOpen || !m_document.open(QIODevice::WriteOnly)) return false;
    m_writer = std::make_unique<QPdfWriter>(&m_document);
    m_writer->setResolution(kPointsPerInch);
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    m_writer->setCreator(QStringLiteral("Velmora Corvessa"));
    if (!m_painter.begin(m_writer.get())) return false;
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    return true;
}

int QtPdfCanvas::AddImage(const QImage& image) {
    // Numbers run from 1, so the initial selection of 0 matches no image and FitImage draws
    // nothing.
    const int number = static_cast<int>(m_images.size()) + 1;
    m_images[number] = image;
    return number;
}

bool QtPdfCanvas::Save() {
    // Ending the painter completes the PDF in the buffer, so the bytes are taken only after it. A
    // second call finds the painter inactive and returns false.
    if (!m_painter.isActive() || !m_painter.end()) return false;
    const QByteArray& bytes = m_document.data();
    return m_file.Write(bytes.constData(), static_cast<size_t>(bytes.size())) && m_file.Commit();
}

// A4 in whole points: 595 x 841 (the exact height, 841.89, is not rounded up).
double QtPdfCanvas::PageWidth() const { return std::floor(QPageSize(QPageSize::A4).size(QPageSize::Point).width()); }

double QtPdfCanvas::PageHeight() const {
    return std::floor(QPageSize(QPageSize::A4).size(QPageSize::Point).height());
}

void QtPdfCanvas::SelectImage(int image) { m_nSelectedImage = image; }

// Qt chooses the compression of each image itself.
void QtPdfCanvas::CompressImages(int) {}

void QtPdfCanvas::FitImage(double left, double top, double width, double height, int hAlign, int, int) {
    const auto found = m_images.find(m_nSelectedImage);
    if (found == m_images.end() || found->second.isNull()) return;
    const QImage& image = found->second;
    // The smaller ratio keeps the whole image in the box with its proportions. A 200 x 400 image
    // in a 200 x 200 box gets min(1, 0.5) = 0.5 and is drawn 100 x 200, moved right by 50 when
    // hAlign is 1. It sits at the top of the box.
    const double s = std::min(width / image.width(), height / image.height());
    const double x = left + (hAlign == 1 ? (width - image.width() * s) / 2 : 0.0);
    m_painter.drawImage(QRectF(x, top, image.width() * s, image.height() * s), image);
}

void QtPdfCanvas::SetLineColor(double red, double green, double blue) { m_lineColor = Fractions(red, green, blue); }

void QtPdfCanvas::DrawBox(double left, double top, double width, double height, int) {
    // DrawText leaves its own pen on the painter, so the line pen is set anew for each shape.
    m_painter.setPen(QPen(m_lineColor, 1.0));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(left, top, width, height));
}

void QtPdfCanvas::DrawLine(double x1, double y1, double x2, double y2) {
    m_painter.setPen(QPen(m_lineColor, 1.0));
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void QtPdfCanvas::SetTextSize(double size) { m_fTextSize = size; }

void QtPdfCanvas::SetTextColor(double red, double green, double blue) { m_textColor = Fractions(red, green, blue); }

void QtPdfCanvas::SetTextAlign(int align) { m_nTextAlign = align; }

void QtPdfCanvas::DrawText(double x, double y, const std::string& text) {
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(m_fTextSize);
    m_painter.setFont(font);
    m_painter.setPen(m_textColor);
    const QString shown = QString::fromStdString(text);
    // Align 2 makes x the right end: a text 40 wide at 500 starts at 460. The width is measured
    // with the painter's font, which must be set by now.
    if (m_nTextAlign == 2) x -= m_painter.fontMetrics().horizontalAdvance(shown);
    m_painter.drawText(QPointF(x, y), shown);
}

QString QtPdfCanvas::QtRichText(const std::string& html) {
    QString text = QString::fromStdString(html);
    static const QRegularExpression font(
        QStringLiteral(R"re(<font\s+size="([0-9.]+)\s*pt"\s+color="([^"]*)">)re"));
    text.replace(font, QStringLiteral(R"(<div style="font-size:\1pt; color:\2;">)"));
    text.replace(QStringLiteral("</font>"), QStringLiteral("</div>"));
    return text;
}

void QtPdfCanvas::LayOut(QTextDocument& document, double width, const std::string& html) const {
    // Font sizes in points become units by this device's resolution. Without it the text would be
    // measured at another resolution than the page's 72 per inch.
    document.documentLayout()->setPaintDevice(m_writer.get());
    document.setDocumentMargin(0);
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(m_fTextSize);
    document.setDefaultFont(font);
    document.setTextWidth(width);
    document.setHtml(QtRichText(html));
}

void QtPdfCanvas::DrawHTMLText(double left, double top, double width, const std::string& html) {
    QTextDocument document;
    LayOut(document, width, html);
    m_painter.save();
    // The document paints from the origin, so the origin is moved; the restore keeps that shift
    // out of later drawing.
    m_painter.translate(left, top);
    document.drawContents(&m_painter);
    m_painter.restore();
}

double QtPdfCanvas::HTMLTextHeight(double width, const std::string& html) const {
    QTextDocument document;
    LayOut(document, width, html);
    return document.size().height();
}

void QtPdfCanvas::NewPage() { m_writer->newPage(); }
