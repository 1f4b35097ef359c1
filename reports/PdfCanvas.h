#pragma once
// What the PDF report writers draw with: the calls of a page-description
// library, in its units. Positions and sizes are points (1/72 inch) from the
// top-left corner of the page, y downward; colours are red, green and blue
// fractions from 0 to 1. The writers fix every number, text, colour and the
// order of the calls; an implementation only carries them out.

#include <string>

class PdfCanvas {
public:
    virtual ~PdfCanvas() = default;

    // Size of the current page.
    virtual double PageWidth() const = 0;
    virtual double PageHeight() const = 0;

    // Makes an image added by the owner of the canvas the one FitImage draws.
    virtual void SelectImage(int image) = 0;
    virtual void CompressImages(int compress) = 0;
    // Draws the selected image into the box at its own aspect ratio:
    // hAlign 0 at the left, 1 centred; vAlign 0 at the top; rotation 0 none.
    virtual void FitImage(double left, double top, double width, double height, int hAlign, int vAlign,
                          int rotation) = 0;

    virtual void SetLineColor(double red, double green, double blue) = 0;
    // The outline of the box; options 0.
    virtual void DrawBox(double left, double top, double width, double height, int options) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;

    // Plain text: size in points, colour, and alignment about x (0 left, 2 right).
    virtual void SetTextSize(double size) = 0;
    virtual void SetTextColor(double red, double green, double blue) = 0;
    virtual void SetTextAlign(int align) = 0;
    // One line of plain text; y is its baseline.
    virtual void DrawText(double x, double y, const std::string& text) = 0;
    // HTML laid out in a box of that width from (left, top): font size and
    // colour from font tags, paragraphs with their alignment, italics, superscript.
    virtual void DrawHTMLText(double left, double top, double width, const std::string& html) = 0;
    // The height, in points, that DrawHTMLText gives the same HTML in a box
    // of that width: what a layout asks before it decides what fits a page.
    virtual double HTMLTextHeight(double width, const std::string& html) const = 0;

    // Adds a page after the last and makes it the current one.
    virtual void NewPage() = 0;
};
