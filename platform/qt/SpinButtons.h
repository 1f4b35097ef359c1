#pragma once
// A pair of small arrow buttons beside an edit, without a buddy: the dialog
// moves its value itself when an arrow is pressed (up raises it by one).

#include <QWidget>

class QToolButton;

class SpinButtons : public QWidget {
    Q_OBJECT
public:
    explicit SpinButtons(QWidget* parent = nullptr);

    QToolButton* UpButton() const { return m_pUp; }
    QToolButton* DownButton() const { return m_pDown; }

signals:
    void Stepped(bool up);

private:
    QToolButton* m_pUp;
    QToolButton* m_pDown;
};
