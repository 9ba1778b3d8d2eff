/*
 * Draws the image manager's button icons at run time instead of loading image files. Each public
 * function hands a drawing lambda to drawnIcon, which paints it onto transparent pixmaps at device
 * pixel ratios 1 and 2 and gathers them into one QIcon.
 */
#include "photoprep/photoicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace vizaro {

namespace {

const QColor kInk(0x3A, 0x3A, 0x3A);

// Both pixmaps carry their scale as device pixel ratio, so `draw` always works in the same logical
// box of `side` units (32 gives 32 and 64 pixels), and QIcon picks the one that suits the screen.
QIcon drawnIcon(int side, const std::function<void(QPainter&, QRectF)>& draw) {
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(side * scale, side * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, QRectF(0, 0, side, side));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon rotateIcon(bool clockwise) {
    return drawnIcon(32, [clockwise](QPainter& painter, QRectF box) {
        if (!clockwise) {
            // The same arrow, mirrored.
            painter.translate(box.width(), 0);
            // Translating by the width and then scaling x by -1 maps each x to width − x, so the
            // clockwise arrow becomes a counter-clockwise one.
            painter.scale(-1, 1);
        }
        const QRectF arc = box.adjusted(7, 7, -7, -7);
        painter.setPen(QPen(kInk, 3.2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock;
        // starting at 120° with span −270° runs clockwise to 120 − 270 = −150°, that is 210°,
        // where the head sits (x = centre − r·0.866, y = centre + r·0.5, since y grows downwards).
        painter.drawArc(arc, 120 * 16, -270 * 16);
        // Arrow head at the end of the arc (at 210°), pointing on clockwise.
        const QPointF tip(arc.center().x() - arc.width() / 2 * 0.866,
                          arc.center().y() + arc.height() / 2 * 0.5);
        QPainterPath head;
        head.moveTo(tip + QPointF(-6.5, -3));
        head.lineTo(tip + QPointF(3.5, -5.5));
        head.lineTo(tip + QPointF(-0.5, 5.5));
        head.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kInk);
        painter.drawPath(head);
    });
}

QIcon frameIcon() {
    return drawnIcon(32, [](QPainter& painter, QRectF box) {
        // A head and shoulders inside the corners of a crop frame.
        painter.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QRectF frame = box.adjusted(4, 3, -4, -3);
        const qreal arm = 6;
        for (const QPointF corner :
             {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()}) {
            // Each corner's two arms point into the frame: left corners reach right, right corners
            // left, top corners down and bottom corners up.
            const qreal across = corner.x() == frame.left() ? arm : -arm;
            const qreal down = corner.y() == frame.top() ? arm : -arm;
            painter.drawPolyline(
                QPolygonF{corner + QPointF(across, 0), corner, corner + QPointF(0, down)});
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(kInk);
        painter.drawEllipse(QPointF(box.center().x(), frame.top() + 10.5), 4.6, 5.4);
        QPainterPath shoulders;
        shoulders.moveTo(frame.left() + 5, frame.bottom());
        // Both control points rise to 17 below the frame's top, giving a rounded back; closing the
        // path runs along the frame's bottom edge.
        shoulders.cubicTo(frame.left() + 6, frame.top() + 17, frame.right() - 6, frame.top() + 17,
                          frame.right() - 5, frame.bottom());
        shoulders.closeSubpath();
        painter.drawPath(shoulders);
    });
}

QIcon stopIcon() {
    return drawnIcon(16, [](QPainter& painter, QRectF box) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xC0, 0x30, 0x30));
        // A 3-unit inset on the 16-unit box leaves a 10 by 10 square.
        painter.drawRoundedRect(box.adjusted(3, 3, -3, -3), 1.5, 1.5);
    });
}

QIcon closeIcon() {
    return drawnIcon(32, [](QPainter& painter, QRectF box) {
        // A check mark: back to the board with the work done here.
        painter.setPen(
            QPen(QColor(0x2E, 0x7D, 0x32), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath mark;
        mark.moveTo(box.left() + 7, box.center().y() + 1);
        mark.lineTo(box.left() + 13, box.bottom() - 9);
        mark.lineTo(box.right() - 6, box.top() + 9);
        painter.drawPath(mark);
    });
}

} // namespace vizaro
