#include "photoedit/facefinder.h"

#include "board/codecfile.h"
#include "board/imagecodecs.h"

#include <algorithm>
#include <cmath>
#include <dlib/array2d.h>
#include <dlib/image_processing/frontal_face_detector.h>

namespace vizaro {

struct FaceFinder::Detector {
    dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
};

FaceFinder::FaceFinder() : m_detector(std::make_unique<Detector>()) {}
FaceFinder::~FaceFinder() = default;

namespace {

// The picture `width` pixels wide (the other side in proportion), in shades of grey, as the
// detector reads it.
dlib::array2d<unsigned char> greyCopy(const QImage& picture, int width) {
    QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    if (grey.width() != width)
        grey = grey.scaledToWidth(width, Qt::SmoothTransformation);
    dlib::array2d<unsigned char> pixels(grey.height(), grey.width());
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), &pixels[y][0]);
    return pixels;
}

// The picture's size `width` pixels wide, never below one pixel either way.
QSize sizeAtWidth(QSize size, int width) {
    return {width, std::max(1, int(std::lround(double(size.height()) * width / size.width())))};
}

// A box in whole pixels: its edges rounded to the nearest pixel boundary.
QRect roundedBox(const QRectF& box) {
    return QRect(QPoint(int(std::lround(box.left())), int(std::lround(box.top()))),
                 QPoint(int(std::lround(box.right())) - 1, int(std::lround(box.bottom())) - 1));
}

} // namespace

std::optional<QRectF> FaceFinder::largestFace(const QImage& picture, int width) {
    if (picture.isNull() || width <= 0)
        return std::nullopt;
    const dlib::array2d<unsigned char> pixels = greyCopy(picture, width);
    const std::vector<dlib::rectangle> faces = m_detector->detector(pixels);
    if (faces.empty())
        return std::nullopt;
    const dlib::rectangle& largest =
        *std::max_element(faces.begin(), faces.end(),
                          [](const auto& a, const auto& b) { return a.area() < b.area(); });
    const double scale = double(picture.width()) / pixels.nc();
    return QRectF(QPointF(largest.left() * scale, largest.top() * scale),
                  QPointF((largest.right() + 1) * scale, (largest.bottom() + 1) * scale));
}

std::optional<QRect> FaceFinder::findInPicture(const QImage& picture, int width) {
    if (const std::optional<QRectF> face = largestFace(picture, width))
        return roundedBox(*face);
    return std::nullopt;
}

Result<std::optional<QRect>> FaceFinder::find(const QByteArray& bytes, const QString& path) {
    const Result<QSize> size = photoDataSize(bytes, path);
    if (!size)
        return size.error();
    QImage decoded;
    for (const int width : {kFirstWidth, kSecondWidth}) {
        const QSize wanted = sizeAtWidth(*size, std::min(width, size->width()));
        if (decoded.isNull() || decoded.width() < wanted.width()) {
            Result<QImage> picture = decodePhotoData(bytes, path, wanted);
            if (!picture)
                return picture.error();
            decoded = std::move(*picture);
        }
        if (const std::optional<QRectF> face = largestFace(decoded, width)) {
            const double scale = double(size->width()) / decoded.width();
            return std::optional<QRect>(
                roundedBox(QRectF(face->topLeft() * scale, face->bottomRight() * scale)));
        }
    }
    return std::optional<QRect>();
}

Result<std::optional<QRect>> FaceFinder::findInFile(const QString& path) {
    const Result<QByteArray> bytes = codec::readPhotoBytes(path);
    if (!bytes)
        return bytes.error();
    return find(*bytes, path);
}

} // namespace vizaro
