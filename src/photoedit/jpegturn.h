#pragma once
// Quarter turns of a JPEG in the DCT domain (libjpeg-turbo's transformer): no decoding, no
// re-encoding, so no generation loss. Possible only when the picture is made of whole MCUs
// (blocks of 8 or 16 pixels each way, by its chroma subsampling); any other JPEG is turned by
// decoding and re-encoding it. Reentrant: any thread, no shared state.
#include "roster/result.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace vizaro {

enum class TurnDirection {
    Clockwise,        // "Pivoter de 90° sur la droite"
    CounterClockwise, // "Pivoter de 90° sur la gauche"
};

// What the JPEG header in `bytes` says about a lossless turn.
struct JpegTurnCheck {
    bool readable = false; // the header was read
    bool lossless = false; // a whole number of MCUs each way, YCbCr or grey, 8 bits
    QSize size;            // the picture's size when readable
    QSize mcu;             // its MCU size in pixels when known
};
JpegTurnCheck checkLosslessTurn(const QByteArray& bytes);

// The JPEG `bytes` turned a quarter in `direction`, copying no marker (no EXIF, no comment, no
// colour profile). `orientation` is the EXIF orientation of the photo (1 to 8): its picture is
// first turned upright by it, in the same one transform, since the tag is not copied. Refuses a
// picture that is not made of whole MCUs, and any damaged data (libjpeg's first warning stops
// the transform): the caller turns such a file the long way.
Result<QByteArray> turnJpegLosslessly(const QByteArray& bytes, TurnDirection direction,
                                      int orientation = 1);

// The one lossless transform (TJXOP_*) that turns a picture stored with EXIF orientation
// `orientation` upright and then a quarter in `direction`.
int losslessTransformFor(int orientation, TurnDirection direction);

// Cropping a JPEG without loss: the blocks inside the frame are copied, the picture turned upright
// by its EXIF orientation in the same transform. The frame's top-left corner must sit on the
// block grid of the upright picture. That grid starts at the picture's corner, except where the
// orientation brings the stored picture's last, partial row or column of blocks to the upright
// picture's left or top edge: those blocks cannot be turned and are left out, so the grid starts
// after them and a frame must not reach into them.
struct LosslessCropGrid {
    QPoint origin; // the grid's first corner, in the upright picture's pixels
    QSize block;   // its step (the MCU size, turned with the picture)
};

// The grid for a picture stored `stored` pixels wide and high with MCUs of `mcu` pixels, seen
// through EXIF orientation `orientation` (1 to 8; any other value counts as 1).
LosslessCropGrid losslessCropGrid(QSize stored, QSize mcu, int orientation);

// The frame moved by less than one block each way so that its corner sits on `grid`, keeping its
// size and staying inside the upright picture of size `upright` and past the grid's origin:
// the nearest such position. Nothing when there is none.
std::optional<QRect> frameOnGrid(QRect frame, const LosslessCropGrid& grid, QSize upright);

// The frame a lossless crop of the JPEG `bytes` with EXIF orientation `orientation` would cut for
// `frame` (upright pixels): `frame` moved onto the block grid. Nothing when the photo cannot be
// cropped without loss (not a plain YCbCr or grey JPEG, damaged header, too large) or no such
// position exists.
std::optional<QRect> losslessCropFrame(const QByteArray& bytes, QRect frame, int orientation);

// The part `frame` of the upright picture, cut from the JPEG `bytes` without decoding, turned
// upright in the same transform, with no marker copied (no EXIF, so no orientation tag). `frame`
// must be one losslessCropFrame gave; any other is refused, as damaged data is (libjpeg's
// first warning stops the transform).
Result<QByteArray> cropJpegLosslessly(const QByteArray& bytes, QRect frame, int orientation);

// A clean JPEG (YCbCr or grey, not damaged, within the decoders' limit) decoded at full size
// into Format_RGB32, the pixels decodeJpegFile gives, in memory the kernel may back with huge
// pages (a 12-megapixel photo then costs a few dozen page faults instead of twelve thousand).
// Refuses anything else: the caller decodes such a file with decodeJpegFile.
Result<QImage> decodeCleanJpeg(const QByteArray& bytes);

} // namespace vizaro
