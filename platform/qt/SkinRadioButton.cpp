/*
 * Draws a radio button's mark from a strip of small cells and leaves the label and focus frame to
 * the widget's style. paintEvent turns the button's flags into a state number, and OnPaintBox
 * builds the strip, cuts out the cell for that state and masks its magenta so that the background
 * shows through. Skin 0 bypasses all this and paints as a plain QRadioButton.
 */
#include "SkinRadioButton.h"

#include <QBitmap>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// No cell may use this colour for its drawing, since the mask drops each pixel that has exactly
// this value.
constexpr QRgb kTransparent = 0xFFFF00FF;

// One cell: a ring of ringColor around face, with a tick when marked.
void DrawCell(QPainter& p, int cell, QColor ring, QColor face, QColor tick, bool marked) {
    // Cell 3 starts at x = 39. The 11 wide ring, set in by 1 and widened by half its 1.5 pen,
    // spans 0.25 to 12.75 and so stays within its own 13 pixels.
    const int x = cell * CSkinRadioButton::kCellSize;
    p.setPen(QPen(ring, 1.5));
    p.setBrush(face);
    p.drawEllipse(QRectF(x + 1.0, 1.0, 11.0, 11.0));
    if (marked) {
        p.setPen(Qt::NoPen);
        p.setBrush(tick);
        p.drawEllipse(QRectF(x + 4.0, 4.0, 5.0, 5.0));
    }
}

}  // namespace

CSkinRadioButton::CSkinRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

CSkinRadioButton::~CSkinRadioButton() = default;

// Disabled wins over pressed, and pressed over the mouse: a marked button held down under the
// mouse is 6 + 1 = 7, not 4.
int CSkinRadioButton::BoxState(bool marked, bool underMouse, bool pressed, bool enabled) {
    const int mark = marked ? 1 : 0;
    if (!enabled) return 9 + mark;
    if (pressed) return 6 + mark;
    if (underMouse) return 3 + mark;
    return mark;
}

// The strip has no cells for the indeterminate states, so its numbering closes up: state 7 is cell
// 5, which starts at x = 65.
int CSkinRadioButton::SkinCell(int state) {
    switch (state) {
    case 0: return 0;
    case 1: return 1;
    case 3: return 2;
    case 4: return 3;
    case 6: return 4;
    case 7: return 5;
    case 9: return 6;
    case 10: return 7;
    default: return 0;
    }
}

QImage CSkinRadioButton::SkinBitmap(unsigned id) {
    if (id != kRadioSkin) return {};
    QImage skin(8 * kCellSize, kCellSize, QImage::Format_RGB888);
    skin.fill(QColor::fromRgb(kTransparent));
    QPainter p(&skin);
    // Smoothed edges would blend with the magenta into shades the mask does not match, leaving a
    // pinkish fringe around the ring.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor blue(0x2A, 0x5C, 0xAA), darkBlue(0x10, 0x2C, 0x60), orange(0xE0, 0x80, 0x20);
    const QColor white(Qt::white), lightGrey(0xE4, 0xE4, 0xE4), grey(0x90, 0x90, 0x90);
    DrawCell(p, 0, blue, white, darkBlue, false);
    DrawCell(p, 1, blue, white, darkBlue, true);
    DrawCell(p, 2, blue, lightGrey, darkBlue, false);
    DrawCell(p, 3, blue, lightGrey, darkBlue, true);
    DrawCell(p, 4, orange, white, darkBlue, false);
    DrawCell(p, 5, orange, white, darkBlue, true);
    DrawCell(p, 6, grey, white, grey, false);
    DrawCell(p, 7, grey, white, grey, true);
    return skin;
}

bool CSkinRadioButton::OnPaintBox(QPainter& painter, const QRect& box, int state) {
    if (m_nSkinBitmapId == 0) return false;
    const QImage skin = SkinBitmap(m_nSkinBitmapId);
    if (skin.isNull()) return false;
    // The caller goes on to draw the label with the same painter, so the clip set here must not
    // outlast the mark.
    painter.save();
    painter.setClipRect(box);
    painter.fillRect(box, m_clrBackground.isValid() ? m_clrBackground : palette().color(backgroundRole()));
    // The picture is made for each painting: nothing is cached.
    QPixmap cell = QPixmap::fromImage(skin.copy(SkinCell(state) * kCellSize, 0, kCellSize, kCellSize));
    cell.setMask(cell.createMaskFromColor(QColor::fromRgb(kTransparent)));
    painter.drawPixmap(box.topLeft(), cell);
    painter.restore();
    return true;
}

void CSkinRadioButton::paintEvent(QPaintEvent* event) {
    if (m_nSkinBitmapId == 0) {
        QRadioButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    QRect box = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    // A style's indicator may be smaller than a cell, and the clip would then cut the mark. A 10 x
    // 10 box grows right and down to 13 x 13, while a 16 x 16 one stays as it is.
    box.setSize(box.size().expandedTo(QSize(kCellSize, kCellSize)));
    const int state = BoxState(isChecked(), underMouse(), isDown(), isEnabled());
    OnPaintBox(p, box, state);
    QStyleOptionButton label = option;
    label.rect = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    p.drawControl(QStyle::CE_RadioButtonLabel, label);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
