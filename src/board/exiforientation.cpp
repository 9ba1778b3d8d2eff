// Reading the Orientation entry of a photo's EXIF block (found by readPhotoHeader) through
// libexif, and turning a decoded picture upright.
#include "board/exiforientation.h"

#include "board/mappedpicture.h"
#include "board/photoheader.h"

#include <algorithm>
#include <cstring>
#include <libexif/exif-data.h>
#include <memory>

namespace vizaro {
namespace {

// The header of EXIF data in a JPEG APP1 segment, which libexif expects in front of the TIFF
// structure.
constexpr char kExifHeader[6] = {'E', 'x', 'i', 'f', '\0', '\0'};
// An APP1 segment holds at most 65533 bytes; libexif reads no further into a block either.
constexpr qsizetype kMaxExifBlock = 65533;

// The TIFF structure's byte order mark, its first IFD lying whole inside the structure and a
// link to the next IFD that does not lead back to the first one. libexif reads a block that
// fails this leniently; such a block is damaged and ignored as a whole instead.
bool firstIfdIsSound(const uchar* tiff, qsizetype size) {
    if (size < 8)
        return false;
    const bool intel = tiff[0] == 'I' && tiff[1] == 'I';
    const bool motorola = tiff[0] == 'M' && tiff[1] == 'M';
    if (!intel && !motorola)
        return false;
    const auto word16 = [&](qsizetype at) {
        return intel ? quint32(tiff[at]) | (quint32(tiff[at + 1]) << 8)
                     : (quint32(tiff[at]) << 8) | quint32(tiff[at + 1]);
    };
    const auto word32 = [&](qsizetype at) {
        return intel ? word16(at) | (word16(at + 2) << 16) : (word16(at) << 16) | word16(at + 2);
    };
    if (word16(2) != 42)
        return false;
    const quint32 first = word32(4);
    if (first < 8 || qint64(first) + 2 > size)
        return false;
    const qint64 end = qint64(first) + 2 + qint64(word16(first)) * 12; // its link's place
    if (end + 4 > size)
        return false;
    return word32(end) != first;
}

struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// The Orientation entry of IFD0 in a block that starts with the EXIF header.
int orientationOfBlock(const QByteArray& block) {
    if (block.size() <= qsizetype(sizeof kExifHeader) ||
        !firstIfdIsSound(reinterpret_cast<const uchar*>(block.constData()) + sizeof kExifHeader,
                         std::min(block.size(), kMaxExifBlock) - qsizetype(sizeof kExifHeader)))
        return kOrientationUpright;
    const std::unique_ptr<ExifData, ExifDataRelease> data(exif_data_new());
    if (!data)
        return kOrientationUpright;
    // Read as written: no entry added or corrected.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(block.constData()),
                        unsigned(std::min(block.size(), kMaxExifBlock)));
    ExifContent* ifd0 = data->ifd[EXIF_IFD_0];
    if (!ifd0)
        return kOrientationUpright;
    const ExifEntry* entry = exif_content_get_entry(ifd0, EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data ||
        entry->size < 2)
        return kOrientationUpright;
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return value >= 1 && value <= 8 ? value : kOrientationUpright;
}

// Stored pixel of upright pixel (u, v): x = ax + bx u + cx v, y = ay + by u + cy v.
struct PixelMapping {
    int ax, bx, cx, ay, by, cy;
};

PixelMapping mappingFor(QSize stored, int orientation) {
    const int w = stored.width() - 1;
    const int h = stored.height() - 1;
    switch (orientation) {
    case 2:
        return {w, -1, 0, 0, 0, 1};
    case 3:
        return {w, -1, 0, h, 0, -1};
    case 4:
        return {0, 1, 0, h, 0, -1};
    case 5:
        return {0, 0, 1, 0, 1, 0};
    case 6:
        return {0, 0, 1, h, -1, 0};
    case 7:
        return {w, 0, -1, h, -1, 0};
    case 8:
        return {w, 0, -1, 0, 1, 0};
    default:
        return {0, 1, 0, 0, 0, 1};
    }
}

} // namespace

int exifOrientation(const QByteArray& bytes) {
    const std::optional<QByteArrayView> tiff = readPhotoHeader(bytes).exif;
    return tiff ? exifOrientationOfTiff(*tiff) : kOrientationUpright;
}

int exifOrientationOfTiff(QByteArrayView tiff) {
    // libexif takes the block as a JPEG segment holds it: the header, then the TIFF structure.
    QByteArray block(kExifHeader, sizeof kExifHeader);
    block.append(tiff.first(std::min(tiff.size(), kMaxExifBlock - qsizetype(sizeof kExifHeader))));
    return orientationOfBlock(block);
}

namespace {

// The TIFF structure read by libexif as written (no entry added or corrected); nothing when its
// first IFD is not sound.
std::unique_ptr<ExifData, ExifDataRelease> loadedTiff(QByteArrayView tiff) {
    QByteArray block(kExifHeader, sizeof kExifHeader);
    block.append(tiff.first(std::min(tiff.size(), kMaxExifBlock - qsizetype(sizeof kExifHeader))));
    if (!firstIfdIsSound(reinterpret_cast<const uchar*>(block.constData()) + sizeof kExifHeader,
                         block.size() - qsizetype(sizeof kExifHeader)))
        return nullptr;
    std::unique_ptr<ExifData, ExifDataRelease> data(exif_data_new());
    if (!data)
        return nullptr;
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(block.constData()),
                        unsigned(block.size()));
    return data;
}

} // namespace

std::optional<QByteArray> exifThumbnailOfTiff(QByteArrayView tiff) {
    const std::unique_ptr<ExifData, ExifDataRelease> data = loadedTiff(tiff);
    if (!data || !data->data || data->size == 0)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(data->data), qsizetype(data->size));
}

std::optional<QDateTime> exifTakenAtOfTiff(QByteArrayView tiff) {
    const std::unique_ptr<ExifData, ExifDataRelease> data = loadedTiff(tiff);
    if (!data)
        return std::nullopt;
    ExifContent* exif = data->ifd[EXIF_IFD_EXIF];
    const ExifEntry* entry =
        exif ? exif_content_get_entry(exif, EXIF_TAG_DATE_TIME_ORIGINAL) : nullptr;
    if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data || entry->size < 19)
        return std::nullopt;
    const QDateTime taken =
        QDateTime::fromString(QString::fromLatin1(reinterpret_cast<const char*>(entry->data), 19),
                              QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!taken.isValid())
        return std::nullopt;
    return taken;
}

QPoint storedPixelOf(QPoint upright, QSize stored, int orientation) {
    const PixelMapping m = mappingFor(stored, orientation);
    return {m.ax + m.bx * upright.x() + m.cx * upright.y(),
            m.ay + m.by * upright.x() + m.cy * upright.y()};
}

QImage applyOrientation(const QImage& picture, int orientation) {
    if (picture.isNull() || orientation < 2 || orientation > 8)
        return picture;
    QImage source = picture;
    if (source.depth() != 32)
        source = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                 : QImage::Format_RGB32);
    if (source.isNull())
        return {};
    const QSize stored = source.size();
    QImage upright = mappedPicture(orientedSize(stored, orientation), source.format());
    if (upright.isNull())
        return {};
    const PixelMapping m = mappingFor(stored, orientation);
    const qsizetype bytesPerLine = source.bytesPerLine();
    const uchar* bits = source.constBits();
    // One step to the right in the upright picture, in bytes of the stored picture.
    const qsizetype step = qsizetype(m.by) * bytesPerLine + qsizetype(m.bx) * 4;
    // A turn by a quarter reads the stored picture down its columns: done in strips 64 pixels
    // wide, so that the stored rows a strip reads stay in the cache. Pictures that keep their
    // sides are copied row by row.
    const int tile = orientationSwapsSides(orientation) ? 64 : upright.width();
    for (int u0 = 0; u0 < upright.width(); u0 += tile) {
        const int u1 = std::min(upright.width(), u0 + tile);
        for (int v = 0; v < upright.height(); ++v) {
            const qsizetype x = m.ax + qsizetype(m.bx) * u0 + qsizetype(m.cx) * v;
            const qsizetype y = m.ay + qsizetype(m.by) * u0 + qsizetype(m.cy) * v;
            qsizetype offset = y * bytesPerLine + x * 4;
            auto* out = reinterpret_cast<quint32*>(upright.scanLine(v));
            for (int u = u0; u < u1; ++u, offset += step)
                std::memcpy(out + u, bits + offset, 4);
        }
    }
    return upright;
}

} // namespace vizaro
