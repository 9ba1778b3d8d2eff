/*
 * Looks up, writes and removes the PNG thumbnails shared in the desktop's cache folder. A photo's
 * path becomes an escaped file URI, and the MD5 of that URI names the file inside the folder of
 * the smallest size covering the requested box. Reading tries that size and then each larger one,
 * and accepts a file only when its stored URI, its whole-second time and, if present, its size
 * match the photo. Writing skips photos changed in the last two seconds and the cache's own files,
 * makes owner-only folders, shrinks the picture to the folder's size and stores the three texts
 * with it. Nothing is kept between calls.
 */
#include "photoview/desktopthumbnails.h"

#include "roster/nativenames.h"
#include "roster/writebeside.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>
#include <array>
#include <cstdio>
#include <cstring>

namespace vizaro {
namespace {

// One subfolder of the cache, with the longest side in pixels of the thumbnails it holds; kSizes
// lists them from smallest to largest, and both sizeFor and the larger-sizes loop in
// readDesktopThumbnail rely on that order.
struct SizeFolder {
    const char* name;
    int pixels;
};
constexpr std::array<SizeFolder, 4> kSizes{{
    {"normal", 128},
    {"large", 256},
    {"x-large", 512},
    {"xx-large", 1024},
}};

QString thumbnailsRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/thumbnails");
}

// The smallest size that covers `box`; none when `box` is larger than any.
const SizeFolder* sizeFor(QSize box) {
    // Only the longer side counts: a 200×150 box gives 200, which is larger than 128 and stops at
    // "large" (256); a 2000-pixel box fits no size and gets null.
    const int longer = std::max(box.width(), box.height());
    for (const SizeFolder& size : kSizes)
        if (longer <= size.pixels)
            return &size;
    return nullptr;
}

QString thumbnailFile(const SizeFolder& size, const QByteArray& uri) {
    const QByteArray md5 = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
    return thumbnailsRoot() + u'/' + QLatin1String(size.name) + u'/' + QLatin1String(md5) +
           QStringLiteral(".png");
}

// Rounds down rather than toward zero, so times before the epoch land on the earlier second: 1999
// ms gives 1, and -1500 ms gives -((1500 + 999) / 1000) = -2.
qint64 seconds(qint64 milliseconds) {
    return milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000);
}

// The thumbnail in `file` when it is of `source` as it is now.
QImage readIfCurrent(const QString& file, const DesktopThumbnailSource& source,
                     const QByteArray& uri, int pixels) {
    QImageReader reader(file, "png");
    if (!reader.canRead())
        return {};
    // The header's size is checked before decoding, so a file too large for this folder is turned
    // down without reading its pixels.
    const QSize stored = reader.size();
    if (stored.isEmpty() || stored.width() > pixels || stored.height() > pixels)
        return {};
    // The texts are read from the picture: QImageReader::text would split "Thumb::URI" at its
    // colons.
    QImage image = reader.read();
    if (image.text(QStringLiteral("Thumb::URI")).toLatin1() != uri ||
        image.text(QStringLiteral("Thumb::MTime")) != QString::number(seconds(source.modified)))
        return {};
    const QString size = image.text(QStringLiteral("Thumb::Size"));
    // A missing Thumb::Size does not reject the thumbnail; a present one must equal the file's
    // byte count.
    if (!size.isEmpty() && size != QString::number(source.size))
        return {};
    return image;
}

} // namespace

QByteArray desktopThumbnailUri(const QString& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray native = toNativePath(QFileInfo(path).absoluteFilePath());
    QByteArray uri("file://");
    // Reserves for the worst case, where every byte becomes three characters.
    uri.reserve(uri.size() + native.size() * 3);
    for (const char c : native) {
        const auto byte = uchar(c);
        const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') ||
                          std::strchr("!$&'()*+,-./:=@_~", c) != nullptr;
        // std::strchr also matches the terminating NUL, so a zero byte would count as kept; this
        // check escapes it instead. Every other byte outside the set becomes %XX in upper-case
        // hex: a space becomes %20, and the two UTF-8 bytes of é become %C3%A9.
        if (kept && byte != 0) {
            uri.append(c);
        } else {
            uri.append('%');
            uri.append(kHex[byte >> 4]);
            uri.append(kHex[byte & 15]);
        }
    }
    return uri;
}

int desktopThumbnailPixels(QSize box) {
    const SizeFolder* size = sizeFor(box);
    return size ? size->pixels : 0;
}

QImage readDesktopThumbnail(const DesktopThumbnailSource& source, QSize box) {
    const SizeFolder* wanted = sizeFor(box);
    if (!wanted)
        return {};
    const QByteArray uri = desktopThumbnailUri(source.path);
    // The size that covers the box first, then the larger ones.
    for (const SizeFolder* size = wanted; size != kSizes.end(); ++size) {
        QImage image = readIfCurrent(thumbnailFile(*size, uri), source, uri, size->pixels);
        if (!image.isNull())
            return image;
    }
    return {};
}

bool writeDesktopThumbnail(const DesktopThumbnailSource& source, QSize box, const QImage& picture) {
    const SizeFolder* size = sizeFor(box);
    if (!size || picture.isNull())
        return false;
    const int pixels = size->pixels;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Both values are milliseconds since the epoch, so a photo modified 1.5 s ago is skipped.
    if (now - source.modified < 2000)
        return false;
    const QString root = thumbnailsRoot();
    const QString absolute = QFileInfo(source.path).absoluteFilePath();
    // Files inside the thumbnail folder get no thumbnail of their own, so the cache never
    // describes itself.
    if (absolute.startsWith(root + u'/'))
        return false;
    const QByteArray uri = desktopThumbnailUri(source.path);
    const QString target = thumbnailFile(*size, uri);
    const QString folder = QFileInfo(target).path();
    // The folders are made the user's own: nobody else reads what they show.
    if (!QFileInfo(folder).isDir()) {
        const auto ownerOnly =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        // Permissions are set only when the folder had to be made; an existing folder keeps its
        // mode. If any step fails, the function returns false without writing.
        if (!QDir().mkpath(folder) || !QFile::setPermissions(root, ownerOnly) ||
            !QFile::setPermissions(folder, ownerOnly))
            return false;
    }
    QImage thumbnail = picture;
    // The picture is only shrunk, never enlarged, so the stored image never exceeds the folder's
    // size, which readIfCurrent checks.
    if (thumbnail.width() > pixels || thumbnail.height() > pixels)
        thumbnail = thumbnail.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The texts go with the picture: QImageWriter::setText would split "Thumb::URI" at its
    // colons.
    thumbnail.setText(QStringLiteral("Thumb::URI"), QString::fromLatin1(uri));
    thumbnail.setText(QStringLiteral("Thumb::MTime"), QString::number(seconds(source.modified)));
    thumbnail.setText(QStringLiteral("Thumb::Size"), QString::number(source.size));
    thumbnail.setText(QStringLiteral("Software"), QStringLiteral("Vizaro"));
    // Readable by its owner only, and renamed into place: a reader never meets half of one.
    WriteBesideOptions options;
    options.mode = 0600;
    // The result of the write is reduced to true or false, and the failure's message is dropped.
    return writeBesideThenRename(
               target,
               [&thumbnail](QFile& out) -> Result<void> {
                   QImageWriter writer(&out, "png");
                   writer.setQuality(
                       80); // light compression: a thumbnail is small, and written often
                   if (!writer.write(thumbnail))
                       return Failure{writer.errorString(), {}};
                   return {};
               },
               options)
        .ok();
}

void forgetDesktopThumbnails(const QString& path) {
    const QByteArray uri = desktopThumbnailUri(path);
    // Every size is tried whether or not its file exists, and a failed removal is ignored.
    for (const SizeFolder& size : kSizes)
        QFile::remove(thumbnailFile(size, uri));
}

} // namespace vizaro
