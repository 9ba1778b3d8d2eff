#pragma once
// The picture of a person who has no photo on a board paired by name: the photo area in the
// photo background colour with a neutral head-and-shoulders silhouette in a shade of it, so that
// the cell reads as "no photo yet" and not as a photo that failed. Any thread.
#include <QColor>
#include <QPainter>
#include <QSize>

namespace vizaro {

// Draws the placeholder over an area of `area` board pixels at the painter's origin (the painter
// may be scaled, for print).
void drawPlaceholderPhoto(QPainter& painter, QSize area, QColor background);

// The placeholder as a picture `scale` times the area's size.
QImage placeholderPicture(QSize area, QColor background, double scale = 1.0);

} // namespace vizaro
