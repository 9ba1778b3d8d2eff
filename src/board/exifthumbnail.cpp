#include "board/exifthumbnail.h"

#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/photoheader.h"

#include <cmath>

namespace vizaro {
namespace {

// True when `thumbnail` has the proportions of `photo` within a pixel of the thumbnail.
bool sameProportions(QSize thumbnail, QSize photo) {
    if (thumbnail.isEmpty() || photo.isEmpty())
        return false;
    const double width = double(thumbnail.height()) * photo.width() / photo.height();
    const double height = double(thumbnail.width()) * photo.height() / photo.width();
    return std::abs(width - thumbnail.width()) <= 1.0 ||
           std::abs(height - thumbnail.height()) <= 1.0;
}

} // namespace

QImage embeddedThumbnail(QByteArrayView head) {
    const PhotoHeader header = readPhotoHeader(head);
    if (header.format != PhotoFormat::Jpeg || !header.size || !header.exif)
        return {};
    const std::optional<QByteArray> stored = exifThumbnailOfTiff(*header.exif);
    if (!stored || !stored->startsWith("\xFF\xD8"))
        return {};
    // A thumbnail is small: one that says otherwise is not decoded (a few kB could otherwise
    // declare millions of pixels).
    const std::optional<QSize> declared = readPhotoHeader(*stored).size;
    if (!declared || declared->isEmpty() || declared->width() > kMaxEmbeddedThumbnailSide ||
        declared->height() > kMaxEmbeddedThumbnailSide)
        return {};
    const Result<QImage> decoded = decodeJpegData(*stored, QString());
    if (!decoded || !sameProportions(decoded->size(), *header.size))
        return {};
    return applyOrientation(*decoded, exifOrientationOfTiff(*header.exif));
}

} // namespace vizaro
