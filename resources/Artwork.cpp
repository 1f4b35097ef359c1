/*
 * Draws the program's pictures in code with QPainter: the splash picture, an embossed emblem,
 * small command icons and two mouse cursors. The icons come from one table that maps a command id
 * to a function drawing on a 16 x 16 unit square. The callers of that table prepare a transparent
 * pixmap, scale the painter to the wanted size and set a thin ink pen before they run the
 * function. Splash and emblem are painted straight in pixels and share a dot-lattice routine,
 * which asks a radius function how large the dot at a given point is.
 */
#include "Artwork.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <functional>
#include <map>

#include "windowmodel/ResourceTables.h"

namespace artwork {

namespace {

// The pen colour that Drawn and CursorOfCommand set before a painter runs, so a painter that wants
// this thin outline sets no pen itself. kFill is the body colour of the tool shapes.
const QColor kInk(0x1F, 0x3A, 0x5F);
const QColor kFill(0xCF, 0xE0, 0xF5);

// A regular polygon of n corners around c, the first corner at angle start (degrees).
QPolygonF RegularPolygon(QPointF c, double r, int n, double start) {
    // Screen y grows downward, so the sine is subtracted to make angles run counter-clockwise,
    // with 90 pointing up. With centre (8, 8), r 7, n 4 and start 90 the corners are (8, 1), (1,
    // 8), (8, 15) and (15, 8).
    QPolygonF p;
    for (int i = 0; i < n; ++i) {
        // The double 360.0 keeps fractional steps: 16 corners lie 22.5 degrees apart.
        const double a = qDegreesToRadians(start + 360.0 * i / n);
        p << QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
    }
    return p;
}

// Fills the area with circles on a square lattice, using the pen and brush the caller has set. The
// first centre lies half a pitch inside the top left corner. Only centres are held inside the
// area, so a circle may overhang its edge. The pitch must be positive or the loops never end, and
// radiusAt is a plain function pointer, so a lambda with captures does not fit.
void DrawPerforation(QPainter& p, const QRectF& area, double pitch, double (*radiusAt)(QPointF)) {
    for (double y = area.top() + pitch / 2; y < area.bottom(); y += pitch)
        for (double x = area.left() + pitch / 2; x < area.right(); x += pitch) {
            const double r = radiusAt(QPointF(x, y));
            // Lets a radius function leave a point empty by returning 0, and drops dots too small
            // to show.
            if (r > 0.3) p.drawEllipse(QPointF(x, y), r, r);
        }
}

double SplashDotRadius(QPointF pt) {
    // Dots grow toward a bright spot on the right, as a pattern follows an image.
    const double d = std::hypot(pt.x() - 600.0, pt.y() - 140.0);
    // The radius is 6 at the bright spot and falls by 1 for every 70 pixels of distance: 3 at 210
    // pixels, 0 from 420 on. At the splash's pitch of 16 the largest dots, 12 across, still do not
    // touch.
    return std::max(0.0, 6.0 - d / 70.0);
}

// Keeps only lattice points 120 to 150 pixels from (175, 175), which makes a ring of equal dots.
// The emblem's mark fits inside it, as its farthest corners are about 113 pixels from that point.
double EmblemDotRadius(QPointF pt) {
    const double d = std::hypot(pt.x() - 175.0, pt.y() - 175.0);
    return d > 150.0 || d < 120.0 ? 0.0 : 3.5;
}

using Painter = std::function<void(QPainter&)>;

// The polygon cuts off the upper right corner and the polyline adds the fold there. A polyline is
// not filled, so the page stays white beneath it.
void Page(QPainter& p) {
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}}));
    p.drawPolyline(QPolygonF({{10, 1}, {10, 4}, {13, 4}}));
}

// Also the base of the two save-as icons, which draw over it. It leaves a dark brush behind, so a
// caller that fills something afterwards must set its own brush.
void Disk(QPainter& p) {
    p.setBrush(QColor(0x3A, 0x6E, 0xB5));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 2, 8, 5));
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawRect(QRectF(5, 10, 6, 4));
}

// The characters in sign choose what the lens shows: '-' a horizontal bar, '+' that bar and a
// vertical one, '%' the character itself, and an empty string leaves the lens blank. The lens rim
// uses the caller's pen; handle and sign set their own.
void Magnifier(QPainter& p, const QString& sign) {
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    p.setPen(QPen(kInk, 2.5));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.setPen(QPen(kInk, 1.5));
    if (sign.contains('-') || sign.contains('+')) p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    if (sign.contains('+')) p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
    if (sign.contains('%')) {
        QFont f = p.font();
        f.setPixelSize(7);
        p.setFont(f);
        p.drawText(QRectF(2, 2, 9, 9), Qt::AlignCenter, QStringLiteral("%"));
    }
}

// Text is drawn in the current pen colour. The font size is in the icon's units, so the glyph
// grows with the painter's scale.
void Glyph(QPainter& p, const QString& text, bool bold = true) {
    QFont f = p.font();
    f.setPixelSize(12);
    f.setBold(bold);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, text);
}

// Text of `pixels` pixels, smaller where it would not fit the icon's width.
void SizedGlyph(QPainter& p, const QString& text, int pixels) {
    QFont f = p.font();
    // The starting size has to be on the font before the loop below first measures it. The loop
    // then takes off one pixel at a time until the text is at most 16 units wide, and stops at 5
    // even if it is still wider.
    f.setPixelSize(pixels);
    // Set before measuring, because weight changes the width of the text.
    f.setBold(false);
    while (pixels > 5 && QFontMetricsF(f).horizontalAdvance(text) > 16) f.setPixelSize(--pixels);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, text);
}

// The same letter for every style, so the icons differ only in the attributes switched on.
void StyledGlyph(QPainter& p, bool bold, bool italic, bool underline, bool strikeOut) {
    QFont f = p.font();
    f.setPixelSize(13);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("a"));
}

// Four lines of text aligned left (0), centred (1) or right (2).
void AlignedLines(QPainter& p, int alignment) {
    for (int i = 0; i < 4; ++i) {
        // Long and short lines alternate, since lines of one length would not show the alignment.
        const double length = i % 2 ? 8 : 12;
        // The text block spans x 2 to 14. Centred, a line of 12 starts at 2 and one of 8 at 4;
        // right-aligned, the short one starts at 6. An alignment other than 0 or 1 counts as
        // right.
        const double left = alignment == 0 ? 2 : alignment == 1 ? 8 - length / 2 : 14 - length;
        p.drawLine(QPointF(left, 3.5 + 3 * i), QPointF(left + length, 3.5 + 3 * i));
    }
}

// A ray from the lower left at the angle (degrees, counter-clockwise).
void AngleRay(QPainter& p, int degrees) {
    const QPointF origin(3, 12);
    const double a = qDegreesToRadians(static_cast<double>(degrees));
    // The horizontal reference line keeps the caller's pen; the red ray is drawn after it and so
    // lies on top. That is why 0 and 360 degrees give the same picture, with the ray along this
    // line.
    p.drawLine(origin, QPointF(14, 12));
    p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1.5));
    // The ray is 9 units long. At 45 degrees it ends near (9.4, 5.6), the sine being subtracted
    // because y grows downward.
    p.drawLine(origin, QPointF(origin.x() + 9 * std::cos(a), origin.y() - 9 * std::sin(a)));
}

// Outlines in the current pen. The triangle's caller puts the centre at y 9.5 instead of 8: with
// radius 7 its top is then at 2.5 and its base at 13, about the middle of the icon, whereas a
// triangle centred at 8 would sit too high.
void Shape(QPainter& p, const QPolygonF& outline) {
    p.setBrush(kFill);
    p.drawPolygon(outline);
}

void Obround(QPainter& p, const QRectF& r) {
    p.setBrush(kFill);
    // Half the shorter side turns the short ends into semicircles, whichever way the shape lies:
    // 3.5 for both 13 x 7 and 7 x 13.
    const double radius = std::min(r.width(), r.height()) / 2;
    p.drawRoundedRect(r, radius, radius);
}

// A 3 x 3 grid of dots at 3, 8 and 13 on a coloured ground. blackInk overrides ink, and without
// solid only the outlines are drawn.
void DotGrid(QPainter& p, QColor background, QColor ink, bool solid, bool blackInk) {
    p.fillRect(QRectF(0.5, 0.5, 15, 15), background);
    p.setPen(QPen(blackInk ? Qt::black : ink, 1));
    p.setBrush(solid ? QBrush(blackInk ? Qt::black : ink) : Qt::NoBrush);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) p.drawEllipse(QPointF(3 + 5 * x, 3 + 5 * y), 1.8, 1.8);
}

// The table of command icons. A painter may count on a 16 x 16 unit area, an ink pen of width 1
// and no brush, and it need not restore what it changes, because it runs on a QPainter made for
// that one picture. A new command needs only an entry here to get an icon and a pixmap.
const std::map<int, Painter>& Painters() {
    // Built on the first call and kept until the program ends, so references and iterators into it
    // stay valid.
    static const std::map<int, Painter> painters = {
        {res::ID_FILE_NEW_IMAGE, Page},
        {res::ID_FILE_OPEN_FILE,
         [](QPainter& p) {
             p.setBrush(QColor(0xF2, 0xC9, 0x4C));
             p.drawPolygon(QPolygonF({{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 14}, {1, 14}}));
         }},
        {res::ID_SAVE_IMAGE, Disk},
        {res::ID_SAVE_AS_IMAGE,
         [](QPainter& p) {
             Disk(p);
             p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 2));
             p.drawLine(QPointF(9, 15), QPointF(15, 9));
         }},
        {res::ID_SAVE_AS_VLM,
         [](QPainter& p) {
             Disk(p);
             p.setBrush(kInk);
             // The three dots, at x 5, 8 and 11, sit on the white label that Disk drew across x 4
             // to 12.
             for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(5 + 3 * i, 4.5), 0.8, 0.8);
         }},
        {res::ID_SETTING_PREFERENCE,
         [](QPainter& p) {
             p.setBrush(QColor(0xA0, 0xA8, 0xB8));
             p.drawPolygon(RegularPolygon({8, 8}, 7, 16, 0));
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
         }},
        {res::ID_TOOLING_STATISTIC,
         [](QPainter& p) {
             p.setBrush(QColor(0x4C, 0x9A, 0x4C));
             p.drawRect(QRectF(2, 9, 3, 6));
             p.drawRect(QRectF(6.5, 4, 3, 11));
             p.drawRect(QRectF(11, 7, 3, 8));
         }},
        {res::ID_PRINT_PREVIEW,
         [](QPainter& p) {
             p.setBrush(Qt::white);
             p.drawRect(QRectF(4, 1.5, 8, 5));
             p.setBrush(QColor(0x90, 0x90, 0x90));
             p.drawRect(QRectF(1.5, 6.5, 13, 6));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(4, 10.5, 8, 4));
         }},
        {res::ID_UNDO,
         [](QPainter& p) {
             p.setPen(QPen(kInk, 2));
             // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock, so
             // this is the upper half of the ellipse. Its ends are (3, 8.5) and (13, 8.5).
             p.drawArc(QRectF(3, 4, 10, 9), 0, 180 * 16);
             p.drawLine(QPointF(3, 8.5), QPointF(1, 5));
             p.drawLine(QPointF(3, 8.5), QPointF(6, 6));
         }},
        {res::ID_REDO,
         [](QPainter& p) {
             p.setPen(QPen(kInk, 2));
             p.drawArc(QRectF(3, 4, 10, 9), 0, 180 * 16);
             // The arc is the same as for undo; only the arrowhead moves, to the right-hand end.
             p.drawLine(QPointF(13, 8.5), QPointF(15, 5));
             p.drawLine(QPointF(13, 8.5), QPointF(10, 6));
         }},
        {res::ID_APP_ABOUT,
         [](QPainter& p) {
             p.setBrush(QColor(0x3A, 0x6E, 0xB5));
             p.drawEllipse(QPointF(8, 8), 7, 7);
             // Glyph writes in the current pen, which must be light to show on the blue disc.
             p.setPen(Qt::white);
             Glyph(p, QStringLiteral("?"));
         }},
        {res::ID_VIEW_FIT_ON_SCREEN,
         [](QPainter& p) {
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
             p.setBrush(kFill);
             p.drawRect(QRectF(4.5, 4.5, 7, 7));
         }},
        {res::ID_VIEW_ACTUAL_PIXEL, [](QPainter& p) { Glyph(p, QStringLiteral("1:1")); }},
        {res::ID_VIEW_ZOOM_IN, [](QPainter& p) { Magnifier(p, QStringLiteral("+")); }},
        {res::ID_VIEW_ZOOM_OUT, [](QPainter& p) { Magnifier(p, QStringLiteral("-")); }},
        {res::ID_ZOOM_OPTION, [](QPainter& p) { Magnifier(p, QStringLiteral("%")); }},
        {res::ID_VIEW_NORMAL,
         [](QPainter& p) {
             p.setBrush(Qt::white);
             p.drawPolygon(QPolygonF({{4, 1}, {4, 13}, {7, 10}, {9, 15}, {11, 14}, {9, 9}, {13, 9}}));
         }},
        {res::ID_VIEW_PAN,
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.5));
             // The cross lines stop one unit short of the edges, where the arrowheads drawn next
             // cover their ends. They cross at (8, 8), the point that becomes the pan cursor's hot
             // spot.
             p.drawLine(QPointF(8, 1), QPointF(8, 15));
             p.drawLine(QPointF(1, 8), QPointF(15, 8));
             p.setBrush(kInk);
             p.drawPolygon(QPolygonF({{8, 0}, {5.5, 3}, {10.5, 3}}));
             p.drawPolygon(QPolygonF({{8, 16}, {5.5, 13}, {10.5, 13}}));
             p.drawPolygon(QPolygonF({{0, 8}, {3, 5.5}, {3, 10.5}}));
             p.drawPolygon(QPolygonF({{16, 8}, {13, 5.5}, {13, 10.5}}));
         }},
        {res::ID_VIEW_ZOOMWINDOW,
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1, Qt::DashLine));
             p.drawRect(QRectF(0.5, 0.5, 15, 15));
             // Back to a solid pen, as Magnifier draws the lens rim with the pen it finds and the
             // rim would otherwise be dashed.
             p.setPen(kInk);
             Magnifier(p, QString());
         }},
        {res::ID_CIRCLE_SELECTION,
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1, Qt::DashLine));
             p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
         }},
        {res::ID_RECTANGLE_SELECTION,
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1, Qt::DashLine));
             p.drawRect(QRectF(1.5, 3.5, 13, 9));
         }},
        {res::ID_TEXT_SIZE, [](QPainter& p) { Glyph(p, QStringLiteral("Aa")); }},
        {res::ID_FONT_STYLE, [](QPainter& p) { Glyph(p, QStringLiteral("B")); }},
        {res::ID_TEXT_ALIGN, [](QPainter& p) { AlignedLines(p, 0); }},
        {res::ID_ALIGN_LEFT, [](QPainter& p) { AlignedLines(p, 0); }},
        {res::ID_ALIGN_CENTER, [](QPainter& p) { AlignedLines(p, 1); }},
        {res::ID_ALIGN_RIGHT, [](QPainter& p) { AlignedLines(p, 2); }},
        {res::ID_FONTSTYLE_REGULAR, [](QPainter& p) { StyledGlyph(p, false, false, false, false); }},
        {res::ID_FONTSTYLE_BOLD, [](QPainter& p) { StyledGlyph(p, true, false, false, false); }},
        {res::ID_FONTSTYLE_ITALIC, [](QPainter& p) { StyledGlyph(p, false, true, false, false); }},
        {res::ID_FONTSTYLE_BOLDITALIC, [](QPainter& p) { StyledGlyph(p, true, true, false, false); }},
        {res::ID_FONTSTYLE_UNDERLINE, [](QPainter& p) { StyledGlyph(p, false, false, true, false); }},
        {res::ID_FONTSTYLE_STRIKEOUT, [](QPainter& p) { StyledGlyph(p, false, false, false, true); }},
        {res::ID_TEXTANGLE_0, [](QPainter& p) { AngleRay(p, 0); }},
        {res::ID_TEXTANGLE_45, [](QPainter& p) { AngleRay(p, 45); }},
        {res::ID_TEXTANGLE_90, [](QPainter& p) { AngleRay(p, 90); }},
        {res::ID_TEXTANGLE_180, [](QPainter& p) { AngleRay(p, 180); }},
        {res::ID_TEXTANGLE_270, [](QPainter& p) { AngleRay(p, 270); }},
        {res::ID_TEXTANGLE_360, [](QPainter& p) { AngleRay(p, 360); }},
        {res::ID_TEXTANGLE_CUSTOM, [](QPainter& p) { SizedGlyph(p, QStringLiteral("\u00B0"), 13); }},
        {res::ID_TEXTSIZE_CUSTOM, [](QPainter& p) { SizedGlyph(p, QStringLiteral("px"), 9); }},
        {res::ID_TEXT_ANGLE,
         [](QPainter& p) {
             // Turns the letter about the icon's centre: the origin moves to (8, 8), the axes
             // rotate, and the origin moves back. Without the two shifts the letter would swing
             // around the top left corner. Positive angles run clockwise in Qt, so -45 tilts the
             // text upward.
             p.translate(8, 8);
             p.rotate(-45);
             p.translate(-8, -8);
             Glyph(p, QStringLiteral("A"));
         }},
        {res::ID_TEXTSIZE_6, [](QPainter& p) { SizedGlyph(p, QStringLiteral("6"), 9); }},
        {res::ID_TEXTSIZE_8, [](QPainter& p) { SizedGlyph(p, QStringLiteral("8"), 9); }},
        {res::ID_TEXTSIZE_10, [](QPainter& p) { SizedGlyph(p, QStringLiteral("10"), 9); }},
        {res::ID_TEXTSIZE_11, [](QPainter& p) { SizedGlyph(p, QStringLiteral("11"), 9); }},
        {res::ID_TEXTSIZE_12, [](QPainter& p) { SizedGlyph(p, QStringLiteral("12"), 9); }},
        {res::ID_TEXTSIZE_13, [](QPainter& p) { SizedGlyph(p, QStringLiteral("13"), 9); }},
        {res::ID_TEXTSIZE_14, [](QPainter& p) { SizedGlyph(p, QStringLiteral("14"), 9); }},
        {res::ID_TEXTSIZE_15, [](QPainter& p) { SizedGlyph(p, QStringLiteral("15"), 9); }},
        {res::ID_TEXTSIZE_16, [](QPainter& p) { SizedGlyph(p, QStringLiteral("16"), 9); }},
        {res::ID_TEXTSIZE_17, [](QPainter& p) { SizedGlyph(p, QStringLiteral("17"), 9); }},
        {res::ID_TEXTSIZE_18, [](QPainter& p) { SizedGlyph(p, QStringLiteral("18"), 9); }},
        {res::ID_TEXTSIZE_19, [](QPainter& p) { SizedGlyph(p, QStringLiteral("19"), 9); }},
        {res::ID_TEXTSIZE_20, [](QPainter& p) { SizedGlyph(p, QStringLiteral("20"), 9); }},
        {res::ID_TEXTSIZE_22, [](QPainter& p) { SizedGlyph(p, QStringLiteral("22"), 9); }},
        {res::ID_TEXTSIZE_24, [](QPainter& p) { SizedGlyph(p, QStringLiteral("24"), 9); }},
        {res::ID_PATTERNVIEW_NORMAL_OUTLINED,
         [](QPainter& p) { DotGrid(p, QColor(245, 245, 245), QColor(0xC0, 0x30, 0x30), false, false); }},
        {res::ID_PATTERNVIEW_BLACK_OUTLINED,
         [](QPainter& p) { DotGrid(p, QColor(245, 245, 245), Qt::black, false, true); }},
        {res::ID_PATTERNVIEW_NORMAL_SOLID,
         [](QPainter& p) { DotGrid(p, QColor(245, 245, 245), QColor(0xC0, 0x30, 0x30), true, false); }},
        {res::ID_PATTERNVIEW_BLACK_SOLID,
         [](QPainter& p) { DotGrid(p, QColor(245, 245, 245), Qt::black, true, true); }},
        {res::ID_PATTERNVIEW_MATERIAL,
         [](QPainter& p) { DotGrid(p, QColor(0xA8, 0xB0, 0xB8), Qt::white, true, false); }},
        {res::ID_TOOL_DATABASE_ROUND, [](QPainter& p) { p.setBrush(kFill); p.drawEllipse(QPointF(8, 8), 6.5, 6.5); }},
        {res::ID_TOOL_DATABASE_SQUARE, [](QPainter& p) { p.setBrush(kFill); p.drawRect(QRectF(2.5, 2.5, 11, 11)); }},
        {res::ID_TOOL_DATABASE_RECTANGLE,
         [](QPainter& p) { p.setBrush(kFill); p.drawRect(QRectF(1.5, 4.5, 13, 7)); }},
        {res::ID_TOOL_DATABASE_OBROUND_H, [](QPainter& p) { Obround(p, QRectF(1.5, 4.5, 13, 7)); }},
        {res::ID_TOOL_DATABASE_OBROUND_V, [](QPainter& p) { Obround(p, QRectF(4.5, 1.5, 7, 13)); }},
        {res::ID_TOOL_DATABASE_DIAMOND, [](QPainter& p) { Shape(p, RegularPolygon({8, 8}, 7, 4, 90)); }},
        {res::ID_TOOL_DATABASE_TRIANGLE, [](QPainter& p) { Shape(p, RegularPolygon({8, 9.5}, 7, 3, 90)); }},
        {res::ID_TOOL_DATABASE_HEXAGON, [](QPainter& p) { Shape(p, RegularPolygon({8, 8}, 7, 6, 0)); }},
        {res::ID_TOOL_DATABASE_OCTAGON, [](QPainter& p) { Shape(p, RegularPolygon({8, 8}, 7, 8, 22.5)); }},
    };
    return painters;
}

}  // namespace

QImage SplashPicture() {
    // A new QImage has undefined contents; the gradient painted over the whole rectangle below
    // gives every pixel its first value, so it must come before the other drawing.
    QImage image(kSplashWidth, kSplashHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kSplashHeight);
    sky.setColorAt(0, QColor(0x1B, 0x2E, 0x4A));
    sky.setColorAt(1, QColor(0x3C, 0x5A, 0x80));
    p.fillRect(image.rect(), sky);
    // The dots are plain discs without an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0xEE, 0xF5));
    DrawPerforation(p, QRectF(440, 10, 350, 270), 16, SplashDotRadius);
    // Text is drawn with the pen, which was switched off for the dots, so it must be set again
    // before the title.
    p.setPen(QColor(0xF4, 0xF7, 0xFB));
    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(58);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(36, 70, 520, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Velmora"));
    // Copied from the title to keep its family; the bold weight comes along and has to be cleared.
    // The font of the last line is copied from this one in turn.
    QFont subtitle = title;
    subtitle.setPixelSize(34);
    subtitle.setBold(false);
    p.setFont(subtitle);
    p.drawText(QRect(40, 145, 520, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvessa"));
    QFont version = subtitle;
    version.setPixelSize(16);
    p.setFont(version);
    p.drawText(QRect(42, 200, 520, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Perforation patterns from pictures  \u2022  version 7.0.0"));
    // A light band along the bottom carries the black status line.
    p.fillRect(QRect(0, kSplashHeight - 36, kSplashWidth, 36), QColor(0xDD, 0xE4, 0xEC));
    return image;
}

QImage Emblem() {
    QImage image(kEmblemSize, kEmblemSize, QImage::Format_ARGB32);
    // The ground colour. The topmost layer below repeats it, so the two values must change
    // together or the mark shows as a flat patch instead of a relief.
    image.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath mark;
    mark.addPolygon(QPolygonF({{95, 95}, {135, 95}, {175, 215}, {215, 95}, {255, 95}, {195, 262}, {155, 262}}));
    mark.closeSubpath();
    // Embossed: a light edge up and left, a dark edge down and right, the ground colour on top.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xA8, 0xA8, 0xA8));
    // translated returns a moved copy, so mark itself keeps its place for the later layers.
    p.drawPath(mark.translated(-3, -3));
    // Moving the area by -3 moves the lattice with it: centres lie at 4, 18, 32 and so on instead
    // of 7, 21, 35. The dots thus get the same light edge as the mark.
    DrawPerforation(p, QRectF(-3, -3, kEmblemSize, kEmblemSize), 14, EmblemDotRadius);
    p.setBrush(QColor(0x58, 0x58, 0x58));
    p.drawPath(mark.translated(3, 3));
    DrawPerforation(p, QRectF(3, 3, kEmblemSize, kEmblemSize), 14, EmblemDotRadius);
    // This layer must come last. It covers the two shifted ones except for the rims, up to 3
    // pixels wide, that make the relief.
    p.setBrush(QColor(0x80, 0x80, 0x80));
    p.drawPath(mark);
    DrawPerforation(p, QRectF(0, 0, kEmblemSize, kEmblemSize), 14, EmblemDotRadius);
    return image;
}

namespace {

// A 32-pixel cursor from a command's 16-pixel icon, its hot spot in the middle.
QCursor CursorOfCommand(int id) {
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2.0, 2.0);
    p.setPen(QPen(kInk, 1));
    // at throws std::out_of_range for an id without a painter, unlike CommandPixmap, so callers
    // pass ids known to be in the table.
    Painters().at(id)(p);
    return QCursor(pixmap, 16, 16);
}

}  // namespace

// The cursor is made on the first call and copied from then on. Like any use of QPixmap, that call
// needs the Qt GUI application object to exist already.
QCursor PanCursor() {
    static const QCursor cursor = CursorOfCommand(res::ID_VIEW_PAN);
    return cursor;
}

QCursor ZoomWindowCursor() {
    static const QCursor cursor = CursorOfCommand(res::ID_VIEW_ZOOMWINDOW);
    return cursor;
}

namespace {

// The painters draw on 16 x 16 units.
QPixmap Drawn(const Painter& draw, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Dividing by the double 16.0 keeps fractional scales: size 24 gives 1.5, where whole-number
    // division would give 1. Shapes are therefore drawn at the target size, not enlarged from a
    // small bitmap.
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(kInk, 1));
    draw(p);
    return pixmap;
}

}  // namespace

// An id without a painter gives an empty icon, passed on from the null pixmap of CommandPixmap.
QIcon CommandIcon(int id) {
    const QPixmap pixmap = CommandPixmap(id, 16);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

// Draws anew on each call; nothing is cached here. An unknown id is not an error and yields a null
// pixmap.
QPixmap CommandPixmap(int id, int size) {
    auto it = Painters().find(id);
    return it == Painters().end() ? QPixmap() : Drawn(it->second, size);
}

// For sizes that need not have a command of their own. It starts at the same 9 pixels as the fixed
// size entries in the table, so both kinds look alike, and SizedGlyph shrinks numbers that are too
// wide.
QIcon TextSizeIcon(int pixels) {
    return QIcon(Drawn([pixels](QPainter& p) { SizedGlyph(p, QString::number(pixels), 9); }, 16));
}

}  // namespace artwork
