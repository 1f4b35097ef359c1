/*
 * Draws the button's face and builds its drop-down from a default entry, a grid of swatches and a
 * custom entry. The default entry and the swatches end in Choose, which closes the menu and emits
 * ColorChosen; the custom entry only emits CustomColorRequested. No choice changes the face by
 * itself: colour and icon change in SetColor, so a listener has to call it for a choice to show.
 */
#include "ColorButton.h"

#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

#include "platform/qt/CommandTable.h"
#include "platform/qt/QtCommonDialogs.h"

namespace {

// The palette of the drop-down, five rows of eight, 0x00BBGGRR.
const uint32_t kPalette[40] = {
    0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333,
    0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080,
    0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x999999,
    0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0,
    0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF};

// With underline, a bold "A" stands above a bar of the colour: at size 16 the letter has the top
// 12 rows and the bar rows 12 to 14. Otherwise it is a grey-edged square, drawn with size - 1
// because the one-pixel pen adds a pixel.
QIcon SwatchIcon(uint32_t color, int size, bool underline) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    if (underline) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(size - 5);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, size, size - 4), Qt::AlignCenter, QStringLiteral("A"));
        painter.fillRect(QRect(1, size - 4, size - 2, 3), ColorFromRef(color));
    } else {
        painter.setBrush(ColorFromRef(color));
        painter.drawRect(0, 0, size - 1, size - 1);
    }
    return QIcon(pixmap);
}

}  // namespace

ColorButton::ColorButton(QAction* command, uint32_t color, uint32_t defaultColor,
                         const QString& defaultLabel, const QString& customLabel, QWidget* parent)
    : QToolButton(parent),
      m_command(CommandTable::CommandOf(command)),
      m_color(color),
      m_defaultColor(defaultColor) {
    setToolTip(command->toolTip());
    setStatusTip(command->statusTip());
    setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(this);
    QAction* byDefault = menu->addAction(SwatchIcon(defaultColor, 14, false), defaultLabel);
    connect(byDefault, &QAction::triggered, this, [this] { Choose(m_defaultColor); });
    auto* paletteAction = new QWidgetAction(menu);
    // The grid is made without a parent; the widget action takes ownership of it here.
    paletteAction->setDefaultWidget(MakePalette());
    menu->addAction(paletteAction);
    QAction* custom = menu->addAction(customLabel);
    connect(custom, &QAction::triggered, this, &ColorButton::CustomColorRequested);
    setMenu(menu);
    CommandTable::FollowEnabled(this, command);
    SetColor(color);
}

QWidget* ColorButton::MakePalette() {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < 40; ++i) {
        auto* swatch = new QToolButton(grid);
        swatch->setAutoRaise(true);
        swatch->setIcon(SwatchIcon(kPalette[i], 14, false));
        swatch->setProperty("colorRef", kPalette[i]);
        connect(swatch, &QToolButton::clicked, this, [this, i] { Choose(kPalette[i]); });
        // Eight to a row: swatch 13 goes to row 1, column 5.
        layout->addWidget(swatch, i / 8, i % 8);
    }
    return grid;
}

void ColorButton::Choose(uint32_t color) {
    // A click on a swatch inside a widget action does not close the menu, so it is hidden here,
    // before listeners run.
    menu()->hide();
    emit ColorChosen(color, m_command);
}

void ColorButton::SetColor(uint32_t color) {
    m_color = color;
    setIcon(SwatchIcon(color, 16, true));
}
