#pragma once
// Turning a photo file a quarter turn in place, the work behind the two rotate buttons of the
// image manager and `vizaro rotate`. Plain functions: no thread, no widget, no message box; a
// failure comes back as a message and leaves the photo exactly as it was.
#include "photoedit/jpegturn.h"
#include "roster/result.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace vizaro {

// How a photo was turned.
enum class TurnMethod {
    Lossless,  // a JPEG made of whole MCUs, turned in the DCT domain: no loss at all
    Reencoded, // decoded, turned and encoded again (PNG, or JPEG at quality 90)
};

// The first free name in `folder` for base + extension ("Vizaro.jpg"), then base + " (2)" +
// extension, " (3)"... With `deleteFirst`, each candidate is deleted before it is looked at (a
// failure to delete is ignored), so a numbered name is used only when a leftover of that name
// cannot be removed. `extension` keeps its dot and its case; it may be empty.
QString UniqueTempName(const QString& folder, const QString& base, const QString& extension,
                       bool deleteFirst);

// The extension of a photo's file name: from the name's last dot, dot
// included; empty when the name has no dot. Dots in the folder names do not count.
QString workingExtension(const QString& path);

// `picture` turned a quarter, its transparency blended onto white, as Format_RGB32. The source
// pixel (x, y) of a W x H picture goes to (H - 1 - y, x) clockwise, to (y, W - 1 - x)
// counter-clockwise; the result is H x W.
QImage turnedPicture(const QImage& picture, TurnDirection direction);

// Turns the photo at `path` a quarter in `direction`, in the format its content says (PNG by its
// signature, JPEG otherwise, whatever its extension):
//   - a JPEG made of whole MCUs is turned without loss and without its markers; the turn of
//     its EXIF orientation tag and the quarter turn are done as one transform;
//   - any other photo is decoded at full size from the bytes read once, turned upright by its
//     EXIF orientation, flattened onto white, turned, and encoded again: PNG as 8-bit RGB (zlib
//     level 7, Sub filter), JPEG at quality 90, baseline, colour. Metadata is not carried over.
// Either way the new photo holds the picture as it was seen, turned, and no orientation tag. It
// replaces the old one through replacePhoto (replacephoto.h): the file is at every instant
// either the old photo or the new one, complete, and nothing is written anywhere else.
// On failure the photo is byte for byte what it was, and the message names it.
Result<TurnMethod> rotatePhotoFile(const QString& path, TurnDirection direction);

// What turning a set of photos did, told at the end of the work: nothing when every photo
// was turned; otherwise how many were, of how many, and why the others were not.
struct RotationReport {
    int total = 0;      // photos given
    int turned = 0;     // photos turned
    QStringList failed; // the messages of the photos that could not be turned
    void add(const Result<TurnMethod>& outcome);
    bool stopped() const { return turned + int(failed.size()) < total; }
    QString summary() const;
};

} // namespace vizaro
