#pragma once
// Framing a portrait on its face, the work behind the image manager's "Cadrer", its crop
// viewer's first frame and `vizaro frame`: the face found (facefinder.h), the frame placed
// (portraitframe.h), the photo cut and written back. Plain functions: no thread, no widget; a
// failure comes back as a message and leaves the photo exactly as it was.
#include "photoedit/facefinder.h"
#include "roster/result.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

namespace vizaro {

struct PhotoFraming {
    enum class Kind {
        NoFace,       // no face found: the photo is left as it was
        SeveralFaces, // faces of several people, none surer than the others: left as it was
        LeftAsIs,     // framed already, or the frame would cover practically all of it
        Framed,       // cut to `frame`
    };
    Kind kind = Kind::NoFace;
    QRect frame;           // in the photo's upright pixels; the whole photo unless Framed
    bool tight = false;    // a close-up: the largest frame the photo allows
    bool lossless = false; // a JPEG whose frame sits on its block grid: cut without decoding
};

// Where the photo held in `bytes` is to be framed for crop ratio `cropRatio` (width ÷ height):
// on the face the finder is surest of; not at all when another face competes with it (the
// finder's rivals), for a frame on the wrong person would cut the right one away.
// A JPEG that can be cut without loss has its frame moved by less than one block onto its block
// grid, keeping its size. A failure when the photo cannot be read; `path` only names it.
Result<PhotoFraming> planFraming(FaceFinder& finder, const QByteArray& bytes, const QString& path,
                                 double cropRatio);

// Why framing a photo file failed.
struct FramingFailure : Failure {
    bool written = false; // false: the photo could not be read; true: nor written back
};

// Frames the photo at `path` in place: the plan above, then the frame cut from the photo and
// written over it through replacePhoto, upright and without its metadata (losslessly where
// the plan says so, else decoded and encoded again as the crop viewer does). A photo with no
// face or several, or left as it is, is not written.
Result<PhotoFraming, FramingFailure> framePhotoFile(FaceFinder& finder, const QString& path,
                                                    double cropRatio);

// Cuts `frame` (upright pixels) out of the photo at `path`, whose bytes are `bytes`, and writes it
// over the photo: without loss when the photo is a JPEG on whose block grid the frame's corner
// sits (losslessCropFrame gives it back unchanged), else decoded and encoded again as the crop
// viewer's double-click does. True when cut without loss.
Result<bool> cutPhotoToFrame(const QString& path, const QByteArray& bytes, QRect frame);
// The same, reading the photo first: the crop viewer's proposal accepted as it was shown.
Result<bool> cutPhotoFileToFrame(const QString& path, QRect frame);

// What framing a set of photos did, told at the end of the work.
struct FramingReport {
    int framed = 0;
    int leftAsIs = 0;
    QStringList tight;        // file names of the photos framed tight
    QStringList withoutFace;  // of those with no face found
    QStringList severalFaces; // of those where several faces compete
    QStringList failed;       // the messages of the photos that could not be framed
    int notReached = 0;       // photos not looked at: the work was stopped before them
    void add(const QString& path, const Result<PhotoFraming, FramingFailure>& outcome);
    // How many photos were looked at.
    int seen() const {
        return framed + leftAsIs + int(withoutFace.size() + severalFaces.size() + failed.size());
    }
    QString summary() const;
};

} // namespace vizaro
