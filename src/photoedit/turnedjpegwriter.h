#pragma once
// Encoding a picture as a JPEG turned a quarter, without ever holding the turned picture: the
// program's JPEG encoder (encodeJpegRows) is fed strips of turned rows gathered from the
// picture's columns. The bytes are those encodeJpeg writes for the turned picture (baseline,
// 8 bits, YCbCr, libjpeg's defaults at the given quality). Reentrant: any thread, no shared state.
#include "photoedit/jpegturn.h"
#include "roster/result.h"

#include <QIODevice>
#include <QImage>

namespace vizaro {

// `picture` must be Format_RGB32 (opaque). Writes to `out` once compressed; a failure carries a
// message (a write error, a picture of the wrong format).
Result<void> encodeTurnedJpeg(const QImage& picture, TurnDirection direction, QIODevice& out,
                              int quality);

} // namespace vizaro
