#pragma once
// A PdfCanvas that writes an A4 PDF file with Qt: 72 units to the inch, so a
// unit is a point, origin at the top-left corner of the page, no margins.
// The document is made in memory and replaces the user's file only when Save
// succeeds, so a failed run leaves an existing file as it was; the file keeps
// its owner, permissions and links. Images come from memory; nothing else is
// written to disk.

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <filesystem>
#include <map>
#include <memory>

#include "platform/core/ReplacingFile.h"
#include "reports/PdfCanvas.h"

class QTextDocument;

class QtPdfCanvas : public PdfCanvas {
public:
    explicit QtPdfCanvas(std::filesystem::path path);
    ~QtPdfCanvas() override;

    // Makes ready to write the file and begins page 1; false when the file
    // cannot be written (the user has been told why; FileOpen() is false) or
    // the document not begun.
    bool Begin();
    bool FileOpen() const { return m_bFileOpen; }
    // An image for SelectImage; its number.
    int AddImage(const QImage& image);
    // Ends the document and puts the file in place; false when that fails.
    bool Save();

    double PageWidth() const override;
    double PageHeight() const override;
    void SelectImage(int image) override;
    void CompressImages(int compress) override;
    void FitImage(double left, double top, double width, double height, int hAlign, int vAlign,
                  int rotation) override;
    void SetLineColor(double red, double green, double blue) override;
    void DrawBox(double left, double top, double width, double height, int options) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void SetTextSize(double size) override;
    void SetTextColor(double red, double green, double blue) override;
    void SetTextAlign(int align) override;
    void DrawText(double x, double y, const std::string& text) override;
    void DrawHTMLText(double left, double top, double width, const std::string& html) override;
    double HTMLTextHeight(double width, const std::string& html) const override;
    void NewPage() override;

    // The library's font tags (`<font size="10.5 pt" color="black">`) as the
    // spans that Qt's rich text reads.
    static QString QtRichText(const std::string& html);

private:
    // The HTML laid out as DrawHTMLText draws it, on the page's resolution.
    void LayOut(QTextDocument& document, double width, const std::string& html) const;

    std::filesystem::path m_path;
    ReplacingFile m_file;
    bool m_bFileOpen = false;
    QBuffer m_document;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    std::map<int, QImage> m_images;
    int m_nSelectedImage = 0;
    QColor m_lineColor = Qt::black;
    QColor m_textColor = Qt::black;
    double m_fTextSize = 12.0;
    int m_nTextAlign = 0;
};
