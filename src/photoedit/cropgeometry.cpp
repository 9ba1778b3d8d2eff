#include "photoedit/cropgeometry.h"

#include <algorithm>
#include <cmath>

namespace vizaro {

int roundHalfEven(double x) {
    double r = std::round(x); // halves away from zero
    if (std::fabs(x - std::trunc(x)) == 0.5)
        r = 2.0 * std::round(x / 2.0);
    return static_cast<int>(r);
}

bool isCroppableSize(QSize picture) {
    return picture.width() >= kMinCropPixels && picture.height() >= kMinCropPixels;
}

void CropGeometry::clear() {
    picture = {};
    minZoom = maxZoom = 0;
    thumb = QRect(thumb.topLeft(), QSize(0, 0));
}

void CropGeometry::load(QSize pictureSize, QSize viewportSize) {
    viewport = viewportSize;
    if (!isCroppableSize(pictureSize)) {
        clear();
        return;
    }
    picture = pictureSize;
    minZoom = std::min(double(viewport.width()) / picture.width(),
                       double(viewport.height()) / picture.height());
    maxZoom = std::max(minZoom, kMaxCropZoom);
    if (minZoom <= 0) { // an empty viewport: nothing can be shown
        clear();
        return;
    }
    setZoom(minZoom, QPoint());
}

void CropGeometry::moveTo(int a, int b) {
    const int w = thumb.width(), h = thumb.height();
    const int cw = viewport.width(), ch = viewport.height();
    const int left = cw > w ? (cw - w) / 2 : std::clamp(a, cw - w, 0);
    const int top = ch > h ? (ch - h) / 2 : std::clamp(b, ch - h, 0);
    thumb.moveTo(left, top);
}

void CropGeometry::setZoom(double z, QPoint p) {
    if (minZoom <= 0)
        return;
    const double old = zoom;
    zoom = std::clamp(z, minZoom, maxZoom);
    thumb.setSize(QSize(int(picture.width() * zoom), int(picture.height() * zoom)));
    if (z != minZoom && old > 0)
        moveTo(thumb.left() + p.x() - roundHalfEven(p.x() * zoom / old),
               thumb.top() + p.y() - roundHalfEven(p.y() * zoom / old));
    else
        moveTo(thumb.left(), thumb.top());
}

double CropGeometry::steppedZoom(double z, int delta) {
    const int s = delta > 0 ? 1 : delta < 0 ? -1 : 0;
    return z + s * (s + 100.0 * std::sqrt(z)) / 2500.0;
}

void CropGeometry::zoomStep(int delta, QPoint pointer) {
    if (minZoom <= 0)
        return;
    setZoom(steppedZoom(zoom, delta), pointer);
}

void CropGeometry::dragTo(QPoint anchor, QPoint pointer) {
    if (minZoom <= 0)
        return;
    moveTo(pointer.x() - anchor.x() + thumb.left(), pointer.y() - anchor.y() + thumb.top());
}

void CropGeometry::showSource(QRect source) {
    if (minZoom <= 0 || source.isEmpty())
        return;
    setZoom(std::max(double(viewport.width()) / source.width(),
                     double(viewport.height()) / source.height()),
            QPoint());
    moveTo(-roundHalfEven(source.x() * zoom), -roundHalfEven(source.y() * zoom));
}

QRect CropGeometry::visibleSource() const {
    if (minZoom <= 0 || zoom <= 0)
        return {};
    // Along an axis on which the zoomed picture is no larger than the viewport, all of it is
    // shown: all of it is the crop (its on-screen size, truncated, would stand for a few rows
    // or columns less).
    const bool wholeWidth = thumb.width() <= viewport.width();
    const bool wholeHeight = thumb.height() <= viewport.height();
    const int x = wholeWidth ? 0 : -roundHalfEven(std::min(0, thumb.left()) / zoom);
    const int y = wholeHeight ? 0 : -roundHalfEven(std::min(0, thumb.top()) / zoom);
    const int w = wholeWidth ? picture.width() : roundHalfEven(viewport.width() / zoom);
    const int h = wholeHeight ? picture.height() : roundHalfEven(viewport.height() / zoom);
    // Rounding may reach one pixel past the photo's edge: the crop never holds pixels the photo
    // does not have.
    return QRect(x, y, w, h).intersected(QRect(QPoint(0, 0), picture));
}

} // namespace vizaro
