#pragma once
// A start-up picture without frame with one line of status text. The user
// cannot close, move or size it; the program destroys it. The thread that
// shows it is busy building the main window, so a new status text is painted
// at once and creation and destruction let pending window events through.

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    // The window takes the picture's size; textRect is where the status line
    // goes, in window coordinates.
    SplashScreen(const QPixmap& picture, const QRect& textRect, const QString& statusText,
                 QWidget* owner);

    // Shows the window at topLeft, on top, and paints it before returning.
    void ShowAt(const QPoint& topLeft);
    // Hides it, lets the windows behind repaint, then it can be destroyed.
    void HideAndFlush();

    // Nothing happens when text equals the current text; otherwise a visible
    // window is repainted before the call returns.
    void SetStatusText(const QString& text);
    QString StatusText() const { return m_statusText; }

    // Lets pending window events through, without user input.
    static void PumpPendingEvents();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
    QRect m_textRect;
    QString m_statusText;
};
