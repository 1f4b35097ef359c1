/*
 * Turns a double click on a colour cell into a model write: the cell's present colour is offered
 * in the chooser and the chosen one goes back under the same role.
 */
#include "ColorCellDelegate.h"

#include <QEvent>
#include <QPixmap>

#include "platform/qt/CommonDialogs.h"

namespace {

// Red is the low byte: 0x000000FF gives (255, 0, 0). The top byte is dropped.
QColor ToQColor(uint32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

}  // namespace

QVariant ColorSample(uint32_t color) {
    QPixmap sample(20, 13);
    sample.fill(ToQColor(color));
    return sample;
}

QWidget* ColorCellDelegate::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const {
    return nullptr;
}

bool ColorCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const std::optional<uint32_t> chosen = ChooseColor(index.data(Qt::EditRole).toUInt());
    // A cancelled chooser writes nothing.
    if (chosen) model->setData(index, *chosen, Qt::EditRole);
    return true;
}
