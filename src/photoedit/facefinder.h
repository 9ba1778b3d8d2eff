#pragma once
// Finding the face on a portrait, for framing it: dlib's HOG frontal-face detector run on a
// reduced, upright copy of the photo. Its box is a square around the eyebrows, eyes, nose and
// mouth (portraitframe.h says where the eyes and the head lie in it).
#include "roster/result.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

namespace vizaro {

// What the detector saw on a photo, in the photo's upright pixels (a box may reach past the
// picture's edges).
struct FoundFaces {
    // The face the detector is surest of, once looked at again closer up (the box's place and
    // size come from that second look); nothing when no face is found.
    std::optional<QRect> face;
    // Other faces the detector is about as sure of, apart from that one: two people on the
    // photo, and no telling which of them it is a portrait of.
    QList<QRect> rivals;
};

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

    // The faces on the photo held in `bytes`. The photo is decoded through decodePhotoData at a
    // reduced size (DCT scaling for a JPEG). A failure when the photo cannot be read. `path`
    // only names the photo in a failure.
    Result<FoundFaces> find(const QByteArray& bytes, const QString& path);
    // The same for a photo file, read by its native name.
    Result<FoundFaces> findInFile(const QString& path);

private:
    struct Detector;
    std::unique_ptr<Detector> m_detector;
};

} // namespace vizaro
