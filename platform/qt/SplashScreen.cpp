/*
 * Paints a picture with a status line for a thread that is not running its event loop. ShowAt and
 * SetStatusText therefore call repaint, which paints at once, where update would wait for events.
 * Showing and hiding also run the pending events once.
 */
#include "SplashScreen.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

SplashScreen::SplashScreen(const QPixmap& picture, const QRect& textRect,
                           const QString& statusText, QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(picture),
      m_textRect(textRect),
      m_statusText(statusText) {
    // Qt then skips erasing the background, so paintEvent has to cover the whole window, which the
    // picture does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::WaitCursor);
    // Converts device pixels to window units: an 800 x 600 picture with ratio 2 makes a 400 x 300
    // window.
    setFixedSize(picture.size() / picture.devicePixelRatio());
}

void SplashScreen::ShowAt(const QPoint& topLeft) {
    move(topLeft);
    show();
    raise();
    repaint();
    PumpPendingEvents();
}

void SplashScreen::HideAndFlush() {
    hide();
    PumpPendingEvents();
}

void SplashScreen::SetStatusText(const QString& text) {
    if (text == m_statusText) return;
    m_statusText = text;
    if (isVisible()) repaint();
}

void SplashScreen::PumpPendingEvents() {
    // User input is held back, not dropped: it is delivered when events are next processed without
    // this flag.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    if (m_statusText.isEmpty()) return;
    painter.setPen(Qt::black);
    const QString shown =
        QFontMetrics(font()).elidedText(m_statusText, Qt::ElideRight, m_textRect.width());
    painter.drawText(m_textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void SplashScreen::closeEvent(QCloseEvent* event) { event->ignore(); }
void SplashScreen::mousePressEvent(QMouseEvent*) {}
void SplashScreen::mouseReleaseEvent(QMouseEvent*) {}
void SplashScreen::mouseDoubleClickEvent(QMouseEvent*) {}
