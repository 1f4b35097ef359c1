#pragma once
// The colour cells of the library grids: a double click asks for a colour
// with the colour chooser and hands it to the model (as 0x00BBGGRR under
// Qt::EditRole); there is no text editor.

#include <QStyledItemDelegate>

class ColorCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

// The sample a colour cell shows: 20 x 13 pixels of the colour (0x00BBGGRR).
QVariant ColorSample(uint32_t color);
