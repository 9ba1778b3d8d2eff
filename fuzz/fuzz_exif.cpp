// An EXIF block's bytes through the orientation reader three ways: as the TIFF structure alone,
// inside a JPEG's APP1 segment and inside a PNG's eXIf chunk (which must agree), and the bytes
// taken as a whole photo file, with the small picture it may hold. The orientation is always 1 to
// 8, and turning a small picture by it keeps every pixel. The block made upright for a copy reads
// as upright and fits one APP1 segment.
#include "board/exiforientation.h"
#include "board/exifthumbnail.h"
#include "board/jpegmetadata.h"
#include "fuzzsupport.h"

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <zlib.h>

using namespace vizaro;
using fuzzsupport::check;

namespace {

// The most of a TIFF structure an APP1 segment can carry after its "Exif\0\0" header.
constexpr qsizetype kMaxTiff = 65533 - 6;

void putBigEndian(QByteArray& bytes, quint32 value, int size) {
    for (int i = size - 1; i >= 0; --i)
        bytes.append(char(value >> (8 * i)));
}

QByteArray asJpeg(const QByteArray& tiff) {
    QByteArray jpeg("\xFF\xD8\xFF\xE1", 4);
    putBigEndian(jpeg, quint32(tiff.size() + 8), 2);
    return jpeg + QByteArray("Exif\0\0", 6) + tiff + QByteArray("\xFF\xD9", 2);
}

QByteArray asPng(const QByteArray& tiff) {
    QByteArray chunk("eXIf", 4);
    chunk += tiff;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    putBigEndian(png, quint32(tiff.size()), 4);
    png += chunk;
    putBigEndian(
        png,
        quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()))),
        4);
    return png + QByteArray("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
}

bool valid(int orientation) {
    return orientation >= 1 && orientation <= 8;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const int fromTiff = exifOrientationOfTiff(bytes);
    check(valid(fromTiff), "orientation out of range (TIFF)");
    if (bytes.size() <= kMaxTiff) {
        check(exifOrientation(asJpeg(bytes)) == fromTiff, "the JPEG segment reads otherwise");
        check(exifOrientation(asPng(bytes)) == fromTiff, "the PNG chunk reads otherwise");
    }
    const int fromFile = exifOrientation(bytes);
    check(valid(fromFile), "orientation out of range (file)");

    // The small picture a camera stores in the block, found and decoded from the bytes as a
    // whole file: it stays small, and lies inside the block.
    const QImage small = embeddedThumbnail(bytes);
    check(small.isNull() || (small.width() <= kMaxEmbeddedThumbnailSide &&
                             small.height() <= kMaxEmbeddedThumbnailSide),
          "embedded thumbnail larger than a thumbnail");
    if (const std::optional<QByteArray> stored = exifThumbnailOfTiff(bytes))
        check(stored->size() <= bytes.size(), "embedded thumbnail longer than its block");

    if (const std::optional<QByteArray> upright = uprightExif(bytes, {3, 2})) {
        check(upright->size() <= bytes.size() && upright->size() <= kMaxJpegExif,
              "the upright block grew");
        check(exifOrientationOfTiff(*upright) == kOrientationUpright,
              "the upright block is turned");
    }

    QImage picture(3, 2, QImage::Format_RGB32);
    for (int i = 0; i < 6; ++i)
        picture.setPixel(i % 3, i / 3, qRgb(i, 0, 0));
    const QImage upright = applyOrientation(picture, fromTiff);
    check(upright.size() == orientedSize(picture.size(), fromTiff), "turned size");
    int sum = 0;
    for (int y = 0; y < upright.height(); ++y)
        for (int x = 0; x < upright.width(); ++x) {
            sum += qRed(upright.pixel(x, y));
            check(upright.pixel(x, y) ==
                      picture.pixel(storedPixelOf({x, y}, picture.size(), fromTiff)),
                  "turned pixel");
        }
    check(sum == 15, "a pixel lost or doubled by the turn");
    return 0;
}
