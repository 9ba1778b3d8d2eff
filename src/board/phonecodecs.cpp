#include "board/phonecodecs.h"

#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/photoheader.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <libheif/heif.h>
#include <memory>
#include <webp/decode.h>
#include <webp/demux.h>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PhoneCodecs)
};

// The size `stored` fits into for `target`, keeping its proportions: the smallest size that
// covers the target both ways, never above the stored size.
QSize coveringSize(QSize stored, QSize target) {
    if (target.isEmpty() ||
        (stored.width() <= target.width() && stored.height() <= target.height()))
        return stored;
    const double scale = std::max(double(target.width()) / stored.width(),
                                  double(target.height()) / stored.height());
    if (scale >= 1)
        return stored;
    return {std::max(1, int(std::ceil(stored.width() * scale))),
            std::max(1, int(std::ceil(stored.height() * scale)))};
}

// An Exif item larger than this is not read (a photo's is a few dozen kilobytes).
constexpr qsizetype kMaxExifItem = 1 << 20;

// `detail`: the library's own text, or a reason of ours, translated.
Failure unreadable(const QString& format, const QString& path, const char* detail) {
    return codec::codecFailure(codec::undecodableMessage(format, path, detail));
}
Failure unreadable(const QString& format, const QString& path, const QString& detail) {
    return codec::codecFailure(codec::undecodableMessage(format, path, detail));
}

// ---- HEIF

struct HeifContext {
    heif_context* context = heif_context_alloc();
    heif_image_handle* primary = nullptr;
    ~HeifContext() {
        if (primary)
            heif_image_handle_release(primary);
        heif_context_free(context);
    }
};

struct HeifImage {
    heif_image* image = nullptr;
    ~HeifImage() {
        if (image)
            heif_image_release(image);
    }
};

// The primary image's handle; its size is the upright one (libheif applies the turns).
Result<QSize> openHeif(HeifContext& heif, const QByteArray& bytes, const QString& path) {
    if (!heif.context)
        return codec::codecFailure(codec::outOfMemoryMessage(path));
    heif_error error = heif_context_read_from_memory_without_copy(heif.context, bytes.constData(),
                                                                  size_t(bytes.size()), nullptr);
    if (error.code == heif_error_Ok)
        error = heif_context_get_primary_image_handle(heif.context, &heif.primary);
    if (error.code != heif_error_Ok)
        return unreadable(QStringLiteral("HEIF"), path, error.message);
    return codec::checkedSize(QStringLiteral("HEIF"), path,
                              heif_image_handle_get_width(heif.primary),
                              heif_image_handle_get_height(heif.primary));
}

Result<QImage> decodeHeif(const QByteArray& bytes, const QString& path, QSize target) {
    HeifContext heif;
    const Result<QSize> size = openHeif(heif, bytes, path);
    if (!size)
        return size.error();
    const bool alpha = heif_image_handle_has_alpha_channel(heif.primary);
    HeifImage decoded;
    const heif_error error = heif_decode_image(
        heif.primary, &decoded.image, heif_colorspace_RGB,
        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
    if (error.code != heif_error_Ok)
        return unreadable(QStringLiteral("HEIF"), path, error.message);
    int stride = 0;
    const uint8_t* pixels =
        heif_image_get_plane_readonly(decoded.image, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded.image, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded.image, heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0 || qint64(width) * height > kMaxPixels)
        return unreadable(QStringLiteral("HEIF"), path, Text::tr("image vide"));
    // A picture of another size than its container says is damaged: everything else (the
    // thumbnails' boxes, the crop viewer's frame) goes by the size the container gives.
    if (QSize(width, height) != *size)
        return unreadable(QStringLiteral("HEIF"), path,
                          Text::tr("taille différente de celle annoncée"));
    // Copied out of libheif's buffer (freed with the image) in Qt's byte order.
    const QImage view(pixels, width, height, stride,
                      alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QImage picture = view.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (picture.isNull())
        return codec::codecFailure(codec::outOfMemoryMessage(path));
    const QSize wanted = coveringSize(picture.size(), target);
    if (wanted != picture.size())
        picture = picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

// ---- WebP

// The data of a WebP's first chunk of `type` ("EXIF", "ICCP"); empty without one.
QByteArray webpChunk(const QByteArray& bytes, const char* type) {
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
    const std::unique_ptr<WebPDemuxer, void (*)(WebPDemuxer*)> demux(WebPDemux(&data),
                                                                     WebPDemuxDelete);
    if (!demux)
        return {};
    WebPChunkIterator chunk;
    if (!WebPDemuxGetChunk(demux.get(), type, 1, &chunk))
        return {};
    QByteArray found(reinterpret_cast<const char*>(chunk.chunk.bytes), qsizetype(chunk.chunk.size));
    WebPDemuxReleaseChunkIterator(&chunk);
    return found;
}

// The TIFF structure of a WebP's EXIF chunk (without the "Exif\0\0" some writers put first);
// empty without one.
QByteArray webpExif(const QByteArray& bytes) {
    QByteArray exif = webpChunk(bytes, "EXIF");
    if (exif.startsWith(QByteArrayView("Exif\0\0", 6)))
        exif.remove(0, 6);
    return exif;
}

// The HEIF's primary image opened, without decoding it; false when it cannot be.
bool openHeifPrimary(HeifContext& heif, const QByteArray& bytes) {
    return heif.context &&
           heif_context_read_from_memory_without_copy(heif.context, bytes.constData(),
                                                      size_t(bytes.size()), nullptr)
                   .code == heif_error_Ok &&
           heif_context_get_primary_image_handle(heif.context, &heif.primary).code == heif_error_Ok;
}

// The TIFF structure of a HEIF's primary image's Exif item; empty without one.
QByteArray heifExif(const HeifContext& heif) {
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(heif.primary, "Exif", &id, 1) != 1)
        return {};
    const size_t size = heif_image_handle_get_metadata_size(heif.primary, id);
    if (size < 4 || size > size_t(kMaxExifItem))
        return {};
    QByteArray item(qsizetype(size), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(heif.primary, id, item.data()).code != heif_error_Ok)
        return {};
    // The item starts with the offset of the TIFF header after these four bytes.
    const quint32 offset = (quint32(uchar(item[0])) << 24) | (quint32(uchar(item[1])) << 16) |
                           (quint32(uchar(item[2])) << 8) | quint32(uchar(item[3]));
    if (qsizetype(offset) > item.size() - 4)
        return {};
    return item.mid(4 + offset);
}

QByteArray heifExif(const QByteArray& bytes) {
    HeifContext heif;
    return openHeifPrimary(heif, bytes) ? heifExif(heif) : QByteArray();
}

// An ICC profile larger than this is not read (a photo's is a few kilobytes).
constexpr size_t kMaxIccProfile = 4 << 20;

// The colour profile of a HEIF's primary image: its ICC profile, else the one Qt makes for the
// nclx coding points of Display P3; empty otherwise.
QByteArray heifIccProfile(const HeifContext& heif) {
    const size_t size = heif_image_handle_get_raw_color_profile_size(heif.primary);
    if (size > 0 && size <= kMaxIccProfile) {
        QByteArray profile(qsizetype(size), Qt::Uninitialized);
        if (heif_image_handle_get_raw_color_profile(heif.primary, profile.data()).code ==
            heif_error_Ok)
            return profile;
        return {};
    }
    heif_color_profile_nclx* nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(heif.primary, &nclx).code != heif_error_Ok ||
        !nclx)
        return {};
    const bool displayP3 =
        nclx->color_primaries == heif_color_primaries_SMPTE_EG_432_1 &&
        nclx->transfer_characteristics == heif_transfer_characteristic_IEC_61966_2_1;
    heif_nclx_color_profile_free(nclx);
    return displayP3 ? QColorSpace(QColorSpace::DisplayP3).iccProfile() : QByteArray();
}

// The orientation in a WebP's EXIF chunk, 1 without one.
int webpOrientation(const QByteArray& bytes) {
    const QByteArray exif = webpExif(bytes);
    return exif.isEmpty() ? kOrientationUpright : exifOrientationOfTiff(exif);
}

Result<QSize> webpStoredSize(const QByteArray& bytes, const QString& path,
                             WebPBitstreamFeatures& features) {
    if (WebPGetFeatures(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
                        &features) != VP8_STATUS_OK)
        return unreadable(QStringLiteral("WebP"), path, Text::tr("en-tête illisible"));
    return codec::checkedSize(QStringLiteral("WebP"), path, features.width, features.height);
}

Result<QImage> decodeWebp(const QByteArray& bytes, const QString& path, QSize target) {
    WebPBitstreamFeatures features;
    const Result<QSize> stored = webpStoredSize(bytes, path, features);
    if (!stored)
        return stored.error();
    const int orientation = webpOrientation(bytes);
    const QSize size = coveringSize(*stored, orientedSize(target, orientation));
    QImage picture(size, features.has_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (picture.isNull())
        return codec::codecFailure(codec::outOfMemoryMessage(path));
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return codec::codecFailure(codec::outOfMemoryMessage(path));
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    config.output.colorspace = MODE_BGRA; // QImage's 32-bit pixels, byte by byte
#else
    config.output.colorspace = MODE_ARGB;
#endif
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = picture.bits();
    config.output.u.RGBA.stride = int(picture.bytesPerLine());
    config.output.u.RGBA.size = size_t(picture.sizeInBytes());
    if (size != *stored) {
        config.options.use_scaling = 1;
        config.options.scaled_width = size.width();
        config.options.scaled_height = size.height();
    }
    const VP8StatusCode status = WebPDecode(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                            size_t(bytes.size()), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        return unreadable(QStringLiteral("WebP"), path, Text::tr("données endommagées"));
    if (orientation == kOrientationUpright)
        return picture;
    QImage upright = applyOrientation(picture, orientation);
    if (upright.isNull())
        return codec::codecFailure(codec::outOfMemoryMessage(path));
    return upright;
}

} // namespace

Result<QSize> phonePhotoSize(const QByteArray& bytes, const QString& path) {
    switch (photoFormatOf(bytes)) {
    case PhotoFormat::Heif: {
        HeifContext heif;
        return openHeif(heif, bytes, path);
    }
    case PhotoFormat::Webp: {
        WebPBitstreamFeatures features;
        const Result<QSize> stored = webpStoredSize(bytes, path, features);
        if (!stored)
            return stored;
        return orientedSize(*stored, webpOrientation(bytes));
    }
    default:
        break;
    }
    return unreadable(QStringLiteral("HEIF/WebP"), path, Text::tr("format inconnu"));
}

Result<QImage> decodePhonePhoto(const QByteArray& bytes, const QString& path, QSize target) {
    switch (photoFormatOf(bytes)) {
    case PhotoFormat::Heif:
        return decodeHeif(bytes, path, target);
    case PhotoFormat::Webp:
        return decodeWebp(bytes, path, target);
    default:
        break;
    }
    return unreadable(QStringLiteral("HEIF/WebP"), path, Text::tr("format inconnu"));
}

std::optional<QDateTime> photoTakenAt(const QByteArray& bytes) {
    switch (photoFormatOf(bytes)) {
    case PhotoFormat::Heif:
        return exifTakenAtOfTiff(heifExif(bytes));
    case PhotoFormat::Webp:
        return exifTakenAtOfTiff(webpExif(bytes));
    default:
        break;
    }
    const std::optional<QByteArrayView> tiff = readPhotoHeader(bytes).exif;
    return tiff ? exifTakenAtOfTiff(*tiff) : std::nullopt;
}

PhotoMetadata photoMetadataOf(const QByteArray& bytes) {
    switch (photoFormatOf(bytes)) {
    case PhotoFormat::Heif: {
        HeifContext heif;
        if (!openHeifPrimary(heif, bytes))
            return {};
        return {heifExif(heif), heifIccProfile(heif)};
    }
    case PhotoFormat::Webp:
        return {webpExif(bytes), webpChunk(bytes, "ICCP")};
    default:
        break;
    }
    const std::optional<QByteArrayView> tiff = readPhotoHeader(bytes).exif;
    return {tiff ? tiff->toByteArray() : QByteArray(),
            readJpegIccProfile(bytes).value_or(QByteArray())};
}

} // namespace vizaro
