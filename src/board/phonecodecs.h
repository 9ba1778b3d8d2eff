#pragma once
// The photos phones store besides JPEG: HEIC/HEIF (libheif, HEVC through libde265) and WebP
// (libwebp). Decoded upright (HEIF carries its turns in the container, WebP an EXIF chunk), with
// the limit every decoder keeps (kMaxPixels, checked before any pixel is allocated). Reached
// through decodePhotoData and photoDataSize; the board itself lists JPEG and PNG files only.
// Any thread.
#include "board/photoheader.h"
#include "roster/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace vizaro {

// The photo's upright size, from its headers.
Result<QSize> phonePhotoSize(const QByteArray& bytes, const QString& path);

// The photo upright, as Format_ARGB32 (with transparency) or Format_RGB32. With a `target`
// size, a WebP is decoded straight at the largest size within the photo that covers it in both
// directions; a HEIF is decoded whole (the codec has no reduced decoding) and then reduced.
Result<QImage> decodePhonePhoto(const QByteArray& bytes, const QString& path, QSize target = {});

// When a photo of any format the program reads was taken, from its EXIF block (a JPEG's APP1, a
// PNG's eXIf, a HEIF's Exif item, a WebP's EXIF chunk); nothing without one.
std::optional<QDateTime> photoTakenAt(const QByteArray& bytes);

// What a photo carries besides its pixels, as found in its file.
struct PhotoMetadata {
    // The TIFF structure of its EXIF block (a JPEG's APP1 or a PNG's eXIf without the "Exif"
    // header, a HEIF's Exif item without its offset, a WebP's EXIF chunk); empty without one.
    QByteArray exif;
    // Its ICC colour profile: a JPEG's APP2 chunks joined, a HEIF's "prof" or "rICC" colour box,
    // a WebP's ICCP chunk; empty without one. A PNG's is not read. A HEIF that gives its colours
    // as nclx only (coding points, no profile) is given the profile Qt makes for Display P3 when
    // those say Display P3 (P3 primaries, white point D65, the sRGB curve), and none otherwise.
    QByteArray iccProfile;
};
PhotoMetadata photoMetadataOf(const QByteArray& bytes);

} // namespace vizaro
