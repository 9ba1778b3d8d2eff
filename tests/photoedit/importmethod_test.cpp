// What each imported photo becomes, as the import reports it: copied, turned without loss,
// decoded and encoded again (a JPEG whose blocks do not allow a lossless turn), or converted (a
// HEIF or WebP). The photo written is upright either way, the source untouched.
#include "board/codecfixtures.h"
#include "board/exiffixtures.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "photoedit/photoimport.h"
#include "support/files.h"
#include "support/phonephotos.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vizaro;
using vizaro::testing::readAll;
using vizaro::testing::writeAll;

namespace {

const char* methodName(ImportMethod method) {
    switch (method) {
    case ImportMethod::Copied:
        return "copied";
    case ImportMethod::Turned:
        return "turned";
    case ImportMethod::Reencoded:
        return "re-encoded";
    case ImportMethod::Converted:
        return "converted";
    }
    return "?";
}

// A camera's JPEG in 4:2:0 (blocks of 16 pixels), red on its left half, with an orientation tag.
QByteArray cameraJpeg(int width, int height, int orientation) {
    const QByteArray jpeg = codecfixtures::makeJpeg(
        {.width = width,
         .height = height,
         .subsampled = true,
         .quality = 90,
         .sample = codecfixtures::quadrants({{200, 0, 0}, {0, 0, 200}, {200, 0, 0}, {0, 0, 200}},
                                            width, height)});
    return orientation == 1 ? jpeg
                            : exiffixtures::withJpegExif(
                                  jpeg, exiffixtures::tiffBlock({.orientation = orientation}));
}

QImage halves(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 200));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            picture.setPixel(x, y, qRgb(200, 0, 0));
    return picture;
}

bool reddish(QRgb p) {
    return qRed(p) > 150 && qBlue(p) < 100;
}

} // namespace

TEST(ImportMethod, EachPhotoIsReportedAsWhatItBecame) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("classe")));
    const QByteArray heic = vizaro::testing::heicBytes(halves(40, 30));
    const struct {
        const char* name;
        QByteArray bytes;
        ImportMethod method;
        QSize upright;
        QPoint red; // a point of the upright picture on the red half
    } cases[] = {
        {"upright.jpg", cameraJpeg(40, 30, 1), ImportMethod::Copied, {40, 30}, {5, 15}},
        // 32 x 16 is whole blocks: the turn is made on the blocks.
        {"whole-blocks.jpg", cameraJpeg(32, 16, 6), ImportMethod::Turned, {16, 32}, {8, 4}},
        // 40 x 30 is not: the last blocks are partial, the photo is decoded and encoded again.
        {"partial-blocks.jpg", cameraJpeg(40, 30, 6), ImportMethod::Reencoded, {30, 40}, {15, 5}},
        {"partial-blocks-left.jpg",
         cameraJpeg(40, 30, 8),
         ImportMethod::Reencoded,
         {30, 40},
         {15, 34}},
        {"phone.webp",
         vizaro::testing::webpBytes(halves(40, 30)),
         ImportMethod::Converted,
         {40, 30},
         {5, 15}},
        {"phone.heic", heic, ImportMethod::Converted, {40, 30}, {5, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes.isEmpty()) {
            std::cout << "skipped " << c.name << ": this libheif has no HEVC encoder\n";
            continue;
        }
        const QString source = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeAll(source, c.bytes));
        const QList<ImportStep> steps =
            planImport({source}, dir.filePath(QStringLiteral("classe")));
        ASSERT_EQ(steps.size(), 1);
        const auto done = importPhoto(steps[0]);
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        EXPECT_STREQ(methodName(*done), methodName(c.method));

        const QByteArray imported = readAll(steps[0].target);
        EXPECT_TRUE(imported.startsWith("\xFF\xD8")) << "a JPEG";
        EXPECT_EQ(exifOrientation(imported), kOrientationUpright);
        const Result<QImage> picture = decodePhotoData(imported, steps[0].target);
        ASSERT_TRUE(picture.ok());
        EXPECT_EQ(picture->size(), c.upright);
        EXPECT_TRUE(reddish(picture->pixel(c.red))) << "the picture upright";
        EXPECT_EQ(imported == c.bytes, c.method == ImportMethod::Copied);
        EXPECT_TRUE(readAll(source) == c.bytes) << "the source is never changed";
    }
}
