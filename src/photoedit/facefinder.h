#pragma once
// Finding the face on a portrait, for framing it: dlib's HOG frontal-face detector run on a
// reduced, upright copy of the photo. Its box is a square around the eyebrows, eyes, nose and
// mouth (portraitframe.h says where the eyes and the head lie in it).
#include "roster/result.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

namespace vizaro {

// One detector. The first one of a process costs about a third of a second (dlib's model is
// decoded), the next ones a copy of it; a detector is not safe to share between threads: each
// thread that looks for faces makes or is given its own.
class FaceFinder {
public:
    FaceFinder();
    ~FaceFinder();
    FaceFinder(const FaceFinder&) = delete;
    FaceFinder& operator=(const FaceFinder&) = delete;

    // Width of the reduced picture the detector looks at first, and again when it found nothing
    // there (a face narrower than about 80 pixels at the first width is only seen at the second).
    static constexpr int kFirstWidth = 640;
    static constexpr int kSecondWidth = 1280;

    // The largest face on the photo held in `bytes`, in the photo's upright pixels (the box may
    // reach past the picture's edges); nothing when no face is found. The photo is decoded
    // through decodePhotoData at a reduced size (DCT scaling for a JPEG). A failure when the
    // photo cannot be read. `path` only names the photo in a failure.
    Result<std::optional<QRect>> find(const QByteArray& bytes, const QString& path);
    // The same for a photo file, read by its native name.
    Result<std::optional<QRect>> findInFile(const QString& path);
    // The largest face on an upright picture already decoded, in its pixels, looked for on one
    // copy of it `width` pixels wide (the picture itself when it has that width).
    std::optional<QRect> findInPicture(const QImage& picture, int width);

private:
    // The largest face on a copy of `picture` `width` pixels wide, less its first `shift.x()`
    // columns and `shift.y()` rows, in the picture's pixels.
    std::optional<QRectF> largestFace(const QImage& picture, int width, QPoint shift = {});
    QRectF refinedFace(const QImage& picture, const QRectF& face);
    struct Detector;
    std::unique_ptr<Detector> m_detector;
};

} // namespace vizaro
