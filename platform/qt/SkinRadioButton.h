#pragma once
// A radio button whose round mark is drawn from a skin picture, so that the
// mark looks the same in every look of the application. With skin 0 it is a
// plain radio button. Text, focus and behaviour are the plain button's.
//
// Skin 187 is a strip of eight 13 x 13 cells, magenta (0xFF00FF) showing the
// background: empty and ticked marks with a blue ring (normal), on a light
// grey face (under the mouse), with an orange ring (pressed), and white and
// grey ones (disabled).

#include <QColor>
#include <QImage>
#include <QRadioButton>

class QPainter;

class CSkinRadioButton : public QRadioButton {
    Q_OBJECT
public:
    static constexpr unsigned kRadioSkin = 187;
    static constexpr int kCellSize = 13;

    explicit CSkinRadioButton(const QString& text = QString(), QWidget* parent = nullptr);
    ~CSkinRadioButton() override;

    // The box state as the kit numbers it: 0..2 normal, 3..5 under the mouse,
    // 6..8 pressed, 9..11 disabled, each group not marked, marked, indeterminate.
    static int BoxState(bool marked, bool underMouse, bool pressed, bool enabled);
    // The skin cell that shows a box state; states without a cell show cell 0.
    static int SkinCell(int state);
    // The skin picture of a skin number; a null image for numbers without one.
    static QImage SkinBitmap(unsigned id);

    // Paints the mark of state into box from the skin; false (nothing
    // painted) with skin 0.
    bool OnPaintBox(QPainter& painter, const QRect& box, int state);

    unsigned m_nSkinBitmapId = 0;
    // The box's own background colour; invalid: the dialog's background.
    QColor m_clrBackground;

protected:
    void paintEvent(QPaintEvent* event) override;
};
