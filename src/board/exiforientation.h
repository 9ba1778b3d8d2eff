#pragma once
// The orientation a camera records beside a photo: many store a portrait photo as a landscape
// picture plus an EXIF tag that says how to turn it for display. Reading the tag (through
// libexif) and turning a picture upright. Reentrant: any thread, no shared state.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <optional>

namespace vizaro {

// EXIF orientation values: how the stored picture is turned to be seen upright.
//   1 as stored            2 mirrored left-right     3 turned 180°       4 mirrored top-bottom
//   5 transposed (mirrored along the main diagonal)  6 turned 90° clockwise
//   7 transversed (mirrored along the other diagonal) 8 turned 90° counter-clockwise
inline constexpr int kOrientationUpright = 1;

// The orientation recorded in a photo file's bytes: the Orientation entry of the first IFD of
// a JPEG's first "Exif" APP1 segment before its image data, or of a PNG's eXIf chunk before
// its first IDAT. 1 when there is none, or when the block is damaged, cut short or holds a
// value outside 1..8: a bad block never refuses a photo. Only the bytes of that block are
// handed to libexif, and only the first 64 kB of it. Any other content gives 1.
int exifOrientation(const QByteArray& bytes);

// The same from the bytes of a TIFF structure (byte order mark, IFD0...) as EXIF holds it,
// without the "Exif\0\0" header of a JPEG segment.
int exifOrientationOfTiff(QByteArrayView tiff);

// When the photo was taken, from the DateTimeOriginal entry of the EXIF sub-IFD of a TIFF
// structure ("YYYY:MM:DD HH:MM:SS", the camera's local time); nothing without a sound one.
std::optional<QDateTime> exifTakenAtOfTiff(QByteArrayView tiff);

// The small JPEG picture a camera stores beside the photo (IFD1's JPEGInterchangeFormat), as
// stored: in the photo's own orientation, to be turned as the photo is. Nothing when there is
// none, or when the TIFF structure is damaged.
std::optional<QByteArray> exifThumbnailOfTiff(QByteArrayView tiff);

// True for the orientations that swap width and height (5 to 8).
inline bool orientationSwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// The size of the upright picture for a stored picture of `stored` pixels.
inline QSize orientedSize(QSize stored, int orientation) {
    return orientationSwapsSides(orientation) ? stored.transposed() : stored;
}

// Where the upright picture's pixel (x, y) comes from in the stored picture of `stored`
// pixels.
QPoint storedPixelOf(QPoint upright, QSize stored, int orientation);

// `picture` (as stored) turned upright for `orientation`: pixel for pixel, no resampling, the
// same format for 32-bit pictures (others are converted to Format_ARGB32 or Format_RGB32
// first). An orientation outside 2..8 gives the picture unchanged. A null picture comes back
// when memory runs out.
QImage applyOrientation(const QImage& picture, int orientation);

} // namespace vizaro
