// HEIC/HEIF and WebP bytes through the decoding entry point with its limits: a decoded picture
// has the size its headers give (whole) or covers the size asked for (reduced), in one of the two
// formats every decoder gives; anything else is a failure, never a crash.
#include "board/imagecodecs.h"
#include "board/phonecodecs.h"
#include "fuzzsupport.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace vizaro;
using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!isPhoneFormat(photoFormatOf(bytes)))
        return 0;
    const QString name = QStringLiteral("fuzz.heic");
    const Result<QSize> header = photoDataSize(bytes, name);
    const Result<QImage> whole = decodePhotoData(bytes, name);
    if (whole) {
        check(header.ok() && whole->size() == *header, "decoded size differs from the header");
        check(whole->format() == QImage::Format_RGB32 || whole->format() == QImage::Format_ARGB32,
              "decoded format");
    }
    const Result<QImage> reduced = decodePhotoData(bytes, name, QSize(32, 32));
    if (reduced && header)
        check(reduced->width() <= header->width() && reduced->height() <= header->height(),
              "reduced picture larger than the photo");
    return 0;
}
