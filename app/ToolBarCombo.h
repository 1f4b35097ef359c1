#pragma once
// The font combo of the text toolbar: a confirmed choice goes to the main frame.

#include <QComboBox>

class CToolBarCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CToolBarCombo(QWidget* parent = nullptr);
};
