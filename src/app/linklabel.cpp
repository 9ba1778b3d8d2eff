/*
 * A bold, blue, 7-point label with a pointing-hand cursor that emits clicked() on a left-button
 * release.
 */
#include "app/linklabel.h"

#include <QMouseEvent>

namespace vizaro {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont linkFont = font();
    linkFont.setPointSize(7);
    linkFont.setBold(true);
    setFont(linkFont);
    QPalette linkPalette = palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    setPalette(linkPalette);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label, after dragging off it, emits nothing, so the click can be
    // cancelled as on a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace vizaro
