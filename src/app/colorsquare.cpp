#include "app/colorsquare.h"

#include <QMouseEvent>
#include <QPainter>

namespace vizaro {

ColorSquare::ColorSquare(QWidget* parent) : QFrame(parent) {
    setFixedSize(25, 25);
}

void ColorSquare::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged(m_color);
}

void ColorSquare::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColorSquare::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed();
}

} // namespace vizaro
