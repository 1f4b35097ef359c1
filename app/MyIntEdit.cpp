/*
 * Restricts a line edit to digits through a validator, which accepts the empty text too.
 */
#include "MyIntEdit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

CMyIntEdit::CMyIntEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}
