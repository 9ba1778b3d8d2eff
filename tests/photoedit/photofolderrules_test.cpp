// The image manager's rules without its window: listed names, the rename rule, the crop frame,
// renaming without replacing, and the crop save that never leaves a damaged photo.
#include "board/imagecodecs.h"
#include "photoedit/photofolderrules.h"
#include "support/files.h"
#include "support/filesizelimit.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vizaro;
using vizaro::testing::FileSizeLimit;

namespace {

using vizaro::testing::readAll;

using vizaro::testing::writeAll;

// The colour channels wrap modulo 256, so neighbouring pixels differ in every channel. This makes
// an exact PNG round trip meaningful.
QImage patterned(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    return image;
}

} // namespace

// Only the text after the last dot counts, compared without case. So "e.jpg.txt" and "f.jpe" are
// out, "jpg" with no dot is out, and a leading dot does not hide a photo.
TEST(PhotoFolderRules, ListsJpegAndPngNamesOnly) {
    const struct {
        const char* name;
        bool listed;
    } cases[] = {
        {"a.JPG", true},       {"b.jpeg", true}, {"c.png", true},      {"C.PnG", true},
        {".hidden.jpg", true}, {"d.gif", false}, {"e.jpg.txt", false}, {"jpg", false},
        {"f.jpe", false},      {"g", false},     {"h.tiff", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isManagedPhotoName(QString::fromUtf8(c.name)), c.listed) << c.name;
}

// The old extension wins unless the typed one matches it ignoring case. Text after the last typed
// dot is dropped, so "M. Dupont" becomes "M.JPG". "Durand.jpg" on a .jpeg photo keeps .jpeg, and a
// bare trailing dot gets the old extension.
TEST(PhotoFolderRules, RenameKeepsThePhotosExtension) {
    const struct {
        const char* old;
        const char* typed;
        const char* result;
    } cases[] = {
        {"IMG_001.JPG", "Dupont Jean", "Dupont Jean.JPG"},
        {"IMG_001.JPG", "Dupont Jean.jpg", "Dupont Jean.jpg"},
        {"IMG_001.JPG", "Dupont Jean.png", "Dupont Jean.JPG"},
        {"IMG_001.JPG", "M. Dupont", "M.JPG"},
        {"photo.png", "Martin Léa.PNG", "Martin Léa.PNG"},
        {"photo.jpeg", "Durand.jpg", "Durand.jpeg"},
        {"photo.jpg", "Durand.", "Durand.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(renamedPhotoName(QString::fromUtf8(c.old), QString::fromUtf8(c.typed)),
                  QString::fromUtf8(c.result))
            << c.old << " + " << c.typed;
}

// Comma and dot decimals both read. Without ignoreFirstName the result is ratio/0.8 (0.75 →
// 0.9375, 1 → 1.25); with it, ratio/0.9. Some values give a flat 0.75 instead: 10, 0,1, and 4,2
// without the flag. Yet 4,2 with the flag gives 4.2/0.9.
TEST(PhotoFolderRules, CropRatioFollowsTheCellRatioAsTyped) {
    const struct {
        const char* ratio;
        bool ignoreFirstName;
        double cropRatio;
    } cases[] = {
        {"0,75", false, 0.9375},  {"0.75", true, 0.75 / 0.9}, {"4,2", false, 0.75},
        {"4,2", true, 4.2 / 0.9}, {"10", false, 0.75},        {"0,1", false, 0.75},
        {"", false, 0.9375}, // unreadable: the default cell ratio 0,75

        {"1", false, 1.25},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(cropRatioForCellRatio(QString::fromUtf8(c.ratio), c.ignoreFirstName),
                    c.cropRatio, 1e-9)
            << c.ratio << (c.ignoreFirstName ? " without first names" : "");
}

TEST(PhotoFolderRules, CropFrameIs200OnItsLongSide) {
    EXPECT_EQ(cropFrameSize(0.75), QSize(150, 200));
    EXPECT_EQ(cropFrameSize(1.5), QSize(200, 133));
    EXPECT_EQ(cropFrameSize(1.0), QSize(200, 200));
    EXPECT_EQ(cropFrameSize(0.9375), QSize(187, 200));
    EXPECT_EQ(cropFrameSize(5.0), QSize(200, 40));
}

TEST(PhotoFolderRules, RenameNeverReplacesAFile) {
    QTemporaryDir dir;
    writeAll(dir.filePath("IMG_001.JPG"), "first");
    writeAll(dir.filePath("Dupont Jean.JPG"), "second");

    const Result<QString> clash = renamePhotoFile(dir.path(), "IMG_001.JPG", "Dupont Jean.JPG");
    ASSERT_FALSE(clash);
    EXPECT_EQ(clash.error().message, kRenameExistsMessage.arg("Dupont Jean.JPG"));
    EXPECT_EQ(readAll(dir.filePath("IMG_001.JPG")), "first");
    EXPECT_EQ(readAll(dir.filePath("Dupont Jean.JPG")), "second");

    // Names with a slash, or . and .., are refused with the invalid message, leaving the source in
    // place.
    for (const char* invalid : {"../Martin.JPG", "a/b.JPG", ".", ".."}) {
        const Result<QString> refused = renamePhotoFile(dir.path(), "IMG_001.JPG", invalid);
        ASSERT_FALSE(refused) << invalid;
        EXPECT_EQ(refused.error().message, kRenameInvalidMessage.arg(invalid));
    }
    EXPECT_EQ(readAll(dir.filePath("IMG_001.JPG")), "first");

    const Result<QString> renamed = renamePhotoFile(dir.path(), "IMG_001.JPG", "Martin Léa.JPG");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(*renamed, dir.filePath("Martin Léa.JPG"));
    EXPECT_EQ(readAll(*renamed), "first");
    EXPECT_FALSE(QFile::exists(dir.filePath("IMG_001.JPG")));

    // Renaming a file that is not there fails.
    EXPECT_FALSE(renamePhotoFile(dir.path(), "gone.jpg", "other.jpg"));
}

TEST(PhotoFolderRules, CropSaveKeepsTheFormatAndTheName) {
    QTemporaryDir dir;
    const QImage crop = patterned(64, 48);
    // A .jpg holding PNG data stays PNG; a .png holding JPEG data stays JPEG.
    const QString pngPath = dir.filePath("png-inside.jpg");
    ASSERT_TRUE(encodePngFile(patterned(300, 200), pngPath));
    const QString jpegPath = dir.filePath("jpeg-inside.png");
    ASSERT_TRUE(encodeJpegFile(patterned(300, 200), jpegPath, 95));
    QFile::setPermissions(jpegPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    ASSERT_TRUE(saveCroppedPhoto(pngPath, crop));
    ASSERT_TRUE(saveCroppedPhoto(jpegPath, crop));

    EXPECT_TRUE(IsPngFile(pngPath));
    const Result<QImage> png = decodePngFile(pngPath);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->convertToFormat(QImage::Format_RGB32), crop) << "PNG is lossless";

    EXPECT_FALSE(IsPngFile(jpegPath));
    const Result<QImage> jpeg = decodeJpegFile(jpegPath);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->size(), crop.size());
    EXPECT_TRUE(QFile::permissions(jpegPath) & QFileDevice::WriteOwner)
        << "write protection lifted";
    // PNG: 8-bit truecolour without alpha.
    const QByteArray header = readAll(pngPath).mid(16, 10);
    EXPECT_EQ(int(header[8]), 8);
    EXPECT_EQ(int(header[9]), 2);
}

TEST(PhotoFolderRules, CropSaveThatCannotBeWrittenLeavesThePhotoIntact) {
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    ASSERT_TRUE(encodeJpegFile(patterned(200, 150), path, 90));
    const QByteArray before = readAll(path);
    {
        // The limit lasts only for this block, so the read-back below runs without it.
        const FileSizeLimit limit(512); // the new file cannot grow past 512 bytes
        const Result<void> saved = saveCroppedPhoto(path, patterned(180, 120));
        EXPECT_FALSE(saved);
    }
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"photo.jpg"}) << "no leftover";
}

// The crop of the viewer's rectangle: the photo decoded whole, that part of it, transparency on
// white; a rectangle outside the picture is refused and the photo left as it was.
TEST(PhotoFolderRules, CropPhotoFileSavesThatPartOfTheWholePhoto) {
    QTemporaryDir dir;
    // Row 150 is made fully transparent. The crop covers rows 140–159, so it sits at row 10 of the
    // result and must come out white.
    QImage transparent = patterned(300, 200).convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < 300; ++x)
        transparent.setPixel(x, 150, qRgba(0, 0, 0, 0));
    const QString png = dir.filePath("photo.png");
    ASSERT_TRUE(encodePngFile(transparent, png));
    ASSERT_TRUE(cropPhotoFile(png, QRect(100, 140, 64, 20)));
    const Result<QImage> cropped = decodePngFile(png);
    ASSERT_TRUE(cropped);
    QImage expected = patterned(300, 200).copy(100, 140, 64, 20);
    for (int x = 0; x < 64; ++x)
        expected.setPixel(x, 10, qRgb(255, 255, 255));
    EXPECT_EQ(cropped->convertToFormat(QImage::Format_RGB32), expected);

    const QString jpeg = dir.filePath("photo.jpg");
    ASSERT_TRUE(encodeJpegFile(patterned(300, 200), jpeg, 95));
    ASSERT_TRUE(cropPhotoFile(jpeg, QRect(10, 20, 120, 90)));
    EXPECT_EQ(decodePhotoFile(jpeg)->size(), QSize(120, 90));

    const QByteArray before = readAll(jpeg);
    // The photo is now 120x90: 100+21 = 121 and 80+11 = 91 go past it. A negative x and an empty
    // rectangle are refused as well.
    for (const QRect outside : {QRect(100, 80, 21, 11), QRect(-1, 0, 10, 10), QRect()}) {
        EXPECT_FALSE(cropPhotoFile(jpeg, outside));
        EXPECT_EQ(readAll(jpeg), before);
    }
    // The failed crops left the size at the 120x90 made by the crop before them.
    EXPECT_EQ(editablePictureSize(jpeg).value(), QSize(120, 90));
}
