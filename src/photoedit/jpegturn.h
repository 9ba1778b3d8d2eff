#pragma once
// Quarter turns of a JPEG in the DCT domain (libjpeg-turbo's transformer): no decoding, no
// re-encoding, so no generation loss. Possible only when the picture is made of whole MCUs
// (blocks of 8 or 16 pixels each way, by its chroma subsampling); any other JPEG is turned by
// decoding and re-encoding it. Reentrant: any thread, no shared state.
#include "roster/result.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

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

// A clean JPEG (YCbCr or grey, not damaged, within the decoders' limit) decoded at full size
// into Format_RGB32, the pixels decodeJpegFile gives, in memory the kernel may back with huge
// pages (a 12-megapixel photo then costs a few dozen page faults instead of twelve thousand).
// Refuses anything else: the caller decodes such a file with decodeJpegFile.
Result<QImage> decodeCleanJpeg(const QByteArray& bytes);

} // namespace vizaro
