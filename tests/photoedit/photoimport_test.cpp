// Importing a phone's photos: which files are taken, the order they were taken in, the names
// they get (never an existing one), and what each becomes: copied, turned without loss, or a
// HEIF/WebP made JPEG, the sources untouched.
#include "board/codecfixtures.h"
#include "board/exiffixtures.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/phonecodecs.h"
#include "board/photoheader.h"
#include "photoedit/photoimport.h"
#include "support/exifvalues.h"
#include "support/files.h"
#include "support/jpegbytes.h"
#include "support/phonephotos.h"

#include <QColorSpace>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <libexif/exif-data.h>
#include <libheif/heif.h>
#include <memory>
#include <optional>
#include <sys/time.h>
#include <utility>
#include <webp/encode.h>
#include <webp/mux.h>

using namespace vizaro;
using namespace vizaro::testing;
using vizaro::testing::readAll;
using vizaro::testing::writeAll;

namespace {

QByteArray jpeg(int width, int height, QRgb colour = qRgb(200, 40, 40)) {
    return vizaro::testing::solidJpegBytes({width, height}, colour);
}

QByteArray webp(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(30, 160, 60));
    return vizaro::testing::webpBytes(image);
}

// Left half red, right half blue: a turn shows where the halves went.
QImage halves(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, x < width / 2 ? QColor(220, 30, 30) : QColor(30, 30, 220));
    return image;
}

// `jpeg` without its APP1 "Exif" and APP2 "ICC_PROFILE" segments: what is left when what a
// photo carries is taken away.
QByteArray withoutExifAndProfile(const QByteArray& jpeg) {
    QByteArray out = jpeg.left(2);
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF && uchar(jpeg[at + 1]) != 0xDA) {
        const qsizetype length = (qsizetype(uchar(jpeg[at + 2])) << 8) | uchar(jpeg[at + 3]);
        const QByteArray segment = jpeg.mid(at, 2 + length);
        const bool carried =
            (uchar(jpeg[at + 1]) == 0xE1 && segment.mid(4, 6) == QByteArrayView("Exif\0\0", 6)) ||
            (uchar(jpeg[at + 1]) == 0xE2 &&
             segment.mid(4, 12) == QByteArrayView("ICC_PROFILE\0", 12));
        if (!carried)
            out += segment;
        at += 2 + length;
    }
    return out + jpeg.mid(at);
}

// An EXIF entry's value as libexif reads it from a photo's EXIF block; empty without it.
std::string exifValue(const QByteArray& photo, ExifIfd ifd, ExifTag tag) {
    const std::optional<QByteArrayView> tiff = readPhotoHeader(photo).exif;
    return tiff ? vizaro::testing::exifValue(*tiff, ifd, tag) : std::string();
}

void setModified(const QString& path, qint64 seconds) {
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
}

class PhotoImport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("phone/sub"));
        QDir(dir.path()).mkpath(QStringLiteral("classe"));
    }
    QString phone(const QString& name) const {
        return dir.filePath(QStringLiteral("phone/") + name);
    }
    QString inClassFolder(const QString& name) const {
        return dir.filePath(QStringLiteral("classe/") + name);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(PhotoImport, TakesAFoldersPhotosInTheOrderTheyWereTaken) {
    // IMG_3: taken first (EXIF); IMG_1 and IMG_2: no EXIF, by their files' times; a text and a
    // sub-folder's photo are not taken.
    writeAll(phone("IMG_3.jpg"),
             exiffixtures::withJpegExif(jpeg(16, 16), tiffTakenAt("2026:09:02 08:15:00")));
    writeAll(phone("IMG_1.JPG"), jpeg(16, 16));
    writeAll(phone("IMG_2.webp"), webp(16, 16));
    writeAll(phone("notes.txt"), "x");
    writeAll(phone("sub/IMG_9.jpg"), jpeg(16, 16));
    setModified(phone("IMG_1.JPG"), 2'000'000'000);
    setModified(phone("IMG_2.webp"), 1'900'000'000);

    const Result<QStringList> sources = importSources({dir.filePath(QStringLiteral("phone"))});
    ASSERT_TRUE(sources.ok());
    EXPECT_EQ(sources->size(), 3);
    EXPECT_EQ(inTakingOrder(*sources),
              (QStringList{phone("IMG_3.jpg"), phone("IMG_2.webp"), phone("IMG_1.JPG")}));
    EXPECT_FALSE(importSources({phone("missing.jpg")}).ok());
}

TEST_F(PhotoImport, NamesNeverReplaceAnythingAndFollowTheContent) {
    writeAll(phone("a.jpg"), jpeg(16, 16));
    writeAll(phone("b.webp"), webp(16, 16));
    writeAll(phone("c.jpg"), jpeg(16, 16));
    writeAll(inClassFolder("DUPONT Jean.jpg"), "already there");
    const QList<ImportStep> steps = planImport(
        {phone("a.jpg"), phone("b.webp"), phone("c.jpg")}, dir.filePath(QStringLiteral("classe")),
        {QStringLiteral("DUPONT Jean"), QStringLiteral("MARTIN Zoé"),
         QStringLiteral("MARTIN Zoé")});
    ASSERT_EQ(steps.size(), 3);
    EXPECT_EQ(steps[0].target, inClassFolder("DUPONT Jean (2).jpg"));
    EXPECT_EQ(steps[1].target, inClassFolder("MARTIN Zoé.jpg"));
    EXPECT_EQ(steps[2].target, inClassFolder("MARTIN Zoé (2).jpg"));
    EXPECT_EQ(planImport({phone("b.webp")}, dir.filePath(QStringLiteral("classe")))[0].target,
              inClassFolder("b.jpg"));
}

TEST_F(PhotoImport, EachPhotoBecomesAnUprightJpegOrStaysAsItWas) {
    const QByteArray upright = jpeg(32, 16);
    writeAll(phone("upright.jpg"), upright);
    // 32 x 16 in 4:2:0 is whole blocks: turned without loss.
    const QByteArray turned = exiffixtures::withJpegExif(
        codecfixtures::makeJpeg(
            {.width = 32,
             .height = 16,
             .subsampled = true,
             .quality = 90,
             .sample = codecfixtures::quadrants(
                 {{200, 0, 0}, {0, 0, 200}, {0, 200, 0}, {200, 200, 0}}, 32, 16)}),
        exiffixtures::tiffBlock({.orientation = 6}));
    writeAll(phone("turned.jpg"), turned);
    writeAll(phone("phone.webp"), webp(20, 10));
    const struct {
        const char* source;
        ImportMethod method;
        QSize size;
    } cases[] = {
        {"upright.jpg", ImportMethod::Copied, {32, 16}},
        {"turned.jpg", ImportMethod::Turned, {16, 32}},
        {"phone.webp", ImportMethod::Converted, {20, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const QString source = phone(QString::fromLatin1(c.source));
        const QByteArray before = readAll(source);
        const QList<ImportStep> steps =
            planImport({source}, dir.filePath(QStringLiteral("classe")));
        const auto done = importPhoto(steps[0]);
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        EXPECT_EQ(*done, c.method);
        const QByteArray imported = readAll(steps[0].target);
        EXPECT_EQ(decodePhotoData(imported, steps[0].target)->size(), c.size);
        EXPECT_EQ(exifOrientation(imported), kOrientationUpright);
        EXPECT_EQ(readAll(source), before) << "the source is never changed";
    }
    EXPECT_EQ(readAll(inClassFolder("upright.jpg")), upright) << "copied byte for byte";

    // A target that appeared meanwhile is not replaced, and nothing is left beside it.
    writeAll(inClassFolder("late.jpg"), "mine");
    EXPECT_FALSE(importPhoto({phone("upright.jpg"), inClassFolder("late.jpg")}).ok());
    EXPECT_EQ(readAll(inClassFolder("late.jpg")), QByteArray("mine"));
    EXPECT_EQ(
        QDir(dir.filePath(QStringLiteral("classe"))).entryList(QDir::Files | QDir::Hidden).size(),
        4);
}

// A photo that is turned, encoded again or converted keeps what it carries: its EXIF block (the
// taking date, the camera; upright, without the small picture stored the source's way) and its
// colour profile, byte for byte; and the pixels written are those the same photo without them
// gives.
TEST_F(PhotoImport, APhotoMadeUprightKeepsItsExifAndColourProfile) {
    const QByteArray displayP3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    ASSERT_FALSE(displayP3.isEmpty());
    const QByteArray smallPicture = jpeg(16, 12, qRgb(10, 200, 10));
    const auto cameraExif = [&](int orientation, QSize stored) {
        return exiffixtures::cameraTiff(
            {.orientation = orientation, .pixels = stored, .thumbnail = smallPicture});
    };
    // A camera's JPEG: orientation 6, a small picture, an ICC profile in one APP2 segment.
    const auto cameraJpeg = [&](const QByteArray& plain, QSize stored) {
        const QByteArray withProfile =
            exiffixtures::withApp2(plain, QByteArray("ICC_PROFILE\0\x01\x01", 14) + displayP3);
        return exiffixtures::withJpegExif(withProfile, cameraExif(6, stored));
    };
    const QByteArray wholeBlocks = codecfixtures::makeJpeg(
        {.width = 32,
         .height = 16,
         .subsampled = true,
         .quality = 90,
         .sample = codecfixtures::quadrants({{200, 0, 0}, {0, 0, 200}, {0, 200, 0}, {200, 200, 0}},
                                            32, 16)});
    const QByteArray partBlocks = codecfixtures::makeJpeg(
        {.width = 30,
         .height = 18,
         .subsampled = true,
         .quality = 90,
         .sample = codecfixtures::quadrants({{200, 0, 0}, {0, 0, 200}, {0, 200, 0}, {200, 200, 0}},
                                            30, 18)});
    const QByteArray plainWebp = webp(20, 10);
    // As an iPhone stores it: turned in the container, the Exif item saying the same.
    const QImage picture = halves(64, 48);
    const QByteArray plainHeic = heicBytes(picture, {.orientation = 6});
    const QByteArray phoneHeic = heicBytes(
        picture,
        {.orientation = 6, .exifItem = appleExifItem(cameraExif(6, {64, 48})), .icc = displayP3});
    if (plainHeic.isEmpty() || phoneHeic.isEmpty())
        GTEST_SKIP() << "this libheif has no HEVC encoder to make the test photo";
    const struct {
        const char* name;
        QByteArray carrying; // the photo as a camera or phone writes it
        QByteArray bare;     // the same photo without its EXIF block and colour profile
        ImportMethod method;
        QSize upright;
    } cases[] = {
        {"camera.jpg",
         cameraJpeg(wholeBlocks, {32, 16}),
         exiffixtures::withJpegExif(wholeBlocks, exiffixtures::tiffBlock({.orientation = 6})),
         ImportMethod::Turned,
         {16, 32}},
        {"odd.jpg",
         cameraJpeg(partBlocks, {30, 18}),
         exiffixtures::withJpegExif(partBlocks, exiffixtures::tiffBlock({.orientation = 6})),
         ImportMethod::Reencoded,
         {18, 30}},
        {"iphone.heic", phoneHeic, plainHeic, ImportMethod::Converted, {48, 64}},
        {"android.webp",
         withWebpChunks(plainWebp, {{"EXIF", cameraExif(1, {20, 10})}, {"ICCP", displayP3}}),
         plainWebp,
         ImportMethod::Converted,
         {20, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        writeAll(phone(name), c.carrying);
        writeAll(phone(QStringLiteral("bare-") + name), c.bare);
        const QList<ImportStep> steps =
            planImport({phone(name), phone(QStringLiteral("bare-") + name)},
                       dir.filePath(QStringLiteral("classe")));
        for (const ImportStep& step : steps) {
            const auto done = importPhoto(step);
            ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
            EXPECT_EQ(*done, c.method);
        }
        const QByteArray imported = readAll(steps[0].target);
        const QByteArray bare = readAll(steps[1].target);

        EXPECT_EQ(readJpegIccProfile(imported), displayP3);
        EXPECT_EQ(exifOrientation(imported), kOrientationUpright);
        EXPECT_EQ(photoTakenAt(imported), QDateTime(QDate(2022, 2, 16), QTime(12, 55, 41)));
        EXPECT_EQ(exifValue(imported, EXIF_IFD_0, EXIF_TAG_MAKE), "Apple");
        EXPECT_EQ(exifValue(imported, EXIF_IFD_0, EXIF_TAG_MODEL), "iPhone 13 Pro Max");
        EXPECT_EQ(exifValue(imported, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION),
                  std::to_string(c.upright.width()));
        EXPECT_EQ(exifValue(imported, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION),
                  std::to_string(c.upright.height()));
        const std::optional<QByteArrayView> exif = readPhotoHeader(imported).exif;
        ASSERT_TRUE(exif.has_value());
        EXPECT_FALSE(exifThumbnailOfTiff(*exif).has_value());

        // The very file the photo without them gives, those segments added.
        EXPECT_EQ(withoutExifAndProfile(imported), withoutExifAndProfile(bare));
        const Result<QImage> pixels = decodePhotoData(imported, steps[0].target);
        ASSERT_TRUE(pixels.ok());
        EXPECT_EQ(pixels->size(), c.upright);
        const Result<QImage> barePixels = decodePhotoData(bare, steps[1].target);
        ASSERT_TRUE(barePixels.ok());
        EXPECT_EQ(*pixels, *barePixels);
    }
}

// A photo imported and then imported again (into another class, say) is still put in the order
// it was taken, whatever its file's time says.
TEST_F(PhotoImport, AnImportedPhotoKeepsItsTakingDateForTheNextImport) {
    const QImage picture = halves(32, 16);
    const QByteArray earlier = heicBytes(
        picture,
        {.exifItem = appleExifItem(exiffixtures::cameraTiff({.takenAt = "2021:09:02 08:15:00"}))});
    if (earlier.isEmpty())
        GTEST_SKIP() << "this libheif has no HEVC encoder to make the test photo";
    writeAll(phone("later.heic"),
             heicBytes(picture, {.exifItem = appleExifItem(exiffixtures::cameraTiff({}))}));
    writeAll(phone("earlier.heic"), earlier);
    const QList<ImportStep> steps = planImport({phone("later.heic"), phone("earlier.heic")},
                                               dir.filePath(QStringLiteral("classe")));
    for (const ImportStep& step : steps)
        ASSERT_TRUE(importPhoto(step).ok());
    // The file taken later written first: only the dates can put them right.
    setModified(steps[0].target, 1'900'000'000);
    setModified(steps[1].target, 2'000'000'000);
    EXPECT_EQ(inTakingOrder({steps[0].target, steps[1].target}),
              (QStringList{steps[1].target, steps[0].target}));
    EXPECT_EQ(photoTakenAt(readAll(steps[0].target)),
              QDateTime(QDate(2022, 2, 16), QTime(12, 55, 41)));
}

// A HEIC that gives its colours by coding points only: Display P3 gets its profile, sRGB none.
TEST_F(PhotoImport, AHeicWithoutAProfileGetsOneOnlyForDisplayP3) {
    const QImage picture = halves(32, 16);
    const struct {
        const char* name;
        std::pair<int, int> nclx;
        QByteArray profile;
    } cases[] = {
        {"p3.heic",
         {heif_color_primaries_SMPTE_EG_432_1, heif_transfer_characteristic_IEC_61966_2_1},
         QColorSpace(QColorSpace::DisplayP3).iccProfile()},
        {"srgb.heic",
         {heif_color_primaries_ITU_R_BT_709_5, heif_transfer_characteristic_IEC_61966_2_1},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray heic = heicBytes(picture, {.nclx = c.nclx});
        if (heic.isEmpty())
            GTEST_SKIP() << "this libheif has no HEVC encoder to make the test photo";
        writeAll(phone(QString::fromLatin1(c.name)), heic);
        const ImportStep step = planImport({phone(QString::fromLatin1(c.name))},
                                           dir.filePath(QStringLiteral("classe")))[0];
        ASSERT_TRUE(importPhoto(step).ok());
        EXPECT_EQ(readJpegIccProfile(readAll(step.target)).value_or(QByteArray()), c.profile);
    }
}

// A colour profile goes only with the samples it describes: a grey JPEG turned without loss keeps
// its grey profile; encoded again (in colour) it keeps none. An EXIF block whose orientation
// cannot be set to 1 is left out rather than have the upright photo turned once more.
TEST_F(PhotoImport, WhatCannotBeMadeTrueOfTheUprightPhotoIsLeftOut) {
    QByteArray greyProfile = QColorSpace(QColorSpace::SRgb).iccProfile();
    greyProfile.replace(16, 4, "GRAY");
    const auto grey = [](int width, int height) {
        return codecfixtures::makeJpeg(
            {.width = width,
             .height = height,
             .space = JCS_GRAYSCALE,
             .quality = 90,
             .sample = [](int x, int) { return std::vector<int>{x * 8}; }});
    };
    const auto withProfile = [&](const QByteArray& plain) {
        return exiffixtures::withJpegExif(
            exiffixtures::withApp2(plain, QByteArray("ICC_PROFILE\0\x01\x01", 14) + greyProfile),
            exiffixtures::tiffBlock({.orientation = 6}));
    };
    // Orientation 6 given twice: read as 6, but no single value to set.
    const QByteArray twoOrientations = exiffixtures::withJpegExif(
        jpeg(32, 16), exiffixtures::tiffBlock({.orientation = 6, .count = 2}));
    const struct {
        const char* name;
        QByteArray photo;
        ImportMethod method;
        QByteArray profile;
        bool exif;
        QSize upright;
    } cases[] = {
        {"grey-whole.jpg",
         withProfile(grey(32, 16)),
         ImportMethod::Turned,
         greyProfile,
         true,
         {16, 32}},
        {"grey-odd.jpg", withProfile(grey(30, 18)), ImportMethod::Reencoded, {}, true, {18, 30}},
        {"two-orientations.jpg", twoOrientations, ImportMethod::Turned, {}, false, {16, 32}},
    };
    ASSERT_EQ(exifOrientation(twoOrientations), 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(phone(QString::fromLatin1(c.name)), c.photo);
        const ImportStep step = planImport({phone(QString::fromLatin1(c.name))},
                                           dir.filePath(QStringLiteral("classe")))[0];
        const auto done = importPhoto(step);
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        EXPECT_EQ(*done, c.method);
        const QByteArray imported = readAll(step.target);
        EXPECT_EQ(readJpegIccProfile(imported).value_or(QByteArray()), c.profile);
        EXPECT_EQ(readPhotoHeader(imported).exif.has_value(), c.exif);
        EXPECT_EQ(exifOrientation(imported), kOrientationUpright);
        const Result<QImage> pixels = decodePhotoData(imported, step.target);
        ASSERT_TRUE(pixels.ok());
        EXPECT_EQ(pixels->size(), c.upright);
    }
}
