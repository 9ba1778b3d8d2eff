#include "photoedit/facefinder.h"

#include "board/codecfile.h"
#include "board/imagecodecs.h"

#include <QImage>
#include <QRectF>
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

// Two faces whose confidences after a closer look (refinedFace) are within this margin compete.
// Measured on the test portrait: pasted alone at 0.6 to 3 times its size, its face scores 1.09
// to 1.25 (the detector's first look gives 0.8 to 1.5 for the same face, as the face meets its
// pyramid and cells); two copies side by side at three sizes score within 0.13 of each other; a
// larger copy beside it, blurred (drawn from a sixth or an eighth of its pixels) or turned by
// 15 degrees, scores 0.3 to 0.8 below the sharp one.
constexpr double kRivalMargin = 0.3;
// The detector's surest first boxes that are looked at closer up: a portrait has one face, a
// few more tell that there are several; a group photo is not looked at face by face.
constexpr int kMostCandidates = 4;
// Of the closer looks at a face, at least this many must see it again for the box to be taken
// as a face: a real face is seen in all eight.
constexpr int kConfirmingLooks = 4;
// Two boxes whose common part covers more than this share of the smaller one are the same face.
constexpr double kSameFaceOverlap = 0.5;

struct Detection {
    QRectF box;
    double confidence = 0;
};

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

// Every face the detector sees on a copy of `picture` `width` pixels wide, less its first
// `shift.x()` columns and `shift.y()` rows, in the picture's pixels, the surest first.
std::vector<Detection> detectFaces(dlib::frontal_face_detector& detector, const QImage& picture,
                                   int width, QPoint shift = {}) {
    if (picture.isNull() || width <= 0)
        return {};
    const dlib::array2d<unsigned char> pixels = greyCopy(picture, width, shift);
    std::vector<dlib::rect_detection> found;
    detector(pixels, found);
    const double scale = double(picture.width()) / width;
    std::vector<Detection> faces;
    for (const dlib::rect_detection& face : found) {
        const dlib::rectangle& box = face.rect;
        faces.push_back(
            {QRectF(QPointF((box.left() + shift.x()) * scale, (box.top() + shift.y()) * scale),
                    QPointF((box.right() + 1 + shift.x()) * scale,
                            (box.bottom() + 1 + shift.y()) * scale)),
             face.detection_confidence});
    }
    std::stable_sort(faces.begin(), faces.end(), [](const Detection& a, const Detection& b) {
        return a.confidence > b.confidence;
    });
    return faces;
}

// The share of the smaller of two boxes that they have in common.
double overlapShare(const QRectF& a, const QRectF& b) {
    const QRectF common = a.intersected(b);
    const double smaller = std::min(a.width() * a.height(), b.width() * b.height());
    return common.isEmpty() || smaller <= 0 ? 0 : common.width() * common.height() / smaller;
}

// The face the detector put in `face` looked at again closer up, with the mean of its
// confidences over those looks (a look that does not see it counts as nothing); nothing when too
// few of the looks see a face there.
std::optional<Detection> refinedFace(dlib::frontal_face_detector& detector, const QImage& picture,
                                     const QRectF& face) {
    // The detector gives boxes of a few sizes only (its picture pyramid shrinks by 5/6 a
    // level), so a face's box is up to 9 % off its size, by an amount that depends on the
    // picture's scale; and its boxes lie on its grid of 8-pixel cells, so they move with where
    // the picture begins (the same face on a photo and on a crop of it). Looked at again around
    // the face at four scales a quarter of a level apart, each from two starts half a cell
    // apart both ways, the boxes' mean is within a few percent (kFaceBoxSpread in
    // portraitframe.h) between a photo and its framed crop: the same face framed alike at any
    // size and place. Each look sees the face at about the detector's own size (boxes of 80 to
    // 92 pixels): about 6 ms. In each look the face is the box that lies on the first one;
    // another face around it is not looked at.
    static constexpr QPoint kStarts[] = {{0, 0}, {4, 4}};
    static constexpr int kSteps = 4;
    const QRect around = QRectF(face.x() - face.width(), face.y() - face.height(), 3 * face.width(),
                                3 * face.height())
                             .toAlignedRect()
                             .intersected(picture.rect());
    const QImage region = picture.copy(around);
    const QRectF faceInRegion = face.translated(-around.topLeft());
    double left = 0, top = 0, size = 0, confidence = 0;
    int seen = 0;
    for (int step = 0; step < kSteps; ++step) {
        const double boxSide = 80 * std::pow(6.0 / 5.0, step / 4.0);
        const int width = std::max(1, int(std::lround(region.width() * boxSide / face.width())));
        for (const QPoint shift : kStarts) {
            const std::vector<Detection> found = detectFaces(detector, region, width, shift);
            const auto same = std::max_element(
                found.begin(), found.end(), [&](const Detection& a, const Detection& b) {
                    return overlapShare(a.box, faceInRegion) < overlapShare(b.box, faceInRegion);
                });
            if (same == found.end() || overlapShare(same->box, faceInRegion) <= kSameFaceOverlap)
                continue;
            left += same->box.left();
            top += same->box.top();
            size += same->box.height();
            confidence += same->confidence;
            ++seen;
        }
    }
    if (seen < kConfirmingLooks)
        return std::nullopt;
    return Detection{
        QRectF(around.x() + left / seen, around.y() + top / seen, size / seen, size / seen),
        confidence / (kSteps * std::size(kStarts))};
}

// The faces on `picture` as the detector sees them on a copy of it `width` pixels wide, in its
// pixels: the one it is surest of after a closer look, and those about as sure apart from it.
struct FacesOnPicture {
    std::optional<QRectF> face;
    QList<QRectF> rivals;
};

FacesOnPicture facesOn(dlib::frontal_face_detector& detector, const QImage& picture, int width) {
    // The first look's confidence depends on how the face meets the detector's pyramid and
    // cells as much as on the face; the closer looks' mean does not, and tells a face from a
    // box that is only face-like at one scale.
    const std::vector<Detection> candidates = detectFaces(detector, picture, width);
    std::vector<Detection> confirmed;
    for (size_t i = 0; i < std::min(candidates.size(), size_t(kMostCandidates)); ++i) {
        if (const std::optional<Detection> face = refinedFace(detector, picture, candidates[i].box))
            confirmed.push_back(*face);
    }
    std::stable_sort(
        confirmed.begin(), confirmed.end(),
        [](const Detection& a, const Detection& b) { return a.confidence > b.confidence; });
    FacesOnPicture faces;
    if (confirmed.empty())
        return faces;
    faces.face = confirmed.front().box;
    QList<QRectF> taken{confirmed.front().box};
    for (const Detection& other : confirmed) {
        if (other.confidence < confirmed.front().confidence - kRivalMargin)
            break;
        if (std::none_of(taken.begin(), taken.end(), [&](const QRectF& box) {
                return overlapShare(box, other.box) > kSameFaceOverlap;
            })) {
            taken.append(other.box);
            faces.rivals.append(other.box);
        }
    }
    return faces;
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

Result<FoundFaces> FaceFinder::find(const QByteArray& bytes, const QString& path) {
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
        const FacesOnPicture faces = facesOn(m_detector->detector, decoded, width);
        if (!faces.face)
            continue;
        const double scale = double(size->width()) / decoded.width();
        const auto onPhoto = [scale](const QRectF& box) {
            return roundedBox(QRectF(box.topLeft() * scale, box.bottomRight() * scale));
        };
        FoundFaces found;
        found.face = onPhoto(*faces.face);
        for (const QRectF& rival : faces.rivals)
            found.rivals.append(onPhoto(rival));
        return found;
    }
    return FoundFaces{};
}

Result<FoundFaces> FaceFinder::findInFile(const QString& path) {
    const Result<QByteArray> bytes = codec::readPhotoBytes(path);
    if (!bytes)
        return bytes.error();
    return find(*bytes, path);
}

} // namespace vizaro
