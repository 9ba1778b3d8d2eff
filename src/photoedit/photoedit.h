#pragma once
// The one way a photo file is changed: a quarter turn, a cut, or the upright copy an import
// makes. Every edit reads the photo once, refuses once what cannot be edited, works without
// loss where the JPEG's blocks allow it, else decodes the picture upright and encodes it again
// with the one set of encoder settings, and writes the result through one writer (replacePhoto
// in place, a new file beside the others for an import). Plain functions: no thread, no widget;
// a failure leaves every file as it was and carries its message. Any thread.
#include "photoedit/jpegturn.h"
#include "roster/result.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

namespace vizaro {

// What is done to the photo's upright picture.
struct PhotoEdit {
    enum class Kind {
        Turn,   // a quarter turn in `direction`
        Cut,    // the part `frame` kept
        Import, // the photo written upright as the new file `newFile`, keeping its metadata
    };
    Kind kind = Kind::Turn;
    TurnDirection direction = TurnDirection::Clockwise;
    QRect frame; // in the upright picture's pixels
    // A cut of a JPEG whose frame sits on its block grid is made without loss; false decodes
    // and encodes it again whatever the frame (the crop viewer's hand-set frame).
    bool losslessCut = true;
    QString newFile;

    static PhotoEdit turn(TurnDirection direction) { return {Kind::Turn, direction, {}, true, {}}; }
    static PhotoEdit cut(QRect frame, bool lossless = true) {
        return {Kind::Cut, TurnDirection::Clockwise, frame, lossless, {}};
    }
    static PhotoEdit importAs(const QString& newFile) {
        return {Kind::Import, TurnDirection::Clockwise, {}, true, newFile};
    }
};

// How the new photo was made.
enum class EditMethod {
    Copied,    // an import of a photo already upright (a JPEG without turn, a PNG): byte for byte
    Lossless,  // a JPEG turned or cut in the DCT domain: no loss at all
    Reencoded, // decoded upright, edited and encoded again
    Converted, // an import of a HEIF or WebP photo, as JPEG
};

// Why an edit failed, and at which step (callers word their message by it).
struct EditFailure : Failure {
    enum class Step {
        Read,    // the photo could not be read
        Refused, // a HEIC/HEIF or WebP photo to change in place: imported first
        Decode,  // its picture could not be decoded, or the frame lies outside it
        Write,   // the new photo could not be encoded or written
    };
    Step step = Step::Read;
};

// The edit of the photo whose bytes are `bytes`, at `path`. In place (turn, cut), the new
// photo holds the upright picture edited and no metadata (so no orientation tag): a JPEG turned
// or cut without loss, or else PNG when the bytes are PNG (8-bit RGB, zlib level 7, Sub filter)
// and JPEG otherwise (quality 90, baseline), transparency blended onto white. An import copies
// an upright JPEG or a PNG as it is, turns a JPEG with an orientation tag without loss where it
// can, and else (and for HEIF and WebP) encodes the upright picture as JPEG quality 92; what it
// writes keeps the photo's EXIF block made upright and its colour profile (photoimport.h).
Result<EditMethod, EditFailure> editPhotoBytes(const QString& path, const QByteArray& bytes,
                                               const PhotoEdit& edit);

// The same, reading the photo at `path` first. An import that copies the photo as it is reads
// its first bytes only, and has the kernel copy the file.
Result<EditMethod, EditFailure> editPhotoFile(const QString& path, const PhotoEdit& edit);

// Writes `picture` (opaque) over the photo at `path` as an edit made in place does: PNG when
// `png`, else JPEG, with the edits' encoder settings, through replacePhoto.
Result<void> replaceWithPicture(const QString& path, const QImage& picture, bool png);

} // namespace vizaro
