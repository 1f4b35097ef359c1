/*
 * Turns a look number into a widget style and a palette for the whole application. Apply passes
 * the number through Effective to pick a row of the colour table, and PaletteOf expands that row's
 * six colours into palette roles, deriving or fixing the roles the row does not name. Nothing here
 * remembers the current look.
 */
#include "Looks.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace {

// Colours as 0xRRGGBB: window, button, base, highlight, window text, highlighted text.
struct LookColors {
    unsigned window, button, base, highlight, text, highlightedText;
};

// Row order is the numbering: look n is row n - 1, so a row inserted in the middle renumbers those
// after it. A row left out at the end would be zero-filled, giving an all-black look, not a
// compile error.
const LookColors kLooks[looks::kLookCount] = {
    {0xF0EEE9, 0xEDEBE5, 0xFFFFFF, 0xB6BDD2, 0x000000, 0x000000},  // 1 Office XP
    {0xD4D0C8, 0xD4D0C8, 0xFFFFFF, 0x0A246A, 0x000000, 0xFFFFFF},  // 2 Office 2000
    {0xC3DAF9, 0xDDECFE, 0xFFFFFF, 0xFFD58D, 0x000000, 0x000000},  // 3 Office 2003
    {0xE3EFFF, 0xD5E4F8, 0xFFFFFF, 0xFFE08A, 0x15428B, 0x000000},  // 4 Office 2008 first release
    {0xBFDBFF, 0xD6E8FF, 0xFFFFFF, 0xFFD46B, 0x15428B, 0x000000},  // 5 Office 2008 blue
    {0x535353, 0x6E6E6E, 0x3C3C3C, 0xFFC35A, 0xFFFFFF, 0x000000},  // 6 Office 2008 black
    {0xD0D4DD, 0xE3E6EC, 0xFFFFFF, 0xFFD46B, 0x202020, 0x000000},  // 7 Office 2008 silver
    {0xE9ECEE, 0xF4F6F8, 0xFFFFFF, 0xFCE28C, 0x1E395B, 0x000000},  // 8 Office 2010 first release
    {0xCFDDEE, 0xE4ECF7, 0xFFFFFF, 0xFCE28C, 0x1E395B, 0x000000},  // 9 Office 2010 blue
    {0x4A4A4A, 0x6A6A6A, 0x333333, 0xFCE28C, 0xF0F0F0, 0x000000},  // 10 Office 2010 black
    {0xDFE3E8, 0xEEF1F4, 0xFFFFFF, 0xFCE28C, 0x3B3B3B, 0x000000},  // 11 Office 2010 silver
    {0xECE9D8, 0xF5F4EA, 0xFFFFFF, 0x316AC5, 0x000000, 0xFFFFFF},  // 12 Visual Studio 2005
    {0xE9ECFA, 0xF1F3FB, 0xFFFFFF, 0x3399FF, 0x000000, 0xFFFFFF},  // 13 Visual Studio 2008
    {0x293955, 0xCFD6E5, 0xFFFFFF, 0xFFE8A6, 0xFFFFFF, 0x000000},  // 14 Visual Studio 2010
};

QPalette PaletteOf(const LookColors& c) {
    QPalette palette;
    // The QRgb constructor of QColor ignores the alpha byte and makes the colour opaque, so the
    // table can leave it out.
    const QColor window(QRgb(c.window)), button(QRgb(c.button)), base(QRgb(c.base));
    const QColor text(QRgb(c.text));
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Button, button);
    // Button text stays readable on the button colour even where window text is light.
    palette.setColor(QPalette::ButtonText, button.lightness() > 128 ? QColor(Qt::black)
                                                                    : QColor(Qt::white));
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, base.darker(105));
    // Follows the base colour, not the row's text colour: look 14 has white window text but a
    // white base, so its edits get black text.
    palette.setColor(QPalette::Text, base.lightness() > 128 ? QColor(Qt::black) : QColor(Qt::white));
    palette.setColor(QPalette::Highlight, QColor(QRgb(c.highlight)));
    palette.setColor(QPalette::HighlightedText, QColor(QRgb(c.highlightedText)));
    palette.setColor(QPalette::ToolTipBase, QColor(0xFFFFE1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    // The calls above without a group set the colour for every group, so the disabled colours must
    // come after them or be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, window.lightness() > 128
                                                                   ? QColor(0x808080)
                                                                   : QColor(0xA0A0A0));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8C8C8C));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8C8C8C));
    return palette;
}

}  // namespace

namespace looks {

// Both 0 and 15 give 9, so Effective(n) - 1 stays within the table's indexes 0 to 13.
int Effective(int n) { return n >= 1 && n <= kLookCount ? n : kFallbackLook; }

void Apply(int n) {
    // The factory returns null for a style it does not have; the current style then stays and only
    // the colours change. QApplication takes ownership of the style.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);
    QApplication::setPalette(PaletteOf(kLooks[Effective(n) - 1]));
}

}  // namespace looks
