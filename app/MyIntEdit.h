#pragma once
// An edit that takes only the decimal digits 0-9: other characters, typed or
// pasted, are refused, while the editing keys (Backspace, Delete, the
// arrows) work as in any edit.

#include <QLineEdit>

class CMyIntEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CMyIntEdit(QWidget* parent = nullptr);
};
