// The face finder on a portrait that a Debian package ships: the face found on the photo, the
// same face found on crops of it within the spread the framing allows for, nothing on a picture
// without a face, a failure for bytes that are no photo.
#include "photoedit/facefinder.h"
#include "photoedit/portraitframe.h"
#include "support/files.h"
#include "support/portraits.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

std::string described(QRect box) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height())
        .toStdString();
}

} // namespace

TEST(FaceFinder, FindsTheFaceOnAPortraitAndNothingElsewhere) {
    FaceFinder finder;
    const Result<std::optional<QRect>> plain = finder.find(pngBytes(gradient({640, 480})), "a.png");
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain->has_value()) << described(**plain);
    EXPECT_FALSE(finder.find("not a photo", QStringLiteral("b.jpg")).ok());

    if (!QFile::exists(kTestPortrait))
        GTEST_SKIP() << kNoTestPortrait;
    const Result<std::optional<QRect>> face = finder.findInFile(kTestPortrait);
    ASSERT_TRUE(face.ok());
    ASSERT_TRUE(face->has_value());
    const QRect box = **face;
    EXPECT_TRUE(QRect(0, 0, 512, 600).contains(box)) << described(box);
    EXPECT_NEAR(box.height(), 190, 25) << described(box);
    EXPECT_NEAR(box.center().x(), 256, 40) << described(box);
}

// Framing twice leaves a photo alone only if the face is found on its frame where it was found
// on the whole photo, within kFaceBoxSpread: the portrait at several sizes, cut to the frames
// of three ratios and to crops starting at places that meet the detector's cells differently.
TEST(FaceFinder, FindsTheSameBoxOnAFrameOrCropWithinTheSpreadTheFramingAllows) {
    if (!QFile::exists(kTestPortrait))
        GTEST_SKIP() << kNoTestPortrait;
    const QImage portrait(kTestPortrait);
    ASSERT_FALSE(portrait.isNull());
    FaceFinder finder;
    for (const double scale : {0.6, 1.0, 1.2, 2.2}) {
        const QImage photo = portrait.scaled(portrait.size() * scale, Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation);
        const Result<std::optional<QRect>> found = finder.find(pngBytes(photo), "whole.png");
        ASSERT_TRUE(found.ok() && found->has_value()) << scale;
        const QRect whole = **found;
        const double spread = kFaceBoxSpread * whole.height();
        QList<QRect> crops;
        for (const double ratio : {0.75, 0.9375, 1.1})
            crops << portraitFrame(whole, photo.size(), ratio).frame;
        for (const QPoint start : {QPoint(3, 5), QPoint(7, 2), QPoint(13, 11)})
            crops << QRect(start, photo.size()).intersected(photo.rect());
        for (const QRect& crop : crops) {
            SCOPED_TRACE(std::to_string(scale) + " times, cut to " + described(crop));
            ASSERT_FALSE(crop.isEmpty());
            const Result<std::optional<QRect>> again =
                finder.find(pngBytes(photo.copy(crop)), QStringLiteral("crop.png"));
            ASSERT_TRUE(again.ok() && again->has_value());
            const QRect box = again->value().translated(crop.topLeft());
            const std::string boxes = described(box) + " against " + described(whole);
            EXPECT_NEAR(box.height(), whole.height(), spread) << boxes;
            EXPECT_NEAR(box.top(), whole.top(), spread) << boxes;
            EXPECT_NEAR(box.center().x(), whole.center().x(), spread) << boxes;
        }
    }
}
