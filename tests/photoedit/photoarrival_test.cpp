// Files arriving in a watched folder: their kinds by name, and a photo taken only once whole,
// whatever point its writing stopped at (a thumbnail's end marker included), for every format a
// camera or phone writes, and over the corpus of real and hostile files.
#include "board/exiffixtures.h"
#include "photoedit/photoarrival.h"
#include "support/files.h"
#include "support/phonephotos.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <gtest/gtest.h>

namespace vizaro {
namespace {

TEST(PhotoArrivalTest, TellsTheKindOfAFileByItsName) {
    const struct {
        const char* name;
        ArrivalKind kind;
    } cases[] = {
        {"IMG_0001.JPG", ArrivalKind::Photo},
        {"a.jpeg", ArrivalKind::Photo},
        {"a.png", ArrivalKind::Photo},
        {"IMG_0001.HEIC", ArrivalKind::Photo},
        {"a.heif", ArrivalKind::Photo},
        {"a.webp", ArrivalKind::Photo},
        {"IMG_0001.CR2", ArrivalKind::Raw},
        {"a.cr3", ArrivalKind::Raw},
        {"DSC_0001.NEF", ArrivalKind::Raw},
        {"a.arw", ArrivalKind::Raw},
        {"a.dng", ArrivalKind::Raw},
        {"a.RAF", ArrivalKind::Raw},
        {"a.orf", ArrivalKind::Raw},
        {".IMG_0001.JPG", ArrivalKind::Temporary},
        {"IMG_0001.JPG.part", ArrivalKind::Temporary},
        {"IMG_0001.tmp", ArrivalKind::Temporary},
        {"IMG_0001.JPG~", ArrivalKind::Temporary},
        {"notes.txt", ArrivalKind::Other},
        {"IMG_0001", ArrivalKind::Other},
        {"video.mov", ArrivalKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(arrivalKindOf(QString::fromUtf8(c.name)), c.kind) << c.name;
}

QImage picture() {
    QImage image(240, 180, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x, y, (x * y) % 256));
    return image;
}

QByteArray encoded(const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(picture())) << format;
    return bytes;
}

// A JPEG whose EXIF block holds a thumbnail: its own end marker comes long before the photo's.
QByteArray jpegWithThumbnail() {
    QByteArray thumbnail;
    QBuffer buffer(&thumbnail);
    buffer.open(QIODevice::WriteOnly);
    picture().scaled(48, 36).save(&buffer, "JPEG");
    return exiffixtures::withJpegExif(encoded("JPEG"),
                                      exiffixtures::tiffWithThumbnail(1, thumbnail));
}

TEST(PhotoArrivalTest, APhotoIsWholeOnlyOnceWrittenToItsEnd) {
    const struct {
        const char* what;
        QByteArray bytes;
    } photos[] = {
        {"baseline JPEG", encoded("JPEG")},
        {"progressive JPEG", encoded("JPEG", true)},
        {"JPEG with a thumbnail", jpegWithThumbnail()},
        {"PNG", encoded("PNG")},
        {"WebP", testing::webpBytes(picture())},
        {"HEIC", testing::heicBytes(picture())},
    };
    for (const auto& photo : photos) {
        SCOPED_TRACE(photo.what);
        ASSERT_FALSE(photo.bytes.isEmpty());
        EXPECT_TRUE(isWholePhoto(photo.bytes));
        // Whatever point the writing reached, short of the end.
        const qsizetype step = std::max<qsizetype>(1, photo.bytes.size() / 200);
        for (qsizetype size = 0; size < photo.bytes.size(); size += step)
            EXPECT_FALSE(isWholePhoto(QByteArrayView(photo.bytes).first(size))) << size;
        EXPECT_FALSE(isWholePhoto(QByteArrayView(photo.bytes).chopped(1)));
    }
    // Cut right after the thumbnail's end marker: a JPEG that ends in FF D9, yet not whole.
    const QByteArray withThumbnail = jpegWithThumbnail();
    const qsizetype thumbnailEnd = withThumbnail.indexOf("\xFF\xD9") + 2;
    ASSERT_GT(thumbnailEnd, 2);
    ASSERT_LT(thumbnailEnd, withThumbnail.size() - 100);
    EXPECT_FALSE(isWholePhoto(QByteArrayView(withThumbnail).first(thumbnailEnd)));
    // Bytes a camera may add after the end marker keep a JPEG whole; other formats are not
    // photos.
    EXPECT_TRUE(isWholePhoto(encoded("JPEG") + QByteArray(64, '\0')));
    EXPECT_FALSE(isWholePhoto(encoded("BMP")));
    EXPECT_FALSE(isWholePhoto(QByteArray()));
}

// Over the corpus: never a crash or a read out of bounds (the sanitizers' run), and every file
// taken as whole stops being whole once cut inside its picture data (halfway between its first
// scan or image chunk and its end marker: some files carry bytes after the end).
TEST(PhotoArrivalTest, CorpusFilesCutInsideTheirPictureAreNeverWhole) {
    const QString corpus = qEnvironmentVariable("VIZARO_CORPUS");
    if (corpus.isEmpty() || !QFileInfo(corpus).isDir()) {
        std::printf("SKIPPED: no photo corpus at \"%s\"\n", qPrintable(corpus));
        GTEST_SKIP() << "VIZARO_CORPUS not set or absent";
    }
    int files = 0;
    int whole = 0;
    QDirIterator it(corpus,
                    {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray bytes = testing::readAll(path);
        ++files;
        if (!isWholePhoto(bytes))
            continue;
        ++whole;
        const bool png = bytes.startsWith("\x89PNG");
        const qsizetype first = bytes.indexOf(png ? "IDAT" : "\xFF\xDA");
        const qsizetype end = bytes.lastIndexOf(png ? "IEND" : "\xFF\xD9");
        ASSERT_TRUE(first > 0 && end > first) << path.toStdString();
        EXPECT_FALSE(isWholePhoto(QByteArrayView(bytes).first((first + end) / 2)))
            << path.toStdString();
    }
    EXPECT_GT(files, 400);
    EXPECT_GT(whole, files / 2);
}

} // namespace
} // namespace vizaro
