#include "board/placeholderphoto.h"

#include <QImage>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace vizaro {

namespace {

// A shade of the background that shows on it without shouting: darker on light colours,
// lighter on dark ones.
QColor silhouetteColour(QColor background) {
    return background.lightness() >= 96 ? background.darker(125) : background.lighter(170);
}

} // namespace

void drawPlaceholderPhoto(QPainter& painter, QSize area, QColor background) {
    if (area.isEmpty())
        return;
    const QRectF box(QPointF(0, 0), QSizeF(area));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(box, background);
    // A figure of the proportions of a portrait (3 wide for 4 high), as large as the area allows.
    const double height = std::min(box.height() * 0.8, box.width() * 0.8 * 4 / 3);
    const double width = height * 3 / 4;
    const QRectF figure(box.center().x() - width / 2, box.bottom() - height, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(silhouetteColour(background));
    const double headRadius = width * 0.22;
    painter.drawEllipse(QPointF(figure.center().x(), figure.top() + headRadius * 1.15), headRadius,
                        headRadius * 1.15);
    QPainterPath shoulders;
    const double shouldersTop = figure.top() + headRadius * 2.55;
    shoulders.moveTo(figure.left(), figure.bottom());
    shoulders.cubicTo(figure.left(), shouldersTop, figure.right(), shouldersTop, figure.right(),
                      figure.bottom());
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
    painter.restore();
}

QImage placeholderPicture(QSize area, QColor background, double scale) {
    const QSize size(std::max(1, int(std::lround(area.width() * scale))),
                     std::max(1, int(std::lround(area.height() * scale))));
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(background);
    QPainter painter(&picture);
    painter.scale(double(size.width()) / area.width(), double(size.height()) / area.height());
    drawPlaceholderPhoto(painter, area, background);
    return picture;
}

} // namespace vizaro
