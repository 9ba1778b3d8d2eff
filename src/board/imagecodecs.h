#pragma once
// Photo and page codecs: JPEG through libjpeg-turbo, PNG through libpng, BMP through Qt.
// Decoders never end the process and refuse images above kMaxPixels before allocating them.
// Every function is reentrant: any thread, no shared state.
#include "roster/result.h"

#include <QByteArrayView>
#include <QColor>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

namespace vizaro {

// Largest photo the decoders accept, in pixels (width x height). Takes a 100-megapixel photo.
inline constexpr qint64 kMaxPixels = 150'000'000;

// True when the file exists, holds at least 8 bytes and starts with the PNG signature.
bool IsPngFile(const QString& path);
// True when a file's bytes start with the PNG signature.
bool hasPngSignature(QByteArrayView bytes);

// Full-resolution decoding, pixels AS STORED (no orientation metadata applied): for the callers
// that work on the stored picture itself. Pictures that are shown go through decodePhotoFile.
// JPEG: greyscale, RGB, CMYK/YCCK (Adobe-inverted), baseline and progressive -> Format_RGB32.
// A JPEG whose data is damaged or cut short still decodes (libjpeg fills the gaps in grey)
// unless not one row of blocks survives; 12-bit, lossless and hierarchical JPEG are refused.
// PNG: every colour type and bit depth, palette with tRNS, interlaced -> Format_RGB32 when the
// image is opaque, Format_ARGB32 (not premultiplied) when it has transparency.
//
// `target`, for a picture that is only shown or printed (never for the board's page image, whose
// pixels are exact samples of the full picture): a JPEG is decoded at the
// smallest of libjpeg's DCT scalings (1/8, 1/4, 1/2) whose picture is at least `target` each way,
// at full size when none is; an empty target decodes at full size. PNGs always decode whole.
// A failure carries the French description of what is wrong with the file.
Result<QImage> decodeJpegFile(const QString& path, QSize target = {});
Result<QImage> decodePngFile(const QString& path);
// The same for a file's bytes already in memory; `path` only names the picture in a failure.
Result<QImage> decodeJpegData(const QByteArray& bytes, const QString& path, QSize target = {});
Result<QImage> decodePngData(const QByteArray& bytes, const QString& path);
// The stored size its header gives, checked against the decoders' limit, without decoding pixels.
Result<QSize> jpegDataSize(const QByteArray& bytes, const QString& path);
Result<QSize> pngDataSize(const QByteArray& bytes, const QString& path);
// The size of the photo in `bytes` as it is meant to be seen (upright, as decodePhotoData gives
// it at full size), from its header.
Result<QSize> photoDataSize(const QByteArray& bytes, const QString& path);
// A photo as it is meant to be seen: the one entry point for every picture the program shows
// or draws from a photo file. Picks the decoder by the file's signature (PNG signature, JPEG
// otherwise), never by its extension, then turns the picture UPRIGHT by the EXIF orientation
// the file records (exiforientation.h; a damaged or missing tag leaves it as stored). `target`
// is in upright terms (its sides are swapped for the stored picture of a photo turned a
// quarter). Anything but a regular file (folder, FIFO, device) is refused without blocking.
Result<QImage> decodePhotoFile(const QString& path, QSize target = {});
// The same for a file's bytes already in memory; `path` only names the picture in a failure.
Result<QImage> decodePhotoData(const QByteArray& bytes, const QString& path, QSize target = {});

// The image with its transparency blended over `background`, as Format_RGB32.
QImage flattenOnto(const QImage& image, QColor background);
// The same, blended in the image's own pixels when it is the only holder of them (a picture
// just decoded, handed over with std::move): a picture with transparency then costs no more
// memory than one without.
QImage flattenOnto(QImage&& image, QColor background);

// Encoders: a failure carries the French description of what went wrong (a write error, an
// empty image...).

// Baseline JPEG, 8 bits, three components (YCbCr), the given quality.
Result<void> encodeJpeg(const QImage& image, QIODevice& out, int quality);
Result<void> encodeJpegFile(const QImage& image, const QString& path, int quality);
// The same encoder for a picture given row by row: `rowAt(y)` returns row y (width × 4 bytes in
// Format_RGB32's layout), asked for once each, top to bottom; the pointer need only stay valid
// until the next call. For pictures that are never held whole (a photo written turned).
using JpegRowSupplier = std::function<const uchar*(int y)>;
Result<void> encodeJpegRows(QSize size, const JpegRowSupplier& rowAt, QIODevice& out, int quality);

struct PngEncodeOptions {
    int zlibLevel = 6;          // -1 leaves libpng's default
    bool subFilterOnly = false; // every row filtered with Sub (the photo write-back uses it)
};
// 8-bit RGB truecolour, no alpha (transparency blended over white), not interlaced.
Result<void> encodePng(const QImage& image, QIODevice& out, const PngEncodeOptions& options = {});
Result<void> encodePngFile(const QImage& image, const QString& path,
                           const PngEncodeOptions& options = {});

// Uncompressed Windows BMP, 24 bits per pixel.
Result<void> encodeBmpFile(const QImage& image, const QString& path);

} // namespace vizaro
