#include "photoedit/facefinder.h"

#include "board/codecfile.h"
#include "board/imagecodecs.h"

#include <algorithm>
#include <cmath>
#include <dlib/array2d.h>
#include <dlib/image_processing/frontal_face_detector.h>

namespace vizaro {

namespace {

// The detector as dlib builds it from the model it carries, once per process (decoding the model
// takes about a third of a second); never changed afterwards, it is only copied.
const dlib::frontal_face_detector& modelDetector() {
    static const dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    return detector;
}

} // namespace

struct FaceFinder::Detector {
    dlib::frontal_face_detector detector = modelDetector();
};

FaceFinder::FaceFinder() : m_detector(std::make_unique<Detector>()) {}
FaceFinder::~FaceFinder() = default;

namespace {

// The picture `width` pixels wide (the other side in proportion), in shades of grey, as the
// detector reads it, without its first `shift.x()` columns and `shift.y()` rows.
dlib::array2d<unsigned char> greyCopy(const QImage& picture, int width, QPoint shift) {
    QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    if (grey.width() != width)
        grey = grey.scaledToWidth(width, Qt::SmoothTransformation);
    const int columns = std::max(0, grey.width() - shift.x());
    const int rows = std::max(0, grey.height() - shift.y());
    dlib::array2d<unsigned char> pixels(rows, columns);
    for (int y = 0; y < rows; ++y)
        std::copy_n(grey.constScanLine(y + shift.y()) + shift.x(), columns, &pixels[y][0]);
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

std::optional<QRectF> FaceFinder::largestFace(const QImage& picture, int width, QPoint shift) {
    if (picture.isNull() || width <= 0)
        return std::nullopt;
    const dlib::array2d<unsigned char> pixels = greyCopy(picture, width, shift);
    const std::vector<dlib::rectangle> faces = m_detector->detector(pixels);
    if (faces.empty())
        return std::nullopt;
    const dlib::rectangle& largest =
        *std::max_element(faces.begin(), faces.end(),
                          [](const auto& a, const auto& b) { return a.area() < b.area(); });
    const double scale = double(picture.width()) / width;
    return QRectF(
        QPointF((largest.left() + shift.x()) * scale, (largest.top() + shift.y()) * scale),
        QPointF((largest.right() + 1 + shift.x()) * scale,
                (largest.bottom() + 1 + shift.y()) * scale));
}

QRectF FaceFinder::refinedFace(const QImage& picture, const QRectF& face) {
    // The detector gives boxes of a few sizes only (its picture pyramid shrinks by 5/6 a
    // level), so a face's box is up to 9 % off its size, by an amount that depends on the
    // picture's scale; and its boxes lie on its grid of 8-pixel cells, so they move with where
    // the picture begins (the same face on a photo and on a crop of it). Looked at again around
    // the face at four scales a quarter of a level apart, each from two starts half a cell
    // apart both ways, the boxes' mean is within a few percent (kFaceBoxSpread in
    // portraitframe.h) between a photo and its framed crop: the same face framed alike at any
    // size and place. Each look sees the face at about the detector's own size (boxes of 80 to
    // 92 pixels): about 6 ms.
    static constexpr QPoint kStarts[] = {{0, 0}, {4, 4}};
    const QRect around = QRectF(face.x() - face.width(), face.y() - face.height(), 3 * face.width(),
                                3 * face.height())
                             .toAlignedRect()
                             .intersected(picture.rect());
    const QImage region = picture.copy(around);
    double left = 0, top = 0, size = 0;
    int seen = 0;
    for (int step = 0; step < 4; ++step) {
        const double boxSide = 80 * std::pow(6.0 / 5.0, step / 4.0);
        const int width = std::max(1, int(std::lround(region.width() * boxSide / face.width())));
        for (const QPoint shift : kStarts) {
            const std::optional<QRectF> found = largestFace(region, width, shift);
            if (!found)
                continue;
            left += found->left();
            top += found->top();
            size += found->height();
            ++seen;
        }
    }
    if (seen == 0)
        return face;
    return QRectF(around.x() + left / seen, around.y() + top / seen, size / seen, size / seen);
}

std::optional<QRect> FaceFinder::findInPicture(const QImage& picture, int width) {
    if (const std::optional<QRectF> face = largestFace(picture, width))
        return roundedBox(refinedFace(picture, *face));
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
        if (std::optional<QRectF> face = largestFace(decoded, width)) {
            face = refinedFace(decoded, *face);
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
