#pragma once
// Test pictures for face framing: the portrait a Debian package ships (python-matplotlib-data),
// pasted where a test wants it, and a picture with no face.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

namespace vizaro::testing {

// 512 × 600, the face about 186 pixels high. Tests that need it skip, saying so, without it.
inline const QString kTestPortrait =
    QStringLiteral("/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg");
inline const char kNoTestPortrait[] = "no test portrait: install python-matplotlib-data";

// `picture` drawn on `image` `scale` times its size, its top left corner at `at`, turned by
// `degrees` (clockwise) about its centre.
inline void paste(QImage& image, const QImage& picture, double scale, QPoint at,
                  double degrees = 0) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF place(at, QSizeF(picture.size()) * scale);
    painter.translate(place.center());
    painter.rotate(degrees);
    painter.drawImage(place.translated(-place.center()), picture);
}

// The portrait `scale` times its size, its top left corner at `at`, on a plain canvas.
inline QImage pastedPortrait(const QImage& portrait, QSize canvas, double scale, QPoint at) {
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(QColor(180, 190, 200));
    paste(image, portrait, scale, at);
    return image;
}

// A second person beside the first: the portrait mirrored, `scale` times its size.
inline QImage withSecondPerson(QImage image, const QImage& portrait, double scale, QPoint at) {
    paste(image, portrait.mirrored(true, false), scale, at);
    return image;
}

// A smooth picture with no face on it.
inline QImage gradient(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 128));
    return image;
}

} // namespace vizaro::testing
