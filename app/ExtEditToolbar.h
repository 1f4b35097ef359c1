#pragma once
// The text edit of the text toolbar: every change of its text goes to the main
// frame with the whole text.

#include <QLineEdit>

class CExtEditToolbar : public QLineEdit {
    Q_OBJECT
public:
    explicit CExtEditToolbar(QWidget* parent = nullptr);
};
