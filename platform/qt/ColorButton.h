#pragma once
// A toolbar colour button: its face shows the current colour; its drop-down
// offers a palette, an entry for the default colour and an entry that asks for
// a custom colour. Colours are 0x00BBGGRR. The button follows the enabled
// state of its command's action.

#include <QToolButton>

#include <cstdint>

class ColorButton : public QToolButton {
    Q_OBJECT
public:
    ColorButton(QAction* command, uint32_t color, uint32_t defaultColor,
                const QString& defaultLabel, const QString& customLabel, QWidget* parent = nullptr);

    // Shows color without telling anybody.
    void SetColor(uint32_t color);
    uint32_t GetColor() const { return m_color; }
    int GetCommand() const { return m_command; }

signals:
    // A colour of the palette or the default colour was chosen (command: the button's).
    void ColorChosen(uint32_t color, int command);
    // The custom-colour entry was chosen.
    void CustomColorRequested();

private:
    QWidget* MakePalette();
    void Choose(uint32_t color);

    int m_command;
    uint32_t m_color;
    uint32_t m_defaultColor;
};
