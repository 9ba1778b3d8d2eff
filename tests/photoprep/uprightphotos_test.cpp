// Tagged photos in the image manager: a photo whose EXIF orientation says it is stored turned or
// mirrored is shown upright in its thumbnail and in the crop viewer, and what the program writes
// back (a crop, a quarter turn, lossless or re-encoded) is an untagged file holding the picture
// as it was seen, plus the crop or the turn. ImageMagick's `convert -auto-orient` is the outside
// viewer the files are compared with (those comparisons are skipped, saying so, without it).
#include "board/codecfixtures.h"
#include "board/exiffixtures.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "photoedit/jpegturn.h"
#include "photoedit/photofolderrules.h"
#include "photoedit/photorotation.h"
#include "photoprep/cropviewer.h"
#include "photoview/thumbnailcache.h"
#include "support/files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <turbojpeg.h>

using namespace vizaro;

namespace {

// Shows the photo and waits until it is read (in the background).
void loadAndWait(vizaro::CropViewer& crop, const QString& file) {
    crop.loadPicture(file);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !crop.isLoading(); }, 10000));
}

// Gradients each way, which JPEG keeps well and which show any mirror or turn.
codecfixtures::Sample gradients(int width, int height) {
    return [=](int x, int y) {
        return std::vector<int>{x * 255 / (width - 1), y * 255 / (height - 1),
                                (x < width / 2) == (y < height / 2) ? 40 : 220};
    };
}

QByteArray gradientJpeg(int width, int height) {
    codecfixtures::JpegFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.subsampled = true; // 4:2:0, as cameras write it
    fixture.quality = 95;
    fixture.sample = gradients(width, height);
    return codecfixtures::makeJpeg(fixture);
}

QByteArray tagged(const QByteArray& jpeg, int orientation) {
    return exiffixtures::withJpegExif(jpeg, exiffixtures::tiffBlock({.orientation = orientation}));
}

// The largest difference of one channel, and the mean difference, between two pictures.
struct Difference {
    int largest = 256;
    double mean = 256;
};
Difference differenceOf(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull())
        return {};
    Difference d{0, 0};
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int dr = std::abs(qRed(p) - qRed(q)), dg = std::abs(qGreen(p) - qGreen(q)),
                      db = std::abs(qBlue(p) - qBlue(q));
            d.largest = std::max({d.largest, dr, dg, db});
            total += dr + dg + db;
        }
    d.mean = total / (3.0 * a.width() * a.height());
    return d;
}

bool hasConvert() {
    return !QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty();
}

// What ImageMagick shows of `source`: `convert source -auto-orient [operations] out.png`.
QImage imageMagick(const QString& source, const QStringList& operations, const QString& out) {
    QProcess process;
    process.start(QStringLiteral("convert"), QStringList{source, QStringLiteral("-auto-orient")} +
                                                 operations +
                                                 QStringList{QStringLiteral("PNG24:") + out});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "convert failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    QImage image;
    image.load(out, "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

using vizaro::testing::readAll;

QImage decodedAsStored(const QString& path) {
    const Result<QImage> image = decodeJpegFile(path);
    EXPECT_TRUE(image.ok());
    return image.ok() ? *image : QImage();
}

// ---- The lossless turn as one transform ------------------------------------------------------

TEST(LosslessTurn, TheTagsTransformAndTheTurnMakeOneOperation) {
    struct Case {
        int orientation;
        int clockwise;        // TJXOP_* of the tag's transform then a clockwise quarter
        int counterClockwise; // ... then a counter-clockwise quarter
    };
    const Case cases[] = {
        {1, TJXOP_ROT90, TJXOP_ROT270}, {2, TJXOP_TRANSVERSE, TJXOP_TRANSPOSE},
        {3, TJXOP_ROT270, TJXOP_ROT90}, {4, TJXOP_TRANSPOSE, TJXOP_TRANSVERSE},
        {5, TJXOP_HFLIP, TJXOP_VFLIP},  {6, TJXOP_ROT180, TJXOP_NONE},
        {7, TJXOP_VFLIP, TJXOP_HFLIP},  {8, TJXOP_NONE, TJXOP_ROT180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        EXPECT_EQ(losslessTransformFor(c.orientation, TurnDirection::Clockwise), c.clockwise);
        EXPECT_EQ(losslessTransformFor(c.orientation, TurnDirection::CounterClockwise),
                  c.counterClockwise);
    }
}

// ---- Rotation and crop round trips ---------------------------------------------------------

class UprightPhotos : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("work")));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Each orientation, each way, on both paths: the turned file has no EXIF block and shows the
// upright picture turned once more. Against ImageMagick when it is there, and always against
// the upright picture turned by Qt.
TEST_F(UprightPhotos, ATurnOfATaggedPhotoIsTheUprightPictureTurned) {
    struct Size {
        QSize size;
        TurnMethod method;
    };
    const Size sizes[] = {{{64, 32}, TurnMethod::Lossless}, {{40, 24}, TurnMethod::Reencoded}};
    const bool convert = hasConvert();
    for (const Size& s : sizes) {
        const QByteArray stored = gradientJpeg(s.size.width(), s.size.height());
        for (int orientation = 1; orientation <= 8; ++orientation) {
            for (const TurnDirection direction :
                 {TurnDirection::Clockwise, TurnDirection::CounterClockwise}) {
                SCOPED_TRACE(
                    ::testing::Message()
                    << s.size.width() << "x" << s.size.height() << " orientation " << orientation
                    << (direction == TurnDirection::Clockwise ? " clockwise" : " counter"));
                const QString source =
                    writeFile(path(QStringLiteral("source.jpg")), tagged(stored, orientation));
                const QString file =
                    writeFile(path(QStringLiteral("photo.jpg")), tagged(stored, orientation));
                const Result<TurnMethod> turned = rotatePhotoFile(file, direction);
                ASSERT_TRUE(turned.ok()) << turned.error().detail.toStdString();
                EXPECT_EQ(*turned, s.method);
                EXPECT_FALSE(codecfixtures::jpegMarkers(readAll(file)).contains(0xE1))
                    << "no EXIF block";
                const QImage result = decodedAsStored(file);

                const QImage upright = applyOrientation(decodedAsStored(source), orientation);
                const QImage expected = turnedPicture(upright, direction);
                const Difference mine = differenceOf(result, expected);
                EXPECT_LE(mine.mean, 3.0);
                EXPECT_LE(mine.largest, 64);

                if (convert) {
                    const QImage outside =
                        imageMagick(source,
                                    {QStringLiteral("-rotate"),
                                     direction == TurnDirection::Clockwise ? QStringLiteral("90")
                                                                           : QStringLiteral("-90")},
                                    path(QStringLiteral("reference.png")));
                    const Difference theirs = differenceOf(result, outside);
                    EXPECT_LE(theirs.mean, 3.0);
                    EXPECT_LE(theirs.largest, 64);
                }
            }
        }
    }
    if (!convert)
        GTEST_SKIP() << "SKIPPED: ImageMagick's convert is missing; compared with Qt's turn only";
}

// A PNG with an eXIf chunk: turned and cropped pixel for pixel from its upright picture, written
// back without the chunk.
TEST_F(UprightPhotos, ATaggedPngIsWrittenBackUprightWithoutItsChunk) {
    codecfixtures::PngFixture fixture;
    fixture.width = 7;
    fixture.height = 4;
    fixture.sample = codecfixtures::noise(3);
    const QByteArray stored = codecfixtures::makePng(fixture);
    const Result<QImage> storedPicture = decodePngData(stored, QStringLiteral("p"));
    ASSERT_TRUE(storedPicture.ok());
    for (int orientation = 2; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QByteArray bytes = exiffixtures::withPngExif(
            stored, exiffixtures::tiffBlock({.orientation = orientation}));
        const QImage upright = applyOrientation(*storedPicture, orientation);

        const QString turned = writeFile(path(QStringLiteral("turned.png")), bytes);
        ASSERT_TRUE(rotatePhotoFile(turned, TurnDirection::Clockwise).ok());
        EXPECT_FALSE(readAll(turned).contains("eXIf"));
        const Result<QImage> turnedBack = decodePngFile(turned);
        ASSERT_TRUE(turnedBack.ok());
        EXPECT_EQ(turnedBack->convertToFormat(QImage::Format_RGB32),
                  turnedPicture(upright, TurnDirection::Clockwise));

        const QString cropped = writeFile(path(QStringLiteral("cropped.png")), bytes);
        const Result<QImage> shown = decodePhotoFile(cropped);
        ASSERT_TRUE(shown.ok());
        ASSERT_TRUE(saveCroppedPhoto(cropped, shown->copy(1, 1, 2, 2)).ok());
        EXPECT_FALSE(readAll(cropped).contains("eXIf"));
        const Result<QImage> croppedPicture = decodePngFile(cropped);
        ASSERT_TRUE(croppedPicture.ok());
        EXPECT_EQ(croppedPicture->convertToFormat(QImage::Format_RGB32),
                  upright.copy(1, 1, 2, 2).convertToFormat(QImage::Format_RGB32));
    }
}

void sendDoubleClick(QWidget* widget, QPoint pos) {
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The crop viewer shows the upright picture; its frame's part of it, saved over the photo, is
// an untagged file with the crop of the picture as seen.
TEST_F(UprightPhotos, ACropOfATaggedPhotoIsTheCropOfTheUprightPicture) {
    const bool convert = hasConvert();
    const QByteArray stored = gradientJpeg(1000, 750);
    for (const int orientation : {3, 5, 6, 8}) {
        SCOPED_TRACE(orientation);
        const QString source =
            writeFile(path(QStringLiteral("source.jpg")), tagged(stored, orientation));
        const QString file =
            writeFile(path(QStringLiteral("photo.jpg")), tagged(stored, orientation));
        CropViewer crop;
        crop.resize(196, 196);
        loadAndWait(crop, file);
        ASSERT_EQ(crop.geometry().picture, orientation >= 5 ? QSize(750, 1000) : QSize(1000, 750));
        const QSize shown = crop.picture().size(); // reduced for the screen, upright too
        EXPECT_EQ(shown.width() > shown.height(), orientation < 5);
        crop.setZoom(0.5, crop.thumb()->mapToGlobal(QPoint(0, 0)));
        crop.moveTo(-100, -50);
        QRect shownPart;
        QObject::connect(&crop, &CropViewer::validated, [&](QRect r) { shownPart = r; });
        sendDoubleClick(crop.thumb(), {5, 5});
        const QRect part(200, 100, 392, 392); // the frame's part, in the upright picture
        ASSERT_EQ(shownPart, part);
        ASSERT_TRUE(cropPhotoFile(file, shownPart).ok());

        EXPECT_FALSE(codecfixtures::jpegMarkers(readAll(file)).contains(0xE1)) << "no EXIF block";
        const QImage result = decodedAsStored(file);
        const QImage expected = applyOrientation(decodedAsStored(source), orientation).copy(part);
        const Difference mine = differenceOf(result, expected);
        EXPECT_LE(mine.mean, 3.0);
        EXPECT_LE(mine.largest, 64);
        if (convert) {
            const QImage outside =
                imageMagick(source, {QStringLiteral("-crop"), QStringLiteral("392x392+200+100")},
                            path(QStringLiteral("reference.png")));
            const Difference theirs = differenceOf(result, outside);
            EXPECT_LE(theirs.mean, 3.0);
            EXPECT_LE(theirs.largest, 64);
        }
    }
    if (!convert)
        GTEST_SKIP()
            << "SKIPPED: ImageMagick's convert is missing; compared with our own turn only";
}

TEST_F(UprightPhotos, AThumbnailOfATaggedPhotoIsUpright) {
    const QByteArray stored = gradientJpeg(400, 200);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QString file =
            writeFile(path(QStringLiteral("photo.jpg")), tagged(stored, orientation));
        const Thumbnail thumbnail = decodeThumbnail(file, QSize(64, 64));
        ASSERT_FALSE(thumbnail.broken);
        const QImage upright = applyOrientation(decodedAsStored(file), orientation);
        EXPECT_EQ(thumbnail.image.size(), orientation >= 5 ? QSize(32, 64) : QSize(64, 32));
        const Difference d = differenceOf(
            thumbnail.image, upright.scaled(thumbnail.image.size(), Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation));
        EXPECT_LE(d.mean, 6.0);
    }
}

} // namespace
