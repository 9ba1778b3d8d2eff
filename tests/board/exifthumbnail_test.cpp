// The small picture a camera stores in a JPEG's EXIF block: found, turned as the photo is, and
// refused when it cannot stand for the photo (other proportions, damaged, missing).
#include "board/exifthumbnail.h"
#include "board/imagecodecs.h"
#include "codecfixtures.h"
#include "exiffixtures.h"
#include "support/jpegbytes.h"

#include <gtest/gtest.h>

using namespace vizaro;

namespace {

QByteArray jpegOf(const QImage& picture) {
    return vizaro::testing::jpegBytes(picture, 95);
}

// Left half red, right half blue: tells a turn from a mirror image.
QImage halves(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, x < width / 2 ? qRgb(220, 0, 0) : qRgb(0, 0, 220));
    return picture;
}

bool reddish(QRgb pixel) {
    return qRed(pixel) > 150 && qBlue(pixel) < 80;
}

// A grey photo of `photo` pixels carrying `thumbnail` in its EXIF block, with `orientation`.
QByteArray photoWithThumbnail(QSize photo, const QByteArray& thumbnail, int orientation = 1,
                              qint64 declaredLength = -1) {
    QImage grey(photo, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    return exiffixtures::withJpegExif(
        jpegOf(grey), exiffixtures::tiffWithThumbnail(orientation, thumbnail, declaredLength));
}

TEST(EmbeddedThumbnail, IsTurnedAsThePhotoIs) {
    struct Case {
        int orientation;
        QSize upright;
        bool redTopLeft; // where the stored left half ends up
    };
    const Case cases[] = {
        {1, {32, 24}, true},  // as stored
        {3, {32, 24}, false}, // 180°: the red half goes right
        {6, {24, 32}, true},  // 90° clockwise: the left half goes to the top
        {8, {24, 32}, false}, // 90° counter-clockwise: it goes to the bottom
    };
    const QByteArray thumbnail = jpegOf(halves(32, 24));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const QImage shown =
            embeddedThumbnail(photoWithThumbnail({400, 300}, thumbnail, c.orientation));
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.size(), c.upright);
        EXPECT_EQ(reddish(shown.pixel(1, 1)), c.redTopLeft);
    }
}

TEST(EmbeddedThumbnail, IsRefusedWhenItCannotStandForThePhoto) {
    const QByteArray thumbnail = jpegOf(halves(32, 24));
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"other proportions (the photo was cut since)", photoWithThumbnail({400, 400}, thumbnail)},
        {"letterboxed: 4:3 for a 16:9 photo", photoWithThumbnail({640, 360}, thumbnail)},
        {"not a JPEG", photoWithThumbnail({400, 300}, QByteArray(600, 'x'))},
        {"damaged after its SOI",
         photoWithThumbnail({400, 300}, thumbnail.left(2) + QByteArray(300, '\x7F'))},
        {"longer than the block", photoWithThumbnail({400, 300}, thumbnail, 1, 60000)},
        {"declares more than a thumbnail",
         photoWithThumbnail({400, 300}, codecfixtures::withJpegSize(thumbnail, 12000, 9000))},
        {"no EXIF block", jpegOf(halves(400, 300))},
        {"no photo", QByteArray("\xFF\xD8\xFF\xE1", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(embeddedThumbnail(c.bytes).isNull());
    }
    // Within a pixel of the photo's proportions is the same picture, as cameras round.
    EXPECT_FALSE(embeddedThumbnail(photoWithThumbnail({4000, 2992}, thumbnail)).isNull());
}

} // namespace
