#pragma once
// The small picture a camera or a phone stores in a JPEG's EXIF block (about 160 x 120), shown
// in place of the photo where a thumbnail that small is enough: reading it costs a few kB of
// the file instead of decoding millions of pixels. Any thread, no shared state.
#include <QByteArrayView>
#include <QImage>

namespace vizaro {

// The bytes read from the start of a photo file for its embedded thumbnail: the EXIF segment
// (at most 64 kB) and what usually comes before the frame header (colour profiles).
inline constexpr qsizetype kEmbeddedThumbnailHead = 192 * 1024;

// The largest side of an embedded thumbnail decoded (they are 160 x 120 or so; some cameras
// store 640 x 480).
inline constexpr int kMaxEmbeddedThumbnailSide = 1024;

// The embedded thumbnail of the JPEG whose first bytes are `head`, upright as the photo is
// shown. Null when there is none, when it cannot be decoded, or when its proportions are not
// the photo's within a pixel (an editor that cut or turned the photo may have left the old one;
// a letterboxed one would show black bars).
QImage embeddedThumbnail(QByteArrayView head);

} // namespace vizaro
