#include "QtElementCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

QPoint ToQPoint(cv::Point p) { return {p.x, p.y}; }

// The box with corners a and b: its outline runs through both.
QRect Box(cv::Point a, cv::Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The direction of p from the centre, in degrees counter-clockwise on the
// screen from the positive x axis.
double ScreenAngle(QPointF centre, cv::Point p) {
    return std::atan2(centre.y() - p.y, p.x - centre.x()) * 180.0 / M_PI;
}

}  // namespace

QtElementCanvas::QtElementCanvas(QPainter& painter) : m_painter(painter) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    m_painter.setBrush(Qt::NoBrush);
}

void QtElementCanvas::SetDashed(bool dashed) {
    QPen pen = m_painter.pen();
    pen.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
    m_painter.setPen(pen);
}

void QtElementCanvas::Line(cv::Point from, cv::Point to) { m_painter.drawLine(ToQPoint(from), ToQPoint(to)); }

void QtElementCanvas::Rectangle(cv::Point a, cv::Point b) {
    m_painter.drawRect(Box(a, b));
}

void QtElementCanvas::Ellipse(cv::Point topLeft, cv::Point bottomRight) {
    m_painter.drawEllipse(Box(topLeft, bottomRight));
}

// Equal rays give the whole ellipse, as the device's arc does.
void QtElementCanvas::Arc(cv::Point topLeft, cv::Point bottomRight, cv::Point start, cv::Point end) {
    const QRect box = Box(topLeft, bottomRight);
    const QPointF centre = QRectF(box).center();
    const double from = ScreenAngle(centre, start);
    double span = std::fmod(ScreenAngle(centre, end) - from + 720.0, 360.0);
    if (span == 0.0) span = 360.0;
    // Qt counts sixteenths of a degree, counter-clockwise.
    m_painter.drawArc(box, static_cast<int>(std::lround(from * 16)), static_cast<int>(std::lround(span * 16)));
}
