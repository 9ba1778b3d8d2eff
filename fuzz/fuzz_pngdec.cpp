// A PNG's bytes through the decoder with its limits, whole and sampled into a cell as the board
// does it. A decoded picture has its header's size, and the board's pixels are those of the
// whole picture stretched and flattened, pixel for pixel.
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/photoheader.h"
#include "board/photosampling.h"
#include "fuzzsupport.h"
#include "sampledcheck.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace vizaro;
using fuzzsupport::check;

namespace {

// Width and height from the IHDR chunk that must follow the signature.
QSize headerSize(const QByteArray& png) {
    return readPhotoHeader(png).size.value_or(QSize());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ensureApplication();
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.png");
    const QColor background(data[0], data[size / 3], data[size / 2]);

    const Result<QImage> whole = decodePngData(bytes, name);
    if (whole) {
        check(whole->size() == headerSize(bytes), "decoded size differs from the header");
        check(whole->format() == QImage::Format_RGB32 || whole->format() == QImage::Format_ARGB32,
              "decoded format");
    } else {
        check(!whole.error().message.isEmpty(), "a refusal without a message");
    }

    const QSize area(1 + (data[size - 1] & 0x7F) * 2, 1 + (data[size * 2 / 3] & 0x7F) * 2);
    // The board's decoding: a photo that shows nothing in the cell is not decoded at all;
    // otherwise it is accepted and refused as the whole decoding is, and shows the same pixels.
    const Result<FittedPhoto> fitted = codec::fitPngData(bytes, name, area, background);
    const QSize header = headerSize(bytes);
    if (header.width() <= 0 || header.height() <= 0 ||
        qint64(header.width()) * header.height() > kMaxPixels) {
        check(!whole.ok() && (!fitted.ok() || header.isEmpty()),
              "a picture above the limit decoded");
        return 0;
    }
    // The board places the photo upright, by its EXIF orientation: its samples are those of
    // the upright picture.
    const int orientation = exifOrientation(bytes);
    const PhotoSampling sampling = photoSampling(orientedSize(header, orientation), area);
    if (fitted && sampling.isEmpty())
        check(fitted->pixels.isNull(), "fitted pixels for nothing shown");
    if (sampling.isEmpty())
        return 0;
    check(fitted.ok() == whole.ok(), "the board's decoding and the whole one disagree",
          fitted.ok() ? whole.error().message : fitted.error().message);
    if (!fitted || !whole)
        return 0;
    const QImage upright = applyOrientation(*whole, orientation);
    // Transparency is blended over the background; an opaque picture's pixels are taken as
    // they are.
    fuzzsupport::checkSampledPixels(fitted->pixels, upright, sampling, [&](QRgb pixel) {
        return upright.hasAlphaChannel() ? flattenPixel(pixel, background) : pixel;
    });

    // Flattening in the decoded pixels gives what flattening a copy gives.
    const QImage copied = flattenOnto(*whole, background);
    QImage own = whole->copy();
    check(flattenOnto(std::move(own), background) == copied, "flattening in place differs");
    return 0;
}
