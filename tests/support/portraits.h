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

// The portrait `scale` times its size, its top left corner at `at`, on a plain canvas.
inline QImage pastedPortrait(const QImage& portrait, QSize canvas, double scale, QPoint at) {
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(QColor(180, 190, 200));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(at, QSizeF(portrait.size()) * scale), portrait);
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
