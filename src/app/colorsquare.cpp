/*
 * Draws a fixed 25×25 colour square with an outline and, while it has focus, a dotted highlight
 * frame inside it. A mouse press, Space, Return or Enter emits pressed(); setColor repaints and
 * signals only on a real change.
 */
#include "app/colorsquare.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vizaro {

ColorSquare::ColorSquare(QWidget* parent) : QFrame(parent) {
    setFixedSize(25, 25);
    setFocusPolicy(Qt::StrongFocus);
}

void ColorSquare::setColor(const QColor& color) {
    // An equal colour returns early: no repaint and no colorChanged signal.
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
    // drawRect covers width+1 pixels, so shrinking by one keeps the right and bottom edges inside
    // the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) { // where the keyboard is, as on a button
        QPen focus(palette().color(QPalette::Highlight), 2, Qt::DotLine);
        painter.setPen(focus);
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void ColorSquare::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit pressed();
        return;
    default:
        // Other keys go to QFrame, so Tab still moves the focus.
        QFrame::keyPressEvent(event);
    }
}

void ColorSquare::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed();
}

} // namespace vizaro
